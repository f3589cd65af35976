#pragma once
// A note's attachments in a read surface (a sheet on narrow windows, a dialog on wide ones) that
// opens at half the window's height and is dragged by its handle between 30 % and 90 %.

#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace attachments {

// The sheet's content: the header row, a divider and the section ("note", id).
[[nodiscard]] QWidget *noteAttachmentsSheet(toolkit::state::Container &container, const QString &noteId,
                                            QWidget *parent = nullptr);

QCoro::Task<> showNoteAttachments(QWidget *context, toolkit::state::Container &container, QString noteId);

} // namespace attachments
