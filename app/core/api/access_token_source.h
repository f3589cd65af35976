#pragma once
// What the bearer-token interceptor needs of the signed-in session. The authentication state
// and the token refresh coordinator implement it; the api layer cannot see them directly.

#include "app/models/enums/refresh_outcome.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace api {

struct TokenRefreshResult final {
    models::RefreshOutcome outcome = models::RefreshOutcome::transient;
    // Set when the outcome is refreshed.
    QString accessToken;
    QString refreshToken;
};

class AccessTokenSource {
public:
    virtual ~AccessTokenSource() = default;

    // The authentication state as it is now; none when signed out or not held.
    [[nodiscard]] virtual std::optional<QString> accessToken() const = 0;
    [[nodiscard]] virtual std::optional<QString> refreshToken() const = 0;

    // True also when the token's expiry cannot be read.
    [[nodiscard]] virtual bool expiresWithin(const QString &accessToken,
                                             std::chrono::seconds window) const = 0;

    // One shared refresh for all concurrent callers (with the current user); never throws.
    virtual QCoro::Task<TokenRefreshResult> refreshOnce(QString refreshToken) = 0;

    // Replaces the tokens in the state and stores them; never throws.
    virtual void updateTokens(QString accessToken, QString refreshToken) = 0;

    // Signs the user out.
    virtual QCoro::Task<> logout() = 0;

    // A breadcrumb for the crash-report service ("auth" category, warning level).
    virtual void addBreadcrumb(const QString &message) { (void)message; }
};

} // namespace api
