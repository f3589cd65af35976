/*
 * Drives a toast host on a real window through its container and checks the card: timing, buttons,
 * placement, undo ring, tone icons and motion. A toast is put into the current-toast unit, the
 * host shows a view for it, and a timer or a click clears the unit, which takes the card away
 * again. The fixture reduces motion and fakes the clock, so cards come and go without animation
 * and time passes only through time.advance. The motion tests turn animation on and wait for it
 * with a limit of two seconds.
 */
#include "app/components/feedback/ui/toast_host.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/lifecycle/ui/bottom_bar_height.h"

#include "tests/support/event_loop.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using feedback::ToastAction;
using feedback::ToastHost;
using feedback::ToastMessage;
using feedback::ToastTone;

class ToastHostTest : public ::testing::Test {
protected:
    ToastHostTest()
    {
        window.resize(800, 600);
        // A child widget counts as visible only while its parents are shown, so host.isVisible()
        // depends on this.
        window.show();
    }

    [[nodiscard]] feedback::ToastNotifier &notifier()
    {
        return container.notifier(feedback::currentToastProvider);
    }
    [[nodiscard]] std::optional<ToastMessage> shown()
    {
        return container.read(feedback::currentToastProvider);
    }
    // The card's rectangle in window coordinates.
    [[nodiscard]] QRect card() const
    {
        // view() is null while no toast is up and is dereferenced here, so call this only with a
        // card on screen.
        feedback::ToastView *view = host.view();
        return QRect(view->mapTo(&window, QPoint(0, 0)), view->size());
    }

    // Order matters: reduced motion and the fake clock are set up before the host and outlast it.
    // The host comes last and so is destroyed first, while the window and container it was given
    // still exist.
    toolkit::motion::ReducedMotionScope stillMotion{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    QWidget window;
    ToastHost host{&window, container};
};

TEST_F(ToastHostTest, LeavesAfterItsDurationAndNotBefore)
{
    feedback::showToast(container, QStringLiteral("Task completed"));
    ASSERT_NE(host.view(), nullptr);
    EXPECT_TRUE(host.isVisible());
    // 3999 ms and then 1 ms more make exactly the default 4 seconds, so the two steps pin the end
    // to the millisecond.
    time.advance(3999ms);
    EXPECT_TRUE(shown().has_value());
    EXPECT_NE(host.view(), nullptr);
    time.advance(1ms);
    EXPECT_FALSE(shown().has_value());
    EXPECT_EQ(host.view(), nullptr);
    EXPECT_FALSE(host.isVisible());
}

TEST_F(ToastHostTest, ActionButtonsRunTheirCallbackAndDismiss)
{
    // The second round starts with no toast, because the click in the first has already dismissed
    // its own.
    for (const auto kind : {feedback::ToastActionKind::retry, feedback::ToastActionKind::view}) {
        int ran = 0;
        ToastAction action = kind == feedback::ToastActionKind::retry
                                 ? ToastAction::retry([&] { ++ran; })
                                 : ToastAction::view([&] { ++ran; });
        notifier().present(ToastMessage(QStringLiteral("Could not load"), ToastTone::error, action));
        ASSERT_NE(host.view(), nullptr);
        QAbstractButton *button = host.view()->actionButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), action.label());
        // With motion reduced the dismissal finishes inside the click, so the checks that follow
        // need no event loop.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(ran, 1) << button->text().toStdString();
        EXPECT_FALSE(shown().has_value());
        EXPECT_EQ(host.view(), nullptr);
    }
}

TEST_F(ToastHostTest, ANewToastReplacesTheShownOneForItsFullDuration)
{
    feedback::showToast(container, QStringLiteral("First"));
    // A QPointer turns null when its widget is deleted, so the replaced view can still be asked
    // about later without a dangling pointer.
    QPointer<feedback::ToastView> first = host.view();
    time.advance(2s);
    feedback::showToast(container, QStringLiteral("Second"), ToastTone::info);
    ASSERT_NE(host.view(), nullptr);
    EXPECT_NE(host.view(), first.data());
    EXPECT_EQ(host.view()->toast().message(), QStringLiteral("Second"));
    // One card at a time: the first is gone at once.
    EXPECT_TRUE(!first || first->isHidden());
    // Objects handed to deleteLater live on until their deferred-delete events are delivered.
    // Sending these by hand does what a return to the event loop would do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    // This is 4.5 s after the first toast but only 2.5 s into the second. A timer left over from
    // the first would have cleared the unit by now. Another 1.5 s brings the second to its own 4
    // s.
    time.advance(2500ms); // past the first toast's end
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->message(), QStringLiteral("Second"));
    time.advance(1500ms);
    EXPECT_FALSE(shown().has_value());
}

