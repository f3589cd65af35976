/*
 * Shows a board card's menu and carries out the picked entry, as one coroutine that pauses while
 * the menu, and for a priority the second picker, is open. The entries come from
 * boardCardMenuEntries, and the picked key decides the branch. The card can go away during each
 * pause, so its context is tested again before it is used. Priority changes and moves run through
 * the error snackbar's guard.
 */
#include "app/features/task_lists/ui/board_card_menu.h"

#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/state/board_card.h"
#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/tasks/tasks_module.h"

namespace task_lists {

QCoro::Task<> boardCardMenuAction(QPoint global, task_actions::TaskRowHandle card,
                                  toolkit::state::Container &container, std::optional<QString> columnSection)
{
    QWidget *context = card.context;
    if (!context)
        co_return;
    // A copy from before the menu opens: the entries, the ids and the later priority comparison
    // all use this state of the task.
    const models::Task task = card.task;
    const QList<models::Section> sections = container.read(organize::projectSectionsOrEmptyProvider(task.projectId.value_or(QString())));
    const theme::AppColors colors = theme::appColorsOf(context);
    QList<overlay::PopupMenuItem> items;
    for (const CardMenuEntry &entry : boardCardMenuEntries(task, columnSection, sections)) {
        if (entry.dividerBefore) {
            // The divider is a disabled item without a value, 8 high, placed ahead of its entry.
            overlay::PopupMenuItem divider;
            divider.enabled = false;
            divider.height = 8;
            items << divider;
        }
        overlay::PopupMenuItem item;
        item.value = entry.key;
        item.label = entry.label;
        item.icon = QChar(char16_t(entry.icon));
        item.iconSize = 16;
        item.enabled = entry.enabled;
        item.color = entry.muted ? colors.textMuted : colors.text;
        items << item;
    }
    QCoro::Task<std::optional<QVariant>> showing =
        overlay::showAppPopupMenu(context, items, overlay::anchorRectOf(context, QPointF(global)));
    const std::optional<QVariant> picked = co_await std::move(showing);
    // No value means that nothing was picked; a missing context means that the card's widget went
    // away while the menu was open.
    if (!picked || !card.context)
        co_return;
    const QString key = picked->toString();
    // Handled ahead of the shown() test below, so completing or reopening goes on even for a card
    // that is no longer shown.
    if (key == QLatin1String("complete")) {
        interaction::haptics::tap();
        co_await task_actions::onCheckboxTap(card, container);
        co_return;
    }
    if (!card.shown())
        co_return;
    // Holds the plain context pointer, so card.context must have been tested since the last
    // co_await. A move relies on the test after the menu; the priority branch tests again after
    // its picker.
    const auto guarded = [context, &container](std::function<QCoro::Task<>()> action) {
        return feedback::ErrorSnackbar::guard(context, container, std::move(action));
    };
    if (key == QLatin1String("open")) {
        openTask(container, task.id);
    } else if (key == QLatin1String("priority")) {
        const QRect anchor(context->mapFromGlobal(global), QSize());
        QCoro::Task<std::optional<models::TaskPriority>> picking =
            task_actions::pickTaskPriority(anchor, context, task.priority);
        const std::optional<models::TaskPriority> priority = co_await std::move(picking);
        // Picking the priority the task already has writes nothing.
        if (priority && *priority != task.priority && card.context && card.shown()) {
            task_actions::TaskItemActions &actions = container.notifier(task_actions::taskItemActionsProvider);
            const models::TaskPriority chosen = *priority;
            co_await guarded([&actions, id = task.id, chosen] { return actions.setPriority(id, chosen); });
        }
    } else if (const std::optional<std::optional<QString>> section = sectionOfMoveKey(key)) {
        // The outer optional says that the key is a move, the inner one where to: an empty inner
        // value is the move to no section, not a missing answer.
        tasks::TaskOrganization &organization = container.notifier(tasks::taskOrganizationProvider);
        co_await guarded([&organization, task, target = *section]() -> QCoro::Task<> {
            QCoro::Task<std::optional<models::Task>> moving = organization.moveToSection(task, target);
            (void)co_await std::move(moving);
        });
    }
}

} // namespace task_lists
