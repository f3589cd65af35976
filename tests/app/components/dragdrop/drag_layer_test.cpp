// The drag layer over real widgets: which receiver the pointer is over, the half-row rowSlots of a
// list with their line, refusals, and the session it keeps.

#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/dragdrop/ui/drop_target_area.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/support/event_loop.h"

#include "toolkit/router/motion.h"

#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

using dragdrop::Change;
using dragdrop::Payload;

// A list of six 40 px rows in a column, one set of rowSlots over the column. The payload is the
// dragged item's id; like a reorder, dropping it just before or after itself changes nothing.
struct ListStage : dragdrop_test::Stage {
    // The base class is constructed before these members, so its window already exists when the
    // list is made a child of it.
    QWidget *list = new QWidget(window.get());
    QList<QWidget *> rows;
    dragdrop::RowDropSlots *rowSlots = nullptr;
    // Positions the accept callback was asked about, refused ones included, in order. It tells how
    // often a place was resolved, which the drops alone cannot show.
    QList<qsizetype> asked;
    QList<qsizetype> dropped;
    // Held as a member so that animations stay off for the whole life of the stage.
    toolkit::motion::ReducedMotionScope noMotion{true};

    ListStage()
    {
        auto *column = new QVBoxLayout(list);
        // With no margins and no spacing the rows touch: row i covers y from 40 * i to 40 * i +
        // 39, and six of them fill the 240 px of the list. The tests rely on this when they
        // compare the line with a row's edge.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QStringList ids;
        for (int i = 0; i < 6; ++i) {
            auto *row = new QWidget;
            row->setFixedHeight(40);
            column->addWidget(row);
            rows.push_back(row);
            ids.push_back(QStringLiteral("item%1").arg(i));
        }
        list->setGeometry(0, 0, 300, 240);
        rowSlots = new dragdrop::RowDropSlots(
            list,
            {[this](QPoint p) {
                 // The point is compared with geometry in the list's coordinates. Outside all the
                 // rows the answer is -1.
                 for (int i = 0; i < rows.size(); ++i)
                     if (rows[i]->geometry().contains(p))
                         return i;
                 return -1;
             },
             [this](int i) { return rows[i]->geometry(); }},
            [this](const Payload &payload, qsizetype position, const QStringList &ids) -> std::optional<Change> {
                // Recorded before the refusal below, so that refused questions are counted too.
                asked.push_back(position);
                // A position is a gap between rows, from 0 above the first to 6 below the last. An
                // item at index 2 touches gaps 2 and 3, and dropping it into either leaves the
                // order as it was, so both are refused.
                const qsizetype current = ids.indexOf(std::any_cast<QString>(payload));
                if (position == current || position == current + 1)
                    return std::nullopt;
                // The change carries a qsizetype, and the drop callback casts to that same type.
                // any_cast needs an exact match, so the two have to be changed together. The same
                // goes for the payload, which must hold a QString.
                return Change(position);
            },
            [this](const Payload &, const Change &change) { dropped.push_back(std::any_cast<qsizetype>(change)); });
        rowSlots->setItemIds(ids);
        show();
    }
    [[nodiscard]] QPoint inRow(int row, bool lower) const
    {
        // Rows are 40 px high, so y 10 is well inside the upper half and y 30 well inside the
        // lower.
        return rows[row]->mapToGlobal(QPoint(100, lower ? 30 : 10));
    }
    // Starts the session on the layer directly, without a press or a drag source, so these tests
    // cover the receiving side alone.
    void begin(const QString &id) { layer()->begin(container, Payload(id)); }
    // The event goes to the first row wherever the pointer is. The receiver has to be found from
    // the global position, not from the widget that got the event.
    void over(QPoint global) { dragdrop_test::dragTo(rows[0], global); }
    [[nodiscard]] QRect lineInWindow() const
    {
        // Mapped to window coordinates. The list sits at the window's origin, so the result can be
        // compared with the rows' geometry without an offset.
        const auto *line = rowSlots->line();
        return QRect(line->mapTo(window.get(), QPoint(0, 0)), line->size());
    }
};

