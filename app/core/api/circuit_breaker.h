#pragma once
// One breaker per first path segment: five counted failures in a row open it for 30 s, then it
// lets requests through on trial and closes after three successes.

#include "app/core/api/interceptor.h"
#include "app/models/enums/circuit_state.h"
#include "toolkit/time/clock.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace api {

class OfflineWriteQueue;

class CircuitBreaker final {
public:
    static constexpr int kFailureThreshold = 5;
    static constexpr std::chrono::seconds kOpenDuration{30};
    static constexpr int kHalfOpenSuccesses = 3;

    // Used for paths without a segment; one for the process.
    [[nodiscard]] static const std::shared_ptr<CircuitBreaker> &shared();

    [[nodiscard]] bool allowRequest();
    void recordFailure();
    void recordSuccess();
    void open();
    void reset();
    // reset, and forget the last failure time.
    void resetAll();

    [[nodiscard]] models::CircuitState state() const { return m_state; }
    [[nodiscard]] int failureCount() const { return m_failures; }

private:
    void toHalfOpen();

    models::CircuitState m_state = models::CircuitState::closed;
    int m_failures = 0;
    int m_halfOpenSuccesses = 0;
    std::optional<std::int64_t> m_lastFailureMicros; // wall clock, microseconds
    toolkit::time::Timer m_openTimer;
};

// Time-outs, connection errors and replies with status 500 or more.
[[nodiscard]] bool isBreakerFailure(const HttpError &error);

class CircuitBreakerInterceptor final : public Interceptor {
public:
    // queue may be null (no offline queue: refused writes fail like reads).
    CircuitBreakerInterceptor(std::shared_ptr<CircuitBreaker> sharedBreaker,
                              std::shared_ptr<OfflineWriteQueue> queue);

    [[nodiscard]] CircuitBreaker &breakerFor(const QString &requestPath);

    QCoro::Task<RequestStep> onRequest(ApiRequest request) override;
    QCoro::Task<ReplyStep> onResponse(ApiResponse response) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

private:
    std::shared_ptr<CircuitBreaker> m_shared;
    std::shared_ptr<OfflineWriteQueue> m_queue;
    QHash<QString, std::shared_ptr<CircuitBreaker>> m_segments;
};

// Sign-in and sign-out: clears the shared breaker and the rate-limit holds.
void resetRequestGates();

} // namespace api
