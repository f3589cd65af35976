#include "app/core/api/api_client.h"
#include "app/core/api/api_config.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/sync/sync_service_units.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"

#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace repositories_test {
namespace {

using repositories::Json;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::state::Container;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(QueryParameters, ValuesAsTheServerReadsThem)
{
    const Json query = Json{{"status", "active"}, {"limit", 10000},  {"include_archived", true},
                            {"skip", nullptr},    {"ratio", 0.5},    {"name", "a b&c"}};
    const QList<QPair<QString, QString>> expected = {{"status", "active"},
                                                     {"limit", "10000"},
                                                     {"include_archived", "true"},
                                                     {"ratio", "0.5"},
                                                     {"name", "a b&c"}};
    EXPECT_EQ(repositories::queryParametersOf(query), expected);
    EXPECT_TRUE(repositories::queryParametersOf(Json::array()).isEmpty());
}

TEST(EntityCacheOptions, OneServerSpelledTwoWaysSharesOneFolder)
{
    QTemporaryDir dir;
    auto folderFor = [&](const QString &url) {
        storage::EntityCache::Options options;
        options.appSupportFolder = dir.path();
        options.baseUrlReader = [url] { return url; };
        storage::EntityCache cache(repositories::entityCacheOptions(options));
        runTask(cache.ensureOpen());
        cache.setScope("alice");
        cache.syncServerScope();
        return cache.scopeFolder().value_or(QString());
    };
    const QString plain = folderFor("http://example.com:8787");
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_EQ(folderFor("HTTP://Example.com:8787/"), plain);
    EXPECT_EQ(folderFor("https://example.com:443"), folderFor("https://example.com"));
    EXPECT_NE(folderFor("http://example.com:8788"), plain);
}

using api_test::FixedTokens;

class SwitchableSource final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{"wifi"}; }
    void onChange(OnChange callback) override { m_onChange = std::move(callback); }
    OnChange m_onChange;
};

class RepositoriesOnServer : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        // The shared client and the cache follow the configured server.
        api::ApiConfig::setBaseUrl(server().baseUrlText());
        m_prefs = toolkit::prefs::PreferenceStore::open(m_dir.filePath("prefs.json"));
        m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
        m_connectivity = std::make_shared<core::sync::ConnectivityService>(
            std::make_unique<SwitchableSource>());
        m_connectivity->start();

        // A bare client for the set-up: register and make the server's records.
        m_setup = std::shared_ptr<api::HttpClient>(
            new api::HttpClient(api::apiClientOptions(server().baseUrlText())));
        const Json session = post("/auth/register", Json{{"email", "repos@example.com"},
                                                         {"password", "correct-horse-9"},
                                                         {"display_name", "Repos"}});
        m_token = QString::fromStdString(session["access_token"].get<std::string>());
        m_userId = QString::fromStdString(session["user"]["id"].get<std::string>());
        m_cache = openCache();
    }

    void TearDown() override
    {
        api::ApiConfig::resetToDefault();
        ServerTest::TearDown();
    }

    Json post(const QString &path, Json body)
    {
        api::RequestOptions options;
        if (!m_token.isEmpty())
            options.headers.set("Authorization", "Bearer " + m_token);
        const api::ApiResponse reply =
            runTask(m_setup->post(path, std::move(body), std::move(options)));
        return reply.body();
    }

    std::shared_ptr<storage::EntityCache> openCache()
    {
        storage::EntityCache::Options options;
        options.appSupportFolder = m_dir.path();
        auto cache = std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options));
        runTask(cache->ensureOpen());
        cache->setScope(m_userId);
        runTask(cache->warmUp()); // as at start-up: cached lists are in memory before any unit
        return cache;
    }

    // A window's units over the shared pieces, with the client built by its unit.
    std::unique_ptr<Container> openWindow(std::shared_ptr<storage::EntityCache> cache,
                                          bool withToken = true)
    {
        auto container = std::make_unique<Container>();
        container->notifier(core::sync::connectivityServiceProvider).set(m_connectivity);
        container->notifier(core::sync::offlineQueueServiceProvider).set(m_queue);
        if (withToken)
            container->notifier(repositories::accessTokenSourceProvider)
                .use(std::make_shared<FixedTokens>(m_token));
        container->notifier(storage::entityCacheProvider).use(std::move(cache));
        repositories::useCoreApiClient(*container);
        m_wirings.push_back(repositories::wireListSources(*container));
        return container;
    }

    void goOffline() { m_connectivity->applyPlatformAnswer({"none"}); }

    QTemporaryDir m_dir;
    toolkit::time::FakeTime m_time;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    std::shared_ptr<api::HttpClient> m_setup;
    QString m_token;
    QString m_userId;
    std::shared_ptr<storage::EntityCache> m_cache;
    std::vector<toolkit::state::Subscription> m_wirings;
};

