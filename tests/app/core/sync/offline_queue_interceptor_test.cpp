/*
 * Sends writes through a client while the platform is unknown, online or cut off from the server,
 * and checks which ones end up in the offline queue and which failures reach the caller unchanged.
 * Tests open a client run, provoke a failure, then look at the caller's error and the queue, in
 * places also at the preference file. One test wires its client by hand, so that the store behind
 * the queue can be broken after loading. The last one uses no server and checks which error kinds
 * count as transport failures.
 */
#include "tests/app/core/sync/offline_client_support.h"

#include "app/core/api/api_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using namespace offline_test;
using testing_support::runTask;

class OfflineQueueInterceptorTest : public OfflineClientTest {};

// Fake time does not move in these tests, so a retry's back-off would never end.
api::RequestOptions withExtra(const QString &flag)
{
    api::RequestOptions options;
    options.extras.insert(api::flags::skipRetry, true);
    // An empty flag adds nothing beyond skipRetry, so a case without a flag of its own can pass
    // {}.
    if (!flag.isEmpty())
        options.extras.insert(flag, true);
    return options;
}

TEST_F(OfflineQueueInterceptorTest, WriteBeforeThePlatformAnswersIsQueuedWithoutBeingSent)
{
    // The server is not stopped here, so a hit count of 0 means the write was held back, not that
    // it failed to arrive.
    auto run = openClient(Platform::unknown);
    const QString key = uniqueKey();
    const api::HttpError error = api_test::expectHttpError(run->client->post(
        QStringLiteral("/_test/respond?key=") + key, Json{{"title", "a"}}));

    EXPECT_TRUE(api::isOfflineQueuedError(api::ApiRequestError::fromTransportError(error)));
    EXPECT_EQ(hitCount(key), 0);
    ASSERT_EQ(run->operations().size(), 1);
    const QueuedOperation &op = run->operations().front();
    // The query string is cut off before storing: /_test/respond?key=... is kept as
    // /_test/respond.
    EXPECT_EQ(op.endpoint, QStringLiteral("/_test/respond"));
    // The type is a verb for the method plus the first path segment, so POST and _test give a
    // double underscore.
    EXPECT_EQ(op.type, QStringLiteral("create__test"));
    EXPECT_EQ(op.data, (Json{{"title", "a"}}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(op.id).hasMatch());
}

TEST_F(OfflineQueueInterceptorTest, ConnectionErrorQueuesTheWriteUnderItsKeyAndIsNotRetried)
{
    auto run = openClient(Platform::online);
    // The client still counts as online at this point, so the write is really tried and then
    // queued from its connection error.
    m_server.stop();
    toolkit::log::Capture log;
    api::RequestOptions options;
    // The caller's key becomes the operation's id, which lets a replay go out under the key of the
    // first attempt.
    options.headers.set(QStringLiteral("Idempotency-Key"), QStringLiteral("k-create-1"));
    // Fake time does not move here: a retry's back-off would never end and the call would hang.
    const api::HttpError error = api_test::expectHttpError(
        run->client->post(QStringLiteral("/tasks"), Json{{"title", "offline"}}, options));

    EXPECT_TRUE(error.isOfflineQueued());
    EXPECT_TRUE(run->connectivity->isOffline());
    ASSERT_EQ(run->operations().size(), 1);
    EXPECT_EQ(run->operations().front().id, QStringLiteral("k-create-1"));
    EXPECT_EQ(run->operations().front().type, QStringLiteral("create_tasks"));
    EXPECT_EQ(run->operations().front().data, (Json{{"title", "offline"}}));
    EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Queued POST /tasks (create_tasks)")));
    // Stored before the caller heard of it.
    EXPECT_EQ(OfflineQueueService(*toolkit::prefs::PreferenceStore::open(prefsPath()))
                  .operations()
                  .size(),
              1);
}

TEST_F(OfflineQueueInterceptorTest, WritesThatMustNotWaitAreNeverQueued)
{
    struct Case {
        const char *name;
        QString method;
        QString path;
        QString flag;
    };
    // The first two cases and chat, attachments and imports are kept out by path, the GET by its
    // method. A plain POST to /tasks is queued in the test above, so in the flagged case the flag
    // alone makes the difference.
    const QList<Case> cases = {
        {"password change", "POST", "/users/me/password", {}},
        {"e-mail change", "POST", "/users/me/email", {}},
        {"flagged", "POST", "/tasks", api::flags::neverOfflineQueue},
        {"chat", "POST", "/chat/messages", {}},
        {"attachments", "POST", "/attachments", {}},
        {"imports", "POST", "/imports/x", {}},
        {"read", "GET", "/tasks", {}},
    };
    auto run = openClient(Platform::online);
    m_server.stop();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every write carries the same two passwords, so one search of the stored text at the end
        // covers all the cases.
        api::ApiRequest request = run->client->makeRequest(
            c.method, c.path,
            c.method == u"GET" ? std::nullopt
                               : std::optional<Json>(Json{{"old_password", "secret-1"},
                                                          {"new_password", "secret-2"}}),
            withExtra(c.flag));
        const api::HttpError error = api_test::expectHttpError(run->client->send(request));
        EXPECT_FALSE(error.isOfflineQueued());
        // One run serves all the cases, so an operation queued by one of them would also fail
        // those after it.
        EXPECT_TRUE(run->operations().isEmpty());
    }
    const auto stored = toolkit::prefs::PreferenceStore::open(prefsPath())
                            ->getString(QStringLiteral("offline_queue"))
                            .value_or(QString());
    EXPECT_FALSE(stored.contains(QStringLiteral("secret-1")));
}

