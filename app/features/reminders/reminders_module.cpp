#include "app/features/reminders/reminders_module.h"

#include "app/core/sync/sync_service.h"

namespace reminders {

void registerModule()
{
    // One pass per hook: the service checks that it is still there between them.
    core::sync::addChangeHook(
        {QStringLiteral("tasks")},
        [](core::sync::SyncService &service) { return service.rescheduleTaskReminders(); },
        QStringLiteral("reminders.tasks"));
    core::sync::addChangeHook(
        {QStringLiteral("tasks")},
        [](core::sync::SyncService &service) { return service.runOverdueAlerts(); },
        QStringLiteral("reminders.overdue"));
    core::sync::addChangeHook(
        {QStringLiteral("habits"), QStringLiteral("habit_checkins")},
        [](core::sync::SyncService &service) { return service.rescheduleAllReminders(false); },
        QStringLiteral("reminders.habits"));
}

} // namespace reminders
