#pragma once
// The fourth link of the shared client: writes that cannot reach the server go into the offline
// queue, and the caller hears "OFFLINE_QUEUED" only once the write is stored.

#include "app/core/api/interceptor.h"
#include "app/core/api/offline_write_queue.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"

#include <memory>
#include <optional>

namespace core::sync {

// A write that may wait in the queue: method, "neverOfflineQueue" and the exempt paths.
[[nodiscard]] bool isOfflineQueueable(const api::ApiRequest &request);

// Connect, send or receive time-out, connection error, or an unknown error without a reply.
[[nodiscard]] bool isTransportFailure(const api::HttpError &error);

// Stores the write, then returns the offline-queued error. None when it could not be stored:
// the caller must then report the real failure, since the write is not kept anywhere.
[[nodiscard]] std::optional<api::HttpError> enqueueOfflineWrite(OfflineQueueService &queue,
                                                                const api::ApiRequest &request);

class OfflineQueueInterceptor final : public api::Interceptor {
public:
    OfflineQueueInterceptor(std::shared_ptr<ConnectivityService> connectivity,
                            std::shared_ptr<OfflineQueueService> queue);

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override;
    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override;
    QCoro::Task<api::ErrorStep> onError(api::HttpError error) override;

private:
    std::shared_ptr<ConnectivityService> m_connectivity;
    std::shared_ptr<OfflineQueueService> m_queue;
};

// What the circuit breaker puts its refused writes into. A write that cannot be stored is
// refused like a read, so the caller is never told it was saved.
class OfflineWriteQueueAdapter final : public api::OfflineWriteQueue {
public:
    explicit OfflineWriteQueueAdapter(std::shared_ptr<OfflineQueueService> queue);

    [[nodiscard]] bool isOfflineQueueable(const api::ApiRequest &request) const override;
    api::HttpError enqueueOfflineWrite(const api::ApiRequest &request) override;

private:
    std::shared_ptr<OfflineQueueService> m_queue;
};

} // namespace core::sync
