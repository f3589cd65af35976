/*
 * Carries out what a user can do to one task from its detail, which is shown either as a panel or
 * as a page. The actions are coroutines that take the screen and the task by value, so both
 * outlive the pickers and requests they wait for. The usual path is to await a picker, stop if it
 * was dismissed or the screen is no longer shown, build an update request holding just the changed
 * fields and pass it to runWrite, which reports a failure in the way of the screen's form. The
 * "more" menu dispatches to the delete, move, duplicate, history and graph actions, and both
 * deletes end in the same undo toast.
 */
#include "app/features/task_detail/ui/task_detail_actions.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/schedule/ui/deadline_sheet.h"
#include "app/core/api/api_client_units.h"
#include "app/core/services/timezone_service.h"
#include "app/features/goals/goals_module.h"
#include "app/features/graph/graph_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/quick_add/quick_add_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_detail/state/item_tags.h"
#include "app/features/task_detail/ui/version_history_sheet.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/router.h"

#include <memory>

namespace task_detail {

using toolkit::state::Container;

namespace {

// Must be called inside a catch block: outside one, std::current_exception() is null and there is
// nothing to describe.
QString describeCurrent()
{
    return toolkit::async::describeException(std::current_exception());
}

QString tagOf(const DetailScreen &screen)
{
    return screen.form == DetailForm::panel ? QStringLiteral("[DetailPanelTask] ")
                                            : QStringLiteral("[TaskDetailDialogs] ");
}

// The panel shows a failure's notice; the page's write has been rolled back by the mutations
// and the failure is only logged.
QCoro::Task<> runWrite(const DetailScreen &screen, Container &container, std::function<QCoro::Task<>()> write,
                       QString what)
{
    // `screen` and `container` are references that stay in use across the awaits, so the caller
    // must keep them alive. The callers here do so by awaiting the write in the coroutine that
    // owns the screen, or its quiet copy.
    if (screen.form == DetailForm::panel) {
        QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(screen.context, container, std::move(write));
        co_await std::move(guarded);
        co_return;
    }
    // The call to write() is inside the try as well, so an exception thrown before the first
    // suspension is also caught. Nothing is rethrown: the caller resumes the same way after a
    // failure as after a success.
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
    } catch (...) {
        appLog(tagOf(screen) + what + QStringLiteral(" failed: ") + describeCurrent());
    }
}

// Packs an update into a function so that runWrite decides when it starts. The id and the request
// are copied into it, but a coroutine lambda reads its captures from the closure itself, so the
// function object must stay alive until the task it returned has finished.
std::function<QCoro::Task<>()> updateOf(Container &container, QString id, models::UpdateTaskRequest request)
{
    tasks::TaskMutations *mutations = &container.notifier(tasks::taskMutationsProvider);
    return [mutations, id, request]() -> QCoro::Task<> {
        QCoro::Task<std::optional<Task>> updating = mutations->updateTask(id, request);
        (void)co_await std::move(updating);
    };
}

// A window rectangle in the context's own coordinates (the menus of the row actions take those).
QRect inContext(QWidget *context, const std::optional<QRectF> &anchor)
{
    // Without a context or an anchor the result is a zero-size rectangle at the origin.
    if (!context || !anchor)
        return context ? QRect(QPoint(0, 0), QSize(0, 0)) : QRect();
    // Only the position is translated; the size is just rounded to whole pixels. With the context
    // at (300, 40) in its window, an anchor of 24 by 24 at (320, 100) becomes 24 by 24 at (20,
    // 60).
    const QPoint at = context->mapFrom(context->window(), anchor->topLeft().toPoint());
    return QRect(at, anchor->size().toSize());
}

// The caller's anchor wins. Otherwise the screen is asked for its "more" anchor at this moment,
// and the result stays empty if it has none to give.
std::optional<QRectF> anchorOrMore(const DetailScreen &screen, std::optional<QRectF> anchor)
{
    if (anchor)
        return anchor;
    return screen.moreAnchor ? screen.moreAnchor() : std::nullopt;
}

QCoro::Task<bool> flushEditors(const DetailScreen &screen)
{
    // A screen without editors has nothing to write, which counts as a successful flush.
    TaskDetailEditors *editors = screen.editors ? screen.editors() : nullptr;
    if (!editors)
        co_return true;
    QCoro::Task<bool> flushing = editors->flush();
    const bool clean = co_await std::move(flushing);
    co_return clean;
}

} // namespace

