#include "app/core/api/api_client_units.h"

#include "app/core/session/session_scope_units.h"

namespace api {

namespace ts = toolkit::state;

const ts::NotifierUnit<ApiClientWiringNotifier>
    apiClientWiringProvider(QStringLiteral("apiClientWiringProvider"), ts::Life::Kept);

const ts::ComputedUnit<std::shared_ptr<HttpClient>> apiClientProvider(
    QStringLiteral("apiClientProvider"), ts::Life::Kept,
    [](ts::Ref ref) -> std::shared_ptr<HttpClient> {
        const auto wiring = ref.watch(apiClientWiringProvider);
        ApiClientDependencies dependencies =
            wiring->dependencies ? wiring->dependencies(ref) : ApiClientDependencies();
        if (!dependencies.session)
            dependencies.session = ref.watch(session::sessionScopeProvider);
        return std::shared_ptr<HttpClient>(createApiClient(std::move(dependencies)));
    });

} // namespace api
