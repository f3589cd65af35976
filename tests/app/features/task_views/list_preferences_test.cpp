#include "app/features/task_views/state/list_preferences.h"

#include "app/core/api/interceptor.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/log/log.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <coroutine>

using namespace task_views;
using models::AuthState;
using models::AuthStatus;
using models::TaskSortOption;
using toolkit::prefs::PreferenceStore;

namespace {

// The authentication state as the test sets it.
class TestAuth final : public toolkit::state::Notifier<AuthState> {
public:
    void set(AuthState state) { setState(std::move(state)); }

protected:
    AuthState build() override { return {}; }
};

const toolkit::state::NotifierUnit<TestAuth> testAuthProvider(QStringLiteral("testAuthProvider"),
                                                              toolkit::state::Life::Kept);

// Counts the requests that reach the chain; can answer writes as queued offline and hold the
// next read's reply until released.
class RequestProbe final : public api::Interceptor {
public:
    int requests = 0;
    int responses = 0;
    bool queueWritesOffline = false;
    // The first write fails, a moment late, as a dropped connection does.
    bool failFirstWriteLate = false;
    bool holdNextReadReply = false;

    using Gate = testing_support::Gate;
    std::shared_ptr<Gate> held;

    void release()
    {
        if (held)
            held->release();
    }

    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override
    {
        if (response.request.method == QLatin1String("GET") && std::exchange(holdNextReadReply, false)) {
            held = std::make_shared<Gate>();
            const std::shared_ptr<Gate> gate = held;
            co_await *gate;
        }
        ++responses;
        co_return api::ReplyStep::next(response);
    }

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        ++requests;
        if (queueWritesOffline && request.method != QLatin1String("GET"))
            co_return api::RequestStep::fail(api::HttpError::offlineQueued(request));
        if (failFirstWriteLate && request.method != QLatin1String("GET")) {
            failFirstWriteLate = false;
            co_await QCoro::sleepFor(std::chrono::milliseconds(50));
            co_return api::RequestStep::fail(
                api::HttpError(api::HttpErrorKind::connectionError, request, QStringLiteral("reset")));
        }
        co_return api::RequestStep::next(request);
    }
};

