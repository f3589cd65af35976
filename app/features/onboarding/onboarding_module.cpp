#include "app/features/onboarding/onboarding_module.h"

#include "app/features/onboarding/ui/onboarding_screen.h"
#include "app/features/settings/settings_module.h"
#include "toolkit/router/route_registry.h"

namespace onboarding {

void registerModule()
{
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/onboarding")), PageKind::standard,
                         [](const RouteState &) -> QWidget * {
                             toolkit::state::Container *container = pageContainer();
                             return container ? new OnboardingFinishPage(*container) : nullptr;
                         }));
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings/welcome")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             toolkit::state::Container *container = pageContainer();
                             return container ? new WelcomeReplayPage(*container) : nullptr;
                         }));
    settings::addSettingsSection({QStringLiteral("welcome"), 100, QStringLiteral("Getting started"),
                                  {{QStringLiteral("Replay welcome"), QStringLiteral("/settings/welcome")}},
                                  {}});
}

} // namespace onboarding
