/*
 * Checks the loading placeholders from their geometry up to their behaviour over time. Layout
 * functions turn a width into blocks and cards, and a SkeletonView paints the blocks with an
 * optional shimmer phase. DelayedSkeleton reserves the space at once but reveals its placeholder
 * only after a delay; from then on a ShimmerTicker shared by the window drives the phase. FakeTime
 * controls the delay and ReducedMotionScope decides whether anything moves, so tests set the scope
 * first, then show the window, advance the clock and process events.
 */
#include "app/components/loading/state/shimmer.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/loading/ui/shimmer_ticker.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/release_log.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;
using loading::SkeletonLayout;

// ---- layouts -----------------------------------------------------------------------------

TEST(SkeletonLayouts, ParagraphLinesFollowTheRepeatingPattern)
{
    // The pattern is six lines long: full, full, 72 %, full, 88 % and 45 % of the width. The
    // seventh line starts it again, hence 500 at the end.
    const QList<qreal> widths = loading::paragraphLineWidths(7, 500);
    EXPECT_EQ(widths, (QList<qreal>{500, 500, 360, 500, 440, 225, 500}));
    // In the layout, the heading bar comes first and the lines start at the left padding.
    const SkeletonLayout layout = loading::skeletonParagraph(7, 548);
    // One heading plus seven lines makes eight blocks. The width of 548 less 24 px of padding on
    // both sides leaves the 500 px used above.
    ASSERT_EQ(layout.blocks.size(), 8);
    EXPECT_EQ(layout.blocks[0].rect, QRectF(24, 20, 220, 24));
    EXPECT_EQ(layout.blocks[1].rect, QRectF(24, 20 + 24 + 20, 500, 12));
    // Lines are 12 px high with 12 px between them, so the third one starts two steps of 24 px
    // below the first: 64 + 48 = 112.
    EXPECT_EQ(layout.blocks[3].rect, QRectF(24, 64 + 2 * 24, 360, 12));
    // Seven lines have only six gaps between them, so the total is 20 + 24 + 20 + 84 + 72 + 20 =
    // 240.
    EXPECT_EQ(layout.height, 20 + 24 + 20 + 7 * 12 + 6 * 12 + 20);
}

TEST(SkeletonLayouts, StatisticsCardsAlternateInHeightAndWrap)
{
    QList<qreal> heights;
    for (int i = 0; i < 4; ++i)
        heights << loading::statCardHeight(i);
    EXPECT_EQ(heights, (QList<qreal>{96, 112, 96, 112}));
    // Two cards fit in 20 + 168 + 12 + 168 + 20 = 388 px; the third goes to a new row.
    const SkeletonLayout layout = loading::statisticsSkeleton(4, 400);
    ASSERT_EQ(layout.cards.size(), 4);
    EXPECT_EQ(layout.cards[0].rect, QRectF(20, 0, 168, 96));
    EXPECT_EQ(layout.cards[1].rect, QRectF(200, 0, 168, 112));
    // The second row starts below the tallest card of the first, not below the card above it: 112
    // + 12 = 124.
    EXPECT_EQ(layout.cards[2].rect, QRectF(20, 124, 168, 96));
    // The second row is also as high as its tallest card, the fourth one with 112, and no space
    // follows it: 236 in total.
    EXPECT_EQ(layout.height, 124 + 112);
    // Each card: a 90 × 11 bar at the top, a 62 × 26 bar at the bottom, 16 px in.
    EXPECT_EQ(layout.blocks[0].rect, QRectF(36, 16, 90, 11));
    EXPECT_EQ(layout.blocks[1].rect, QRectF(36, 96 - 16 - 26, 62, 26));
}

