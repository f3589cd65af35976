#pragma once
// The assistant's one entry: "/settings/action-permissions" with its settings row, the
// "action_permissions" change key with the silent refresh of the permissions, and its units among
// the user-data units. What the shell reads of it: whether it is available, a pending request to
// open its panel, and the changes awaiting review.

#include <functional>

class QString;
class QWidget;

namespace toolkit::state {
class Container;
class Subscription;
class Watch;
}

namespace assistant {

// Called once at start-up; calling it again changes nothing.
void registerModule();

[[nodiscard]] bool assistantAvailable(toolkit::state::Container &container);
void onAssistantAvailable(toolkit::state::Watch &watch, std::function<void(bool available)> changed);

void onPendingPanelOpen(toolkit::state::Watch &watch, std::function<void(bool pending)> changed);
// Whether a request to open the panel was pending; it is not any more.
[[nodiscard]] bool takePendingPanelOpen(toolkit::state::Container &container);

[[nodiscard]] int pendingReviews(toolkit::state::Container &container);
// Each later change of the count.
[[nodiscard]] toolkit::state::Subscription listenPendingReviews(toolkit::state::Container &container,
                                                                std::function<void(int count)> changed);

// The assistant panel's content, for the side panel (docked) or the sheet.
struct PanelContentInputs {
    bool docked = true;
    std::function<void()> close; // closes the assistant
    // Opens a route over the current screen, and the route shown now.
    std::function<void(const QString &route)> openRoute;
    std::function<QString()> routeLocation;
};
struct PanelContent {
    QWidget *widget = nullptr;
    std::function<bool()> showsHistory;
    std::function<void(bool show)> setShowHistory;
};
[[nodiscard]] PanelContent makePanelContent(toolkit::state::Container &container, PanelContentInputs inputs);

} // namespace assistant

// ---- what the features above may use of this one -------------------------------------
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/loaded_titles.h"
#include "app/features/assistant/state/privacy_settings.h"
