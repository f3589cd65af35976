#include "app/core/api/api_client.h"

#include "app/core/api/api_config.h"
#include "app/core/api/auth_interceptor.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/api/get_coalescing.h"
#include "app/core/api/rate_limit_gate.h"
#include "app/core/api/retry_interceptor.h"

namespace api {

using namespace std::chrono;

namespace {

HttpHeaders jsonHeaders()
{
    HttpHeaders headers;
    headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    headers.set(QStringLiteral("User-Agent"), userAgent());
    return headers;
}

} // namespace

BaseOptions apiClientOptions(const QString &baseUrl)
{
    BaseOptions options;
    options.baseUrl = baseUrl;
    options.headers = jsonHeaders();
    options.connectTimeout = seconds(8);
    options.sendTimeout = seconds(20);
    options.receiveTimeout = seconds(20);
    return options;
}

session::SessionScopeSource::Server sessionServer(std::function<QString()> baseUrl)
{
    return {std::move(baseUrl), [](const QString &url) { return serverScopeKey(url); }};
}

std::unique_ptr<HttpClient> createApiClient(ApiClientDependencies dependencies)
{
    const QString baseUrl =
        dependencies.baseUrl.isEmpty() ? ApiConfig::baseUrl() : dependencies.baseUrl;
    auto gate = dependencies.gate ? dependencies.gate : RateLimitGate::shared();
    auto shared = dependencies.sharedBreaker ? dependencies.sharedBreaker : CircuitBreaker::shared();
    auto breaker =
        std::make_shared<CircuitBreakerInterceptor>(std::move(shared), dependencies.offlineQueue);
    std::weak_ptr<CircuitBreakerInterceptor> weakBreaker = breaker;

    std::vector<std::shared_ptr<Interceptor>> chain;
    chain.push_back(std::make_shared<RateLimitGateInterceptor>(std::move(gate)));
    chain.push_back(std::make_shared<GetCoalescingInterceptor>());
    chain.push_back(std::make_shared<IdempotencyKeyInterceptor>());
    if (dependencies.offlineQueueInterceptor)
        chain.push_back(dependencies.offlineQueueInterceptor);
    chain.push_back(breaker);
    // A re-send that answers skips the breaker's reply step; without this the breaker would
    // count the first failure of every rescued request and never its success.
    chain.push_back(std::make_shared<RetryInterceptor>(
        RetryInterceptor::Random(), [weakBreaker](const ApiRequest &request) {
            if (auto alive = weakBreaker.lock())
                alive->breakerFor(request.path).recordSuccess();
        }));
    chain.push_back(std::make_shared<AuthInterceptor>(std::move(dependencies.tokens)));
    BaseOptions options = apiClientOptions(baseUrl);
    options.session = std::move(dependencies.session);
    return std::make_unique<HttpClient>(std::move(options), std::move(chain));
}

AuthRefreshClient::AuthRefreshClient(QString baseUrl)
    : HttpClient([&] {
          BaseOptions options;
          options.baseUrl = baseUrl.isEmpty() ? ApiConfig::baseUrl() : baseUrl;
          options.headers = jsonHeaders();
          options.connectTimeout = seconds(6);
          options.receiveTimeout = seconds(6);
          return options;
      }())
{
}

std::unique_ptr<AuthRefreshClient> createAuthRefreshClient()
{
    return std::make_unique<AuthRefreshClient>();
}

} // namespace api