TEST_F(ToastHostTest, CardSitsAboveTheBottomBarAndFollowsTheWindow)
{
    struct Case {
        QSize window;
        int bottomOffset;
        QRect expectedWithoutHeight; // x, width, bottom edge (y + height)
    };
    feedback::showToast(container, QStringLiteral("Saved"));
    // In the wide window the card is 400 wide and centred: (800 - 400) / 2 = 200. In the narrow
    // one a margin of 16 on both sides leaves 300 - 32 = 268. The bottom edge stays 24 above
    // whatever the bar takes, so 600 - 56 - 24 = 520.
    const Case cases[] = {
        {{800, 600}, 0, {200, 0, 400, 600 - 24}},
        {{800, 600}, 56, {200, 0, 400, 600 - 56 - 24}},
        {{300, 500}, 56, {16, 0, 268, 500 - 56 - 24}},
    };
    // The bottom bar says what it takes through its unit, as a bar on screen would.
    const std::uint64_t bar = lifecycle::BottomOverlayOffset::newPublisherId();
    // The toast was raised once before the loop, so the same card has to move when the window or
    // the bar changes.
    for (const Case &c : cases) {
        window.resize(c.window);
        // Publishing again under the same id replaces the earlier offset: the third case expects
        // 56, not 56 + 56.
        container.notifier(lifecycle::bottomOverlayOffsetProvider()).publish(bar, c.bottomOffset);
        const QRect r = card();
        EXPECT_EQ(r.x(), c.expectedWithoutHeight.x()) << c.window.width() << " " << c.bottomOffset;
        EXPECT_EQ(r.width(), c.expectedWithoutHeight.width()) << c.window.width();
        EXPECT_EQ(r.y() + r.height(), c.expectedWithoutHeight.height())
            << c.window.width() << " " << c.bottomOffset;
        EXPECT_GT(r.height(), 0);
    }
    // A keyboard inset larger than nothing lifts the card by the inset.
    host.setBottomInset(200);
    // The keyboard inset adds to the bar's offset instead of replacing it. The window is still 500
    // high from the last case, so the edge lands at 220.
    EXPECT_EQ(card().bottom() + 1, 500 - 200 - 56 - 24);
}

TEST_F(ToastHostTest, UndoShowsItsHintAndRingAndAFailedUndoBecomesAnErrorToast)
{
    bool undone = false;
    notifier().present(ToastMessage::undoable(QStringLiteral("Task deleted"),
                                              [&]() -> QCoro::Task<> {
                                                  undone = true;
                                                  throw std::runtime_error("undo failed");
                                                  // Never reached, but a lambda is a coroutine only if
                                                  // its body contains a co_ keyword. Without it, the
                                                  // throw would leave the call directly instead of
                                                  // travelling through the task.
                                                  co_return;
                                              }));
    feedback::ToastView *view = host.view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->ring(), nullptr);
    EXPECT_EQ(view->actionButton()->text(), QStringLiteral("Undo"));
    EXPECT_EQ(view->ring()->shownDegrees(), 360);
    time.advance(1s);
    // One of the four seconds is gone, so three quarters of the ring remain: 360 * 3 / 4 = 270.
    EXPECT_EQ(view->ring()->shownDegrees(), 270);

    QTest::mouseClick(view->actionButton(), Qt::LeftButton);
    // The undo is a task, so events are run to let its failure come back before the unit is read.
    testing_support::processEvents();
    EXPECT_TRUE(undone);
    const auto failure = shown();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->tone(), ToastTone::error);
    EXPECT_EQ(failure->message(), QStringLiteral("That did not go through. Try again."));
    // The error toast offers no button, so a failed undo cannot be started again from it.
    EXPECT_EQ(failure->action().kind, feedback::ToastActionKind::none);
}

TEST_F(ToastHostTest, UndoRingEmptiesExactlyAtTheEndOfTheToast)
{
    notifier().present(ToastMessage::undoable(QStringLiteral("Task deleted"),
                                              []() -> QCoro::Task<> { co_return; }));
    feedback::ToastRing *ring = host.view()->ring();
    // 50 of 4000 ms are left, which on an even countdown is 360 * 50 / 4000 = 4.5 degrees. The
    // ring must not look empty yet.
    time.advance(3950ms);
    EXPECT_GT(ring->shownDegrees(), 0);
    EXPECT_TRUE(shown().has_value());
    // The ring belongs to the view that goes away in this step, so it is not read afterwards.
    time.advance(50ms);
    EXPECT_FALSE(shown().has_value());
}

