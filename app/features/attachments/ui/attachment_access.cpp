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
    // The window's token source (the session's, a secondary window's own); a window without one
    // may still hold a signed-in state.
    if (const auto source = container.read(repositories::accessTokenSourceProvider))
        return source->accessToken().value_or(QString());
    return container.read(auth::authStateProvider).accessToken.value_or(QString());
}

} // namespace attachments
