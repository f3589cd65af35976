/*
 * Exercises the HTTP client against the test server: what a request carries, which error kind each
 * failure becomes, and how replies are streamed. Most tests mark their request with a fresh key,
 * then ask the server through hits() or hitCount() what arrived under it, so that a request which
 * should never leave the client can be shown not to have. Time-outs run either on short real
 * delays or on fake time that the test moves by hand. The chain tests put logging interceptors
 * into the client and compare the order of their steps, and the last test checks path encoding
 * without sending anything.
 */
#include "api_test_support.h"

#include "app/core/api/api_error.h"
#include "toolkit/async/detached.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpServer>

#include <malloc.h>

namespace {

using namespace api_test;
using api::ApiRequest;
using api::ApiResponse;
using api::ErrorStep;
using api::HttpError;
using api::HttpErrorKind;
using api::ReplyStep;
using api::RequestStep;
using testing_support::runTask;

class HttpClientTest : public ApiServerTest {};

TEST_F(HttpClientTest, SharedClientSendsJsonHeadersAndUserAgent)
{
    auto client = sharedClient();
    const QString key = uniqueKey();
    const ApiResponse reply = runTask(client->get(respondPath(key)));
    EXPECT_EQ(reply.statusCode, 200);
    // The server keeps its records per key, so with a fresh key entry 0 of each list belongs to
    // the request just sent.
    const Json seen = hits(key);
    EXPECT_EQ(seen["user_agents"][0], "Varnoset/1.0 (Qt; linux)");
    EXPECT_EQ(seen["accepts"][0], "application/json");
}

TEST_F(HttpClientTest, QueryParametersAndBodyArriveIntact)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    // Umlauts, quotes and an ampersand would come back changed if the body were not encoded as
    // UTF-8 or its quotes not escaped.
    const Json body{{"title", "Grüße & \"quotes\""}, {"n", 3}};
    const ApiResponse echoed = runTask(client.post(QStringLiteral("/_test/echo"), body));
    EXPECT_EQ(echoed.body(), body);

    api::RequestOptions options;
    // The value holds a space, an ampersand and an equals sign. Sent unescaped, it would reach the
    // server as key "a b" plus a second parameter c with the value "d".
    options.queryParameters = {{QStringLiteral("key"), QStringLiteral("a b&c=d")}};
    const ApiResponse reply = runTask(client.get(QStringLiteral("/_test/respond"), options));
    EXPECT_EQ(reply.body()["key"], "a b&c=d");
}

TEST_F(HttpClientTest, FailingStatusIsABadResponseWithTheReply)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    // The query tells the server which status and which extra header to answer with. A status of
    // 418 must surface as an exception that still carries the whole reply: status, headers and
    // parsed body.
    const HttpError error = expectHttpError(
        client.get(respondPath(uniqueKey(), QStringLiteral("status=418&h_x-extra=yes"))));
    EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
    ASSERT_TRUE(error.response());
    EXPECT_EQ(error.response()->statusCode, 418);
    // The query spells the header in lower case and this lookup in mixed case.
    EXPECT_EQ(error.response()->headers.value(QStringLiteral("X-Extra")), QStringLiteral("yes"));
    EXPECT_EQ(error.response()->body()["hits"], 1);
}

TEST_F(HttpClientTest, NothingListeningIsAConnectionError)
{
    // Listening without naming a port lets the system pick a free one. Closing the probe leaves a
    // port number where a connection is refused at once, so the test needs no time-out.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    api::HttpClient client(
        api::apiClientOptions(QStringLiteral("http://127.0.0.1:") + QString::number(port)));
    const HttpError error = expectHttpError(client.get(QStringLiteral("/health")));
    EXPECT_EQ(error.kind(), HttpErrorKind::connectionError);
    // The transport error is also turned into the record shown to users, which pins the exact
    // wording for this kind.
    EXPECT_EQ(api::ApiRequestError::fromTransportError(error).message(),
              QStringLiteral("Could not reach the server. Check your connection."));
}

