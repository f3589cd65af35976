#pragma once
// Shared pieces of the session tests: an in-memory store that can be told to fail, tokens made
// by hand, and real accounts on the loopback server.

#include "app/core/sync/connectivity_service.h"
#include "app/features/auth/state/secure_store.h"
#include "app/models/user.h"
#include "tests/support/event_loop.h"
#include "toolkit/json/json.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QCoreApplication>
#include <QUrl>

#include <map>

namespace auth_testing {

using toolkit::json::Json;

// A connectivity check that never answers, as on a machine without a network service.
class NeverOnline final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return std::nullopt; }
    void onChange(OnChange) override {}
};

// Keys and values in memory. Each fail counter makes that many next calls throw.
class MemorySecureStore final : public auth::SecureStore {
public:
    std::map<QString, QString> values;
    int failReads = 0;
    int failWrites = 0;
    bool readsAlwaysFail = false;
    int writeCount = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (readsAlwaysFail || failReads > 0) {
            if (failReads > 0)
                --failReads;
            throw auth::SecureStoreError(QStringLiteral("keyring locked"));
        }
        const auto it = values.find(key);
        if (it == values.end())
            co_return std::nullopt;
        co_return std::optional<QString>(it->second); // a copy: co_return moves from lvalues
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        if (failWrites > 0) {
            --failWrites;
            throw auth::SecureStoreError(QStringLiteral("keyring refused the write"));
        }
        ++writeCount;
        values[key] = value;
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        values.erase(key);
        co_return;
    }
};

// Replies deleted later still hold timers of the clock that was current when they started.
inline void drainDeferredDeletes()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

inline QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned token with the given payload text; the client never checks signatures.
inline QString tokenWithPayload(const QByteArray &payload)
{
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + QLatin1Char('.') + base64Url(payload)
           + QStringLiteral(".c2ln");
}

inline QString tokenFor(const QString &userId, std::int64_t expSeconds)
{
    Json payload = {{"sub", userId.toStdString()}, {"exp", expSeconds}};
    return tokenWithPayload(toolkit::json::dumpBytes(payload));
}

inline models::User sampleUser(const QString &id)
{
    models::User user;
    user.id = id;
    user.email = id + QStringLiteral("@example.test");
    user.displayName = QStringLiteral("User ") + id;
    user.timezone = QStringLiteral("UTC");
    return user;
}

inline Json sessionBlob(const QString &access, const QString &refresh, const models::User &user)
{
    return Json{{"access_token", access.toStdString()},
                {"refresh_token", refresh.toStdString()},
                {"user", models::toJson(user)}};
}

struct Account {
    QString accessToken;
    QString refreshToken;
    models::User user;
};

struct PlainReply {
    int status = 0;
    Json body;
};

inline QCoro::Task<PlainReply> postJson(QUrl base, QString path, Json body)
{
    static QNetworkAccessManager *network = new QNetworkAccessManager(qApp);
    QUrl url = base;
    url.setPath(path);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *reply = network->post(request, toolkit::json::dumpBytes(body));
    co_await reply;
    // Resumed inside the reply's own signal: it may only be deleted later.
    reply->deleteLater();
    PlainReply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = toolkit::json::tryParse(reply->readAll()).value_or(Json());
    co_return out;
}

// Registers and signs in through plain HTTP, as the sign-in screen would.
inline Account registerAndLogin(const QUrl &base, const QString &email)
{
    const Json credentials = {{"email", email.toStdString()}, {"password", "correct horse 42"}};
    Json registration = credentials;
    registration["display_name"] = "Tester";
    const PlainReply registered =
        testing_support::runTask(postJson(base, QStringLiteral("/auth/register"), registration));
    if (registered.status != 201)
        throw std::runtime_error("register failed: " + std::to_string(registered.status));
    const PlainReply login =
        testing_support::runTask(postJson(base, QStringLiteral("/auth/login"), credentials));
    if (login.status != 200)
        throw std::runtime_error("login failed: " + std::to_string(login.status));
    return Account{QString::fromStdString(login.body["access_token"].get<std::string>()),
                   QString::fromStdString(login.body["refresh_token"].get<std::string>()),
                   models::fromJson<models::User>(login.body["user"])};
}

// The server's answer to a refresh with this token (200 rotates it).
inline int refreshStatus(const QUrl &base, const QString &refreshToken)
{
    return testing_support::runTask(postJson(base, QStringLiteral("/auth/refresh"),
                                             Json{{"refresh_token", refreshToken.toStdString()}}))
        .status;
}

} // namespace auth_testing
