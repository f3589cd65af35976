/*
 * Lets a test play an application that loses its server, queues writes, and is closed and
 * reopened. Three things outlast a ClientRun: the preference file, the server's data folder and
 * the login session. openClient() builds a new set of services over them, and startServer() brings
 * the server back on the old data. The read and write helpers use clients without the queue, so
 * they show what really reached the server.
 */
#pragma once
// A client as the application builds it (shared chain with the offline queue as its fourth
// link), over a preference file that outlives it, against a real varnoset-server that a test
// can stop and start again on the same data folder.

#include "app/core/sync/offline_queue_interceptor.h"
#include "tests/app/core/api/api_test_support.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QTemporaryDir>

namespace offline_test {

using api::Json;
using core::sync::ConnectivitySource;
using core::sync::ConnectivityService;
using core::sync::OfflineQueueService;
using core::sync::QueuedOperation;
using core::sync::ReplayOutcome;

// Ignores the change callback, so after start() the status moves only through failed or successful
// requests or a direct call on the service.
class FixedSource final : public ConnectivitySource {
public:
    explicit FixedSource(std::optional<QStringList> answer) : m_answer(std::move(answer)) {}
    std::optional<QStringList> check() override { return m_answer; }
    void onChange(OnChange) override {}

private:
    std::optional<QStringList> m_answer;
};

// Everything of one run of the application that the queue touches.
struct ClientRun {
    // Declared first and so destroyed last, because the queue is constructed over this store.
    std::unique_ptr<toolkit::prefs::PreferenceStore> prefs;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<ConnectivityService> connectivity;
    std::shared_ptr<api_test::TestTokenSource> tokens;
    std::unique_ptr<api::HttpClient> client;
    // Filled through the subscription below, in the order the queue reports its outcomes.
    QList<ReplayOutcome> outcomes;
    toolkit::async::StreamSubscription outcomeSubscription;

    [[nodiscard]] const QList<QueuedOperation> &operations() const { return queue->operations(); }
};

// With unknown the source gives no answer, so the service starts out neither online nor offline.
enum class Platform { online, unknown };

class OfflineClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gates are reset on both sides of a test, so none starts with, or leaves behind,
        // state from another.
        api::resetRequestGates();
        // A failed start ends the set-up here, before the login would need a running server.
        ASSERT_TRUE(startServer()) << m_server.errorText().toStdString();
        m_session = api_test::registerAndLogin(m_server.baseUrlText());
    }
    void TearDown() override { api::resetRequestGates(); }

    // Again on the same data folder after stop(); the port changes.
    [[nodiscard]] bool startServer()
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"),
                                   QStringLiteral("1"));
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QStringLiteral("100000"));
        // Unset on the first start. The folder the server then reports is kept below and passed in
        // again, which is how its data survives a restart.
        options.dataDir = m_dataDir;
        const bool started = m_server.start(options);
        m_dataDir = m_server.dataDir();
        // Read again on each start because the port changes; a client opened before a restart was
        // built with the earlier address.
        m_baseUrl = m_server.baseUrlText();
        return started;
    }

    [[nodiscard]] QString prefsPath() const { return m_prefsDir.filePath(QStringLiteral("prefs.json")); }

    // A new container of services over the same preference file, as after a restart.
    [[nodiscard]] std::unique_ptr<ClientRun> openClient(Platform platform = Platform::online)
    {
        auto run = std::make_unique<ClientRun>();
        run->prefs = toolkit::prefs::PreferenceStore::open(prefsPath());
        run->queue = std::make_shared<OfflineQueueService>(*run->prefs);
        run->connectivity = std::make_shared<ConnectivityService>(std::make_unique<FixedSource>(
            platform == Platform::online ? std::optional<QStringList>(QStringList{"wifi"})
                                         : std::nullopt));
        // Started before the client is built, so the first request already meets a settled status.
        run->connectivity->start();
        run->tokens = std::make_shared<api_test::TestTokenSource>(m_baseUrl);
        // Each run gets the tokens from SetUp(), as a restarted application would find its stored
        // login.
        run->tokens->access = m_session.accessToken;
        run->tokens->refresh = m_session.refreshToken;
        api::ApiClientDependencies dependencies;
        dependencies.baseUrl = m_baseUrl;
        dependencies.tokens = run->tokens;
        // The interceptor and the adapter below must share one queue; with two, writes queued
        // through one would be missing from the other.
        dependencies.offlineQueueInterceptor =
            std::make_shared<core::sync::OfflineQueueInterceptor>(run->connectivity, run->queue);
        dependencies.offlineQueue =
            std::make_shared<core::sync::OfflineWriteQueueAdapter>(run->queue);
        run->client = api::createApiClient(std::move(dependencies));
        // The lambda keeps a plain pointer. It stays valid when the unique_ptr is returned, since
        // moving that does not move the ClientRun, and the subscription is a member of the same
        // object.
        ClientRun *raw = run.get();
        run->outcomeSubscription = run->queue->listenOutcomes(
            [raw](const ReplayOutcome &outcome) { raw->outcomes.push_back(outcome); });
        return run;
    }

    // Read back on a client of its own, so nothing of the run under test is involved.
    [[nodiscard]] Json getJson(const QString &path)
    {
        // Built from the plain options without the offline queue, so a request that fails here is
        // not stored for later.
        api::HttpClient bare(api::apiClientOptions(m_baseUrl));
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_session.accessToken);
        return testing_support::runTask(bare.get(path, std::move(options))).body();
    }
    [[nodiscard]] Json sendJson(const QString &method, const QString &path, Json body)
    {
        api::HttpClient bare(api::apiClientOptions(m_baseUrl));
        api::ApiRequest request =
            bare.makeRequest(method, path, std::move(body), api::RequestOptions());
        request.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_session.accessToken);
        return testing_support::runTask(bare.send(std::move(request))).body();
    }
    [[nodiscard]] int hitCount(const QString &key)
    {
        // Relies on the test routes that startServer() switches on through the environment.
        return getJson(QStringLiteral("/_test/hits?key=") + key)["hits"].get<int>();
    }

    template<typename T>
    T runAdvancing(QCoro::Task<T> task)
    {
        // Moves the fake clock in steps of 500 ms along with the task, since waits on m_time would
        // not end by themselves.
        return api_test::runAdvancing(m_time, std::move(task), std::chrono::milliseconds(500));
    }

    // 32 hex digits without hyphens, unlike the task id below, which keeps them and has 36
    // characters.
    static QString uniqueKey() { return QUuid::createUuid().toString(QUuid::Id128); }
    static QString newTaskId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

    // A fixed starting time makes timestamps repeatable. Declared before the server and the other
    // members, so it is set up first.
    toolkit::time::FakeTime m_time{toolkit::time::Timestamp::utc(2026, 1, 15, 12)};
    testing_support::TestServer m_server;
    QString m_dataDir;
    QString m_baseUrl;
    api_test::Session m_session;
    // A new folder for each test, deleted with it, so queued operations pass between the runs of
    // one test but not between tests.
    QTemporaryDir m_prefsDir;
};

} // namespace offline_test
