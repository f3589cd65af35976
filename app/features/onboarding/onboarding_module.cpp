/*
 * Registers two page routes and one settings block for the onboarding feature. Each route's lambda
 * looks up the page container when it is called and builds its page from it. The settings block
 * adds a "Replay welcome" row that leads to the second route.
 */
#include "app/features/onboarding/onboarding_module.h"

#include "app/components/settings/ui/settings_rows.h"
#include "app/features/onboarding/ui/onboarding_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/router/route_registry.h"

namespace onboarding {

namespace {
constexpr char32_t kReplayGlyph = 0xE523; // replay
} // namespace

void registerModule()
{
    using namespace toolkit::router;
    addRoute(Route::page(RoutePattern(QStringLiteral("/onboarding")), PageKind::standard,
                         [](const RouteState &) -> QWidget * {
                             // Both page constructors take the container by reference, so a null
                             // one has to be caught here; the route then gets no widget.
                             toolkit::state::Container *container = pageContainer();
                             return container ? new OnboardingFinishPage(*container) : nullptr;
                         }));
    addRoute(Route::page(RoutePattern(QStringLiteral("/settings/welcome")), PageKind::instant,
                         [](const RouteState &) -> QWidget * {
                             toolkit::state::Container *container = pageContainer();
                             return container ? new WelcomeReplayPage(*container) : nullptr;
                         }));
    settings::addSettingsBlock({settings::SettingsSlot::helpSupport, 10, [](toolkit::state::Container &) -> QList<QWidget *> {
                                    // This path must stay equal to the second route's pattern, or
                                    // the row no longer opens the replay page.
                                    return {settings::routeRow(QStringLiteral("replayWelcomeRow"), kReplayGlyph,
                                                               QStringLiteral("Replay welcome"),
                                                               QStringLiteral("/settings/welcome"))};
                                }});
}

} // namespace onboarding
