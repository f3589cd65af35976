#include "app/features/auth/state/profile_actions.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "app/models/record.h"

namespace auth {

namespace ts = toolkit::state;

namespace {

// Both taken before the request: the notifier may be rebuilt while it waits.
QCoro::Task<> applyReturnedUser(std::shared_ptr<AuthStateNotifier> session,
                                QCoro::Task<models::User> call)
{
    models::User user = co_await std::move(call);
    auto applying = session->applyUser(std::move(user));
    co_await std::move(applying);
}

qint64 countAt(const toolkit::json::Json &body, const char *group, const char *key)
{
    const toolkit::json::Json *part =
        body.is_object() ? toolkit::json::member(body, group) : nullptr;
    const toolkit::json::Json *value =
        part && part->is_object() ? toolkit::json::member(*part, key) : nullptr;
    if (!value || !value->is_number())
        throw models::RecordReadError(QStringLiteral("AnalyticsStats: %1.%2 must be a number")
                                          .arg(QLatin1String(group), QLatin1String(key)));
    return qint64(value->get<double>());
}

QCoro::Task<api::ApiResponse> getOnClient(std::shared_ptr<api::HttpClient> client, QString path)
{
    auto call = api::guardApi(client->get(path));
    api::ApiResponse reply = co_await std::move(call);
    co_return reply;
}

QCoro::Task<ActivityCounts> fetchActivityCounts(std::shared_ptr<api::HttpClient> client)
{
    auto call = getOnClient(client, QStringLiteral("/analytics/stats?range=all"));
    const api::ApiResponse reply = co_await std::move(call);
    ActivityCounts counts{countAt(reply.body(), "tasks", "created"),
                          countAt(reply.body(), "tasks", "completed"),
                          countAt(reply.body(), "notes", "created")};
    co_return counts;
}

KnowledgeCountSource &knowledgeCountSource()
{
    static KnowledgeCountSource source;
    return source;
}

} // namespace

QCoro::Task<> ProfileActions::updateDisplayName(QString name)
{
    auto session = ref().notifier(authStateProvider).shared_from_this();
    const auto users = ref().read(userRepositoryProvider);
    auto run = applyReturnedUser(session, users->updateDisplayName(name));
    co_await std::move(run);
}

QCoro::Task<> ProfileActions::updateAvatarUrl(QString url)
{
    auto session = ref().notifier(authStateProvider).shared_from_this();
    const auto users = ref().read(userRepositoryProvider);
    auto run = applyReturnedUser(session, users->updateAvatarUrl(url));
    co_await std::move(run);
}

QCoro::Task<> ProfileActions::refreshCurrentUser()
{
    auto session = ref().notifier(authStateProvider).shared_from_this();
    const auto users = ref().read(userRepositoryProvider);
    auto run = applyReturnedUser(session, users->fetchCurrentUser());
    co_await std::move(run);
}

QCoro::Task<> ProfileActions::changeEmail(QString newEmail, QString password)
{
    const auto users = ref().read(userRepositoryProvider);
    auto call = users->requestEmailChange(newEmail, password);
    co_await std::move(call);
}

const ts::NotifierUnit<ProfileActions> profileActionsProvider(
    QStringLiteral("profileActionsProvider"), ts::Life::Dropped);

const ts::AsyncUnit<ActivityCounts> allTimeStatsProvider(
    QStringLiteral("allTimeStatsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return fetchActivityCounts(ref.watch(api::apiClientProvider)); },
    ts::neverRetry);

void setKnowledgeCountSource(std::function<ts::AsyncValue<qint64>(const ts::Ref &)> watchCount,
                             std::function<void(ts::Container &)> reload)
{
    knowledgeCountSource() = {std::move(watchCount), std::move(reload)};
}

const ts::ComputedUnit<ts::AsyncValue<qint64>> knowledgeCountProvider(
    QStringLiteral("knowledgeCountProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const KnowledgeCountSource &source = knowledgeCountSource();
        return source.watchCount ? source.watchCount(ref) : ts::AsyncValue<qint64>::data(0);
    });

void reloadKnowledgeCount(ts::Container &container)
{
    if (const KnowledgeCountSource &source = knowledgeCountSource(); source.reload)
        source.reload(container);
}

} // namespace auth