TEST(SkeletonLayouts, RowPlacesTheLeadingShapeThenTheBars)
{
    const loading::SkeletonRow row{loading::SkeletonLeading::circle, 32, 220, 120, QMarginsF(16, 8, 16, 8)};
    const SkeletonLayout layout = loading::skeletonRowLayout(row, 400);
    ASSERT_EQ(layout.blocks.size(), 3);
    EXPECT_EQ(layout.blocks[0].shape, loading::SkeletonShape::circle);
    EXPECT_EQ(layout.blocks[0].rect, QRectF(16, 8, 32, 32));
    // Title and subtitle, 31 px together, centred on the 32 px circle.
    EXPECT_EQ(layout.blocks[1].rect, QRectF(16 + 32 + 14, 8.5, 220, 13));
    // The bars take 13 + 6 + 12 = 31 px, which leaves 1 px of the circle's 32 to split. They start
    // at 8 + 0.5, and the subtitle at 27.5.
    EXPECT_EQ(layout.blocks[2].rect, QRectF(62, 8.5 + 13 + 6, 120, 12));
    // The circle is taller than the bars and sets the row's height: 8 + 32 + 8.
    EXPECT_EQ(layout.height, 48);

    // Without a leading shape the bars start at the padding; four rows stack.
    const loading::SkeletonRow bare{loading::SkeletonLeading::none, 0, 220, 120, {}};
    const SkeletonLayout list = loading::skeletonList(bare, 4, QMarginsF(0, 4, 0, 4), 300);
    // Four rows of two bars each, with no block for the missing leading shape.
    EXPECT_EQ(list.blocks.size(), 8);
    EXPECT_EQ(list.blocks[0].rect.left(), 0);
    // With no row padding a row is just its 31 px of bars, so the list comes to 4 + 124 + 4 = 132.
    EXPECT_EQ(list.height, 4 + 4 * 31 + 4);
}

TEST(SkeletonLayouts, ChipsWrapAndBoxesFillTheWidthUnlessGiven)
{
    const SkeletonLayout chips = loading::skeletonChips(400);
    ASSERT_EQ(chips.blocks.size(), 2);
    EXPECT_EQ(chips.blocks[1].rect, QRectF(70, 0, 84, 26));
    EXPECT_EQ(chips.blocks[1].radius, 13);
    // The second chip would end at 70 + 84 = 154, past the width of 100, so it moves to a new row
    // at 26 + 8 = 34.
    EXPECT_EQ(loading::skeletonChips(100).blocks[1].rect.topLeft(), QPointF(0, 34));
    EXPECT_EQ(loading::skeletonBox(40, std::nullopt, 300).blocks[0].rect, QRectF(0, 0, 300, 40));
    // A given width wins over the available 300 px.
    EXPECT_EQ(loading::skeletonBox(40, 120, 300).blocks[0].rect, QRectF(0, 0, 120, 40));
}

TEST(LoadingSpinner, StrokeIsThickerOnlyAbove16Pixels)
{
    // The size 16.0 sits on the boundary and keeps the thin stroke, while 16.5 gets the thicker
    // one. The widget rounds its width up, so 16.5 gives 17 and the ring is not cut off.
    for (const auto &[size, stroke] : {std::pair{12.0, 2.0}, std::pair{16.0, 2.0}, std::pair{16.5, 2.5}, std::pair{32.0, 2.5}}) {
        loading::LoadingSpinner spinner(size);
        EXPECT_EQ(spinner.strokeWidth(), stroke) << size;
        EXPECT_EQ(spinner.width(), int(std::ceil(size)));
    }
}

TEST(Shimmer, HighlightIsThePressedColourLayeredOverTheHover)
{
    const QColor hover = QColor::fromRgba(0x0F1C1A19);
    const QColor pressed = QColor::fromRgba(0x1C1C1A19);
    const QColor highlight = loading::shimmerHighlight(hover, pressed);
    // The highlight is drawn on top of the hover colour, so its alpha has to be lower than the
    // pressed one. With 15/255 and 28/255 this gives about 0.051 / 0.941 = 0.054, and the two
    // layers together reach the pressed alpha again.
    EXPECT_NEAR(highlight.alphaF(), (pressed.alphaF() - hover.alphaF()) / (1 - hover.alphaF()), 1e-3);
    // QColor::rgb() leaves out the alpha, so this compares the colour channels alone.
    EXPECT_EQ(highlight.rgb(), pressed.rgb());
    // The sweep eases from the far left to the far right.
    EXPECT_DOUBLE_EQ(loading::shimmerCentre(0), -1);
    EXPECT_NEAR(loading::shimmerCentre(0.5), 0, 1e-6);
    EXPECT_DOUBLE_EQ(loading::shimmerCentre(1), 1);
}

// ---- the view ----------------------------------------------------------------------------

TEST(SkeletonView, BlocksOutsideAnyScopeTakeTheHoverOverlayAndInsideTheScopesColour)
{
    QWidget scope;
    auto *view = loading::skeletonBoxView(20);
    view->setParent(&scope);
    EXPECT_EQ(view->blockColor(), theme::appColorsOf(view).hoverOverlay);
    // Set after the view was created and asked once, so the view must look up its scope's colour
    // again and not keep the first answer.
    loading::setSkeletonColorScope(&scope, QColor(Qt::red));
    EXPECT_EQ(view->blockColor(), QColor(Qt::red));
}

