#include "app/components/lifecycle/ui/departure.h"

#include "tests/support/release_log.h"

#include "toolkit/time/clock.h"

#include <QLabel>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A view that ticks a label every second, owns a label it deletes itself and runs an endless
// animation that writes into the label.
class TickingView final : public QWidget {
public:
    TickingView()
    {
        m_label = std::make_unique<QLabel>();
        // Registered out of order on purpose: stop steps still run first, the ticker last.
        m_departure.releaseTicker(this);
        m_departure.onRelease(QStringLiteral("label"), [this] { m_label.reset(); });
        m_departure.stop(QStringLiteral("tick"), m_tick);
        scheduleTick();
        auto *pulse = new QVariantAnimation(this);
        pulse->setDuration(1000);
        pulse->setStartValue(0.0);
        pulse->setEndValue(1.0);
        pulse->setLoopCount(-1);
        connect(pulse, &QVariantAnimation::stateChanged, this, [this] {
            if (m_label)
                m_label->setText(QStringLiteral("pulse"));
        });
        pulse->start();
    }
    int ticks = 0;
    void leave() { m_departure.run(); }
    void stopTicking() { m_tick.cancel(); }

private:
    void scheduleTick()
    {
        m_tick.start(1s, [this] {
            ++ticks;
            m_label->setText(QString::number(ticks));
            scheduleTick();
        });
    }

    std::unique_ptr<QLabel> m_label;
    toolkit::time::Timer m_tick;
    lifecycle::Departure m_departure{QStringLiteral("TickingView")}; // last
};

const release_log::Row kTickingRow{QStringLiteral("TickingView"), {"tick"}, {"label"}, true};

TEST(Departure, StopsCallbacksBeforeReleasingOwnedObjectsAndTheTickerLast)
{
    toolkit::time::FakeTime time;
    release_log::ReleaseLog log;
    auto view = std::make_unique<TickingView>();
    time.advance(2s);
    ASSERT_EQ(view->ticks, 2);

    view.reset(); // the running animation is stopped with its signals blocked, never reaching the label
    EXPECT_TRUE(log.follows(kTickingRow));
    EXPECT_EQ(time.pendingTimers(), 0u);
    time.advance(5s); // a pending tick would write into the freed label
}

TEST(Departure, RunsEachStepExactlyOnceAndRecordsOnlyStepsThatDidSomething)
{
    toolkit::time::FakeTime time;
    release_log::ReleaseLog log;
    {
        TickingView view;
        view.leave();
        view.leave();
    } // the destructor runs it again
    EXPECT_TRUE(log.follows(kTickingRow));

    log.clear();
    {
        TickingView view;
        view.stopTicking(); // nothing left to cancel when it goes
    }
    EXPECT_TRUE(log.follows({QStringLiteral("TickingView"), {}, {"label"}, true}));
}

TEST(Departure, AFailingStepDoesNotLeaveTheRestUnreleased)
{
    release_log::ReleaseLog log;
    {
        lifecycle::Departure departure(QStringLiteral("view"));
        departure.onStop(QStringLiteral("boom"), []() -> bool { throw std::runtime_error("boom"); });
        departure.onRelease(QStringLiteral("released"), [] {});
    }
    EXPECT_TRUE(log.follows({QStringLiteral("view"), {}, {"released"}, false}));
}

TEST(ReleaseLog, NamesWhatDiffersFromTheRow)
{
    release_log::ReleaseLog log;
    {
        lifecycle::Departure departure(QStringLiteral("view"));
        departure.onRelease(QStringLiteral("controller"), [] {});
    }
    const testing::AssertionResult result =
        log.follows({QStringLiteral("view"), {"timer"}, {"controller"}, true});
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("release: controller"), std::string::npos);
    EXPECT_NE(std::string(result.message()).find("stop: timer"), std::string::npos);
}

} // namespace
