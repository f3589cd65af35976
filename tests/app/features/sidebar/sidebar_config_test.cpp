// The sidebar's configuration: the tolerant map reader, the per-user mirror, what each change
// sends to the server's "sidebar_config" and when it sends nothing, rollback and offline, and the
// faults of the reads and writes (a late server read, a change before the sign-in is proven and
// one whose sign-in ends otherwise, two quick changes of which the first is refused).
#include "app/core/api/interceptor.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/log/log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <coroutine>

using namespace sidebar;
using models::AuthState;
using models::AuthStatus;
using toolkit::prefs::PreferenceStore;
namespace ts = toolkit::state;

namespace {

// ---- the map form ----------------------------------------------------------------------------

TEST(SidebarConfigMap, ReadsWhatItCanAndDefaultsTheRest)
{
    // Three entries of the wrong type, two good flags and three keys of other features go in
    // together, so one bad entry must not spoil its neighbours. In the list the 3 is dropped and
    // "a" and "b" stay.
    const SidebarConfig read = SidebarConfig::fromMap(
        Json::parse(R"({"item_calendar":"yes","section_areas":1,"collapsed_nodes":["a",3,"b"],"item_tags":false,
                        "section_views":true,"bottombar_order":["today","inbox"],"onboarding_completed":true,
                        "list_task_sort_inbox":"dueDate"})"));
    EXPECT_FALSE(read.isItemVisible(SidebarItem::calendar)) << "a text is no flag: the default (hidden)";
    EXPECT_FALSE(read.isSectionCollapsed(SidebarSection::areas)) << "a number is no flag";
    EXPECT_EQ(read.collapsedNodes, (QSet<QString>{"a", "b"}));
    EXPECT_FALSE(read.isItemVisible(SidebarItem::tags));
    EXPECT_TRUE(read.isSectionCollapsed(SidebarSection::views));
    // The whole value is compared with the defaults plus exactly three edits. A stray entry taken
    // over from "bottombar_order" or another foreign key would slip past the single checks above
    // but not past this one.
    SidebarConfig expected = SidebarConfig::defaults();
    expected.items[SidebarItem::tags] = false;
    expected.sections[SidebarSection::views] = true;
    expected.collapsedNodes = {"a", "b"};
    EXPECT_EQ(read, expected) << "the other features' entries are ignored";

    // The same tolerance one level up: a text where the list belongs, or an array in place of the
    // whole map, gives the defaults and no exception.
    EXPECT_EQ(SidebarConfig::fromMap(Json::parse(R"({"collapsed_nodes":"a"})")), SidebarConfig::defaults());
    EXPECT_EQ(SidebarConfig::fromMap(Json::array()), SidebarConfig::defaults());
    // What toMap writes, fromMap must read back unchanged, because the mirror and the server both
    // hold the map form.
    EXPECT_EQ(SidebarConfig::fromMap(expected.toMap()), expected);
    // Keys keep the value's name as written.
    EXPECT_TRUE(SidebarConfig::defaults().toMap().contains("item_next7Days"));
    // One entry for each of the 16 items and 6 sections and one for the list of collapsed nodes,
    // 23 in all. A new item or section changes this sum.
    EXPECT_EQ(SidebarConfig::defaults().toMap().size(), 16u + 6u + 1u);
}

TEST(SidebarConfigMap, MissingEntriesCountAsShownAndOpen)
{
    // A value built without entries is not the same as defaults(): the defaults hide the graph,
    // while here, with no entry for it, it counts as shown.
    SidebarConfig config;
    EXPECT_TRUE(config.isItemVisible(SidebarItem::graph));
    EXPECT_FALSE(config.isSectionCollapsed(SidebarSection::filters));
}

// ---- the unit over a local store ---------------------------------------------------------------

class TestAuth final : public ts::Notifier<AuthState> {
public:
    // Lets a test move the sign-in on, for example from unknown to authenticated, while a
    // container is alive and other units watch this one.
    void set(AuthState state) { setState(std::move(state)); }

protected:
    // This empty state is just the start. Harness::container() sets the wanted one before the
    // configuration is first read.
    AuthState build() override { return {}; }
};
const ts::NotifierUnit<TestAuth> testAuthProvider(QStringLiteral("sidebarConfigTestAuth"), ts::Life::Kept);

// Counts the requests and their bodies; holds a read reply or a write until released.
class Probe final : public api::Interceptor {
public:
    // Counted when the request leaves, not when its reply arrives. A test that needs the reply
    // must wait further, as started() does with settle().
    int reads = 0;
    // Holds the "sidebar_config" part of each request that is not a GET, in order of sending. A
    // request without a body or without that entry is noted as a null Json, so it still counts.
    QList<Json> writes;
    // Stays in force until it is cleared, unlike the two hold flags below, which are used up by
    // the first request or reply they catch.
    bool refuseWrites = false;
    bool holdNextWrite = false;
    bool holdNextReadReply = false;