// Paints the view at a fixed phase without a ticker; nullopt gives the still picture to compare
// with. The white fill is needed because a new QImage holds undefined pixels and the overlay
// colours are translucent.
QImage renderAt(loading::SkeletonView &view, std::optional<qreal> phase)
{
    view.setShimmerPhase(phase);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    view.render(&image);
    return image;
}

TEST(SkeletonView, OnlyTheBandShowsTheHighlightLayer)
{
    loading::SkeletonView view([](qreal width) { return loading::skeletonBox(40, std::nullopt, width); });
    // Wide enough that a pixel near one edge lies outside the band when the band is centred on the
    // other edge.
    view.resize(1000, 40);
    const QImage still = renderAt(view, std::nullopt);
    // At the start of the sweep the band is centred on the left edge.
    const QImage start = renderAt(view, 0.0);
    EXPECT_NE(start.pixel(20, 20), still.pixel(20, 20)) << "lit inside the band";
    EXPECT_EQ(start.pixel(900, 20), still.pixel(900, 20)) << "only the lower layer outside it";
    const QImage end = renderAt(view, 1.0);
    EXPECT_EQ(end.pixel(20, 20), still.pixel(20, 20));
    EXPECT_NE(end.pixel(980, 20), still.pixel(980, 20));
}

// ---- delay and shimmer -------------------------------------------------------------------

class DelayedSkeletonTest : public ::testing::Test {
protected:
    DelayedSkeletonTest()
    {
        window.resize(400, 400);
        column = new QVBoxLayout(&window);
        // With no margins or spacing, positions in the window depend only on the heights of the
        // widgets in the column.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }

    loading::DelayedSkeleton *addList(const QString &label)
    {
        const loading::SkeletonRow row{loading::SkeletonLeading::none, 0, 220, 120, {}};
        // These rows have the same measures as the bare list in the layout test, so the skeleton
        // should take 132 px.
        loading::DelayedSkeleton *skeleton = loading::skeletonListView(label, row, 4, QMarginsF(0, 4, 0, 4));
        column->addWidget(skeleton);
        return skeleton;
    }

    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Looks through the whole window, so a second ticker would be found wherever it is attached.
    [[nodiscard]] qsizetype tickerCount() const { return window.findChildren<loading::ShimmerTicker *>().size(); }

    static bool invisibleToAssistiveTools(QWidget *widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->state().invisible;
    }

    // Declared before the window, so it is destroyed after it. Skeletons still in the window can
    // then cancel their timers while the fake clock exists.
    toolkit::time::FakeTime time;
    QWidget window;
    QVBoxLayout *column = nullptr;
};

TEST_F(DelayedSkeletonTest, DataWithin149MsNeverShowsAPlaceholderAndMovesNothing)
{
    toolkit::motion::ReducedMotionScope motion(false);
    loading::DelayedSkeleton *skeleton = addList(QStringLiteral("results"));
    auto *below = new QLabel(QStringLiteral("Below"));
    column->addWidget(below);
    column->addStretch(1);
    showWindow();
    // Taken before the clock moves, as the reference for showing that the later change shifts
    // nothing.
    const QRect reserved = skeleton->geometry();
    const int belowTop = below->geometry().top();
    EXPECT_EQ(reserved.height(), 4 + 4 * 31 + 4) << "the space is there from the start";

    // One millisecond short of the delay, so the reveal must not have happened yet even though
    // events are processed.
    time.advance(149ms);
    QApplication::processEvents();
    EXPECT_FALSE(skeleton->isRevealed());
    EXPECT_FALSE(skeleton->placeholder()->isVisible());
    EXPECT_TRUE(invisibleToAssistiveTools(skeleton));
    EXPECT_EQ(tickerCount(), 0);

    // The data arrives: content of the same height takes the place.
    auto *content = new QWidget;
    // The same height as the reserved space, so any shift of the label below would come from the
    // swap itself.
    content->setFixedHeight(reserved.height());
    // The layout hands back the item it held for the skeleton.
    delete column->replaceWidget(skeleton, content);
    // replaceWidget() only takes the old widget out of the layout; it stays a child of the window
    // until it is deleted here.
    delete skeleton;
    QApplication::processEvents();
    EXPECT_EQ(below->geometry().top(), belowTop);
    time.advance(10ms); // the cancelled timer does not fire into a deleted view
}

TEST_F(DelayedSkeletonTest, At150MsItShowsIsAnnouncedAndNothingMoves)
{
    toolkit::motion::ReducedMotionScope motion(false);
    loading::DelayedSkeleton *skeleton = addList(QStringLiteral("results"));
    auto *below = new QLabel(QStringLiteral("Below"));
    column->addWidget(below);
    column->addStretch(1);
    showWindow();
    const QRect reserved = skeleton->geometry();
    const int belowTop = below->geometry().top();

    time.advance(150ms);
    QApplication::processEvents();
    // Revealing makes the placeholder visible inside space that was already reserved, which is why
    // the geometry checked next has not changed.
    EXPECT_TRUE(skeleton->isRevealed());
    EXPECT_TRUE(skeleton->placeholder()->isVisible());
    EXPECT_EQ(skeleton->geometry(), reserved);
    EXPECT_EQ(below->geometry().top(), belowTop);
    EXPECT_EQ(skeleton->accessibleName(), QStringLiteral("Loading results"));
    EXPECT_FALSE(invisibleToAssistiveTools(skeleton));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(skeleton)->childCount(), 0) << "shapes are not read out";
    EXPECT_TRUE(skeleton->isShimmering());
}

