#pragma once
// The repository units that stand on the shared HTTP client: the task, project and note
// repositories, the project list unit, and the wiring of the storage layer's list sources to the
// client and the connectivity service.

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/cached_list_repository.h"
#include "app/core/storage/cache_first_resource.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/connectivity_service.h"
#include "app/models/project.h"
#include "toolkit/state/state.h"

#include <memory>

namespace repositories {

class NoteRepository;
class ProjectRepository;
class TaskRepository;

// The signed-in session's tokens for the client's bearer-token link; none sends requests
// without a token. The authentication layer puts its source in.
class AccessTokenSourceNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<api::AccessTokenSource>> {
public:
    void use(std::shared_ptr<api::AccessTokenSource> source) { setState(std::move(source)); }

protected:
    std::shared_ptr<api::AccessTokenSource> build() override { return nullptr; }
};

// The offline queue's two links of the shared client (the chain's queue link and the breaker's
// queue), for the client unit's wiring: auth's session wiring takes it as its `more`.
void addOfflineQueue(api::ApiClientDependencies &dependencies, const toolkit::state::Ref &ref);

// Wires the shared client unit (api::apiClientProvider) with the token source of
// accessTokenSourceProvider and the offline queue, and names the configured base URL as the
// session scope's server; for windows without a session wiring.
void useCoreApiClient(toolkit::state::Container &container);

// Plugs the shared client and the connectivity service into the storage list sources (sections,
// areas with projects, organizations, people, filters), and plugs in each new client while the
// subscription is held. Start-up calls it once both services are in.
[[nodiscard]] toolkit::state::Subscription wireListSources(toolkit::state::Container &container);

// The signed-in user's projects, archived ones included, loaded cache first.
class ProjectsNotifier final : public edits::ListNotifier<models::Project> {
protected:
    QCoro::Task<QList<models::Project>> build() override;
};

extern const toolkit::state::NotifierUnit<AccessTokenSourceNotifier> accessTokenSourceProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<TaskRepository>> taskRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<ProjectRepository>>
    projectRepositoryProvider;
extern const toolkit::state::AsyncNotifierUnit<ProjectsNotifier> projectsProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<NoteRepository>> noteRepositoryProvider;

} // namespace repositories