// A temporary store, the test's auth state and a counting client, wired into new containers.
class Harness {
public:
    Harness()
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_store = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    // A container wired to the test's auth state, store and (when given) server.
    std::unique_ptr<toolkit::state::Container> container(QString baseUrl = QString(),
                                                         QString token = QString())
    {
        auto c = std::make_unique<toolkit::state::Container>();
        std::shared_ptr<api::HttpClient> client;
        if (!baseUrl.isEmpty()) {
            api::BaseOptions options;
            options.baseUrl = baseUrl;
            options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
            options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
            client = std::make_shared<api::HttpClient>(
                options, std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
        }
        ListPreferencesWiring wiring;
        wiring.watchAuth = [](const Ref &ref) { return ref.watch(testAuthProvider); };
        wiring.readAuth = [](const Ref &ref) { return ref.read(testAuthProvider); };
        wiring.client = [client](const Ref &) { return client; };
        PreferenceStore *store = m_store.get();
        wiring.store = [this, store](const Ref &) -> PreferenceStore & {
            if (m_storeUnavailable)
                throw std::runtime_error("profile locked");
            return *store;
        };
        c->notifier(testAuthProvider).set(m_auth);
        c->notifier(listPreferencesWiringProvider).set(std::move(wiring));
        return c;
    }

    void signIn(const auth_testing::Account &account)
    {
        m_auth.status = AuthStatus::authenticated;
        m_auth.user = account.user;
        m_auth.accessToken = account.accessToken;
        m_auth.refreshToken = account.refreshToken;
    }

    static bool setAll(toolkit::state::Container &c, PreferenceEntries entries)
    {
        return testing_support::runTask(c.notifier(listPreferencesProvider).setAll(entries));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_store;
    std::shared_ptr<RequestProbe> m_probe = std::make_shared<RequestProbe>();
    AuthState m_auth;
    bool m_storeUnavailable = false;
};

class ListPreferencesTest : public ::testing::Test, public Harness {};

// ---- local mirror -----------------------------------------------------------------------

TEST_F(ListPreferencesTest, MirrorRoundTripUnderTheLastActiveUser)
{
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    {
        auto c = container();
        EXPECT_TRUE(c->read(listPreferencesProvider).empty());
        EXPECT_TRUE(setAll(*c, {{"task_sort_inbox", PreferenceValue(QStringLiteral("dueDate"))},
                                {"show_completed_inbox", PreferenceValue(true)}}));
    }
    EXPECT_EQ(m_store->getString(QStringLiteral("list_pref_u_u1_task_sort_inbox")),
              QStringLiteral("dueDate"));
    EXPECT_EQ(m_store->getBool(QStringLiteral("list_pref_u_u1_show_completed_inbox")), true);

    auto again = container();
    EXPECT_EQ(taskSortFor(again->read(taskSortsProvider), QStringLiteral("inbox")),
              TaskSortOption::dueDate);
    EXPECT_EQ(again->read(showCompletedProvider).at(QStringLiteral("inbox")), true);

    // Another user's entries are not this user's.
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u2"));
    auto other = container();
    EXPECT_TRUE(other->read(listPreferencesProvider).empty());
}

TEST_F(ListPreferencesTest, UnreadableEntriesFallBackToDefaults)
{
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    m_store->setString(QStringLiteral("list_pref_u_u1_task_sort_inbox"), QStringLiteral("Priority"));
    m_store->setString(QStringLiteral("list_pref_u_u1_task_sort_project_7"), QStringLiteral("x"));
    m_store->setBool(QStringLiteral("list_pref_u_u1_task_view_today"), true);
    m_store->setInt(QStringLiteral("list_pref_u_u1_show_completed_today"), 1);
    m_store->setString(QStringLiteral("list_pref_u_u1_org_sort"), QStringLiteral("byName"));
    m_store->setString(QStringLiteral("list_pref_u_u1_people_sort"), QStringLiteral("alphabetical"));
    auto c = container();
    const auto sorts = c->read(taskSortsProvider);
    EXPECT_TRUE(sorts.empty());
    EXPECT_EQ(taskSortFor(sorts, QStringLiteral("inbox")), TaskSortOption::priority);
    EXPECT_EQ(taskSortFor(sorts, QStringLiteral("project_7")), TaskSortOption::manual);
    EXPECT_TRUE(c->read(taskViewModesProvider).empty());
    EXPECT_TRUE(c->read(showCompletedProvider).empty());
    EXPECT_FALSE(c->read(listPreferencesProvider).contains(QStringLiteral("show_completed_today")));
    EXPECT_EQ(c->read(orgSortProvider), models::OrgSortOption::alphabetical);
    EXPECT_EQ(c->read(peopleSortProvider), models::PeopleSortOption::alphabetical);
}

TEST_F(ListPreferencesTest, ThePeopleListsReadAnUnknownOrderAsTheirDefault)
{
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    m_store->setString(QStringLiteral("list_pref_u_u1_org_sort"), QStringLiteral("newest"));
    m_store->setString(QStringLiteral("list_pref_u_u1_people_sort"), QStringLiteral("newest"));
    auto c = container();
    EXPECT_EQ(c->read(orgSortProvider), models::OrgSortOption::alphabetical);
    EXPECT_EQ(c->read(peopleSortProvider), models::PeopleSortOption::byOrganization);
}

TEST_F(ListPreferencesTest, TagSortTakesOnlyAKnownName)
{
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    const QString key = QStringLiteral("list_pref_u_u1_tags_sort");
    struct Case {
        const char *name;
        std::function<void()> store;
        models::TagSort sort;
    };
    const Case cases[] = {
        {"name", [&] { m_store->setString(key, QStringLiteral("name")); }, models::TagSort::name},
        {"manual", [&] { m_store->setString(key, QStringLiteral("manual")); }, models::TagSort::manual},
        {"missing", [&] { m_store->remove(key); }, models::TagSort::usage},
        {"a number", [&] { m_store->setInt(key, 2); }, models::TagSort::usage},
        {"alphabetical", [&] { m_store->setString(key, QStringLiteral("alphabetical")); }, models::TagSort::usage},
    };
    for (const Case &c : cases) {
        c.store();
        auto container = this->container();
        EXPECT_EQ(container->read(tagSortProvider), c.sort) << c.name;
    }
    // Beside it, a show-completed entry that is no boolean is left out.
    m_store->setBool(QStringLiteral("list_pref_u_u1_show_completed_inbox"), true);
    m_store->setString(QStringLiteral("list_pref_u_u1_show_completed_today"), QStringLiteral("yes"));
    m_store->setString(key, QStringLiteral("name"));
    auto container = this->container();
    EXPECT_EQ(container->read(showCompletedProvider), (std::map<QString, bool>{{QStringLiteral("inbox"), true}}));
    EXPECT_EQ(container->read(tagSortProvider), models::TagSort::name);
}

TEST_F(ListPreferencesTest, CorruptStoreFileStartsEmpty)
{
    const QString path = m_dir.filePath(QStringLiteral("broken.json"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"last_active_user_id_v1\": \"u1\", \"list_pref_u_u1_task_so");
    }
    m_store = std::make_unique<PreferenceStore>(path);
    auto c = container();
    EXPECT_TRUE(c->read(listPreferencesProvider).empty());
}

TEST_F(ListPreferencesTest, WithoutAUserWritesStayInMemory)
{
    m_auth.status = AuthStatus::unauthenticated;
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    auto c = container();
    EXPECT_TRUE(setAll(*c, {{"show_completed_inbox", PreferenceValue(true)}}));
    EXPECT_EQ(c->read(showCompletedProvider).at(QStringLiteral("inbox")), true);
    EXPECT_EQ(m_store->keys(), QStringList{QString::fromLatin1(kLastActiveUserIdKey)});
}

TEST_F(ListPreferencesTest, UnavailableStoreIsLoggedAndTheStateStillChanges)
{
    m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), QStringLiteral("u1"));
    auto c = container();
    (void)c->read(listPreferencesProvider);
    m_storeUnavailable = true;
    toolkit::log::Capture log;
    EXPECT_TRUE(setAll(*c, {{"goals_view_mode", PreferenceValue(QStringLiteral("grid"))}}));
    EXPECT_EQ(std::get<QString>(c->read(listPreferencesProvider).at("goals_view_mode")), "grid");
    EXPECT_TRUE(log.contains(QStringLiteral("ListPreferences: preferences store unavailable: ")));
}

