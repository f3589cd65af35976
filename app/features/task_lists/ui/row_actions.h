#pragma once
// The painted list's hooks wired to the task actions: a row's checkbox and Space run the
// completion sequence (a board card's without the subtask prompt), its menu, Delete, F2, the
// hover buttons and the location chip reach the task's actions, and a tap opens the task (in
// the detail side panel where it fits, else by its route).

#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/ui/task_list_view.h"

namespace toolkit::state {
class Container;
}

namespace task_lists {

// Whether a tap opens a task in the detail side panel beside the list: the panel layout has room
// for it (pushing the assistant panel out is not room); else it opens the task's own page.
[[nodiscard]] bool detailPanelOpensTasks(toolkit::state::Container &container);

// The task in the panel when it opens tasks, else its page ("/tasks/<id>").
void openTask(toolkit::state::Container &container, const QString &taskId);
// A route of the application ("/projects/<id>").
void openRoute(toolkit::state::Container &container, const QString &route);

// How the task actions reach a painted row: its task, its view, its completing flag and motion.
[[nodiscard]] task_actions::TaskRowHandle actionRow(const models::Task &task, RowHandle row,
                                                    bool completedRow, bool card = false);

// The hooks of a list of task rows (or, with `cards`, of a board column).
[[nodiscard]] TaskListHooks taskActionHooks(toolkit::state::Container &container, TaskListView *view,
                                            bool cards = false);
// Cards whose column is a section: the card menu's section entries follow `columnSectionOf`
// (the task's own section by default).
[[nodiscard]] TaskListHooks taskActionHooks(toolkit::state::Container &container, TaskListView *view, bool cards,
                                            std::function<std::optional<QString>(const models::Task &)> columnSectionOf);

} // namespace task_lists
