/*
 * Works through the offline queue from its head, sending one write at a time and turning each
 * reply into a step: go on or stop. replayAll drives the loop, replayOneWith sends one write, and
 * handleFailure sorts what went wrong, passing 429 to handleRateLimit and 409 to handleConflict.
 * They share a State that holds the pause a 429 asked for and the item versions learnt in this
 * run. Those versions let a later write to the same item carry the version an earlier one
 * produced. After an await, the owner must be checked before the queue or client is used again.
 */
#include "app/core/sync/queue_replayer.h"

#include "app/core/api/api_error.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace core::sync {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");

// Versions are tracked per item, so "/tasks/7?x=1" and "/tasks/7" have to share one key in
// `written`. The conflict refetch reads this same path.
QString entityPathOf(const QString &endpoint)
{
    const qsizetype q = endpoint.indexOf(u'?');
    return q < 0 ? endpoint : endpoint.left(q);
}

// Takes a number in whatever form it was parsed: 7 stays 7, and 7.9 is cut to 7. A value that is
// not an object, a missing key and a number written as text all give none.
std::optional<std::int64_t> numericMember(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    if (it->is_number_float())
        return std::int64_t(it->get<double>());
    if (it->is_number_unsigned())
        return std::int64_t(it->get<std::uint64_t>());
    return it->get<std::int64_t>();
}

QString statusText(const api::HttpError &error)
{
    const auto status = error.statusCode();
    return status ? QString::number(*status) : QStringLiteral("null");
}

// These kinds carry no verdict on the write itself, so callers stop the run and leave the
// operation as it was, without counting a retry. A cancelled request is treated the same way.
bool isNetworkKind(api::HttpErrorKind kind)
{
    switch (kind) {
    case api::HttpErrorKind::connectTimeout:
    case api::HttpErrorKind::connectionError:
    case api::HttpErrorKind::sendTimeout:
    case api::HttpErrorKind::receiveTimeout:
    case api::HttpErrorKind::cancel:
        return true;
    default:
        return false;
    }
}

const QString kConflictMessage = QStringLiteral("conflict (server-side version is newer)");

} // namespace

bool isGuarded(const QueuedOperation &operation)
{
    const QString method = operation.method.toUpper();
    return (method == u"PUT" || method == u"PATCH")
           && numericMember(operation.data, "expected_version").has_value();
}

// Splits the magnitude and puts the sign in front, so the parts never carry their own minus. For
// 3,725,000,042 microseconds the remainders are 42 micros, 5 seconds and 2 minutes, with 1 hour
// left: "1:02:05.000042". Hours are neither padded nor wrapped into days.
QString formatReplayDuration(std::chrono::microseconds duration)
{
    using namespace std::chrono;
    const bool negative = duration.count() < 0;
    const std::int64_t total = negative ? -duration.count() : duration.count();
    const std::int64_t micros = total % 1'000'000;
    const std::int64_t seconds = (total / 1'000'000) % 60;
    const std::int64_t minutes = (total / 60'000'000) % 60;
    const std::int64_t hours = total / 3'600'000'000LL;
    return (negative ? QStringLiteral("-") : QString())
           + QStringLiteral("%1:%2:%3.%4")
                 .arg(hours)
                 .arg(minutes, 2, 10, QLatin1Char('0'))
                 .arg(seconds, 2, 10, QLatin1Char('0'))
                 .arg(micros, 6, 10, QLatin1Char('0'));
}

QueueReplayer::QueueReplayer() : m_state(std::make_shared<State>()) {}

// A version learnt in this run wins over the one stored with the operation, because the stored one
// dates from before the earlier write to that item. None means the write is sent without a version
// check.
std::optional<std::int64_t> QueueReplayer::guardOf(const State &state,
                                                   const QueuedOperation &operation)
{
    if (!isGuarded(operation))
        return std::nullopt;
    const auto written = state.written.constFind(entityPathOf(operation.endpoint));
    if (written != state.written.constEnd())
        return *written;
    return numericMember(operation.data, "expected_version");
}