TEST_F(DelayedSkeletonTest, AllSkeletonsOfAWindowShareOneTickerThatStopsWithTheLast)
{
    toolkit::motion::ReducedMotionScope motion(false);
    loading::DelayedSkeleton *first = addList(QStringLiteral("tasks"));
    loading::DelayedSkeleton *second = addList(QStringLiteral("notes"));
    showWindow();
    time.advance(150ms);
    QApplication::processEvents();
    EXPECT_EQ(tickerCount(), 1);
    // Fetched once and kept, because the test goes on reading it after its views have left.
    loading::ShimmerTicker *ticker = loading::ShimmerTicker::find(&window);
    ASSERT_NE(ticker, nullptr);
    EXPECT_TRUE(ticker->isRunning());
    EXPECT_EQ(ticker->viewCount(), 2);
    const auto *view = qobject_cast<loading::SkeletonView *>(first->placeholder());
    EXPECT_TRUE(view->shimmerPhase().has_value());

    first->hide();
    // Hiding is enough to leave the ticker. The view's phase is cleared too, so it does not keep a
    // frozen band, and the ticker runs on for the other view.
    EXPECT_EQ(ticker->viewCount(), 1);
    EXPECT_FALSE(view->shimmerPhase().has_value());
    EXPECT_TRUE(ticker->isRunning());
    // Destruction must sign the view off just as hiding does. As the first skeleton is already
    // hidden, this takes the count from 1 to 0 and stops the ticker.
    delete second;
    EXPECT_EQ(ticker->viewCount(), 0);
    EXPECT_FALSE(ticker->isRunning());
}

TEST_F(DelayedSkeletonTest, GoesAwayAsItsRowSays)
{
    toolkit::motion::ReducedMotionScope motion(false);
    struct Case {
        const char *name;
        std::chrono::milliseconds shownFor;
        release_log::Row row;
    };
    const QString name = QStringLiteral("DelayedSkeleton");
    // At 100 ms the delay timer is still pending and has to be stopped. At 150 ms it has fired, so
    // only the shimmer is left to end.
    const Case cases[] = {
        {"while it waits", 100ms, {name, {"delay timer"}, {}, false}},
        {"while it shimmers", 150ms, {name, {}, {"shimmer"}, false}},
    };
    showWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loading::DelayedSkeleton *skeleton = addList(QStringLiteral("results"));
        // A widget added to the layout of a visible window is shown through a queued call, so
        // events have to run before the clock is advanced.
        QApplication::processEvents();
        time.advance(c.shownFor);
        QApplication::processEvents();
        // Opened just before the deletion, so the log is about leaving and not about the set-up.
        release_log::ReleaseLog log;
        delete skeleton;
        EXPECT_TRUE(log.follows(c.row));
        // Holds in both cases: the timer was either cancelled by the deletion or had already
        // fired.
        EXPECT_EQ(time.pendingTimers(), 0u);
    }
}

