// The bottom bar's configuration: reading stored orders, the changes and when they send
// nothing, the per-user local copy, and the mirror in the server's "sidebar_config".
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/core/api/interceptor.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/ui/bottom_bar_settings_page.h"
#include "app/features/settings/state/settings_units.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/settings/daily_note_switch.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "tests/support/server_fixture.h"
#include "toolkit/log/log.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <coroutine>

using namespace navigation;
using D = models::NavDestinationId;
using models::AuthState;
using models::AuthStatus;
using toolkit::prefs::PreferenceStore;
using Order = QList<D>;
namespace ts = toolkit::state;

namespace {

// ---- pure rules ----------------------------------------------------------------------------

struct ParseCase {
    const char *json;
    // An empty optional means the whole list is refused. It is not an empty bar, which the parser
    // has no way to return.
    std::optional<Order> expected;
};

// The table below supplies one case per run, so a new rule for stored lists needs only one more
// row there.
class ParseSlots : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseSlots, SkipsWhatIsNoNewDestinationAndKeepsTwoToFive)
{
    const ParseCase c = GetParam();
    // The raw JSON is streamed into the failure message, since a parameterised test is otherwise
    // told apart only by its index.
    EXPECT_EQ(parseBottomBarSlots(Json::parse(c.json)), c.expected) << c.json;
}

// Entries are filtered first and counted afterwards. In the first row the second "inbox", the
// unknown "x" and the number 7 drop out, which leaves two and passes. ["today","nope",null]
// shrinks to one and is refused. Seven valid names are cut to the first five. An object is refused
// even though its values name valid destinations, because only an array counts as an order.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseSlots,
    ::testing::Values(
        ParseCase{R"(["inbox","inbox","x",7,"notes"])", Order{D::inbox, D::notes}},
        ParseCase{R"(["today"])", std::nullopt}, ParseCase{R"(["today", "nope", null])", std::nullopt},
        ParseCase{R"(["today","inbox","notes","settings","calendar","goals","habits"])",
                  Order{D::today, D::inbox, D::notes, D::settings, D::calendar}},
        ParseCase{R"({"0":"today","1":"inbox"})", std::nullopt},
        ParseCase{R"(["aiChat","scratchPad"])", Order{D::aiChat, D::scratchPad}}));

// Four slots, so one more can be added and two can be removed before a limit is met. The tests
// also expect this order when a stored one is unusable and after a reset.
const Order kDefault{D::today, D::inbox, D::notes, D::settings};

TEST(BottomBarChanges, ReorderLandsBeforeWhatWasAtTheTarget)
{
    // The target index is counted in the list before the moved slot is taken out. Moving index 0
    // to 2 puts today before notes, which stood at 2, so today ends up at index 1.
    EXPECT_EQ(reorderedSlots(kDefault, 0, 2), (Order{D::inbox, D::today, D::notes, D::settings}));
    EXPECT_EQ(reorderedSlots(kDefault, 3, 0), (Order{D::settings, D::today, D::inbox, D::notes}));
    EXPECT_EQ(reorderedSlots(kDefault, 1, 1), std::nullopt);
    // Index 4 is one past the last of four slots. As a source it names no slot, so nothing is
    // moved, and the same holds for -1.
    EXPECT_EQ(reorderedSlots(kDefault, 4, 0), std::nullopt);
    EXPECT_EQ(reorderedSlots(kDefault, -1, 0), std::nullopt);
    // Moving a slot onto its right neighbour leaves it where it was.
    EXPECT_EQ(reorderedSlots(kDefault, 0, 1), std::nullopt);
}

TEST(BottomBarChanges, InsertAndRemoveKeepTwoToFiveSlots)
{
    EXPECT_EQ(withSlotInserted(kDefault, D::calendar, 1),
              (Order{D::today, D::calendar, D::inbox, D::notes, D::settings}));
    // An index past the end is clamped and appends, so a caller can ask for the last place without
    // knowing the length.
    EXPECT_EQ(withSlotInserted(kDefault, D::calendar, 99),
              (Order{D::today, D::inbox, D::notes, D::settings, D::calendar}));
    // A destination already in the bar is refused, not moved. Moving is left to the reorder
    // function.
    EXPECT_EQ(withSlotInserted(kDefault, D::inbox, 0), std::nullopt);
    const Order five{D::today, D::inbox, D::notes, D::settings, D::goals};
    // Calendar is not among the five, so this refusal comes from the upper limit and not from the
    // duplicate rule.
    EXPECT_EQ(withSlotInserted(five, D::calendar, 0), std::nullopt);
    EXPECT_EQ(withSlotRemoved(kDefault, D::notes), (Order{D::today, D::inbox, D::settings}));
    // The lower limit refuses this one, as a single slot would remain. The next line is refused
    // for another reason: calendar is not in the bar, so there is nothing to take out.
    EXPECT_EQ(withSlotRemoved((Order{D::today, D::inbox}), D::inbox), std::nullopt);
    EXPECT_EQ(withSlotRemoved(kDefault, D::calendar), std::nullopt);
}

