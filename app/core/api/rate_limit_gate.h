#pragma once
// Holds taken after scoped 429 replies: while one lasts, matching requests are refused locally
// with a reply that looks like the server's 429.

#include "app/core/api/interceptor.h"
#include "toolkit/time/timestamp.h"

#include <QHash>
#include <QString>

#include <memory>

namespace api {

// "auth", "oauth", "ai" (for "chat"), "upload" (for "attachments"), else "api".
[[nodiscard]] QString rateLimitScopeOf(const QString &requestPath);

class RateLimitGate final {
public:
    // The one instance of the process; its holds outlive a rebuild of the client.
    [[nodiscard]] static const std::shared_ptr<RateLimitGate> &shared();

    // The refusal for a request, or none when no hold matches; clears expired holds.
    [[nodiscard]] std::optional<HttpError> check(const ApiRequest &request);
    // Takes a hold when the error is a 429 with a scope.
    void observe(const HttpError &error);
    void reset();

    [[nodiscard]] bool isHeld(const QString &key) const;

private:
    QHash<QString, toolkit::time::Timestamp> m_holds;
    QHash<QString, QString> m_scopes;
};

class RateLimitGateInterceptor final : public Interceptor {
public:
    explicit RateLimitGateInterceptor(std::shared_ptr<RateLimitGate> gate);
    QCoro::Task<RequestStep> onRequest(ApiRequest request) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

private:
    std::shared_ptr<RateLimitGate> m_gate;
};

} // namespace api
