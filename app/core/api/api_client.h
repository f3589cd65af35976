#pragma once
// The shared client with its chain, and the bare client that token refreshes go through.
//
// Chain order: rate-limit gate, GET coalescing, Idempotency-Key, offline queue (plugged in by
// the offline queue's owner), circuit breaker, retry, bearer token.

#include "app/core/api/http_client.h"

#include <memory>

namespace api {

class AccessTokenSource;
class OfflineWriteQueue;
class RateLimitGate;
class CircuitBreaker;

struct ApiClientDependencies final {
    // None: requests go out without a token and 401s are not handled.
    std::shared_ptr<AccessTokenSource> tokens;
    // The fourth link of the chain; none leaves it out.
    std::shared_ptr<Interceptor> offlineQueueInterceptor;
    // Where the breaker puts writes it refuses; none fails them like reads.
    std::shared_ptr<OfflineWriteQueue> offlineQueue;
    // Default: the process-wide instances.
    std::shared_ptr<RateLimitGate> gate;
    std::shared_ptr<CircuitBreaker> sharedBreaker;
    // Default: ApiConfig::baseUrl().
    QString baseUrl;
    // The window's session scope; none sends requests without one (nothing is dropped).
    std::shared_ptr<const session::SessionScopeSource> session;
};

// JSON headers and the User-Agent; connect 8 s, send 20 s, receive 20 s.
[[nodiscard]] BaseOptions apiClientOptions(const QString &baseUrl);

// The server part of a session scope source for a client of this base URL reader: the api
// layer's server scope key, so scopes, cache folders and stored sessions name servers alike.
[[nodiscard]] session::SessionScopeSource::Server sessionServer(std::function<QString()> baseUrl);

[[nodiscard]] std::unique_ptr<HttpClient> createApiClient(ApiClientDependencies dependencies);

// No interceptors, so a refresh can never trigger another refresh, be queued, refused by the
// breaker or retried. Connect 6 s, receive 6 s, no send time-out.
class AuthRefreshClient final : public HttpClient {
public:
    explicit AuthRefreshClient(QString baseUrl = QString());
};

[[nodiscard]] std::unique_ptr<AuthRefreshClient> createAuthRefreshClient();

} // namespace api
