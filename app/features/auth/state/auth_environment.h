#pragma once
// What the session code stands on and the hooks of later work (user-data reset, reminders,
// badge, windows, entity cache, offline queue). The application sets it once at start-up; tests
// set their own store and server.

#include "app/features/auth/state/secure_store.h"
#include "app/models/user.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace auth {

class SecureStorageService;
class TokenRefreshCoordinator;

// The part of the entity cache that follows the signed-in user.
class SessionCacheScope {
public:
    virtual ~SessionCacheScope() = default;
    [[nodiscard]] virtual bool hasUserScope() const = 0;
    virtual void setScope(const QString &userId) = 0;
    virtual void clearScope() = 0;
    [[nodiscard]] virtual QCoro::Task<> warmUp() = 0;
    [[nodiscard]] virtual QCoro::Task<> wipeAll() = 0;
};

struct AuthHooks {
    // At a sign-in, before the reset, with the incoming user: drops what an earlier user left
    // behind without a sign-out (a rejected refresh at boot keeps the offline queue).
    std::vector<std::function<void(const QString &userId)>> beforeSignIn;
    // Invalidates every user-data unit.
    std::vector<std::function<void()>> resetUserDataUnits;
    std::shared_ptr<SessionCacheScope> cache;
    // Sign-out side work: reminders, taskbar badge, secondary windows. Failures are logged.
    std::vector<std::function<QCoro::Task<>()>> onSignOut;
    std::function<QCoro::Task<>()> clearOfflineQueue;
    std::function<void(const QString &key)> removePreference;
    // GET "/users/me" through the user repository; throws on failure.
    std::function<QCoro::Task<models::User>()> fetchCurrentUser;
};

struct AuthEnvironment {
    // None: the keyring with the private file in the data folder as its fallback.
    std::shared_ptr<SecureStore> secureStore;
    // None: the API configuration's base URL at each call.
    std::function<QString()> baseUrl;
    // The server the unscoped older session layouts belong to; none: the built-in default.
    std::optional<QString> legacyBaseUrl;
    AuthHooks hooks;
    // A secondary window borrows the main window's session: these replace the session storage
    // and the refresh coordinator when set.
    std::shared_ptr<SecureStorageService> sessionStorage;
    std::shared_ptr<TokenRefreshCoordinator> refreshCoordinator;
};

class AuthEnvironmentNotifier final : public toolkit::state::Notifier<std::shared_ptr<const AuthEnvironment>> {
public:
    // Before anything of the session is read: the units built on it are rebuilt.
    void set(AuthEnvironment environment)
    {
        setState(std::make_shared<const AuthEnvironment>(std::move(environment)));
    }

protected:
    std::shared_ptr<const AuthEnvironment> build() override
    {
        return std::make_shared<const AuthEnvironment>();
    }
};

extern const toolkit::state::NotifierUnit<AuthEnvironmentNotifier> authEnvironmentProvider;

} // namespace auth