TEST(BottomBarChanges, UnavailableSlotsHideUnlessFewerThanTwoWouldRemain)
{
    const QSet<D> off{D::journal, D::aiChat};
    EXPECT_EQ(visibleSlots((Order{D::today, D::journal, D::notes}), off), (Order{D::today, D::notes}));
    // Hiding both would leave none, so the filter is dropped as a whole and both stay. In the next
    // case one slot would remain, which is still under two, and again all three are shown, not
    // just enough of them to reach two.
    EXPECT_EQ(visibleSlots((Order{D::journal, D::aiChat}), off), (Order{D::journal, D::aiChat}));
    EXPECT_EQ(visibleSlots((Order{D::journal, D::aiChat, D::today}), off),
              (Order{D::journal, D::aiChat, D::today}));
}

// ---- the unit over a local store -----------------------------------------------------------

class TestAuth final : public ts::Notifier<AuthState> {
public:
    // Lets a test change the sign-in from outside, both before the bar is first read and in the
    // middle of a test.
    void set(AuthState state) { setState(std::move(state)); }

protected:
    // Only a placeholder. Harness::container() sets the real state right after it creates the
    // container, before the bar's unit is read.
    AuthState build() override { return {}; }
};
const ts::NotifierUnit<TestAuth> testAuthProvider(QStringLiteral("bottomBarTestAuth"), ts::Life::Kept);

// Counts the requests and their answers; holds the next write until released and then refuses it.
class Probe final : public api::Interceptor {
public:
    // Counts reads and writes alike, at the moment they are sent, so a rise says nothing about an
    // answer having come.
    int requests = 0;
    // Every request that is not a GET, including those that are then refused here and never reach
    // the server.
    int writes = 0;
    // Goes up only once a reply is passed on, so a reply that is being held is not counted yet.
    int answers = 0;
    bool refuseWrites = false;
    // Works once: the first write that sees it clears it. Unlike refuseWrites, which stays on for
    // every write until a test turns it off.
    bool holdNextWrite = false;
    bool holdNextReadReply = false;

    using Gate = testing_support::Gate;
    // Null until something is held for the first time, which lets a test wait for the moment a
    // request is parked. It stays set after the release, and the next hold replaces it.
    std::shared_ptr<Gate> held;

    void release()
    {
        if (held)
            held->release();
    }

    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override
    {
        // The method is tested first, so the reply to a write does not use up the flag. The
        // exchange clears it before the wait, so a second read that answers meanwhile passes
        // straight through.
        if (response.request.method == QLatin1String("GET") && std::exchange(holdNextReadReply, false)) {
            held = std::make_shared<Gate>();
            // The coroutine keeps its own reference across the wait. Without it, a later hold that
            // replaces the member could destroy the gate this frame is suspended on.
            const std::shared_ptr<Gate> gate = held;
            co_await *gate;
        }
        ++answers;
        co_return api::ReplyStep::next(response);
    }

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        // Counted before any decision, so a test that expects zero requests also catches those
        // that would have been held or refused.
        ++requests;
        if (request.method == QLatin1String("GET"))
            co_return api::RequestStep::next(request);
        ++writes;
        // A held write is always refused after its release, whatever refuseWrites says. That gives
        // a refusal whose time the test chooses.
        if (std::exchange(holdNextWrite, false)) {
            held = std::make_shared<Gate>();
            const std::shared_ptr<Gate> gate = held;
            co_await *gate;
            co_return api::RequestStep::fail(
                api::HttpError(api::HttpErrorKind::badResponse, request, QStringLiteral("refused")));
        }
        if (refuseWrites)
            co_return api::RequestStep::fail(
                api::HttpError(api::HttpErrorKind::badResponse, request, QStringLiteral("refused")));
        // Only writes that are neither held nor refused get this far and change the server.
        co_return api::RequestStep::next(request);
    }
};

// Builds the state a finished sign-in would leave, so the tests can switch users without running
// the app's own sign-in.
AuthState signedIn(const auth_testing::Account &account)
{
    AuthState auth;
    auth.status = AuthStatus::authenticated;
    auth.user = account.user;
    auth.accessToken = account.accessToken;
    auth.refreshToken = account.refreshToken;
    return auth;
}

// What the tests of the bar share: a store in a temporary folder, a probe, a client and the
// sign-in state. Set the last two before calling container(), or change them later and notify
// testAuthProvider.
class Harness {
public:
    Harness()
    {
        // Fatal gtest assertions cannot be used in a constructor because they return a value, so a
        // missing folder is reported by an exception.
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        m_store = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
    }

