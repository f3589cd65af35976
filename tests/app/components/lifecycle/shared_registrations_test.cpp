/*
 * Checks how views enter and leave state that they share through a Container. Page hosts put their
 * scroll bars on a stack whose newest entry is on top, and bottom bars publish a height under a
 * publisher id. Both kinds of write are deferred past showing and removal, so a test has to pass a
 * frame before it reads the result. The release log checks the other side, namely which stop step
 * a view reports when it is destroyed.
 */
#include "app/components/lifecycle/ui/bottom_bar_height.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"

#include "tests/app/components/lifecycle/frames.h"
#include "tests/support/release_log.h"

#include <gtest/gtest.h>

#include <memory>

using lifecycle_testing::passFrame;

namespace {

class SharedRegistrations : public ::testing::Test {
protected:
    template<typename View>
    std::unique_ptr<View> showView()
    {
        // Every view gets the same container and guard. The caller owns the view, and because it
        // is a local of the test it dies before these fixture members do.
        auto view = std::make_unique<View>(container, &guard);
        view->resize(200, 200);
        view->show();
        return view;
    }
    // Reads the state afresh on each call, so a test sees the value of that moment and not an
    // earlier copy.
    lifecycle::PageScrollStackState stack() { return container.read(lifecycle::pageScrollStack()); }
    double offset() { return container.read(lifecycle::bottomOverlayOffsetProvider()); }

