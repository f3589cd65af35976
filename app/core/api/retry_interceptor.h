#pragma once
// Re-sends requests that failed for a transient reason, with exponential backoff and jitter.
// Writes are re-sent only when they carry an "Idempotency-Key"; nothing is re-sent once its
// session has ended.

#include "app/core/api/interceptor.h"

#include <chrono>
#include <functional>
#include <memory>

namespace api {

class HttpClient;

[[nodiscard]] bool isRetryable(const HttpError &error);
// 500 ms x 2^attempt x (1 + (random x 0.5 - 0.25)), at most 8 s, cut to whole milliseconds.
[[nodiscard]] std::chrono::milliseconds retryBackoff(int attempt, double random);

class RetryInterceptor final : public Interceptor {
public:
    static constexpr int kMaxRetries = 3;

    // Random numbers in [0, 1); replaceable so tests know the delays.
    using Random = std::function<double()>;
    // Called with the request when a re-send answered, so that the breaker that counted its
    // first failure also sees its success.
    using Recovered = std::function<void(const ApiRequest &)>;

    explicit RetryInterceptor(Random random = {}, Recovered onRecovered = {});

    QCoro::Task<ErrorStep> onError(HttpError error) override;

private:
    Random m_random;
    Recovered m_onRecovered;
};

// Waits on the replaceable timer source (toolkit::time::timers()).
QCoro::Task<> sleepFor(std::chrono::microseconds delay);

} // namespace api
