/*
 * Lets identical GETs that overlap share one network call, and gives writes a key of their own.
 * The first GET for a key becomes the leader: it leaves a Pending entry in m_inFlight, carries the
 * key in its extras and goes on. Later ones wait on that entry until the leader's reply or error
 * releases it, or until their own time limit. With a reply they answer from a copy; otherwise each
 * goes on as a request of its own.
 */
#include "app/core/api/get_coalescing.h"

#include "app/core/api/path_match.h"
#include "app/core/api/wake.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <vector>

namespace api {

using detail::Wake;
using detail::WakeGuard;

// Shared by the map and the waiting followers. When done is true and reply is empty, the leader
// failed.
struct GetCoalescingInterceptor::Pending final {
    bool done = false;
    std::optional<ApiResponse> reply;
    std::vector<std::shared_ptr<Wake>> waiters;

    void complete(std::optional<ApiResponse> result)
    {
        // Both fields are set before any waiter fires, because a woken follower reads them to
        // choose its way on.
        done = true;
        reply = std::move(result);
        // In the order the followers started waiting.
        for (auto &waiter : std::exchange(waiters, {}))
            waiter->fire();
    }
};

std::optional<QString> coalesceKeyOf(const ApiRequest &request)
{
    // A streamed body can be read only once, so it is never shared.
    if (request.upperMethod() != QLatin1String("GET") || request.flag(flags::skipCoalesce)
        || request.responseType == ResponseType::stream)
        return std::nullopt;
    // Headers are not part of the key, so GETs that differ only there share a reply. For server
    // "s", user "u" and generation 3 the key is the encoded address followed by " s/u/3".
    QString key = request.uri().toString(QUrl::FullyEncoded);
    // A GET of another session never shares this one's reply.
    if (request.scope)
        key += QLatin1Char(' ') + request.scope->server + QLatin1Char('/') + request.scope->userId
               + QLatin1Char('/') + QString::number(request.scope->generation);
    return key;
}

GetCoalescingInterceptor::GetCoalescingInterceptor(std::chrono::milliseconds followerWait)
    : m_followerWait(followerWait)
{
}

GetCoalescingInterceptor::~GetCoalescingInterceptor() = default;

QCoro::Task<RequestStep> GetCoalescingInterceptor::onRequest(ApiRequest request)
{
    const std::optional<QString> key = coalesceKeyOf(request);
    if (!key)
        co_return RequestStep::next(std::move(request));

    const auto found = m_inFlight.constFind(*key);
    // There is no co_await between this lookup and the insert, so another GET on the same thread
    // cannot become a second leader for the key in between.
    if (found == m_inFlight.constEnd()) {
        m_inFlight.insert(*key, std::make_shared<Pending>());
        request.extras.insert(flags::coalesceLeaderKey, *key);
        co_return RequestStep::next(std::move(request));
    }

    // Held by value: releaseLeader erases the map entry before it wakes the followers, and the
    // iterator must not be used after the wait.
    std::shared_ptr<Pending> pending = *found;
    auto wake = std::make_shared<Wake>();
    WakeGuard guard{wake};
    pending->waiters.push_back(wake);
    toolkit::time::Timer limit;
    // The limit fires the same wake as the leader does, so waking alone does not tell which came
    // first; pending->done does.
    limit.start(std::chrono::duration_cast<std::chrono::microseconds>(m_followerWait),
                [wake] { wake->fire(); });
    co_await wake;
    limit.cancel();

    if (pending->done && pending->reply) {
        try {
            ApiResponse copy = *pending->reply; // the body stays shared
            // The leader's request has the leader key in its extras. With the follower's own
            // request in its place, releaseLeader finds no key on this copy and leaves the map
            // alone.
            copy.request = request;
            co_return RequestStep::answer(std::move(copy));
        } catch (const std::exception &error) {
            appLog(QStringLiteral("[GetCoalescing] Follower handoff failed: ")
                   + QString::fromUtf8(error.what()));
        }
        co_return RequestStep::next(std::move(request));
    }
    // The entry is compared by pointer because another follower may have given up earlier and a
    // new leader may have taken the key since; that newer entry must stay.
    if (!pending->done) {
        // Gave up on a slow leader; later GETs start afresh.
        if (const auto current = m_inFlight.constFind(*key);
            current != m_inFlight.constEnd() && *current == pending)
            m_inFlight.remove(*key);
    }
    co_return RequestStep::next(std::move(request));
}

void GetCoalescingInterceptor::releaseLeader(const ApiRequest &request,
                                             const std::optional<ApiResponse> &response)
{
    const QVariant key = request.extras.value(flags::coalesceLeaderKey);
    // Followers and GETs that are not shared carry no key, so the value is invalid and there is
    // nothing to release.
    if (key.typeId() != QMetaType::QString)
        return;
    const auto found = m_inFlight.find(key.toString());
    if (found == m_inFlight.end())
        return;
    std::shared_ptr<Pending> pending = *found;
    // Erased before the waiters fire, so that a GET arriving from then on starts as a new leader
    // instead of waiting on an entry that has already finished.
    m_inFlight.erase(found);
    if (!pending->done)
        pending->complete(response);
}

QCoro::Task<ReplyStep> GetCoalescingInterceptor::onResponse(ApiResponse response)
{
    // Runs before the move below, since the followers' reply is copied from this response.
    releaseLeader(response.request, response);
    co_return ReplyStep::next(std::move(response));
}

QCoro::Task<ErrorStep> GetCoalescingInterceptor::onError(HttpError error)
{
    // An error is not shared: the followers wake without a reply and each sends its own request.
    releaseLeader(error.request(), std::nullopt);
    co_return ErrorStep::next(std::move(error));
}

QString newIdempotencyKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-'));
}

const QStringList &idempotencyExemptPaths()
{
    static const QStringList paths{
        QStringLiteral("/auth/login"),    QStringLiteral("/auth/register"),
        QStringLiteral("/auth/refresh"),  QStringLiteral("/auth/logout"),
        QStringLiteral("/auth/forgot-password"), QStringLiteral("/auth/google"),
        QStringLiteral("/health"),        QStringLiteral("/chat"),
        QStringLiteral("/attachments"),   QStringLiteral("/users/me/import"),
        QStringLiteral("/graph/clicks/batch")};
    return paths;
}

QCoro::Task<RequestStep> IdempotencyKeyInterceptor::onRequest(ApiRequest request)
{
    // A key that is already set stays, so a write that is sent again with its headers keeps the
    // same one.
    if (request.isWrite() && !matchesPathPrefix(request.path, idempotencyExemptPaths())
        && !request.headers.contains(QStringLiteral("Idempotency-Key")))
        request.headers.set(QStringLiteral("Idempotency-Key"), newIdempotencyKey());
    co_return RequestStep::next(std::move(request));
}

} // namespace api