// Starts an action that nobody awaits. `what` is copied into the label, as in "[DetailPanelTask]
// toggle retry", so the pointer need not outlive the call.
void runDetailAction(QCoro::Task<> action, const char *what)
{
    toolkit::async::runDetached(std::move(action), QStringLiteral("[DetailPanelTask] ") + QString::fromLatin1(what));
}

QCoro::Task<> toggleCompletion(DetailScreen screen, Container &container, Task task)
{
    tasks::TaskMutations *mutations = &container.notifier(tasks::taskMutationsProvider);
    const QString id = task.id;
    // The direction comes from the task as it was passed in, not from its state when the write
    // runs: a task without completedAt is completed, one with it is reopened.
    const bool open = !task.completedAt;
    auto write = [mutations, id, open]() { return open ? mutations->completeTask(id) : mutations->uncompleteTask(id); };
    if (screen.form == DetailForm::panel) {
        QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(screen.context, container, write);
        co_await std::move(guarded);
        co_return;
    }
    // The exception is kept in a pointer so that it is still there for the notice after the catch
    // block has ended.
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = write();
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !screen.shown())
        co_return;
    // The retry runs the whole action again from copies of the screen and the task. As the copy's
    // completedAt is unchanged, it repeats the same direction instead of flipping back, and a
    // retry that fails on the page offers the next one.
    feedback::showOperationError(container, failure, [screen, &container, task] {
        runDetailAction(toggleCompletion(screen, container, task), "toggle retry");
    });
}

QCoro::Task<> pickPriority(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor)
{
    // This picker takes its anchor in the context's own coordinates, unlike the goal, deadline,
    // schedule and location pickers, which get the anchor as it is.
    QCoro::Task<std::optional<models::TaskPriority>> picking =
        task_actions::pickTaskPriority(inContext(screen.context, anchorOrMore(screen, anchor)), screen.context,
                                       task.priority);
    const std::optional<models::TaskPriority> picked = co_await std::move(picking);
    // An empty pick means the menu was dismissed. The screen may have gone while the menu was
    // open, so it is tested again before anything is written.
    if (!picked || !screen.shown())
        co_return;
    // A request starts with its fields marked as kept, so setting one of them leaves the rest of
    // the task alone.
    models::UpdateTaskRequest request;
    request.priority = *picked;
    QCoro::Task<> writing = runWrite(screen, container, updateOf(container, task.id, request), "priority");
    co_await std::move(writing);
}

// The same write as pickPriority for a priority that is already chosen. Nothing is awaited before
// it, so there is no need to test whether the screen is still shown.
QCoro::Task<> setTaskPriority(DetailScreen screen, Container &container, Task task, models::TaskPriority priority)
{
    models::UpdateTaskRequest request;
    request.priority = priority;
    QCoro::Task<> writing = runWrite(screen, container, updateOf(container, task.id, request), "priority");
    co_await std::move(writing);
}

QCoro::Task<> pickGoal(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor)
{
    const QList<models::Goal> goals = container.read(goals::activeGoalsProvider);
    const QRectF at = anchorOrMore(screen, anchor).value_or(QRectF());
    QCoro::Task<std::optional<std::optional<QString>>> picking = quick_add_ui::pickGoal(screen.context, at, goals, task.goalId);
    // Two levels of optional tell three results apart: an empty outer one is a dismissed picker
    // and writes nothing, an outer one holding an empty inner one removes the goal, and an inner
    // id such as "g1" sets that goal.
    const std::optional<std::optional<QString>> picked = co_await std::move(picking);
    if (!picked || !screen.shown())
        co_return;
    interaction::haptics::selectionClick();
    models::UpdateTaskRequest request;
    if (*picked)
        request.goalId = **picked;
    else
        request.goalId = models::cleared;
    // The goal is written without a notice of its own in both forms.
    DetailScreen quiet = screen;
    // The page form makes runWrite log a failure instead of showing the panel's notice. Only the
    // copy is changed, and it lives in this coroutine until the write is done. Its log line
    // carries the page's prefix even when the action began in the panel.
    quiet.form = DetailForm::page;
    QCoro::Task<> writing = runWrite(quiet, container, updateOf(container, task.id, request), "goal");
    co_await std::move(writing);
}