QCoro::Task<> QueueReplayer::replayAll(api::HttpClient &client, OfflineQueueService &queue,
                                       Owner owner)
{
    const std::shared_ptr<State> state = m_state;
    if (queue.isEmpty())
        co_return;
    // The hold applies while the clock is before it. From that very instant on it is cleared and
    // the run proceeds.
    if (state->holdUntil) {
        if (toolkit::time::clock().now().isBefore(*state->holdUntil)) {
            appLog(QStringLiteral("[Sync] Queue replay on hold until ")
                   + state->holdUntil->toLocal().toIso8601() + QStringLiteral(" (429)"));
            co_return;
        }
        state->holdUntil.reset();
    }
    // Between runs the items may have changed elsewhere, so versions from an earlier run must not
    // override the ones stored with the operations.
    state->written.clear();
    appLog(QStringLiteral("[Sync] Processing %1 queued operations").arg(queue.operations().size()));
    std::optional<QueuedOperation> previous;
    while (!queue.isEmpty()) {
        // A copy, because the step may remove the entry from the queue while its fields are still
        // needed here for the comparison in the next round.
        const QueuedOperation head = queue.operations().front();
        // A step that answered next without changing the head would send it forever.
        if (previous && *previous == head) {
            appLog(QStringLiteral("[Sync] Queued op ") + head.id
                   + QStringLiteral(" was not settled, stopping"));
            co_return;
        }
        previous = head;
        QCoro::Task<ReplayStep> replaying = replayOneWith(state, client, queue, head, owner);
        const ReplayStep step = co_await std::move(replaying);
        // This has to return before the loop condition runs, since that reads the queue, which may
        // be gone once the owner has ended.
        if (step == ReplayStep::stop || !owner)
            co_return;
    }
}

QCoro::Task<ReplayStep> QueueReplayer::replayOne(api::HttpClient &client,
                                                 OfflineQueueService &queue,
                                                 QueuedOperation operation, Owner owner)
{
    return replayOneWith(m_state, client, queue, std::move(operation), std::move(owner));
}

QCoro::Task<ReplayStep> QueueReplayer::replayOneWith(std::shared_ptr<State> state,
                                                     api::HttpClient &client,
                                                     OfflineQueueService &queue,
                                                     QueuedOperation operation, Owner owner)
{
    const QString method = operation.method.toUpper();
    const QString endpoint = operation.endpoint;

    api::RequestOptions options;
    options.headers.set(QStringLiteral("Idempotency-Key"), operation.id);
    options.extras.insert(api::flags::isQueueReplay, true);

    // Data that is not an object, such as null, is sent as no body at all.
    std::optional<Json> body;
    if (operation.data.is_object())
        body = operation.data;
    const bool guarded = isGuarded(operation);
    if (guarded) {
        // Example: two edits of one item were queued offline, both expecting version 5. The first
        // is applied and the server answers version 6, so the second goes out expecting 6 instead
        // of failing against our own write. Only the outgoing body changes; the queued operation
        // keeps its 5. The body is present here because a guarded operation has object data.
        const auto own = numericMember(operation.data, "expected_version");
        const auto guard = guardOf(*state, operation);
        if (guard && own && *guard != *own) {
            (*body)["expected_version"] = *guard;
            appLog(QStringLiteral("[Sync] Re-stamping ") + endpoint + QStringLiteral(" guard ")
                   + QString::number(*own) + kArrow + QString::number(*guard)
                   + QStringLiteral(" (written by this run)"));
        }
    }

    std::optional<QCoro::Task<api::ApiResponse>> call;
    if (method == u"POST")
        call.emplace(client.post(endpoint, std::move(body), std::move(options)));
    else if (method == u"PUT")
        call.emplace(client.put(endpoint, std::move(body), std::move(options)));
    else if (method == u"DELETE")
        call.emplace(client.del(endpoint, std::move(body), std::move(options)));
    else if (method == u"PATCH")
        call.emplace(client.patch(endpoint, std::move(body), std::move(options)));
    else {
        appLog(QStringLiteral("[Sync] Unknown method ") + operation.method
               + QStringLiteral(" for queued op ") + operation.id);
        // Sending it again could not turn out differently, and left at the head it would block
        // everything behind it.
        queue.dropWithOutcome(operation.id, QStringLiteral("unsupported method ") + operation.method,
                              std::nullopt);
        co_return ReplayStep::next;
    }

    std::optional<api::HttpError> failure;
    QString unexpected;
    bool failedOtherwise = false;
    try {
        const api::ApiResponse reply = co_await std::move(*call);
        // The write may have been applied although its entry stays queued. That is harmless to a
        // later run, which sends it under the same Idempotency-Key.
        if (!owner)
            co_return ReplayStep::stop;
        // Remembered for later writes to this item in the same run. A reply without a numeric
        // version leaves any earlier entry as it is.
        if (guarded) {
            if (const auto version = numericMember(reply.body(), "version"))
                state->written.insert(entityPathOf(endpoint), *version);
        }
        queue.remove(operation.id);
        appLog(QStringLiteral("[Sync] Replayed ") + method + u' ' + endpoint
               + QStringLiteral(" successfully"));
        co_return ReplayStep::next;
    } catch (const api::HttpError &httpError) {
        // Kept for after the try block, because C++ does not allow co_await inside a catch handler
        // and handleFailure has to be awaited.
        failure.emplace(httpError);
    } catch (const std::exception &otherError) {
        failedOtherwise = true;
        unexpected = QString::fromUtf8(otherError.what());
    } catch (...) {
        failedOtherwise = true;
        unexpected = QStringLiteral("unknown error");
    }
    if (!owner)
        co_return ReplayStep::stop;
    // A failure that is not an HTTP error counts as a retry. While the operation is kept the run
    // stops, so later writes do not overtake it; once bumpRetry gives it up, the run moves on.
    if (failedOtherwise) {
        const bool kept = queue.bumpRetry(
            operation.id, QStringLiteral("unexpected error: ") + unexpected, std::nullopt);
        co_return kept ? ReplayStep::stop : ReplayStep::next;
    }
    co_return co_await handleFailure(std::move(state), client, queue, std::move(operation),
                                     std::move(*failure), std::move(owner));
}

