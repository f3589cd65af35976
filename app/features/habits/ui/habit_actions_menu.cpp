/*
 * Shows a habit's actions menu and carries out the pick. The picked key goes from the menu to
 * runHabitMenuChoice, which awaits the matching write; deleting asks for confirmation first. The
 * page or the application state can go away during a wait, so each function takes its own lifetime
 * guard before its first wait and holds the page weakly. The page is closed only after an archive
 * or a delete that succeeded.
 */
#include "app/features/habits/ui/habit_actions_menu.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_page_rules.h"
#include "app/features/tasks/tasks_module.h"

#include <QWidget>

namespace habits {

namespace ts = toolkit::state;

QCoro::Task<> openHabitMenu(ts::Container &container, QWidget *anchor, Habit habit, std::function<void()> closePage)
{
    const auto alive = container.notifier(habitMutationsProvider).lifetime();
    const QPointer<QWidget> page(anchor);
    const theme::AppColors colors = theme::appColorsOf(anchor);
    QList<overlay::MenuOption> options;
    for (const HabitMenuEntry &entry : habitMenuEntries(habit)) {
        // Stays for a key that none of the branches below match, such as "reset".
        char32_t glyph = 0xE042; // replay
        if (entry.key == QLatin1String("archive"))
            glyph = 0xE149;
        else if (entry.key == QLatin1String("unarchive"))
            glyph = 0xE169;
        else if (entry.key == QLatin1String("delete"))
            glyph = 0xE872;
        overlay::MenuOption option{entry.key, QChar(char16_t(glyph)), entry.label, entry.destructive};
        if (entry.destructive)
            option.iconColor = colors.accent;
        options.append(option);
    }
    // In the window's coordinates, as the overlay places its menus.
    const QRectF at(anchor->mapTo(anchor->window(), QPoint(0, 0)), QSizeF(anchor->size()));
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(at, anchor, options);
    const std::optional<QString> picked = co_await std::move(showing);
    // `container` is a plain reference and may be used after the wait only while `alive` holds;
    // the page is tracked apart because it can close on its own.
    if (!alive || !page || !picked)
        co_return;
    co_await runHabitMenuChoice(container, page, std::move(habit), *picked, std::move(closePage));
}

QCoro::Task<> runHabitMenuChoice(ts::Container &container, QPointer<QWidget> page, Habit habit, QString key,
                                 std::function<void()> closePage)
{
    const auto alive = container.notifier(habitMutationsProvider).lifetime();
    // A key that matches no branch does nothing. Reset and unarchive leave the page open, since
    // the habit is still there to show.
    if (key == QLatin1String("reset")) {
        co_await resetTodayWithToast(container, habit);
    } else if (key == QLatin1String("archive")) {
        const bool archived = co_await archiveWithToast(container, habit);
        // `closePage` is tested too, because calling an empty std::function throws.
        if (alive && archived && page && closePage)
            closePage();
    } else if (key == QLatin1String("unarchive")) {
        co_await restoreWithToast(container, habit);
    } else if (key == QLatin1String("delete")) {
        (void)co_await confirmDeleteHabit(container, page, std::move(habit), std::move(closePage));
    }
}

QCoro::Task<bool> confirmDeleteHabit(ts::Container &container, QPointer<QWidget> page, Habit habit,
                                     std::function<void()> closePage)
{
    const auto alive = container.notifier(habitMutationsProvider).lifetime();
    const bool confirmed = co_await overlay::showConfirmDialog(
        page, QStringLiteral("Delete habit?"), QStringLiteral("This permanently removes the habit and all its check-in history."),
        QStringLiteral("Delete"), true);
    // Declining gives the same false as a delete that failed, so a caller can't tell them apart.
    if (!confirmed || !alive)
        co_return false;
    bool deleted = false;
    ts::Container *held = &container;
    // The lambda captures this coroutine's locals by reference, `deleted` and `habit` among them.
    // Awaiting it here keeps them alive until the delete ends; started without waiting, it could
    // outlive them.
    co_await tasks::markPendingDelete(container, habit.id, [&]() -> QCoro::Task<> {
        deleted = co_await deleteWithToast(*held, habit);
        // Still inside the pending mark, so the page never shows "Habit not found".
        if (deleted && page && closePage)
            closePage();
    });
    co_return deleted;
}

} // namespace habits
