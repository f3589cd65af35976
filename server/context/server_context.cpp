/*
 * Builds the shared state from the options and keeps the process-wide clock, which setTestNow can
 * freeze at a chosen instant for every thread.
 */
#include "server/context/server_context.h"

#include <QDateTime>

#include <atomic>

namespace server {

ServerContext::ServerContext(const ServerOptions &serverOptions)
    : options(serverOptions)
    , database(serverOptions.dataDir + QStringLiteral("/varnoset.db"))
    , tokens(serverOptions.dataDir, serverOptions.accessTtlSeconds)
    , authLimiter(serverOptions.authRateLimit, serverOptions.authRateWindowSeconds)
    , mailLimiter(kMailsPerHour, 3600)
    , outbox(serverOptions.dataDir)
{
}

namespace {

// 0: the system clock.
std::atomic<std::int64_t> &testNow()
{
    static std::atomic<std::int64_t> now{0};
    return now;
}

} // namespace

std::int64_t nowMilliseconds()
{
    // Read once into a local, so a setTestNow between the test and the return cannot make this
    // answer 0.
    const std::int64_t set = testNow().load(std::memory_order_relaxed);
    return set != 0 ? set : QDateTime::currentMSecsSinceEpoch();
}

void setTestNow(std::optional<std::int64_t> nowMs)
{
    testNow().store(nowMs.value_or(0), std::memory_order_relaxed);
}

} // namespace server