    // Each call gives a fresh container over the same store, so two calls in one test act like two
    // starts of the app with the saved preferences kept. The wiring refers back to this object,
    // which must therefore outlive the container.
    std::unique_ptr<ts::Container> container()
    {
        auto c = std::make_unique<ts::Container>();
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(testAuthProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(testAuthProvider); };
        // Hands out whatever client is set when it is called, so useServer() can replace the
        // client under a container that already exists. Until useServer() has run, this is null.
        wiring.client = [this](const ts::Ref &) { return m_client; };
        wiring.store = [this](const ts::Ref &) -> PreferenceStore & { return *m_store; };
        // The sign-in is set before a test can read the bar, so the unit never starts from the
        // placeholder state.
        c->notifier(testAuthProvider).set(m_auth);
        c->notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        return c;
    }

    // The client a signed-in account's requests go through, past the probe.
    void useServer(const QString &baseUrl, const QString &token)
    {
        api::BaseOptions options;
        options.baseUrl = baseUrl;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        // The new client gets the same probe as the one before, so the counts run on when a test
        // changes users.
        m_client = std::make_shared<api::HttpClient>(options,
                                                     std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
    }

    static BottomBarConfigNotifier &bar(ts::Container &c) { return c.notifier(bottomBarConfigProvider); }
    static Order order(ts::Container &c) { return c.read(bottomBarConfigProvider).enabledOrder; }
    // Reads the file's entry directly and not through the unit, so a test can tell what was saved
    // from what is only shown. The user's id is part of the key, which keeps accounts on one
    // device apart.
    [[nodiscard]] std::optional<QString> stored(const QString &userId) const
    {
        return m_store->getString(QStringLiteral("bottom_bar_cfg_u_") + userId + QStringLiteral("_enabled_order"));
    }

    // Declared before the store so that it is destroyed after it. The folder must still exist
    // while the store that uses a file in it goes away.
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_store;
    std::shared_ptr<Probe> m_probe = std::make_shared<Probe>();
    std::shared_ptr<api::HttpClient> m_client;
    // Signed out unless a test says otherwise. The server tests replace this in their SetUp.
    AuthState m_auth{AuthStatus::unauthenticated};
};

class BottomBarConfigTest : public ::testing::Test, public Harness {};

TEST_F(BottomBarConfigTest, StoredOrdersReadBackAndBadOnesGiveTheDefault)
{
    // With the sign-in still unknown there is no user to ask, so the unit falls back on the last
    // active user's id, which selects the entry for 42.
    m_auth = AuthState{AuthStatus::unknown};
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), QStringLiteral("42"));
    m_store->setString(QStringLiteral("bottom_bar_cfg_u_42_enabled_order"), QStringLiteral(R"(["notes","calendar"])"));
    EXPECT_EQ(order(*container()), (Order{D::notes, D::calendar}));

    // Valid JSON, but one slot is below the minimum of two. The container above was a temporary
    // and is already gone, so the next one reads the store afresh.
    m_store->setString(QStringLiteral("bottom_bar_cfg_u_42_enabled_order"), QStringLiteral(R"(["today"])"));
    EXPECT_EQ(order(*container()), kDefault);

    // Must exist before the read that logs. Broken JSON is reported, and the bar still starts with
    // the default.
    toolkit::log::Capture log;
    m_store->setString(QStringLiteral("bottom_bar_cfg_u_42_enabled_order"), QStringLiteral("[not json"));
    EXPECT_EQ(order(*container()), kDefault);
    EXPECT_TRUE(log.contains(QStringLiteral("BottomBarConfig: local cache parse failed: ")));
}

TEST_F(BottomBarConfigTest, WhileTheSignInIsUnsettledChangesAreStoredUnderTheLastUserAndNotSent)
{
    m_auth = AuthState{AuthStatus::unknown};
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), QStringLiteral("42"));
    // A working client is supplied on purpose. With none, the zero requests below would prove
    // nothing about the unit's own decision.
    useServer(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"));
    auto c = container();
    // True means that nothing failed, not that the server has the change.
    EXPECT_TRUE(testing_support::runTask(bar(*c).setSlots({D::calendar, D::today})));
    EXPECT_EQ(stored(QStringLiteral("42")), QStringLiteral(R"(["calendar","today"])"));
    EXPECT_EQ(m_probe->requests, 0);
}

TEST_F(BottomBarConfigTest, SignedOutAChangeShowsButIsNeitherStoredNorSent)
{
    useServer(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("t"));
    auto c = container();
    EXPECT_TRUE(testing_support::runTask(bar(*c).removeSlot(D::notes)));
    EXPECT_EQ(order(*c), (Order{D::today, D::inbox, D::settings}));
    // The whole store is checked, not one key, since with no user the change could otherwise have
    // been saved under some unexpected name.
    EXPECT_TRUE(m_store->keys().isEmpty());
    EXPECT_EQ(m_probe->requests, 0);
}

