/*
 * Sends goal operations to the server and decodes what comes back. Writes answered with a goal run
 * through sendGoalWrite, which takes the session scope, sends, decodes and then caches, in that
 * order. deleteGoal follows the same order but removes the cached copy, and reorderGoals leaves
 * the cache as it is. Single reads go through readReply and are decoded without being cached here.
 * The unit at the end builds the repository from the client, cache and connectivity service it
 * watches.
 */
#include "app/features/goals/state/goal_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/async/stack_trace.h"

namespace goals {

namespace {

using repositories::WriteCall;
using toolkit::json::Json;
using toolkit::json::JsonText;

// Has to equal the kind the constructor gives the cached list, or a goal written here would be
// stored apart from the list's goals.
const QString kGoalKind = QStringLiteral("goal");

// Ids may come from links: each is one escaped path segment.
QString goalPath(const QString &id, const char *rest = "")
{
    // rest is appended unescaped, so it must be a fixed suffix: id 42 with "/tasks" gives
    // /goals/42/tasks.
    return QStringLiteral("/goals/") + api::pathSegment(id) + QLatin1String(rest);
}

// The server has taken the write: a cache that fails now must not read as a refusal.
api::ApiRequestError notKept(const QString &context)
{
    return api::ApiRequestError::unreadable(context + QStringLiteral(": the reply was not kept"));
}

// A write answered with a goal, cached under its id. Returns the reply too, for what else it holds.
QCoro::Task<std::pair<Goal, Json>> sendGoalWrite(std::shared_ptr<api::HttpClient> client,
                                                 std::shared_ptr<storage::EntityCache> cache,
                                                 WriteCall call, QString context)
{
    // Taken before the request goes out, so the cache step is given the scope as it stood then,
    // even if the session changes during the wait.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    // Whichever reader turns it down, a reply that cannot be read is the unreadable-reply error.
    Goal goal;
    try {
        goal = api::decodeReply<Goal>(reply, context);
    } catch (const api::ApiRequestError &) {
        // Already the kind of error callers expect; without this branch the catch-all below would
        // wrap it again.
        throw;
    } catch (...) {
        throw api::ApiRequestError::unreadable(context + QStringLiteral(": ")
                                               + toolkit::async::describeException(std::current_exception()));
    }
    bool cached = false;
    try {
        // The reply's own JSON is cached, not a re-encoded Goal, so fields that Goal does not hold
        // are kept. The id comes from the decoded reply, so a create and a change are cached
        // alike.
        QCoro::Task<> caching = repositories::cacheUpsert(cache, scope, kGoalKind, goal.id, reply.tree());
        co_await std::move(caching);
        cached = true;
    } catch (...) {
    }
    // The cache's own exception is dropped; callers see notKept instead, with the context in
    // front.
    if (!cached)
        throw notKept(context);
    co_return std::pair<Goal, Json>{std::move(goal), reply.tree()};
}

QCoro::Task<Goal> goalWrite(std::shared_ptr<api::HttpClient> client,
                            std::shared_ptr<storage::EntityCache> cache, WriteCall call, QString context)
{
    QCoro::Task<std::pair<Goal, Json>> writing =
        sendGoalWrite(std::move(client), std::move(cache), std::move(call), std::move(context));
    co_return (co_await std::move(writing)).first;
}

// The callable is taken by value, so it lives in this frame until the task it returned is done.
QCoro::Task<JsonText> readReply(storage::ServerCall call, QString path)
{
    storage::ServerRequest request;
    request.path = std::move(path);
    QCoro::Task<JsonText> asking = call(std::move(request));
    co_return co_await std::move(asking);
}

} // namespace

QCoro::Task<Goal> GoalRepository::getGoal(QString id) const
{
    QCoro::Task<JsonText> reading = readReply(call(), goalPath(id));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<Goal>(reply, QStringLiteral("GoalRepository.getGoal"));
}

QCoro::Task<Goal> GoalRepository::createGoal(models::CreateGoalRequest request) const
{
    // This is no coroutine itself: the request becomes JSON before goalWrite is called, so nothing
    // refers to the parameter once this returns. The other methods that return goalWrite directly
    // work the same way.
    return goalWrite(client(), cache(),
                     WriteCall{QStringLiteral("POST"), QStringLiteral("/goals"), models::toJson(request)},
                     QStringLiteral("GoalRepository.createGoal"));
}

QCoro::Task<Goal> GoalRepository::updateGoal(QString id, models::UpdateGoalRequest request) const
{
    return goalWrite(client(), cache(),
                     WriteCall{QStringLiteral("PUT"), goalPath(id), models::toJson(request)},
                     QStringLiteral("GoalRepository.updateGoal"));
}

QCoro::Task<GoalCompletionResult> GoalRepository::completeGoal(QString id) const
{
    // Uses sendGoalWrite and not goalWrite because the award is read from the raw reply, which
    // goalWrite discards.
    QCoro::Task<std::pair<Goal, Json>> writing =
        sendGoalWrite(client(), cache(), WriteCall{QStringLiteral("POST"), goalPath(id, "/complete")},
                      QStringLiteral("GoalRepository.completeGoal"));
    auto [goal, reply] = co_await std::move(writing);
    co_return GoalCompletionResult{std::move(goal), models::xpAwardOf(reply)};
}

QCoro::Task<Goal> GoalRepository::uncompleteGoal(QString id) const
{
    return goalWrite(client(), cache(), WriteCall{QStringLiteral("POST"), goalPath(id, "/uncomplete")},
                     QStringLiteral("GoalRepository.uncompleteGoal"));
}

QCoro::Task<Goal> GoalRepository::archiveGoal(QString id) const
{
    return goalWrite(client(), cache(), WriteCall{QStringLiteral("POST"), goalPath(id, "/archive")},
                     QStringLiteral("GoalRepository.archiveGoal"));
}

QCoro::Task<Goal> GoalRepository::unarchiveGoal(QString id) const
{
    return goalWrite(client(), cache(), WriteCall{QStringLiteral("POST"), goalPath(id, "/unarchive")},
                     QStringLiteral("GoalRepository.unarchiveGoal"));
}

QCoro::Task<> GoalRepository::deleteGoal(QString id) const
{
    const auto cached = cache();
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cached);
    // If sending throws, the cached copy stays, since the removal below is not reached.
    QCoro::Task<JsonText> sending =
        repositories::sendWrite(client(), WriteCall{QStringLiteral("DELETE"), goalPath(id)});
    (void)co_await std::move(sending);
    bool removed = false;
    try {
        QCoro::Task<> removing = repositories::cacheRemove(cached, scope, kGoalKind, id);
        co_await std::move(removing);
        removed = true;
    } catch (...) {
    }
    if (!removed)
        throw notKept(QStringLiteral("GoalRepository.deleteGoal"));
}

