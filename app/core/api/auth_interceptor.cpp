#include "app/core/api/auth_interceptor.h"

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_config.h"
#include "app/core/api/http_client.h"
#include "app/core/api/same_origin.h"
#include "toolkit/log/log.h"

namespace api {

using models::RefreshOutcome;

namespace {

const QString authorization = QStringLiteral("Authorization");

QString outcomeName(RefreshOutcome outcome)
{
    return QString::fromLatin1(models::enumEntry(outcome).name.data(),
                               qsizetype(models::enumEntry(outcome).name.size()));
}

// The tokens now are another session's: nothing of theirs may go on this request.
HttpError refusedForEndedSession(const ApiRequest &request, const char *what)
{
    appLog(QStringLiteral("[Session] ") + QLatin1String(what)
           + QStringLiteral(" of an ended session refused: ") + request.describe());
    return HttpError::sessionEnded(request);
}

// The token is the API's own: a request for an absolute address elsewhere goes without it. A
// path goes to the base URL.
bool goesToTheApi(const ApiRequest &request)
{
    const QUrl target = request.uri();
    if (target.scheme().isEmpty())
        return true;
    return isSameOrigin(target,
                        QUrl(request.baseUrl.isEmpty() ? ApiConfig::baseUrl() : request.baseUrl));
}

} // namespace

bool isAuthExemptPath(const QString &requestPath)
{
    static const QStringList exempt{QStringLiteral("/auth/login"), QStringLiteral("/auth/register"),
                                    QStringLiteral("/auth/refresh"), QStringLiteral("/auth/logout"),
                                    QStringLiteral("/auth/forgot-password")};
    for (const QString &path : exempt)
        if (requestPath.contains(path))
            return true;
    return false;
}

AuthInterceptor::AuthInterceptor(std::shared_ptr<AccessTokenSource> tokens)
    : m_tokens(std::move(tokens))
{
}

AuthInterceptor::~AuthInterceptor() = default;

void AuthInterceptor::adopt(const QString &accessToken, const QString &refreshToken)
{
    // Concurrent callers adopt the same pair; only the first one changes anything. The refresh
    // token is compared too: a server may mint the same access token twice within a second,
    // and dropping the rotated refresh token would sign the user out at the next refresh.
    if (m_tokens->accessToken() != accessToken || m_tokens->refreshToken() != refreshToken)
        m_tokens->updateTokens(accessToken, refreshToken);
}

HttpClient &AuthInterceptor::bareClient(const ApiRequest &request)
{
    if (!m_bare) {
        BaseOptions options;
        options.baseUrl = request.baseUrl.isEmpty() ? ApiConfig::baseUrl() : request.baseUrl;
        options.headers.set(QStringLiteral("User-Agent"), userAgent());
        options.connectTimeout = std::chrono::seconds(8);
        options.sendTimeout = std::chrono::seconds(20);
        options.receiveTimeout = std::chrono::seconds(20);
        m_bare = std::make_unique<HttpClient>(std::move(options));
    }
    return *m_bare;
}

QCoro::Task<RequestStep> AuthInterceptor::onRequest(ApiRequest request)
{
    if (!m_tokens || isAuthExemptPath(request.path) || !goesToTheApi(request))
        co_return RequestStep::next(std::move(request));
    // Made or held up after its window closed: the token source reads that window's state.
    if (request.sessionEnded())
        co_return RequestStep::fail(refusedForEndedSession(request, "request"));
    auto tokens = m_tokens;
    try {
        const std::optional<QString> access = tokens->accessToken();
        if (!access) {
            co_return RequestStep::next(std::move(request));
        }
        if (tokens->expiresWithin(*access, kProactiveWindow)) {
            if (const std::optional<QString> refresh = tokens->refreshToken()) {
                const TokenRefreshResult result = co_await tokens->refreshOnce(*refresh);
                if (request.sessionEnded())
                    co_return RequestStep::fail(refusedForEndedSession(request, "request"));
                if (result.outcome == RefreshOutcome::refreshed)
                    adopt(result.accessToken, result.refreshToken);
                else
                    tokens->addBreadcrumb(QStringLiteral("proactive token refresh failed: ")
                                          + outcomeName(result.outcome));
            }
            if (const std::optional<QString> current = tokens->accessToken())
                request.headers.set(authorization, QStringLiteral("Bearer ") + *current);
        } else {
            request.headers.set(authorization, QStringLiteral("Bearer ") + *access);
        }
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[AuthInterceptor] token step failed: ")
               + QString::fromUtf8(error.what()));
    }
    co_return RequestStep::next(std::move(request));
}

QCoro::Task<ErrorStep> AuthInterceptor::onError(HttpError error)
{
    // Another origin's 401 says nothing about the session.
    if (!m_tokens || error.statusCode() != 401 || !goesToTheApi(error.request()))
        co_return ErrorStep::next(std::move(error));
    // Neither its refresh nor its sign-out may touch the session that is current now.
    if (error.request().sessionEnded())
        co_return ErrorStep::next(refusedForEndedSession(error.request(), "re-send"));
    auto tokens = m_tokens;
    try {
        const std::optional<QString> refresh = tokens->refreshToken();
        if (!refresh) {
            co_await tokens->logout();
            co_return ErrorStep::next(std::move(error));
        }
        // Sent before another caller's refresh landed: the token is already replaced, so
        // re-send with the current one rather than rotate the pair a second time.
        const std::optional<QString> sent = error.request().headers.value(authorization);
        const std::optional<QString> current = tokens->accessToken();
        QString freshToken;
        if (sent && current && *sent != QStringLiteral("Bearer ") + *current) {
            freshToken = *current;
        } else {
            const TokenRefreshResult result = co_await tokens->refreshOnce(*refresh);
            if (error.request().sessionEnded())
                co_return ErrorStep::next(refusedForEndedSession(error.request(), "re-send"));
            switch (result.outcome) {
            case RefreshOutcome::transient:
                error.request().extras.insert(flags::authRefreshTransient, true);
                co_return ErrorStep::next(std::move(error));
            case RefreshOutcome::rejected:
                co_await tokens->logout();
                co_return ErrorStep::next(std::move(error));
            case RefreshOutcome::refreshed:
                break;
            }
            adopt(result.accessToken, result.refreshToken);
            freshToken = result.accessToken;
        }
        ApiRequest again = error.request();
        again.headers.set(authorization, QStringLiteral("Bearer ") + freshToken);
        std::optional<QString> resendFailure;
        try {
            ApiResponse reply = co_await bareClient(again).fetch(again);
            co_return ErrorStep::answer(std::move(reply));
        } catch (const HttpError &failure) {
            resendFailure = failure.toString();
        }
        appLog(QStringLiteral("[AuthInterceptor] Retry with refreshed token failed: ")
               + *resendFailure);
    } catch (const std::exception &failure) {
        appLog(QStringLiteral("[AuthInterceptor] 401 handling failed: ")
               + QString::fromUtf8(failure.what()));
    }
    co_return ErrorStep::next(std::move(error));
}

} // namespace api
