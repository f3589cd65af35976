/*
 * Carries out what a task row or its menu asks for, mostly as coroutines that wait for a prompt, a
 * menu or a write. Before waiting, an action that needs its notifier afterwards takes that
 * notifier's lifetime guard; after the wait it tests the guard, and where needed the view, before
 * going on. Failures end in three ways: reopen, rename and move run inside ErrorSnackbar::guard,
 * delete logs and shows its own toast, and priority only logs. Completion and deletion finish with
 * an undo toast whose callback tests the guard again, because it runs later still.
 */
#include "app/features/task_actions/ui/task_row_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/api/retry_interceptor.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/task_actions/state/bulk_runs.h"
#include "app/features/task_actions/state/task_item_actions.h"
#include "app/features/task_actions/state/task_tags.h"
#include "app/features/task_actions/ui/selection_scope.h"
#include "app/features/task_actions/ui/task_action_glyphs.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

namespace task_actions {

using feedback::currentToastProvider;
using models::TaskPriority;
using toolkit::state::Container;

namespace {

const QString kCompleted = QStringLiteral("Task completed");

void confirmHaptic()
{
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
}

// The haptic and, while completion sounds are on, the bubble.
void playCompletionFeedback()
{
    confirmHaptic();
    if (desktop::AudioService *audio = desktop::AudioService::current())
        audio->playBubble();
}

// A task with nothing to do, for the undo callback that must return a task even when its notifier
// is gone.
QCoro::Task<> nothing()
{
    co_return;
}

} // namespace

// The QPointer turns null when the view is destroyed, so a handle kept across a wait can still be
// asked.
bool TaskRowHandle::shown() const
{
    // The view first: a row's hooks belong to its view and are not called once it is gone.
    if (context.isNull())
        return false;
    return !isShown || isShown();
}

// Only the corner is mapped; the size is carried over. In a view placed at (50, 80) in its window,
// a 100 by 30 rectangle at (10, 20) becomes one at (60, 100) of the same size. Without a context
// the rectangle comes back unmapped.
QRectF windowRectOf(QWidget *context, QRect rect)
{
    if (!context)
        return QRectF(rect);
    const QPoint topLeft = context->mapTo(context->window(), rect.topLeft());
    return QRectF(QPointF(topLeft), QSizeF(rect.size()));
}

// ---- completion -----------------------------------------------------------------------------

QCoro::Task<> onCheckboxTap(TaskRowHandle row, Container &container)
{
    // Either sign of completion leads to reopening, so a row in a completed list reopens even if
    // its copy of the task has no completedAt. The handle is moved into the called coroutine,
    // which then owns it through its waits.
    if (!row.task.completedAt && !row.completedRow) {
        QCoro::Task<> completing = toggleTaskCompletion(std::move(row), container);
        co_await std::move(completing);
    } else {
        QCoro::Task<> reopening = reopenTask(std::move(row), container);
        co_await std::move(reopening);
    }
}

// Runs in a fixed order: refuse repeats, ask about subtasks, give feedback, animate, start the
// change, offer Undo. Up to the prompt's answer a vanished row cancels everything; after that only
// a lost notifier does, so a row that leaves the screen during the animation still has its task
// completed.
QCoro::Task<> toggleTaskCompletion(TaskRowHandle row, Container &container)
{
    const QString id = row.task.id;
    // The row's flag stops a second tap while the first is still animating. The set of recently
    // completed ids stops it as well, even for a handle without the isCompleting hook.
    if (row.completing() || container.read(tasks::recentlyCompletedIdsProvider).contains(id))
        co_return;
    TaskItemActions &actions = container.notifier(taskItemActionsProvider);
    // The actions reference may be used after a wait only when this guard still holds. The toasts
    // are held by shared ownership instead, so they need no such test.
    const auto guard = actions.lifetime();
    auto toasts = container.notifier(currentToastProvider).shared_from_this();

    // Counts only subtasks that are not done: three subtasks with one completed give 2, and with 0
    // the prompt is skipped.
    int open = 0;
    for (const Task &subtask : container.read(task_views::subtasksForProvider(id)))
        if (!subtask.completedAt)
            ++open;
    bool withSubtasks = false;
    if (open > 0 && row.askAboutSubtasks) {
        QCoro::Task<std::optional<ParentCompletionChoice>> asking =
            completeWithSubtasksPrompt(row.context, open);
        const std::optional<ParentCompletionChoice> choice = co_await std::move(asking);
        // A dismissed prompt gives no choice and ends here just like Cancel. The empty case is
        // tested before the choice is read.
        if (!guard || !row.shown() || !choice || *choice == ParentCompletionChoice::cancel)
            co_return;
        withSubtasks = *choice == ParentCompletionChoice::all;
    }
    // Only once it is sure to complete: a cancelled prompt completes nothing.
    playCompletionFeedback();

    // Set before the first animation wait, so that completing() already answers true for a tap
    // that arrives during it.
    if (row.setCompleting)
        row.setCompleting();
    // Reduced motion leaves out the strike and tint, the pause and the collapse; the burst hook is
    // called either way.
    const bool still = toolkit::motion::reducedMotion();
    if (!still && row.startCompletionAnimations)
        row.startCompletionAnimations();
    if (row.startCompletionBurst)
        row.startCompletionBurst();
    if (!still) {
        // Gives the check time to be seen before the row collapses.
        co_await api::sleepFor(kCheckPause);
        if (!guard)
            co_return;
        // The row is asked again because it may have gone during the pause. Only the collapse is
        // then skipped, not the completion.
        if (row.shown() && row.runExitAnimation) {
            QCoro::Task<> leaving = row.runExitAnimation();
            co_await std::move(leaving);
            if (!guard)
                co_return;
        }
    }

    // The task leaves its list through the optimistic change, which is what removes the row.
    actions.startCompletion(id, withSubtasks);
    // The completion has already been started, so leaving here drops only the toast.
    if (!row.shown())
        co_return;
    const bool repeating = row.task.isRecurring;
    showUndoToast(
        *toasts, kCompleted,
        [&actions, guard, id, repeating]() -> QCoro::Task<> {
            // Tested when Undo is pressed, not when the toast is shown, since the notifier may go
            // away in between.
            return guard ? actions.undoCompletion(id, repeating) : nothing();
        },
        kBulkUndoFor, feedback::ToastTone::success);
}

// Unlike completion, this has no animation and no Undo, and the write is awaited so that
// ErrorSnackbar::guard can deal with a failure.
QCoro::Task<> reopenTask(TaskRowHandle row, Container &container)
{
    interaction::haptics::tap();
    tasks::TaskMutations &mutations = container.notifier(tasks::taskMutationsProvider);
    const QString id = row.task.id;
    QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
        row.context, container, [&mutations, id] { return mutations.uncompleteTask(id); });
    co_await std::move(guarded);
}

