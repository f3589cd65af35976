#pragma once
// A signed-in window against a real varnoset-server: the shared client with its offline queue,
// the entity cache in a temporary folder, virtual time, and the task units over them.

#include "app/core/api/api_client.h"
#include "app/core/api/api_config.h"
#include "app/core/api/api_error.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/sync/queue_replayer.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/models/auth.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/detached.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace tasks_test {

using models::Task;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::json::Json;
using toolkit::state::Container;

using api_test::FixedTokens;

class OnlineSource final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{"wifi"}; }
    void onChange(OnChange) override {}
};

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

inline std::string text(const QString &value)
{
    return value.toStdString();
}

class TasksOnServer : public testing_support::ServerTest {
protected:
    // A server with the test routes (the holds of expectAnOlderRefreshKeepsTheWrite).
    static testing_support::TestServer::Options withTestRoutes()
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        api::resetRequestGates();
        api::ApiConfig::setBaseUrl(server().baseUrlText());
        m_prefs = toolkit::prefs::PreferenceStore::open(m_dir.filePath("prefs.json"));
        m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
        m_connectivity =
            std::make_shared<core::sync::ConnectivityService>(std::make_unique<OnlineSource>());
        m_connectivity->start();
        m_setup = std::make_unique<api::HttpClient>(api::apiClientOptions(server().baseUrlText()));
        const Json session = send("POST", "/auth/register",
                                  Json{{"email", "tasks@example.com"},
                                       {"password", "correct-horse-9"},
                                       {"display_name", "Tasks"}});
        m_token = QString::fromStdString(session["access_token"].get<std::string>());
        m_userId = QString::fromStdString(session["user"]["id"].get<std::string>());
        m_window = openWindow();
    }

    void TearDown() override
    {
        m_window.reset();
        api::ApiConfig::resetToDefault();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    // The test user signed in, as the session units hold it.
    [[nodiscard]] models::AuthState signedInState() const
    {
        models::AuthState auth;
        auth.status = models::AuthStatus::authenticated;
        models::User user;
        user.id = m_userId;
        user.email = QStringLiteral("tasks@example.com");
        auth.user = user;
        auth.accessToken = m_token;
        auth.refreshToken = QStringLiteral("unused");
        return auth;
    }

    // A request of the test itself, past the client under test.
    Json send(const char *method, const QString &path, std::optional<Json> body = std::nullopt)
    {
        api::RequestOptions options;
        if (!m_token.isEmpty())
            options.headers.set("Authorization", "Bearer " + m_token);
        api::ApiRequest request =
            m_setup->makeRequest(QString::fromLatin1(method), path, std::move(body), options);
        return runTask(m_setup->send(std::move(request))).body();
    }
    // The server's next reply to method and path waits, its route already run, until released.
    void hold(const char *key, const char *method, const QString &path)
    {
        (void)send("POST", "/_test/hold", Json{{"key", key}, {"method", method}, {"path", text(path)}});
    }
    bool caught(const char *key) { return send("GET", QStringLiteral("/_test/hold?key=") + key)["caught"] == Json(true); }
    void release(const char *key) { (void)send("POST", "/_test/release", Json{{"key", key}}); }
    // The case every list with local writes is held to: its silent refresh is on its way, the
    // server's list already read and the reply held back, while a write of the feature lands
    // here and at the server; once the reply comes, the list still shows the write. `path`:
    // what the refresh asks for; `write`: run to its end; `shown`: whether the list shows it.
    void expectAnOlderRefreshKeepsTheWrite(const QString &path, std::function<QCoro::Task<bool>()> refresh,
                                           const std::function<void()> &write,
                                           const std::function<bool()> &shown)
    {
        hold("older", "GET", path);
        const auto done = std::make_shared<bool>(false);
        toolkit::async::runDetached(
            [](std::function<QCoro::Task<bool>()> refreshing, std::shared_ptr<bool> ended) -> QCoro::Task<> {
                QCoro::Task<bool> asking = refreshing();
                (void)co_await std::move(asking);
                *ended = true;
            }(std::move(refresh), done),
            QStringLiteral("[Test] older refresh"));
        ASSERT_TRUE(waitUntil([&] { return caught("older"); })) << "the refresh asked " << text(path);
        write();
        EXPECT_TRUE(shown()) << "the write shows at once";
        release("older");
        ASSERT_TRUE(waitUntil([&] { return *done; }));
        EXPECT_TRUE(shown()) << "the older list did not put the list without the write back";
    }
    std::optional<Json> serverTask(const QString &id)
    {
        try {
            return send("GET", "/tasks/" + id);
        } catch (const api::HttpError &) {
            return std::nullopt;
        }
    }
    Task makeServerTask(const QString &title, Json extra = Json::object())
    {
        Json body = Json{{"id", text(newId())}, {"title", text(title)}};
        body.update(extra);
        return models::fromJson<Task>(send("POST", "/tasks", body));
    }

    // A window's units, as after a start of the application over the same cache folder.
    std::unique_ptr<Container> openWindow()
    {
        storage::EntityCache::Options options;
        options.appSupportFolder = m_dir.path();
        auto cache = std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options));
        runTask(cache->ensureOpen());
        cache->setScope(m_userId);
        runTask(cache->warmUp());
        auto container = std::make_unique<Container>();
        container->notifier(core::sync::connectivityServiceProvider).set(m_connectivity);
        container->notifier(core::sync::offlineQueueServiceProvider).set(m_queue);
        container->notifier(repositories::accessTokenSourceProvider)
            .use(std::make_shared<FixedTokens>(m_token));
        container->notifier(storage::entityCacheProvider).use(std::move(cache));
        repositories::useCoreApiClient(*container);
        m_wirings.push_back(repositories::wireListSources(*container));
        return container;
    }
    // Closes the window after its cache has reached the disk.
    void closeWindow()
    {
        runTask(m_window->read(storage::entityCacheProvider)->flush());
        m_window.reset();
    }

    Container &window() { return *m_window; }
    tasks::TaskMutations &mutations() { return window().notifier(tasks::taskMutationsProvider); }
    tasks::TasksNotifier &active() { return window().notifier(tasks::tasksProvider); }
    tasks::CompletedTasksNotifier &completed()
    {
        return window().notifier(tasks::completedTasksProvider);
    }
    std::shared_ptr<repositories::TaskRepository> repository()
    {
        return window().read(repositories::taskRepositoryProvider);
    }

    // The active list once loaded.
    QList<Task> activeTasks()
    {
        (void)active();
        EXPECT_TRUE(waitUntil([&] { return window().read(tasks::tasksProvider).isData(); }));
        return tasks::tasksOf(window().read(tasks::tasksProvider));
    }
    QList<Task> completedTasks()
    {
        (void)completed();
        EXPECT_TRUE(waitUntil([&] { return window().read(tasks::completedTasksProvider).isData(); }));
        return tasks::tasksOf(window().read(tasks::completedTasksProvider));
    }
    std::optional<Task> activeTask(const QString &id)
    {
        for (const Task &t : activeTasks())
            if (t.id == id)
                return t;
        return std::nullopt;
    }

    // Lets virtual time pass while requests run; the clock stands still while one is in flight.
    void pass(std::chrono::milliseconds span)
    {
        const std::int64_t until = m_time.now().microsecondsSinceEpoch() + span.count() * 1000;
        while (m_time.now().microsecondsSinceEpoch() < until) {
            if (api::requestsInFlight() == 0)
                m_time.advance(std::chrono::milliseconds(50));
            testing_support::processEvents();
        }
    }

    void goOffline() { m_connectivity->applyPlatformAnswer({"none"}); }
    void goOnline() { m_connectivity->applyPlatformAnswer({"wifi"}); }
    void replayQueue()
    {
        core::sync::QueueReplayer replayer;
        auto client = window().read(api::apiClientProvider);
        const toolkit::async::Lifetime held; // both stay for the whole run
        runTask(replayer.replayAll(*client, *m_queue, held.guard()));
    }

    template<typename T>
    static std::exception_ptr failureOf(QCoro::Task<T> task)
    {
        try {
            (void)runTask(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    toolkit::time::FakeTime m_time;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    std::unique_ptr<api::HttpClient> m_setup;
    QString m_token;
    QString m_userId;
    std::vector<toolkit::state::Subscription> m_wirings;
    std::unique_ptr<Container> m_window;
};

} // namespace tasks_test