TEST_F(OfflineQueueInterceptorTest, ServerErrorIsNotQueuedAndSuccessEndsTheFailureWindow)
{
    auto run = openClient(Platform::online);
    const QString key = uniqueKey();
    api::RequestOptions options = withExtra(api::flags::skipRetry);
    const api::HttpError error = api_test::expectHttpError(run->client->put(
        QStringLiteral("/_test/respond?status=500&key=") + key, Json{{"a", 1}}, options));
    // A 500 is an answer, so the server was reached and the failure goes to the caller instead of
    // the queue.
    EXPECT_EQ(error.statusCode(), 500);
    EXPECT_TRUE(run->operations().isEmpty());

    // The failure is noted by hand while the server is up, so the GET that follows can succeed and
    // bring the state back to online.
    run->connectivity->noteTransportFailure();
    ASSERT_TRUE(run->connectivity->isOffline());
    (void)runTask(run->client->get(QStringLiteral("/health")));
    EXPECT_TRUE(run->connectivity->isOnline());
}

TEST_F(OfflineQueueInterceptorTest, WriteThatCannotBeStoredIsReportedAsItsRealFailure)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto prefs = toolkit::prefs::PreferenceStore::open(folder + QStringLiteral("/prefs.json"));
    // The queue loads while its folder still exists; the store breaks only afterwards, so the
    // failure comes at the first enqueue.
    auto queue = std::make_shared<OfflineQueueService>(*prefs);
    QList<ReplayOutcome> outcomes;
    auto subscription = queue->listenOutcomes([&](const ReplayOutcome &o) { outcomes.push_back(o); });
    // A file where the store's folder was: every write of the store now fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The source reports wifi, so the client starts online and the first write is tried before
    // anything is stored.
    auto connectivity = std::make_shared<ConnectivityService>(
        std::make_unique<FixedSource>(QStringList{QStringLiteral("wifi")}));
    connectivity->start();
    api::ApiClientDependencies dependencies;
    dependencies.baseUrl = m_baseUrl;
    dependencies.offlineQueueInterceptor =
        std::make_shared<core::sync::OfflineQueueInterceptor>(connectivity, queue);
    auto client = api::createApiClient(std::move(dependencies));
    m_server.stop();

    const api::HttpError error = api_test::expectHttpError(client->post(
        QStringLiteral("/tasks"), Json{{"title", "x"}}, withExtra(api::flags::skipRetry)));
    EXPECT_FALSE(error.isOfflineQueued());
    // The caller sees the connection error itself. Reporting the write as queued would promise a
    // later delivery that neither memory nor file could keep.
    EXPECT_EQ(error.kind(), api::HttpErrorKind::connectionError);
    EXPECT_TRUE(queue->operations().isEmpty());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes.front().message, QStringLiteral("it couldn't be saved for offline sync"));

    // Offline from the start: the request step cannot store it either, and passes it on once.
    outcomes.clear();
    const api::HttpError again = api_test::expectHttpError(client->post(
        QStringLiteral("/tasks"), Json{{"title", "y"}}, withExtra(api::flags::skipRetry)));
    EXPECT_FALSE(again.isOfflineQueued());
    // Still one outcome: the connection error that follows the failed store must not lead to a
    // second attempt and a second notice.
    EXPECT_EQ(outcomes.size(), 1);

    // The breaker's refusal is not dressed up as saved either.
    core::sync::OfflineWriteQueueAdapter adapter(queue);
    // The adapter is called without any send, so there is no transport error to hand back and the
    // refusal comes out as a cancel.
    const api::HttpError refused = adapter.enqueueOfflineWrite(
        client->makeRequest(QStringLiteral("POST"), QStringLiteral("/tasks"), Json::object(), {}));
    EXPECT_FALSE(refused.isOfflineQueued());
    EXPECT_EQ(refused.kind(), api::HttpErrorKind::cancel);
}

TEST(OfflineQueueTransportFailure, Kinds)
{
    using K = api::HttpErrorKind;
    struct Case {
        K kind;
        bool withReply;
        bool expected;
    };
    // The unknown kind appears twice because the reply decides it: without one it is a transport
    // failure, with a 500 attached it is not. Cancel and bad certificate have no reply either and
    // still give false, so a missing reply is not enough by itself.
    const Case cases[] = {
        {K::connectTimeout, false, true}, {K::sendTimeout, false, true},
        {K::receiveTimeout, false, true}, {K::connectionError, false, true},
        {K::unknown, false, true},        {K::unknown, true, false},
        {K::badResponse, true, false},    {K::cancel, false, false},
        {K::badCertificate, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(api::httpErrorKindName(c.kind).toStdString());
        std::optional<api::ApiResponse> reply;
        if (c.withReply)
            reply.emplace().statusCode = 500;
        EXPECT_EQ(core::sync::isTransportFailure(
                      api::HttpError(c.kind, api::ApiRequest(), QString(), reply)),
                  c.expected);
    }
    // An error that already reports a queued write must not look like a new reason to queue it.
    EXPECT_FALSE(core::sync::isTransportFailure(api::HttpError::offlineQueued(api::ApiRequest())));
}

} // namespace