QCoro::Task<> editDeadline(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor)
{
    std::optional<toolkit::time::LocalDate> current;
    // The day is read in UTC because it is stored below as midnight UTC. A deadline of 10 March
    // 00:00 UTC read in local time would show as 9 March anywhere west of Greenwich, and saving it
    // again would move it a day back.
    if (task.deadline)
        current = toolkit::time::LocalDate(task.deadline->toUtc().fields().year, task.deadline->toUtc().fields().month,
                            task.deadline->toUtc().fields().day);
    QCoro::Task<std::optional<schedule::DeadlinePick>> picking =
        schedule::showDeadlineSheet(screen.context, anchorOrMore(screen, anchor), current);
    const std::optional<schedule::DeadlinePick> picked = co_await std::move(picking);
    if (!picked || !screen.shown())
        co_return;
    models::UpdateTaskRequest request;
    // A pick without a date removes the deadline, just as the explicit clear does.
    if (picked->action == schedule::DeadlinePickerAction::cleared || !picked->date)
        request.deadline = models::cleared;
    else
        request.deadline = picked->date->toUtcMidnight();
    // As with the goal, a failure is logged and not shown, whichever form the screen has.
    DetailScreen quiet = screen;
    quiet.form = DetailForm::page;
    QCoro::Task<> writing = runWrite(quiet, container, updateOf(container, task.id, request), "deadline");
    co_await std::move(writing);
}

QCoro::Task<> editSchedule(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor)
{
    // The picker reports through a callback while this coroutine is suspended. Each report
    // overwrites the one before, so the last one counts. The slot is shared so that the callback
    // stays valid even if it outlives this coroutine.
    auto latest = std::make_shared<std::optional<schedule::ScheduleChange>>();
    QCoro::Task<> showing = tasks::showTaskSchedulePicker(
        screen.context, container, anchorOrMore(screen, anchor), task,
        [latest](const schedule::ScheduleChange &change) { *latest = change; });
    co_await std::move(showing);
    if (!screen.shown())
        co_return;
    // If the picker closed without a report, the change is worked out from the task's own
    // schedule. The code below therefore goes on to applyScheduleResult in that case too, with
    // values that match the task.
    const schedule::ScheduleChange result =
        latest->value_or(schedule::SchedulePickerState(tasks::scheduleInputsOf(task), {}).currentChange());
    // The page asks for only the changed parts to be applied, the panel for the whole result.
    const bool onlyChanged = screen.form == DetailForm::page;
    // A guarded pointer: it turns null if the widget is destroyed before the write gets to use it.
    QPointer<QWidget> context = screen.context;
    QCoro::Task<> writing = runWrite(
        screen, container,
        [context, &container, task, result, onlyChanged] {
            return tasks::applyScheduleResult(context, container, task, result, onlyChanged);
        },
        "schedule");
    co_await std::move(writing);
}

QCoro::Task<> moveTask(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor,
                       std::optional<std::pair<std::optional<QString>, std::optional<QString>>> picked)
{
    std::optional<models::MoveDestination> choice;
    // A destination handed in by the caller skips the popover, and with it the tests for a
    // dismissed picker and a vanished screen.
    if (picked) {
        choice = models::MoveDestination{picked->first, picked->second};
    } else {
        QCoro::Task<std::optional<models::MoveDestination>> showing = organize::showLocationPopover(
            screen.context, container, anchorOrMore(screen, anchor), task.areaId, task.projectId);
        choice = co_await std::move(showing);
        if (!choice || !screen.shown())
            co_return;
    }
    // An id in the destination is always sent, even if the task already has it; a missing one
    // clears the field only if the task had a value. A task in area a1 and project p1 moved to a1
    // without a project sends area a1 and a cleared project.
    models::UpdateTaskRequest request;
    if (choice->areaId)
        request.areaId = *choice->areaId;
    else if (task.areaId)
        request.areaId = models::cleared;
    if (choice->projectId)
        request.projectId = *choice->projectId;
    else if (task.projectId)
        request.projectId = models::cleared;
    // Reached when neither the destination nor the task has an area or a project: there is nothing
    // to change, so no request is sent.
    if (request.areaId.isKept() && request.projectId.isKept())
        co_return;
    QCoro::Task<> writing = runWrite(screen, container, updateOf(container, task.id, request), "move");
    co_await std::move(writing);
}