// Each button carries its choice as an int, which comes back as the surface's result and is cast
// to the enum at the end. A button added here therefore needs its own enum value.
QCoro::Task<std::optional<ParentCompletionChoice>> completeWithSubtasksPrompt(QWidget *context,
                                                                              int openSubtasks)
{
    // One open subtask reads "1 incomplete subtask", three read "3 incomplete subtasks".
    const QString message = QStringLiteral("It still has %1 incomplete %2. Complete them too, or just this task?")
                                .arg(openSubtasks)
                                .arg(openSubtasks == 1 ? QStringLiteral("subtask") : QStringLiteral("subtasks"));
    const theme::AppColors colors = theme::appColorsOf(context);
    overlay::Surface *surface = overlay::openAlertDialog(
        context, QStringLiteral("Complete this task?"), message,
        {{QStringLiteral("Cancel"), int(ParentCompletionChoice::cancel), QStringLiteral("promptCancel"),
          false, colors.textMuted},
         {QStringLiteral("Complete anyway"), int(ParentCompletionChoice::parentOnly),
          QStringLiteral("promptParentOnly")},
         {QStringLiteral("Complete all"), int(ParentCompletionChoice::all), QStringLiteral("promptAll"),
          true, std::nullopt, true}});
    // No dialog could be opened; the caller sees the same empty answer as for a dismissal.
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<overlay::SurfaceResult> waiting = surface->result();
    const overlay::SurfaceResult answer = co_await std::move(waiting);
    // The type is checked before the cast, so an empty answer or one that is not an int counts as
    // no choice.
    if (!answer || answer->typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return static_cast<ParentCompletionChoice>(answer->toInt());
}

// ---- rename ---------------------------------------------------------------------------------

QCoro::Task<> commitRename(TaskRowHandle row, Container &container, QString typed,
                           std::function<void()> leaveEditing)
{
    // An empty request means there is nothing to send, which ends the rename quietly after the
    // editor has closed.
    const std::optional<models::UpdateTaskRequest> request = renameRequest(row.task, typed);
    // Called before any wait, so the editor closes at once and does not depend on how the write
    // turns out.
    if (leaveEditing)
        leaveEditing();
    if (!request)
        co_return;
    tasks::TaskMutations &mutations = container.notifier(tasks::taskMutationsProvider);
    const QString id = row.task.id;
    QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
        row.context, container, [&mutations, id, request]() -> QCoro::Task<> {
            // Wrapped in a coroutine of its own because the guarded action yields nothing, while
            // updateTask yields a task that is not needed here.
            QCoro::Task<std::optional<Task>> updating = mutations.updateTask(id, *request);
            co_await std::move(updating);
        });
    co_await std::move(guarded);
}

