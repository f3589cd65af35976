/*
 * Shows the popup menu for one task row and carries out the picked entry. The slots on offer
 * depend on what the row can do and where it sits; the menu answers with an option key, and a
 * chain of comparisons maps that key to an action. Most changes run through ErrorSnackbar::guard,
 * while the checkbox, move and delete entries hand over to the shared row functions. After each
 * wait for the user's choice, the row and the actions notifier are checked again before anything
 * is changed.
 */
#include "app/features/task_actions/ui/task_context_menu.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/system_clipboard.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_actions/state/task_item_actions.h"
#include "app/features/task_actions/ui/selection_scope.h"
#include "app/features/task_actions/ui/task_menu_items.h"
#include "app/features/tasks/tasks_module.h"


namespace task_actions {

using toolkit::state::Container;

QString taskDeepLink(const QString &taskId)
{
    return QStringLiteral("varnoset://tasks/") + taskId;
}

QCoro::Task<> taskContextAction(QRect anchor, TaskRowHandle row, Container &container)
{
    TaskItemActions &actions = container.notifier(taskItemActionsProvider);
    tasks::TaskOrganization &organization = container.notifier(tasks::taskOrganizationProvider);
    const auto guard = actions.lifetime();
    // Read once: the menu entries and the day scheduled below use the same value, so a menu left
    // open past midnight still schedules the day it was built for.
    const toolkit::time::LocalDate today = container.read(services::todayAnchorProvider);
    // A copy from when the menu was asked for; the actions below work on it, not on later changes
    // to the record.
    const Task task = row.task;

    using S = TaskMenuSlot;
    TaskMenuSlots offered{S::completion, S::schedule, S::priority, S::move, S::duplicate,
                        S::copyLink, S::skip, S::deleteTask};
    // Renaming needs the row's callback, and selecting needs a marked list at or above the row, so
    // each is offered only where it can work.
    if (row.startRename)
        offered.insert(S::rename);
    if (selectionScopeOf(row.context))
        offered.insert(S::select);
    // A completed row shows its task as done whatever the record says.
    Task shownTask = task;
    // Only the menu sees this time. The actions get `task` with its recorded state.
    if (row.completedRow && !shownTask.completedAt)
        shownTask.completedAt = toolkit::time::clock().now();

    // A row's menu opens where it was asked for: under the button, or at the pointer.
    const theme::AppColors colors = theme::appColorsOf(row.context);
    QList<overlay::PopupMenuItem> items;
    for (const overlay::MenuOption &option : taskContextMenuItems(shownTask, offered, today)) {
        overlay::PopupMenuItem item;
        item.value = option.key;
        item.label = option.label;
        item.icon = option.icon;
        if (option.destructive)
            item.color = colors.accent;
        items.push_back(item);
    }
    // Without a context there is nothing to map from, so the anchor's corner is used as it stands.
    const QPoint at = row.context ? row.context->mapToGlobal(anchor.bottomLeft()) : anchor.bottomLeft();
    QCoro::Task<std::optional<QVariant>> showing = overlay::showAppPopupMenu(
        row.context, items, overlay::anchorRectOf(row.context, QPointF(at)));
    const std::optional<QVariant> picked = co_await std::move(showing);
    // The row may have gone while the menu was open. This check comes before the raw context
    // pointer is taken for the actions.
    if (!picked || !guard || !row.shown())
        co_return;
    const QString key = picked->toString();
    QWidget *context = row.context;
    const auto guarded = [context, &container](std::function<QCoro::Task<>()> action) {
        return feedback::ErrorSnackbar::guard(context, container, std::move(action));
    };

    // Both keys take the checkbox's path, so the menu and a tap on the checkbox behave alike.
    if (key == QLatin1String("complete") || key == QLatin1String("reopen")) {
        co_await onCheckboxTap(row, container);
    } else if (key == QLatin1String("today") || key == QLatin1String("tomorrow")) {
        const toolkit::time::LocalDate day = key == QLatin1String("today") ? today : today.addDays(1);
        co_await guarded([&organization, task, day] { return organization.scheduleOnDay(task, day); });
    } else if (key == QLatin1String("someday")) {
        co_await guarded([&actions, task] { return actions.moveToSomeday(task); });
    } else if (key == QLatin1String("priority")) {
        QCoro::Task<std::optional<models::TaskPriority>> picking =
            pickTaskPriority(anchor, context, task.priority);
        const std::optional<models::TaskPriority> priority = co_await std::move(picking);
        // Picking the current priority again writes nothing. The guard and the row are tested a
        // second time because the picker was another wait.
        if (priority && *priority != task.priority && guard && row.shown()) {
            const models::TaskPriority chosen = *priority;
            co_await guarded([&actions, task, chosen] { return actions.setPriority(task.id, chosen); });
        }
    } else if (key == QLatin1String("rename")) {
        if (row.startRename)
            row.startRename();
    } else if (key == QLatin1String("move")) {
        co_await moveTaskFromRow(row, container);
    } else if (key == QLatin1String("duplicate")) {
        interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
        co_await guarded([&actions, task] { return actions.duplicate(task); });
    } else if (key == QLatin1String("copy_link")) {
        services::copyPlainText(taskDeepLink(task.id));
        if (row.shown())
            feedback::showToast(container, QStringLiteral("Link copied"));
    } else if (key == QLatin1String("select")) {
        selectTaskInList(context, container, task);
    } else if (key == QLatin1String("skip")) {
        interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact);
        // The guard takes an action without a result, so this wrapper awaits the skip and drops
        // the task it may return.
        co_await guarded([&actions, id = task.id]() -> QCoro::Task<> {
            QCoro::Task<std::optional<Task>> skipping = actions.skipNextOccurrence(id);
            co_await std::move(skipping);
        });
    } else if (key == QLatin1String("delete")) {
        co_await deleteTaskWithUndo(context, container, task);
    }
}

} // namespace task_actions
