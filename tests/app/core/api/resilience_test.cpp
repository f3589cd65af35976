/*
 * Checks how the client copes with a failing server: the circuit breaker, the queue for refused
 * writes, and retries with backoff. The rules are first tested as plain functions on errors built
 * by hand, then through a real client against the test server with only the interceptor under test
 * in its chain. The last tests use the shared client, where these parts work together. Time is
 * fake throughout the client tests, so open periods and backoffs pass only when a test or drive()
 * advances them, and the server's hit count shows how many tries were really sent.
 */
#include "api_test_support.h"

#include "app/core/api/api_error.h"
#include "app/core/api/offline_write_queue.h"
#include "app/core/api/retry_interceptor.h"

#include <QRegularExpression>

namespace {

using namespace api_test;
using api::ApiRequest;
using api::ApiResponse;
using api::CircuitBreaker;
using api::HttpError;
using api::HttpErrorKind;
using models::CircuitState;
using testing_support::runTask;
using namespace std::chrono;

// Runs the task, moving fake time on whenever the next timer is a backoff (3 s or less away);
// the client's own time-outs (8 s and more) are left alone. Adds the time moved to waited.
ApiResponse drive(toolkit::time::FakeTime &time, QCoro::Task<ApiResponse> task,
                  milliseconds *waited = nullptr)
{
    std::optional<ApiResponse> value;
    std::exception_ptr error;
    bool done = false;
    // The closure has a name because the coroutine reaches its captures through it and must not
    // outlive it. Errors are stored and rethrown by the caller, so that the loop below always sees
    // done.
    auto body = [&]() -> QCoro::Task<> {
        try {
            value = co_await std::move(task);
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto running = body();
    const bool finished = testing_support::waitUntil([&] {
        // Microseconds until the next fake timer; a negative value is skipped as nothing to wait
        // for. The longest backoff these tests reach is 2 s plus a quarter, so 2.5 s, which stays
        // under the 3 s limit, while a receive time-out of 20 s is never triggered by accident.
        const std::int64_t due = time.nextDueIn();
        if (!done && due >= 0 && due <= 3'000'000) {
            if (waited)
                *waited += duration_cast<milliseconds>(microseconds(due));
            time.advance(microseconds(due));
        }
        return done;
    });
    // This is not an HttpError, so driveError() does not mistake a hanging task for the failure it
    // expects.
    if (!finished)
        throw std::runtime_error("task did not finish");
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

HttpError driveError(toolkit::time::FakeTime &time, QCoro::Task<ApiResponse> task)
{
    try {
        drive(time, std::move(task));
        // FAIL() cannot be used in a function that returns a value, so the failure is recorded and
        // a placeholder error is returned for the caller to go on with.
        ADD_FAILURE() << "expected an error";
    } catch (const HttpError &error) {
        return error;
    }
    return HttpError(HttpErrorKind::unknown, ApiRequest());
}

// Builds an error as the client would report it, without any network. A status of 0 means that no
// reply came at all, and keyed adds the header that makes a write repeatable.
HttpError failure(HttpErrorKind kind, int status = 0, const QString &method = "GET",
                  bool keyed = false)
{
    ApiRequest request;
    request.method = method;
    request.path = QStringLiteral("/tasks");
    if (keyed)
        request.headers.set(QStringLiteral("Idempotency-Key"), QStringLiteral("k"));
    std::optional<ApiResponse> reply;
    if (status) {
        reply.emplace();
        reply->statusCode = status;
    }
    return HttpError(kind, request, QString(), reply);
}

TEST(CircuitBreakerTest, OpensOnTheFifthFailureAndClosesAfterThreeTrialSuccesses)
{
    toolkit::time::FakeTime time;
    CircuitBreaker breaker;
    // Four failures are one short of the limit. The success after them sets the count back to 0,
    // so five more are needed to open the breaker.
    for (int i = 0; i < 4; ++i)
        breaker.recordFailure();
    breaker.recordSuccess();
    EXPECT_EQ(breaker.state(), CircuitState::closed);
    EXPECT_EQ(breaker.failureCount(), 0);

    for (int i = 0; i < 5; ++i)
        breaker.recordFailure();
    EXPECT_EQ(breaker.state(), CircuitState::open);
    EXPECT_FALSE(breaker.allowRequest());
    breaker.recordSuccess(); // ignored while open
    // The open period is 30 s: after 29 s requests are still refused, and the one second more
    // moves the breaker to half open.
    time.advance(seconds(29));
    EXPECT_FALSE(breaker.allowRequest());
    time.advance(seconds(1));
    EXPECT_EQ(breaker.state(), CircuitState::halfOpen);

    breaker.recordFailure(); // a trial failure opens it again at once
    EXPECT_EQ(breaker.state(), CircuitState::open);
    // The failed trial started a new open period, so the full 30 s have to pass again.
    time.advance(seconds(30));
    EXPECT_TRUE(breaker.allowRequest());
    breaker.recordSuccess();
    breaker.recordSuccess();
    // Two successful trials are not enough; the third one closes the breaker.
    EXPECT_EQ(breaker.state(), CircuitState::halfOpen);
    breaker.recordSuccess();
    EXPECT_EQ(breaker.state(), CircuitState::closed);
    EXPECT_EQ(breaker.failureCount(), 0);
}

TEST(CircuitBreakerTest, CountedFailures)
{
    EXPECT_TRUE(api::isBreakerFailure(failure(HttpErrorKind::connectTimeout)));
    EXPECT_TRUE(api::isBreakerFailure(failure(HttpErrorKind::receiveTimeout)));
    EXPECT_TRUE(api::isBreakerFailure(failure(HttpErrorKind::connectionError)));
    // Among replies, a server error such as 503 counts. A 404 or 409 shows that the server is
    // working, so it does not, and neither does a request that was cancelled.
    EXPECT_TRUE(api::isBreakerFailure(failure(HttpErrorKind::badResponse, 503)));
    EXPECT_FALSE(api::isBreakerFailure(failure(HttpErrorKind::badResponse, 404)));
    EXPECT_FALSE(api::isBreakerFailure(failure(HttpErrorKind::badResponse, 409)));
    EXPECT_FALSE(api::isBreakerFailure(failure(HttpErrorKind::cancel)));
    EXPECT_FALSE(api::isBreakerFailure(failure(HttpErrorKind::unknown)));
}

// Queues every write except those below "/chat".
class RecordingQueue final : public api::OfflineWriteQueue {
public:
    [[nodiscard]] bool isOfflineQueueable(const ApiRequest &request) const override
    {
        return request.isWrite() && !request.path.startsWith(QLatin1String("/chat"));
    }
    // Returns the error that the caller of the refused write receives, so a queued write still
    // ends in an exception, but one that isOfflineQueued() can tell apart.
    HttpError enqueueOfflineWrite(const ApiRequest &request) override
    {
        queued.append(request.path);
        return HttpError::offlineQueued(request);
    }
    QStringList queued;
};

class BreakerClientTest : public ApiServerTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before its baseUrl() is used below.
        ApiServerTest::SetUp();
        queue = std::make_shared<RecordingQueue>();
        shared = std::make_shared<CircuitBreaker>();
        breaker = std::make_shared<api::CircuitBreakerInterceptor>(shared, queue);
        // The breaker is the only interceptor, so nothing retries and each allowed call is exactly
        // one hit on the server.
        client = std::make_unique<api::HttpClient>(api::apiClientOptions(baseUrl()),
                                                   std::vector<std::shared_ptr<api::Interceptor>>{breaker});
    }
    // Members are built before SetUp() runs, so fake time is already in place when the breakers
    // are made, and as the first member it is destroyed last.
    toolkit::time::FakeTime time;
    std::shared_ptr<RecordingQueue> queue;
    std::shared_ptr<CircuitBreaker> shared;
    std::shared_ptr<api::CircuitBreakerInterceptor> breaker;
    std::unique_ptr<api::HttpClient> client;
};

TEST_F(BreakerClientTest, FiveServerErrorsOpenOnlyThatSegmentForThirtySeconds)
{
    const QString key = uniqueKey();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expectHttpError(client->get(respondPath(key, "status=503"))).statusCode(), 503);
    // Breakers are kept per first path segment, so a path that was never requested finds the same
    // breaker as the failing one.
    EXPECT_EQ(breaker->breakerFor(QStringLiteral("/_test/x")).state(), CircuitState::open);

    const HttpError refused = expectHttpError(client->get(respondPath(key)));
    // A refusal has the kind cancel and carries a CircuitOpenException. The wait it reports is the
    // full 30 s, because fake time has not moved since the breaker opened.
    EXPECT_EQ(refused.kind(), HttpErrorKind::cancel);
    ASSERT_NE(refused.objectAs<models::CircuitOpenException>(), nullptr);
    EXPECT_EQ(refused.objectAs<models::CircuitOpenException>()->retryAfter(), seconds(30));
    EXPECT_TRUE(api::ApiRequestError::fromTransportError(refused).isServiceUnavailable());
    EXPECT_EQ(hitCount(key), 5);
    // Another first segment has its own breaker, which the failures did not touch.
    EXPECT_EQ(runTask(client->get(QStringLiteral("/health"))).statusCode, 200);

    time.advance(seconds(30));
    EXPECT_EQ(breaker->breakerFor(QStringLiteral("/_test")).state(), CircuitState::halfOpen);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(runTask(client->get(respondPath(key))).statusCode, 200);
    EXPECT_EQ(breaker->breakerFor(QStringLiteral("/_test")).state(), CircuitState::closed);
    // Five failures and three trials make eight. The refused request in between is not among them.
    EXPECT_EQ(hitCount(key), 8);
}

TEST_F(BreakerClientTest, RefusedWritesAreQueuedUnlessNotQueueableOrAReplay)
{
    // The breakers are opened directly, so these writes are refused without the server having to
    // fail first.
    for (int i = 0; i < 5; ++i)
        breaker->breakerFor(QStringLiteral("/tasks")).recordFailure();
    breaker->breakerFor(QStringLiteral("/chat")).open();

    const HttpError queued = expectHttpError(client->post(QStringLiteral("/tasks"), Json::object()));
    EXPECT_TRUE(queued.isOfflineQueued());
    // The mark of a queued write has to survive the conversion to an ApiRequestError, since
    // callers further up see only that type.
    EXPECT_TRUE(api::isOfflineQueuedError(
        std::make_exception_ptr(api::ApiRequestError::fromTransportError(queued))));
    EXPECT_EQ(queue->queued, QStringList({"/tasks"}));

    api::RequestOptions replay;
    // A write replayed from the queue is already stored there. Queueing it again on a refusal
    // would duplicate it, so it gets the plain open-circuit error.
    replay.extras.insert(api::flags::isQueueReplay, true);
    EXPECT_NE(expectHttpError(client->post(QStringLiteral("/tasks"), Json::object(), replay))
                  .objectAs<models::CircuitOpenException>(),
              nullptr);
    EXPECT_NE(expectHttpError(client->post(QStringLiteral("/chat/x"), Json::object()))
                  .objectAs<models::CircuitOpenException>(),
              nullptr);
    EXPECT_EQ(queue->queued.size(), 1);
}

TEST_F(BreakerClientTest, RequestsWithoutASegmentUseTheSharedBreaker)
{
    // Addresses are compared, as the point is which breaker object is used. "/?x=1" has only a
    // query after its slash and therefore no segment.
    EXPECT_EQ(&breaker->breakerFor(QStringLiteral("/?x=1")), shared.get());
    EXPECT_EQ(&breaker->breakerFor(QString()), shared.get());
    EXPECT_NE(&breaker->breakerFor(QStringLiteral("/tasks")), shared.get());
}

TEST(RetryRulesTest, WhatIsRetried)
{
    EXPECT_TRUE(api::isRetryable(failure(HttpErrorKind::connectTimeout)));
    EXPECT_TRUE(api::isRetryable(failure(HttpErrorKind::sendTimeout)));
    EXPECT_TRUE(api::isRetryable(failure(HttpErrorKind::connectionError)));
    EXPECT_TRUE(api::isRetryable(failure(HttpErrorKind::badResponse, 500)));
    // A write may have taken effect before the error came back, so it is repeated only with an
    // idempotency key. The same 503 without the key is final.
    EXPECT_TRUE(api::isRetryable(failure(HttpErrorKind::badResponse, 503, "POST", true)));
    EXPECT_FALSE(api::isRetryable(failure(HttpErrorKind::badResponse, 503, "POST", false)));
    EXPECT_FALSE(api::isRetryable(failure(HttpErrorKind::badResponse, 429)));
    EXPECT_FALSE(api::isRetryable(failure(HttpErrorKind::badResponse, 404)));
    EXPECT_FALSE(api::isRetryable(failure(HttpErrorKind::cancel)));
    EXPECT_FALSE(api::isRetryable(failure(HttpErrorKind::unknown)));
    EXPECT_FALSE(api::isRetryable(HttpError::offlineQueued(ApiRequest())));
}

TEST(RetryRulesTest, BackoffDoublesWithQuarterJitterAndACap)
{
    // The delay is 500 ms doubled per retry, times a factor from 0.75 to 1.25 set by the second
    // argument, where 0.5 gives exactly 1. So 0.0 gives 500 × 0.75 = 375 ms, and a value just
    // under 1 gives just under 2000 × 1.25, cut to 2499 ms.
    EXPECT_EQ(api::retryBackoff(0, 0.5), milliseconds(500));
    EXPECT_EQ(api::retryBackoff(1, 0.5), milliseconds(1000));
    EXPECT_EQ(api::retryBackoff(2, 0.5), milliseconds(2000));
    EXPECT_EQ(api::retryBackoff(0, 0.0), milliseconds(375));
    EXPECT_EQ(api::retryBackoff(2, 0.999999), milliseconds(2499));
    // Doubling six times would give 32 s; the cap holds it at 8 s.
    EXPECT_EQ(api::retryBackoff(6, 0.5), milliseconds(8000));
}

class RetryClientTest : public ApiServerTest {
protected:
    std::unique_ptr<api::HttpClient> retryOnly()
    {
        // The fixed 0.5 takes the jitter out, so the waits can be compared exactly.
        std::vector<std::shared_ptr<api::Interceptor>> chain{
            std::make_shared<api::RetryInterceptor>([] { return 0.5; })};
        return std::make_unique<api::HttpClient>(api::apiClientOptions(baseUrl()), chain);
    }
    toolkit::time::FakeTime time;
};

TEST_F(RetryClientTest, ServerErrorsAreRetriedWithBackoffUntilOneSucceeds)
{
    auto client = retryOnly();
    const QString key = uniqueKey();
    milliseconds waited{0};
    const ApiResponse reply = drive(time, client->get(respondPath(key, "fail=2")), &waited);
    EXPECT_EQ(reply.statusCode, 200);
    // The count of retries travels in the request's extras, so it can be read from the final
    // reply. Two retries and the first try make the three hits below, with waits of 500 + 1000 =
    // 1500 ms.
    EXPECT_EQ(reply.request.extras.value(api::flags::retryCount).toInt(), 2);
    EXPECT_EQ(hitCount(key), 3);
    EXPECT_EQ(waited, milliseconds(1500));
}

TEST_F(RetryClientTest, GivesUpAfterThreeRetriesWithTheLastError)
{
    auto client = retryOnly();
    const QString key = uniqueKey();
    // Ten failures are more than the client will sit through: the first try and three retries make
    // four hits, and the last 502 is what the caller gets.
    const HttpError error = driveError(time, client->get(respondPath(key, "fail=10&fail_status=502")));
    EXPECT_EQ(error.statusCode(), 502);
    EXPECT_EQ(error.request().extras.value(api::flags::retryCount).toInt(), 3);
    EXPECT_EQ(hitCount(key), 4);
}

TEST_F(RetryClientTest, NotRetried)
{
    struct Case {
        const char *name;
        const char *method;
        const char *query;
        bool skipRetry;
    };
    for (const Case &c : {Case{"writeWithoutKey", "POST", "fail=1", false},
                          Case{"skipRetry", "GET", "fail=1&fail_status=500", true},
                          Case{"tooMany", "GET", "fail=1&fail_status=429", false}}) {
        SCOPED_TRACE(c.name);
        auto client = retryOnly();
        const QString key = uniqueKey();
        api::RequestOptions options;
        if (c.skipRetry)
            options.extras.insert(api::flags::skipRetry, true);
        // The request is built by hand because the method differs from case to case. With only the
        // retry interceptor in the chain nothing adds an idempotency key, so the POST stays
        // without one.
        const ApiRequest request = client->makeRequest(
            QString::fromUtf8(c.method), respondPath(key, QString::fromUtf8(c.query)),
            std::nullopt, options);
        (void)driveError(time, client->send(request));
        EXPECT_EQ(hitCount(key), 1);
    }
}

TEST_F(RetryClientTest, RetriedWriteKeepsItsIdempotencyKey)
{
    // The shared client's chain supplies the key, which the retry-only client lacks; without it
    // this POST would not be retried at all.
    auto client = sharedClient();
    const QString key = uniqueKey();
    EXPECT_EQ(drive(time, client->post(respondPath(key, "fail=2"), Json{{"title", "t"}})).statusCode,
              200);
    const Json seen = hits(key);
    // An ASSERT, because the three list entries read below exist only if there were three tries.
    ASSERT_EQ(seen["hits"], 3);
    const Json &keys = seen["idempotency_keys"];
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(QString::fromStdString(keys[0].get<std::string>()))
                    .hasMatch());
    // The same key on each try lets a server recognise a repeat as the same write; a new key per
    // try would defeat that.
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
}

TEST_F(RetryClientTest, RequestsRescuedByARetryDoNotOpenTheBreaker)
{
    // Real jitter may apply here, but a first backoff stays below a second, so drive() still steps
    // over it.
    auto client = sharedClient();
    // Each of these fails once and then succeeds on its retry.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(drive(time, client->get(respondPath(uniqueKey(), "fail=1"))).statusCode, 200);
    // Six first tries have failed by now, one more than the five that open a breaker. A hit on the
    // server shows that this request was let through.
    const QString key = uniqueKey();
    EXPECT_EQ(drive(time, client->get(respondPath(key))).statusCode, 200);
    EXPECT_EQ(hitCount(key), 1);
}

} // namespace
