/*
 * Holds back requests to a part of the API that keeps failing. The interceptor picks a breaker by
 * the path's first segment, asks it before a request goes on and feeds the outcome back: a reply
 * counts as a success, an error only if isBreakerFailure says so. An open breaker turns half open
 * through its timer or through allowRequest, whichever comes first.
 */
#include "app/core/api/circuit_breaker.h"

#include "app/core/api/offline_write_queue.h"
#include "app/core/api/path_match.h"
#include "app/core/api/rate_limit_gate.h"

namespace api {

using models::CircuitState;

const std::shared_ptr<CircuitBreaker> &CircuitBreaker::shared()
{
    static const auto breaker = std::make_shared<CircuitBreaker>();
    return breaker;
}

bool CircuitBreaker::allowRequest()
{
    // Works beside the timer, from the wall clock: 30,000,000 microseconds since the last failure
    // let the request through on trial, 29,999,999 do not. With no failure time recorded, only the
    // timer ends the wait.
    if (m_state == CircuitState::open && m_lastFailureMicros) {
        const std::int64_t now = toolkit::time::clock().now().microsecondsSinceEpoch();
        if (now - *m_lastFailureMicros > 29'999'999)
            toHalfOpen();
    }
    return m_state != CircuitState::open;
}

void CircuitBreaker::recordFailure()
{
    m_lastFailureMicros = toolkit::time::clock().now().microsecondsSinceEpoch();
    switch (m_state) {
    case CircuitState::halfOpen:
        // A single failed trial reopens the breaker for a full period.
        open();
        break;
    case CircuitState::closed:
        // Failures one to four leave the breaker closed; the fifth gives 5 > 4 and opens it.
        if (++m_failures > kFailureThreshold - 1)
            open();
        break;
    case CircuitState::open:
        // A request sent before the opening can still fail now. It moves the last failure time but
        // does not restart the timer.
        break;
    }
}

void CircuitBreaker::recordSuccess()
{
    switch (m_state) {
    case CircuitState::halfOpen:
        if (++m_halfOpenSuccesses > kHalfOpenSuccesses - 1)
            reset();
        break;
    case CircuitState::closed:
        m_failures = 0;
        break;
    case CircuitState::open:
        break;
    }
}

void CircuitBreaker::open()
{
    m_state = CircuitState::open;
    m_openTimer.start(std::chrono::duration_cast<std::chrono::microseconds>(kOpenDuration),
                      [this] { toHalfOpen(); });
}

void CircuitBreaker::toHalfOpen()
{
    // When allowRequest gets here first, the timer is still pending; left running, it would zero
    // the trial successes later.
    m_openTimer.cancel();
    m_state = CircuitState::halfOpen;
    m_halfOpenSuccesses = 0;
}

void CircuitBreaker::reset()
{
    m_state = CircuitState::closed;
    m_failures = 0;
    m_halfOpenSuccesses = 0;
    m_openTimer.cancel();
}

void CircuitBreaker::resetAll()
{
    reset();
    m_lastFailureMicros.reset();
}

bool isBreakerFailure(const HttpError &error)
{
    switch (error.kind()) {
    case HttpErrorKind::connectTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
    case HttpErrorKind::connectionError:
        return !error.isOfflineQueued();
    case HttpErrorKind::badResponse:
        return error.statusCode().value_or(0) >= 500;
    default:
        // The refusals made in onRequest are of kind cancel and end here, so refusing a request
        // does not count as another failure.
        return false;
    }
}

CircuitBreakerInterceptor::CircuitBreakerInterceptor(std::shared_ptr<CircuitBreaker> sharedBreaker,
                                                     std::shared_ptr<OfflineWriteQueue> queue)
    : m_shared(std::move(sharedBreaker)), m_queue(std::move(queue))
{
}

CircuitBreaker &CircuitBreakerInterceptor::breakerFor(const QString &requestPath)
{
    const QString segment = firstPathSegment(requestPath);
    if (segment.isEmpty())
        return *m_shared;
    // A new segment gets a null pointer here, which the next lines replace with a closed breaker.
    auto &breaker = m_segments[segment];
    if (!breaker)
        breaker = std::make_shared<CircuitBreaker>();
    return *breaker;
}

QCoro::Task<RequestStep> CircuitBreakerInterceptor::onRequest(ApiRequest request)
{
    if (breakerFor(request.path).allowRequest())
        co_return RequestStep::next(std::move(request));
    // A replay already comes from the queue, so it fails here instead of being queued a second
    // time.
    if (m_queue && m_queue->isOfflineQueueable(request) && !request.flag(flags::isQueueReplay))
        co_return RequestStep::fail(m_queue->enqueueOfflineWrite(request));
    const auto circuitOpen = std::make_shared<models::CircuitOpenException>(
        std::chrono::duration_cast<std::chrono::microseconds>(CircuitBreaker::kOpenDuration));
    co_return RequestStep::fail(HttpError(HttpErrorKind::cancel, request,
                                          circuitOpen->toString(), std::nullopt, circuitOpen));
}

QCoro::Task<ReplyStep> CircuitBreakerInterceptor::onResponse(ApiResponse response)
{
    breakerFor(response.request.path).recordSuccess();
    co_return ReplyStep::next(std::move(response));
}

QCoro::Task<ErrorStep> CircuitBreakerInterceptor::onError(HttpError error)
{
    if (isBreakerFailure(error))
        breakerFor(error.request().path).recordFailure();
    co_return ErrorStep::next(std::move(error));
}

void resetRequestGates()
{
    CircuitBreaker::shared()->resetAll();
    RateLimitGate::shared()->reset();
}

} // namespace api
