#pragma once
// The writes behind one task's menu entries and row controls that are more than one mutation
// call: skipping an occurrence, Someday, the completion started from a row and its undo, and
// the rename rule. The dialogs and pickers before them are the row's.

#include "app/models/task.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <optional>

namespace models {
struct UpdateTaskRequest;
}

namespace task_actions {

using models::Task;

// The title update of an inline rename: none (nothing to send) for blank text or the title as
// it is.
[[nodiscard]] std::optional<models::UpdateTaskRequest> renameRequest(const Task &task,
                                                                     const QString &typed);

class TaskItemActions final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // A repeating task moves to its next occurrence once the server has answered (no optimistic
    // change); a plain task is given back as it is and nothing is sent; none for an unknown id.
    QCoro::Task<std::optional<Task>> skipNextOccurrence(QString id);
    // No due date and no reminders, then the deadline notice.
    QCoro::Task<> moveToSomeday(Task task);
    QCoro::Task<> setPriority(QString id, models::TaskPriority priority);
    QCoro::Task<> duplicate(Task task);
    // Starts the completion write without waiting for it; its failure is shown as a toast.
    void startCompletion(const QString &id, bool withSubtasks);
    // The Undo of a row's completion: a repeating task's series goes back one occurrence, a
    // plain task reopens.
    QCoro::Task<> undoCompletion(QString id, bool repeating);

protected:
    toolkit::state::Nothing build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<TaskItemActions> taskItemActionsProvider;

} // namespace task_actions
