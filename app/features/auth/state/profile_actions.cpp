/*
 * Sends profile changes through the user repository and serves the activity card's counts from
 * sources that other code plugs in. The operations that get a user back share applyReturnedUser,
 * which waits for the request and then for the session to take the user in. The count sources are
 * process-wide, not per container; providers and reload functions look them up each time they run.
 */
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
    // A failed request throws here, before the session is touched, so the shown user stays as it
    // was.
    models::User user = co_await std::move(call);
    auto applying = session->applyUser(std::move(user));
    co_await std::move(applying);
}

ActivityCountsSource &activityCountsSource()
{
    // Built on first use, so a setter that runs early in start-up still finds a constructed
    // source.
    static ActivityCountsSource source;
    return source;
}

KnowledgeCountSource &knowledgeCountSource()
{
    static KnowledgeCountSource source;
    return source;
}

} // namespace

QCoro::Task<> ProfileActions::updateDisplayName(QString name)
{
    // The shared pointer keeps this notifier alive through both waits, and ref() is not used again
    // after the first one.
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
    // Awaited only so that a failure reaches the caller; the session keeps the old address until
    // the user is fetched again.
    co_await std::move(call);
}

const ts::NotifierUnit<ProfileActions> profileActionsProvider(
    QStringLiteral("profileActionsProvider"), ts::Life::Dropped);

void setActivityCountsSource(ActivityCountsSource source)
{
    // Does not invalidate activityCountsProvider: a value computed earlier stays until that
    // provider runs again.
    activityCountsSource() = std::move(source);
}

const ts::ComputedUnit<ts::AsyncValue<ActivityCounts>> activityCountsProvider(
    QStringLiteral("activityCountsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const ActivityCountsSource &source = activityCountsSource();
        // The source gets this provider's own ref, so what it watches makes these counts
        // recompute. Without one the zeros are ready data, not a loading state.
        return source.watchCounts ? source.watchCounts(ref) : ts::AsyncValue<ActivityCounts>::data({});
    });

void reloadActivityCounts(ts::Container &container)
{
    // The two functions are checked separately, so a source may offer counts without a reload.
    if (const ActivityCountsSource &source = activityCountsSource(); source.reload)
        source.reload(container);
}

void setKnowledgeCountSource(std::function<ts::AsyncValue<qint64>(const ts::Ref &)> watchCount,
                             std::function<void(ts::Container &)> reload)
{
    // Both functions are replaced together; passing an empty one clears what was set before.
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
