/*
 * Checks how application state changes pause syncing, run catch-up hooks and feed the badge, the
 * tray tooltip and the "Sync now" control. Timers run on FakeTime, so a test reaches either side
 * of a deadline by advancing the clock. Hooks and sinks append to lists, which makes order and
 * repetition part of what is compared. The services are real but get no client; they are started
 * on a container and stopped before that container goes.
 */
#include "app/core/sync/app_lifecycle.h"
#include "app/core/sync/realtime_stream.h"
#include "app/core/sync/sync_service.h"

#include "tests/support/event_loop.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

using core::sync::AppLifecycle;
using core::sync::LifecycleState;
using S = core::sync::LifecycleState;
using toolkit::time::FakeTime;

// The lifecycle over real sync and realtime services (not connected) and recording hooks.
struct LifecycleFixture {
    // The lifecycle member is already built when this body runs, with the addresses of both
    // services; they are started only here.
    explicit LifecycleFixture(bool authenticated = true, bool signedIn = true)
        : authenticated(authenticated), signedIn(signedIn)
    {
        sync.start(nullptr, &container);
        realtime.start(nullptr, &container);
    }
    ~LifecycleFixture()
    {
        realtime.stop();
        sync.stop();
    }
    core::sync::LifecycleHooks hooks()
    {
        core::sync::LifecycleHooks h;
        // Each recorded hook writes just its label, so the log shows which hooks ran and in what
        // order.
        const auto record = [this](const char *what) { return [this, what] { log << what; }; };
        h.flushEntityCache = record("flush cache");
        h.invalidateTodayAnchor = record("today anchor");
        // The two flags are read at the moment the hook is called, not when the hooks are built.
        h.isAuthenticated = [this] { return authenticated; };
        h.isSignedIn = [this] { return signedIn; };
        h.refreshSessionIfNeeded = record("rotation check");
        h.applyDueCountForced = record("badge forced");
        h.refreshWeather = record("weather");
        h.refreshCurrentUser = record("current user");
        h.flushInteractionLogger = record("flush logger");
        return h;
    }
    // True only when both have paused. One service still running gives false, so the check after a
    // resume looks at each service on its own.
    [[nodiscard]] bool paused() const { return sync.isPaused() && realtime.isPaused(); }

    // Declared first, so the fake clock is in place before the services and the lifecycle are
    // built and outlasts them.
    FakeTime time;
    bool authenticated;
    bool signedIn;
    QStringList log;
    toolkit::state::Container container;
    core::sync::SyncService sync{core::sync::SyncEnvironment{}};
    core::sync::RealtimeService realtime{core::sync::RealtimeEnvironment{}};
    // Must stay last: its initialiser takes the addresses of both services and calls hooks(),
    // whose lambdas write to the log above.
    AppLifecycle lifecycle{hooks(), &sync, &realtime};
};

// The hooks a signed-in resume runs, in this order. The cache flush is not among them, because it
// belongs to hiding.
const QStringList kCatchUp{"today anchor", "rotation check", "badge forced", "weather",
                           "current user"};

// The resume comes at minute 10, before the 15-minute limit. The second advance reaches minute 20,
// where a timer left running would have paused both services.
TEST(AppLifecycle, HiddenBrieflyKeepsSyncingAndStillCatchesUp)
{
    LifecycleFixture f;
    f.lifecycle.onStateChanged(S::hidden);
    EXPECT_TRUE(f.lifecycle.hiddenTimerRunning());
    f.time.advance(10min);
    EXPECT_FALSE(f.paused());
    f.lifecycle.onStateChanged(S::resumed);
    EXPECT_FALSE(f.lifecycle.hiddenTimerRunning());
    f.time.advance(10min); // the cancelled timer never fires
    EXPECT_FALSE(f.paused());
    EXPECT_EQ(f.log, QStringList{"flush cache"} + kCatchUp);
}

// Minutes 14 and 1 add up to 15 from the first report; a timer restarted by the second one would
// not fire until minute 29. Both reports flush the cache, while the logger flush comes once, with
// the pause.
TEST(AppLifecycle, HiddenForFifteenMinutesPausesUntilResumed)
{
    LifecycleFixture f;
    f.lifecycle.onStateChanged(S::hidden);
    f.time.advance(14min);
    f.lifecycle.onStateChanged(S::hidden); // a second report does not restart the timer
    f.time.advance(1min);
    EXPECT_TRUE(f.paused());
    EXPECT_EQ(f.log, (QStringList{"flush cache", "flush cache", "flush logger"}));
    f.log.clear();
    f.lifecycle.onStateChanged(S::resumed);
    EXPECT_FALSE(f.sync.isPaused());
    EXPECT_FALSE(f.realtime.isPaused());
    EXPECT_EQ(f.log, kCatchUp);
}

