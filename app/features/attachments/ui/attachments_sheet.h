#pragma once
// A note's attachments in a read surface: a sheet of half the window's height on narrow windows,
// a dialog on wide ones.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace attachments {

// The sheet's content: the header row, a divider and the section ("note", id).
[[nodiscard]] QWidget *noteAttachmentsSheet(toolkit::state::Container &container, const QString &noteId);

QCoro::Task<> showNoteAttachments(QWidget *context, toolkit::state::Container &container, QString noteId);

} // namespace attachments