QCoro::Task<> showTags(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor)
{
    // The picker replaces every tag of the task: it starts from the server's list, fetched now,
    // never from a local cache that may not have loaded yet.
    QStringList current;
    // Without the server's list the picker is not opened at all. Starting it from an empty list
    // would make its replacing write drop the tags the task already has.
    try {
        QCoro::Task<QStringList> fetching = fetchTaskTagIds(container.read(api::apiClientProvider), task.id);
        current = co_await std::move(fetching);
    } catch (...) {
        appLog(tagOf(screen) + QStringLiteral("tag fetch failed: ") + describeCurrent());
        if (screen.shown())
            feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    if (!screen.shown())
        co_return;
    QCoro::Task<> showing = tags::showTagsPopover(screen.context, container, task.id,
                                                  models::TaggableEntityType::task, current, anchorOrMore(screen, anchor));
    co_await std::move(showing);
}

QCoro::Task<> applyTagPickerResult(DetailScreen screen, Container &container, Task task, models::Tag tag)
{
    tags::TagMutations *mutations = &container.notifier(tags::tagMutationsProvider);
    // Guards the raw `mutations` pointer across the waits below: it is tested after each of them
    // and once more when the write starts, before the pointer is used.
    const auto alive = mutations->lifetime();
    // An empty id stands for a tag that does not exist yet. It is created from its name first, and
    // the created tag, which has an id, takes its place.
    if (tag.id.isEmpty()) {
        QCoro::Task<std::optional<models::Tag>> creating =
            tags::createTagFromDetail([screen] { return screen.shown(); }, container, tag.name);
        const std::optional<models::Tag> created = co_await std::move(creating);
        if (!created || !alive || !screen.shown())
            co_return;
        tag = *created;
    }
    // The assignment sends the complete list, so the current ids are fetched first and the new one
    // is appended. With t1 and t2 on the server, adding t3 sends t1, t2, t3.
    QStringList ids;
    try {
        QCoro::Task<QStringList> fetching = fetchTaskTagIds(container.read(api::apiClientProvider), task.id);
        ids = co_await std::move(fetching);
    } catch (...) {
        appLog(tagOf(screen) + QStringLiteral("tag fetch failed: ") + describeCurrent());
        if (screen.shown())
            feedback::showOperationError(container, std::current_exception());
        co_return;
    }
    // A tag the task already has needs no write, and skipping it keeps duplicates out of the list.
    if (ids.contains(tag.id) || !alive)
        co_return;
    ids << tag.id;
    QCoro::Task<> writing = runWrite(
        screen, container,
        [mutations, alive, id = task.id, ids]() -> QCoro::Task<> {
            if (!alive)
                co_return;
            QCoro::Task<> assigning = mutations->assignTagsToEntity(models::TaggableEntityType::task, id, ids);
            co_await std::move(assigning);
        },
        "tags");
    co_await std::move(writing);
}

QCoro::Task<> duplicateTask(DetailScreen screen, Container &container, Task task)
{
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    tasks::TaskMutations &mutations = container.notifier(tasks::taskMutationsProvider);
    std::optional<Task> copy;
    try {
        QCoro::Task<Task> creating = mutations.createTask(tasks::duplicateOf(task));
        copy = co_await std::move(creating);
    } catch (...) {
        appLog(tagOf(screen) + QStringLiteral("duplicate failed: ") + describeCurrent());
        co_return;
    }
    // The copy exists by now even if the screen has gone; only the move to it is skipped then.
    if (!copy || !screen.shown())
        co_return;
    // The panel swaps its content for the copy. The page replaces its route with the copy's, for
    // example "/tasks/42", and stays where it is if its context has no router.
    if (screen.form == DetailForm::panel) {
        container.notifier(panels::detailPanelContentProvider).showTask(copy->id);
        co_return;
    }
    if (toolkit::router::Router *router = toolkit::router::routerOf(screen.context))
        router->replace(QStringLiteral("/tasks/") + copy->id);
}

namespace {

void offerUndo(Container &container, std::shared_ptr<feedback::ToastNotifier> toasts, Task task,
               task_actions::KeptTags kept)
{
    // Taken now because the toast can be tapped long after the delete has finished. Once this
    // lifetime has ended, undo does nothing and does not touch the container.
    const auto alive = container.notifier(tasks::taskMutationsProvider).lifetime();
    // The closure carries its own copies of the deleted task and its tags, since restoring needs
    // both and the action that held them will be over by then.
    task_actions::showUndoToast(
        *toasts, QStringLiteral("Task deleted"),
        [&container, alive, task, kept]() -> QCoro::Task<> {
            if (!alive)
                co_return;
            QCoro::Task<std::optional<Task>> restoring = task_actions::restoreWithTags(container, kept, task);
            (void)co_await std::move(restoring);
        },
        task_actions::kDeleteUndoFor, feedback::ToastTone::destructive);
}

} // namespace

QCoro::Task<> deleteFromPanel(DetailScreen screen, Container &container, Task task)
{
    // Shared ownership taken before the first wait keeps the notifier alive, so the error or undo
    // toast can still be shown after the dialog and the delete.
    auto toasts = container.notifier(feedback::currentToastProvider).shared_from_this();
    QCoro::Task<bool> asking = task_actions::confirmTaskDelete(screen.context, container, task);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen.shown())
        co_return;
    // Read before the delete, while the task still has its tags; undo hands them back together
    // with the task.
    const task_actions::KeptTags kept = task_actions::keptTagsOf(container, task.id);
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    try {
        QCoro::Task<> deleting = container.notifier(tasks::taskMutationsProvider).deleteTask(task.id);
        co_await std::move(deleting);
    } catch (...) {
        appLog(QStringLiteral("[DetailPanelTask] deleteTask failed: ") + describeCurrent());
        if (screen.shown())
            feedback::showErrorToast(*toasts, QStringLiteral("Could not delete the task. Try again."));
        co_return;
    }
    if (!screen.shown())
        co_return;
    // The panel is emptied only after the delete has succeeded, so a failed one leaves the task on
    // view beside the error toast.
    container.notifier(panels::detailPanelContentProvider).clear();
    offerUndo(container, toasts, task, kept);
}

