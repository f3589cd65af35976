#include "app/features/attachments/ui/attachment_access.h"

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client_units.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/auth/auth_module.h"

namespace attachments {

QString apiBaseUrlOf(toolkit::state::Container &container)
{
    return container.read(api::apiClientProvider)->options().baseUrl;
}

QString accessTokenOf(toolkit::state::Container &container)
{
    // A window wired with its own token source (a secondary window, tests) names it; the main
    // window's session holds it in the authentication state.
    if (const auto source = container.read(repositories::accessTokenSourceProvider))
        return source->accessToken().value_or(QString());
    return container.read(auth::authStateProvider).accessToken.value_or(QString());
}

} // namespace attachments