TEST_F(DelayedSkeletonTest, WithReducedMotionItShowsStillAndNoAnimationKeepsRunning)
{
    toolkit::motion::ReducedMotionScope motion(true);
    loading::DelayedSkeleton *skeleton = addList(QStringLiteral("results"));
    auto *spinner = new loading::LoadingSpinner(20);
    column->addWidget(spinner);
    showWindow();
    time.advance(150ms);
    QApplication::processEvents();
    // Reduced motion takes away the sweep but not the placeholder, which still appears after the
    // usual delay.
    EXPECT_TRUE(skeleton->isRevealed());
    EXPECT_FALSE(skeleton->isShimmering());
    EXPECT_FALSE(qobject_cast<loading::SkeletonView *>(skeleton->placeholder())->shimmerPhase().has_value());
    const loading::ShimmerTicker *ticker = loading::ShimmerTicker::find(&window);
    // Both outcomes are accepted: no ticker was created, or one exists but stands still.
    EXPECT_TRUE(ticker == nullptr || !ticker->isRunning());
    EXPECT_FALSE(spinner->isTurning());
}

TEST_F(DelayedSkeletonTest, TurningReducedMotionOnStopsARunningSweepAtItsNextFrame)
{
    // Held in an optional so the setting can change in mid-test. emplace() destroys the old scope
    // before it creates the new one, so the two do not overlap.
    std::optional<toolkit::motion::ReducedMotionScope> motion(std::in_place, false);
    loading::DelayedSkeleton *skeleton = addList(QStringLiteral("results"));
    showWindow();
    time.advance(150ms);
    QApplication::processEvents();
    loading::ShimmerTicker *ticker = loading::ShimmerTicker::find(&window);
    ASSERT_TRUE(ticker && ticker->isRunning());
    motion.emplace(true);
    // The delay follows FakeTime, but the sweep runs on real time, so advancing the fake clock
    // would not bring the next frame.
    QTest::qWait(50); // a frame of Qt's animation timer
    EXPECT_FALSE(ticker->isRunning());
    EXPECT_FALSE(qobject_cast<loading::SkeletonView *>(skeleton->placeholder())->shimmerPhase().has_value());
}

// A page's loading placeholder is labelled by its label, else its title in lower case, else
// "content"; the title shows only when given.
TEST(ListLoadingPlaceholder, AnnouncedByItsLabelElseItsTitleElseContent)
{
    struct Case {
        std::optional<QString> title;
        std::optional<QString> label;
        const char *announced;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "content"},
        {QStringLiteral("Garden Plans"), std::nullopt, "garden plans"},
        {QStringLiteral("Garden Plans"), QStringLiteral("your projects"), "your projects"},
        {std::nullopt, QStringLiteral("notes"), "notes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.announced);
        // The label is the third value and the title the first. With both given, "your projects"
        // is announced while the title still shows "Garden Plans" with its capitals.
        loading::ListLoadingPlaceholder placeholder({c.title, std::nullopt, c.label});
        // Heard as "Loading " and this once the skeleton shows.
        EXPECT_EQ(placeholder.skeleton()->label(), QString::fromLatin1(c.announced));
        EXPECT_EQ(placeholder.title() != nullptr, c.title.has_value());
        if (c.title)
            EXPECT_EQ(static_cast<theme::TextLabel *>(placeholder.title())->text(), *c.title);
    }
}

TEST(LoadingSpinnerTest, TurnsOnlyWithoutProgressAndIsReadOnlyWithALabel)
{
    toolkit::motion::ReducedMotionScope motion(false);
    loading::LoadingSpinner spinner(24);
    spinner.show();
    EXPECT_TRUE(spinner.isTurning());
    // Without a label the spinner is hidden from assistive tools although it is visible on screen.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&spinner)->state().invisible);
    spinner.setLabel(QStringLiteral("Saving"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(&spinner)->state().invisible);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&spinner)->text(QAccessible::Name), QStringLiteral("Saving"));
    // A known progress makes the spinner show a fixed amount, so turning stops while the widget
    // stays visible.
    spinner.setProgress(0.4);
    EXPECT_FALSE(spinner.isTurning());
    EXPECT_EQ(spinner.color(), theme::appColorsOf(&spinner).textSubtle);
    spinner.hide();
    // Clearing the progress would make a visible spinner turn again. It is hidden first so that
    // this call shows that visibility counts as well.
    spinner.setProgress(std::nullopt);
    EXPECT_FALSE(spinner.isTurning()) << "a hidden spinner does not turn";
}

} // namespace