TEST_F(BottomBarConfigTest, TheVisibleSlotsFollowTheDailyNoteSwitch)
{
    m_auth = AuthState{AuthStatus::unknown};
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), QStringLiteral("42"));
    m_store->setString(QStringLiteral("bottom_bar_cfg_u_42_enabled_order"),
                       QStringLiteral(R"(["journal","today","notes"])"));
    auto c = container();
    // Journal shows as long as daily notes are not switched off, so this first read sets the
    // starting point for the comparison.
    EXPECT_EQ(c->read(visibleBottomBarSlotsProvider), (Order{D::journal, D::today, D::notes}));
    settings_test::switchDailyNotesAsLoaded(*c, false);
    // The visible slots are derived from other units, so the switch has to be carried through
    // before they are read again. Two slots remain without journal, just enough for the filter to
    // apply.
    c->flush();
    EXPECT_EQ(c->read(visibleBottomBarSlotsProvider), (Order{D::today, D::notes}));
}

// ---- against the server --------------------------------------------------------------------

class BottomBarServerTest : public testing_support::ServerTest, public Harness {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base SetUp only ends that function. Without this check the
        // registration below would run although the server is not up.
        if (HasFatalFailure())
            return;
        m_account = auth_testing::registerAndLogin(server().baseUrl(), QStringLiteral("bar@example.test"));
        signInAs(m_account);
    }

    // Changes only the harness. A container that already runs learns of the new user when the test
    // also sets testAuthProvider and flushes.
    void signInAs(const auth_testing::Account &account)
    {
        m_auth = signedIn(account);
        useServer(server().baseUrlText(), account.accessToken);
    }

    Json serverConfig(const auth_testing::Account &account)
    {
        // A client of its own, without the probe, so that looking at the server neither raises the
        // counts nor gets held or refused.
        auto client = std::make_shared<api::HttpClient>(
            api::BaseOptions{server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + account.accessToken);
        const api::ApiResponse reply =
            testing_support::runTask(client->get(QStringLiteral("/users/me/preferences"), options));
        // A user who has saved nothing yet gives an empty object, so callers can look up an entry
        // without a check first.
        return reply.body().value("sidebar_config", Json::object());
    }
    // Writes past the probe and past the unit, which makes it serve as a change from another
    // device.
    void putServerConfig(const auth_testing::Account &account, const Json &config)
    {
        auto client = std::make_shared<api::HttpClient>(
            api::BaseOptions{server().baseUrlText(), {}, std::nullopt, std::nullopt, std::nullopt});
        api::RequestOptions options;
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + account.accessToken);
        (void)testing_support::runTask(
            client->put(QStringLiteral("/users/me/preferences"), Json{{"sidebar_config", config}}, options));
    }
    // The unit once its start-up fetch has answered.
    std::unique_ptr<ts::Container> started()
    {
        auto c = container();
        // The fetch is started by the read that follows, so the count must be taken before it.
        const int before = m_probe->requests;
        (void)c->read(bottomBarConfigProvider);
        EXPECT_TRUE(testing_support::waitUntil([&] { return m_probe->requests > before; }));
        // The wait above ends when the request is sent, not when it is answered. These rounds let
        // the reply arrive and be applied before the test makes its own changes.
        for (int i = 0; i < 20; ++i)
            testing_support::processEvents();
        return c;
    }

    auth_testing::Account m_account;
};

TEST_F(BottomBarServerTest, AChangeLandsInTheSidebarConfigAndLeavesItsOtherEntries)
{
    // The bar shares "sidebar_config" with other settings. These two entries stand for them and
    // must survive a write of the order.
    putServerConfig(m_account, {{"list_task_sort_inbox", "dueDate"}, {"sidebar_items", {{"tomorrow", false}}}});
    auto c = started();
    // The server has no order yet, so the starting point is the default of four, and calendar
    // makes it five.
    EXPECT_TRUE(testing_support::runTask(bar(*c).insertSlot(D::calendar, 1)));
    const Json config = serverConfig(m_account);
    EXPECT_EQ(config["bottombar_order"], Json::parse(R"(["today","calendar","inbox","notes","settings"])"));
    EXPECT_EQ(config.value("list_task_sort_inbox", ""), "dueDate");
    EXPECT_EQ(config["sidebar_items"], Json::parse(R"({"tomorrow":false})"));
    EXPECT_EQ(stored(m_account.user.id), QStringLiteral(R"(["today","calendar","inbox","notes","settings"])"));

    // A sixth slot, or a removal at two, sends nothing.
    ASSERT_TRUE(testing_support::runTask(bar(*c).insertSlot(D::goals, 0)));
    // Calendar already filled the bar, so goals was turned down as well and still returned true.
    // The count is taken here, and habits must not raise it.
    const int writes = m_probe->writes;
    EXPECT_TRUE(testing_support::runTask(bar(*c).insertSlot(D::habits, 0)));
    EXPECT_EQ(m_probe->writes, writes);
    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots({D::today, D::inbox})));
    EXPECT_TRUE(testing_support::runTask(bar(*c).removeSlot(D::inbox)));
    // The single extra write is the setSlots above. The removal that would have left one slot
    // added none.
    EXPECT_EQ(m_probe->writes, writes + 1);
}

