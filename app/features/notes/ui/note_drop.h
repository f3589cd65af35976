#pragma once
// Carries out a resolved drop of a note: a reorder within its section (which turns the view's
// note sort to manual), or a move to a project, an area or the Inbox. A failure shows its toast.

#include "app/models/note.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

namespace organize {
struct DropAction;
}

namespace notes {

QCoro::Task<> applyNoteDrop(QWidget *context, toolkit::state::Container &container, organize::DropAction action,
                            models::Note note, std::optional<QString> listKey, QList<models::Note> section);

} // namespace notes