// ---- delete ---------------------------------------------------------------------------------

QCoro::Task<bool> confirmTaskDelete(QWidget *context, Container &container, Task task)
{
    const bool subtasks = container.read(tasks::hasSubtasksProvider(task.id));
    // No attachment list is kept on this client, so attachments never make it ask.
    const bool attachments = false;
    // Nothing would be lost beyond what Undo restores, so the answer is yes without a dialog.
    if (!task.isRecurring && !subtasks && !attachments)
        co_return true;
    // The first matching reason wins: a repeating task that also has subtasks shows only the text
    // about its schedule.
    const QString message =
        task.isRecurring ? QStringLiteral("This is a repeating task. Undo can't bring its schedule back.")
        : subtasks       ? QStringLiteral("Its subtasks will be deleted too. Undo only brings back the task itself.")
                         : QStringLiteral("Its attachments will be deleted too. Undo brings back the task without them.");
    QCoro::Task<bool> asking = overlay::showConfirmDialog(context, QStringLiteral("Delete task?"), message,
                                                          QStringLiteral("Delete"), true);
    co_return co_await std::move(asking);
}

// Waits twice, for the confirmation and for the delete, and tests the view and the notifier after
// each. If either is gone after the first wait, nothing is deleted.
QCoro::Task<> deleteTaskWithUndo(QWidget *context, Container &container, Task task)
{
    QPointer<QWidget> screen(context);
    tasks::TaskMutations &mutations = container.notifier(tasks::taskMutationsProvider);
    const auto guard = mutations.lifetime();
    auto toasts = container.notifier(currentToastProvider).shared_from_this();
    QCoro::Task<bool> asking = confirmTaskDelete(context, container, task);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen || !guard)
        co_return;
    // Read before the delete, because Undo restores the tags from this copy.
    const KeptTags tags = keptTagsOf(container, task.id);
    confirmHaptic();
    try {
        QCoro::Task<> deleting = mutations.deleteTask(task.id);
        co_await std::move(deleting);
    } catch (...) {
        appLog(QStringLiteral("[TaskItemActions] deleteTask failed: ")
               + toolkit::async::describeException(std::current_exception()));
        // The failure is logged in every case, but the toast is shown only while the view still
        // exists.
        if (screen)
            feedback::showErrorToast(*toasts, QStringLiteral("Could not delete the task. Try again."));
        co_return;
    }
    // The task is already deleted at this point; only the offer to undo is dropped.
    if (!screen || !guard)
        co_return;
    showUndoToast(
        *toasts, QStringLiteral("Task deleted"),
        [&container, guard, tags, task]() -> QCoro::Task<> {
            if (!guard)
                co_return;
            QCoro::Task<std::optional<Task>> restoring = restoreWithTags(container, tags, task);
            (void)co_await std::move(restoring);
        },
        kDeleteUndoFor, feedback::ToastTone::destructive);
}

// ---- priority -------------------------------------------------------------------------------