    using Gate = testing_support::Gate;
    // The gate of the latest hold. It stays set after the release, so a non-null value says that a
    // hold has begun, not that something is still waiting.
    std::shared_ptr<Gate> held;

    void release()
    {
        // Without a hold so far there is no gate, and the call does nothing.
        if (held)
            held->release();
    }

    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override
    {
        // The method is tested first, so the reply to a write does not use up the flag. The
        // exchange then clears it, and later reads pass freely.
        if (response.request.method == QLatin1String("GET") && std::exchange(holdNextReadReply, false)) {
            held = std::make_shared<Gate>();
            // The coroutine waits on its own shared pointer. A later hold may replace the member,
            // and the gate awaited here must outlive that.
            const std::shared_ptr<Gate> gate = held;
            co_await *gate;
        }
        co_return api::ReplyStep::next(response);
    }

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        if (request.method == QLatin1String("GET")) {
            ++reads;
            co_return api::RequestStep::next(request);
        }
        // Noted before the hold and the refusal are looked at, so held and refused writes are in
        // the list as well.
        writes.append(request.body ? (*request.body).value("sidebar_config", Json()) : Json());
        // A held write ends as refused once it is released. The flag is cleared first, so a second
        // write sent meanwhile goes through, which the test of two quick changes relies on.
        if (std::exchange(holdNextWrite, false)) {
            held = std::make_shared<Gate>();
            const std::shared_ptr<Gate> gate = held;
            co_await *gate;
            co_return api::RequestStep::fail(
                api::HttpError(api::HttpErrorKind::badResponse, request, QStringLiteral("refused")));
        }
        // The error is of the kind badResponse, an answer that says no. The configuration must
        // take such a change back, whereas it keeps a change made offline.
        if (refuseWrites)
            co_return api::RequestStep::fail(
                api::HttpError(api::HttpErrorKind::badResponse, request, QStringLiteral("refused")));
        co_return api::RequestStep::next(request);
    }
};

AuthState signedIn(const auth_testing::Account &account)
{
    AuthState auth;
    auth.status = AuthStatus::authenticated;
    auth.user = account.user;
    auth.accessToken = account.accessToken;
    auth.refreshToken = account.refreshToken;
    return auth;
}