TEST_F(HttpClientTest, BaseUrlWithoutHostIsRefusedWhenBuilt)
{
    // A file URL has a scheme and a path but no host. The constructor itself throws, so the
    // mistake shows before any request is made.
    EXPECT_THROW(api::HttpClient(api::apiClientOptions(QStringLiteral("file:///tmp"))),
                 std::invalid_argument);
}

TEST_F(HttpClientTest, SlowReplyEndsWithReceiveTimeout)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    api::RequestOptions options;
    // The per-request limit of 150 ms is far below the 1500 ms that the server waits before it
    // answers.
    options.receiveTimeout = std::chrono::milliseconds(150);
    QElapsedTimer timer;
    timer.start();
    const HttpError error =
        expectHttpError(client.get(respondPath(uniqueKey(), QStringLiteral("delay_ms=1500")), options));
    EXPECT_EQ(error.kind(), HttpErrorKind::receiveTimeout);
    // Ending before 1200 ms proves that the client gave up by itself, since the reply could not
    // come before 1500 ms.
    EXPECT_LT(timer.elapsed(), 1200);
    EXPECT_EQ(api::ApiRequestError::fromTransportError(error).message(),
              QStringLiteral("Connection timed out. Try again."));
}

TEST_F(HttpClientTest, TimeOutsRunOnTheReplaceableTimers)
{
    // Fake time is in place before the request starts, so the request's time-out timer is one that
    // advance() can fire.
    toolkit::time::FakeTime time;
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    const QString key = uniqueKey();
    std::optional<HttpError> failure;
    bool done = false;
    // Named, so the closure that the coroutine's captures live in outlives the coroutine.
    auto body = [&]() -> QCoro::Task<> {
        try {
            co_await client.get(respondPath(key, QStringLiteral("delay_ms=3000")));
        } catch (const HttpError &error) {
            failure = error;
        }
        done = true;
    };
    // A QCoro task starts running when it is called, so the request is already under way here. The
    // task is kept in a variable while the test drives the event loop.
    auto run = body();
    // Real seconds never pass: the 20 s receive time-out fires when fake time reaches it.
    ASSERT_TRUE(testing_support::waitUntil([&] { return hitCount(key) == 1; }));
    testing_support::processEvents();
    // 19 s stays just short of the 20 s limit, so the request must still be waiting. The 2 s added
    // below bring the total to 21 s, which passes it.
    time.advance(std::chrono::seconds(19));
    testing_support::processEvents();
    EXPECT_FALSE(done);
    time.advance(std::chrono::seconds(2));
    // This waits at most 2 s, less than the server's delay of 3 s, so the end seen here comes from
    // the time-out and not from a late reply.
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }, std::chrono::seconds(2)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpErrorKind::receiveTimeout);
}

// The request outlives its client, and its time-out ends it inside the reply's own signal:
// the coroutine that held the last of the client goes there and then.
TEST_F(HttpClientTest, ARequestOutlivingItsClientEndsSafelyInsideItsReplysSignal)
{
    // Freed memory is scribbled over, so a reply freed under Qt's feet crashes here every time.
    mallopt(M_PERTURB, 0xa5);
    // A failed ASSERT returns from the test early. The guard switches the scribbling off on that
    // way out too, so later tests in the process are not affected.
    const auto unperturb = qScopeGuard([] { mallopt(M_PERTURB, 0); });
    toolkit::time::FakeTime time;
    const QString key = uniqueKey();
    std::optional<HttpError> failure;
    bool done = false;
    // The lambda captures nothing and takes all it needs as parameters, because the closure is a
    // temporary that is gone after this statement while parameters live on in the coroutine's
    // frame. The two pointers refer to locals of the test, which waits for done before it reads
    // failure.
    toolkit::async::runDetached(
        [](std::unique_ptr<api::HttpClient> client, QString path, std::optional<HttpError> *failure,
           bool *done) -> QCoro::Task<> {
            // The call has to start while the client still exists. It runs up to its first
            // suspension here, and only then is the client released on the next line, leaving a
            // request in flight whose client pointer is already empty.
            QCoro::Task<api::ApiResponse> call = client->get(path);
            client.reset();
            try {
                // The time-out resumes the coroutine at this point, so the catch block and the end
                // of the coroutine run from within whatever fired it.
                co_await std::move(call);
            } catch (const HttpError &error) {
                *failure = error;
            }
            *done = true;
        }(std::make_unique<api::HttpClient>(api::apiClientOptions(baseUrl())),
          respondPath(key, QStringLiteral("delay_ms=3000")), &failure, &done),
        QStringLiteral("test"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return hitCount(key) == 1; }));
    testing_support::processEvents();
    // 21 s is past the 20 s receive time-out, so one step is enough to end the request.
    time.advance(std::chrono::seconds(21));
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }, std::chrono::seconds(2)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpErrorKind::receiveTimeout);
}

