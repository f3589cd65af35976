/*
 * Runs the event stream from one detached coroutine loop, run(), which opens each connection
 * through connect(). The controls steer it from outside: they set flags, cancel the current token
 * and call wake(), and the loop reads the flags again once resumed. Received bytes pass through
 * SseParser and realtimeEventFromData() to dispatch(). The service may be destroyed while a
 * coroutine is suspended, so run() and connect() test the lifetime guard after each co_await
 * before they touch a member.
 */
#include "app/core/sync/realtime_stream.h"

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/sse_parser.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace core::sync {

namespace {

using toolkit::async::describeException;

} // namespace

// Purges before the lookup, so an entry that is still present is recent enough to block its key. A
// refused key keeps its first time: marked at 10:00, it is refused at 10:40 and accepted at 11:01.
bool ReminderDedup::tryMark(const QString &key)
{
    const std::int64_t now = toolkit::time::clock().now().microsecondsSinceEpoch();
    const std::int64_t window = std::chrono::duration_cast<std::chrono::microseconds>(kWindow).count();
    for (auto it = m_shown.begin(); it != m_shown.end();) {
        if (now - it.value().microsecondsSinceEpoch() > window)
            it = m_shown.erase(it);
        else
            ++it;
    }
    if (m_shown.contains(key))
        return false;
    m_shown.insert(key, toolkit::time::clock().now());
    return true;
}

RealtimeService::RealtimeService(RealtimeEnvironment environment) : m_env(std::move(environment))
{
}

RealtimeService::~RealtimeService()
{
    m_lifetime.end(); // the loop that wake() resumes must find it over
    m_connectivity.cancel();
    if (m_cancel)
        m_cancel->cancel(QStringLiteral("aborted"));
    wake();
}

std::chrono::milliseconds RealtimeService::backoffDelay(int attempt, double r)
{
    // Attempt 2 with r = 0.75 gives a base of 4000, a jitter of 400 and a wait of 4400 ms. Attempt
    // 5 would give 32000 and is capped at 30000 before the jitter, so a wait can still pass 30 s.
    const int n = std::clamp(attempt, 0, 10);
    const double base = std::min(1000.0 * std::pow(2.0, n), 30000.0);
    const double jitter = std::round(base * 0.2 * (r * 2 - 1));
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::max(0.0, base + jitter)));
}

bool RealtimeService::shouldConnect() const
{
    return m_client && m_container && m_env.isSignedIn && m_env.isSignedIn()
           && !(m_env.connectivity && m_env.connectivity->isOffline());
}

void RealtimeService::start(api::HttpClient *client, toolkit::state::Container *container)
{
    m_client = client;
    m_container = container;
    // A second start only swaps the two pointers: the open connection keeps the client it began
    // with, and the next connect() reads the new one.
    if (m_started)
        return;
    m_started = true;
    m_paused = false;
    m_connectivity.cancel();
    if (m_env.connectivity) {
        m_connectivity = m_env.connectivity->changes().listen([this](ConnectivityStatus status) {
            if (status == ConnectivityStatus::online)
                wake();
        });
    }
    // If an earlier loop has not ended yet, this run() returns at once and the earlier loop
    // carries on, since m_started is true again.
    toolkit::async::runDetached(run(), QStringLiteral("[Realtime] loop"));
}

void RealtimeService::stop()
{
    // The flags change first because wake() can resume the loop inside this call, and it must find
    // m_started false to end. With m_connectedBefore cleared, the first connection after the next
    // start does not count as a reconnection.
    m_started = false;
    m_paused = false;
    m_connectedBefore = false;
    m_connectivity.cancel();
    cancelConnection(QStringLiteral("aborted"));
    discardBatch();
    m_client = nullptr;
    m_container = nullptr;
    wake();
}

void RealtimeService::pause()
{
    // m_started stays set, so the loop lives on and checks again every kWaitWhileBlocked.
    // m_connectedBefore is kept too, unlike in stop().
    m_paused = true;
    cancelConnection(QStringLiteral("aborted"));
    discardBatch();
    wake();
}

void RealtimeService::resume()
{
    if (!m_started)
        return;
    m_paused = false;
    wake();
}

void RealtimeService::applySignedIn(bool signedIn, api::HttpClient *client,
                                    toolkit::state::Container *container)
{
    if (m_started)
        stop();
    if (signedIn)
        start(client, container);
}

void RealtimeService::cancelConnection(const QString &reason)
{
    if (m_cancel)
        m_cancel->cancel(reason);
}

void RealtimeService::wake()
{
    if (!m_wait)
        return;
    // complete() resumes the loop right here, and the loop may store its next wait in m_wait.
    // Copying and resetting first keeps that new wait from being erased.
    SyncCompletion waiting = *m_wait;
    m_wait.reset();
    waiting.complete();
}

QCoro::Task<> RealtimeService::waitFor(std::chrono::microseconds delay)
{
    SyncCompletion completion;
    m_wait = completion;
    toolkit::time::Timer timer;
    // The timer and wake() complete the same signal; whichever comes second finds it done and does
    // nothing.
    timer.start(delay, [completion]() mutable { completion.complete(); });
    co_await completion;
}

