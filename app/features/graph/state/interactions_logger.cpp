/*
 * Queues followed links and posts them in batches, with a single sending run at a time. A click
 * either starts the timer or, when a batch is full and no failure is pending, calls flush at once;
 * flush starts a run or joins the one in flight. The run takes batches off the front of the queue
 * until it is empty, a retryable failure puts a batch back, or the logger is disposed. Work that
 * resumes after a wait checks the lifetime guard before it touches members, because the logger may
 * have been destroyed meanwhile.
 */
#include "app/features/graph/state/interactions_logger.h"

#include "app/core/api/http_client.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QCoroFuture>
#include <QPromise>

#include <algorithm>

namespace graph {

namespace {

const QString kName = QStringLiteral("interactions");

} // namespace

// Held by shared pointer, so the promise can still be finished for waiting callers after the
// logger has gone.
struct InteractionsLogger::Run {
    QPromise<void> done;
};

bool isRetryableClickFailure(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const api::HttpError &failure) {
        // A status decides before the kind does: 503 is retried and 404 is not, whatever kind the
        // error carries.
        if (const std::optional<int> status = failure.statusCode())
            return *status == 408 || *status == 429 || *status >= 500;
        switch (failure.kind()) {
        case api::HttpErrorKind::connectTimeout:
        case api::HttpErrorKind::sendTimeout:
        case api::HttpErrorKind::receiveTimeout:
        case api::HttpErrorKind::connectionError:
        case api::HttpErrorKind::unknown:
            return true;
        case api::HttpErrorKind::badCertificate:
        case api::HttpErrorKind::badResponse:
        case api::HttpErrorKind::cancel:
            return false;
        }
        return false;
    } catch (...) {
        return false;
    }
}

InteractionsLogger::InteractionsLogger(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

InteractionsLogger::~InteractionsLogger()
{
    dispose();
}

void InteractionsLogger::enqueue(ClickEvent event)
{
    if (m_disposed)
        return;
    // A full queue gives up its oldest click here, whereas a batch put back after a failure pushes
    // out the newest.
    if (qsizetype(m_queue.size()) >= kCapacity)
        m_queue.pop_front();
    m_queue.push_back(std::move(event));
    // While failures are pending, even a full batch waits for the back-off, so new clicks cannot
    // hammer a failing server.
    if (qsizetype(m_queue.size()) < kBatchSize || m_failures > 0) {
        scheduleFlush(m_failures > 0 ? backoffDelay() : std::chrono::milliseconds(kFlushDelay));
        return;
    }
    m_timer.cancel();
    toolkit::async::runDetached(flush(), QStringLiteral("[interactions] flush"));
}

void InteractionsLogger::scheduleFlush(std::chrono::milliseconds delay)
{
    // An active timer is left as it is, so later clicks don't push the flush further away.
    if (m_disposed || m_queue.empty() || m_timer.isActive())
        return;
    m_timer.start(delay, [this, alive = m_lifetime.guard()] {
        if (alive)
            toolkit::async::runDetached(flush(), QStringLiteral("[interactions] flush"));
    });
}

std::chrono::milliseconds InteractionsLogger::backoffDelay() const
{
    // One failure gives 2 s, two 4 s, five 32 s; six would give 64 s and is capped at 60. The
    // limit of 10 keeps the shift within int.
    const int doublings = std::min(std::max(m_failures - 1, 0), 10);
    return std::min<std::chrono::milliseconds>(kBackoffBase * (1 << doublings), kBackoffCap);
}

QCoro::Task<> InteractionsLogger::flush()
{
    if (m_disposed)
        co_return;
    QFuture<void> done;
    if (m_inFlight) {
        done = m_inFlight->done.future();
    } else {
        auto run = std::make_shared<Run>();
        run->done.start();
        done = run->done.future();
        // Set before the run starts: a task runs at once up to its first suspension and may even
        // finish there, clearing this field again. The local future stays valid either way.
        m_inFlight = run;
        toolkit::async::runDetached(runFlush(this, run, m_lifetime.guard()), QStringLiteral("[interactions] flush"));
    }
    co_await done;
}

QCoro::Task<> InteractionsLogger::runFlush(InteractionsLogger *self, std::shared_ptr<Run> run,
                                            toolkit::async::Lifetime::Guard alive)
{
    try {
        QCoro::Task<> sending = self->sendBatches();
        co_await std::move(sending);
    } catch (...) {
        // sendBatches keeps its failures; nothing else may end the shared run unfinished.
    }
    // Only the guard and the run may be used until the guard is checked; self may dangle.
    if (alive && self->m_inFlight == run)
        self->m_inFlight.reset();
    run->done.finish();
}

QCoro::Task<> InteractionsLogger::sendBatches()
{
    const auto alive = m_lifetime.guard();
    // The local copy keeps the client alive during the post if the logger is destroyed.
    const std::shared_ptr<api::HttpClient> client = m_client;
    m_timer.cancel();
    while (!m_disposed && !m_queue.empty()) {
        const qsizetype count = std::min<qsizetype>(kBatchSize, qsizetype(m_queue.size()));
        std::vector<ClickEvent> batch(m_queue.begin(), m_queue.begin() + count);
        m_queue.erase(m_queue.begin(), m_queue.begin() + count);
        toolkit::json::Json clicks = toolkit::json::Json::array();
        for (const ClickEvent &event : batch)
            clicks.push_back(toolkit::json::Json{{"link_id", event.linkId.toStdString()}});

        std::exception_ptr failure;
        try {
            api::RequestOptions options;
            // The back-off below is the only retry: the client's own would send batches twice.
            options.extras.insert(api::flags::skipRetry, true);
            QCoro::Task<api::ApiResponse> posting = client->post(
                QStringLiteral("/graph/clicks/batch"), toolkit::json::Json{{"clicks", std::move(clicks)}},
                std::move(options));
            (void)co_await std::move(posting);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive)
            co_return;
        if (!failure) {
            m_failures = 0;
            toolkit::log::record(kName, 0,
                                 QStringLiteral("Flushed ") + QString::number(count) + QStringLiteral(" interaction(s)"));
            continue;
        }
        const bool retryable = isRetryableClickFailure(failure);
        toolkit::log::record(kName, toolkit::log::kWarningLevel,
                             retryable ? QStringLiteral("Interaction flush failed; retrying")
                                       : QStringLiteral("Interaction batch rejected; dropping stale events"),
                             toolkit::async::describeException(failure), toolkit::async::stackOf(failure, {}));
        if (retryable && !m_disposed) {
            // The batch returns to the front in its old order, ahead of clicks that came during
            // the post. With 180 waiting, 50 returned make 230, and the 30 newest are dropped.
            m_queue.insert(m_queue.begin(), batch.begin(), batch.end());
            while (qsizetype(m_queue.size()) > kCapacity)
                m_queue.pop_back();
            // Counted before the delay is worked out, so the first failure waits 2 s.
            ++m_failures;
            scheduleFlush(backoffDelay());
            co_return;
        }
        // A refused batch is not put back, and the loop goes on with the next one.
        m_failures = 0;
    }
}

QStringList InteractionsLogger::queuedLinkIds() const
{
    QStringList ids;
    for (const ClickEvent &event : m_queue)
        ids << event.linkId;
    return ids;
}

void InteractionsLogger::dispose()
{
    if (m_disposed)
        return;
    // A post under way is not aborted; the flag ends its loop once it returns.
    m_disposed = true;
    m_timer.cancel();
    m_queue.clear();
}

} // namespace graph