// Holds what a container is wired to: store, client, probe and sign-in. The wiring keeps a pointer
// to this object, so the harness must outlive each container it builds. In the tests the
// containers are locals of the test body and the harness is part of the fixture.
class Harness {
public:
    Harness()
    {
        // A fatal GoogleTest assertion returns from its function and cannot be used in a
        // constructor, so the failure is thrown.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_store = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    std::unique_ptr<ts::Container> container()
    {
        auto c = std::make_unique<ts::Container>();
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(testAuthProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(testAuthProvider); };
        // Looks up m_client when it is called, not when the container is built. A client made by a
        // later useServer is therefore the one handed out from the next call on.
        wiring.client = [this](const ts::Ref &) { return m_client; };
        wiring.store = [this](const ts::Ref &) -> PreferenceStore & { return *m_store; };
        // The container gets a copy of m_auth. Changing the member later does nothing to a living
        // container until the test calls set again.
        c->notifier(testAuthProvider).set(m_auth);
        c->notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        return c;
    }

    void useServer(const QString &baseUrl, const QString &token)
    {
        api::BaseOptions options;
        options.baseUrl = baseUrl;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        // The client takes the probe that m_probe points to now. Whoever replaces m_probe must
        // call useServer afterwards, or the new probe sees no request.
        m_client = std::make_shared<api::HttpClient>(options, std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
    }

    static SidebarConfigNotifier &config(ts::Container &c) { return c.notifier(sidebarConfigProvider); }
    static SidebarConfig value(ts::Container &c) { return c.read(sidebarConfigProvider); }
    [[nodiscard]] std::optional<Json> mirror(const QString &userId) const
    {
        // The key is built from the user's id: "u1" gives "sidebar_cfg_u_u1_config", which is the
        // notifier's prefix() followed by "config".
        const std::optional<QString> text =
            m_store->getString(QStringLiteral("sidebar_cfg_u_") + userId + QStringLiteral("_config"));
        // No mirror written yet is a different answer from an empty one. The tests dereference the
        // result at once, so they may ask only where a mirror must exist.
        if (!text)
            return std::nullopt;
        return Json::parse(text->toStdString());
    }

    // Declared before the store because members are destroyed in reverse order: the store goes
    // first and the folder with its file after it.
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_store;
    std::shared_ptr<Probe> m_probe = std::make_shared<Probe>();
    std::shared_ptr<api::HttpClient> m_client;
    AuthState m_auth{AuthStatus::unauthenticated};
};

class SidebarConfigLocalTest : public ::testing::Test, public Harness {};

TEST_F(SidebarConfigLocalTest, WhileTheSignInIsRestoredTheLastUsersMirrorIsRead)
{
    // With the status unknown no user is signed in yet, so the id must come from the last active
    // user in the store. Both texts have to be there before the container first reads the
    // configuration.
    m_auth = AuthState{AuthStatus::unknown};
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), QStringLiteral("u1"));
    m_store->setString(QStringLiteral("sidebar_cfg_u_u1_config"), QStringLiteral(R"({"item_graph":true})"));
    auto c = container();
    // The defaults hide the graph, so a visible one can only come from the stored mirror.
    EXPECT_TRUE(value(*c).isItemVisible(SidebarItem::graph));
    EXPECT_EQ(config(*c).prefix(), QStringLiteral("sidebar_cfg_u_u1_"));

    toolkit::log::Capture log;
    m_store->setString(QStringLiteral("sidebar_cfg_u_u1_config"), QStringLiteral("[not json"));
    // A new container is needed here, since the first has already built its value from the good
    // text. The temporary lives to the end of the statement and value() returns a copy, so the
    // comparison is sound.
    EXPECT_EQ(value(*container()), SidebarConfig::defaults());
    EXPECT_TRUE(log.contains(QStringLiteral("SidebarConfig: local cache parse failed: ")));
}

TEST_F(SidebarConfigLocalTest, SignedOutTheDefaultsHoldAndAChangeStaysInMemoryUnsent)
{
    // A client is wired although nobody is signed in. The zero counts at the end then show that
    // the sign-in state holds the requests back, not a missing client.
    useServer(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"));
    auto c = container();
    EXPECT_EQ(value(*c), SidebarConfig::defaults());
    EXPECT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::views, true)));
    EXPECT_TRUE(value(*c).isSectionCollapsed(SidebarSection::views)) << "not rolled back";
    // With no user there is no id to file a mirror under, so the change must leave no key at all
    // in the store.
    EXPECT_TRUE(m_store->keys().isEmpty());
    EXPECT_EQ(m_probe->reads, 0);
    EXPECT_TRUE(m_probe->writes.isEmpty());
}

// ---- against the server ------------------------------------------------------------------------

