/*
 * Runs the adding and removing of a reminder as coroutines that write through the habit's
 * reminders notifier. Both take a lifetime guard before the first wait and test it after each one,
 * since the state or the screen may be gone by then. A failure is held until the write has ended,
 * then dropped if it means the write was queued offline, or shown as a toast whose retry starts
 * the same coroutine anew.
 */
#include "app/features/habits/ui/habit_reminder_actions.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/core/api/api_error.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/habits/state/habit_mutations.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QPointer>
#include <QWidget>

namespace habits {

namespace {

QString serverTime(const schedule::TimeOfDay &time)
{
    // Pads both parts to two digits and fixes the seconds at zero: 9:05 becomes "09:05:00".
    return QStringLiteral("%1:%2:00").arg(time.hour, 2, 10, QLatin1Char('0')).arg(time.minute, 2, 10, QLatin1Char('0'));
}

} // namespace

QCoro::Task<> addHabitReminder(toolkit::state::Container &container, QWidget *context, QString habitId,
                               PickReminderTime pick)
{
    // An empty function stands for the time dial. Filling it in here means the retry below passes
    // on the same choice.
    if (!pick)
        pick = [](QWidget *at, schedule::TimeOfDay initial) { return schedule::pickTime(at, initial); };
    // The container's guard says the state is still there; the anchor only whether the screen that
    // asked still is (a reminder added from no screen shows its failure anyway).
    const auto alive = container.notifier(habitMutationsProvider).lifetime();
    // The widget can be deleted while the dial or the write is awaited; a QPointer then reads as
    // null where the raw pointer would dangle.
    const QPointer<QWidget> anchor(context);
    QCoro::Task<std::optional<schedule::TimeOfDay>> picking = pick(context, schedule::TimeOfDay{9, 0});
    const std::optional<schedule::TimeOfDay> picked = co_await std::move(picking);
    // A null context is no reason to stop, so the anchor counts only when a context was given.
    if (!picked || !alive || (context && !anchor))
        co_return;
    std::exception_ptr failure;
    try {
        QCoro::Task<> adding = container.notifier(habitRemindersProvider(habitId)).add(serverTime(*picked));
        co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive && !failure) {
        // The answer is not used here: the check lets the notification strip learn of it.
        if (const auto permissions = container.read(desktop::notificationPermissionsProvider))
            toolkit::async::runDetached([](std::shared_ptr<desktop::NotificationPermissions> p) -> QCoro::Task<> {
                (void)co_await p->recheck();
            }(permissions),
                                        QStringLiteral("[Habits] notification permission"));
    }
    // A successful add also ends here, as does a failure whose screen has closed.
    if (!alive || !failure || api::isOfflineQueuedError(failure) || (context && !anchor))
        co_return;
    appLog(QStringLiteral("[HabitRemindersNotifier] add reminder failed: ") + toolkit::async::describeException(failure));
    toolkit::state::Container *target = &container;
    // Remembers whether a screen was given at all, because the anchor is null both when none was
    // given and when it has since closed. The retry runs in the first case and does nothing in the
    // second.
    const bool placed = context != nullptr;
    feedback::showErrorToast(container, QStringLiteral("Couldn't add that reminder"),
                             [target, anchor, placed, habitId, pick] {
                                 if (!placed || anchor)
                                     toolkit::async::runDetached(addHabitReminder(*target, anchor.data(), habitId, pick),
                                                                 QStringLiteral("[Habits] add reminder again"));
                             });
}

// Follows the same pattern as the add but is tied to no widget, so a failure is shown even after
// the page has closed. The retry repeats the removal with the same ids and asks for nothing.
QCoro::Task<> removeHabitReminder(toolkit::state::Container &container, QString habitId, QString reminderId,
                                  QString timeLabel)
{
    const auto alive = container.notifier(habitMutationsProvider).lifetime();
    std::exception_ptr failure;
    try {
        QCoro::Task<> removing = container.notifier(habitRemindersProvider(habitId)).remove(reminderId);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !failure || api::isOfflineQueuedError(failure))
        co_return;
    toolkit::state::Container *target = &container;
    feedback::showErrorToast(container, QStringLiteral("Couldn't remove the ") + timeLabel + QStringLiteral(" reminder"),
                             [target, habitId, reminderId, timeLabel] {
                                 toolkit::async::runDetached(removeHabitReminder(*target, habitId, reminderId, timeLabel),
                                                             QStringLiteral("[Habits] remove reminder again"));
                             });
}

} // namespace habits