TEST_F(ToastHostTest, ToneIconsAreDrawnForEveryTone)
{
    for (const auto tone : {ToastTone::success, ToastTone::destructive, ToastTone::info,
                            ToastTone::warning, ToastTone::error}) {
        feedback::showToast(container, QStringLiteral("Tone"), tone);
        // findChild returns the first QLabel it meets, so this relies on the icon coming before
        // any other label in the card.
        const auto *icon = host.view()->findChild<QLabel *>();
        ASSERT_NE(icon, nullptr);
        const QImage image = icon->pixmap().toImage();
        bool painted = false;
        // One pixel that is not fully transparent is enough. An empty pixmap gives an image of
        // size zero, the loops never run and the check fails, as it should.
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        EXPECT_TRUE(painted) << int(tone);
    }
}

TEST(ToastMotion, EntersFromBelowUnlessMotionIsReduced)
{
    // The fake clock holds back the auto-dismiss while the animations run, so the toast leaves
    // only when told to.
    toolkit::time::FakeTime time;
    toolkit::state::Container container;
    QWidget window;
    window.resize(800, 600);
    window.show();
    ToastHost host(&window, container);
    {
        // False means motion is on inside this block. The scope ends with the block, before the
        // reduced one further down begins.
        toolkit::motion::ReducedMotionScope moving(false);
        feedback::showToast(container, QStringLiteral("Saved"));
        ASSERT_NE(host.view(), nullptr);
        // Read before any events are processed, so the entry has not moved yet.
        EXPECT_EQ(host.view()->entryProgress(), 0.0);
        // One card-height below its place: its top where its bottom will rest.
        EXPECT_EQ(host.view()->mapTo(&window, QPoint(0, 0)).y(), 600 - 24);
        EXPECT_TRUE(testing_support::waitUntil([&] { return host.view()->entryProgress() == 1.0; },
                                               std::chrono::seconds(2)));
        EXPECT_EQ(host.view()->mapTo(&window, QPoint(0, 0)).y() + host.view()->height(), 600 - 24);
        // The exit runs its animation before the unit is cleared.
        host.view()->dismiss();
        EXPECT_TRUE(container.read(feedback::currentToastProvider).has_value());
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return !container.read(feedback::currentToastProvider).has_value(); },
            std::chrono::seconds(2)));
    }
    toolkit::motion::ReducedMotionScope still(true);
    feedback::showToast(container, QStringLiteral("Saved"));
    // With motion reduced, the entry is complete as soon as the toast is raised and dismiss()
    // clears the unit within the call, so nothing is waited for.
    EXPECT_EQ(host.view()->entryProgress(), 1.0);
    host.view()->dismiss();
    EXPECT_FALSE(container.read(feedback::currentToastProvider).has_value());
}

TEST(ToastMotion, DismissedDuringItsEntryItLeavesFromWhereItWas)
{
    toolkit::motion::ReducedMotionScope moving(false);
    toolkit::state::Container container;
    QWidget window;
    window.resize(800, 600);
    window.show();
    ToastHost host(&window, container);
    feedback::showToast(container, QStringLiteral("Saved"));
    // The view is deleted while the test is still watching it, so a plain pointer would dangle.
    QPointer<feedback::ToastView> view = host.view();
    ASSERT_TRUE(testing_support::waitUntil([&] { return view->entryProgress() >= 0.3; },
                                           std::chrono::seconds(2)));
    // A finished entry would make the rest prove nothing, so the test stops here instead of
    // passing by luck.
    ASSERT_LT(view->entryProgress(), 1.0) << "the entry ran out before the test could dismiss it";
    const qreal reached = view->entryProgress();
    const int top = view->mapTo(&window, QPoint(0, 0)).y();

    view->dismiss();
    // Every step of the exit is at or below where the entry got to, never back at rest.
    qreal highest = view->entryProgress();
    int highestTop = view->mapTo(&window, QPoint(0, 0)).y();
    EXPECT_TRUE(testing_support::waitUntil(
        [&] {
            // Checked first, because the lines below dereference the view and it disappears when
            // the exit ends.
            if (!view || !host.view())
                return true;
            // Sampled on each poll. More progress and a smaller y both mean higher up, hence max
            // for one and min for the other.
            highest = std::max(highest, view->entryProgress());
            highestTop = std::min(highestTop, view->mapTo(&window, QPoint(0, 0)).y());
            return false;
        },
        std::chrono::seconds(2)));
    // The small margin takes up floating-point rounding; the position check below compares whole
    // pixels and needs none.
    EXPECT_LE(highest, reached + 1e-9);
    EXPECT_GE(highestTop, top);
    EXPECT_FALSE(container.read(feedback::currentToastProvider).has_value());
}

} // namespace
