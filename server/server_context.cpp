/*
 * Builds the shared context from the options. The constructor's body runs once the members exist,
 * so the database is ready when old idempotency keys are purged and the search index is rebuilt if
 * stale.
 */
#include "server/server_context.h"

#include "server/http/idempotency.h"
#include "server/search/search_indexer.h"

#include <QDateTime>

namespace server {

ServerContext::ServerContext(const ServerOptions &serverOptions)
    : options(serverOptions)
    , database(serverOptions.dataDir + QStringLiteral("/varnoset.db"))
    , tokens(serverOptions.dataDir, serverOptions.accessTtlSeconds)
    , authLimiter(serverOptions.authRateLimit, serverOptions.authRateWindowSeconds)
    , mailLimiter(kMailsPerHour, 3600)
    , outbox(serverOptions.dataDir)
{
    purgeOldIdempotencyKeys(database, nowMilliseconds());
    searchIndexer().rebuildIfStale(database);
}

std::int64_t nowMilliseconds()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace server
