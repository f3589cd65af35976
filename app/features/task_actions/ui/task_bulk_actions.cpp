/*
 * Builds the action entries for a task list's selection and runs what each needs before the change
 * itself. Completing and reopening go straight to the bulk operations notifier; the others first
 * await a picker or a confirmation and then call it. Those coroutines share one pattern: take the
 * notifier's lifetime guard, await the answer, and go on only if there is an answer and both the
 * notifier and the screen still exist.
 */
#include "app/features/task_actions/ui/task_bulk_actions.h"

#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_actions/state/task_bulk_operations.h"
#include "app/features/task_actions/ui/task_action_glyphs.h"
#include "app/features/task_actions/ui/task_row_actions.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/log/log.h"

#include <QPointer>

namespace task_actions {

using toolkit::state::Container;

namespace {

constexpr int kDaysBack = 365;
constexpr int kDaysAhead = 1825;

// The key and ids are taken by value, so they live in the coroutine's frame while the menu is
// open, whatever happens to the caller's copies. The container is a plain pointer and has to
// outlive the wait.
QCoro::Task<> bulkMove(QPointer<QWidget> context, Container *container, QString listKey, QStringList ids)
{
    TaskBulkOperations &bulk = container->notifier(taskBulkOperationsProvider);
    // Taken before the first await, since `bulk` is a reference and may be used afterwards only
    // while the guard holds.
    const auto guard = bulk.lifetime();
    QCoro::Task<std::optional<models::MoveDestination>> picking = showMoveToMenu(context, *container);
    const std::optional<models::MoveDestination> destination = co_await std::move(picking);
    // A dismissed menu gives no destination and changes nothing. The QPointer is null once the
    // screen is destroyed, which drops the move too.
    if (!destination || !guard || !context)
        co_return;
    QCoro::Task<> moving = bulk.moveTasks(listKey, ids, *destination);
    co_await std::move(moving);
}

QCoro::Task<> bulkPriority(QPointer<QWidget> context, Container *container, QRectF anchor,
                           QStringList ids)
{
    TaskBulkOperations &bulk = container->notifier(taskBulkOperationsProvider);
    const auto guard = bulk.lifetime();
    // The anchor comes in window coordinates but the picker wants the context's own. With the
    // context at (0, 60) in its window, a button at (300, 70) becomes (300, 10).
    const QPoint origin = context ? context->mapTo(context->window(), QPoint()) : QPoint();
    // No "Clear priority" in bulk: it offers the choices of a task without one.
    QCoro::Task<std::optional<models::TaskPriority>> picking = pickTaskPriority(
        anchor.toRect().translated(-origin), context, models::TaskPriority::none);
    const std::optional<models::TaskPriority> priority = co_await std::move(picking);
    if (!priority || !guard || !context)
        co_return;
    QCoro::Task<> setting = bulk.setPriority(ids, *priority);
    co_await std::move(setting);
}

QCoro::Task<> bulkDueDate(QPointer<QWidget> context, Container *container, QStringList ids)
{
    TaskBulkOperations &bulk = container->notifier(taskBulkOperationsProvider);
    const auto guard = bulk.lifetime();
    const toolkit::time::LocalDate today = container->read(services::todayAnchorProvider);
    // The day can be picked from 365 days before today to 1825 days after it, with today read once
    // when the action starts.
    QCoro::Task<std::optional<toolkit::time::LocalDate>> picking =
        schedule::pickDate(context, today.addDays(-kDaysBack), today, today.addDays(kDaysAhead));
    const std::optional<toolkit::time::LocalDate> day = co_await std::move(picking);
    if (!day || !guard || !context)
        co_return;
    QCoro::Task<> setting = bulk.setDueDay(ids, *day);
    co_await std::move(setting);
}

QCoro::Task<> bulkDelete(QPointer<QWidget> context, Container *container, QString listKey, QStringList ids)
{
    TaskBulkOperations &bulk = container->notifier(taskBulkOperationsProvider);
    const auto guard = bulk.lifetime();
    // This may answer true without showing a dialog, so the deletion can follow at once.
    QCoro::Task<bool> asking = confirmBulkTaskDelete(context, *container, bulk.loadedTasks(ids));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !guard || !context)
        co_return;
    QCoro::Task<> deleting = bulk.deleteTasks(listKey, ids);
    co_await std::move(deleting);
}

} // namespace