QCoro::Task<> deleteFromPage(DetailScreen screen, Container &container, Task task, std::function<void()> leavePage)
{
    auto toasts = container.notifier(feedback::currentToastProvider).shared_from_this();
    QCoro::Task<bool> asking = task_actions::confirmTaskDelete(screen.context, container, task);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !screen.shown())
        co_return;
    const task_actions::KeptTags kept = task_actions::keptTagsOf(container, task.id);
    interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
    // The delete callback handles its own exceptions, so markPendingDelete never sees one from it.
    // This flag is how the code after the wait learns whether the task was really deleted.
    auto deleted = std::make_shared<bool>(false);
    tasks::TaskMutations *mutations = &container.notifier(tasks::taskMutationsProvider);
    QCoro::Task<> marked = tasks::markPendingDelete(container, task.id, [mutations, id = task.id, deleted, screen,
                                                                  toasts]() -> QCoro::Task<> {
        try {
            QCoro::Task<> deleting = mutations->deleteTask(id);
            co_await std::move(deleting);
            *deleted = true;
        } catch (...) {
            appLog(QStringLiteral("[TaskDetailDialogs] deleteTask failed: ") + describeCurrent());
            if (screen.shown())
                feedback::showErrorToast(*toasts, QStringLiteral("Could not delete the task. Try again."));
        }
    });
    co_await std::move(marked);
    // After a failure the page stays open, the callback having already shown the error, and no
    // undo is offered.
    if (!*deleted || !screen.shown())
        co_return;
    if (leavePage)
        leavePage();
    // Safe to call in this order because offerUndo takes no screen: it needs just the container,
    // the toasts and the copies, which do not depend on the page that was left.
    offerUndo(container, toasts, task, kept);
}

