/*
 * Checks how the online status is put together from the platform's answer and a 30-second window
 * opened by a failed request, and how the offline indicator follows it. The status is worked out
 * when asked, while changes are published separately; the window's end changes the first without
 * the second. That is why the indicator keeps a timer while offline. FakeTime drives both the
 * window and the ticks.
 */
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_indicator_state.h"
#include "app/core/sync/sync_service_units.h"

#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using core::sync::ConnectivitySource;
using core::sync::ConnectivityService;
using core::sync::ConnectivityStatus;
using toolkit::time::FakeTime;

// Gives one fixed answer to check() and keeps the change callback, so a test can play the platform
// and report changes later.
class ScriptedSource final : public ConnectivitySource {
public:
    explicit ScriptedSource(std::optional<QStringList> answer) : m_answer(std::move(answer)) {}
    std::optional<QStringList> check() override { return m_answer; }
    void onChange(OnChange callback) override { *m_callback = std::move(callback); }
    // Survives the move of the source into the service.
    std::shared_ptr<OnChange> m_callback = std::make_shared<OnChange>();

private:
    std::optional<QStringList> m_answer;
};

struct Fixture {
    explicit Fixture(std::optional<QStringList> answer)
    {
        auto source = std::make_unique<ScriptedSource>(std::move(answer));
        // Taken before the move below, after which source is null. The slot itself is shared, so
        // the callback the service stores in it later is visible here.
        change = source->m_callback;
        service = std::make_unique<ConnectivityService>(std::move(source));
        // Listening starts before any test calls start(), so the first status is recorded too.
        subscription = service->changes().listen([this](auto s) { published.push_back(s); });
    }
    // Works only once the service has handed its callback to the source, so tests call start()
    // first.
    void report(const QStringList &kinds) { (*change)(kinds); }

    FakeTime time;
    std::shared_ptr<ConnectivitySource::OnChange> change;
    std::unique_ptr<ConnectivityService> service;
    std::vector<ConnectivityStatus> published;
    toolkit::async::StreamSubscription subscription;
};

// Before start() the status is unknown. An empty list means offline, and "none" wins even next to
// "wifi". Without an answer the service is neither online nor offline, so isOnline() being false
// must not be read as offline.
TEST(ConnectivityService, PlatformAnswers)
{
    using S = ConnectivityStatus;
    struct Case {
        std::optional<QStringList> kinds;
        S status;
    };
    const Case cases[] = {
        {QStringList{QStringLiteral("wifi")}, S::online},
        {QStringList{QStringLiteral("ethernet"), QStringLiteral("vpn")}, S::online},
        {QStringList{}, S::offline},
        {QStringList{QStringLiteral("none"), QStringLiteral("wifi")}, S::offline},
        {std::nullopt, S::unknown}, // a platform that never answers
    };
    for (const auto &c : cases) {
        Fixture f(c.kinds);
        EXPECT_EQ(f.service->status(), S::unknown);
        f.service->start();
        EXPECT_EQ(f.service->status(), c.status);
        EXPECT_EQ(f.service->isOnline(), c.status == S::online);
        EXPECT_EQ(f.service->isOffline(), c.status == S::offline);
    }
}

// The window runs from the first failure: failures at 0 s and 20 s still leave the service offline
// at 29 s and online at 30 s. A window restarted by the second failure would last until 50 s.
TEST(ConnectivityService, TransportFailureCountsOfflineForThirtySeconds)
{
    Fixture f(QStringList{QStringLiteral("wifi")});
    f.service->start();
    // Drops the online report from start(), so the sizes below count only what the failures cause.
    f.published.clear();

    f.service->noteTransportFailure();
    EXPECT_EQ(f.service->status(), ConnectivityStatus::offline);
    EXPECT_EQ(f.published, std::vector{ConnectivityStatus::offline});

    // A second failure 20 s later does not move the window.
    f.time.advance(20s);
    f.service->noteTransportFailure();
    f.time.advance(9s);
    EXPECT_EQ(f.service->status(), ConnectivityStatus::offline);
    f.time.advance(1s);
    EXPECT_EQ(f.service->status(), ConnectivityStatus::online);
    EXPECT_EQ(f.published.size(), 1u); // the window's end publishes nothing

    // A failure after a silently ended window is announced again.
    f.service->noteTransportFailure();
    EXPECT_EQ(f.published.size(), 2u);
    EXPECT_EQ(f.published.back(), ConnectivityStatus::offline);
    f.time.advance(30s);

    // A success ends the window at once and says so.
    f.service->noteTransportFailure();
    EXPECT_EQ(f.service->status(), ConnectivityStatus::offline);
    f.service->clearTransportFailure();
    EXPECT_EQ(f.service->status(), ConnectivityStatus::online);
    EXPECT_EQ(f.published.back(), ConnectivityStatus::online);
}

// No time passes between the failure and the "ethernet" report, so a window opened during the
// outage would still hold the status at offline. The failure also publishes nothing, since the
// status was offline already; hence three entries, not four.
TEST(ConnectivityService, PlatformChangesAndFailureWindow)
{
    Fixture f(QStringList{QStringLiteral("wifi")});
    f.service->start();
    f.report({QStringLiteral("none")});
    EXPECT_EQ(f.service->status(), ConnectivityStatus::offline);
    // A failure while the system says offline opens no window that outlives the outage.
    f.service->noteTransportFailure();
    f.report({QStringLiteral("ethernet")});
    EXPECT_EQ(f.service->status(), ConnectivityStatus::online);
    EXPECT_EQ(f.published, (std::vector{ConnectivityStatus::online, ConnectivityStatus::offline,
                                        ConnectivityStatus::online}));
}