TEST_F(BottomBarServerTest, EachUserGetsTheirOwnBar)
{
    const auth_testing::Account other =
        auth_testing::registerAndLogin(server().baseUrl(), QStringLiteral("other@example.test"));
    putServerConfig(other, {{"bottombar_order", {"calendar", "goals"}}});
    auto c = started();
    // Saved under the first user's id both locally and on the server. The return to this user at
    // the end depends on it.
    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots({D::notes, D::today})));

    signInAs(other);
    c->notifier(testAuthProvider).set(m_auth);
    c->flush();
    // This order exists only on the server at this point, so it shows up after a fetch for the new
    // user.
    EXPECT_TRUE(testing_support::waitUntil([&] { return order(*c) == Order{D::calendar, D::goals}; }));
    // A fetched order is also written to the local copy, under the id of the user it belongs to.
    EXPECT_EQ(stored(other.user.id), QStringLiteral(R"(["calendar","goals"])"));

    signInAs(m_account);
    c->notifier(testAuthProvider).set(m_auth);
    c->flush();
    // Checked without waiting: on the way back the first user's bar comes from the local copy,
    // before a fetch can answer.
    EXPECT_EQ(order(*c), (Order{D::notes, D::today}));
}

TEST_F(BottomBarServerTest, TheServersOrderReplacesTheLocalOneAtStart)
{
    // The repeated "goals" shows that the server's order goes through the same parser as the local
    // one.
    putServerConfig(m_account, {{"bottombar_order", {"goals", "habits", "goals"}}});
    m_store->setString(QStringLiteral("bottom_bar_cfg_u_") + m_account.user.id + QStringLiteral("_enabled_order"),
                       QStringLiteral(R"(["notes","today"])"));
    auto c = container();
    // The first read cannot wait for the network, so it shows the local copy. The fetch replaces
    // it once the event loop runs.
    EXPECT_EQ(order(*c), (Order{D::notes, D::today}));
    EXPECT_TRUE(testing_support::waitUntil([&] { return order(*c) == Order{D::goals, D::habits}; }));
}

TEST_F(BottomBarServerTest, AServerOrderFetchedBeforeALocalChangeDoesNotUndoIt)
{
    putServerConfig(m_account, {{"bottombar_order", {"goals", "habits"}}});
    m_probe->holdNextReadReply = true;
    auto c = container();
    (void)c->read(bottomBarConfigProvider);
    // A gate exists only once the reply has reached the probe. The server has then already
    // answered with goals and habits, so that answer is older than the change below.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->held != nullptr; }));
    EXPECT_TRUE(testing_support::runTask(bar(*c).setSlots({D::calendar, D::today})));
    // The start-up answer, older than the change, arrives now.
    m_probe->release();
    // The right outcome is that nothing changes, so there is no condition to wait for. A fixed
    // number of rounds gives the old answer time to do harm.
    for (int i = 0; i < 20; ++i)
        testing_support::processEvents();
    EXPECT_EQ(order(*c), (Order{D::calendar, D::today}));
    EXPECT_EQ(serverConfig(m_account)["bottombar_order"], Json::parse(R"(["calendar","today"])"));
}

TEST_F(BottomBarServerTest, AChangeWhileTheSignInIsRestoredIsSentOnceItIsProven)
{
    putServerConfig(m_account, {{"bottombar_order", {"goals", "habits"}}});
    // Ties the change made during the unknown state to the same account that is confirmed later.
    // Only then may it be sent in that user's name.
    m_store->setString(QString::fromLatin1(task_views::kLastActiveUserIdKey), m_account.user.id);
    const AuthState proven = m_auth;
    // Must happen before container(), which copies this state into the new container.
    m_auth = AuthState{AuthStatus::unknown};
    auto c = container();
    EXPECT_TRUE(testing_support::runTask(bar(*c).setSlots({D::calendar, D::today})));
    EXPECT_EQ(m_probe->requests, 0);

    c->notifier(testAuthProvider).set(proven);
    c->flush();
    (void)c->read(bottomBarConfigProvider);
    // The read and the write have both been answered.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_probe->answers == 2; }));
    // The probe counts a reply just before it passes it on, so one more round lets the unit take
    // in the last one.
    testing_support::processEvents();
    EXPECT_EQ(order(*c), (Order{D::calendar, D::today}));
    EXPECT_EQ(serverConfig(m_account)["bottombar_order"], Json::parse(R"(["calendar","today"])"));
}

