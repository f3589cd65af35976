/*
 * Tests the sync in three layers: the throttle alone on virtual time, then SyncService without a
 * server, then whole cycles against the real one. A request passes the throttle and starts a
 * cycle, which pulls the changes after the stored cursor page by page, refreshes the lists they
 * touch and stores the new cursor only when the refreshes succeeded. Kinds given to
 * onInvalidation() wait in pendingKinds() until a cycle has served them. Time stands still unless
 * a test advances it, so throttled work begins inside advance().
 */
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/sync_activity.h"
#include "app/core/sync/sync_service.h"
#include "tests/app/core/sync/recording_reminders.h"
#include "app/core/sync/sync_service_units.h"
#include "tests/app/core/sync/sync_server_support.h"

#include "toolkit/log/log.h"

#include <chrono>

using namespace std::chrono_literals;

namespace sync_test {
namespace {

using core::sync::ChangePull;
using core::sync::SyncCompletion;
using core::sync::SyncEnvironment;
using core::sync::SyncService;
using core::sync::SyncThrottle;
using toolkit::time::FakeTime;

// Records that a task ended, so a test can see when waiters complete.
QCoro::Task<> track(QCoro::Task<> task, bool &done)
{
    co_await std::move(task);
    // Reached only if the task ended without an exception, so a failing task leaves the flag
    // false. The flag is held by reference and must outlive this coroutine.
    done = true;
}

// ---- throttle -----------------------------------------------------------------------------

struct ThrottleFixture {
    // Declared first, so the virtual clock exists before the throttle is built and before t0 reads
    // it. Tests compare against t0, which makes them independent of the clock's starting value.
    FakeTime time;
    std::vector<std::int64_t> starts; // virtual seconds at which runs began
    std::optional<SyncCompletion> gate; // when set, a run waits for it
    SyncThrottle throttle{[this]() -> QCoro::Task<> {
        starts.push_back(time.monotonicMicros() / 1'000'000);
        if (gate) {
            // Copied into the coroutine frame because a test empties the optional before it
            // completes the gate. The copies share one state, so completing the test's copy
            // releases this one.
            const SyncCompletion waiting = *gate;
            co_await waiting;
        }
    }};
    std::int64_t t0 = time.monotonicMicros() / 1'000'000;
};

TEST(SyncThrottle, RequestsSoonAfterARunShareOneRunAtTheEndOfTheWindow)
{
    // The first run starts at 0 s. Both later requests arrive at 1 s, inside the 10 s window, and
    // wait for its end.
    ThrottleFixture f;
    runTask(f.throttle.run());
    f.time.advance(1s);
    bool first = false;
    bool second = false;
    auto a = track(f.throttle.run(), first);
    auto b = track(f.throttle.run(), second);
    EXPECT_EQ(f.starts.size(), 1u);
    // Now at 1 + 8.999 = 9.999 s, one millisecond short of the window's end, so nothing may have
    // started yet.
    f.time.advance(8s + 999ms);
    EXPECT_EQ(f.starts.size(), 1u);
    EXPECT_FALSE(first);
    f.time.advance(1ms);
    // An ASSERT, because the next check indexes the second entry.
    ASSERT_EQ(f.starts.size(), 2u);
    EXPECT_EQ(f.starts[1] - f.t0, 10); // 9 s after the second request
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST(SyncThrottle, RequestDuringARunIsPushedBackWhileThatRunLasts)
{
    ThrottleFixture f;
    // With the gate set, the first run starts at 0 s and stays unfinished until the test completes
    // it.
    f.gate = SyncCompletion();
    bool firstDone = false;
    auto running = track(f.throttle.run(), firstDone);
    ASSERT_TRUE(f.throttle.isRunning());
    bool queuedDone = false;
    auto queued = track(f.throttle.run(), queuedDone);
    f.time.advance(10s); // still running: pushed back another 10 s
    EXPECT_EQ(f.starts.size(), 1u);
    EXPECT_TRUE(f.throttle.isScheduled());
    SyncCompletion release = *f.gate;
    // Emptied before the release, so that the queued run finds no gate and can finish by itself.
    f.gate.reset();
    release.complete();
    EXPECT_TRUE(firstDone);
    f.time.advance(10s);
    ASSERT_EQ(f.starts.size(), 2u);
    // The queued request came due at 10 s, found the first run still going and was moved to 20 s.
    // The end of that run did not bring it forward.
    EXPECT_EQ(f.starts[1] - f.t0, 20);
    EXPECT_TRUE(queuedDone);
}

TEST(SyncThrottle, CancelCompletesWaitersWithoutRunningAndResetForgetsTheLastRun)
{
    ThrottleFixture f;
    runTask(f.throttle.run());
    bool done = false;
    auto waiting = track(f.throttle.run(), done);
    f.throttle.cancel();
    // The waiter is released inside cancel() itself, with no time passing and no run made for it.
    EXPECT_TRUE(done);
    f.time.advance(20s);
    EXPECT_EQ(f.starts.size(), 1u);

    f.throttle.reset();
    runTask(f.throttle.run()); // at once: no window after a reset
    EXPECT_EQ(f.starts.size(), 2u);
    EXPECT_EQ(f.starts[1] - f.t0, 20);
}

// ---- cycle guards and resume work (no server) -------------------------------------------

class ScriptedConnectivity final : public core::sync::ConnectivitySource {
public:
    explicit ScriptedConnectivity(QStringList kinds) : m_kinds(std::move(kinds)) {}
    std::optional<QStringList> check() override { return m_kinds; }
    // The callback is dropped, so the reported kinds stay fixed. A test that needs a change uses
    // noteTransportFailure() and clearTransportFailure().
    void onChange(OnChange) override {}

private:
    QStringList m_kinds;
};

TEST(SyncServiceGuards, OfflineOrSignedOutCycleTouchesNothing)
{
    struct Case {
        const char *name;
        bool signedIn;
        QStringList kinds;
    };
    const Case cases[] = {
        {"signed out", false, {QStringLiteral("wifi")}},
        {"offline", true, {QStringLiteral("none")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime time;
        QTemporaryDir dir;
        toolkit::prefs::PreferenceStore prefs(dir.path() + "/prefs.json");
        core::sync::ConnectivityService connectivity(std::make_unique<ScriptedConnectivity>(c.kinds));
        connectivity.start();
        toolkit::state::Container container;
        SyncEnvironment env;
        env.isSignedIn = [&] { return c.signedIn; };
        env.connectivity = &connectivity;
        env.prefs = &prefs;
        SyncService service(env);
        std::vector<bool> syncing;
        // Listening starts before the service does, so that even a short switch to syncing and
        // back would be recorded.
        auto sub = service.isSyncingChanges().listen([&](bool s) { syncing.push_back(s); });
        // A null client will do, because the guard has to end the cycle before anything is sent.
        service.start(nullptr, &container);
        runTask(service.onInvalidation({QStringLiteral("tasks")}));
        EXPECT_TRUE(syncing.empty());
        // The kind stays pending although its cycle was turned away, so a later cycle can still
        // serve it.
        EXPECT_EQ(service.pendingKinds(), QSet<QString>{QStringLiteral("tasks")});
        EXPECT_EQ(service.completedSyncs(), 0);
    }
}

TEST(SyncServiceGuards, BackFromOfflineTheSyncAsksForTheCalendarToo)
{
    // Stands for the calendar's units: what the calendar flag of a sync marks for a rebuild.
    static int builds = 0;
    static const toolkit::state::ComputedUnit<int> calendarProbe{
        QStringLiteral("calendarProbe"), toolkit::state::Life::Kept, [](toolkit::state::Ref) { return ++builds; }};
    // The registration takes the unit's address and this test does not withdraw it, so the unit
    // and its counter are static and outlive the test body.
    core::sync::addDerivedInvalidation({core::sync::collections::calendarEvents}, {&calendarProbe});
    FakeTime time;
    core::sync::ConnectivityService connectivity(std::make_unique<ScriptedConnectivity>(QStringList{QStringLiteral("wifi")}));
    connectivity.start();
    toolkit::state::Container container;
    SyncEnvironment env;
    // Signed out, so no pull can be behind the rebuild; the calendar is marked by the return of
    // the connection alone.
    env.isSignedIn = [] { return false; };
    env.connectivity = &connectivity;
    SyncService service(env);
    service.start(nullptr, &container);
    // The first read builds the unit. Its value is kept, so later reads give the same number until
    // something marks it for a rebuild: here 1 stays 1 after going offline and becomes 2 once the
    // server answers.
    const int first = container.read(calendarProbe);
    connectivity.noteTransportFailure();
    EXPECT_EQ(container.read(calendarProbe), first) << "going offline asks nothing";
    connectivity.clearTransportFailure();
    EXPECT_EQ(container.read(calendarProbe), first + 1) << "the server answers again";
    service.stop();
}

TEST(SyncServiceGuards, EverythingInvalidationRunsTheFullResumeWorkInOrder)
{
    FakeTime time;
    // Declared before the service that writes to it through the reminders, so it is still there
    // when the service is destroyed.
    QStringList log;
    SyncEnvironment env;
    env.isSignedIn = [] { return false; };
    // Signed out on purpose: the resume work must run even though the sync itself is turned away.
    env.refreshTimezone = [&](toolkit::state::Container *) -> QCoro::Task<> {
        log << "time zone";
        co_return;
    };
    env.createReminders = [&](core::sync::ContainerAccess) {
        return std::make_unique<sync_testing::RecordingReminders>(log);
    };
    SyncService service(env);
    toolkit::state::Container container;
    service.start(nullptr, &container);
    // An empty set of kinds means everything, which is what sets off the full resume work rather
    // than a refresh of single lists.
    runTask(service.onInvalidation({}));
    EXPECT_EQ(log, (QStringList{"time zone", "reset event run time", "task reminders",
                                "habit reminders (forced)", "overdue alerts"}));

    log.clear();
    service.stop();
    EXPECT_EQ(log, (QStringList{"dispose", "reset overdue alerts"}));
    log.clear();
    runTask(service.onInvalidation({})); // ignored once stopped
    EXPECT_TRUE(log.isEmpty());
}

TEST(SyncService, TheCursorGoesOnlyWhenItsOwnerChangesBetweenKnownValues)
{
    using Owner = std::optional<QString>;
    struct Case {
        const char *name;
        std::vector<Owner> owners;
        bool kept;
    };
    // Three states matter: no value while the owner is still unknown, an empty name for signed
    // out, and a user's name. Only a move between two known states removes the cursor. So unknown,
    // unknown, alice keeps it, while unknown, signed out, alice loses it at the last step.
    const Owner restoring = std::nullopt;
    const Owner signedOut = QString();
    const Owner alice = QStringLiteral("alice");
    const Owner bob = QStringLiteral("bob");
    const Case cases[] = {
        {"boot restoring the same user", {restoring, restoring, alice}, true},
        {"a rebuild for the same user", {alice, alice}, true},
        {"sign-out", {alice, signedOut}, false},
        {"another user", {alice, bob}, false},
        {"signed out at boot, then a sign-in", {restoring, signedOut, alice}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        toolkit::prefs::PreferenceStore prefs(dir.filePath(QStringLiteral("prefs.json")));
        prefs.setString(QStringLiteral("sync_cursor"), QStringLiteral("42"));
        SyncEnvironment env;
        env.prefs = &prefs;
        // A new service and a new preference file for each case, so no owner remembered from the
        // case before can decide the result.
        SyncService service(env);
        for (const Owner &owner : c.owners) {
            // halt() has to leave the cursor in place, or the cases marked as kept would fail.
            // stop() differs here: it removes the cursor.
            service.halt();
            service.settleCursorOwner(owner);
        }
        EXPECT_EQ(prefs.getString(QStringLiteral("sync_cursor")).has_value(), c.kept);
    }
}

// ---- against the server -----------------------------------------------------------------

class SyncServiceServer : public SyncServerTest {
public:
    void SetUp() override
    {
        SyncServerTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function only, so without this
        // check the service would be built on a half-made fixture.
        if (HasFatalFailure())
            return;
        SyncEnvironment env;
        // No connectivity service is set and cycles still run. Tests play being offline through
        // m_online, which the list wiring reads.
        env.isSignedIn = [this] { return m_signedIn; };
        env.prefs = m_prefs.get();
        env.createReminders = [this](core::sync::ContainerAccess) {
            return std::make_unique<sync_testing::RecordingReminders>(m_reminderLog);
        };
        m_service = std::make_unique<SyncService>(env);
        m_service->start(m_client.get(), &m_container);
    }
    [[nodiscard]] std::optional<QString> storedCursor() const
    {
        return m_prefs->getString(QStringLiteral("sync_cursor"));
    }
    // Asks for a sync and lets virtual time run until the cycle serving it has finished.
    void syncNow()
    {
        // Longer than the 10 s throttle window, so an earlier run does not hold this request back.
        m_time.advance(11s);
        bool done = false;
        auto tracked = track(m_service->requestSync(), done);
        // Time moves only while no cycle is on the wire: the client's own time-outs run on it.
        ASSERT_TRUE(waitUntil([&] {
            // Not done and not syncing means the request is still waiting in the throttle, and
            // that wait ends only if virtual time moves on.
            if (!done && !m_service->isSyncing())
                m_time.advance(1s);
            return done;
        }));
    }

    // Declared before the service so that it outlives it: the reminders write here through a
    // reference. Both members are destroyed before those of the base class, so the service also
    // goes before the client, preferences and container it points to.
    QStringList m_reminderLog;
    std::unique_ptr<SyncService> m_service;
};

TEST_F(SyncServiceServer, PullPagesWhileMoreFollowAndRestartsFromZeroOnResync)
{
    // These changes fill the first page exactly. The "areas" change after them is number
    // kPageLimit + 1, so finding it in the result proves that a second page was fetched.
    for (int i = 0; i < SyncService::kPageLimit; ++i)
        recordChange("notes");
    recordChange("areas"); // only on the second page

    ChangePull pull = runTask(m_service->pullChanges(QStringLiteral("0")), 30s);
    EXPECT_EQ(pull.kinds, (QSet<QString>{"notes", "areas"}));
    const QString head = pull.cursor;
    EXPECT_NE(head, QStringLiteral("0"));

    // A cursor the feed never handed out: every key the modules added, and paging from "0"
    // again.
    core::sync::addChangeKind(QStringLiteral("habit_checkins"),
                              {core::sync::RefreshCollection(QStringLiteral("habits"))});
    toolkit::log::Capture capture;
    pull = runTask(m_service->pullChanges(QStringLiteral("999999")), 30s);
    EXPECT_TRUE(capture.contains("[Sync] Server requested resync; re-bootstrapping from 0"));
    const QStringList known = core::sync::knownChangeKeys();
    for (const QString &key : known)
        EXPECT_TRUE(pull.kinds.contains(key)) << key.toStdString();
    // No such change was recorded on the server, so this key can only come from the list of known
    // keys. After a resync the client cannot tell what it missed and has to report them all.
    EXPECT_TRUE(pull.kinds.contains("habit_checkins"));
    // Paging again from "0" passes over the same changes and so ends at the same head as the first
    // pull.
    EXPECT_EQ(pull.cursor, head);

    // Caught up: nothing changed and the cursor stays.
    pull = runTask(m_service->pullChanges(head));
    EXPECT_TRUE(pull.kinds.isEmpty());
    EXPECT_EQ(pull.cursor, head);
}

TEST_F(SyncServiceServer, CycleRefreshesChangedListsThenStoresTheCursor)
{
    (void)m_container.read(storage::areasWithProjectsProvider); // the unit is alive and empty
    // The first load must be over before the area is made; otherwise "Home" could arrive with that
    // load and prove nothing about the sync.
    waitUntil([&] { return m_container.read(storage::areasWithProjectsProvider).isData(); });
    createArea("Home");

    toolkit::log::Capture capture;
    syncNow();
    EXPECT_EQ(areaNames(), QStringList{"Home"});
    ASSERT_TRUE(storedCursor().has_value());
    EXPECT_NE(*storedCursor(), QStringLiteral("0"));
    // A pull from the stored cursor finds nothing, so the cursor covers the change that was just
    // refreshed.
    EXPECT_TRUE(runTask(m_service->pullChanges(*storedCursor())).kinds.isEmpty());
    EXPECT_EQ(m_service->completedSyncs(), 1);
    EXPECT_TRUE(capture.contains("ms for areas"));
    EXPECT_TRUE(m_reminderLog.contains("event reminders"));

    // Signing out removes the cursor, so the next user starts from "0".
    m_service->stop();
    EXPECT_FALSE(storedCursor().has_value());
}

TEST_F(SyncServiceServer, FailedRefreshHoldsTheCursorAndRetriesTheKindsNextCycle)
{
    struct Case {
        const char *name;
        std::function<void(SyncServiceServer &)> breakIt;
    };
    const Case cases[] = {
        {"list request fails",
         [](SyncServiceServer &t) {
             t.wire([](storage::ServerRequest) -> QCoro::Task<storage::JsonText> {
                 throw std::runtime_error("list read failed");
                 // Not reached, but the co_return makes this lambda a coroutine. The error
                 // therefore comes out of the awaited task, as a failed request's would, and not
                 // out of the call itself.
                 co_return storage::JsonText();
             });
         }},
        // Connectivity not known to be online: the list source does not ask the server, so
        // nothing was refreshed and the change must not be skipped.
        {"source not online", [](SyncServiceServer &t) { t.m_online = false; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // stop() removes the cursor and start() begins again, so a case does not inherit it from
        // the one before. Areas made earlier stay on the server, which is why each case looks only
        // for its own name.
        m_service->stop();
        m_service->start(m_client.get(), &m_container);
        wire(clientCall(m_client.get()));
        m_online = true;
        syncNow(); // caught up
        const std::optional<QString> before = storedCursor();

        c.breakIt(*this);
        createArea(c.name);
        // This kind is known to the client alone; the server has no change for it. If a failed
        // cycle dropped it, no later pull would bring it back. The task is not awaited here,
        // because the throttle holds it until syncNow() moves time.
        auto invalidation = m_service->onInvalidation({QStringLiteral("sections")});
        toolkit::log::Capture capture;
        syncNow();
        EXPECT_EQ(storedCursor(), before);
        EXPECT_TRUE(capture.contains("[Sync] A refresh failed for a changed type; holding cursor at "
                                     + before.value_or("0") + " for the next cycle"));
        EXPECT_FALSE(areaNames().contains(c.name));
        EXPECT_TRUE(m_service->pendingKinds().contains("sections"));

        // Mended: the next cycle sees the same change again and moves on.
        wire(clientCall(m_client.get()));
        m_online = true;
        // Read after the failed cycle, so the rise checked below can only come from the mended
        // one.
        const int completed = m_service->completedSyncs();
        syncNow();
        EXPECT_TRUE(areaNames().contains(c.name));
        EXPECT_NE(storedCursor(), before);
        EXPECT_GT(m_service->completedSyncs(), completed);
        EXPECT_TRUE(m_service->pendingKinds().isEmpty());
    }
}

TEST_F(SyncServiceServer, RejectedFeedRequestKeepsTheCursorAndThePendingKinds)
{
    syncNow();
    const std::optional<QString> before = storedCursor();
    api::ApiClientDependencies dependencies;
    dependencies.baseUrl = s_server->baseUrlText();
    // The token source's refresh fails as well, so the client has no way to get a good token and
    // the feed request stays rejected.
    dependencies.tokens = fixedTokens(QStringLiteral("not-a-token"));
    auto rejected = api::createApiClient(std::move(dependencies));
    m_service->start(rejected.get(), &m_container); // already started: only the client changes

    // Goes through the fixture's own client, whose token is still good, so there is a real change
    // for the rejected pull to miss.
    recordChange("areas");
    auto invalidation = m_service->onInvalidation({QStringLiteral("people")});
    toolkit::log::Capture capture;
    syncNow();
    EXPECT_TRUE(capture.contains("[SyncService] Network error during sync: "));
    EXPECT_EQ(storedCursor(), before);
    EXPECT_TRUE(m_service->pendingKinds().contains("people"));
    EXPECT_FALSE(m_service->isSyncing());
    // The rejected client is local and is destroyed before the fixture's service, which was given
    // a raw pointer to it, so the service is stopped first.
    m_service->stop();
}

TEST_F(SyncServiceServer, TheActivityUnitShowsACycleAndAsksForOne)
{
    toolkit::state::Container window;
    // The fixture owns the service; the window's unit only points at it.
    window.overrideValue(core::sync::syncServiceProvider,
                         std::shared_ptr<SyncService>(m_service.get(), [](SyncService *) {}));
    std::vector<bool> seen;
    // The last argument asks for the current value at once, which gives the first false in the
    // expected sequence. The true and the second false are the start and the end of the cycle.
    const toolkit::state::Subscription watching = window.listen(
        core::sync::syncActivityProvider, [&](const bool *, const bool &syncing) { seen.push_back(syncing); },
        true);
    recordChange("areas");
    m_time.advance(11s);
    window.notifier(core::sync::syncActivityProvider).requestSync(false);
    EXPECT_TRUE(window.read(core::sync::syncActivityProvider)) << "the pull is on the wire";
    ASSERT_TRUE(waitUntil([&] {
        if (m_service->isSyncing())
            return false;
        // Time moves only between cycles, because the client's time-outs run on the same clock and
        // would expire during a pull.
        m_time.advance(1s);
        return m_service->completedSyncs() == 1;
    }));
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(SyncServiceServer, SignOutOrStopDuringThePullStoresNothing)
{
    // A cursor written after the stop would make the next user skip their changes.
    struct Case {
        const char *name;
        std::function<void(SyncServiceServer &)> interrupt;
    };
    const Case cases[] = {
        {"signed out", [](SyncServiceServer &t) { t.m_signedIn = false; }},
        {"stopped", [](SyncServiceServer &t) { t.m_service->stop(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the case before left behind, so a cursor found at the end could only have
        // been written by the interrupted cycle.
        m_service->stop();
        m_signedIn = true;
        m_service->start(m_client.get(), &m_container);
        recordChange("areas");
        const int completed = m_service->completedSyncs();
        m_time.advance(11s);
        auto running = m_service->requestSync();
        ASSERT_TRUE(m_service->isSyncing()); // the pull is on the wire
        // The reply has not been handled yet, so the cycle meets the new state when it resumes
        // after the pull.
        c.interrupt(*this);
        bool done = false;
        auto tracked = track(std::move(running), done);
        ASSERT_TRUE(waitUntil([&] { return done; }));
        // Gives work still queued after the task's end a chance to run, so a late write of the
        // cursor would be seen by the checks below.
        testing_support::processEvents();
        EXPECT_FALSE(storedCursor().has_value());
        EXPECT_EQ(m_service->completedSyncs(), completed);
        EXPECT_FALSE(m_service->isSyncing());
    }
}

} // namespace
} // namespace sync_test