TEST_F(HttpClientTest, CancelEndsARunningAndAnUnstartedRequest)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    auto token = std::make_shared<api::CancelToken>();
    api::RequestOptions options;
    // Both requests below use the same options and so share one token. Cancelling it ends the
    // first while it runs and refuses the second before it starts.
    options.cancelToken = token;
    const QString key = uniqueKey();
    std::optional<HttpError> failure;
    bool done = false;
    // Named, so the closure that the coroutine's captures live in outlives the coroutine.
    auto body = [&]() -> QCoro::Task<> {
        try {
            co_await client.get(respondPath(key, QStringLiteral("delay_ms=2000")), options);
        } catch (const HttpError &error) {
            failure = error;
        }
        done = true;
    };
    auto run = body();
    // Cancelling only after the server has counted the request makes sure that the running case is
    // tested, not the unstarted one.
    ASSERT_TRUE(testing_support::waitUntil([&] { return hitCount(key) == 1; }));
    token->cancel(QStringLiteral("aborted"));
    // The limit of 500 ms lies well below the 2000 ms delay, so the cancel must end the wait
    // without the reply.
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }, std::chrono::milliseconds(500)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpErrorKind::cancel);
    EXPECT_EQ(failure->message(), QStringLiteral("aborted"));

    // A token stays cancelled once it has been used. The same key is sent again, and a count that
    // remains 1 shows that this second request never reached the server.
    const HttpError again = expectHttpError(client.get(respondPath(key), options));
    EXPECT_EQ(again.kind(), HttpErrorKind::cancel);
    EXPECT_EQ(hitCount(key), 1);
}

TEST_F(HttpClientTest, StreamedReplyIsReadInChunksWithoutReceiveTimeout)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    api::RequestOptions options;
    options.responseType = api::ResponseType::stream;
    // The request is built by hand so that its fields can be checked before it is sent. Asking for
    // a stream drops the client's receive time-out, as a stream may be silent for long stretches.
    const ApiRequest request = client.makeRequest(QStringLiteral("GET"), respondPath(uniqueKey()),
                                                  std::nullopt, options);
    EXPECT_FALSE(request.receiveTimeout);

    const ApiResponse reply = runTask(client.send(request));
    ASSERT_TRUE(reply.stream);
    QByteArray all;
    // next() gives one chunk at a time and an empty optional at the end of the body.
    while (true) {
        const std::optional<QByteArray> chunk = runTask(reply.stream->next());
        if (!chunk)
            break;
        all += *chunk;
    }
    // Chunks may split the JSON anywhere, so the text is parsed only after all of them are joined.
    const auto body = toolkit::json::tryParse(all);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body)["hits"], 1);

    options.responseType = api::ResponseType::stream;
    // With a failing status the caller gets an exception even though a stream was asked for, and
    // the error's body can be read like that of a plain reply.
    const HttpError error =
        expectHttpError(client.get(respondPath(uniqueKey(), QStringLiteral("status=503")), options));
    EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
    EXPECT_EQ(error.message(), QStringLiteral("The server answered 503."));
    EXPECT_EQ(error.response()->body()["hits"], 1);
}

TEST_F(HttpClientTest, GuardedCallThrowsTheErrorRecord)
{
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    try {
        (void)runTask(api::guardApi(
            client.get(respondPath(uniqueKey(), QStringLiteral("status=404")))));
        // Reached only if nothing was thrown. guardApi() turns the transport's HttpError into an
        // ApiRequestError, so an HttpError slipping through would miss the catch below and fail
        // the test as well.
        FAIL() << "expected the error record";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 404);
        ASSERT_TRUE(error.body());
        EXPECT_EQ((*error.body())["hits"], 1);
    }
}

