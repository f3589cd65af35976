#pragma once
// The state unit of the one shared HTTP client. The token source and the offline queue belong
// to layers above this one, so the start-up hands in how to find them (the wiring); until then
// the client goes out without a token and without the queue.

#include "app/core/api/api_client.h"
#include "toolkit/state/state.h"

#include <functional>
#include <memory>

namespace api {

struct ApiClientWiring final {
    // Called in the client unit's build; the units it watches rebuild the client.
    std::function<ApiClientDependencies(const toolkit::state::Ref &ref)> dependencies;
};

class ApiClientWiringNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<const ApiClientWiring>> {
public:
    void set(ApiClientWiring wiring)
    {
        setState(std::make_shared<const ApiClientWiring>(std::move(wiring)));
    }

protected:
    std::shared_ptr<const ApiClientWiring> build() override
    {
        return std::make_shared<const ApiClientWiring>();
    }
};

extern const toolkit::state::NotifierUnit<ApiClientWiringNotifier> apiClientWiringProvider;

// Built when first read and kept while the unit lives; invalidating it builds a new client
// (a changed server, say). Its requests carry the window's session scope
// (session::sessionScopeProvider) unless the wiring names another source.
extern const toolkit::state::ComputedUnit<std::shared_ptr<HttpClient>> apiClientProvider;

} // namespace api