// The paused state stops the services at once, with no timer, even when signed out; being signed
// in only adds the logger flush. Inactive and detached must change nothing.
TEST(AppLifecycle, StatesAndTheirEffects)
{
    struct Case {
        const char *name;
        bool authenticated;
        bool signedIn;
        LifecycleState state;
        QStringList log;
        bool paused;
    };
    const Case cases[] = {
        {"paused while signed in", true, true, S::paused, {"flush cache", "flush logger"}, true},
        {"paused while signed out", false, false, S::paused, {"flush cache"}, true},
        {"resumed while the status is unknown", false, false, S::resumed, {"today anchor"}, false},
        {"inactive", true, true, S::inactive, {}, false},
        {"detached", true, true, S::detached, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so neither the log nor a pause carries over.
        LifecycleFixture f(c.authenticated, c.signedIn);
        f.lifecycle.onStateChanged(c.state);
        EXPECT_EQ(f.log, c.log);
        EXPECT_EQ(f.paused(), c.paused);
    }
}

// Unlike the paused state, which pauses even a signed-out client, the end of the hidden time
// leaves everything running here, and the logger is not flushed either.
TEST(AppLifecycle, HiddenTimerFiringWhileSignedOutPausesNothing)
{
    LifecycleFixture f(false, false);
    f.lifecycle.onStateChanged(S::hidden);
    f.time.advance(15min);
    EXPECT_FALSE(f.paused());
    EXPECT_EQ(f.log, QStringList{"flush cache"});
}

// The alerts need both the screen and a loaded task list; with either one absent, the three
// seconds pass without a run.
TEST(ResumeOverdueAlerts, RunThreeSecondsAfterResumeWhenTheTaskListIsThere)
{
    struct Case {
        const char *name;
        bool mounted;
        bool tasksLoaded;
        int passes;
    };
    const Case cases[] = {
        {"loaded", true, true, 1},
        {"screen gone", false, true, 0},
        {"tasks still loading", true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTime time;
        QStringList log;
        toolkit::state::Container container;
        core::sync::SyncEnvironment env;
        // The service gets its reminders from this factory. The fake writes to the log only for
        // overdue alerts, so any other reminder pass the service makes does not disturb the count.
        env.createReminders = [&](core::sync::ContainerAccess) {
            class Overdue final : public core::sync::ReminderPasses {
            public:
                explicit Overdue(QStringList &l) : m_l(l) {}
                QCoro::Task<> rescheduleTaskReminders() override { co_return; }
                QCoro::Task<> rescheduleAll(bool) override { co_return; }
                QCoro::Task<> runOverdueAlerts() override
                {
                    m_l << "overdue";
                    co_return;
                }
                QCoro::Task<> rescheduleEventReminders(bool) override { co_return; }
                void resetEventRunTime() override {}
                void resetOverdueAlerts() override {}
                void dispose() override {}

            private:
                QStringList &m_l;
            };
            return std::make_unique<Overdue>(log);
        };
        core::sync::SyncService sync(env);
        sync.start(nullptr, &container);
        core::sync::ResumeOverdueAlerts alerts([&] { return c.mounted; },
                                               [&] { return c.tasksLoaded; }, &sync);
        alerts.onStateChanged(S::hidden);
        alerts.onStateChanged(S::resumed);
        // 2999 ms and then 1 ms pin the delay to exactly 3000 ms: nothing before it, and the pass
        // at it.
        time.advance(2999ms);
        EXPECT_TRUE(log.isEmpty());
        time.advance(1ms);
        EXPECT_EQ(log.size(), c.passes);
        sync.stop();
    }
}

// ---- due count --------------------------------------------------------------------------

class RecordingBadge final : public core::sync::BadgeSink {
public:
    // Drops a repeat of the last delivered count, so a second equal entry in the sent list proves
    // that forgetDelivered() was called in between.
    void setBadge(int count) override
    {
        if (count == delivered)
            return;
        delivered = count;
        sent.push_back(count);
    }
    // No real count is -1, so after this the next setBadge() is recorded whatever its value, 0
    // included.
    void forgetDelivered() override { delivered = -1; }
    int delivered = -1;
    std::vector<int> sent;
};

// The badge and the tooltip follow different rules: a forced hand-off delivers the same count to
// the badge again, but the tooltip is written only when its count has changed.
TEST(DueCountHandOff, ForcedCountIsResentButTheTooltipOnlyFollowsChanges)
{
    RecordingBadge badge;
    int count = 3;
    bool authenticated = true;
    QStringList tooltips;
    core::sync::DueCountHooks hooks;
    hooks.isMounted = [] { return true; };
    hooks.todayCount = [&] { return count; };
    hooks.isAuthenticated = [&] { return authenticated; };
    hooks.trayStatusText = [] { return QStringLiteral("Varnoset"); };
    hooks.setTooltip = [&](const QString &text) { tooltips << text; };
    core::sync::DueCountHandOff handOff(hooks, &badge);

    handOff.apply();
    handOff.apply(); // unchanged: the badge skips it
    EXPECT_EQ(badge.sent, std::vector<int>{3});
    EXPECT_EQ(tooltips, QStringList{"Varnoset, 3 due"});

    handOff.applyForced(); // resume: sent again, tooltip untouched
    EXPECT_EQ(badge.sent, (std::vector<int>{3, 3}));
    EXPECT_EQ(tooltips.size(), 1);

    count = 0;
    handOff.apply();
    // At zero the tooltip is the plain status text, without a ", 0 due" part.
    EXPECT_EQ(tooltips.last(), "Varnoset");

    authenticated = false;
    count = 5;
    handOff.apply();
    // The recorder drops a repeat of the 0 sent just before, so this is still that entry; a 5 let
    // through while signed out would be the last one instead.
    EXPECT_EQ(badge.sent.back(), 0);
    EXPECT_EQ(handOff.lastDueCount(), 0);
}

// After clear() the count 4 is a change again, so even applyForced(), which leaves the tooltip
// alone at an unchanged count, writes it here.
TEST(DueCountHandOff, SignOutClearsTheBadgeAndTheTooltipsDuePart)
{
    RecordingBadge badge;
    QStringList tooltips;
    core::sync::DueCountHooks hooks;
    hooks.isMounted = [] { return true; };
    hooks.todayCount = [] { return 4; };
    hooks.isAuthenticated = [] { return true; };
    hooks.trayStatusText = [] { return QStringLiteral("Varnoset"); };
    hooks.setTooltip = [&](const QString &text) { tooltips << text; };
    core::sync::DueCountHandOff handOff(hooks, &badge);
    handOff.apply();

    handOff.clear();
    EXPECT_EQ(badge.sent, (std::vector<int>{4, 0}));
    EXPECT_EQ(tooltips, (QStringList{"Varnoset, 4 due", "Varnoset"}));

    // The next user with the same count gets it shown again, tooltip included.
    handOff.applyForced();
    EXPECT_EQ(badge.sent.back(), 4);
    EXPECT_EQ(tooltips.last(), "Varnoset, 4 due");
}

// ---- "Sync now" -------------------------------------------------------------------------

TEST(SyncNowControl, PressSyncsWithTheCalendarAndTurnsWhileSyncing)
{
    FakeTime time;
    toolkit::state::Container container;
    core::sync::SyncEnvironment env;
    env.isSignedIn = [] { return true; };
    core::sync::SyncService sync(env);
    sync.start(nullptr, &container); // no client: the cycle fails after it has begun
    core::sync::SyncNowControl control(sync);
    std::vector<bool> turning;
    control.onTurningChanged([&](bool t) { turning.push_back(t); });
    control.press();
    // The cycle ends asynchronously, so the test waits for the third report. If it does not come
    // within the limit, the comparison below fails and shows what did arrive.
    testing_support::waitUntil([&] { return turning.size() >= 3; }, 2s);
    EXPECT_EQ(turning, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(control.isTurning());
    EXPECT_EQ(core::sync::SyncNowControl::kTooltip, "Sync now");
    sync.stop();
}

// ---- Qt source --------------------------------------------------------------------------

TEST(QtLifecycleSource, WindowShowAndHideAndApplicationStates)
{
    QObject window;
    std::vector<LifecycleState> states;
    core::sync::QtLifecycleSource source(&window, [&](LifecycleState s) { states.push_back(s); });
    QEvent hide(QEvent::Hide);
    QEvent show(QEvent::Show);
    // sendEvent() delivers before it returns, so the states are complete without running an event
    // loop.
    QCoreApplication::sendEvent(&window, &hide);
    QCoreApplication::sendEvent(&window, &hide); // repeats are dropped
    QCoreApplication::sendEvent(&window, &show);
    EXPECT_EQ(states, (std::vector<LifecycleState>{S::hidden, S::resumed}));

    using Q = core::sync::QtLifecycleSource;
    EXPECT_EQ(Q::fromApplicationState(Qt::ApplicationActive), S::resumed);
    EXPECT_EQ(Q::fromApplicationState(Qt::ApplicationInactive), S::inactive);
    EXPECT_EQ(Q::fromApplicationState(Qt::ApplicationHidden), S::hidden);
    // Suspension maps to the state that pauses syncing at once, while a hidden application only
    // starts the 15-minute wait.
    EXPECT_EQ(Q::fromApplicationState(Qt::ApplicationSuspended), S::paused);
}

} // namespace