class SidebarConfigServerTest : public testing_support::ServerTest, public Harness {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base class leaves only the base's own SetUp. Without this check
        // the registration below would run against a server that did not start.
        if (HasFatalFailure())
            return;
        m_account = auth_testing::registerAndLogin(server().baseUrl(), QStringLiteral("side@example.test"));
        m_auth = signedIn(m_account);
        useServer(server().baseUrlText(), m_account.accessToken);
    }

    Json serverConfig()
    {
        // A client of its own, without the probe: what the test itself asks of the server must not
        // show up in the counts of reads and writes.
        auto client = std::make_shared<api::HttpClient>(
            api::BaseOptions{server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_account.accessToken);
        const api::ApiResponse reply =
            testing_support::runTask(client->get(QStringLiteral("/users/me/preferences"), options));
        // An account that has no configuration on the server yet gives an empty object, so callers
        // can look up entries without a check.
        return reply.body().value("sidebar_config", Json::object());
    }
    void putServerConfig(const Json &entries)
    {
        // Writes as m_account whoever is signed in to the window, and past the probe. It can
        // therefore play another device of the same user.
        auto client = std::make_shared<api::HttpClient>(
            api::BaseOptions{server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_account.accessToken);
        (void)testing_support::runTask(
            client->put(QStringLiteral("/users/me/preferences"), Json{{"sidebar_config", entries}}, options));
    }
    // The unit once its start-up read has answered.
    std::unique_ptr<ts::Container> started()
    {
        auto c = container();
        // The probe may have counted reads of an earlier container, so the wait below asks for one
        // more than before instead of for the first.
        const int before = m_probe->reads;
        (void)c->read(sidebarConfigProvider);
        EXPECT_TRUE(testing_support::waitUntil([&] { return m_probe->reads > before; }));
        settle();
        return c;
    }
    static void settle()
    {
        // A fixed number of rounds, for the cases where there is no condition to wait for, such as
        // showing that no further request follows.
        for (int i = 0; i < 30; ++i)
            testing_support::processEvents();
    }

    auth_testing::Account m_account;
};

TEST_F(SidebarConfigServerTest, EachChangeSendsOnlyItsEntriesAndKeepsTheOtherFeatures)
{
    putServerConfig({{"bottombar_order", {"today", "notes"}}, {"list_task_sort_inbox", "dueDate"},
                     {"onboarding_completed", true}});
    auto c = started();

    ASSERT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::areas, true)));
    ASSERT_EQ(m_probe->writes.size(), 1);
    EXPECT_EQ(m_probe->writes.last(), Json::parse(R"({"section_areas":true})"));
    // Already collapsed: nothing to send.
    ASSERT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::areas, true)));
    // The repeated call reports success and yet the count stays at 1: having nothing to change is
    // no failure.
    EXPECT_EQ(m_probe->writes.size(), 1);

    ASSERT_TRUE(testing_support::runTask(config(*c).setNodeCollapsed(QStringLiteral("p1"), true)));
    ASSERT_TRUE(testing_support::runTask(config(*c).setNodeCollapsed(QStringLiteral("p2"), true)));
    // The nodes share a single entry, so sending "p2" alone would drop "p1" on the server. They
    // are kept in a QSet, which has no order, so this comparison also needs them written in a
    // steady order.
    EXPECT_EQ(m_probe->writes.last(), Json::parse(R"({"collapsed_nodes":["p1","p2"]})")) << "the whole list";

    ASSERT_TRUE(testing_support::runTask(config(*c).toggleItemVisible(SidebarItem::graph)));
    EXPECT_EQ(m_probe->writes.last(), Json::parse(R"({"item_graph":true})"));

    // Asked of the server afresh. The three foreign entries survive although no write above
    // carried them, so the server must merge by entry and the client need not send them along.
    const Json stored = serverConfig();
    EXPECT_EQ(stored["bottombar_order"], Json::parse(R"(["today","notes"])"));
    EXPECT_EQ(stored["list_task_sort_inbox"], "dueDate");
    EXPECT_EQ(stored["onboarding_completed"], true);
    EXPECT_EQ(stored["section_areas"], true);
    EXPECT_EQ((*mirror(m_account.user.id))["collapsed_nodes"], Json::parse(R"(["p1","p2"])"));

    // Reset sends every entry, even those already at their default.
    ASSERT_TRUE(testing_support::runTask(config(*c).reset()));
    // The map sent holds the sidebar's own entries and none of the others', which is why
    // "bottombar_order" is still on the server after a reset.
    EXPECT_EQ(m_probe->writes.last(), SidebarConfig::defaults().toMap());
    EXPECT_EQ(value(*c), SidebarConfig::defaults());
    EXPECT_EQ(serverConfig()["bottombar_order"], Json::parse(R"(["today","notes"])"));
}

