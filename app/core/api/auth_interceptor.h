#pragma once
// Puts the access token on every request for the API's origin, refreshes it first when it is
// about to expire, and on a 401 refreshes once and re-sends once on a bare client. A request whose session ended while
// it waited gets no token, no refresh and no re-send: the tokens now are another session's.

#include "app/core/api/interceptor.h"

#include <chrono>
#include <memory>

namespace api {

class AccessTokenSource;
class HttpClient;

// Paths containing these never carry "Authorization".
[[nodiscard]] bool isAuthExemptPath(const QString &requestPath);

class AuthInterceptor final : public Interceptor {
public:
    static constexpr std::chrono::seconds kProactiveWindow{120};

    // tokens may be null: requests then go out without a token.
    explicit AuthInterceptor(std::shared_ptr<AccessTokenSource> tokens);
    ~AuthInterceptor() override;

    QCoro::Task<RequestStep> onRequest(ApiRequest request) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

private:
    void adopt(const QString &accessToken, const QString &refreshToken);
    HttpClient &bareClient(const ApiRequest &request);

    std::shared_ptr<AccessTokenSource> m_tokens;
    std::unique_ptr<HttpClient> m_bare;
};

} // namespace api