TEST(RowSlots, TheLowerHalfOfRowThreeAndTheUpperHalfOfRowFourAreOnePlace)
{
    ListStage stage;
    stage.begin(QStringLiteral("item0"));

    stage.over(stage.inRow(3, true));
    // The lower half of row 3 means the gap after it, 3 + 1 = 4. The upper half of row 4 means the
    // gap before it, also 4.
    EXPECT_EQ(stage.rowSlots->hoveredPosition(), 4);
    ASSERT_TRUE(stage.rowSlots->line()->isShown());
    const QRect underThree = stage.lineInWindow();
    // Row 3 covers y 120 to 159, so bottom() is 159 and the shared edge is at 160. The middle of
    // the line has to be there, which is why both halves can show it in the same place.
    EXPECT_EQ(underThree.top() + underThree.height() / 2, stage.rows[3]->geometry().bottom() + 1);

    stage.over(stage.inRow(2, false)); // elsewhere between
    EXPECT_EQ(stage.rowSlots->hoveredPosition(), 2);
    stage.over(stage.inRow(4, false));
    EXPECT_EQ(stage.rowSlots->hoveredPosition(), 4);
    EXPECT_EQ(stage.lineInWindow(), underThree);
    EXPECT_EQ(stage.layer()->hoveredSlot(), 4);

    dragdrop_test::releaseAt(stage.rows[4], stage.inRow(4, false));
    // Exactly one drop with the gap's number. After it the line is hidden and the dragging state
    // has been reset.
    EXPECT_EQ(stage.dropped, QList<qsizetype>({4}));
    EXPECT_FALSE(stage.rowSlots->line()->isShown());
    EXPECT_FALSE(stage.container.read(dragdrop::isDraggingProvider));
}

TEST(RowSlots, ADropOnItsOwnPlaceIsRefusedAndShowsNoLine)
{
    ListStage stage;
    stage.begin(QStringLiteral("item2"));
    // These four points are the two sides of both gaps next to item2: the first two resolve to gap
    // 2, the others to gap 3.
    for (const QPoint p : {stage.inRow(1, true), stage.inRow(2, false), stage.inRow(2, true),
                           stage.inRow(3, false)}) {
        stage.over(p);
        EXPECT_EQ(stage.rowSlots->hoveredPosition(), std::nullopt);
        EXPECT_FALSE(stage.rowSlots->line()->isShown());
        // A receiver that refuses is not reported as hovered, though the pointer is inside it.
        EXPECT_EQ(stage.layer()->hoveredReceiver(), nullptr);
    }
    // From an accepted slot onto a refused one: the line goes.
    stage.over(stage.inRow(4, true));
    EXPECT_TRUE(stage.rowSlots->line()->isShown());
    stage.over(stage.inRow(3, false));
    EXPECT_FALSE(stage.rowSlots->line()->isShown());
    // A release over a refused place ends the drag without a drop, even though an accepted place
    // was hovered before.
    dragdrop_test::releaseAt(stage.rows[3], stage.inRow(3, false));
    EXPECT_TRUE(stage.dropped.isEmpty());
}

TEST(RowSlots, OnePointIsResolvedOnceHoweverManyWidgetsSeeTheMove)
{
    ListStage stage;
    stage.begin(QStringLiteral("item0"));
    stage.over(stage.inRow(3, true));
    stage.over(stage.inRow(3, true));
    const QPoint lower = stage.inRow(3, true);
    // From y 30 to y 31 is still the lower half, so the gap is the same and yet it is asked again.
    // What saves the second question is an unchanged point, not an unchanged gap.
    stage.over(lower + QPoint(5, 1));
    EXPECT_EQ(stage.asked.size(), 2); // same point once; a new point again
}

// A target inside a target: the inner one decides, and when it refuses nothing shows (the
// outer one is not asked instead).
TEST(DropLayer, TheDeepestVisibleReceiverDecides)
{
    dragdrop_test::Stage stage;
    auto *outer = new QWidget(stage.window.get());
    outer->setGeometry(0, 0, 300, 300);
    auto *inner = new QWidget(outer);
    inner->setGeometry(50, 50, 100, 100);
    // The target reads this through a pointer each time it is asked, so changing it later changes
    // the answer. A null pointer, as for the outer target, means that it accepts.
    bool innerAccepts = true;
    QList<QString> hovers;
    auto target = [&](QWidget *area, const QString &name, bool *accepts) {
        return new dragdrop::DropTargetArea(
            area,
            [accepts](const Payload &) -> std::optional<Change> {
                if (accepts && !*accepts)
                    return std::nullopt;
                return Change(1);
            },
            [](const Payload &, const Change &) {},
            [&hovers, name](bool on) { hovers.push_back(name + (on ? "+" : "-")); });
    };
    target(outer, QStringLiteral("outer"), nullptr);
    target(inner, QStringLiteral("inner"), &innerAccepts);
    stage.show();
    stage.layer()->begin(stage.container, Payload(0));

    dragdrop_test::dragTo(outer, outer->mapToGlobal(QPoint(10, 10)));
    dragdrop_test::dragTo(outer, inner->mapToGlobal(QPoint(10, 10)));
    innerAccepts = false;
    // A new point inside the inner widget, so that the target is asked again and gives its changed
    // answer.
    dragdrop_test::dragTo(outer, inner->mapToGlobal(QPoint(20, 20)));
    // The outer one is left before the inner one is entered. When the inner one then refuses, it
    // gets its "-" and no second "outer+" follows.
    EXPECT_EQ(hovers, QList<QString>({"outer+", "outer-", "inner+", "inner-"}));
    EXPECT_EQ(stage.layer()->hoveredReceiver(), nullptr);

    // Hidden, the inner one is no target: the outer one is under the pointer again.
    inner->hide();
    // The point (80, 80) lies inside the inner widget's rectangle, which runs from 50 to 149 both
    // ways, so the outer target can get it only because the inner one is hidden.
    dragdrop_test::dragTo(outer, outer->mapToGlobal(QPoint(80, 80)));
    EXPECT_EQ(hovers.last(), QStringLiteral("outer+"));
    // Cancelling also tells the hovered target that the pointer is gone, so no highlight is left
    // behind.
    stage.layer()->cancel();
    EXPECT_EQ(hovers.last(), QStringLiteral("outer-"));
}

