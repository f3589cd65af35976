#pragma once
// A secondary window keeps no session of its own: it borrows the main window's over the channel
// "varnoset.auth_bridge", and its refreshes run in the main window's coordinator, so only one
// window ever presents a refresh token to the server.

#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/session_storage.h"
#include "app/features/auth/state/token_refresh_coordinator.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>

namespace auth {

inline constexpr char kAuthBridgeChannel[] = "varnoset.auth_bridge";

// The secondary window's side of the channel. Keeps no state.
class AuthBridge final {
public:
    explicit AuthBridge(toolkit::engine::BinaryMessenger *messenger);

    // The main window's session once its restore has ended; unreadable when it cannot be asked.
    [[nodiscard]] QCoro::Task<SessionReadResult> getSession() const;
    // One refresh in the main window; never throws (transient when it cannot be asked).
    [[nodiscard]] QCoro::Task<TokenRefreshResult> refreshSession() const;
    // The stored session belongs to the main window: both only log.
    void saveAuthData() const;
    void clearAuthData() const;

private:
    std::shared_ptr<toolkit::engine::MethodChannel> m_channel;
};

// Session storage of a secondary window: reads ask the main window, writes do nothing.
class BridgeSessionStorage final : public SecureStorageService {
public:
    explicit BridgeSessionStorage(std::shared_ptr<const AuthBridge> bridge);

    [[nodiscard]] QCoro::Task<SessionReadResult> readSession() override;
    [[nodiscard]] QCoro::Task<> saveSession(QString accessToken, QString refreshToken,
                                            models::User user) override;
    [[nodiscard]] QCoro::Task<> clear() override;
    [[nodiscard]] QCoro::Task<TokenPersistOutcome>
    updateTokens(QString accessToken, std::optional<models::User> fallbackUser,
                 QString refreshToken, std::function<bool()> stillCurrent) override;

private:
    std::shared_ptr<const AuthBridge> m_bridge;
};

// Refresh coordinator of a secondary window: every refresh is the main window's.
class BridgeRefreshCoordinator final : public TokenRefreshCoordinator {
public:
    BridgeRefreshCoordinator(std::shared_ptr<const AuthBridge> bridge,
                             std::shared_ptr<SecureStorageService> storage);

    [[nodiscard]] QCoro::Task<TokenRefreshResult>
    refreshOnce(std::optional<QString> refreshToken, std::optional<models::User> user) override;
    void invalidate() override {}

private:
    std::shared_ptr<const AuthBridge> m_bridge;
};

// Puts the bridge variants in a secondary window's environment; set it before the
// authentication state is first read.
void useAuthBridge(AuthEnvironment &environment, toolkit::engine::BinaryMessenger *messenger);

// The main window's side: answers secondary windows from this container while it lives.
class AuthBridgePrimary final {
public:
    // The container must outlive this object.
    AuthBridgePrimary(toolkit::engine::BinaryMessenger *messenger,
                      toolkit::state::Container &container);
    ~AuthBridgePrimary();
    AuthBridgePrimary(const AuthBridgePrimary &) = delete;
    AuthBridgePrimary &operator=(const AuthBridgePrimary &) = delete;

private:
    toolkit::state::Container *m_container;
    // The answering tasks reach the container only while the main window lives.
    toolkit::async::Lifetime m_lifetime;
    toolkit::engine::MethodChannel m_channel;
};

[[nodiscard]] std::unique_ptr<AuthBridgePrimary>
installPrimaryAuthBridge(toolkit::engine::BinaryMessenger *messenger,
                         toolkit::state::Container &container);

} // namespace auth