TEST_F(BottomBarServerTest, ARefusedChangeRollsBackBarAndStoredCopy)
{
    auto c = started();
    // An accepted change first, so that the rollback has a known order to return to that differs
    // from the default.
    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots({D::notes, D::today})));
    m_probe->refuseWrites = true;
    toolkit::log::Capture log;
    // On two slots index 2 means the end, so notes moves behind today. That is a real change,
    // which matters because one without effect would send nothing and return true.
    EXPECT_FALSE(testing_support::runTask(bar(*c).reorder(0, 2)));
    EXPECT_TRUE(log.contains(QStringLiteral("BottomBarConfig: server sync failed: ")));
    EXPECT_EQ(order(*c), (Order{D::notes, D::today}));
    // The stored copy has to go back too. Otherwise the refused order would return at the next
    // start.
    EXPECT_EQ(stored(m_account.user.id), QStringLiteral(R"(["notes","today"])"));
}

TEST_F(BottomBarServerTest, ARefusalThatComesLateKeepsTheLaterChange)
{
    auto c = started();
    m_probe->holdNextWrite = true;
    // The first change waits for its refusal; the second goes out once it has come.
    QCoro::Task<bool> first = bar(*c).setSlots({D::inbox, D::today});
    // No event loop has run since the call. The coroutine starts at once and runs as far as the
    // probe's gate, so the write is already parked here.
    ASSERT_TRUE(m_probe->held);
    QCoro::Task<bool> second = bar(*c).setSlots({D::calendar, D::today});
    // The second change shows at once although its write still waits behind the first.
    EXPECT_EQ(order(*c), (Order{D::calendar, D::today}));
    m_probe->release();
    EXPECT_FALSE(testing_support::runTask(std::move(first)));
    EXPECT_TRUE(testing_support::runTask(std::move(second)));
    // The late refusal must not restore the order from before the first change, since that would
    // wipe out the second one, which the server accepted.
    EXPECT_EQ(order(*c), (Order{D::calendar, D::today}));
    EXPECT_EQ(stored(m_account.user.id), QStringLiteral(R"(["calendar","today"])"));
    EXPECT_EQ(serverConfig(m_account)["bottombar_order"], Json::parse(R"(["calendar","today"])"));
}

// ---- the settings page over the server -------------------------------------------------------

// "/settings/bottom-bar" in a window, over the unit of the server test.
class BottomBarPageTest : public BottomBarServerTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    // Builds the page in a real window and returns once it is exposed and settled, because the
    // simulated clicks and drags need rows that are laid out.
    BottomBarSettingsPage &page(ts::Container &c, int width = 720)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 1100);
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        m_page = new BottomBarSettingsPage(c, m_window.get());
        column->addWidget(m_page);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        settle(c);
        return *m_page;
    }
    // Units first, then events: the flush passes state on to the page, and the rounds after it let
    // the widgets rebuild and lay out.
    void settle(ts::Container &c)
    {
        c.flush();
        for (int i = 0; i < 10; ++i)
            testing_support::processEvents();
    }
    controls::GlyphButton *removeOf(QWidget *row) { return row->findChild<controls::GlyphButton *>(QStringLiteral("removeSlot")); }
    // Reads the order from the widgets themselves, so it can be compared with the unit's order to
    // show that the page follows it.
    QStringList slotNames()
    {
        QStringList names;
        for (QWidget *row : m_page->slotRows())
            names.append(row->objectName());
        return names;
    }
    void TearDown() override
    {
        m_window.reset();
        BottomBarServerTest::TearDown();
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its Qt parent, so it must not be deleted separately and is invalid once
    // the window is gone.
    BottomBarSettingsPage *m_page = nullptr;
    // Held for the length of each test, so the checks do not have to wait for animations.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
};

TEST_F(BottomBarPageTest, AtTwoSlotsTheyCannotBeRemovedAndAtFiveNothingCanBeAdded)
{
    auto c = started();
    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots({D::today, D::inbox})));
    page(*c);
    EXPECT_EQ(m_page->countText(), QStringLiteral("2 / 5"));
    EXPECT_EQ(slotNames(), (QStringList{"enabled-today", "enabled-inbox"}));
    for (QWidget *row : m_page->slotRows()) {
        controls::GlyphButton *remove = removeOf(row);
        ASSERT_NE(remove, nullptr);
        EXPECT_FALSE(remove->isEnabled());
        // The disabled button gives its reason. The text changes back as soon as a removal is
        // possible, as the five-slot part shows.
        EXPECT_EQ(remove->tooltip(), QStringLiteral("At least 2 slots required"));
    }
    // Depends on how many destinations exist beyond the two in the bar, so adding one to the app
    // changes this number.
    EXPECT_EQ(m_page->availableRows().size(), 17);

    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots({D::today, D::inbox, D::notes, D::settings, D::goals})));
    settle(*c);
    EXPECT_EQ(m_page->countText(), QStringLiteral("5 / 5"));
    EXPECT_EQ(removeOf(m_page->slotRows().first())->tooltip(), QStringLiteral("Remove from bar"));
    EXPECT_TRUE(removeOf(m_page->slotRows().first())->isEnabled());
    // Taken after the setSlots above, whose own write must not be mistaken for one caused by the
    // click below.
    const int writes = m_probe->writes;
    for (QWidget *row : m_page->availableRows())
        EXPECT_FALSE(row->isEnabled()) << row->objectName().toStdString();
    // A disabled widget does not react to the mouse. The click checks that neither the bar nor the
    // server changes by some other route.
    QTest::mouseClick(m_page->availableRows().first(), Qt::LeftButton);
    settle(*c);
    EXPECT_EQ(order(*c).size(), 5);
    EXPECT_EQ(m_probe->writes, writes);
}

