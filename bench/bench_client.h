#pragma once
// What a bench that talks to a server of its own needs of the client: a fixed access token (the
// bench signed up itself, so nothing refreshes) and an event loop turned until a wait is over.

#include "app/core/api/access_token_source.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace bench_client {

class FixedToken final : public api::AccessTokenSource {
public:
    explicit FixedToken(QString token) : m_token(std::move(token)) {}
    std::optional<QString> accessToken() const override { return m_token; }
    std::optional<QString> refreshToken() const override { return std::nullopt; }
    bool expiresWithin(const QString &, std::chrono::seconds) const override { return false; }
    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString) override
    {
        co_return api::TokenRefreshResult{models::RefreshOutcome::rejected, {}, {}};
    }
    void updateTokens(QString, QString) override {}
    QCoro::Task<> logout() override { co_return; }

private:
    QString m_token;
};

// Turns the event loop until `done` or `limitMs` have passed.
inline void pumpUntil(const std::function<bool()> &done, qint64 limitMs = 10000)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace bench_client
