#pragma once
// What a task row does with its task: the checkbox's completion sequence (double-tap guard,
// the open-subtasks prompt, the check animation's pause, the write not awaited, "Task
// completed" with Undo), reopening, saving an inline rename, deleting with Undo, the priority
// and move pickers, and starting multi-selection. Rows are painted by their list, so a row hands
// these a small handle: its task, the list view it is painted in, and hooks into its state and
// animations. Every step after a wait checks that the row is still shown.

#include "app/models/task.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace task_actions {

using models::Task;

// How a row is reached from an action that outlives a wait. Only `task` and `context` are
// needed; a missing hook is skipped.
struct TaskRowHandle {
    Task task;
    // The row stands in a completed list: it shows the task as done and its checkbox reopens.
    bool completedRow = false;
    // The view the row is painted in: dialogs open over its window, menus anchor in it.
    QPointer<QWidget> context;
    // Whether the row is still on screen (asked only while the context is there); the context
    // alone when not given.
    std::function<bool()> isShown;
    // The row's completing flag: set once a completion starts, never cleared by the row.
    std::function<bool()> isCompleting;
    std::function<void()> setCompleting;
    // The strike through the title and the tint of the row (not awaited).
    std::function<void()> startCompletionAnimations;
    std::function<void()> startCompletionBurst;
    // The collapse after the check; completes when it has run.
    std::function<QCoro::Task<>()> runExitAnimation;
    // Starts the inline rename; none for a completed row.
    std::function<void()> startRename;
    // A board card completes without asking about open subtasks.
    bool askAboutSubtasks = true;

    [[nodiscard]] bool shown() const;
    [[nodiscard]] bool completing() const { return isCompleting && isCompleting(); }
};

enum class ParentCompletionChoice { all, parentOnly, cancel };

inline constexpr std::chrono::milliseconds kCheckPause{320};

// The checkbox, Space and the menu's Complete or Reopen.
QCoro::Task<> onCheckboxTap(TaskRowHandle row, toolkit::state::Container &container);
QCoro::Task<> toggleTaskCompletion(TaskRowHandle row, toolkit::state::Container &container);
QCoro::Task<> reopenTask(TaskRowHandle row, toolkit::state::Container &container);

// "Complete this task?" with Cancel, Complete anyway and Complete all; none when dismissed.
QCoro::Task<std::optional<ParentCompletionChoice>> completeWithSubtasksPrompt(QWidget *context,
                                                                              int openSubtasks);

// The inline editor's submit: `leaveEditing` runs in every case, and only a new, non-blank
// title is sent.
QCoro::Task<> commitRename(TaskRowHandle row, toolkit::state::Container &container, QString typed,
                           std::function<void()> leaveEditing);

// Asks only for a repeating task, one with subtasks or one with attachments.
QCoro::Task<bool> confirmTaskDelete(QWidget *context, toolkit::state::Container &container, Task task);
// The Delete key and the menu's "Delete task": "Task deleted" with Undo for 6 seconds.
QCoro::Task<> deleteTaskWithUndo(QWidget *context, toolkit::state::Container &container, Task task);

// "Priority" at the anchor (in `context`'s coordinates): High, Medium, Low and, only when the
// current priority is not none, "Clear priority". None when dismissed.
QCoro::Task<std::optional<models::TaskPriority>> pickTaskPriority(QRect anchor, QWidget *context,
                                                                  models::TaskPriority current);
// The row's priority chip: sends the pick even when it is the current priority.
QCoro::Task<> setTaskPriorityFromMenu(QWidget *context, QRect anchor,
                                      toolkit::state::Container &container, Task task);

// The "Move to" picker; none when closed without a choice.
QCoro::Task<std::optional<models::MoveDestination>> showMoveToMenu(QWidget *context,
                                                                   toolkit::state::Container &container);
// A picked place for one task: an area alone moves it into the area, anything else into the
// project or the Inbox. Failures go to a toast.
QCoro::Task<> moveTaskFromRow(TaskRowHandle row, toolkit::state::Container &container);

// The menu's "Select": starts selection mode in the list the row stands in (nothing outside
// one).
void selectTaskInList(QWidget *context, toolkit::state::Container &container, const Task &task);

// A rectangle of `context` in the coordinates of its window, where popovers anchor.
[[nodiscard]] QRectF windowRectOf(QWidget *context, QRect rect);

} // namespace task_actions
