#include "app/features/reminders/state/reminder_passes.h"

#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace reminders {

ReminderScheduler::ReminderScheduler(core::sync::ContainerAccess access, HabitReminderScheduler::Notify notify,
                                     HabitReminderScheduler::ZoneSource zone)
    : m_access(std::move(access)), m_habits(std::move(notify), std::move(zone))
{
}

QCoro::Task<> ReminderScheduler::rescheduleAll(bool)
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container *container = m_access ? m_access() : nullptr;
    if (!container)
        co_return;
    if (!container->read(habits::habitTrackingProvider)) {
        m_habits.cancelAll();
        co_return;
    }
    if (!container->exists(habits::habitsProvider)) {
        try {
            QCoro::Task<bool> loading = container->notifier(habits::habitsProvider).refreshSilently();
            (void)co_await std::move(loading);
        } catch (...) {
            appLog(QStringLiteral("[Sync] habit reminder reschedule fetch failed: ")
                   + toolkit::async::describeException(std::current_exception()));
        }
        if (!guard)
            co_return;
        container = m_access();
        if (!container)
            co_return;
    }
    m_habits.reschedule(container->notifier(habits::habitsProvider).current(), true);
}

} // namespace reminders