// ---- server -----------------------------------------------------------------------------

class ListPreferencesServerTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_account = auth_testing::registerAndLogin(server().baseUrl(),
                                                   QStringLiteral("prefs@example.test"));
        m_local.signIn(m_account);
    }

    Json serverConfig()
    {
        auto client = std::make_shared<api::HttpClient>(api::BaseOptions{
            server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_account.accessToken);
        const api::ApiResponse reply = testing_support::runTask(
            client->get(QStringLiteral("/users/me/preferences"), options));
        return reply.body()["sidebar_config"];
    }

    void putServerConfig(const Json &config)
    {
        auto client = std::make_shared<api::HttpClient>(api::BaseOptions{
            server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"),
                            QStringLiteral("Bearer ") + m_account.accessToken);
        const Json body = {{"sidebar_config", config}};
        (void)testing_support::runTask(
            client->put(QStringLiteral("/users/me/preferences"), body, options));
    }

    auth_testing::Account m_account;
    Harness m_local;
};

TEST_F(ListPreferencesServerTest, ChangesReachTheServerAndComeBackOnTheNextStart)
{
    const QString prefix = QStringLiteral("list_pref_u_") + m_account.user.id + QLatin1Char('_');
    {
        auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
        (void)c->read(listPreferencesProvider);
        // The start-up fetch has answered before anything is changed.
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_local.m_probe->responses == 1; }));
        testing_support::processEvents();
        auto &prefs = c->notifier(listPreferencesProvider);
        EXPECT_TRUE(testing_support::runTask(prefs.setAll(
            {{"task_sort_inbox", PreferenceValue(QStringLiteral("alphabetical"))},
             {"show_completed_today", PreferenceValue(false)}})));
        EXPECT_EQ(m_local.m_probe->requests, 2);
        // The same value again sends nothing.
        EXPECT_TRUE(testing_support::runTask(
            prefs.setAll({{"task_sort_inbox", PreferenceValue(QStringLiteral("alphabetical"))}})));
        EXPECT_EQ(m_local.m_probe->requests, 2);
    }
    const Json config = serverConfig();
    EXPECT_EQ(config.value("list_task_sort_inbox", ""), "alphabetical");
    EXPECT_EQ(config.value("list_show_completed_today", true), false);

    // Another device changes the server copy; a stray number and a local-only key drop out.
    putServerConfig({{"list_task_sort_inbox", "dueDate"}, {"list_weather_unit", 3},
                     {"sidebar_collapsed_areas", "a,b"}});
    m_local.m_store->setString(prefix + QStringLiteral("local_only"), QStringLiteral("x"));
    auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
    (void)c->read(listPreferencesProvider);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return taskSortFor(c->read(taskSortsProvider), QStringLiteral("inbox"))
               == TaskSortOption::dueDate;
    }));
    const ListPreferenceMap state = c->read(listPreferencesProvider);
    EXPECT_FALSE(state.contains(QStringLiteral("weather_unit")));
    EXPECT_FALSE(state.contains(QStringLiteral("local_only")));
    EXPECT_FALSE(state.contains(QStringLiteral("sidebar_collapsed_areas")));
    EXPECT_EQ(m_local.m_store->getString(prefix + QStringLiteral("task_sort_inbox")),
              QStringLiteral("dueDate"));
}

