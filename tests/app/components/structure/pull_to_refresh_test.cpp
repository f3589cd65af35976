// Pull to refresh: only a touch (or pen) drag that starts at the list's top and overshoots it
// past the threshold refreshes; a mouse drag or the wheel only scrolls.

#include "app/components/structure/ui/pull_to_refresh.h"

#include <QApplication>
#include <QListWidget>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using structure::PullToRefresh;

// A scrolling list inside PullToRefresh in a shown window, with one way to drag by finger and one
// by mouse. The refresh callback counts into this object through `this`, so a stage must not be
// moved once built.
struct PullStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QListWidget *list = new QListWidget;
    PullToRefresh *pull = nullptr;
    int refreshes = 0;
    // The caller owns a test touch device.
    std::unique_ptr<QPointingDevice> touchDevice{QTest::createTouchDevice()};
    // Declared after touchDevice because members are initialised in order of declaration and this
    // one reads it.
    QPointingDevice *touchScreen = touchDevice.get();

    explicit PullStage(int rows = 40)
    {
        for (int i = 0; i < rows; ++i)
            list->addItem(QStringLiteral("Row %1").arg(i));
        // The coroutine never waits for anything, so a refresh ends as soon as it has started.
        // This is why the first test can expect isRefreshing() to be false once the drag is over.
        pull = new PullToRefresh(
            [this]() -> QCoro::Task<> {
                ++refreshes;
                co_return;
            },
            list, window.get());
        // No layout manages the window, so the widget is given the window's size by hand.
        pull->setGeometry(0, 0, 400, 500);
        window->resize(400, 500);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    [[nodiscard]] QWidget *viewport() const { return list->viewport(); }

    // A finger from `from` down by `distance` in steps, then lifted.
    void touchDrag(QPoint from, int distance)
    {
        // QTest::touchEvent() sends its event when the temporary object goes, at the end of the
        // statement, so each statement here delivers one separate touch event.
        QTest::touchEvent(viewport(), touchScreen).press(0, from, viewport());
        QTest::qWait(20);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            // Multiplying before dividing keeps small drags exact at the end: 30 over 12 steps
            // gives 2, 5, 7 and so on up to 30, and 300 gives even steps of 25. The last move is
            // thus where the finger lifts.
            QTest::touchEvent(viewport(), touchScreen).move(0, from + QPoint(0, distance * i / steps), viewport());
            // Real pauses let the event loop run between moves, so the drag arrives as a series
            // and not as one jump.
            QTest::qWait(16);
        }
        QTest::touchEvent(viewport(), touchScreen).release(0, from + QPoint(0, distance), viewport());
        QTest::qWait(50);
        QApplication::processEvents();
    }

    void mouseDrag(QPoint from, int distance)
    {
        // Sent to the window and not to the viewport, so the mouse takes Qt's usual way through
        // the window to the widget. The points are therefore mapped to window coordinates, and the
        // window handle exists because the stage has been shown.
        QWindow *window = viewport()->window()->windowHandle();
        const auto at = [this](QPoint p) { return viewport()->mapTo(viewport()->window(), p); };
        QTest::mousePress(window, Qt::LeftButton, {}, at(from));
        QTest::qWait(20);
        for (int i = 1; i <= 12; ++i) {
            QTest::mouseMove(window, at(from + QPoint(0, distance * i / 12)));
            QTest::qWait(16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(from + QPoint(0, distance)));
        QTest::qWait(50);
        QApplication::processEvents();
    }
};

TEST(PullToRefresh, TouchPullPastTheThresholdRefreshesOnce)
{
    PullStage stage;
    stage.touchDrag(QPoint(200, 40), 300);
    // The finger keeps moving down for the full 300 pixels, and the whole drag must still count as
    // a single refresh.
    EXPECT_EQ(stage.refreshes, 1);
    EXPECT_FALSE(stage.pull->isRefreshing());
    EXPECT_FALSE(stage.pull->indicator()->isVisible());
}

TEST(PullToRefresh, ShortPullsAndPullsAwayFromTheTopDoNothing)
{
    {
        SCOPED_TRACE("a short pull");
        PullStage stage;
        stage.touchDrag(QPoint(200, 40), 30);
        EXPECT_EQ(stage.refreshes, 0);
    }
    {
        SCOPED_TRACE("scrolled down: the drag only scrolls");
        PullStage stage;
        // Starts the list halfway down. The same downward drag now has content above it to scroll
        // into.
        stage.list->verticalScrollBar()->setValue(stage.list->verticalScrollBar()->maximum() / 2);
        stage.touchDrag(QPoint(200, 40), 120);
        EXPECT_EQ(stage.refreshes, 0);
    }
}

TEST(PullToRefresh, MouseAndWheelNeverPull)
{
    PullStage stage;
    stage.mouseDrag(QPoint(200, 40), 300);
    // A positive delta scrolls up, and the list is at its top already, so this is the wheel turn
    // that would overshoot if the wheel could pull at all. It is worth five ordinary notches of
    // 120.
    QWheelEvent wheel(QPointF(200, 200), stage.viewport()->mapToGlobal(QPointF(200, 200)), QPoint(0, 600),
                      QPoint(0, 600), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(stage.viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_EQ(stage.refreshes, 0);
    // Checks that no partial pull is left behind, which the refresh count alone would not show.
    EXPECT_EQ(stage.pull->pull(), 0);
}

} // namespace