TEST_F(BottomBarPageTest, AnAddedDestinationGoesLastAndARemovedOneLeaves)
{
    auto c = started();
    page(*c);
    QWidget *calendar = m_page->findChild<QWidget *>(QStringLiteral("available-calendar"));
    ASSERT_NE(calendar, nullptr);
    QTest::mouseClick(calendar, Qt::LeftButton);
    settle(*c);
    EXPECT_EQ(order(*c), (Order{D::today, D::inbox, D::notes, D::settings, D::calendar}));
    // The page shows the change before the server has it, so the server is polled. Each round of
    // this wait makes a complete request.
    EXPECT_TRUE(testing_support::waitUntil([&] {
        return serverConfig(m_account)["bottombar_order"]
               == Json::parse(R"(["today","inbox","notes","settings","calendar"])");
    }));
    EXPECT_EQ(slotNames().last(), QStringLiteral("enabled-calendar"));
    // The rows are looked up again after each change and not kept from before, because the page
    // may have rebuilt them.
    QTest::mouseClick(removeOf(m_page->findChild<QWidget *>(QStringLiteral("enabled-inbox"))), Qt::LeftButton);
    settle(*c);
    EXPECT_EQ(order(*c), (Order{D::today, D::notes, D::settings, D::calendar}));
    // A removed destination must be offered again, or the user could not put it back.
    EXPECT_NE(m_page->findChild<QWidget *>(QStringLiteral("available-inbox")), nullptr);
}

TEST_F(BottomBarPageTest, TheFirstOfFourDroppedAtTheEndLandsAtIndexThree)
{
    auto c = started();
    page(*c);
    QWidget *first = m_page->slotRows().first();
    QWidget *last = m_page->slotRows().last();
    auto *grip = first->findChild<dragdrop::ReorderHandle *>()->handle();
    EXPECT_EQ(interaction::delayedToolTipOf(grip), QStringLiteral("Reorder this tab"));
    // Kept in global coordinates because the drag leaves the grip and ends over another row.
    const QPoint from = grip->mapToGlobal(grip->rect().center());
    dragdrop_test::pressAt(grip, from);
    // A short first move, enough to turn the press into a drag. The layer is checked before the
    // real target is approached.
    dragdrop_test::dragTo(grip, from + QPoint(0, 12));
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(m_page);
    ASSERT_TRUE(layer->isDragging());
    // The lower half of the last row: after it, position 4 counted before the slot is taken out.
    const QPoint end = last->mapToGlobal(QPoint(last->width() / 2, last->height() - 6));
    dragdrop_test::dragTo(grip, end);
    EXPECT_EQ(m_page->dropSlots()->hoveredPosition(), 4);
    dragdrop_test::releaseAt(grip, end);
    settle(*c);
    EXPECT_FALSE(layer->isDragging());
    // Position 4 counts today's old place at index 0. Once today is taken out the others move up
    // by one, so it lands at index 3.
    EXPECT_EQ(order(*c), (Order{D::inbox, D::notes, D::settings, D::today}));
    EXPECT_EQ(slotNames(), (QStringList{"enabled-inbox", "enabled-notes", "enabled-settings", "enabled-today"}));
    EXPECT_TRUE(testing_support::waitUntil([&] {
        return serverConfig(m_account)["bottombar_order"] == Json::parse(R"(["inbox","notes","settings","today"])");
    }));
}

