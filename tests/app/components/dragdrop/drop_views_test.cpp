// The drop views: a hidden reorder handle is inert, an empty zone's texts, the outline's repaint
// rule, highlights under reduced motion, and the list that scrolls near its edge.

#include "app/components/dragdrop/ui/drag_auto_scroll_strip.h"
#include "app/components/dragdrop/ui/drag_handle.h"
#include "app/components/dragdrop/ui/drop_highlight.h"
#include "app/components/dragdrop/state/drop_zone_outline.h"
#include "app/components/dragdrop/ui/drop_zone.h"
#include "app/components/dragdrop/ui/fade_visibility.h"
#include "app/components/dragdrop/ui/sidebar_drop_row.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/theme/ui/app_colors.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/release_log.h"

#include <QAccessible>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using dragdrop::Change;
using dragdrop::Payload;

// The base is built first, so the window already exists when the row is parented to it. The row
// belongs to the window and the handle to the row; the raw pointers own nothing.
struct HandleStage : dragdrop_test::Stage {
    QWidget *row = new QWidget(window.get());
    dragdrop::ReorderHandle *handle = nullptr;
    QList<int> asked;

    HandleStage()
    {
        row->setGeometry(0, 0, 300, 40);
        // The payload is the index itself, and each request is recorded, so a test can tell a drag
        // that was refused early from one that got as far as asking for its item.
        handle = new dragdrop::ReorderHandle(
            container, 3, [this](int index) -> std::optional<Payload> {
                asked.push_back(index);
                return Payload(index);
            },
            QStringLiteral("Reorder"), row);
        handle->move(0, 0);
        handle->adjustSize();
        // Shown last, once the row and the handle have their geometry, so the grip can be mapped
        // to global coordinates as soon as the constructor returns.
        show();
    }
    // Presses the centre of the grip and moves 20 px down without releasing. A drag that starts is
    // therefore still in progress on return, and the caller has to cancel it.
    void tryDrag()
    {
        QWidget *grip = handle->handle();
        const QPoint from = grip->mapToGlobal(grip->rect().center());
        dragdrop_test::pressAt(grip, from);
        dragdrop_test::dragTo(grip, from + QPoint(0, 20));
    }
};

TEST(ReorderHandleView, AShownHandleStartsADragOfItsItem)
{
    HandleStage stage;
    EXPECT_GE(stage.handle->handle()->width(), 28);
    stage.tryDrag();
    EXPECT_TRUE(stage.layer()->isDragging());
    // A single entry shows that the item was asked for once, with the index 3 given to the
    // constructor.
    EXPECT_EQ(stage.asked, QList<int>({3}));
    stage.layer()->cancel();
}

TEST(ReorderHandleView, AHiddenHandleCanNeitherBeSeenFocusedNorDragged)
{
    // Set before the stage is built, because the opacity is read right after setShown() with no
    // time allowed for a fade.
    toolkit::motion::ReducedMotionScope noMotion(true);
    HandleStage stage;
    QWidget *grip = stage.handle->handle();
    // Focus and the accessible child are checked while the handle is shown; otherwise their
    // absence after hiding would prove nothing.
    grip->setFocus();
    ASSERT_TRUE(grip->hasFocus());
    ASSERT_EQ(QAccessible::queryAccessibleInterface(stage.handle->fade())->childCount(), 1);

    stage.handle->setShown(false);
    EXPECT_FALSE(grip->isVisible());
    EXPECT_EQ(stage.handle->fade()->opacity(), 0);
    EXPECT_FALSE(grip->hasFocus());
    grip->setFocus();
    EXPECT_FALSE(grip->hasFocus());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(stage.handle->fade())->childCount(), 0);
    EXPECT_TRUE(stage.handle->fade()->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Even a press delivered to the grip itself drags nothing.
    grip->show();
    // Showing the grip again undoes only its own hidden state; the handle as a whole is still not
    // shown. The empty list below means the item callback was not even reached.
    stage.tryDrag();
    EXPECT_FALSE(stage.layer()->isDragging());
    EXPECT_TRUE(stage.asked.isEmpty());

    stage.handle->setShown(true);
    EXPECT_EQ(stage.handle->fade()->opacity(), 1);
    EXPECT_EQ(grip->focusPolicy(), Qt::TabFocus);
    stage.tryDrag();
    EXPECT_TRUE(stage.layer()->isDragging());
    stage.layer()->cancel();
}