// Only Disconnected yields "none". Unknown counts as connected, because a platform that cannot
// tell must not block requests.
TEST(SystemConnectivity, UnknownReachabilityCountsAsConnected)
{
    using R = QNetworkInformation::Reachability;
    using M = QNetworkInformation::TransportMedium;
    struct Case {
        R reachability;
        bool connected;
    };
    const Case cases[] = {{R::Unknown, true}, {R::Disconnected, false}, {R::Local, true},
                          {R::Site, true},    {R::Online, true}};
    for (const auto &c : cases) {
        const QStringList kinds = core::sync::connectionKindsFor(c.reachability, M::Unknown);
        EXPECT_EQ(!kinds.contains(QStringLiteral("none")), c.connected) << int(c.reachability);
    }
    EXPECT_EQ(core::sync::connectionKindsFor(R::Online, M::WiFi), QStringList{QStringLiteral("wifi")});
}

TEST(SystemConnectivity, AnswersAtStartWhateverBackendThereIs)
{
    // With no backend on this machine, or one that cannot tell yet, the status must not stay
    // unknown: reads and writes would be held back.
    ConnectivityService service(core::sync::systemConnectivitySource());
    service.start();
    // The real answer depends on the machine, so the test only rules out unknown.
    EXPECT_NE(service.status(), ConnectivityStatus::unknown);
}

// The fixed answer covers the platform side only: a failed request still opens the offline window.
TEST(SystemConnectivity, SecondaryWindowSourceIsAlwaysConnected)
{
    FakeTime time;
    ConnectivityService service(core::sync::alwaysConnectedSource());
    service.start();
    EXPECT_TRUE(service.isOnline());
    service.noteTransportFailure();
    EXPECT_TRUE(service.isOffline());
}

} // namespace

namespace {

using namespace std::chrono_literals;

// The looks counter follows each step: 1 for the failure, 2 for the tick that finds the window
// over, 3 and 4 for a failure and its clearing, 5 for the last failure. That one leaves the timer
// running on purpose, so the end of the subscription has a timer to clean up.
TEST(OfflineIndicatorUnit, TicksOnlyWhileOfflineAndNoticesTheWindowEnd)
{
    FakeTime time;
    auto service = std::make_shared<ConnectivityService>(core::sync::alwaysConnectedSource());
    service->start();
    toolkit::state::Container container;
    // Set before the unit is first watched, so the indicator finds this service and not a default
    // one.
    container.notifier(core::sync::connectivityServiceProvider).set(service);
    const auto &unit = core::sync::offlineIndicatorProvider;
    int looks = 0;
    {
        const toolkit::state::Subscription watching =
            container.listen(unit, [&](const auto *, const auto &) { ++looks; });
        const auto &indicator = container.notifier(unit);
        EXPECT_FALSE(indicator.isTicking());

        service->noteTransportFailure();
        EXPECT_TRUE(container.read(unit).offline);
        EXPECT_TRUE(indicator.isTicking());
        EXPECT_EQ(looks, 1);

        // The window ends silently; the tick looks again and stops the timer.
        time.advance(30s);
        // The service publishes nothing at this point, so only the indicator's own tick can have
        // brought the change.
        EXPECT_FALSE(container.read(unit).offline);
        EXPECT_EQ(looks, 2);
        EXPECT_FALSE(indicator.isTicking());
        EXPECT_EQ(time.pendingTimers(), 0u);

        service->noteTransportFailure();
        service->clearTransportFailure();
        EXPECT_FALSE(indicator.isTicking());
        EXPECT_EQ(looks, 4);
        service->noteTransportFailure();
        EXPECT_EQ(looks, 5);
    }
    // Unwatched, the unit goes at the next turn: no timer left behind, no look after.
    container.flush();
    EXPECT_FALSE(container.exists(unit));
    EXPECT_EQ(time.pendingTimers(), 0u);
    service->clearTransportFailure();
    EXPECT_EQ(looks, 5);
}

// The platform answer keeps the service offline without a window that could end. The first look
// and the ticks at 30 s and 60 s give three states that differ only in their time; if they
// compared equal, listeners would hear of the first alone.
TEST(OfflineIndicatorUnit, EachLookWhileOfflineIsNewSoAgesInItsWordsMove)
{
    FakeTime time;
    auto service = std::make_shared<ConnectivityService>(core::sync::alwaysConnectedSource());
    service->start();
    toolkit::state::Container container;
    container.notifier(core::sync::connectivityServiceProvider).set(service);
    std::vector<std::int64_t> seen;
    const toolkit::state::Subscription watching = container.listen(
        core::sync::offlineIndicatorProvider,
        [&](const auto *, const core::sync::OfflineIndicatorState &next) {
            if (next.offline)
                seen.push_back(next.checkedAtMicros);
        });
    service->applyPlatformAnswer({QStringLiteral("none")});
    time.advance(30s);
    time.advance(30s);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1] - seen[0], 30'000'000);
    EXPECT_EQ(seen[2] - seen[1], 30'000'000);
}

} // namespace