// Decides from most specific to most general. Network errors and 401 leave the operation
// untouched, other 4xx replies drop it, and what remains uses up a retry.
QCoro::Task<ReplayStep> QueueReplayer::handleFailure(std::shared_ptr<State> state,
                                                     api::HttpClient &client,
                                                     OfflineQueueService &queue,
                                                     QueuedOperation operation,
                                                     api::HttpError error, Owner owner)
{
    const QString method = operation.method.toUpper();
    const QString &endpoint = operation.endpoint;
    if (isNetworkKind(error.kind())) {
        appLog(QStringLiteral("[Sync] Network error replaying queue, stopping"));
        co_return ReplayStep::stop;
    }
    const std::optional<int> status = error.statusCode();
    if (status == 401) {
        // The bearer-token interceptor refreshes; the next cycle tries again.
        appLog(QStringLiteral("[Sync] 401 on ") + endpoint
               + QStringLiteral(", pausing queue replay (will retry next cycle)"));
        co_return ReplayStep::stop;
    }
    // 429 and 409 must be tested before the 4xx range below, which would drop the write for good.
    if (status == 429)
        co_return handleRateLimit(*state, operation, error);
    if (status == 409)
        co_return co_await handleConflict(std::move(state), client, queue, std::move(operation),
                                          std::move(owner));
    // The server understood the write and refused it, so the same request is not repeated. With
    // 422, the outcome reads "server rejected (422)", while the server's own message goes to the
    // log only.
    if (status && *status >= 400 && *status <= 499) {
        const QString message = api::ApiRequestError::fromTransportError(error).message();
        appLog(QStringLiteral("[Sync] ") + method + u' ' + endpoint + kArrow
               + QString::number(*status) + QStringLiteral(": ") + message);
        queue.dropWithOutcome(operation.id,
                              QStringLiteral("server rejected (%1)").arg(*status), status);
        co_return ReplayStep::next;
    }
    // Server errors such as 503 end up here, as do failures without a status that are not network
    // kinds; those are reported as "unknown".
    const QString message = QStringLiteral("server error (")
                            + (status ? QString::number(*status) : QStringLiteral("unknown"))
                            + u')';
    if (queue.bumpRetry(operation.id, message, status))
        co_return ReplayStep::stop;
    appLog(QStringLiteral("[Sync] Max retries exceeded for ") + endpoint);
    co_return ReplayStep::next;
}

