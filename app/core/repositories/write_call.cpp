/*
 * Sends a repository's write and then mirrors its outcome into the entity cache. The order
 * matters: a caller takes scopeBefore, awaits sendWrite, then passes that scope to cacheUpsert or
 * cacheRemove, so the edit lands under the session the request began in even if the user has
 * switched since. followInCache wraps such an edit when its failure must not reach the caller.
 */
#include "app/core/repositories/write_call.h"

#include "app/core/repositories/client_call.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace repositories {

QCoro::Task<JsonText> sendWrite(std::shared_ptr<api::HttpClient> client, WriteCall call)
{
    api::RequestOptions options;
    options.queryParameters = std::move(call.query);
    if (call.neverOfflineQueue)
        options.extras.insert(api::flags::neverOfflineQueue, true);
    // Not a coroutine itself: it hands back sendRequest's task, so call and options are moved in
    // rather than left as locals that end with this return.
    return sendRequest(std::move(client), std::move(call.method), std::move(call.path),
                       std::move(call.body), std::move(options));
}

std::optional<session::SessionScope> scopeBefore(const std::shared_ptr<storage::EntityCache> &cache)
{
    // Without a cache there is no scope, and the nullopt turns the later cache edits into no-ops.
    return cache ? std::optional(cache->currentScope()) : std::nullopt;
}

QCoro::Task<> cacheUpsert(std::shared_ptr<storage::EntityCache> cache,
                          std::optional<session::SessionScope> scope, QString kind, QString id,
                          Json record)
{
    if (!cache || !scope)
        co_return;
    QCoro::Task<> writing = cache->upsertEntity(*scope, std::move(kind), std::move(id),
                                                std::move(record));
    co_await std::move(writing);
}

QCoro::Task<> cacheRemove(std::shared_ptr<storage::EntityCache> cache,
                          std::optional<session::SessionScope> scope, QString kind, QString id)
{
    if (!cache || !scope)
        co_return;
    QCoro::Task<> removing = cache->removeEntity(*scope, std::move(kind), std::move(id));
    co_await std::move(removing);
}

QCoro::Task<> followInCache(QCoro::Task<> writing, QString what)
{
    // The edit's exception surfaces at the co_await, so that has to stand inside the try.
    try {
        co_await std::move(writing);
    } catch (const std::exception &) {
        appLog(what + QStringLiteral(" cache write failed (ignored): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

} // namespace repositories
