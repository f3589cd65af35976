#pragma once
// Shared pieces of the client tests: one varnoset-server with its test routes for a whole
// suite, read-back of what the server saw, and a token source over the real auth routes.

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/api/http_client.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/time/clock.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace api_test {

using api::Json;

// Runs a task while fake time moves on, so back-offs and holds pass at once. The clock stands
// still while a request waits for the server, so a slow reply never meets a fake time-out.
template<typename T>
T runAdvancing(toolkit::time::FakeTime &time, QCoro::Task<T> task,
               std::chrono::microseconds step = std::chrono::milliseconds(250))
{
    return testing_support::runTicking(std::move(task), [&time, step] {
        if (api::requestsInFlight() == 0)
            time.advance(step);
    });
}

class ApiServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new testing_support::TestServer();
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"),
                                   QStringLiteral("1"));
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QStringLiteral("100000"));
        if (!s_server->start(options))
            qFatal("server did not start: %s", qPrintable(s_server->errorText()));
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override { api::resetRequestGates(); }
    void TearDown() override { api::resetRequestGates(); }

    [[nodiscard]] static QString baseUrl() { return s_server->baseUrlText(); }
    // A counter key no other test uses.
    [[nodiscard]] static QString uniqueKey()
    {
        return QUuid::createUuid().toString(QUuid::Id128);
    }
    [[nodiscard]] static QString respondPath(const QString &key, const QString &query = QString())
    {
        return QStringLiteral("/_test/respond?key=") + key
               + (query.isEmpty() ? QString() : QLatin1Char('&') + query);
    }
    // What /_test/respond saw under the key, read on a bare client.
    [[nodiscard]] static Json hits(const QString &key)
    {
        api::HttpClient bare(api::BaseOptions{baseUrl(), {}, {}, {}, {}});
        return testing_support::runTask(bare.get(QStringLiteral("/_test/hits?key=") + key))
            .body();
    }
    [[nodiscard]] static int hitCount(const QString &key) { return hits(key)["hits"].get<int>(); }

    [[nodiscard]] static std::unique_ptr<api::HttpClient>
    sharedClient(std::shared_ptr<api::AccessTokenSource> tokens = nullptr)
    {
        api::ApiClientDependencies dependencies;
        dependencies.baseUrl = baseUrl();
        dependencies.tokens = std::move(tokens);
        return api::createApiClient(std::move(dependencies));
    }

    static inline testing_support::TestServer *s_server = nullptr;
};

// Holds the next reply of a method and path back at the server (its route has answered) until
// release() or destruction, so a test can act while the request is surely on its way.
class HeldReply final {
public:
    HeldReply(QString baseUrl, const char *method, const char *path)
        : m_client(api::BaseOptions{std::move(baseUrl), {}, {}, {}, {}}),
          m_key(QUuid::createUuid().toString(QUuid::Id128))
    {
        const Json hold = Json{{"key", m_key.toStdString()}, {"method", method}, {"path", path}};
        (void)testing_support::runTask(m_client.post(QStringLiteral("/_test/hold"), hold));
    }
    ~HeldReply() { release(); }
    HeldReply(const HeldReply &) = delete;
    HeldReply &operator=(const HeldReply &) = delete;

    // Waits until a request was caught; false when none came.
    [[nodiscard]] bool waitUntilCaught()
    {
        return testing_support::waitUntil([this] {
            const api::ApiResponse state = testing_support::runTask(
                m_client.get(QStringLiteral("/_test/hold?key=") + m_key));
            return state.body()["caught"] == Json(true);
        });
    }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        const Json key = Json{{"key", m_key.toStdString()}};
        (void)testing_support::runTask(m_client.post(QStringLiteral("/_test/release"), key));
    }

private:
    api::HttpClient m_client;
    QString m_key;
    bool m_released = false;
};

// Runs the task to its end and returns its HttpError; fails the test when it succeeds.
inline api::HttpError expectHttpError(QCoro::Task<api::ApiResponse> task)
{
    try {
        const api::ApiResponse reply = testing_support::runTask(std::move(task));
        ADD_FAILURE() << "expected an error, got status " << reply.statusCode;
    } catch (const api::HttpError &error) {
        return error;
    }
    return api::HttpError(api::HttpErrorKind::unknown, api::ApiRequest(), QStringLiteral("none"));
}

struct Session {
    QString accessToken;
    QString refreshToken;
};

// A new account; registration answers with a signed-in session (one password hash, not two).
inline Session registerAndLogin(const QString &baseUrl)
{
    api::HttpClient bare(api::apiClientOptions(baseUrl));
    const std::string email = (QStringLiteral("u") + QUuid::createUuid().toString(QUuid::Id128).left(12)
                               + QStringLiteral("@example.com"))
                                  .toStdString();
    const api::ApiResponse created = testing_support::runTask(bare.post(
        QStringLiteral("/auth/register"),
        Json{{"email", email}, {"password", "correct horse battery"}, {"display_name", "Tester"}}));
    return {QString::fromStdString(created.body()["access_token"].get<std::string>()),
            QString::fromStdString(created.body()["refresh_token"].get<std::string>())};
}

