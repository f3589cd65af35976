#pragma once
// What a note card does: its menu (pin, move, tags, archive or unarchive, "Select" inside a
// selection scope, delete), its swipes (archive to the left, pin or unpin to the right; a finger
// or a pen only), Delete, Alt+Up and Alt+Down, and drops among its section. Every action is
// taken only while the card is still shown, so a pick for a note that left the list meanwhile
// does nothing and shows nothing.

#include "app/components/overlay/ui/surface_intent.h"
#include "app/features/task_lists/ui/task_list_view.h"

#include <QCoroTask>

#include <functional>

namespace task_lists {

inline const QColor kArchiveSwipeColor{0xD9, 0x9C, 0x3B};
inline const QColor kPinSwipeColor{0x3E, 0x57, 0x66};

// The card menu's entries in order; "select" only inside a selection scope.
[[nodiscard]] QList<overlay::MenuOption> noteCardMenuOptions(const models::Note &note, bool inSelectionScope);

// Runs a card's write; a failure shows the operation error only while the card is still shown.
QCoro::Task<> guardCardAction(RowHandle card, toolkit::state::Container &container,
                              std::function<QCoro::Task<>()> action);

// One entry of the card menu for the note of that card.
QCoro::Task<> runNoteCardAction(TaskListView *view, toolkit::state::Container &container, RowHandle card,
                                models::Note note, QString key, QRect anchor, QString selectionListKey);

// Archives with "Note archived" and Undo for 6 seconds, running `archived` first (the note page
// leaves); unarchives with "Note unarchived".
QCoro::Task<> archiveNoteWithUndo(QWidget *context, toolkit::state::Container &container, models::Note note,
                                  std::function<void()> archived = {});
QCoro::Task<> unarchiveNote(QWidget *context, toolkit::state::Container &container, models::Note note);
// The whole note when it can be had (the listed daily date kept), then a journal entry asks
// first and is deleted without Undo; any other note goes with "Note deleted" and Undo.
// `deleted` runs once the server took the delete, before the notice.
QCoro::Task<> deleteNoteFromCard(QWidget *context, toolkit::state::Container &container, models::Note note,
                                 std::function<void()> deleted = {});

// The notes of the view's rows in that list, in shown order.
[[nodiscard]] QList<models::Note> notesOfList(const TaskListView &view, const RowList &list);

// Alt+Up (-1) and Alt+Down (+1) on a note row: one place within its section, as a drop would.
void moveNoteBy(TaskListView *view, toolkit::state::Container &container, const ListItem &item, int delta);

// The hooks of the view's note cards. `selectionListKey` names the selection scope the cards
// lie in (empty: none, and the menu has no "Select").
void addNoteCardHooks(TaskListHooks &hooks, toolkit::state::Container &container, TaskListView *view,
                      QString selectionListKey);

} // namespace task_lists