TEST_F(ListPreferencesServerTest, RefusalRollsBackStateAndMirror)
{
    const QString prefix = QStringLiteral("list_pref_u_") + m_account.user.id + QLatin1Char('_');
    m_local.m_store->setString(prefix + QStringLiteral("task_sort_inbox"), QStringLiteral("dueDate"));
    // A token the server does not accept: the fetch fails and the write is refused.
    auto c = m_local.container(server().baseUrlText(), QStringLiteral("not-a-token"));
    toolkit::log::Capture log;
    (void)c->read(listPreferencesProvider);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return log.contains(QStringLiteral("ListPreferences: server fetch failed: ")); }));
    auto &prefs = c->notifier(listPreferencesProvider);
    EXPECT_FALSE(testing_support::runTask(
        prefs.setAll({{"task_sort_inbox", PreferenceValue(QStringLiteral("manual"))},
                      {"show_completed_inbox", PreferenceValue(true)}})));
    EXPECT_TRUE(log.contains(QStringLiteral("ListPreferences: server sync failed: ")));
    const ListPreferenceMap state = c->read(listPreferencesProvider);
    EXPECT_EQ(std::get<QString>(state.at(QStringLiteral("task_sort_inbox"))), "dueDate");
    EXPECT_FALSE(state.contains(QStringLiteral("show_completed_inbox")));
    EXPECT_EQ(m_local.m_store->getString(prefix + QStringLiteral("task_sort_inbox")),
              QStringLiteral("dueDate"));
    EXPECT_FALSE(m_local.m_store->contains(prefix + QStringLiteral("show_completed_inbox")));
}

TEST_F(ListPreferencesServerTest, AFailedWriteLeavesALaterChoiceOfTheSameKey)
{
    const QString prefix = QStringLiteral("list_pref_u_") + m_account.user.id + QLatin1Char('_');
    auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
    (void)c->read(listPreferencesProvider);
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_local.m_probe->responses == 1; }));
    testing_support::processEvents();
    auto &prefs = c->notifier(listPreferencesProvider);
    m_local.m_probe->failFirstWriteLate = true;
    auto first = prefs.setAll({{"task_sort_inbox", PreferenceValue(QStringLiteral("manual"))},
                               {"show_completed_inbox", PreferenceValue(true)}});
    EXPECT_TRUE(testing_support::runTask(
        prefs.setAll({{"task_sort_inbox", PreferenceValue(QStringLiteral("alphabetical"))}})));
    EXPECT_FALSE(testing_support::runTask(std::move(first)));

    // The failed write takes back only what still shows its own value.
    const ListPreferenceMap state = c->read(listPreferencesProvider);
    EXPECT_EQ(std::get<QString>(state.at(QStringLiteral("task_sort_inbox"))), "alphabetical");
    EXPECT_FALSE(state.contains(QStringLiteral("show_completed_inbox")));
    EXPECT_EQ(m_local.m_store->getString(prefix + QStringLiteral("task_sort_inbox")),
              QStringLiteral("alphabetical"));
    EXPECT_EQ(serverConfig().value("list_task_sort_inbox", ""), "alphabetical");
}

