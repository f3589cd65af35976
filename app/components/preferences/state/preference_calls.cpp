/*
 * Reads and writes a preference map over HTTP, with simultaneous reads of one client and path
 * sharing a single request. fetchPreferenceMap joins the future already registered, or registers a
 * new one and starts readShared detached, which fetches, drops its registration and then hands the
 * outcome to the waiters. sendPreferences drops the registered reads of its path before it sends,
 * so that no later fetch joins them. Failures reach the caller as a return value, not as an
 * exception.
 */
#include "app/components/preferences/state/preference_calls.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>

namespace preferences {

using toolkit::json::Json;

namespace {

// What one read of a map came to, for everyone who waited on it.
struct ReadOutcome {
    std::optional<Json> map;
    std::exception_ptr failure;
};

struct InFlightRead {
    QFuture<ReadOutcome> outcome;
    // Tells this read from a later one under the same key, so that a finishing read removes only
    // its own entry.
    std::uint64_t number = 0;
};

// One read per client and path at a time: the settings that all load at a sign-in share it,
// instead of each asking for the same map. Only the window's thread uses it.
std::map<std::pair<const api::HttpClient *, QString>, InFlightRead> &readsInFlight()
{
    static std::map<std::pair<const api::HttpClient *, QString>, InFlightRead> reads;
    return reads;
}

QCoro::Task<> readShared(std::shared_ptr<api::HttpClient> client, QString path, std::uint64_t number,
                         std::shared_ptr<QPromise<ReadOutcome>> promise)
{
    ReadOutcome outcome;
    try {
        auto fetching = api::guardApi(client->get(path));
        const api::ApiResponse reply = co_await std::move(fetching);
        if (!reply.body().is_object())
            throw std::runtime_error("the preference map is not an object");
        outcome.map = reply.body();
    } catch (...) {
        // Kept as a value so that each waiter can rethrow it and log it under its own failure
        // line.
        outcome.failure = std::current_exception();
    }
    // Removed before the result is published, so a waiter that resumes and fetches again starts a
    // new read. If a write dropped read 1 and read 2 now holds the key, the numbers differ and the
    // entry of read 2 stays.
    const auto found = readsInFlight().find({client.get(), path});
    if (found != readsInFlight().end() && found->second.number == number)
        readsInFlight().erase(found);
    promise->addResult(std::move(outcome));
    promise->finish();
}

} // namespace

QCoro::Task<std::optional<Json>> fetchPreferenceMap(std::shared_ptr<api::HttpClient> client, QString path,
                                                    QString failureLine)
{
    try {
        if (!client)
            throw std::runtime_error("no HTTP client");
        QFuture<ReadOutcome> waiting;
        const auto key = std::make_pair(static_cast<const api::HttpClient *>(client.get()), path);
        if (const auto found = readsInFlight().find(key); found != readsInFlight().end()) {
            waiting = found->second.outcome;
        } else {
            static std::uint64_t reads = 0;
            auto promise = std::make_shared<QPromise<ReadOutcome>>();
            promise->start();
            waiting = promise->future();
            // Registered before readShared starts, because the coroutine runs at once up to its
            // first suspension. A read that ended there would otherwise find no entry to remove,
            // and one added afterwards would stay for good.
            readsInFlight()[key] = InFlightRead{waiting, ++reads};
            toolkit::async::runDetached(readShared(client, path, reads, std::move(promise)),
                                        QStringLiteral("[Preferences] map read"));
        }
        const ReadOutcome outcome = co_await waiting;
        if (outcome.failure)
            std::rethrow_exception(outcome.failure);
        co_return outcome.map;
    } catch (...) {
        appLog(failureLine + toolkit::async::describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

QCoro::Task<SendOutcome> sendPreferences(std::shared_ptr<api::HttpClient> client, QString path, Json entries,
                                         QString failureLine)
{
    // A read already under way may answer from before this write: later readers ask again.
    std::erase_if(readsInFlight(), [&path](const auto &read) { return read.first.second == path; });
    try {
        if (!client)
            throw std::runtime_error("no HTTP client");
        auto sending = api::guardApi(client->put(path, std::move(entries)));
        co_await std::move(sending);
        co_return SendOutcome::accepted;
    } catch (...) {
        // Tested before logging, so a write held by the offline queue is not reported as a
        // failure.
        if (api::isOfflineQueuedError(std::current_exception()))
            co_return SendOutcome::queued;
        if (!failureLine.isEmpty())
            appLog(failureLine + toolkit::async::describeException(std::current_exception()));
    }
    co_return SendOutcome::refused;
}

} // namespace preferences