TEST_F(HttpClientTest, CancellingAnOpenEventStreamEndsItsRead)
{
    const Session session = registerAndLogin(baseUrl());
    api::HttpClient client(api::apiClientOptions(baseUrl()));
    auto token = std::make_shared<api::CancelToken>();
    api::RequestOptions options;
    options.responseType = api::ResponseType::stream;
    options.cancelToken = token;
    options.headers.set(QStringLiteral("Accept"), QStringLiteral("text/event-stream"));
    options.headers.set(QStringLiteral("Authorization"),
                        QStringLiteral("Bearer ") + session.accessToken);
    // For a stream the call returns once the status and headers are there, while the body is still
    // open. Without the stream type it would wait for the end of an event feed.
    const ApiResponse reply = runTask(client.get(QStringLiteral("/realtime/events"), options));
    EXPECT_EQ(reply.statusCode, 200);
    ASSERT_TRUE(reply.stream);

    std::optional<HttpError> failure;
    bool done = false;
    auto body = [&]() -> QCoro::Task<> {
        try {
            // The loop throws away whatever arrives and goes on until the stream ends or a read
            // throws. Only a throw fills in failure, so a normal end would be noticed below.
            while (co_await reply.stream->next()) {
            }
        } catch (const HttpError &error) {
            failure = error;
        }
        done = true;
    };
    auto run = body();
    testing_support::processEvents();
    // The read must still be pending at this point, otherwise the cancel would have nothing to
    // interrupt.
    EXPECT_FALSE(done);
    token->cancel(QStringLiteral("aborted"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }, std::chrono::seconds(2)));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpErrorKind::cancel);
    EXPECT_EQ(failure->message(), QStringLiteral("aborted"));
}

TEST_F(HttpClientTest, AStreamKeepsTheReceiveTimeOutItsCallerAsksFor)
{
    const Session session = registerAndLogin(baseUrl());
    api::BaseOptions base = api::apiClientOptions(baseUrl());
    // The client's own limit of 50 ms is kept short on purpose: if it leaked into the stream
    // request, the check below would see it.
    base.receiveTimeout = std::chrono::milliseconds(50);
    api::HttpClient client(base);
    api::RequestOptions options;
    options.responseType = api::ResponseType::stream;
    options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + session.accessToken);
    EXPECT_FALSE(client.makeRequest(QStringLiteral("GET"), QStringLiteral("/realtime/events"), std::nullopt, options)
                     .receiveTimeout)
        << "the client's own limit does not hold for a stream";
    // A limit set on the request itself is kept for a stream, unlike the one from the client's
    // base options.
    options.receiveTimeout = std::chrono::milliseconds(300);
    const ApiResponse reply = runTask(client.get(QStringLiteral("/realtime/events"), options));
    ASSERT_TRUE(reply.stream);
    // The stream says nothing until its first ping, seconds away.
    const auto started = std::chrono::steady_clock::now();
    std::optional<HttpError> failure;
    try {
        // The stream is passed as a shared pointer by value, so the coroutine's frame owns a share
        // of it while it reads.
        testing_support::runTask([](std::shared_ptr<api::ResponseStream> stream) -> QCoro::Task<> {
            while (co_await stream->next()) {
            }
        }(reply.stream));
    } catch (const HttpError &error) {
        failure = error;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), HttpErrorKind::receiveTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Records the steps it sees and acts as told, to show how the chain routes each outcome.
class Probe final : public api::Interceptor {
public:
    // The log is held by reference and shared by all probes of a chain, which is what makes the
    // order between them visible. It has to outlive them.
    Probe(QString name, QStringList &log) : m_name(std::move(name)), m_log(log) {}
    // A hook that is unset or returns an empty optional lets the probe pass its input on as usual.
    // A returned step replaces that. The argument is a reference, so a hook may also change the
    // request before it moves on.
    std::function<std::optional<RequestStep>(ApiRequest &)> onRequestDo;
    std::function<std::optional<ErrorStep>(HttpError &)> onErrorDo;

