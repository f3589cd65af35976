#include "tests/toolkit/time/zone_guard.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include "tests/support/event_loop.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace toolkit::time;
using namespace std::chrono_literals;

namespace {

TEST(FakeTime, RunsDueTimersInOrderAndMovesTheClock)
{
    FakeTime time(Timestamp::utc(2026, 1, 1));
    std::vector<int> order;
    timers().start(300ms, [&] { order.push_back(3); });
    timers().start(100ms, [&] {
        order.push_back(1);
        // A timer started by a callback runs too when it falls due in the same advance.
        timers().start(100ms, [&] { order.push_back(2); });
    });
    const auto cancelled = timers().start(150ms, [&] { order.push_back(99); });
    timers().cancel(cancelled);
    time.advance(250ms);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(toolkit::time::clock().now(), Timestamp::utc(2026, 1, 1).addMilliseconds(250));
    time.advance(50ms);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Timer, CancelsWhenReplacedOrDestroyed)
{
    FakeTime time;
    int fired = 0;
    {
        Timer t;
        t.start(100ms, [&] { ++fired; });
        EXPECT_TRUE(t.isActive());
    }
    Timer t;
    t.start(100ms, [&] { fired += 10; });
    t.start(200ms, [&] { fired += 100; });
    time.advance(1s);
    EXPECT_EQ(fired, 100);
    EXPECT_FALSE(t.isActive());
}

// A moved handle still owns its timer; one that outlives its fake time (a transfer still
// running when a test ends) lets go without touching the source that went.
TEST(Timer, AMovedHandleCancelsAndOneThatOutlivesItsSourceLetsGo)
{
    int fired = 0;
    std::optional<Timer> outliving;
    {
        FakeTime time;
        Timer first;
        first.start(100ms, [&] { ++fired; });
        Timer moved(std::move(first));
        EXPECT_TRUE(moved.isActive());
        moved.cancel();
        time.advance(1s);
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(time.pendingTimers(), 0u);

        outliving.emplace();
        outliving->start(100ms, [&] { ++fired; });
    }
    outliving->cancel(); // the fake time is gone: nothing to reach
    outliving.reset();
    EXPECT_EQ(fired, 0);
}

TEST(SystemTimers, FireOnTheEventLoop)
{
    bool fired = false;
    timers().start(5ms, [&] { fired = true; });
    EXPECT_FALSE(fired);
    EXPECT_TRUE(testing_support::waitUntil([&] { return fired; }, 2s));
}

// A save waiting when the window closes is cancelled with no loop left to run.
TEST(SystemTimers, ACancelledTimerIsFreedWithoutTheEventLoop)
{
    const auto live = [] { return QCoreApplication::instance()->findChildren<QTimer *>().size(); };
    const auto before = live();
    const auto id = timers().start(1h, [] {});
    EXPECT_EQ(live(), before + 1);
    timers().cancel(id);
    EXPECT_EQ(live(), before);
}

TEST(CachedToday, ServesTheHeldDayForHalfASecond)
{
    ZoneGuard zone("UTC");
    FakeTime time(Timestamp::utc(2026, 3, 9, 23, 59, 59, 800));
    EXPECT_EQ(cachedToday(), LocalDate(2026, 3, 9));
    time.advance(500ms); // past midnight, exactly half a second later: not enough
    EXPECT_EQ(todayLocalDate(), LocalDate(2026, 3, 10));
    EXPECT_EQ(cachedToday(), LocalDate(2026, 3, 9));
    time.advance(1ms);
    EXPECT_EQ(cachedToday(), LocalDate(2026, 3, 10));
}

// A test's next clock often lives where the last one did, with the same stopwatch reading.
TEST(CachedToday, SeesTheWallClockSetOrANewClockInTheOldOnesPlace)
{
    ZoneGuard zone("UTC");
    std::optional<FakeTime> time(std::in_place, Timestamp::utc(2024, 3, 31, 10));
    EXPECT_EQ(cachedToday(), LocalDate(2024, 3, 31));
    time->setNow(Timestamp::utc(2025, 6, 1, 10));
    EXPECT_EQ(cachedToday(), LocalDate(2025, 6, 1));
    time.reset();
    time.emplace(Timestamp::utc(2026, 1, 15, 12));
    EXPECT_EQ(cachedToday(), LocalDate(2026, 1, 15));
}

} // namespace