QCoro::Task<std::optional<TaskPriority>> pickTaskPriority(QRect anchor, QWidget *context,
                                                          TaskPriority current)
{
    // The menu works with string keys, so the current priority is turned into a key to mark its
    // option, and the picked key is turned back into a priority. The two mappings and the option
    // keys must stay in step.
    const theme::AppColors colors = theme::appColorsOf(context);
    const auto flag = [](const char *key, const char *label, const QColor &color) {
        return overlay::MenuOption{QString::fromLatin1(key), QChar(char16_t(glyph::priority)),
                                   QString::fromLatin1(label), false, color};
    };
    QList<overlay::MenuOption> options{flag("high", "High", colors.priorityHigh),
                                       flag("medium", "Medium", colors.priorityMedium),
                                       flag("low", "Low", colors.priorityLow)};
    if (current != TaskPriority::none)
        options.push_back({QStringLiteral("none"), QChar(char16_t(glyph::clearPriority)),
                           QStringLiteral("Clear priority"), false, std::nullopt});
    // Stays empty for a task without a priority, so no option is marked.
    std::optional<QString> selected;
    switch (current) {
    case TaskPriority::high: selected = QStringLiteral("high"); break;
    case TaskPriority::medium: selected = QStringLiteral("medium"); break;
    case TaskPriority::low: selected = QStringLiteral("low"); break;
    case TaskPriority::none: break;
    }
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(
        windowRectOf(context, anchor), context, options, selected, QStringLiteral("Priority"));
    const std::optional<QString> key = co_await std::move(showing);
    if (!key)
        co_return std::nullopt;
    if (*key == QLatin1String("high"))
        co_return TaskPriority::high;
    if (*key == QLatin1String("medium"))
        co_return TaskPriority::medium;
    if (*key == QLatin1String("low"))
        co_return TaskPriority::low;
    // Reached by the "none" key, and by any key not matched above. Clearing returns
    // TaskPriority::none, which callers must keep apart from the empty optional of a dismissed
    // menu.
    co_return TaskPriority::none;
}

QCoro::Task<> setTaskPriorityFromMenu(QWidget *context, QRect anchor, Container &container, Task task)
{
    // The context is a plain pointer that may dangle once the menu has been open; this one turns
    // null instead.
    QPointer<QWidget> screen(context);
    TaskItemActions &actions = container.notifier(taskItemActionsProvider);
    const auto guard = actions.lifetime();
    QCoro::Task<std::optional<TaskPriority>> picking = pickTaskPriority(anchor, context, task.priority);
    const std::optional<TaskPriority> picked = co_await std::move(picking);
    if (!picked || !screen || !guard)
        co_return;
    // Not guarded: the optimistic change is rolled back without a toast.
    try {
        // Awaited inside the try, so that a failed write is caught here and does not escape the
        // coroutine.
        QCoro::Task<> setting = actions.setPriority(task.id, *picked);
        co_await std::move(setting);
    } catch (...) {
        appLog(QStringLiteral("[TaskItemActions] priority failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

// ---- move, select, schedule -----------------------------------------------------------------

QCoro::Task<> moveTaskFromRow(TaskRowHandle row, Container &container)
{
    // The notifier is fetched and guarded before the picker opens; a closed picker, a lost
    // notifier or a vanished row then ends the move without a write.
    tasks::TaskOrganization &organization = container.notifier(tasks::taskOrganizationProvider);
    const auto guard = organization.lifetime();
    QCoro::Task<std::optional<models::MoveDestination>> picking = showMoveToMenu(row.context, container);
    const std::optional<models::MoveDestination> picked = co_await std::move(picking);
    if (!picked || !guard || !row.shown())
        co_return;
    const Task task = row.task;
    const models::MoveDestination destination = *picked;
    QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
        row.context, container, [&organization, task, destination]() -> QCoro::Task<> {
            // A project takes precedence: a destination with both an area and a project goes to
            // the project. With neither, moveTasksToProject receives an empty project, which
            // stands for the Inbox.
            if (destination.areaId && !destination.projectId)
                return organization.moveToArea(task, *destination.areaId);
            return organization.moveTasksToProject({task}, destination.projectId);
        });
    co_await std::move(guarded);
}

void selectTaskInList(QWidget *context, Container &container, const Task &task)
{
    const std::optional<tasks::SelectionScope> scope = selectionScopeOf(context);
    if (!scope)
        return;
    // Comes after the scope check, so a row outside a selectable list gives no haptic either. The
    // scope's list key ties the selection to that list.
    interaction::haptics::tap();
    container.notifier(tasks::listSelectionProvider).startSelection(scope->listKey, QStringLiteral("task"), task.id);
}

} // namespace task_actions