    toolkit::state::Container container;
    QObject guard;
};

using PageScrollStack = SharedRegistrations;

TEST_F(PageScrollStack, PagesRegisterAfterTheirFirstFrameAndTheLastOneIsOnTop)
{
    auto a = showView<lifecycle::PageScrollHost>();
    // The view is already visible here, but its registration is still waiting for the event loop.
    EXPECT_EQ(stack().top(), nullptr) << "not before the first frame";
    passFrame();
    auto b = showView<lifecycle::PageScrollHost>();
    passFrame();
    EXPECT_EQ(stack().entries.size(), 2);
    EXPECT_EQ(stack().top(), b->verticalScrollBar());

    b->hide();
    b->show(); // shown again: no second registration
    passFrame();
    EXPECT_EQ(stack().entries.size(), 2);
}

TEST_F(PageScrollStack, RemovingThePageOnTopLeavesTheRemainingOne)
{
    auto a = showView<lifecycle::PageScrollHost>();
    passFrame();
    auto b = showView<lifecycle::PageScrollHost>();
    passFrame();

    b.reset();
    // The entry of the deleted page is still counted at this point, so only the size is checked;
    // top() is read after the frame has passed.
    EXPECT_EQ(stack().entries.size(), 2) << "the stack is not written during the removal";
    passFrame();
    EXPECT_EQ(stack().top(), a->verticalScrollBar());

    a.reset();
    passFrame();
    EXPECT_TRUE(stack().entries.isEmpty());
    EXPECT_EQ(stack().top(), nullptr);
}

TEST_F(PageScrollStack, TwoPagesRemovedInOneFrameBothLeaveInEitherOrder)
{
    // Both removals are pending at the same time. Each must take out its own entry whichever comes
    // first, leaving only the bar of the page that was kept.
    for (const bool bottomFirst : {true, false}) {
        auto keep = showView<lifecycle::PageScrollHost>();
        auto a = showView<lifecycle::PageScrollHost>();
        auto b = showView<lifecycle::PageScrollHost>();
        passFrame();
        ASSERT_EQ(stack().entries.size(), 3);
        if (bottomFirst) {
            a.reset();
            b.reset();
        } else {
            b.reset();
            a.reset();
        }
        passFrame();
        EXPECT_EQ(stack().entries.size(), 1) << bottomFirst;
        EXPECT_EQ(stack().top(), keep->verticalScrollBar()) << bottomFirst;
        // Empties the stack before the next pass, which again expects exactly three entries.
        keep.reset();
        passFrame();
    }
}

TEST_F(PageScrollStack, APageRemovedBeforeItsFirstFrameNeverRegisters)
{
    auto a = showView<lifecycle::PageScrollHost>();
    // The registration was queued but has not run, so destroying the page has to cancel it. The
    // two frames that follow give a leftover registration time to show up.
    a.reset();
    passFrame();
    passFrame();
    EXPECT_TRUE(stack().entries.isEmpty());
}

using BottomBarHeight = SharedRegistrations;

TEST_F(BottomBarHeight, TheBarPublishesItsHeightAndItsLastRemovalClearsIt)
{
    auto bar = showView<lifecycle::BottomBarHeightPublisher>();
    passFrame();
    EXPECT_EQ(offset(), lifecycle::kBottomBarHeight);
    bar.reset();
    EXPECT_EQ(offset(), lifecycle::kBottomBarHeight) << "not written during the removal";
    passFrame();
    EXPECT_EQ(offset(), 0.0);
}

TEST_F(BottomBarHeight, AReplacedBarNeverZeroesItsSuccessor)
{
    // Covers both overlaps: the new bar appears while the old one still exists, or only after it
    // is gone. In either order the old bar's deferred withdrawal must not wipe out the new bar's
    // height.
    for (const bool newShownFirst : {true, false}) {
        auto old = showView<lifecycle::BottomBarHeightPublisher>();
        passFrame();
        std::unique_ptr<lifecycle::BottomBarHeightPublisher> replacement;
        if (newShownFirst) {
            replacement = showView<lifecycle::BottomBarHeightPublisher>();
            old.reset();
        } else {
            old.reset();
            replacement = showView<lifecycle::BottomBarHeightPublisher>();
        }
        passFrame();
        passFrame();
        EXPECT_EQ(offset(), lifecycle::kBottomBarHeight) << newShownFirst;
        // Both bars publish the same height, so the offset alone cannot show whose value it is;
        // the publisher id can.
        EXPECT_EQ(container.notifier(lifecycle::bottomOverlayOffsetProvider()).publisher(),
                  replacement->publisherId());
        replacement.reset();
        passFrame();
        EXPECT_EQ(offset(), 0.0);
    }
}

TEST_F(BottomBarHeight, ALateWithdrawalOfAnOlderPublisherIsIgnored)
{
    auto &unit = container.notifier(lifecycle::bottomOverlayOffsetProvider());
    const auto older = lifecycle::BottomOverlayOffset::newPublisherId();
    const auto newer = lifecycle::BottomOverlayOffset::newPublisherId();
    // The second publish takes over from the first. Withdrawing the older id therefore changes
    // nothing, and only withdrawing the newer one brings the offset back to 0.
    unit.publish(older, lifecycle::kBottomBarHeight);
    unit.publish(newer, lifecycle::kBottomBarHeight);
    unit.withdraw(older);
    EXPECT_EQ(offset(), lifecycle::kBottomBarHeight);
    unit.withdraw(newer);
    EXPECT_EQ(offset(), 0.0);
}

// Both rows: the shared registration is the one stop step, and only once it was made.
TEST_F(SharedRegistrations, EachViewLeavesItsRegistrationAsItsRowSays)
{
    for (const bool afterFirstFrame : {true, false}) {
        SCOPED_TRACE(afterFirstFrame ? "registered" : "removed before its first frame");
        // Gives the expected stop steps: the one named step if the view had registered, or an
        // empty list if it was removed before its first frame.
        const auto only = [afterFirstFrame](const char *step) {
            return afterFirstFrame ? QStringList{step} : QStringList{};
        };
        release_log::ReleaseLog log;
        auto page = showView<lifecycle::PageScrollHost>();
        auto bar = showView<lifecycle::BottomBarHeightPublisher>();
        if (afterFirstFrame)
            passFrame();
        page.reset();
        bar.reset();
        EXPECT_TRUE(log.follows({QStringLiteral("PageScrollHost"), only("page scroll stack"), {}, false}));
        EXPECT_TRUE(
            log.follows({QStringLiteral("BottomBarHeightPublisher"), only("bottom-bar height"), {}, false}));
        // Lets the deferred withdrawals run, so the next pass starts from empty shared state.
        passFrame();
    }
}

} // namespace
