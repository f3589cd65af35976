/*
 * Connects the hooks of a task list view to the task actions, the detail panel and the navigator.
 * taskActionHooks builds the set: its lambdas turn a painted row into a TaskRowHandle through
 * actionRow and start the action's coroutine detached through run. Board columns get a shorter set
 * than task rows and a different context menu. Opening a task picks the panel or a route at the
 * moment of the tap, and other routes go straight to openRoute. The hooks hold plain pointers to
 * the container and the view, which must therefore outlive them.
 */
#include "app/features/task_lists/ui/row_actions.h"

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/entities/state/entity_route.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/ui/board_card_menu.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace task_lists {

namespace {

const QString kTag = QStringLiteral("[TaskItemActions] ");

// Takes over the task and labels it with the tag and `what`, for example "[TaskItemActions]
// toggle".
void run(QCoro::Task<> task, const char *what)
{
    toolkit::async::runDetached(std::move(task), kTag + QString::fromLatin1(what));
}

// A global rectangle in the view's own coordinates, where the actions anchor.
QRect inView(TaskListView *view, QRect global)
{
    // Only the position is translated; the size stays the same.
    return QRect(view->mapFromGlobal(global.topLeft()), global.size());
}

} // namespace

bool detailPanelOpensTasks(toolkit::state::Container &container)
{
    return panels::canShowDetailPanel(container);
}

// The route is worked out first and serves as a check too: an id that yields none opens nothing,
// not even the panel.
void openTask(toolkit::state::Container &container, const QString &taskId)
{
    const std::optional<QString> route = entities::entityRoutePath(u"task", taskId);
    if (!route)
        return;
    // Read at the tap: the panel opens only where the layout has room for it beside the list.
    if (detailPanelOpensTasks(container)) {
        panels::openTaskInDetailPanel(container, taskId);
        return;
    }
    openRoute(container, *route);
}

// Pushes the route through the navigator in the container. Without a push function the request is
// logged and dropped, since calling an empty std::function would throw.
void openRoute(toolkit::state::Container &container, const QString &route)
{
    // The shared pointer is held in a local so the navigator stays alive for the length of the
    // push.
    const std::shared_ptr<const entities::EntityNavigator> navigator =
        container.read(entities::entityNavigatorProvider);
    if (!navigator->push) {
        appLog(kTag + QStringLiteral("no navigator for ") + route);
        return;
    }
    navigator->push(route);
}

// Adapts a RowHandle to the callbacks the task actions expect. The closures copy the handle and
// ask it when called, so isShown and isCompleting report the state at that moment, while `task`
// and `context` are fixed here.
task_actions::TaskRowHandle actionRow(const models::Task &task, RowHandle row, bool completedRow, bool card)
{
    task_actions::TaskRowHandle handle;
    handle.task = task;
    handle.completedRow = completedRow;
    handle.context = row.context();
    handle.isShown = [row] { return row.isShown(); };
    handle.isCompleting = [row] { return row.isCompleting(); };
    handle.setCompleting = [row] { row.markCompleting(); };
    handle.startCompletionAnimations = [row] { row.startCompletionMotion(); };
    handle.startCompletionBurst = [row] { row.burst(); };
    handle.runExitAnimation = [row] { return row.exit(); };
    // Left unset for completed rows and cards, so an action finds no rename to start there.
    if (!completedRow && !card)
        handle.startRename = [row] { row.startRename(); };
    handle.askAboutSubtasks = !card;
    return handle;
}

// Uses the task's own section as its column, then defers to the overload below.
TaskListHooks taskActionHooks(toolkit::state::Container &container, TaskListView *view, bool cards)
{
    return taskActionHooks(container, view, cards, [](const models::Task &task) { return task.sectionId; });
}

TaskListHooks taskActionHooks(toolkit::state::Container &container, TaskListView *view, bool cards,
                              std::function<std::optional<QString>(const models::Task &)> columnSectionOf)
{
    toolkit::state::Container *state = &container;
    TaskListHooks hooks;
    // The lambdas keep a pointer because they outlive this call; the `container` parameter itself
    // ends with it.
    hooks.open = [state](const models::Task &task, RowHandle) { openTask(*state, task.id); };
    hooks.toggle = [state, cards](const models::Task &task, RowHandle row, bool completedRow) {
        run(task_actions::onCheckboxTap(actionRow(task, row, completedRow, cards), *state), "toggle");
    };
    hooks.contextMenu = [state, view, cards, columnSectionOf](const models::Task &task, RowHandle row, QPoint global) {
        // The menu hook is not told whether the row is completed, unlike toggle, so this is
        // derived from the task's completion date.
        const bool completedRow = task.completedAt.has_value();
        if (cards) {
            // The card menu takes the global point as it is, and the column's section is looked up
            // when the menu opens, not when the hooks are built.
            run(boardCardMenuAction(global, actionRow(task, row, completedRow, true), *state, columnSectionOf(task)),
                "card menu");
            return;
        }
        // The row menu anchors in view coordinates; the point becomes a rectangle with a default,
        // empty QSize.
        run(task_actions::taskContextAction(QRect(view->mapFromGlobal(global), QSize()),
                                            actionRow(task, row, completedRow, cards), *state),
            "menu");
    };
    hooks.openRoute = [state](const QString &route) { openRoute(*state, route); };
    hooks.openNote = [state](const models::Note &note) {
        if (const auto route = entities::entityRoutePath(u"note", note.id))
            openRoute(*state, *route);
    };
    // Cards stop here: deleteTask, renameCommitted and rowButton stay unset for a board column.
    if (cards)
        return hooks;
    hooks.deleteTask = [state, view](const models::Task &task, RowHandle) {
        run(task_actions::deleteTaskWithUndo(view, *state, task), "delete");
    };
    hooks.renameCommitted = [state](const models::Task &task, RowHandle row, QString title) {
        // The list has closed its editor already.
        run(task_actions::commitRename(actionRow(task, row, false), *state, std::move(title), [] {}), "rename");
    };
    // The button's rectangle arrives in global coordinates and is mapped into the view once for
    // the cases below.
    hooks.rowButton = [state, view](const models::Task &task, RowHandle row, RowPart part, QRect global) {
        const QRect anchor = inView(view, global);
        switch (part) {
        case RowPart::schedule:
            // The recurrence editor needs the anchor relative to the window, hence the second
            // conversion.
            run(tasks::editTaskRecurrence(view, task_actions::windowRectOf(view, anchor), *state, task), "schedule");
            break;
        case RowPart::priority:
            run(task_actions::setTaskPriorityFromMenu(view, anchor, *state, task), "priority");
            break;
        case RowPart::move:
            // No rectangle is passed here; the action has just the row handle to work from.
            run(task_actions::moveTaskFromRow(actionRow(task, row, false), *state), "move");
            break;
        case RowPart::more:
            // The same menu as a row's contextMenu hook, but anchored to the whole button instead
            // of a point.
            run(task_actions::taskContextAction(anchor, actionRow(task, row, false), *state), "more");
            break;
        default:
            break;
        }
    };
    return hooks;
}

} // namespace task_lists