TEST_F(SidebarConfigServerTest, TheServersCopyReplacesTheMirrorAtStart)
{
    putServerConfig({{"section_views", true}, {"collapsed_nodes", {"x"}}});
    // Built with container() and not with started(), which would wait until the moment before the
    // reply had passed.
    auto c = container();
    // The first read answers at once from the local side, where no mirror exists, so the section
    // is open until the server's copy arrives.
    EXPECT_FALSE(value(*c).isSectionCollapsed(SidebarSection::views));
    EXPECT_TRUE(testing_support::waitUntil([&] { return value(*c).isSectionCollapsed(SidebarSection::views); }));
    EXPECT_EQ(value(*c).collapsedNodes, QSet<QString>{"x"});
    EXPECT_EQ((*mirror(m_account.user.id))["section_views"], true);
}

TEST_F(SidebarConfigServerTest, ARefusedChangeComesBackWithItsMirror)
{
    auto c = started();
    m_probe->holdNextWrite = true;
    toolkit::log::Capture log;
    // The task runs up to the held write as soon as it is called, so the change can be seen before
    // anything is awaited. It is kept in a variable because its result is collected after the
    // release.
    QCoro::Task<bool> folding = config(*c).setSectionCollapsed(SidebarSection::favorites, true);
    EXPECT_TRUE(value(*c).isSectionCollapsed(SidebarSection::favorites)) << "shown at once";
    m_probe->release();
    EXPECT_FALSE(testing_support::runTask(std::move(folding)));
    EXPECT_FALSE(value(*c).isSectionCollapsed(SidebarSection::favorites));
    // An explicit false, not a missing entry: the mirror was written with the change and has to be
    // written again with the old value, or the next start would bring the refused change back.
    EXPECT_EQ((*mirror(m_account.user.id))["section_favorites"], false);
    EXPECT_TRUE(log.contains(QStringLiteral("SidebarConfig: server sync failed: ")));
}

TEST_F(SidebarConfigServerTest, AServerReadEndingAfterALocalChangeKeepsTheChange)
{
    putServerConfig({{"section_views", false}, {"item_graph", true}});
    // Set before the container exists, because the first read of the configuration already starts
    // the request.
    m_probe->holdNextReadReply = true;
    auto c = container();
    (void)c->read(sidebarConfigProvider);
    // The gate appears once the reply has reached the client. From here on the old value of
    // "section_views" is fixed in that reply, whatever the server stores later.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->held != nullptr; }));
    // The write is not held, since the hold concerns GET replies, so the change is accepted by the
    // server while the older read still waits.
    ASSERT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::views, true)));
    // The start-up read, older than the change, answers now.
    m_probe->release();
    settle();
    EXPECT_TRUE(value(*c).isSectionCollapsed(SidebarSection::views)) << "the local change stays";
    EXPECT_TRUE(value(*c).isItemVisible(SidebarItem::graph)) << "the server's other entries arrive";
    EXPECT_EQ(serverConfig()["section_views"], true);
}

TEST_F(SidebarConfigServerTest, TwoQuickChangesOfWhichTheFirstIsRefusedKeepTheSecond)
{
    auto c = started();
    m_probe->holdNextWrite = true;
    QCoro::Task<bool> first = config(*c).setSectionCollapsed(SidebarSection::areas, true);
    // The first write must be at its gate before the second change starts. Otherwise the hold,
    // which catches one write, would catch the wrong one.
    ASSERT_TRUE(m_probe->held);
    ASSERT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::views, true)));
    m_probe->release();
    EXPECT_FALSE(testing_support::runTask(std::move(first)));
    // The rollback goes by entry. Restoring the whole value as it stood before the first change
    // would open "areas" again but also undo "views", which was changed later and accepted.
    EXPECT_FALSE(value(*c).isSectionCollapsed(SidebarSection::areas)) << "the refused entry goes back";
    EXPECT_TRUE(value(*c).isSectionCollapsed(SidebarSection::views)) << "the accepted one stays";
    EXPECT_EQ((*mirror(m_account.user.id))["section_views"], true);
    EXPECT_EQ(serverConfig()["section_views"], true);
}

