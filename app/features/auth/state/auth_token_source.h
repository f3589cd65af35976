#pragma once
// The authentication state and the refresh coordinator as the bearer-token interceptor sees
// them.

#include "app/core/api/access_token_source.h"
#include "toolkit/state/state.h"

namespace auth {

class AuthTokenSource final : public api::AccessTokenSource {
public:
    // The client's requests may keep this source past the window's container; the interceptor
    // calls it only for a request whose session scope is current, and the scope is closed when
    // the container goes.
    explicit AuthTokenSource(toolkit::state::Container &container) : m_container(container) {}

    [[nodiscard]] std::optional<QString> accessToken() const override;
    [[nodiscard]] std::optional<QString> refreshToken() const override;
    [[nodiscard]] bool expiresWithin(const QString &accessToken,
                                     std::chrono::seconds window) const override;
    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString refreshToken) override;
    void updateTokens(QString accessToken, QString refreshToken) override;
    QCoro::Task<> logout() override;

private:
    toolkit::state::Container &m_container;
};

} // namespace auth
