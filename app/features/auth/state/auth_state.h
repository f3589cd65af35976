#pragma once
// Whether somebody is signed in, who, and with which token pair; restored from secure storage
// without the network, refreshed only when it must be.

#include "app/core/api/http_client.h"
#include "app/features/auth/state/async_support.h"
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/session_storage.h"
#include "app/features/auth/state/token_refresh_coordinator.h"
#include "app/models/auth.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace auth {

using models::AuthState;
using models::AuthStatus;

class AuthStateNotifier final : public toolkit::state::Notifier<AuthState>,
                                public std::enable_shared_from_this<AuthStateNotifier> {
public:
    static constexpr std::chrono::seconds kBootRefreshWindow{300};
    static constexpr std::chrono::seconds kRotationCheckInterval{30};

    // Completes when the restore at boot has ended.
    [[nodiscard]] QCoro::Task<> restoreResult() const;
    [[nodiscard]] bool restoredFromStorage() const { return m_restoredFromStorage; }

    [[nodiscard]] QCoro::Task<> refreshSessionIfNeeded();
    [[nodiscard]] QCoro::Task<> checkRotationOnResume(StoredSession session);
    [[nodiscard]] QCoro::Task<> bootRefresh(QString refreshToken, QString userId);
    [[nodiscard]] QCoro::Task<> refreshCurrentUser(int attempts = 1);
    [[nodiscard]] QCoro::Task<> applyUser(models::User user);
    [[nodiscard]] QCoro::Task<> setSession(QString accessToken, QString refreshToken,
                                           models::User user);
    [[nodiscard]] QCoro::Task<> updateTokens(QString accessToken, QString refreshToken);
    [[nodiscard]] QCoro::Task<> logout();
    [[nodiscard]] QCoro::Task<> forgetStoredSession();
    void dropUnprovenCacheScope();

protected:
    AuthState build() override;

private:
    QCoro::Task<> restoreSession();
    QCoro::Task<> checkBootRefresh(StoredSession session);
    QCoro::Task<> warmUpCache();
    // Every change of who is signed in moves the window's session scope on.
    void setSignedOut();
    [[nodiscard]] std::shared_ptr<session::SessionScopeSource> scopeSource() const;
    [[nodiscard]] const AuthHooks &hooks() const;
    [[nodiscard]] std::shared_ptr<SecureStorageService> storage() const;
    [[nodiscard]] std::shared_ptr<TokenRefreshCoordinator> coordinator() const;
    [[nodiscard]] std::shared_ptr<api::HttpClient> refreshClient() const;

    SharedResult<bool> m_restore;
    std::optional<SharedResult<bool>> m_resumeCheck;
    std::optional<std::int64_t> m_lastRotationCheckMicros;
    bool m_restoredFromStorage = false;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<SecureStore>> secureStorageProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<SecureStorageService>>
    secureStorageServiceProvider;
// The bare client of "/auth/refresh" and "/auth/logout".
extern const toolkit::state::ComputedUnit<std::shared_ptr<api::HttpClient>> authRefreshClientProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<TokenRefreshCoordinator>>
    tokenRefreshCoordinatorProvider;
extern const toolkit::state::NotifierUnit<AuthStateNotifier> authStateProvider;

// Signed in: authenticated with a user and an access token.
[[nodiscard]] bool isSignedIn(const AuthState &state);

} // namespace auth
