/*
 * Checks the rules that decide whether and how a request leaves the client: path matching, holds
 * after a 429, sharing of identical GETs and idempotency keys on writes. Some tests hand made-up
 * requests straight to a gate or interceptor, with fake time where waiting matters. The others
 * send through a client to the test server and count the hits under a unique key, which shows what
 * was really sent. Holds outlive a client, so the fixture resets the gates before and after each
 * server test.
 */
#include "api_test_support.h"

#include "app/core/api/api_error.h"
#include "app/core/api/get_coalescing.h"
#include "app/core/api/path_match.h"
#include "app/core/api/rate_limit_gate.h"
#include "toolkit/log/log.h"

#include <QRegularExpression>

namespace {

using namespace api_test;
using api::ApiRequest;
using api::ApiResponse;
using api::HttpError;
using api::HttpErrorKind;
using testing_support::runTask;
using namespace std::chrono;

// The address is only a filler: these requests are inspected by a gate or interceptor and are not
// sent.
ApiRequest requestTo(const QString &path, const QString &method = QStringLiteral("GET"))
{
    ApiRequest request;
    request.method = method;
    request.path = path;
    request.baseUrl = QStringLiteral("http://127.0.0.1:1");
    return request;
}

// Builds the error that observe() takes for a 429 reply, so holds can be tested without a server.
HttpError tooMany(const QString &path, QList<QPair<QString, QString>> headers)
{
    ApiResponse reply;
    reply.statusCode = 429;
    for (const auto &[name, value] : headers)
        reply.headers.set(name, value);
    return HttpError(HttpErrorKind::badResponse, requestTo(path), QStringLiteral("429"), reply);
}

// Gives nullopt when there is no refusal, no response or no header, so a missing hold shows up as
// a failed comparison instead of reading an empty optional.
std::optional<QString> retryAfterOf(const std::optional<HttpError> &refusal)
{
    if (!refusal || !refusal->response())
        return std::nullopt;
    return refusal->response()->headers.value(QStringLiteral("retry-after"));
}

TEST(PathMatchTest, PrefixMatchesWholeSegmentsOnly)
{
    // A match must end at a "/", a "?" or the end of the path: "/chat" covers
    // "/chat/sessions/1?x=2" but not "/chatter".
    const QStringList prefixes{QStringLiteral("/chat"), QStringLiteral("/auth/login")};
    EXPECT_TRUE(api::matchesPathPrefix(QStringLiteral("/chat"), prefixes));
    EXPECT_TRUE(api::matchesPathPrefix(QStringLiteral("/chat/sessions/1?x=2"), prefixes));
    EXPECT_TRUE(api::matchesPathPrefix(QStringLiteral("/auth/login?next=/tasks"), prefixes));
    EXPECT_FALSE(api::matchesPathPrefix(QStringLiteral("/chatter"), prefixes));
    EXPECT_FALSE(api::matchesPathPrefix(QStringLiteral("/auth/login2"), prefixes));
    // Leading slashes are skipped and the query is cut off, so "//tasks/1?x" gives "tasks" and
    // "/?x=1" has no segment at all.
    EXPECT_EQ(api::firstPathSegment(QStringLiteral("//tasks/1?x")), QStringLiteral("tasks"));
    EXPECT_EQ(api::firstPathSegment(QStringLiteral("/?x=1")), QString());
}

TEST(RateLimitGateTest, ScopedHoldRefusesMatchingPathsAndCountsDown)
{
    // The gate is not given a clock, yet its countdown follows this one, so it is declared first
    // and lives through the whole test.
    toolkit::time::FakeTime time;
    api::RateLimitGate gate;
    // The scope is trimmed and lower-cased, so "AI " is held as "scope:ai". The hold covers the
    // chat paths as a group, not just the one that got the 429.
    gate.observe(tooMany(QStringLiteral("/chat/send"),
                         {{"retry-after", "12"}, {"x-ratelimit-scope", "AI "}}));
    EXPECT_TRUE(gate.isHeld(QStringLiteral("scope:ai")));

    const auto refusal = gate.check(requestTo(QStringLiteral("/chat/sessions")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(refusal->message(), QStringLiteral("Rate limited (client gate): retry in 12s"));
    EXPECT_EQ(refusal->response()->statusCode, 429);
    EXPECT_EQ(refusal->response()->headers.value(QStringLiteral("x-ratelimit-scope")),
              QStringLiteral("ai"));
    EXPECT_EQ(refusal->response()->body(), Json("Too many requests. Wait a moment and try again."));
    EXPECT_FALSE(gate.check(requestTo(QStringLiteral("/tasks"))));

    time.advance(seconds(5));
    // 12 s less the 5 s passed leaves 7.
    EXPECT_EQ(retryAfterOf(gate.check(requestTo(QStringLiteral("/chat")))), QStringLiteral("7"));
    time.advance(milliseconds(6600)); // 0.4 s left
    // 5 s and 6.6 s have passed, so 0.4 s is left. It is rounded up to 1, since "0" would invite a
    // retry while the hold still stands.
    EXPECT_EQ(retryAfterOf(gate.check(requestTo(QStringLiteral("/chat")))), QStringLiteral("1"));
    time.advance(milliseconds(400));
    // Exactly 12 s have passed: a hold with nothing left no longer refuses.
    EXPECT_FALSE(gate.check(requestTo(QStringLiteral("/chat"))));
    EXPECT_FALSE(gate.isHeld(QStringLiteral("scope:ai")));
}

TEST(RateLimitGateTest, HoldKindsFromTheReply)
{
    struct Case {
        const char *name;
        const char *path;
        QList<QPair<QString, QString>> headers;
        QString key;                 // empty: no hold
        const char *refusedPath;     // refused while held
        const char *passingPath;     // not refused
        QString expectedRetryAfter;
    };
    // The "api" scope holds every area, so a 429 on "/tasks" refuses "/notes" too. An unknown
    // scope falls back to the first path segment: "/notes/1" gives "area:notes" and leaves
    // "/tasks" free. A date in retry-after is not worked out but replaced by 30 s. A missing or
    // blank scope takes no hold.
    const Case cases[] = {
        {"apiHoldsEverything", "/tasks", {{"retry-after", "3"}, {"x-ratelimit-scope", "api"}},
         "scope:api", "/notes", nullptr, "3"},
        {"unknownScopeHoldsTheArea", "/notes/1", {{"retry-after", "4"}, {"x-ratelimit-scope", "burst"}},
         "area:notes", "/notes", "/tasks", "4"},
        {"httpDateHolds30s", "/tasks", {{"retry-after", "Wed, 21 Oct 2026 07:28:00 GMT"},
                                         {"x-ratelimit-scope", "api"}},
         "scope:api", "/tasks", nullptr, "30"},
        {"noScopeNoHold", "/tasks", {{"retry-after", "5"}}, QString(), nullptr, "/tasks", QString()},
        {"blankScopeNoHold", "/tasks", {{"retry-after", "5"}, {"x-ratelimit-scope", " "}}, QString(),
         nullptr, "/tasks", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::time::FakeTime time;
        api::RateLimitGate gate;
        // Has to exist before observe(), which writes the line checked below.
        toolkit::log::Capture log;
        gate.observe(tooMany(QString::fromUtf8(c.path), c.headers));
        if (c.key.isEmpty()) {
            EXPECT_TRUE(log.contains(QStringLiteral("[RateLimitGate] scope-less 429 on /tasks: "
                                                    "contention, not a lockout; no hold taken")));
        } else {
            EXPECT_TRUE(gate.isHeld(c.key));
            const auto refusal = gate.check(requestTo(QString::fromUtf8(c.refusedPath)));
            EXPECT_EQ(retryAfterOf(refusal), c.expectedRetryAfter);
        }
        if (c.passingPath) {
            EXPECT_FALSE(gate.check(requestTo(QString::fromUtf8(c.passingPath))));
        }
        // In the rows whose hold covers "/notes", the check below passes only because reset()
        // dropped the hold.
        gate.reset();
        EXPECT_FALSE(gate.check(requestTo(QStringLiteral("/notes"))));
    }
}

TEST(RateLimitGateTest, UnknownScopeIsEchoedInTheRefusal)
{
    toolkit::time::FakeTime time;
    api::RateLimitGate gate;
    // The hold is kept by area, but the refusal still names the server's scope, lower-cased from
    // "Burst" to "burst".
    gate.observe(tooMany(QStringLiteral("/notes"), {{"retry-after", "9"}, {"x-ratelimit-scope", "Burst"}}));
    const auto refusal = gate.check(requestTo(QStringLiteral("/notes/2")));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->response()->headers.value(QStringLiteral("x-ratelimit-scope")),
              QStringLiteral("burst"));
}

class RateLimitClientTest : public ApiServerTest {};

TEST_F(RateLimitClientTest, ScopedServer429HoldsTheScopeAcrossRebuildAndIsNotRetried)
{
    const QString key = uniqueKey();
    {
        // The query tells the test route what to answer: the status, and a reply header for each
        // "h_" entry.
        auto client = sharedClient();
        const HttpError first = expectHttpError(client->get(respondPath(
            key, QStringLiteral("status=429&h_retry-after=20&h_x-ratelimit-scope=api"))));
        EXPECT_EQ(first.statusCode(), 429);
        EXPECT_EQ(hitCount(key), 1); // never retried
    }
    auto rebuilt = sharedClient();
    // This path asks for no error, so the server would answer 200. A 429 can only come from the
    // hold, which therefore does not belong to the client that was destroyed.
    const HttpError refused = expectHttpError(rebuilt->get(respondPath(key)));
    EXPECT_EQ(refused.statusCode(), 429);
    EXPECT_TRUE(refused.message().startsWith(QStringLiteral("Rate limited (client gate)")));
    // hits() reads through a bare HttpClient rather than createApiClient(), so the "api" hold does
    // not refuse the count itself.
    EXPECT_EQ(hitCount(key), 1);
    const auto record = api::ApiRequestError::fromTransportError(refused);
    EXPECT_EQ(record.message(), QStringLiteral("Too many requests. Wait a moment and try again."));
    EXPECT_FALSE(record.isContention());

    // Ends the 20 s hold without waiting; the same client then gets through.
    api::resetRequestGates();
    EXPECT_EQ(runTask(rebuilt->get(respondPath(key))).statusCode, 200);
}

TEST_F(RateLimitClientTest, ScopelessServer429TakesNoHoldAndIsNotRetried)
{
    auto client = sharedClient();
    const QString key = uniqueKey();
    const HttpError error = expectHttpError(
        client->get(respondPath(key, QStringLiteral("fail=1&fail_status=429&h_retry-after=5"))));
    EXPECT_TRUE(api::ApiRequestError::fromTransportError(error).isContention());
    EXPECT_EQ(hitCount(key), 1);
    // Sent with neither a wait nor a reset, although retry-after said 5 s, so success proves that
    // no hold was taken.
    EXPECT_EQ(runTask(client->get(respondPath(key))).statusCode, 200);
    EXPECT_EQ(hitCount(key), 2);
}

class CoalescingTest : public ApiServerTest {};

TEST_F(CoalescingTest, IdenticalGetsInFlightShareOneRoundTrip)
{
    auto client = sharedClient();
    const QString key = uniqueKey();
    // The delay keeps the first request in flight while the others are started; a GET sent after
    // the reply would make its own round trip.
    const QString path = respondPath(key, QStringLiteral("delay_ms=150"));
    api::RequestOptions skip;
    skip.extras.insert(api::flags::skipCoalesce, true);
    std::vector<QCoro::Task<ApiResponse>> running;
    for (int i = 0; i < 3; ++i)
        running.push_back(client->get(path));
    running.push_back(client->get(path, skip));
    running.push_back(client->get(respondPath(key, QStringLiteral("delay_ms=150&other=1"))));
    // All replies are kept until the end because bodies are compared by address, and a freed
    // body's address could be used again.
    std::vector<ApiResponse> replies;
    for (auto &task : running)
        replies.push_back(runTask(std::move(task)));

    EXPECT_EQ(hitCount(key), 3); // one shared, the skipCoalesce one, the other query
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(replies[i].statusCode, 200);
        EXPECT_EQ(&replies[i].body(), &replies[0].body()); // the same body, not a copy
        // The key that ties a follower to its leader is internal and must not show in the reply's
        // request.
        EXPECT_EQ(replies[i].request.extras.value(api::flags::coalesceLeaderKey), QVariant());
    }
    EXPECT_NE(&replies[3].body(), &replies[0].body());
}

TEST_F(CoalescingTest, FollowersOfAFailedLeaderSendTheirOwn)
{
    auto client = sharedClient();
    const QString key = uniqueKey();
    api::RequestOptions noRetry;
    // Without this the leader's 500 could be retried, and the hit count would no longer be just
    // the leader's and the follower's.
    noRetry.extras.insert(api::flags::skipRetry, true);
    // "fail=1" fails the first hit alone, so the follower's own request succeeds. A leader's
    // failure is not passed on to those who waited for it.
    const QString path = respondPath(key, QStringLiteral("delay_ms=100&fail=1&fail_status=500"));
    auto leader = client->get(path, noRetry);
    auto follower = client->get(path, noRetry);
    EXPECT_EQ(expectHttpError(std::move(leader)).statusCode(), 500);
    EXPECT_EQ(runTask(std::move(follower)).statusCode, 200);
    EXPECT_EQ(hitCount(key), 2);
}

TEST_F(CoalescingTest, FollowerGivesUpOnASlowLeader)
{
    toolkit::time::FakeTime time;
    // Built by hand as the only interceptor, so the test can read inFlightCount() and nothing else
    // changes the requests.
    auto coalescing = std::make_shared<api::GetCoalescingInterceptor>();
    api::HttpClient client(api::BaseOptions{baseUrl(), {}, {}, {}, {}}, {coalescing});
    const QString key = uniqueKey();
    const QString path = respondPath(key, QStringLiteral("delay_ms=400&delay_first=1"));
    auto leader = client.get(path);
    auto follower = client.get(path);
    EXPECT_EQ(coalescing->inFlightCount(), 1);
    // The leader must have reached the server before time moves on, or the follower's request
    // could arrive first and take both the delay and hit number 1.
    ASSERT_TRUE(testing_support::waitUntil([&] { return hitCount(key) == 1; }));
    // Fake time jumps 25 s while the real reply is still held back by 400 ms. The follower stops
    // waiting and the entry is dropped at once, so new GETs no longer join this leader.
    time.advance(seconds(25));
    EXPECT_EQ(coalescing->inFlightCount(), 0);
    // The follower went by itself and is not delayed; the leader's reply completes nothing.
    EXPECT_EQ(runTask(std::move(follower)).body()["hits"], 2);
    EXPECT_EQ(runTask(std::move(leader)).body()["hits"], 1);
    // Hit 3 shows that a later GET starts its own round trip, with a new entry that goes away when
    // its reply is in.
    auto late = client.get(path);
    EXPECT_EQ(coalescing->inFlightCount(), 1);
    EXPECT_EQ(runTask(std::move(late)).body()["hits"], 3);
    EXPECT_EQ(coalescing->inFlightCount(), 0);
}

TEST(IdempotencyKeyTest, WritesGetAKeyExceptExemptPaths)
{
    struct Case {
        const char *method;
        const char *path;
        bool keyed;
    };
    // The method is matched in any case, as "patch" shows, and exempt paths by whole segments, so
    // "/chatter" gets a key although "/chat" is exempt. "/auth/google/start" is exempt here,
    // unlike for the bearer token.
    const Case cases[] = {{"POST", "/tasks", true},          {"patch", "/tasks/1", true},
                          {"DELETE", "/notes/2", true},      {"PUT", "/areas/3", true},
                          {"GET", "/tasks", false},          {"POST", "/chat/sessions/1", false},
                          {"POST", "/auth/login", false},    {"POST", "/auth/google/start", false},
                          {"POST", "/chatter", true},        {"POST", "/graph/clicks/batch", false}};
    api::IdempotencyKeyInterceptor interceptor;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const api::RequestStep step = runTask(
            interceptor.onRequest(requestTo(QString::fromUtf8(c.path), QString::fromUtf8(c.method))));
        const auto key = step.request->headers.value(QStringLiteral("Idempotency-Key"));
        EXPECT_EQ(key.has_value(), c.keyed);
        if (key) {
            EXPECT_EQ(key->size(), 32);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(*key).hasMatch());
        }
    }
    ApiRequest own = requestTo(QStringLiteral("/tasks"), QStringLiteral("POST"));
    // A key set by the caller must stay, so that a write the caller repeats can be recognised as
    // the same one. The lower-case spelling shows that the header is found whatever its case.
    own.headers.set(QStringLiteral("idempotency-key"), QStringLiteral("mine"));
    const api::RequestStep kept = runTask(interceptor.onRequest(own));
    EXPECT_EQ(kept.request->headers.value(QStringLiteral("Idempotency-Key")), QStringLiteral("mine"));
    EXPECT_NE(api::newIdempotencyKey(), api::newIdempotencyKey());
}

} // namespace