QCoro::Task<> GoalRepository::reorderGoals(QStringList ids) const
{
    // Starts as an array so that an empty list goes out as [] and not as null.
    Json order = Json::array();
    for (const QString &id : ids)
        order.push_back(id.toStdString());
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        client(), WriteCall{QStringLiteral("POST"), QStringLiteral("/goals/reorder"), Json{{"goal_ids", order}}});
    (void)co_await std::move(sending);
}

QCoro::Task<Goal> GoalRepository::updateProgress(QString id, models::GoalProgressRequest request) const
{
    // The reply is read as the whole goal, not as a log entry, so the cached goal is replaced by
    // the server's answer to this progress.
    return goalWrite(client(), cache(),
                     WriteCall{QStringLiteral("POST"), goalPath(id, "/progress"), models::toJson(request)},
                     QStringLiteral("GoalRepository.updateProgress"));
}

QCoro::Task<QList<models::GoalProgressEntry>> GoalRepository::getProgressHistory(QString id) const
{
    QCoro::Task<JsonText> reading = readReply(call(), goalPath(id, "/progress"));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReplyList<models::GoalProgressEntry>(
        reply, QStringLiteral("GoalRepository.getProgressHistory"));
}

QCoro::Task<models::GoalTasksResponse> GoalRepository::getGoalTasks(QString id) const
{
    QCoro::Task<JsonText> reading = readReply(call(), goalPath(id, "/tasks"));
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<models::GoalTasksResponse>(reply, QStringLiteral("GoalRepository.getGoalTasks"));
}

const toolkit::state::ComputedUnit<std::shared_ptr<GoalRepository>> goalRepositoryProvider{
    QStringLiteral("goalRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        // All three are watched, so replacing one builds a new repository, and goalsProvider,
        // which watches this unit, then loads again through it.
        return std::make_shared<GoalRepository>(ref.watch(api::apiClientProvider),
                                                ref.watch(storage::entityCacheProvider),
                                                ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace goals