QCoro::Task<> RealtimeService::run()
{
    if (m_loopRunning)
        co_return;
    const auto guard = m_lifetime.guard();
    m_loopRunning = true;
    int attempt = 0;
    while (m_started) {
        if (m_paused || !shouldConnect()) {
            co_await waitFor(kWaitWhileBlocked);
            if (!guard)
                co_return;
            continue;
        }
        const std::int64_t began = toolkit::time::monotonicMicros();
        try {
            QCoro::Task<> connecting = connect();
            co_await std::move(connecting);
        } catch (...) {
            if (!guard)
                co_return;
            appLog(QStringLiteral("[Realtime] stream ended: ")
                   + describeException(std::current_exception()));
        }
        if (!guard)
            co_return;
        // Reached whether connect() returned or threw, so the timers of an ended connection cannot
        // cancel the next one.
        m_idleTimer.cancel();
        m_recycleTimer.cancel();
        m_cancel.reset();
        m_streamOpen = false;
        if (!m_started)
            break;
        // The time counts from before the request was opened. A connection that lasted over 30 s
        // brings the next wait back to about 1 s; one that ended sooner lets the waits keep
        // growing, even if it did stream.
        if (toolkit::time::monotonicMicros() - began
            > std::chrono::duration_cast<std::chrono::microseconds>(kStableConnection).count())
            attempt = 0;
        const double r = m_env.random ? m_env.random() : QRandomGenerator::global()->generateDouble();
        co_await waitFor(backoffDelay(attempt, r));
        if (!guard)
            co_return;
        ++attempt;
    }
    m_loopRunning = false;
}

void RealtimeService::restartIdleTimer()
{
    m_idleTimer.start(kIdleTimeout, [this] { cancelConnection(QStringLiteral("idle")); });
}

QCoro::Task<> RealtimeService::connect()
{
    const auto guard = m_lifetime.guard();
    auto token = std::make_shared<api::CancelToken>();
    m_cancel = token;
    api::HttpClient *client = m_client;
    if (!client)
        co_return;
    api::RequestOptions options;
    options.headers.set(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
    options.headers.set(QStringLiteral("Cache-Control"), QStringLiteral("no-cache"));
    options.responseType = api::ResponseType::stream;
    // Silence is watched by the idle timer instead.
    options.noReceiveTimeout = true;
    options.cancelToken = token;
    QCoro::Task<api::ApiResponse> opening = client->get(QStringLiteral("/realtime/events"), options);
    const api::ApiResponse reply = co_await std::move(opening);
    if (!guard || token->isCancelled())
        co_return;
    const std::shared_ptr<api::ResponseStream> stream = reply.stream;
    if (!stream)
        throw std::runtime_error("the event stream reply has no body stream");

    m_streamOpen = true;
    restartIdleTimer();
    m_recycleTimer.start(kRecycleAfter, [this] {
        m_recycling = true;
        cancelConnection(QStringLiteral("recycle"));
    });
    // The first connection has nothing to catch up on, and a planned recycle is not reported as a
    // reconnection.
    if (m_connectedBefore && !m_recycling && m_container && m_env.onReconnected)
        m_env.onReconnected(*m_container);
    m_recycling = false;
    m_connectedBefore = true;
    m_connections.add(++m_connectionCount);

    SseParser parser;
    while (true) {
        QCoro::Task<std::optional<QByteArray>> reading = stream->next();
        const std::optional<QByteArray> chunk = co_await std::move(reading);
        if (!guard)
            co_return;
        QStringList blocks;
        if (!chunk) {
            if (std::optional<QString> last = parser.finish())
                blocks.push_back(std::move(*last));
        } else {
            // Any bytes restart the timer, even comment lines that yield no event.
            restartIdleTimer();
            blocks = parser.feed(*chunk);
        }
        for (const QString &data : blocks) {
            if (std::optional<RealtimeEvent> event = realtimeEventFromData(data))
                dispatch(*event);
            // dispatch() runs callbacks that may stop or destroy the service; the remaining blocks
            // are then dropped.
            if (!guard || token->isCancelled())
                co_return;
        }
        if (!chunk)
            co_return;
    }
}

void RealtimeService::dispatch(const RealtimeEvent &event)
{
    if (const auto *reminder = std::get_if<ReminderEvent>(&event)) {
        handleReminderEvent(*reminder);
    } else if (const auto *invalidate = std::get_if<SyncInvalidateEvent>(&event)) {
        if (invalidate->entities.isEmpty())
            m_batchEverything = true;
        else
            m_batch.unite(invalidate->entities);
        m_batchTimer.start(kBatchWindow, [this] { flushBatch(); });
    } else if (std::get_if<UpdateAvailableEvent>(&event)) {
        if (m_container && m_env.checkForUpdates)
            m_env.checkForUpdates();
    }
}

void RealtimeService::flushBatch()
{
    // "Everything" outranks collected keys: an event with key a followed by one without keys hands
    // over an empty set. The batch is cleared before the callback, so events dispatched from
    // inside it start a new one.
    const QSet<QString> taken = m_batchEverything ? QSet<QString>() : m_batch;
    m_batchEverything = false;
    m_batch.clear();
    if (m_env.onInvalidation)
        m_env.onInvalidation(taken);
}

void RealtimeService::discardBatch()
{
    m_batchTimer.cancel();
    m_batchEverything = false;
    m_batch.clear();
}

void RealtimeService::handleReminderEvent(const ReminderEvent &event)
{
    if (event.entityType != QStringLiteral("task"))
        return;
    if (m_env.remindersSuppressed && m_env.remindersSuppressed())
        return;
    const QString key = reminderKey(event);
    if (m_env.pendingReminderKeys && m_env.pendingReminderKeys().contains(key))
        return;
    // Comes after the other checks because it records the key: a suppressed or locally pending
    // reminder stays unmarked, and a later push of it can still be shown.
    if (!m_dedup.tryMark(key))
        return;
    if (m_env.showNotification)
        m_env.showNotification(event.title,
                               event.body.isEmpty() ? std::nullopt : std::optional<QString>(event.body),
                               event.entityId, key);
}

} // namespace core::sync