TEST_F(SidebarConfigServerTest, AChangeBeforeTheSignInIsProvenIsSentOnceItIs)
{
    // Without this id the unit would not know whose mirror to use while the status is unknown, and
    // the change would have no place to wait.
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), m_account.user.id);
    const AuthState proven = m_auth;
    m_auth = AuthState{AuthStatus::unknown};
    auto c = container();
    ASSERT_TRUE(testing_support::runTask(config(*c).setNodeCollapsed(QStringLiteral("area-1"), true)));
    EXPECT_TRUE(m_probe->writes.isEmpty()) << "nothing can be sent yet";
    EXPECT_EQ((*mirror(m_account.user.id))["collapsed_nodes"], Json::parse(R"(["area-1"])"));

    c->notifier(testAuthProvider).set(proven);
    // The new state must reach the units that watch the sign-in before the read below, which
    // builds the configuration for the proven user.
    c->flush();
    (void)c->read(sidebarConfigProvider);
    EXPECT_TRUE(testing_support::waitUntil([&] { return config(*c).pendingEntries().empty(); }))
        << "sent, and no longer pending";
    settle();
    // Counted after settle(), so that a second sending of the same entry would show.
    EXPECT_EQ(m_probe->writes.size(), 1);
    EXPECT_EQ(serverConfig()["collapsed_nodes"], Json::parse(R"(["area-1"])"));
    EXPECT_TRUE(value(*c).isNodeCollapsed(QStringLiteral("area-1"))) << "the server's older copy does not undo it";
}

TEST_F(SidebarConfigServerTest, AWaitingChangeTheServerRefusesOnceTheSignInIsProvenIsTakenBack)
{
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), m_account.user.id);
    const AuthState proven = m_auth;
    m_auth = AuthState{AuthStatus::unknown};
    auto c = container();
    ASSERT_TRUE(testing_support::runTask(config(*c).setSectionCollapsed(SidebarSection::areas, true)));

    // Set after the change and before the sign-in is proven, so the first attempt to send the
    // waiting entry is already refused.
    m_probe->refuseWrites = true;
    c->notifier(testAuthProvider).set(proven);
    c->flush();
    (void)c->read(sidebarConfigProvider);
    // Waits for the write first: the change must disappear because the server refused it, not
    // because it was never sent.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_probe->writes.isEmpty(); }));
    EXPECT_TRUE(testing_support::waitUntil([&] { return !value(*c).isSectionCollapsed(SidebarSection::areas); }));
    settle();
    // Asked again after settling, because a late server read or a second attempt could otherwise
    // bring the change back unseen.
    EXPECT_FALSE(value(*c).isSectionCollapsed(SidebarSection::areas));
    EXPECT_EQ((*mirror(m_account.user.id))["section_areas"], false);
    EXPECT_TRUE(config(*c).pendingEntries().empty()) << "not sent again";
}

