#pragma once
// The reminders' one entry: after the sync service refreshed changed tasks or habits, it runs
// the matching reminder passes; the main window's root hands notification taps and buttons here.

#include <functional>
#include <memory>

class QString;

namespace toolkit::state {
class Container;
}

namespace reminders {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

class NotificationHandling;
// Taps open their item through `replaceRoute`; buttons complete or snooze; the push session
// follows the sign-in. Nothing when the window has no notification service. Kept while held.
[[nodiscard]] std::shared_ptr<NotificationHandling>
startNotificationHandling(toolkit::state::Container &container,
                          std::function<void(const QString &route, const QString &activationToken)> open);

} // namespace reminders

// ---- what the features above may use of this one -------------------------------------
#include "app/features/reminders/state/notification_handler.h"
#include "app/features/reminders/state/reminder_passes.h"
