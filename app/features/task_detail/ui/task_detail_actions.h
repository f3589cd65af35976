#pragma once
// What each control of a task's detail does, for the side panel and for the page. The panel
// runs its writes inside the error snackbar's guard (a failure shows its notice); the page runs
// them unguarded, where the task mutations roll their own change back and the failure is only
// logged. No handler lets an exception out, and after each wait each one checks that its screen
// is still shown and stops quietly when it is not (a write already started runs to its end).

#include "app/features/task_detail/state/task_detail_editors.h"
#include "app/models/tag.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace task_detail {

using models::Task;

enum class DetailForm { panel, page };

// The screen a handler acts for.
struct DetailScreen {
    QPointer<QWidget> context;
    DetailForm form = DetailForm::panel;
    // The screen's editors, flushed before it leaves for another screen (none: nothing to flush).
    std::function<TaskDetailEditors *()> editors;
    // The "More options" button, where popovers opened from the menu anchor.
    std::function<std::optional<QRectF>()> moreAnchor;
    // Called after the editors were discarded for a restored version.
    std::function<void()> rebuild;

    [[nodiscard]] bool shown() const { return !context.isNull() && context->isVisible(); }
};

// Runs a handler without waiting for it; whatever it throws is logged.
void runDetailAction(QCoro::Task<> action, const char *what);

QCoro::Task<> toggleCompletion(DetailScreen screen, toolkit::state::Container &container, Task task);
QCoro::Task<> pickPriority(DetailScreen screen, toolkit::state::Container &container, Task task,
                           std::optional<QRectF> anchor);
// A priority from the title field's suggestions.
QCoro::Task<> setTaskPriority(DetailScreen screen, toolkit::state::Container &container, Task task,
                              models::TaskPriority priority);
QCoro::Task<> pickGoal(DetailScreen screen, toolkit::state::Container &container, Task task,
                       std::optional<QRectF> anchor);
QCoro::Task<> editDeadline(DetailScreen screen, toolkit::state::Container &container, Task task,
                           std::optional<QRectF> anchor);
// The schedule picker; its last change is saved when it closes. The panel always sends the rule
// the result carries, the page only one that differs from the task's.
QCoro::Task<> editSchedule(DetailScreen screen, toolkit::state::Container &container, Task task,
                           std::optional<QRectF> anchor);
// The location popover (anchored at the tap, or at "More options" for none); `picked` skips the
// popover (a place from the title field's suggestions).
QCoro::Task<> moveTask(DetailScreen screen, toolkit::state::Container &container, Task task,
                       std::optional<QRectF> anchor,
                       std::optional<std::pair<std::optional<QString>, std::optional<QString>>> picked = std::nullopt);
QCoro::Task<> showTags(DetailScreen screen, toolkit::state::Container &container, Task task,
                       std::optional<QRectF> anchor);
// A tag picked or typed in the title field: created first when new, then added to the task's
// tags as the server holds them.
QCoro::Task<> applyTagPickerResult(DetailScreen screen, toolkit::state::Container &container, Task task,
                                   models::Tag tag);
QCoro::Task<> duplicateTask(DetailScreen screen, toolkit::state::Container &container, Task task);
// The panel's delete: confirmation, the panel back to today's note, "Task deleted" with Undo.
QCoro::Task<> deleteFromPanel(DetailScreen screen, toolkit::state::Container &container, Task task);
// The page's delete: the task is hidden everywhere while the call runs, the page goes back.
QCoro::Task<> deleteFromPage(DetailScreen screen, toolkit::state::Container &container, Task task,
                             std::function<void()> leavePage);
// Flushes the editors, then the history; a restore discards the editors so they load it.
QCoro::Task<> openVersionHistory(DetailScreen screen, toolkit::state::Container &container, Task task);
// Flushes the editors, then focuses the graph on the task (its neighbourhood) and opens it.
QCoro::Task<> openTaskInGraph(DetailScreen screen, toolkit::state::Container &container, Task task);
// The "More options" menu of the panel or the page at `anchor`, and what its choice does.
QCoro::Task<> showMoreMenu(DetailScreen screen, toolkit::state::Container &container, Task task,
                           std::optional<QRectF> anchor, std::function<void()> leavePage = {});

} // namespace task_detail