TEST_F(ListPreferencesServerTest, AStartUpReadEndingAfterALocalChangeKeepsTheChange)
{
    const QString prefix = QStringLiteral("list_pref_u_") + m_account.user.id + QLatin1Char('_');
    putServerConfig({{"list_task_sort_inbox", "dueDate"}, {"list_show_completed_today", true}});
    m_local.m_probe->holdNextReadReply = true;
    auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
    (void)c->read(listPreferencesProvider);
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_local.m_probe->held != nullptr; }));
    EXPECT_TRUE(Harness::setAll(*c, {{"task_sort_inbox", PreferenceValue(QStringLiteral("alphabetical"))}}));
    // The start-up read, older than the change, answers now.
    m_local.m_probe->release();
    ASSERT_TRUE(testing_support::waitUntil([&] { return c->read(showCompletedProvider).contains(QStringLiteral("today")); }))
        << "the server's other entries arrive";
    EXPECT_EQ(taskSortFor(c->read(taskSortsProvider), QStringLiteral("inbox")), TaskSortOption::alphabetical)
        << "the local change stays";
    EXPECT_EQ(m_local.m_store->getString(prefix + QStringLiteral("task_sort_inbox")), QStringLiteral("alphabetical"));
    EXPECT_EQ(serverConfig().value("list_task_sort_inbox", ""), "alphabetical");
}

TEST_F(ListPreferencesServerTest, AChangeWhileTheSignInIsRestoredIsSentOnceItIsProven)
{
    putServerConfig({{"list_task_sort_inbox", "dueDate"}});
    m_local.m_store->setString(QString::fromLatin1(kLastActiveUserIdKey), m_account.user.id);
    const AuthState proven = m_local.m_auth;
    m_local.m_auth = AuthState{AuthStatus::unknown};
    auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
    EXPECT_TRUE(Harness::setAll(*c, {{"task_sort_inbox", PreferenceValue(QStringLiteral("alphabetical"))}}));
    EXPECT_EQ(m_local.m_probe->requests, 0) << "nothing can be sent yet";

    c->notifier(testAuthProvider).set(proven);
    c->flush();
    (void)c->read(listPreferencesProvider);
    // The read and the write have both been answered.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_local.m_probe->responses == 2; }));
    testing_support::processEvents();
    EXPECT_EQ(taskSortFor(c->read(taskSortsProvider), QStringLiteral("inbox")), TaskSortOption::alphabetical);
    EXPECT_EQ(serverConfig().value("list_task_sort_inbox", ""), "alphabetical");
}

TEST_F(ListPreferencesServerTest, QueuedOfflineKeepsTheNewValue)
{
    const QString prefix = QStringLiteral("list_pref_u_") + m_account.user.id + QLatin1Char('_');
    m_local.m_probe->queueWritesOffline = true;
    auto c = m_local.container(server().baseUrlText(), m_account.accessToken);
    (void)c->read(listPreferencesProvider);
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_local.m_probe->responses == 1; }));
    testing_support::processEvents();
    toolkit::log::Capture log;
    EXPECT_TRUE(testing_support::runTask(c->notifier(listPreferencesProvider)
                                             .setAll({{"show_completed_inbox",
                                                       PreferenceValue(true)}})));
    EXPECT_TRUE(log.contains(QStringLiteral("ListPreferences: queued offline, keeping local value")));
    EXPECT_EQ(c->read(showCompletedProvider).at(QStringLiteral("inbox")), true);
    EXPECT_EQ(m_local.m_store->getBool(prefix + QStringLiteral("show_completed_inbox")), true);
}

} // namespace