// "exp" of a JWT; none when it cannot be read.
inline std::optional<qint64> jwtExpiry(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    const QByteArray payload = QByteArray::fromBase64(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const auto json = toolkit::json::tryParse(payload);
    if (!json || !json->is_object() || !json->contains("exp") || !(*json)["exp"].is_number_integer())
        return std::nullopt;
    return (*json)["exp"].get<qint64>();
}

// The authentication state and refresh coordinator, reduced to what the interceptor asks,
// refreshing through the real "/auth/refresh".
// A fixed signed-in session for the bearer-token link; a refresh ends as `onRefresh` says.
class FixedTokens final : public api::AccessTokenSource {
public:
    explicit FixedTokens(QString token,
                         models::RefreshOutcome onRefresh = models::RefreshOutcome::rejected)
        : m_token(std::move(token)), m_onRefresh(onRefresh)
    {
    }
    std::optional<QString> accessToken() const override { return m_token; }
    std::optional<QString> refreshToken() const override { return std::nullopt; }
    bool expiresWithin(const QString &, std::chrono::seconds) const override { return false; }
    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString) override
    {
        co_return api::TokenRefreshResult{m_onRefresh, {}, {}};
    }
    void updateTokens(QString, QString) override {}
    QCoro::Task<> logout() override { co_return; }

private:
    QString m_token;
    models::RefreshOutcome m_onRefresh;
};

class TestTokenSource final : public api::AccessTokenSource {
public:
    explicit TestTokenSource(QString refreshBaseUrl)
        : m_client(std::make_unique<api::AuthRefreshClient>(std::move(refreshBaseUrl)))
    {
    }

    std::optional<QString> access;
    std::optional<QString> refresh;
    int refreshCalls = 0;    // refreshOnce calls
    int refreshRequests = 0; // "/auth/refresh" requests sent
    int updateCalls = 0;
    int logoutCalls = 0;
    QStringList breadcrumbs;
    // Keeps a refresh in flight until this many callers joined it (at most 3 s), so a test
    // can show that they all share it.
    int holdForCallers = 0;

    [[nodiscard]] std::optional<QString> accessToken() const override { return access; }
    [[nodiscard]] std::optional<QString> refreshToken() const override { return refresh; }
    [[nodiscard]] bool expiresWithin(const QString &token,
                                     std::chrono::seconds window) const override
    {
        const auto expiry = jwtExpiry(token);
        return !expiry || *expiry - QDateTime::currentSecsSinceEpoch() <= window.count();
    }

    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString token) override
    {
        ++refreshCalls;
        if (m_flight) {
            // Not named like the leader's variable below: GCC 12 confuses same-named locals
            // of different scopes in one coroutine.
            auto joined = m_flight;
            while (!joined->done)
                co_await QCoro::sleepFor(std::chrono::milliseconds(5));
            // A copy first: GCC 12 moves out of "co_return joined->result", emptying it for
            // the next caller.
            const api::TokenRefreshResult shared = joined->result;
            co_return shared;
        }
        auto flight = std::make_shared<Flight>();
        m_flight = flight;
        for (int waited = 0; refreshCalls < holdForCallers && waited < 3000; waited += 5)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        ++refreshRequests;
        api::TokenRefreshResult result;
        try {
            // Built outside the co_await: GCC mishandles literal initialiser lists there.
            Json request = Json::object();
            request["refresh_token"] = token.toStdString();
            const api::ApiResponse reply =
                co_await m_client->post(QStringLiteral("/auth/refresh"), std::move(request));
            const Json &body = reply.body();
            const auto access = body.find(std::string("access_token"));
            const auto next = body.find(std::string("refresh_token"));
            if (reply.statusCode == 200 && access != body.end() && next != body.end()) {
                result.outcome = models::RefreshOutcome::refreshed;
                result.accessToken = QString::fromStdString(access->get<std::string>());
                result.refreshToken = QString::fromStdString(next->get<std::string>());
            }
        } catch (const api::HttpError &error) {
            const int status = error.statusCode().value_or(0);
            result.outcome = status == 400 || status == 401 || status == 403
                                 ? models::RefreshOutcome::rejected
                                 : models::RefreshOutcome::transient;
        }
        flight->result = result;
        flight->done = true;
        m_flight.reset();
        co_return result;
    }

    void updateTokens(QString newAccess, QString newRefresh) override
    {
        ++updateCalls;
        access = std::move(newAccess);
        refresh = std::move(newRefresh);
    }

    QCoro::Task<> logout() override
    {
        ++logoutCalls;
        access.reset();
        refresh.reset();
        co_return;
    }

    void addBreadcrumb(const QString &message) override { breadcrumbs.append(message); }

private:
    struct Flight {
        bool done = false;
        api::TokenRefreshResult result;
    };
    std::unique_ptr<api::AuthRefreshClient> m_client;
    std::shared_ptr<Flight> m_flight;
};

} // namespace api_test
