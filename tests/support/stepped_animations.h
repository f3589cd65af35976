#pragma once
// Qt's animations on a clock of the test's own: while one of these lives, an animation moves
// only when the test advances it, so a busy machine can neither skip nor delay a frame.

#include <QAnimationDriver>
#include <QCoreApplication>

namespace testing_support {

class SteppedAnimations final : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }

    // Runs the animations started so far, then moves them `ms` on.
    void advanceBy(qint64 ms)
    {
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }
    [[nodiscard]] qint64 elapsed() const override { return m_elapsed; }

protected:
    // Qt reads the time from the driver's start on.
    void start() override
    {
        m_elapsed = 0;
        QAnimationDriver::start();
    }

private:
    qint64 m_elapsed = 0;
};

} // namespace testing_support