QList<BulkAction> taskBulkActions(const QString &listKey, QWidget *context, Container &container,
                                  bool reopen)
{
    Container *held = &container;
    // The handlers may run long after this call, so they hold the screen weakly. The container is
    // held as a plain pointer and must outlive the returned actions.
    const QPointer<QWidget> screen(context);
    QList<BulkAction> actions;
    if (reopen) {
        // Only this first entry depends on `reopen`. It needs no dialog, so the handler returns
        // the notifier's task directly and uses no screen.
        actions.push_back({glyph::reopen, QStringLiteral("Reopen"), std::nullopt,
                           [held, listKey](QRectF, QStringList ids) {
                               return held->notifier(taskBulkOperationsProvider).reopenTasks(listKey, ids);
                           }});
    } else {
        actions.push_back({glyph::completeAll, QStringLiteral("Complete"), std::nullopt,
                           [held, listKey](QRectF, QStringList ids) {
                               return held->notifier(taskBulkOperationsProvider).completeTasks(listKey, ids);
                           }});
    }
    actions.push_back({glyph::move, QStringLiteral("Move"), std::nullopt,
                       [screen, held, listKey](QRectF, QStringList ids) {
                           return bulkMove(screen, held, listKey, std::move(ids));
                       }});
    actions.push_back({glyph::priority, QStringLiteral("Set priority"), std::nullopt,
                       [screen, held](QRectF anchor, QStringList ids) {
                           return bulkPriority(screen, held, anchor, std::move(ids));
                       }});
    actions.push_back({glyph::dueDate, QStringLiteral("Set due date"), std::nullopt,
                       [screen, held](QRectF, QStringList ids) {
                           return bulkDueDate(screen, held, std::move(ids));
                       }});
    // The accent colour is read from the context while the list is being built, so the context
    // must be alive at this call, unlike in the handlers.
    actions.push_back({glyph::deleteTask, QStringLiteral("Delete"), theme::appColorsOf(context).accent,
                       [screen, held, listKey](QRectF, QStringList ids) {
                           return bulkDelete(screen, held, listKey, std::move(ids));
                       }});
    return actions;
}

QCoro::Task<bool> confirmBulkTaskDelete(QWidget *context, Container &container, QList<models::Task> tasks)
{
    if (tasks.size() == 1) {
        QCoro::Task<bool> asking = confirmTaskDelete(context, container, tasks.front());
        co_return co_await std::move(asking);
    }
    // A task that both repeats and has subtasks counts once. Loading order does not matter, only
    // the number of such tasks.
    int risky = 0;
    for (const models::Task &task : tasks)
        if (task.isRecurring || container.read(tasks::hasSubtasksProvider(task.id)))
            ++risky;
    // Plain tasks are deleted without a question; an empty list also ends here with true.
    if (risky == 0)
        co_return true;
    // With 5 tasks of which 2 are risky, the title says "Delete 5 tasks?" and the message starts
    // "2 of them repeat or have subtasks."; with 1 risky task it starts "1 of them repeats or has
    // subtasks."
    const QString title = QStringLiteral("Delete %1 tasks?").arg(tasks.size());
    const QString message =
        QStringLiteral("%1 of them %2 subtasks. Undo brings the tasks back, not their schedules or subtasks.")
            .arg(risky)
            .arg(risky == 1 ? QStringLiteral("repeats or has") : QStringLiteral("repeat or have"));
    QCoro::Task<bool> asking = overlay::showConfirmDialog(context, title, message, QStringLiteral("Delete"), true);
    co_return co_await std::move(asking);
}

} // namespace task_actions
