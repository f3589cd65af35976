#include "app/features/auth/auth_module.h"

#include "app/features/auth/ui/account_settings_section.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/register_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "app/features/auth/ui/sign_in_screen.h"
#include "app/features/settings/ui/settings_sections.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace auth {

namespace {

// The screens read the container of the window whose router builds them.
template<typename Screen>
toolkit::router::Route screenRoute(const QString &pattern, toolkit::router::PageKind kind)
{
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), kind,
        [pattern](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            return new Screen(*container);
        });
}

} // namespace

void registerModule()
{
    using toolkit::router::PageKind;
    toolkit::router::addRoute(screenRoute<SignInScreen>(QStringLiteral("/login"), PageKind::instant));
    toolkit::router::addRoute(screenRoute<RegisterScreen>(QStringLiteral("/register"), PageKind::instant));
    toolkit::router::addRoute(screenRoute<ProfileScreen>(QStringLiteral("/profile"), PageKind::standard));
    toolkit::router::addRoute(
        screenRoute<SessionsScreen>(QStringLiteral("/profile/sessions"), PageKind::standard));
    settings::addSettingsSection({QStringLiteral("account"), 10, QStringLiteral("Account"), {},
                                  [](toolkit::state::Container &container) -> QWidget * {
                                      return new AccountSettingsSection(container);
                                  }});
}

} // namespace auth