// Pauses the whole queue, not just this write, and costs the operation no retry. A retry-after of
// 30 holds replays until 30 seconds from now. Without one, no new hold is set and the next cycle
// may try at once.
ReplayStep QueueReplayer::handleRateLimit(State &state, const QueuedOperation &operation,
                                          const api::HttpError &error)
{
    const auto retryAfter = api::ApiRequestError::fromTransportError(error).retryAfter();
    if (retryAfter)
        state.holdUntil = toolkit::time::clock().now().addSeconds(retryAfter->count());
    appLog(QStringLiteral("[Sync] 429 on ") + operation.endpoint
           + QStringLiteral(", pausing queue replay (retry after ")
           + (retryAfter ? formatReplayDuration(*retryAfter) : QStringLiteral("next cycle"))
           + u')');
    return ReplayStep::stop;
}

// Tries to save a guarded write by reading the item's current version and putting it into the
// queued operation. The write is not resent here: `next` lets the loop in replayAll pick it up
// again from the head.
QCoro::Task<ReplayStep> QueueReplayer::handleConflict(std::shared_ptr<State> state,
                                                      api::HttpClient &client,
                                                      OfflineQueueService &queue,
                                                      QueuedOperation operation, Owner owner)
{
    const QString method = operation.method.toUpper();
    const QString endpoint = operation.endpoint;
    appLog(QStringLiteral("[Sync] ") + method + u' ' + endpoint + kArrow
           + QStringLiteral("409: version conflict"));
    auto dropAsConflict = [&] {
        queue.dropWithOutcome(operation.id, kConflictMessage, 409);
        return ReplayStep::next;
    };
    // One adoption of the server's version only: a second conflict means a real competing edit.
    if (!isGuarded(operation) || operation.versionRestamped)
        co_return dropAsConflict();

    const QString entityPath = entityPathOf(endpoint);
    api::RequestOptions options;
    options.extras.insert(api::flags::skipCoalesce, true);
    std::optional<std::int64_t> serverVersion;
    std::optional<api::HttpError> refetchFailure;
    try {
        const api::ApiResponse reply = co_await client.get(entityPath, std::move(options));
        serverVersion = numericMember(reply.body(), "version");
    } catch (const api::HttpError &error) {
        // Stored rather than handled at once, so that the owner check below comes before any use
        // of the queue.
        refetchFailure.emplace(error);
    }
    if (!owner)
        co_return ReplayStep::stop;
    if (refetchFailure) {
        const auto status = refetchFailure->statusCode();
        // A rate limit on the refetch holds the queue just as one on the write itself would.
        if (status == 429)
            co_return handleRateLimit(*state, operation, *refetchFailure);
        // The operation has not been re-stamped yet, so a later cycle can still make its one
        // attempt at adopting the server's version.
        if (isNetworkKind(refetchFailure->kind()) || status == 401) {
            appLog(QStringLiteral("[Sync] Conflict refetch unavailable (")
                   + statusText(*refetchFailure) + QStringLiteral("), stopping"));
            co_return ReplayStep::stop;
        }
        // With any other failure, for example a 404 for an item that is gone, there is no version
        // to adopt.
        appLog(QStringLiteral("[Sync] Conflict refetch failed (") + statusText(*refetchFailure)
               + u')');
        co_return dropAsConflict();
    }
    // If the write expected 5 and the server is at 7, 7 is adopted. If the server also reports 5,
    // the conflict has another cause and the same request would only be refused again.
    if (!serverVersion || serverVersion == guardOf(*state, operation))
        co_return dropAsConflict();

    // Both places need the new version. guardOf prefers `written`, so an older entry there, say 6
    // from an earlier write, would otherwise replace the adopted 7 on the next send. The loop also
    // relies on the queued entry having changed, as it stops when it meets the same head twice.
    queue.restampVersion(operation.id, *serverVersion);
    state->written.insert(entityPath, *serverVersion);
    appLog(QStringLiteral("[Sync] Re-stamped ") + endpoint + QStringLiteral(" guard") + kArrow
           + QString::number(*serverVersion) + QStringLiteral(", retrying"));
    co_return ReplayStep::next;
}

} // namespace core::sync