    QCoro::Task<RequestStep> onRequest(ApiRequest request) override
    {
        m_log.append(m_name + QStringLiteral(".request"));
        if (onRequestDo)
            if (auto step = onRequestDo(request))
                co_return std::move(*step);
        co_return RequestStep::next(std::move(request));
    }
    QCoro::Task<ReplyStep> onResponse(ApiResponse response) override
    {
        m_log.append(m_name + QStringLiteral(".reply"));
        co_return ReplyStep::next(std::move(response));
    }
    QCoro::Task<ErrorStep> onError(HttpError error) override
    {
        m_log.append(m_name + QStringLiteral(".error"));
        if (onErrorDo)
            if (auto step = onErrorDo(error))
                co_return std::move(*step);
        co_return ErrorStep::next(std::move(error));
    }

private:
    QString m_name;
    QStringList &m_log;
};

class ChainTest : public ApiServerTest {
protected:
    // Builds a client with count probes named from "a" upwards, so chainOf(3) logs as a, b and c.
    // The client shares the probes with the fixture, which lets a test set hooks after the client
    // is built. Probes are appended, so a test that calls this again must clear the list first.
    std::unique_ptr<api::HttpClient> chainOf(int count)
    {
        std::vector<std::shared_ptr<api::Interceptor>> chain;
        for (int i = 0; i < count; ++i) {
            probes.push_back(std::make_shared<Probe>(QString(QChar('a' + i)), log));
            chain.push_back(probes.back());
        }
        return std::make_unique<api::HttpClient>(api::apiClientOptions(baseUrl()), chain);
    }
    // Declared before the probes so that it is destroyed after them, since they hold a reference
    // to it.
    QStringList log;
    std::vector<std::shared_ptr<Probe>> probes;
};

TEST_F(ChainTest, SuccessPassesRequestAndReplyStepsInOrder)
{
    auto client = chainOf(3);
    runTask(client->get(respondPath(uniqueKey())));
    // Replies pass through the chain in the same order as requests, from a to c, and not in
    // reverse.
    EXPECT_EQ(log, QStringList({"a.request", "b.request", "c.request", "a.reply", "b.reply",
                                "c.reply"}));
}

TEST_F(ChainTest, FailurePassesErrorStepsInOrderAndAnErrorStepMayAnswer)
{
    auto client = chainOf(3);
    probes[1]->onErrorDo = [](HttpError &error) -> std::optional<ErrorStep> {
        ApiResponse substitute;
        substitute.request = error.request();
        substitute.statusCode = 299;
        // An answer given by b ends the error chain: c sees no error, no reply step runs for the
        // substitute, and the caller gets status 299 as if the call had worked.
        return ErrorStep::answer(substitute);
    };
    const ApiResponse reply =
        runTask(client->get(respondPath(uniqueKey(), QStringLiteral("status=500"))));
    EXPECT_EQ(reply.statusCode, 299);
    EXPECT_EQ(log, QStringList({"a.request", "b.request", "c.request", "a.error", "b.error"}));
}

