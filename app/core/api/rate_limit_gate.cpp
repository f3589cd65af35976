/*
 * Holds back requests after a 429 reply until the wait it named is over. The interceptor's error
 * step passes failures to observe(), which records a hold under a scope or area key; its request
 * step asks check(), which refuses a request while a hold applies to it. Both maps share their
 * keys: one has the end of the hold, the other the scope the reply named.
 */
#include "app/core/api/rate_limit_gate.h"

#include "app/core/api/path_match.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace api {
namespace {

const QStringList &knownScopes()
{
    // Should contain every value rateLimitScopeOf returns: a scope missing here is held by area
    // only, not for all paths of that scope.
    static const QStringList scopes{QStringLiteral("api"), QStringLiteral("ai"),
                                    QStringLiteral("auth"), QStringLiteral("upload"),
                                    QStringLiteral("oauth")};
    return scopes;
}

// Whole seconds, or none when absent or not a whole number.
std::optional<qint64> wholeSeconds(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    bool ok = false;
    // Signed numbers parse too, so zero and negative values reach the caller, which has to deal
    // with them.
    const qint64 value = header->trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

QString rateLimitScopeOf(const QString &requestPath)
{
    const QString segment = firstPathSegment(requestPath);
    if (segment == QLatin1String("auth"))
        return QStringLiteral("auth");
    if (segment == QLatin1String("oauth"))
        return QStringLiteral("oauth");
    if (segment == QLatin1String("chat"))
        return QStringLiteral("ai");
    if (segment == QLatin1String("attachments"))
        return QStringLiteral("upload");
    return QStringLiteral("api");
}

const std::shared_ptr<RateLimitGate> &RateLimitGate::shared()
{
    // One gate for the whole process, created on first use, so clients given this one share their
    // holds.
    static const auto gate = std::make_shared<RateLimitGate>();
    return gate;
}

std::optional<HttpError> RateLimitGate::check(const ApiRequest &request)
{
    const QString path = request.pathWithoutQuery();
    // The keys that can hold this request: "/chat/x" gives "area:chat", "scope:ai" and
    // "scope:api", while "/tasks/5" gives "area:tasks" and "scope:api". A hold on "scope:api" thus
    // stops every request.
    QStringList keys{QStringLiteral("area:") + firstPathSegment(path),
                     QStringLiteral("scope:") + rateLimitScopeOf(path)};
    if (!keys.contains(QStringLiteral("scope:api")))
        keys.append(QStringLiteral("scope:api"));

    const toolkit::time::Timestamp now = toolkit::time::clock().now();
    std::optional<QString> heldBy;
    toolkit::time::Timestamp latest;
    for (const QString &key : keys) {
        const auto found = m_holds.constFind(key);
        if (found == m_holds.constEnd())
            continue;
        // Expired holds are dropped here, when a request next asks about them. Both maps lose the
        // key together, and the iterator is not used after the removal.
        if (now.microsecondsUntil(*found) < 1) {
            m_holds.remove(key);
            m_scopes.remove(key);
            continue;
        }
        // The hold that ends last wins, since the request has to outwait them all. The value of
        // latest counts only once heldBy is set.
        if (!heldBy || found->isAfter(latest)) {
            heldBy = key;
            latest = *found;
        }
    }
    if (!heldBy)
        return std::nullopt;

    // Rounded down to whole seconds but never below 1: 2.9 s left gives 2, and 0.4 s gives 1.
    const qint64 seconds = std::max<qint64>(1, now.microsecondsUntil(latest) / 1000000);
    // Shaped like a 429 from the server, with the same headers observe() reads, so callers handle
    // both refusals alike.
    ApiResponse reply;
    reply.request = request;
    reply.statusCode = 429;
    reply.data = Json("Too many requests. Wait a moment and try again.");
    reply.headers.set(QStringLiteral("retry-after"), QString::number(seconds));
    if (const auto scope = m_scopes.constFind(*heldBy); scope != m_scopes.constEnd())
        reply.headers.set(QStringLiteral("x-ratelimit-scope"), *scope);
    return HttpError(HttpErrorKind::badResponse, request,
                     QStringLiteral("Rate limited (client gate): retry in ")
                         + QString::number(seconds) + QLatin1Char('s'),
                     std::move(reply));
}

void RateLimitGate::observe(const HttpError &error)
{
    if (!error.response() || error.response()->statusCode != 429)
        return;
    const ApiResponse &reply = *error.response();
    const QString area = firstPathSegment(error.request().pathWithoutQuery());
    std::optional<qint64> seconds = wholeSeconds(reply.headers.value(QStringLiteral("retry-after")));
    // A missing, non-numeric (a date, say), zero or negative retry-after falls back to 30 seconds.
    if (!seconds || *seconds <= 0)
        seconds = 30;
    const QString scope =
        reply.headers.value(QStringLiteral("x-ratelimit-scope")).value_or(QString()).trimmed().toLower();
    if (scope.isEmpty()) {
        appLog(QStringLiteral("[RateLimitGate] scope-less 429 on /") + area
               + QStringLiteral(": contention, not a lockout; no hold taken"));
        return;
    }
    // A known scope is held as a whole. An unknown one holds only the area that was hit: scope
    // "burst" on "/tasks/5" is stored under "area:tasks".
    const QString key = knownScopes().contains(scope) ? QStringLiteral("scope:") + scope
                                                      : QStringLiteral("area:") + area;
    // A new 429 replaces the hold under the same key, whether it ends later or sooner.
    m_holds.insert(key, toolkit::time::clock().now().addSeconds(*seconds));
    m_scopes.insert(key, scope);
    appLog(QStringLiteral("[RateLimitGate] 429 on /") + area + QStringLiteral(", holding ") + key
           + QStringLiteral(" for ") + QString::number(*seconds) + QLatin1Char('s'));
}

void RateLimitGate::reset()
{
    m_holds.clear();
    m_scopes.clear();
}

bool RateLimitGate::isHeld(const QString &key) const
{
    // Does not look at the clock: an expired hold still counts until check() or reset() removes
    // it.
    return m_holds.contains(key);
}

RateLimitGateInterceptor::RateLimitGateInterceptor(std::shared_ptr<RateLimitGate> gate)
    : m_gate(std::move(gate))
{
}

QCoro::Task<RequestStep> RateLimitGateInterceptor::onRequest(ApiRequest request)
{
    // Failed without callFollowingErrorSteps, so the refusal skips the error steps and is not
    // observed as a fresh 429, which would renew the hold.
    if (auto refusal = m_gate->check(request))
        co_return RequestStep::fail(std::move(*refusal));
    co_return RequestStep::next(std::move(request));
}

QCoro::Task<ErrorStep> RateLimitGateInterceptor::onError(HttpError error)
{
    // Only watches: the error goes on unchanged, whatever its status.
    m_gate->observe(error);
    co_return ErrorStep::next(std::move(error));
}

} // namespace api