// Loads through cachedFetch the way a list unit does, counting the fresh lists it hears of.
template<typename T>
struct Load {
    QList<T> first;
    QList<QList<T>> fresh;
};

// Waits for a revalidation when one is expected, else gives one a fair chance to show up.
template<typename T>
Load<T> loadCacheFirst(std::shared_ptr<storage::CacheFirstResource<T>> source,
                       bool expectFresh = true)
{
    auto load = std::make_shared<Load<T>>();
    QCoro::Task<QList<T>> loading =
        storage::cachedFetch<T>(source, [load](QList<T> list) { load->fresh.push_back(list); })
            .toTask();
    load->first = runTask(std::move(loading));
    if (expectFresh)
        waitUntil([&] { return !load->fresh.isEmpty(); });
    else
        waitUntil([] { return false; }, 300ms);
    return *load;
}

QStringList titles(const QList<models::Task> &tasks)
{
    QStringList out;
    for (const models::Task &t : tasks)
        out << t.title;
    return out;
}

TEST_F(RepositoriesOnServer, ActiveTasksComeFromTheCacheFirstThenFromTheServer)
{
    post("/tasks", Json{{"id", newId().toStdString()}, {"title", "one"}});
    const Json done = post("/tasks", Json{{"id", newId().toStdString()}, {"title", "done"}});
    post("/tasks/" + QString::fromStdString(done["id"].get<std::string>()) + "/complete",
         Json::object());
    {
        auto window = openWindow(m_cache);
        auto repository = window->read(repositories::taskRepositoryProvider);
        const Load<models::Task> firstRun = loadCacheFirst(repository->activeTasks());
        // The query reached the server: the completed task is not in the active list.
        EXPECT_EQ(titles(firstRun.first), QStringList{"one"});
    }
    runTask(m_cache->flush());

    struct Case {
        const char *name;
        bool serverChanges;
        QStringList cached;
        QStringList server;
    };
    const Case cases[] = {
        {"same list on the server", false, {"one"}, {"one"}},
        {"the server has another task", true, {"one"}, {"one", "two"}},
    };
    for (const Case &c : cases) {
        if (c.serverChanges)
            post("/tasks", Json{{"id", newId().toStdString()}, {"title", "two"}});
        m_time.advance(301s); // old enough to be revalidated
        // A new window reads the list from the file.
        auto window = openWindow(openCache());
        const Load<models::Task> load =
            loadCacheFirst(window->read(repositories::taskRepositoryProvider)->activeTasks());
        EXPECT_EQ(titles(load.first), c.cached) << c.name;
        ASSERT_EQ(load.fresh.size(), 1) << c.name;
        EXPECT_EQ(titles(load.fresh[0]), c.server) << c.name;
        runTask(window->read(storage::entityCacheProvider)->flush());
    }
}

TEST_F(RepositoriesOnServer, AreasUnitPublishesTheServersListOnlyWhenItDiffers)
{
    const Json area = post("/areas", Json{{"id", newId().toStdString()}, {"name", "Home"}});
    post("/projects", Json{{"id", newId().toStdString()},
                           {"name", "Garden"},
                           {"area_id", area["id"]}});
    auto countPublications = [&](bool changeServer) {
        if (changeServer)
            post("/projects", Json{{"id", newId().toStdString()},
                                   {"name", "Kitchen"},
                                   {"area_id", area["id"]}});
        m_time.advance(301s);
        auto window = openWindow(openCache());
        int publications = 0;
        auto sub = window->listen(storage::areasWithProjectsProvider,
                                  [&](const auto *, const auto &next) {
                                      if (next.isData())
                                          ++publications;
                                  },
                                  /*fireImmediately=*/true);
        EXPECT_TRUE(waitUntil([&] { return window->read(storage::areasWithProjectsProvider).isData(); }));
        waitUntil([] { return false; }, 500ms); // the revalidation's round trip
        const auto value = window->read(storage::areasWithProjectsProvider).value();
        runTask(window->read(storage::entityCacheProvider)->flush());
        return std::make_pair(publications, value.isEmpty() ? 0 : int(value[0].projects.size()));
    };
    const auto firstLoad = countPublications(false); // nothing cached yet: the server's list
    EXPECT_EQ(firstLoad, std::make_pair(1, 1));
    EXPECT_EQ(countPublications(false), std::make_pair(1, 1)) << "equal list is not published";
    EXPECT_EQ(countPublications(true), std::make_pair(2, 2)) << "cached, then the server's";
}

