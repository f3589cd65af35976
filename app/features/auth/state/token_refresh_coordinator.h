#pragma once
// The only caller of "/auth/refresh": one refresh at a time, the stored refresh token preferred
// over the caller's, a rejected token remembered for 300 s, and the new pair written through a
// serial chain of retried writes that stop as soon as their session is over.

#include "app/core/api/access_token_source.h"
#include "app/features/auth/state/async_support.h"
#include "app/features/auth/state/jwt.h"
#include "app/features/auth/state/session_storage.h"
#include "app/models/user.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>

namespace api {
class HttpClient;
}

namespace auth {

using TokenRefreshResult = api::TokenRefreshResult;
using models::RefreshOutcome;

// "refreshed", "rejected" or "transient".
[[nodiscard]] QString refreshOutcomeName(RefreshOutcome outcome);

class TokenRefreshCoordinator : public std::enable_shared_from_this<TokenRefreshCoordinator> {
public:
    static constexpr std::chrono::seconds kRejectionMemory{300};
    static constexpr int kPersistAttempts = 15;

    TokenRefreshCoordinator(std::shared_ptr<api::HttpClient> refreshClient,
                            std::shared_ptr<SecureStorageService> storage);
    virtual ~TokenRefreshCoordinator() = default;
    TokenRefreshCoordinator(const TokenRefreshCoordinator &) = delete;
    TokenRefreshCoordinator &operator=(const TokenRefreshCoordinator &) = delete;

    // Never throws. Concurrent callers of one session share one request. A refresh whose session
    // ended while it ran answers transient without tokens: its pair belongs to nobody now.
    [[nodiscard]] virtual QCoro::Task<TokenRefreshResult>
    refreshOnce(std::optional<QString> refreshToken, std::optional<models::User> user);
    // A new session begins (sign-in, sign-out, rejected boot refresh).
    virtual void invalidate();

    [[nodiscard]] std::uint64_t sessionGeneration() const { return m_sessionGeneration; }
    [[nodiscard]] bool refreshInFlight() const { return m_inFlight.has_value(); }

private:
    QCoro::Task<> runFlight(SharedResult<TokenRefreshResult> flight,
                            std::optional<QString> refreshToken, std::optional<models::User> user);
    QCoro::Task<TokenRefreshResult> refresh(std::optional<QString> refreshToken,
                                            std::optional<models::User> user);
    QCoro::Task<std::optional<StoredSession>> readStoredSession();
    QCoro::Task<TokenRefreshResult> requestRefresh(QString refreshToken, std::uint64_t generation,
                                                   std::optional<models::User> user,
                                                   std::optional<QString> userId,
                                                   bool secondLookAllowed);
    QCoro::Task<TokenRefreshResult> recheckRotation(QString refreshToken, std::uint64_t generation,
                                                    std::optional<models::User> user,
                                                    std::optional<QString> userId);
    QCoro::Task<> persistTokens(QString accessToken, std::uint64_t generation,
                                std::optional<models::User> user, QString refreshToken);
    QCoro::Task<TokenPersistOutcome> persistChained(QString accessToken, std::uint64_t generation,
                                                    std::optional<models::User> user,
                                                    QString refreshToken);
    QCoro::Task<TokenPersistOutcome> writeTokens(QString accessToken, std::uint64_t generation,
                                                 std::optional<models::User> user,
                                                 QString refreshToken);
    static QCoro::Task<> retryPersist(std::weak_ptr<TokenRefreshCoordinator> weak,
                                      QString accessToken, std::uint64_t generation,
                                      std::optional<models::User> user, QString refreshToken,
                                      toolkit::async::Lifetime::Guard latestWrite);
    [[nodiscard]] bool remembersRejection(const QString &refreshToken) const;

    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<SecureStorageService> m_storage;
    std::optional<SharedResult<TokenRefreshResult>> m_inFlight;
    std::uint64_t m_inFlightGeneration = 0;
    std::uint64_t m_sessionGeneration = 0;
    toolkit::async::Lifetime m_writes; // renewed with each persist: an older one's retries stop
    SharedResult<bool> m_writeChain;
    std::optional<QString> m_lastRejected;
    std::optional<std::int64_t> m_rejectedAtMicros;
};

} // namespace auth
