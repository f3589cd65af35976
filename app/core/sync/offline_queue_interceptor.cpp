#include "app/core/sync/offline_queue_interceptor.h"

#include "app/core/api/circuit_breaker.h"

namespace core::sync {

namespace {

// Set on a write whose storing already failed in the request step, so that its network failure
// does not try (and report) a second time.
const QString kStoreFailed = QStringLiteral("_offlineQueueStoreFailed");

// The queue holds the current user's writes: one of an ended session never goes in.
bool mayQueue(const api::ApiRequest &request)
{
    return isOfflineQueueable(request) && !request.flag(api::flags::isQueueReplay)
           && !request.flag(kStoreFailed) && !request.sessionEnded();
}

} // namespace

bool isOfflineQueueable(const api::ApiRequest &request)
{
    return isOfflineQueueable(request.method, request.path,
                              request.flag(api::flags::neverOfflineQueue));
}

bool isTransportFailure(const api::HttpError &error)
{
    switch (error.kind()) {
    case api::HttpErrorKind::connectTimeout:
    case api::HttpErrorKind::sendTimeout:
    case api::HttpErrorKind::receiveTimeout:
    case api::HttpErrorKind::connectionError:
        return !error.isOfflineQueued();
    case api::HttpErrorKind::unknown:
        return !error.response().has_value();
    default:
        return false;
    }
}

std::optional<api::HttpError> enqueueOfflineWrite(OfflineQueueService &queue,
                                                  const api::ApiRequest &request)
{
    const Json body = request.body && request.body->is_object() ? *request.body : Json(nullptr);
    try {
        // Logs both ways under "[Offline] ".
        (void)queue.enqueueRequest(request.method, request.path, body,
                                   request.headers.value(QStringLiteral("Idempotency-Key")));
    } catch (...) {
        return std::nullopt;
    }
    return api::HttpError::offlineQueued(request);
}

OfflineQueueInterceptor::OfflineQueueInterceptor(std::shared_ptr<ConnectivityService> connectivity,
                                                 std::shared_ptr<OfflineQueueService> queue)
    : m_connectivity(std::move(connectivity)), m_queue(std::move(queue))
{
}

QCoro::Task<api::RequestStep> OfflineQueueInterceptor::onRequest(api::ApiRequest request)
{
    // Unknown counts as not online: writes made before the platform answers are kept. Online, a
    // write of an item whose earlier write still waits goes behind it: sent past it, it would be
    // overwritten by the older one when the queue is sent.
    if (!mayQueue(request) || (m_connectivity->isOnline() && !m_queue->holdsWriteOf(request.path)))
        co_return api::RequestStep::next(std::move(request));
    if (auto queued = enqueueOfflineWrite(*m_queue, request))
        co_return api::RequestStep::fail(std::move(*queued));
    // Not stored: try the network, so the caller learns the real outcome.
    request.extras.insert(kStoreFailed, true);
    co_return api::RequestStep::next(std::move(request));
}

QCoro::Task<api::ReplyStep> OfflineQueueInterceptor::onResponse(api::ApiResponse response)
{
    m_connectivity->clearTransportFailure();
    co_return api::ReplyStep::next(std::move(response));
}

QCoro::Task<api::ErrorStep> OfflineQueueInterceptor::onError(api::HttpError error)
{
    if (!isTransportFailure(error))
        co_return api::ErrorStep::next(std::move(error));
    m_connectivity->noteTransportFailure();
    if (!mayQueue(error.request()))
        co_return api::ErrorStep::next(std::move(error));
    if (auto queued = enqueueOfflineWrite(*m_queue, error.request()))
        co_return api::ErrorStep::fail(std::move(*queued)); // ends it: never retried or counted
    co_return api::ErrorStep::next(std::move(error));
}

OfflineWriteQueueAdapter::OfflineWriteQueueAdapter(std::shared_ptr<OfflineQueueService> queue)
    : m_queue(std::move(queue))
{
}

bool OfflineWriteQueueAdapter::isOfflineQueueable(const api::ApiRequest &request) const
{
    return core::sync::isOfflineQueueable(request);
}

api::HttpError OfflineWriteQueueAdapter::enqueueOfflineWrite(const api::ApiRequest &request)
{
    if (auto queued = core::sync::enqueueOfflineWrite(*m_queue, request))
        return std::move(*queued);
    const auto circuitOpen = std::make_shared<models::CircuitOpenException>(
        std::chrono::duration_cast<std::chrono::microseconds>(
            api::CircuitBreaker::kOpenDuration));
    return api::HttpError(api::HttpErrorKind::cancel, request, circuitOpen->toString(),
                          std::nullopt, circuitOpen);
}

} // namespace core::sync
