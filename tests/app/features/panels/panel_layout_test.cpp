// The panel layout: which panels fit at which window width, the eviction of the assistant panel
// by the detail panel and its return, the stored flags and widths.

#include "app/features/panels/state/panel_actions.h"
#include "app/features/panels/state/panel_layout.h"
#include "tests/app/features/panels/panel_fixture.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

namespace panels {
namespace {

using panels_testing::PanelState;

// Checks the panel arithmetic as a plain table first, then the same rules through a live state in
// which providers, the store and the coordinator act together. Several coordinator tests start
// from an evicted assistant and follow how hiding the detail panel, widening, collapsing the
// sidebar or a user action ends the eviction. The last group seeds the store before the first
// read, because a provider picks up its stored value then. Delayed saves there run on a fake clock
// created ahead of the state.
struct LayoutCase {
    // Becomes the suffix of the generated test name, so it must be unique and use only letters,
    // digits and underscores.
    const char *name;
    double window;
    bool collapsed;
    bool assistantOpen;
    bool detailRequested;
    double storedDetail;
    double storedAssistant;
    // Expected:
    bool assistantFits;
    double assistantWidth;
    double assistantMax;
    double content;
    bool detailFits;
    double detailMax;
    double detailWidth;
    bool eviction;
};

// Each table row runs as a test of its own, so one failing width does not hide the others.
class ComputePanelLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ComputePanelLayout, PlacesTheAssistantFirstAndGivesTheDetailPanelWhatRemains)
{
    const LayoutCase &c = GetParam();
    // The three flags go in as detail, assistant, collapsed, the reverse of their order in
    // LayoutCase. All are bool, so the compiler would accept a mix-up.
    const PanelLayout l = computePanelLayout(c.detailRequested, c.assistantOpen, c.collapsed, c.storedDetail,
                                             c.storedAssistant, c.window);
    EXPECT_EQ(l.assistantFits, c.assistantFits);
    EXPECT_EQ(l.assistantShown, c.assistantOpen && c.assistantFits);
    // Both assistant widths are 0 when it does not fit. When it fits but is closed they are still
    // computed, yet the content keeps the room: 420 and 1659 in the closed 1920 px row.
    EXPECT_DOUBLE_EQ(l.assistantWidth, c.assistantWidth);
    EXPECT_DOUBLE_EQ(l.assistantMaxWidth, c.assistantMax);
    EXPECT_DOUBLE_EQ(l.contentWidth, c.content);
    EXPECT_EQ(l.detailFits, c.detailFits);
    EXPECT_EQ(l.detailShown, c.detailRequested && c.detailFits);
    // Half the content width, but at least 280: 1239 / 2 = 619.5 at 1920 px, while 340 / 2 = 170
    // becomes 280 at 961 px.
    EXPECT_DOUBLE_EQ(l.detailMaxWidth, c.detailMax);
    // The stored width cut to that maximum, so a stored 320 gives 299.5 at 1280 px.
    EXPECT_DOUBLE_EQ(l.detailWidth, c.detailWidth);
    EXPECT_EQ(panelEvictionNeeded(l), c.eviction);
}

// The content width is the window less 261 px for an expanded sidebar (0 when collapsed), less the
// assistant if shown, held at 0 or more. The assistant fits when 700 px are left, 360 for itself
// and 340 for content: 961 - 261 = 700 fits, 960 does not. Its maximum is the smallest of half the
// window, 720 and the room beyond 340, so 640 at 1280 px and 360 at 961 px. The detail panel needs
// 1100 px of content: 1781 - 261 - 420 = 1100 fits, 1780 does not.
INSTANTIATE_TEST_SUITE_P(
    Widths, ComputePanelLayout,
    ::testing::Values(
        LayoutCase{"w1280", 1280, false, true, true, 320, 420, true, 420, 640, 599, false, 299.5, 299.5, false},
        LayoutCase{"w960NoRoom", 960, false, true, false, 320, 420, false, 0, 0, 699, false, 349.5, 320, false},
        LayoutCase{"w961JustFits", 961, false, true, false, 320, 420, true, 360, 360, 340, false, 280, 280, false},
        LayoutCase{"w699CollapsedNoRoom", 699, true, true, false, 320, 420, false, 0, 0, 699, false, 349.5, 320, false},
        LayoutCase{"w700CollapsedFits", 700, true, true, false, 320, 420, true, 360, 360, 340, false, 280, 280, false},
        LayoutCase{"w1920", 1920, false, true, true, 320, 420, true, 420, 720, 1239, true, 619.5, 320, true},
        LayoutCase{"w1781ExactlyEnough", 1781, false, true, true, 320, 420, true, 420, 720, 1100, true, 550, 320, true},
        LayoutCase{"w1780EvictionNeeded", 1780, false, true, true, 320, 420, true, 420, 720, 1099, false, 549.5, 320, true},
        LayoutCase{"w1600StoredWidthsAboveTheirMaxima", 1600, false, true, true, 1000, 900, true, 720, 720, 619, false, 309.5, 309.5, true},
        LayoutCase{"w1920ClosedAssistantLeavesItsRoom", 1920, false, false, true, 1000, 420, true, 420, 720, 1659, true, 829.5, 829.5, false},
        LayoutCase{"w200NegativeContentIsZero", 200, false, false, true, 320, 420, false, 0, 0, 0, false, 280, 280, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PanelLayoutTests, ReopeningNeedsRoomForBothOrNoDetailRequest)
{
    // 1600 px, assistant closed: both do not fit, so only an unrequested detail panel lets it back.
    const PanelLayout requested = computePanelLayout(true, false, false, 320, 420, 1600);
    // The question is asked as if the assistant were open: 1600 - 261 - 420 = 919, below the 1100
    // the detail panel needs.
    EXPECT_FALSE(detailFitsBesideAssistant(requested));
    EXPECT_FALSE(canReopenAssistant(requested));
    EXPECT_TRUE(canReopenAssistant(computePanelLayout(false, false, false, 320, 420, 1600)));
    EXPECT_TRUE(canReopenAssistant(computePanelLayout(true, false, false, 320, 420, 1781)));
    // The third flag collapses the sidebar, which leaves 1600 - 420 = 1180 and so room for both.
    EXPECT_TRUE(canReopenAssistant(computePanelLayout(true, false, true, 320, 420, 1600)));
    // Without a detail request the assistant must still fit by itself, and 960 px is one short.
    EXPECT_FALSE(canReopenAssistant(computePanelLayout(false, false, false, 320, 420, 960)));
}

// ---- the coordinator -----------------------------------------------------------------------

class Coordinator : public ::testing::Test {
protected:
    // 1600 px, assistant open, detail panel requested but not fitting.
    void evict()
    {
        // With the assistant open the content is 919 px wide, so the requested detail panel stays
        // hidden until the assistant gives way and leaves 1339. A failed ASSERT here only leaves
        // this helper; the calling test carries on.
        s.openAssistant();
        ASSERT_TRUE(s.layout().assistantShown);
        ASSERT_FALSE(s.layout().detailShown);
        s.coordinator().showDetailPanel();
        ASSERT_TRUE(s.evicted());
        ASSERT_FALSE(s.layout().assistantOpen);
        ASSERT_TRUE(s.layout().detailShown);
        EXPECT_EQ(s.stored(kAiDockOpenKey), false);
        EXPECT_EQ(s.stored(kDetailPanelVisibleKey), true);
    }

    // The fixture is built anew for each test, so widths, flags and the store do not carry over.
    PanelState s{1600};
};

TEST_F(Coordinator, HidingTheDetailPanelBringsTheEvictedAssistantBackAtOnce)
{
    evict();
    // The argument says whether the hiding is stored; false keeps it to this session. No settle()
    // follows, because this reopening is direct and not queued.
    s.coordinator().hideDetailPanel(false);
    EXPECT_TRUE(s.layout().assistantShown);
    EXPECT_FALSE(s.evicted());
    EXPECT_EQ(s.stored(kAiDockOpenKey), true);
    // Not stored: the panel shows again at the next start when it fits.
    EXPECT_EQ(s.stored(kDetailPanelVisibleKey), true);
}

TEST_F(Coordinator, WideningUntilBothFitReopensTheAssistantInAQueuedStep)
{
    evict();
    s.setWidth(1781);
    // Reading the layout finds room for both but must not change the open flag while it is being
    // computed; the change waits for settle().
    EXPECT_FALSE(s.layout().assistantOpen) << "not inside the computation";
    s.settle();
    const PanelLayout l = s.layout();
    EXPECT_TRUE(l.assistantShown);
    EXPECT_TRUE(l.detailShown);
    EXPECT_FALSE(s.evicted());
}

TEST_F(Coordinator, CollapsingTheSidebarMakesRoomAndReopensTheAssistant)
{
    evict();
    s.container.notifier(structure::sidebarStateProvider).toggle();
    s.settle();
    EXPECT_TRUE(s.layout().assistantShown);
    EXPECT_TRUE(s.layout().detailShown);
    // 1600 less the assistant's 420, with nothing taken by the collapsed sidebar.
    EXPECT_DOUBLE_EQ(s.layout().contentWidth, 1180);
}

TEST_F(Coordinator, TheQueuedReopenStandsBackWhenTheUserActedInBetween)
{
    evict();
    s.setWidth(1781);
    (void)s.layout(); // schedules the reopening
    // Clearing the memory stands for a user action between scheduling and running. The queued step
    // has to look at the memory again when it runs, or it would open a panel nobody is waiting
    // for.
    s.container.notifier(dockEvictionMemoryProvider).set(false);
    s.settle();
    EXPECT_FALSE(s.layout().assistantOpen);
}

TEST_F(Coordinator, ShowingWhereTheDetailPanelFitsLeavesTheAssistantAlone)
{
    s.setWidth(1920);
    s.openAssistant();
    // Hidden and stored first, so that the following show has a real change to make. At 1920 px
    // the content beside the assistant is 1239, enough for both.
    s.coordinator().hideDetailPanel(true);
    EXPECT_EQ(s.stored(kDetailPanelVisibleKey), false);
    s.coordinator().showDetailPanel();
    EXPECT_FALSE(s.evicted());
    EXPECT_TRUE(s.layout().assistantShown);
    EXPECT_TRUE(s.layout().detailShown);
}

TEST_F(Coordinator, AnExplicitOpenEndsTheEvictionAndToggleFollowsTheOpenFlag)
{
    evict();
    s.coordinator().toggleAssistant();
    EXPECT_FALSE(s.evicted());
    EXPECT_TRUE(s.layout().assistantOpen);
    // The request for the detail panel still stands, but the reopened assistant leaves only 919 px
    // of content.
    EXPECT_FALSE(s.layout().detailShown);
    s.coordinator().toggleAssistant();
    EXPECT_FALSE(s.layout().assistantOpen);
}

TEST_F(Coordinator, AnUnavailableAssistantCountsAsClosedUntilItIsBack)
{
    s.openAssistant();
    // Switching the feature off masks the open flag in the layout and does not clear it, which is
    // why switching it on again shows the panel without another open.
    s.container.notifier(assistant::aiEnabledProvider).set(false);
    EXPECT_FALSE(s.layout().assistantOpen);
    EXPECT_TRUE(s.container.read(aiPanelProvider)) << "the open flag stays";
    s.container.notifier(assistant::aiEnabledProvider).set(true);
    EXPECT_TRUE(s.layout().assistantShown);
}

TEST_F(Coordinator, CanShowDetailPanelFollowsTheLayoutAndOpeningANoteEvicts)
{
    s.openAssistant();
    EXPECT_FALSE(canShowDetailPanel(s.container));
    // Opening a note takes the eviction path itself; the caller does not have to make room first.
    openNoteInDetailPanel(s.container, QStringLiteral("n1"));
    EXPECT_TRUE(canShowDetailPanel(s.container));
    EXPECT_TRUE(s.evicted());
}

// ---- stored flags and widths ---------------------------------------------------------------

TEST(PanelFlags, AStoredOpenAssistantOpensOnlyWhenItFitsTheStartWindow)
{
    // The start window decides once: 900 - 261 = 639 is below 700, 1280 - 261 = 1019 is enough.
    for (const auto &[width, opens] : {std::pair{900.0, false}, std::pair{1280.0, true}}) {
        SCOPED_TRACE(width);
        PanelState s(width);
        s.store->setBool(QString::fromLatin1(kAiDockOpenKey), true);
        EXPECT_EQ(s.container.read(aiPanelProvider), opens);
        EXPECT_EQ(s.stored(kAiDockOpenKey), true) << "never rewritten";
        s.setWidth(1920);
        EXPECT_EQ(s.layout().assistantOpen, opens) << "a wider window later opens nothing";
    }
}

TEST(PanelFlags, AStoredOpenAssistantStaysClosedWhileItIsSwitchedOff)
{
    // The window is wide enough here, so only the second argument, the switched-off assistant, can
    // keep the panel closed.
    PanelState s(1600, false);
    s.store->setBool(QString::fromLatin1(kAiDockOpenKey), true);
    EXPECT_FALSE(s.container.read(aiPanelProvider));
}

TEST(PanelFlags, UnreadableFlagsGiveTheirDefaults)
{
    PanelState s(1600);
    // Text under keys that are read as flags or numbers. The detail width is left unset, so a
    // missing value is covered next to unreadable ones.
    s.store->setString(QString::fromLatin1(kAiDockOpenKey), QStringLiteral("yes"));
    s.store->setString(QString::fromLatin1(kDetailPanelVisibleKey), QStringLiteral("no"));
    s.store->setString(QString::fromLatin1(kAiChatWidthKey), QStringLiteral("wide"));
    EXPECT_FALSE(s.container.read(aiPanelProvider));
    EXPECT_TRUE(s.container.read(detailPanelVisibleProvider));
    EXPECT_DOUBLE_EQ(s.container.read(aiChatWidthProvider), kDefaultAssistantWidth);
    EXPECT_DOUBLE_EQ(s.container.read(detailPanelWidthProvider), kDefaultDetailWidth);
}

TEST(PanelWidths, StoredWidthsLoadClampedAndShowWithinTheLayout)
{
    PanelState s(1600);
    s.store->setDouble(QString::fromLatin1(kAiChatWidthKey), 900);
    s.store->setDouble(QString::fromLatin1(kDetailPanelWidthKey), 1000);
    // Loading clamps to a fixed range that ignores the window, 900 to 720 here and 1000 to 900
    // below.
    EXPECT_DOUBLE_EQ(s.container.read(aiChatWidthProvider), 720);
    EXPECT_DOUBLE_EQ(s.container.read(detailPanelWidthProvider), 900);
    s.openAssistant();
    EXPECT_DOUBLE_EQ(s.layout().assistantWidth, 720);
    s.setWidth(1920);
    s.container.notifier(aiPanelProvider).close();
    // The loaded 900 is still above the layout's own limit, (1920 - 261) / 2 = 829.5, so the
    // layout cuts it a second time.
    EXPECT_DOUBLE_EQ(s.layout().detailWidth, s.layout().detailMaxWidth);
}

TEST(PanelWidths, ASetterClampsAndSavesOnce300MillisecondsAfterTheLastChange)
{
    // Declared before the state and therefore destroyed after it.
    toolkit::time::FakeTime time;
    PanelState s(1600);
    auto &widths = s.container.notifier(aiChatWidthProvider);
    (void)s.container.read(aiChatWidthProvider);
    const QString key = QString::fromLatin1(kAiChatWidthKey);
    widths.setWidth(200, 720);
    EXPECT_DOUBLE_EQ(s.container.read(aiChatWidthProvider), 360);
    for (int step = 1; step <= 10; ++step) {
        // Ten steps of 29 ms end at 290 ms, still short of 300 even counted from the first setter
        // call.
        widths.setWidth(360 + 16 * step, 720);
        time.advance(std::chrono::milliseconds(29));
        EXPECT_FALSE(s.store->contains(key)) << "no write within the quiet period, step " << step;
    }
    // The last change was 29 ms ago, and 29 + 271 = 300 is exactly when the save is due.
    time.advance(std::chrono::milliseconds(271));
    EXPECT_EQ(s.store->getDouble(key), 520.0);
    // The same clamped value again writes nothing new.
    s.store->remove(key);
    // The key was removed just before, so any write would show up as its return.
    widths.setWidth(520, 720);
    time.advance(std::chrono::seconds(1));
    EXPECT_FALSE(s.store->contains(key));
    // Unrounded.
    widths.setWidth(400.25, 720);
    time.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(s.store->getDouble(key), 400.25);
}

TEST(PanelWidths, TheGraphPanelLoadsWithinItsRangeAndSavesAfterTheDrag)
{
    struct Case {
        std::optional<double> stored;
        double shown;
    };
    // No stored value gives the default 360; 200 and 900 are held to the range 320 to 560;
    // fractions survive.
    const Case cases[] = {{std::nullopt, 360}, {200, 320}, {900, 560}, {444.5, 444.5}};
    for (const Case &c : cases) {
        PanelState s(1600);
        if (c.stored)
            s.store->setDouble(QString::fromLatin1(kGraphPanelWidthKey), *c.stored);
        EXPECT_DOUBLE_EQ(s.container.read(graphPanelWidthProvider), c.shown) << c.stored.value_or(-1);
    }
    toolkit::time::FakeTime time;
    PanelState s(1600);
    (void)s.container.read(graphPanelWidthProvider);
    // The drag lasts 1000 ms, far beyond the delay, so a save that did not restart its wait on
    // each change would have written by now.
    for (int step = 1; step <= 10; ++step) {
        s.container.notifier(graphPanelWidthProvider).setWidth(330 + 10 * step, 500);
        time.advance(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(s.store->contains(QString::fromLatin1(kGraphPanelWidthKey)));
    time.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(s.store->getDouble(QString::fromLatin1(kGraphPanelWidthKey)), 430.0) << "once, the last width";
    // The caller's maximum of 500 applies below the fixed 560.
    s.container.notifier(graphPanelWidthProvider).setWidth(900, 500);
    EXPECT_DOUBLE_EQ(s.container.read(graphPanelWidthProvider), 500) << "held to the window's largest";
}

TEST(PanelWidths, APendingSaveIsDroppedWithItsUnit)
{
    toolkit::time::FakeTime time;
    auto state = std::make_unique<PanelState>(1600);
    (void)state->container.read(detailPanelWidthProvider);
    state->container.notifier(detailPanelWidthProvider).setWidth(500, 900);
    // Taken before the reset, because the store is inspected after the state is gone.
    auto store = state->store;
    state.reset();
    // Well past the 300 ms delay, so a save that outlived its unit would have landed.
    time.advance(std::chrono::seconds(1));
    EXPECT_FALSE(store->contains(QString::fromLatin1(kDetailPanelWidthKey)));
}

} // namespace
} // namespace panels
