/*
 * Answers the HTTP layer's questions about tokens from the authentication state, which is read
 * from the container on each call, so no token is cached here. Both getters give nothing unless
 * the status is authenticated, even if the state still holds tokens. Refreshing goes through the
 * coordinator, while new tokens and logout go to the notifier.
 */
#include "app/features/auth/state/auth_token_source.h"

#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/jwt.h"
#include "toolkit/async/detached.h"

namespace auth {

std::optional<QString> AuthTokenSource::accessToken() const
{
    const AuthState state = m_container.read(authStateProvider);
    if (state.status != AuthStatus::authenticated)
        return std::nullopt;
    return state.accessToken;
}

std::optional<QString> AuthTokenSource::refreshToken() const
{
    const AuthState state = m_container.read(authStateProvider);
    if (state.status != AuthStatus::authenticated)
        return std::nullopt;
    return state.refreshToken;
}

bool AuthTokenSource::expiresWithin(const QString &accessToken, std::chrono::seconds window) const
{
    // The qualifier matters: the bare name would find this member and recurse without end.
    return auth::expiresWithin(accessToken, window);
}

QCoro::Task<api::TokenRefreshResult> AuthTokenSource::refreshOnce(QString refreshToken)
{
    const auto coordinator = m_container.read(tokenRefreshCoordinatorProvider);
    const AuthState state = m_container.read(authStateProvider);
    co_return co_await coordinator->refreshOnce(refreshToken, state.user);
}

void AuthTokenSource::updateTokens(QString accessToken, QString refreshToken)
{
    toolkit::async::runDetached(
        m_container.notifier(authStateProvider).updateTokens(accessToken, refreshToken),
        QStringLiteral("[AuthState] "));
}

QCoro::Task<> AuthTokenSource::logout()
{
    auto &notifier = m_container.notifier(authStateProvider);
    // Held in the coroutine frame, so the notifier lives until logout() has ended.
    auto keep = notifier.shared_from_this();
    co_await keep->logout();
}

} // namespace auth
