#include "app/features/auth/state/session_api_client.h"

#include "app/core/api/api_config.h"
#include "app/core/session/session_scope_units.h"
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/auth_token_source.h"

namespace auth {

api::ApiClientWiring sessionApiClientWiring(
    std::function<void(api::ApiClientDependencies &, const toolkit::state::Ref &)> more)
{
    api::ApiClientWiring wiring;
    wiring.dependencies = [more = std::move(more)](const toolkit::state::Ref &ref) {
        api::ApiClientDependencies dependencies;
        // The same server as the session and its refreshes.
        const auto environment = ref.watch(authEnvironmentProvider);
        if (environment->baseUrl)
            dependencies.baseUrl = environment->baseUrl();
        dependencies.tokens = std::make_shared<AuthTokenSource>(ref.container());
        if (more)
            more(dependencies, ref);
        return dependencies;
    };
    return wiring;
}

void useSessionApiClient(
    toolkit::state::Container &container,
    std::function<void(api::ApiClientDependencies &, const toolkit::state::Ref &)> more)
{
    // The session scope names the server the client talks to.
    std::function<QString()> baseUrl = container.read(authEnvironmentProvider)->baseUrl;
    if (!baseUrl)
        baseUrl = [] { return api::ApiConfig::baseUrl(); };
    container.read(session::sessionScopeProvider)
        ->setServer(api::sessionServer(std::move(baseUrl)));
    container.notifier(api::apiClientWiringProvider).set(sessionApiClientWiring(std::move(more)));
}

} // namespace auth
