#include "app/components/lifecycle/ui/departure.h"

#include "toolkit/time/clock.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// A view that ticks a label every second and owns a label it deletes itself.
class TickingView final : public QWidget {
public:
    explicit TickingView(QStringList &log) : m_log(log)
    {
        m_label = std::make_unique<QLabel>();
        // Registered out of order on purpose: stop steps still run first.
        m_departure.onRelease([this] {
            m_log << QStringLiteral("release label");
            m_label.reset();
        });
        m_departure.stop(m_tick);
        m_departure.onStop([this] { m_log << QStringLiteral("stop tick"); });
        scheduleTick();
    }
    int ticks = 0;
    void leave() { m_departure.run(); }

private:
    void scheduleTick()
    {
        m_tick.start(1s, [this] {
            ++ticks;
            m_label->setText(QString::number(ticks));
            scheduleTick();
        });
    }

    QStringList &m_log;
    std::unique_ptr<QLabel> m_label;
    toolkit::time::Timer m_tick;
    lifecycle::Departure m_departure; // last: runs before the members above go
};

TEST(Departure, StopsCallbacksBeforeReleasingOwnedObjects)
{
    toolkit::time::FakeTime time;
    QStringList log;
    auto view = std::make_unique<TickingView>(log);
    time.advance(2s);
    ASSERT_EQ(view->ticks, 2);

    view.reset();
    EXPECT_EQ(log, (QStringList{"stop tick", "release label"}));
    EXPECT_EQ(time.pendingTimers(), 0u);
    time.advance(5s); // a pending tick would write into the freed label
}

TEST(Departure, RunsEachStepExactlyOnce)
{
    toolkit::time::FakeTime time;
    QStringList log;
    {
        TickingView view(log);
        view.leave();
        view.leave();
    } // the destructor runs it again
    EXPECT_EQ(log, (QStringList{"stop tick", "release label"}));
}

TEST(Departure, AFailingStepDoesNotLeaveTheRestUnreleased)
{
    QStringList log;
    {
        lifecycle::Departure departure;
        departure.onStop([] { throw std::runtime_error("boom"); });
        departure.onRelease([&] { log << QStringLiteral("released"); });
    }
    EXPECT_EQ(log, QStringList{"released"});
}

} // namespace
