#pragma once
// Identical GETs in flight at once share one round trip: the first goes out, the others wait
// for its reply (at most 25 s) and get a copy of it.

#include "app/core/api/interceptor.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace api {

// The full URI of a GET without "skipCoalesce", with its session scope; none for anything else.
[[nodiscard]] std::optional<QString> coalesceKeyOf(const ApiRequest &request);

class GetCoalescingInterceptor final : public Interceptor {
public:
    explicit GetCoalescingInterceptor(
        std::chrono::milliseconds followerWait = std::chrono::seconds(25));
    ~GetCoalescingInterceptor() override;

    QCoro::Task<RequestStep> onRequest(ApiRequest request) override;
    QCoro::Task<ReplyStep> onResponse(ApiResponse response) override;
    QCoro::Task<ErrorStep> onError(HttpError error) override;

    [[nodiscard]] int inFlightCount() const { return int(m_inFlight.size()); }

    struct Pending;

private:
    void releaseLeader(const ApiRequest &request, const std::optional<ApiResponse> &response);

    std::chrono::milliseconds m_followerWait;
    QHash<QString, std::shared_ptr<Pending>> m_inFlight;
};

// 32 hex digits: a version-4 UUID without its dashes.
[[nodiscard]] QString newIdempotencyKey();

// Writes to these path prefixes get no "Idempotency-Key".
[[nodiscard]] const QStringList &idempotencyExemptPaths();

class IdempotencyKeyInterceptor final : public Interceptor {
public:
    QCoro::Task<RequestStep> onRequest(ApiRequest request) override;
};

} // namespace api