TEST(DropLayer, AReceiverRemovedWhileHoveredIsNotCalledAgain)
{
    dragdrop_test::Stage stage;
    auto *area = new QWidget(stage.window.get());
    area->setGeometry(0, 0, 200, 200);
    int drops = 0;
    new dragdrop::DropTargetArea(
        area, [](const Payload &) -> std::optional<Change> { return Change(1); },
        [&drops](const Payload &, const Change &) { ++drops; });
    stage.show();
    stage.layer()->begin(stage.container, Payload(0));
    dragdrop_test::dragTo(area, area->mapToGlobal(QPoint(10, 10)));
    ASSERT_NE(stage.layer()->hoveredReceiver(), nullptr);
    // Worked out while the widget still exists, as it cannot map a point once it is deleted.
    const QPoint at = area->mapToGlobal(QPoint(10, 10));
    delete area;
    // The hovered receiver is forgotten by the deletion itself, with no further move needed.
    EXPECT_EQ(stage.layer()->hoveredReceiver(), nullptr);
    // Sent to the window, since the widget under the point is gone. The release still has to end
    // the session.
    dragdrop_test::releaseAt(stage.window.get(), at);
    EXPECT_EQ(drops, 0);
    EXPECT_FALSE(stage.layer()->isDragging());
}

// A drag whose release never arrived (another window took the focus, or the release went where
// the layer never saw it) must not drop at whatever comes next.
TEST(DragLayer, AStaleDragEndsWithoutADrop)
{
    struct Case {
        const char *name;
        // Brings about the loss of the drag, given the target and the global point at which it is
        // hovered.
        std::function<void(QWidget *area, QPoint at)> lose;
    };
    const Case cases[] = {
        {"another window is activated",
         [](QWidget *, QPoint) {
             QWidget other;
             other.setGeometry(600, 0, 200, 200);
             other.show();
             other.activateWindow();
             // The other window is a local and vanishes at the end of this function, so its
             // activation has to be complete before that.
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
        {"the next click",
         [](QWidget *area, QPoint at) {
             // A press while a drag is running means that its release was missed. The release
             // after it is on an accepting target, where a drag still alive would drop.
             dragdrop_test::pressAt(area, at);
             dragdrop_test::releaseAt(area, at);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dragdrop_test::Stage stage;
        auto *area = new QWidget(stage.window.get());
        area->setGeometry(0, 0, 200, 200);
        int drops = 0;
        new dragdrop::DropTargetArea(
            area, [](const Payload &) -> std::optional<Change> { return Change(1); },
            [&drops](const Payload &, const Change &) { ++drops; });
        stage.show();
        stage.window->activateWindow();
        // The stage's window has to be active first, or activating another one would take nothing
        // away from it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(stage.window.get()));
        stage.layer()->begin(stage.container, Payload(0));
        const QPoint at = area->mapToGlobal(QPoint(10, 10));
        dragdrop_test::dragTo(area, at);
        ASSERT_NE(stage.layer()->hoveredReceiver(), nullptr);

        c.lose(area, at);
        // Waits instead of checking at once, since a change of window activation arrives through
        // the event loop.
        EXPECT_TRUE(testing_support::waitUntil([&] { return !stage.layer()->isDragging(); }));
        EXPECT_FALSE(stage.container.read(dragdrop::isDraggingProvider));
        // A complete click on the former target, after the end of the drag, must not bring the
        // drop back.
        dragdrop_test::pressAt(area, at);
        dragdrop_test::releaseAt(area, at);
        EXPECT_EQ(drops, 0);
    }
}

} // namespace