TEST(DropZoneView, AnEmptyColumnReadsNoTasksYetThenDropHereWhileHovered)
{
    dragdrop_test::Stage stage;
    auto *zone = new dragdrop::DropZone(QStringLiteral("No tasks yet"), stage.window.get());
    zone->setGeometry(0, 0, 240, 120);
    QList<int> drops;
    // Payloads here must hold an int, since any_cast by value throws on another type. A negative
    // number is refused with nullopt; any other is passed on as the change, so payload 7 arrives
    // in drops as 7.
    zone->acceptDrops([](const Payload &p) -> std::optional<Change> {
        if (std::any_cast<int>(p) < 0)
            return std::nullopt;
        return Change(std::any_cast<int>(p));
    },
                      [&drops](const Payload &, const Change &c) { drops.push_back(std::any_cast<int>(c)); });
    stage.show();
    EXPECT_EQ(zone->text(), QStringLiteral("No tasks yet"));
    EXPECT_FALSE(zone->showsIcon());

    int clicks = 0;
    interaction::haptics::ScopedSink sink([&clicks](interaction::haptics::Feedback f) {
        // The comparison adds 1 for a selection click and 0 for any other feedback.
        clicks += f == interaction::haptics::Feedback::selectionClick;
    });
    const QPoint inside = zone->mapToGlobal(QPoint(120, 60));
    stage.layer()->begin(stage.container, Payload(-1)); // refused: nothing changes
    dragdrop_test::dragTo(zone, inside);
    EXPECT_EQ(zone->text(), QStringLiteral("No tasks yet"));
    stage.layer()->cancel();

    stage.layer()->begin(stage.container, Payload(7));
    dragdrop_test::dragTo(zone, inside);
    EXPECT_EQ(zone->text(), QStringLiteral("Drop here"));
    EXPECT_TRUE(zone->showsIcon());
    EXPECT_TRUE(zone->isActive());
    // The count runs over both drags: the refused payload -1 added nothing, and entering with
    // payload 7 added one.
    EXPECT_EQ(clicks, 1);
    const theme::AppColors colors = theme::appColorsOf(zone);
    EXPECT_EQ(zone->outline().color(), colors.accent);
    // The zone measures 240 by 120, so (300, 300) is outside it. The event still goes to the zone,
    // which shows that the position and not the receiving widget decides what is hovered.
    dragdrop_test::dragTo(zone, zone->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(zone->text(), QStringLiteral("No tasks yet"));
    EXPECT_EQ(zone->outline().color(), colors.border);
    // The pointer has to come back in before the release, as the drop is expected on the zone
    // under it.
    dragdrop_test::dragTo(zone, inside);
    dragdrop_test::releaseAt(zone, inside);
    EXPECT_EQ(drops, QList<int>({7}));
    EXPECT_EQ(zone->text(), QStringLiteral("No tasks yet"));
}

TEST(DropZoneOutlineRule, DashesOfFiveWithGapsOfFour)
{
    QImage image(220, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    dragdrop::DropZoneOutline outline{QColor(Qt::black)};
    outline.paint(p, QSizeF(220, 60));
    // Painting is finished before the pixels are read back.
    p.end();
    // Along the straight top edge, between the corners of radius 10: ink on 5 of every 9 px.
    double ink = 0;
    // Columns 20 to 199 are 180 px, or 20 whole periods of 5 + 4 px, so where the dashes begin
    // hardly matters. Rows 0 and 1 are added together because antialiasing can spread the line
    // over both. About 100 px of ink are expected, and the tolerance of 0.05 allows 9 px either
    // way.
    for (int x = 20; x < 200; ++x)
        ink += qAlpha(image.pixel(x, 0)) / 255.0 + qAlpha(image.pixel(x, 1)) / 255.0;
    EXPECT_NEAR(ink / 180, 5.0 / 9, 0.05);
}

// Each new outline is asked shouldRepaint() about its predecessor before it paints, and that call
// is where the cached path is handed on. The size stays at 200 by 100 throughout, so only the
// colour differs between the outlines.
TEST(DropZoneOutlineRule, KeepsItsCachesAndRepaintsOnlyForAnotherColour)
{
    QImage canvas(200, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    dragdrop::DropZoneOutline idle{QColor(Qt::gray)};
    idle.paint(painter, QSizeF(200, 100));
    ASSERT_EQ(idle.pathBuilds(), 1);

    dragdrop::DropZoneOutline same{QColor(Qt::gray)};
    EXPECT_FALSE(same.shouldRepaint(idle));
    same.paint(painter, QSizeF(200, 100));
    EXPECT_EQ(same.pathBuilds(), 1); // the path came over from the previous painter

    dragdrop::DropZoneOutline active{QColor(Qt::blue)};
    EXPECT_TRUE(active.shouldRepaint(same));
    // A new colour calls for a repaint but not for a new path: the build count stays at 1.
    active.paint(painter, QSizeF(200, 100));
    EXPECT_EQ(active.pathBuilds(), 1);
    dragdrop::DropZoneOutline back{QColor(Qt::gray)};
    EXPECT_TRUE(back.shouldRepaint(active));
}

TEST(DropZoneView, RepaintsItsOutlineOnlyWhenHoverFlips)
{
    dragdrop_test::Stage stage;
    auto *zone = new dragdrop::DropZone(QStringLiteral("Nothing scheduled"), stage.window.get());
    stage.show();
    // Taken after the window is shown, so repaints made while showing it are not counted. Of the
    // three calls that follow, the second changes nothing, which leaves two flips.
    const int before = zone->outlineRepaints();
    zone->setActive(true);
    zone->setActive(true);
    zone->setActive(false);
    EXPECT_EQ(zone->outlineRepaints() - before, 2);
}

TEST(DropHighlightView, WithAnimationsOffSwitchesAtOnce)
{
    // Progress is read directly after each setActive(), so it has to reach 1 or 0 within the call
    // instead of over an animation.
    toolkit::motion::ReducedMotionScope noMotion(true);
    dragdrop_test::Stage stage;
    auto *highlight = new dragdrop::DropHighlight(new QLabel(QStringLiteral("Garden")), {}, stage.window.get());
    stage.show();
    const theme::AppColors colors = theme::appColorsOf(highlight);
    EXPECT_EQ(highlight->fillColor().alpha(), 0);
    highlight->setActive(true);
    EXPECT_EQ(highlight->progress(), 1);
    EXPECT_EQ(highlight->fillColor().rgba(), colors.accentTint.rgba());
    EXPECT_EQ(highlight->outlineColor().rgba(), colors.accent.rgba());
    highlight->setActive(false);
    EXPECT_EQ(highlight->progress(), 0);
}

TEST(SidebarDropRowView, HighlightsWhileAnAcceptedItemHoversAndDropsOnThePlace)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    dragdrop_test::Stage stage;
    QList<QString> dropped;
    auto *garden = new dragdrop::SidebarDropRow(
        new QLabel(QStringLiteral("Garden")),
        [](const Payload &p) -> std::optional<Change> {
            if (std::any_cast<QString>(p) == QStringLiteral("garden task"))
                return std::nullopt; // already there
            return Change(QStringLiteral("move to garden"));
        },
        [&dropped](const Payload &, const Change &c) { dropped.push_back(std::any_cast<QString>(c)); },
        stage.window.get());
    // Built with empty callbacks, this row has nothing that could accept an item, so it must stay
    // unhighlighted even under a payload that the garden row takes.
    auto *plain = new dragdrop::SidebarDropRow(new QLabel(QStringLiteral("Settings")), {}, {},
                                               stage.window.get());
    garden->setGeometry(0, 0, 200, 32);
    plain->setGeometry(0, 40, 200, 32);
    stage.show();

    stage.layer()->begin(stage.container, Payload(QStringLiteral("garden task")));
    dragdrop_test::dragTo(garden, garden->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(garden->isHovering());
    stage.layer()->cancel();

    stage.layer()->begin(stage.container, Payload(QStringLiteral("inbox task")));
    dragdrop_test::dragTo(plain, plain->mapToGlobal(QPoint(10, 10)));
    EXPECT_FALSE(plain->isHovering());
    // The same drag goes on from the plain row to the garden row, so the hover has to be worked
    // out anew on each move.
    dragdrop_test::dragTo(garden, garden->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(garden->isHovering());
    EXPECT_TRUE(garden->highlight()->isActive());
    dragdrop_test::releaseAt(garden, garden->mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(dropped, QList<QString>({QStringLiteral("move to garden")}));
    // The drop also ends the highlight; no further move is needed to clear it.
    EXPECT_FALSE(garden->highlight()->isActive());
}

// ---- auto-scroll -------------------------------------------------------------------------

class AutoScrollStrip : public ::testing::Test {
protected:
    // Puts the strip above a 3000 px filler in a 300 px high scroll area, so there is plenty to
    // scroll. The area takes ownership of the content, and with it of the strip and the filler.
    void SetUp() override
    {
        m_area = new QScrollArea(m_stage.window.get());
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        m_strip = new dragdrop::DragAutoScrollStrip(m_stage.container, content);
        column->addWidget(m_strip);
        auto *tall = new QWidget(content);
        tall->setMinimumHeight(3000);
        column->addWidget(tall);
        m_area->setWidget(content);
        m_area->setWidgetResizable(true);
        m_area->setGeometry(0, 0, 400, 300);
        m_stage.show();
    }
    // Gives a global point 5 px above the viewport's lower edge. The viewport itself does not move
    // when its content scrolls, so the point stays the same during a test.
    QPoint nearBottom() const
    {
        const QWidget *view = m_area->viewport();
        return view->mapToGlobal(QPoint(view->width() / 2, view->height() - 5));
    }
    QPoint middle() const
    {
        return m_area->viewport()->mapToGlobal(m_area->viewport()->rect().center());
    }
    void move(QPoint p) { dragdrop_test::dragTo(m_area->viewport(), p); }
    int scrolled() const { return m_area->verticalScrollBar()->value(); }
    // Reads the notifier from the container that was given to the strip, so sessions begun here
    // are the ones it listens to.
    dragdrop::DragSessionNotifier &sessions() { return m_stage.container.notifier(dragdrop::dragSessionProvider); }

    // Declared before the stage, so fake time is in place before any widget is created and
    // outlasts them all. Nothing in these tests waits for the real clock to scroll.
    toolkit::time::FakeTime m_time;
    dragdrop_test::Stage m_stage;
    QScrollArea *m_area = nullptr;
    dragdrop::DragAutoScrollStrip *m_strip = nullptr;
};

TEST_F(AutoScrollStrip, ScrollsNearTheEdgeOnlyWhileADragIsInProgress)
{
    EXPECT_FALSE(m_strip->isTracking());
    // Without a session the same move and wait must leave the list at 0, which rules out scrolling
    // by pointer position alone.
    move(nearBottom());
    m_time.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(scrolled(), 0);

    const std::uint64_t first = sessions().begin(Payload(1));
    // A session change reaches the strip when the container is flushed, so each begin or end is
    // flushed before the strip's state is checked.
    m_stage.container.flush();
    EXPECT_TRUE(m_strip->isTracking());
    // A second drag while the first session is still set: the route is not registered again.
    const std::uint64_t second = sessions().begin(Payload(2));
    m_stage.container.flush();
    EXPECT_EQ(m_strip->routeRegistrations(), 1);
    sessions().end(first); // not the current session: nothing ends
    m_stage.container.flush();
    EXPECT_TRUE(m_strip->isTracking());

    move(middle());
    m_time.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(scrolled(), 0);
    move(nearBottom());
    EXPECT_EQ(m_strip->lastPointer(), nearBottom());
    EXPECT_TRUE(m_strip->isDwelling());
    m_time.advance(dragdrop::DragAutoScrollStrip::kEdgeDwell);
    EXPECT_TRUE(m_strip->isEdgeScrolling());
    m_time.advance(std::chrono::milliseconds(160)); // ten steps
    const int afterTen = scrolled();
    // Ten steps of 16 ms have to cover more than 100 px, so over 10 px a step on average.
    EXPECT_GT(afterTen, 100);
    move(middle());
    EXPECT_FALSE(m_strip->isEdgeScrolling());
    m_time.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(scrolled(), afterTen);

    // The pointer is left near the edge when the session ends, so it is the end of the drag, not a
    // move away, that must stop the strip.
    move(nearBottom());
    sessions().end(second);
    m_stage.container.flush();
    EXPECT_FALSE(m_strip->isTracking());
    EXPECT_FALSE(m_strip->isEdgeScrolling());
    EXPECT_EQ(m_strip->lastPointer(), std::nullopt);
    m_time.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(scrolled(), afterTen);

    sessions().begin(Payload(3));
    m_stage.container.flush();
    // Ending the drag gave up the route, so the next session registers it a second time.
    EXPECT_EQ(m_strip->routeRegistrations(), 2);
}

TEST_F(AutoScrollStrip, RemovedDuringADragItStopsFollowing)
{
    sessions().begin(Payload(1));
    m_stage.container.flush();
    ASSERT_TRUE(m_strip->isTracking());
    move(nearBottom());
    m_time.advance(dragdrop::DragAutoScrollStrip::kEdgeDwell);
    ASSERT_TRUE(m_strip->isEdgeScrolling());
    const int before = scrolled();
    release_log::ReleaseLog log;
    // Deleting a child also takes it out of its parent, so the content will not delete it again.
    // The member pointer must not be used after this.
    delete m_strip;
    EXPECT_TRUE(log.follows({QStringLiteral("DragEdgeAutoScroller"),
                             {"dragging listener", "dragging", "pointer route", "scrolling"}, {}, false}));
    m_time.advance(std::chrono::milliseconds(160));
    // Moves the pointer by 1 px, still near the edge, so both time passing and a fresh move are
    // shown to have no effect once the strip is gone.
    move(nearBottom() + QPoint(0, 1));
    m_time.advance(std::chrono::milliseconds(160));
    EXPECT_EQ(scrolled(), before);
}

TEST_F(AutoScrollStrip, AnItemLiftedNearTheEdgeScrollsOnlyOnceMovedAndHeldThere)
{
    // Lifted 5 px from the bottom edge: held still or nudged within the drag slop, nothing scrolls.
    sessions().begin(Payload(1), nearBottom());
    m_stage.container.flush();
    // The nudges lie 0, 3, about 2.8 and 4 px from where the item was lifted, and none of them may
    // start the dwell. The 5 px move further down does.
    for (const QPoint nudge : {QPoint(0, 0), QPoint(3, 0), QPoint(-2, -2), QPoint(0, 4)}) {
        move(nearBottom() + nudge);
        m_time.advance(std::chrono::milliseconds(400));
        EXPECT_FALSE(m_strip->isDwelling());
        EXPECT_EQ(scrolled(), 0) << nudge.x() << "," << nudge.y();
    }
    // Past the slop but off the edge again before the dwell is out: still nothing.
    move(nearBottom() + QPoint(0, -5));
    EXPECT_TRUE(m_strip->isDwelling());
    m_time.advance(dragdrop::DragAutoScrollStrip::kEdgeDwell / 2);
    move(middle());
    EXPECT_FALSE(m_strip->isDwelling());
    m_time.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(scrolled(), 0);
    // Back at the edge and held there: it scrolls, and keeps on under the still pointer.
    move(nearBottom());
    // Stopping 16 ms short of the dwell must leave the list still. The next 160 ms use up those 16
    // and leave 144 ms, nine steps' worth, for scrolling.
    m_time.advance(dragdrop::DragAutoScrollStrip::kEdgeDwell - std::chrono::milliseconds(16));
    EXPECT_EQ(scrolled(), 0);
    m_time.advance(std::chrono::milliseconds(160));
    EXPECT_TRUE(m_strip->isEdgeScrolling());
    EXPECT_GT(scrolled(), 0);
}

// The band is 60 px where there is room. A height of 100 limits it to 100 / 2 - 1 = 49, and 50 to
// 24, so the bands at the two ends cannot meet. At 2 the same sum gives 0, which is raised to 0.5.
TEST(AutoScrollBand, IsAtMostHalfTheViewportLessOnePixelAndAtLeastHalfAPixel)
{
    EXPECT_EQ(dragdrop::DragAutoScrollStrip::bandFor(400), 60);
    EXPECT_EQ(dragdrop::DragAutoScrollStrip::bandFor(100), 49);
    EXPECT_EQ(2 * dragdrop::DragAutoScrollStrip::bandFor(50), 48) << "a list 50 tall";
    EXPECT_EQ(dragdrop::DragAutoScrollStrip::bandFor(2), 0.5);
}

} // namespace