TEST_F(RepositoriesOnServer, OfflineServesTheCacheWithoutAsking)
{
    post("/sections", Json{{"id", newId().toStdString()},
                           {"name", "Inbox part"},
                           {"project_id", post("/projects", Json{{"id", newId().toStdString()},
                                                                 {"name", "P"}})["id"]}});
    {
        auto window = openWindow(m_cache);
        auto repository = window->read(storage::sectionRepositoryProvider);
        EXPECT_EQ(loadCacheFirst(repository->source()).first.size(), 1);
    }
    runTask(m_cache->flush());
    server().stop();
    goOffline();
    m_time.advance(3600s);
    toolkit::log::Capture log;
    auto window = openWindow(openCache());
    const auto load = loadCacheFirst(window->read(storage::sectionRepositoryProvider)->source(), false);
    ASSERT_EQ(load.first.size(), 1);
    EXPECT_EQ(load.first[0].name, "Inbox part");
    EXPECT_TRUE(load.fresh.isEmpty());
    EXPECT_FALSE(log.contains("failed")) << log.lines().join("\n").toStdString();
}

TEST_F(RepositoriesOnServer, ServerErrorsSurfaceAsTheErrorRecord)
{
    auto window = openWindow(m_cache, /*withToken=*/false);
    // Nothing cached and no session: the first load fails with the server's 401.
    auto projects = window->read(repositories::projectRepositoryProvider)->projects();
    QCoro::Task<QList<models::Project>> loading =
        storage::cachedFetch<models::Project>(projects, [](auto) {}).toTask();
    try {
        (void)runTask(std::move(loading));
        ADD_FAILURE() << "the load succeeded";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 401);
    }

    // A call of the wired client for a missing record.
    auto tokened = openWindow(m_cache);
    const storage::ServerCall call = repositories::clientCall(tokened->read(api::apiClientProvider));
    try {
        (void)runTask(call(storage::ServerRequest{"GET", "/tasks/" + newId(), Json::object(), {}}));
        ADD_FAILURE() << "the call succeeded";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_FALSE(error.isNetworkError());
    }
}

TEST_F(RepositoriesOnServer, RepositoriesFollowTheClientUnit)
{
    auto window = openWindow(m_cache);
    auto tasks = window->read(repositories::taskRepositoryProvider);
    const auto client = window->read(api::apiClientProvider);
    auto keepSections = window->listen(storage::sectionRepositoryProvider, [](auto, auto) {});
    const auto sections = window->read(storage::sectionRepositoryProvider);
    EXPECT_EQ(tasks->client(), client);
    EXPECT_EQ(tasks->activeTasks(), tasks->activeTasks()) << "one source for the repository's life";
    auto keepTasks = window->listen(repositories::taskRepositoryProvider, [](auto, auto) {});
    // Sign-in and sign-out invalidate the client: every repository is rebuilt over the new one.
    window->invalidate(api::apiClientProvider);
    const auto rebuilt = window->read(api::apiClientProvider);
    EXPECT_NE(rebuilt, client);
    EXPECT_EQ(window->read(repositories::taskRepositoryProvider)->client(), rebuilt);
    EXPECT_EQ(window->read(repositories::projectRepositoryProvider)->client(), rebuilt);
    // The storage list sources are wired again: their repositories are rebuilt too.
    EXPECT_NE(window->read(storage::sectionRepositoryProvider), sections);
}

} // namespace
} // namespace repositories_test
