#pragma once
// What the circuit breaker needs of the offline write queue, which lives outside this folder.

#include "app/core/api/http_types.h"

namespace api {

class OfflineWriteQueue {
public:
    virtual ~OfflineWriteQueue() = default;
    // A write that may wait in the queue (method, "neverOfflineQueue", exempt paths).
    [[nodiscard]] virtual bool isOfflineQueueable(const ApiRequest &request) const = 0;
    // Starts queuing the write and returns at once the error that ends the request
    // (HttpError::offlineQueued).
    virtual HttpError enqueueOfflineWrite(const ApiRequest &request) = 0;
};

} // namespace api
