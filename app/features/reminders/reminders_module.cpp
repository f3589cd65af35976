/*
 * Connects reminders to the rest of the app in two steps. registerModule() adds the user data
 * unit, the settings section and the sync hooks, while startNotificationHandling() sets up the
 * handling of notifications for one container and returns the object that keeps it running.
 */
#include "app/features/reminders/reminders_module.h"

#include "app/core/session/user_data_units.h"
#include "app/core/sync/sync_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/reminders/state/notification_handler.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/reminders/ui/notification_settings_section.h"
#include "toolkit/state/state.h"

namespace reminders {

// The hooks capture nothing and work on the SyncService handed to them, so no service has to exist
// yet when this runs.
void registerModule()
{
    session::registerUserDataUnit(47, overdueTaskAlertsProvider);
    registerNotificationSettingsSection();
    // One pass per hook: the service checks that it is still there between them.
    core::sync::addChangeHook(
        {QStringLiteral("tasks")},
        [](core::sync::SyncService &service) { return service.rescheduleTaskReminders(); },
        QStringLiteral("reminders.tasks"));
    // Listens to the same "tasks" name as the hook above, under a separate label.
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

namespace reminders {

// Ties the handler and the sign-in subscription to one lifetime.
class NotificationHandling final {
public:
    NotificationHandling(toolkit::state::Container &container, desktop::NotificationService &service,
                         NotificationHandler::Navigate navigate)
        : handler(container, service, std::move(navigate))
    {
    }
    NotificationHandler handler;
    // Declared after the handler, so it is destroyed first and sign-in changes stop arriving
    // before the handler goes.
    toolkit::state::Subscription signIn;
};

// The caller must keep the returned pointer, since dropping the last copy destroys the handler and
// the subscription. Without a notification service the result is null and sign-in isn't followed
// either.
std::shared_ptr<NotificationHandling> startNotificationHandling(toolkit::state::Container &container,
                                                                std::function<void(const QString &route, const QString &activationToken)> open)
{
    desktop::NotificationService *service = container.read(notificationServiceProvider);
    if (!service)
        return nullptr;
    auto handling = std::make_shared<NotificationHandling>(container, *service, std::move(open));
    handling->handler.attach();
    handling->handler.checkColdStart();
    // The listener holds this as a plain pointer into the container, so the container must outlive
    // the subscription.
    PushMessagingService *push = &container.notifier(pushMessagingProvider);
    handling->signIn = container.listen(
        core::sync::signedInProvider, [push](const bool *, const bool &signedIn) { push->setEnabled(signedIn); }, true);
    return handling;
}

} // namespace reminders
