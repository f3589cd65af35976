#pragma once
// The reminder scheduler the sync service runs its passes through. Only the habit pass is built
// here: every other pass has nothing to schedule yet.

#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service.h"
#include "app/features/reminders/state/habit_reminder_scheduler.h"

#include <memory>

namespace reminders {

class ReminderScheduler final : public core::sync::ReminderPasses {
public:
    ReminderScheduler(core::sync::ContainerAccess access, HabitReminderScheduler::Notify notify,
                      HabitReminderScheduler::ZoneSource zone = {});

    QCoro::Task<> rescheduleTaskReminders() override { co_return; }
    // The habit pass: the habits of the habit list (loaded first when nothing holds it yet).
    QCoro::Task<> rescheduleAll(bool force) override;
    QCoro::Task<> runOverdueAlerts() override { co_return; }
    QCoro::Task<> rescheduleEventReminders(bool) override { co_return; }
    void resetEventRunTime() override {}
    void resetOverdueAlerts() override {}
    void dispose() override { m_habits.cancelAll(); }

    [[nodiscard]] const HabitReminderScheduler &habits() const { return m_habits; }

private:
    core::sync::ContainerAccess m_access;
    HabitReminderScheduler m_habits;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace reminders