TEST_F(SidebarConfigServerTest, AChangeWaitingForASignInThatEndsOtherwiseIsNeverSent)
{
    const auth_testing::Account other =
        auth_testing::registerAndLogin(server().baseUrl(), QStringLiteral("side-other@example.test"));
    // Kept aside because m_auth is overwritten in each round, and the rounds end by signing this
    // account in again.
    const AuthState account = m_auth;
    struct Case {
        const char *name;
        // How the restored sign-in ends instead of proving the last user.
        std::function<void()> restoreEnds;
    };
    const Case cases[] = {
        {"signed out", [&] { m_auth = AuthState{AuthStatus::unauthenticated}; }},
        {"another user", [&] {
             m_auth = signedIn(other);
             useServer(server().baseUrlText(), other.accessToken);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, "signed out.json" or "another user.json", so no mirror or
        // waiting entry passes from one to the next.
        m_store = std::make_unique<PreferenceStore>(m_dir.filePath(QString::fromLatin1(c.name) + ".json"));
        // The client holds the probe it was built with, so the new probe comes first and useServer
        // after it.
        m_probe = std::make_shared<Probe>();
        useServer(server().baseUrlText(), m_account.accessToken);
        m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), m_account.user.id);
        m_auth = AuthState{AuthStatus::unknown};
        // Local to the round: this container is gone before the next round replaces the store it
        // refers to.
        auto window = container();
        ASSERT_TRUE(testing_support::runTask(config(*window).setSectionCollapsed(SidebarSection::views, true)));

        c.restoreEnds();
        window->notifier(testAuthProvider).set(m_auth);
        window->flush();
        (void)window->read(sidebarConfigProvider);
        // Time for a wrong write to go out. In the case of the other user, the client with that
        // user's token uses the same probe, so a change sent to the wrong account would be counted
        // too.
        settle();
        // Another device chooses meanwhile; then the user signs in.
        putServerConfig({{"section_views", false}, {"item_graph", true}});
        m_auth = account;
        useServer(server().baseUrlText(), m_account.accessToken);
        window->notifier(testAuthProvider).set(m_auth);
        window->flush();
        (void)window->read(sidebarConfigProvider);
        // The visible graph was set on the server alone, so seeing it proves that the server's
        // copy has been read. The checks below would otherwise pass too early.
        ASSERT_TRUE(testing_support::waitUntil([&] { return value(*window).isItemVisible(SidebarItem::graph); }));
        settle();
        EXPECT_TRUE(m_probe->writes.isEmpty());
        EXPECT_FALSE(value(*window).isSectionCollapsed(SidebarSection::views)) << "the server's newer choice";
        EXPECT_EQ(serverConfig()["section_views"], false);
    }
}

// ---- offline, through the window's own client and queue ----------------------------------------

class SidebarConfigOfflineTest : public tasks_test::TasksOnServer {};

TEST_F(SidebarConfigOfflineTest, AnOfflineChangeStays)
{
    ts::Container &c = window();
    models::User user;
    user.id = m_userId;
    AuthState auth;
    auth.status = AuthStatus::authenticated;
    auth.user = user;
    auth.accessToken = m_token;
    auth.refreshToken = QStringLiteral("r");
    task_views::ListPreferencesWiring wiring;
    wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(testAuthProvider); };
    wiring.readAuth = [](const ts::Ref &ref) { return ref.read(testAuthProvider); };
    // The client of the window itself, not one built for the test, because the offline queue
    // belongs to the window's own set-up.
    wiring.client = [](const ts::Ref &ref) { return ref.read(api::apiClientProvider); };
    PreferenceStore *prefs = m_prefs.get();
    wiring.store = [prefs](const ts::Ref &) -> PreferenceStore & { return *prefs; };
    c.notifier(testAuthProvider).set(auth);
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
    (void)c.read(sidebarConfigProvider);
    // The start-up read has to end while there is still a connection, so that the offline part
    // concerns the change and nothing else.
    for (int i = 0; i < 50; ++i)
        testing_support::processEvents();

    goOffline();
    toolkit::log::Capture log;
    // The result is true although nothing reached the server: a queued change counts as kept, and
    // false is left for a refusal.
    EXPECT_TRUE(testing_support::runTask(
        c.notifier(sidebarConfigProvider).setSectionCollapsed(SidebarSection::areas, true)));
    EXPECT_TRUE(log.contains(QStringLiteral("SidebarConfig: queued offline, keeping local value")));
    EXPECT_TRUE(c.read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::areas));

    goOnline();
    replayQueue();
    // Read from the server after the replay, which shows that the queue delivered the change and
    // not just that the window still displays it.
    EXPECT_EQ(send("GET", QStringLiteral("/users/me/preferences"))["sidebar_config"]["section_areas"], true);
}

} // namespace