TEST_F(BottomBarPageTest, ResetAtTheDefaultStillSendsTheDefaultBar)
{
    // Differs from the default, so the setSlots that follows is a real change and leaves the bar
    // at the default.
    putServerConfig(m_account, {{"bottombar_order", {"today", "inbox"}}});
    auto c = started();
    ASSERT_TRUE(testing_support::runTask(bar(*c).setSlots(kDefault)));
    // Another device changes the bar meanwhile; the reset here sends the default anyway.
    putServerConfig(m_account, {{"bottombar_order", {"goals", "habits"}}});
    page(*c);
    const int writes = m_probe->writes;
    QTest::mouseClick(m_page->findChild<QWidget *>(QStringLiteral("bottomBarResetCard")), Qt::LeftButton);
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_window.get());
    // Covers both a window without a stack and a stack with nothing open, either of which would
    // make the next lines use a null pointer.
    ASSERT_TRUE(stack && stack->top());
    EXPECT_EQ(stack->top()->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
              QStringLiteral("Reset the bottom bar?"));
    QTest::mouseClick(stack->top()->findChild<QPushButton *>(QStringLiteral("confirmAccept")), Qt::LeftButton);
    // The bar here already equals the default, and yet one write goes out. Skipping it as a change
    // without effect would leave the other device's order on the server.
    EXPECT_TRUE(testing_support::waitUntil([&] { return m_probe->writes == writes + 1; }));
    EXPECT_TRUE(testing_support::waitUntil([&] {
        return serverConfig(m_account)["bottombar_order"] == Json::parse(R"(["today","inbox","notes","settings"])");
    }));
    // So does the notifier's own reset.
    putServerConfig(m_account, {{"bottombar_order", {"goals", "habits"}}});
    EXPECT_TRUE(testing_support::runTask(bar(*c).reset()));
    EXPECT_EQ(serverConfig(m_account)["bottombar_order"], Json::parse(R"(["today","inbox","notes","settings"])"));
}

TEST_F(BottomBarPageTest, ARefusedChangePutsThePageBack)
{
    auto c = started();
    page(*c);
    m_probe->refuseWrites = true;
    QTest::mouseClick(removeOf(m_page->findChild<QWidget *>(QStringLiteral("enabled-notes"))), Qt::LeftButton);
    EXPECT_TRUE(testing_support::waitUntil([&] {
        // The refusal comes back through the event loop, so every round flushes and rebuilds
        // before it compares the rows.
        settle(*c);
        return slotNames() == QStringList{"enabled-today", "enabled-inbox", "enabled-notes", "enabled-settings"};
    }));
    EXPECT_EQ(order(*c), kDefault);
    EXPECT_EQ(m_page->countText(), QStringLiteral("4 / 5"));
}

// ---- offline, through the window's own client and queue ------------------------------------

class BottomBarOfflineTest : public tasks_test::TasksOnServer {};

TEST_F(BottomBarOfflineTest, AnOfflineChangeStaysAndIsReplayedOnce)
{
    ts::Container &c = window();
    models::User user;
    user.id = m_userId;
    user.email = QStringLiteral("tasks@example.com");
    AuthState auth;
    auth.status = AuthStatus::authenticated;
    auth.user = user;
    auth.accessToken = m_token;
    auth.refreshToken = QStringLiteral("r");
    task_views::ListPreferencesWiring wiring;
    wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(testAuthProvider); };
    wiring.readAuth = [](const ts::Ref &ref) { return ref.read(testAuthProvider); };
    // The container's own client and not a probed one, so the request takes the path that puts
    // offline changes in the queue.
    wiring.client = [](const ts::Ref &ref) { return ref.read(api::apiClientProvider); };
    // The lambda copies this pointer instead of capturing the fixture. The store stays owned by
    // m_prefs.
    PreferenceStore *prefs = m_prefs.get();
    wiring.store = [prefs](const ts::Ref &) -> PreferenceStore & { return *prefs; };
    c.notifier(testAuthProvider).set(auth);
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
    (void)c.read(bottomBarConfigProvider);
    // There is no probe to wait on here. The rounds let the start-up fetch finish while the
    // connection is still up.
    for (int i = 0; i < 50; ++i)
        testing_support::processEvents();

    goOffline();
    toolkit::log::Capture log;
    // Queued counts as success, in contrast to a refusal, which returns false and rolls back.
    EXPECT_TRUE(testing_support::runTask(
        c.notifier(bottomBarConfigProvider).setSlots({D::habits, D::today, D::notes})));
    EXPECT_TRUE(log.contains(QStringLiteral("BottomBarConfig: queued offline, keeping local value")));
    EXPECT_EQ(c.read(bottomBarConfigProvider).enabledOrder, (Order{D::habits, D::today, D::notes}));
    // Exactly one entry, so the replay below has a single write to deliver. Being fatal, it stops
    // the test before a replay that would prove nothing.
    ASSERT_EQ(m_queue->operations().size(), 1);

    goOnline();
    replayQueue();
    EXPECT_TRUE(m_queue->operations().isEmpty());
    const Json preferences = send("GET", QStringLiteral("/users/me/preferences"));
    EXPECT_EQ(preferences["sidebar_config"]["bottombar_order"], Json::parse(R"(["habits","today","notes"])"));
    // A second replay shows that the delivered change has not been put back in the queue.
    replayQueue();
    EXPECT_TRUE(m_queue->operations().isEmpty());
}

} // namespace