TEST_F(ChainTest, ErrorStepFailureStopsUnlessCancelled)
{
    struct Case {
        HttpErrorKind kind;
        QStringList expected;
    };
    // An error replaced by b normally goes straight to the caller, so c is skipped. A replacement
    // of kind cancel is the exception and still passes through c.
    for (const Case &c : {Case{HttpErrorKind::unknown, {"a.error", "b.error"}},
                          Case{HttpErrorKind::cancel, {"a.error", "b.error", "c.error"}}}) {
        log.clear();
        // Without this, probes[1] would still be the b of the previous round, and the hook would
        // be set on a chain no longer in use.
        probes.clear();
        auto client = chainOf(3);
        probes[1]->onErrorDo = [kind = c.kind](HttpError &error) -> std::optional<ErrorStep> {
            return ErrorStep::fail(HttpError(kind, error.request(), QStringLiteral("replaced")));
        };
        const HttpError error =
            expectHttpError(client->get(respondPath(uniqueKey(), QStringLiteral("status=500"))));
        EXPECT_EQ(error.message(), QStringLiteral("replaced"));
        // Only the error steps matter here, so the three request lines are removed before
        // comparing.
        log.removeIf([](const QString &line) { return line.endsWith(QLatin1String(".request")); });
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(ChainTest, RequestStepFailureSkipsErrorStepsUnlessCancelOrAsked)
{
    struct Case {
        HttpErrorKind kind;
        bool callFollowing;
        QStringList expected;
    };
    // A request step that fails in b stops c.request in every case. The error steps are skipped
    // for a plain failure, but run for a cancel or when the second argument of fail() asks for
    // them, and then they start from a, not from c.
    for (const Case &c :
         {Case{HttpErrorKind::badResponse, false, {"a.request", "b.request"}},
          Case{HttpErrorKind::cancel, false, {"a.request", "b.request", "a.error", "b.error", "c.error"}},
          Case{HttpErrorKind::unknown, true, {"a.request", "b.request", "a.error", "b.error", "c.error"}}}) {
        log.clear();
        probes.clear();
        auto client = chainOf(3);
        probes[1]->onRequestDo = [c](ApiRequest &request) -> std::optional<RequestStep> {
            return RequestStep::fail(HttpError(c.kind, request, QStringLiteral("refused")),
                                     c.callFollowing);
        };
        const QString key = uniqueKey();
        const HttpError error = expectHttpError(client->get(respondPath(key)));
        EXPECT_EQ(error.message(), QStringLiteral("refused"));
        EXPECT_EQ(log, c.expected);
        // The request was stopped inside the chain, so the server must not have seen it.
        EXPECT_EQ(hitCount(key), 0);
    }
}

TEST_F(ChainTest, RequestStepAnswerGoesStraightToTheCaller)
{
    auto client = chainOf(3);
    probes[0]->onRequestDo = [](ApiRequest &request) -> std::optional<RequestStep> {
        ApiResponse local;
        local.request = request;
        local.statusCode = 204;
        return RequestStep::answer(local);
    };
    const QString key = uniqueKey();
    EXPECT_EQ(runTask(client->get(respondPath(key))).statusCode, 204);
    // An answer from the first request step skips the other request steps, the network and all
    // reply steps.
    EXPECT_EQ(log, QStringList({"a.request"}));
    EXPECT_EQ(hitCount(key), 0);
}

// An id from a link is one path segment, whatever it holds, and the client sends it so.
TEST(PathSegments, AnIdNeverNamesAnotherRoute)
{
    struct Case {
        const char *id;
        const char *path;
    };
    const Case cases[] = {
        {"3f2a9b1c-0000-4000-8000-000000000001", "/goals/3f2a9b1c-0000-4000-8000-000000000001"},
        {"a/b", "/goals/a%2Fb"},
        {"../x", "/goals/..%2Fx"},
        {"x?admin=1#top", "/goals/x%3Fadmin%3D1%23top"},
        {"é d", "/goals/%C3%A9%20d"},
    };
    for (const Case &c : cases) {
        api::ApiRequest request;
        // Nothing is sent to this address. Only the URI that the request builds is looked at.
        request.baseUrl = QStringLiteral("http://127.0.0.1:9");
        request.path = QStringLiteral("/goals/") + api::pathSegment(QString::fromUtf8(c.id));
        // The fully encoded form keeps %2F, %3F and %23 visible, where a decoded path would hide
        // whether they were escaped. For "x?admin=1#top" an unescaped id would end the path at "x"
        // and turn the rest into a query and a fragment.
        EXPECT_EQ(request.uri().path(QUrl::FullyEncoded).toStdString(), c.path) << c.id;
        EXPECT_TRUE(request.uri().query().isEmpty()) << c.id;
    }
    // Escaping cannot help with these. An empty id would leave "/goals/", and dots are not
    // percent-encoded, so "." and ".." would be resolved as path steps. They are refused with an
    // exception instead.
    for (const char *notAnId : {"", ".", ".."})
        EXPECT_THROW((void)api::pathSegment(QString::fromLatin1(notAnId)), std::invalid_argument) << notAnId;
}

} // namespace