QCoro::Task<> openVersionHistory(DetailScreen screen, Container &container, Task task)
{
    // Pending edits are written before the history is read, so that the sheet can include them.
    // The result is ignored: the sheet opens even if the flush reports false.
    QCoro::Task<bool> flushing = flushEditors(screen);
    (void)co_await std::move(flushing);
    if (!screen.shown())
        co_return;
    QCoro::Task<bool> showing = showVersionHistory(screen.context, container, VersionEntityType::task, task.id);
    const bool restored = co_await std::move(showing);
    if (!restored || !screen.shown())
        co_return;
    // The editors are asked for again, as they may have been replaced while the sheet was open.
    // They discard their text before the rebuild so that an edit from before the restore does not
    // end up over the restored version.
    if (TaskDetailEditors *editors = screen.editors ? screen.editors() : nullptr)
        editors->discard();
    if (screen.rebuild)
        screen.rebuild();
}

QCoro::Task<> openTaskInGraph(DetailScreen screen, Container &container, Task task)
{
    QCoro::Task<bool> flushing = flushEditors(screen);
    (void)co_await std::move(flushing);
    if (!screen.shown())
        co_return;
    // The focus is set before navigating, so it is already in place when the graph screen opens. A
    // task with id 42 is focused as "task:42".
    graph::setGraphFocus(container, QStringLiteral("task:") + task.id);
    static const QString kGraph = QStringLiteral("/graph");
    if (toolkit::router::Router *router = toolkit::router::routerOf(screen.context)) {
        router->push(kGraph);
        co_return;
    }
    // Without a router around the context, the shared navigator takes over; its push may be unset,
    // and then the request is only logged.
    const std::shared_ptr<const entities::EntityNavigator> navigator = container.read(entities::entityNavigatorProvider);
    if (navigator->push)
        navigator->push(kGraph);
    else
        appLog(tagOf(screen) + QStringLiteral("no navigator for ") + kGraph);
}

QCoro::Task<> showMoreMenu(DetailScreen screen, Container &container, Task task, std::optional<QRectF> anchor,
                           std::function<void()> leavePage)
{
    using task_actions::TaskMenuSlot;
    task_actions::TaskMenuSlots offered{TaskMenuSlot::move, TaskMenuSlot::duplicate,
                                        TaskMenuSlot::versionHistory, TaskMenuSlot::deleteTask};
    // The connections entry leads to the graph, so it is offered only when there is a graph screen
    // to open.
    if (graph::graphScreenAvailable())
        offered.insert(TaskMenuSlot::connections);
    const QList<overlay::MenuOption> options =
        task_actions::taskContextMenuItems(task, offered, container.read(services::todayAnchorProvider));
    QCoro::Task<std::optional<QString>> showing =
        overlay::showAnchoredMenu(anchor.value_or(QRectF()), screen.context, options);
    const std::optional<QString> picked = co_await std::move(showing);
    if (!picked || !screen.shown())
        co_return;
    // These strings must match the ids that taskContextMenuItems gives its options; an id without
    // a branch here closes the menu and does nothing.
    if (*picked == QLatin1String("delete")) {
        QCoro::Task<> running = screen.form == DetailForm::panel ? deleteFromPanel(screen, container, task)
                                                                 : deleteFromPage(screen, container, task, leavePage);
        co_await std::move(running);
    } else if (*picked == QLatin1String("move")) {
        // No anchor is passed, so the location popover opens at the screen's "more" anchor, not at
        // the one given to this menu.
        QCoro::Task<> running = moveTask(screen, container, task, std::nullopt);
        co_await std::move(running);
    } else if (*picked == QLatin1String("duplicate")) {
        QCoro::Task<> running = duplicateTask(screen, container, task);
        co_await std::move(running);
    } else if (*picked == QLatin1String("version_history")) {
        QCoro::Task<> running = openVersionHistory(screen, container, task);
        co_await std::move(running);
    } else if (*picked == QLatin1String("connections")) {
        QCoro::Task<> running = openTaskInGraph(screen, container, task);
        co_await std::move(running);
    }
}

} // namespace task_detail
