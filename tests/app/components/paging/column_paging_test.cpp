// Board column paging: snap offsets, the nearest snap and its ties, and the page dots following a
// real scroll area.

#include "app/components/paging/state/column_snap.h"
#include "app/components/paging/ui/board_snap_offsets.h"
#include "app/components/paging/ui/column_page_dots.h"

#include "tests/support/release_log.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <utility>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using paging::BoardMetrics;

// Distance decides first. Between different offsets at the same distance the earlier wins: 150
// lies 150 from both 0 and 300 and gives index 0. Among equal offsets the side of x decides: with
// {100, 100}, x = 50 gives the first and x = 150 the last. Equal offsets arise when several
// columns are clamped to the same end of the scroll range.
TEST(NearestSnapIndex, TiesGoToTheEarlierOffsetExceptAmongEqualOnes)
{
    struct Case {
        const char *name;
        std::vector<double> offsets;
        double x;
        // An empty list gives 0 as well, so the index alone does not prove that there is an offset
        // to read.
        int index;
    };
    const Case cases[] = {
        {"equal offsets at x: the last of them", {0, 0, 300}, 0, 1},
        {"equal distance: the earlier", {0, 300}, 150, 0},
        {"just past the middle", {0, 300}, 151, 1},
        {"all equal", {0, 0, 0}, 0, 2},
        {"equal offsets after x: the first", {100, 100}, 50, 0},
        {"equal offsets before x: the last", {100, 100}, 150, 1},
        {"clamped at the end", {0, 250, 500, 500}, 500, 3},
        {"nearest in the middle", {0, 250, 500}, 260, 1},
        {"empty", {}, 40, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paging::nearestSnapIndex(c.offsets, c.x), c.index);
    }
}

TEST(ColumnSnapOffsets, CentreEachColumnWithItsGapInTheViewport)
{
    // Three 280 px columns 12 px apart and a 200 px add-column slot, in a 360 px viewport.
    BoardMetrics board;
    // Each pair is a left edge and a width. The fourth child lies beyond columnCount, which is
    // what makes it the slot and leaves the gap out of its width.
    board.children = {{0, 280}, {292, 280}, {584, 280}, {876, 200}};
    board.columnCount = 3;
    board.viewportWidth = 360;
    board.minScroll = 0;
    board.maxScroll = 740;
    // Compact, the second column gives 292 + 12 + 146 − 180 = 270. The first gives −22 and is
    // raised to 0; the slot gives 876 + 12 + 100 − 180 = 808 and is lowered to 740.
    board.compact = true;
    // L + 12 + (w + gap) / 2 − 180, the slot without a gap, clamped to 0 … 740.
    EXPECT_EQ(paging::columnSnapOffsets(board), (std::vector<double>{0, 270, 562, 740}));

    // Without compact the results fit a side padding of 16 instead of 12, so the second column
    // moves from 270 to 274. The larger maxScroll lets the slot's own 812 show instead of the
    // clamp.
    board.compact = false;
    board.maxScroll = 2000;
    EXPECT_EQ(paging::columnSnapOffsets(board), (std::vector<double>{0, 274, 566, 812}));

    board.children.clear();
    EXPECT_TRUE(paging::columnSnapOffsets(board).empty());
}

// A fling takes the next offset strictly beyond x in its direction: from 301 backwards that is
// 300, not 0. A slow release ignores the direction and takes the nearest: 420 is 120 from 300 and
// 180 from 600, so it returns to 300 although it moves forwards.
TEST(SnapTarget, FlingsToTheNextOrPreviousColumnAndRestsOnTheNearestWhenSlow)
{
    struct Case {
        const char *name;
        double x;
        double v;
        // No target differs from a target of 0: a fling back from 20 snaps to 0, while the same
        // fling at 0 has nowhere to go and yields nothing.
        std::optional<double> target;
    };
    // Four columns 300 px apart, scrolling 0 … 900.
    const std::vector<double> offsets{0, 300, 600, 900};
    const Case cases[] = {
        {"a fling from column 1 goes to column 2", 20, 800, 300},
        {"a fling just past a column goes to the next", 301, 800, 600},
        {"a fling back goes to the previous column", 580, -800, 300},
        {"a fling back from just past a column goes to it", 301, -800, 300},
        {"a slow release rests on the nearest", 420, 10, 300},
        {"a slow release past the middle rests on the later", 460, -10, 600},
        {"a fling past the last column rests on the last", 880, 800, 900},
        {"a fling before the first rests on the first", 20, -800, 0},
        {"at the start moving back: the board's own physics", 0, -800, std::nullopt},
        {"at the end moving on: the board's own physics", 900, 10, std::nullopt},
        {"already resting on a column", 300, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paging::snapTarget(offsets, c.x, c.v, 0, 900), c.target);
    }
    EXPECT_EQ(paging::snapTarget({}, 100, 800, 0, 900), std::nullopt);
}

// The nearest offset is held to the last page: at 300 the index is 3, but three pages end at 2.
// Without offsets there is no page at all, not page 0, so a caller can keep the page it has.
TEST(PageAt, ClampsToThePagesAndWaitsForOffsets)
{
    EXPECT_EQ(paging::pageAt({}, 0, 3), std::nullopt);
    EXPECT_EQ(paging::pageAt({0, 100, 200, 300}, 300, 3), 2);
    EXPECT_EQ(paging::pageAt({0, 100}, 90, 5), 1);
}

// A board: a horizontal scroll area over a row of columns inside 12 px of side padding.
struct Board {
    // Owns the whole tree: the layouts give the area and the dots to the window, and the content
    // and row to the area. The raw pointers below only observe, so a widget deleted early must
    // have its pointer cleared.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea *area = new QScrollArea;
    QWidget *content = new QWidget;
    QWidget *row = new QWidget;
    paging::ColumnPageDots *dots = nullptr;
    // As a member it is in force before the constructor body creates the dots and lasts until the
    // board goes.
    toolkit::motion::ReducedMotionScope noMotion{true};

    Board(int columns, bool addSlot)
    {
        auto *padded = new QHBoxLayout(content);
        padded->setContentsMargins(12, 0, 12, 0);
        padded->addWidget(row);
        auto *columnsLayout = new QHBoxLayout(row);
        columnsLayout->setContentsMargins(0, 0, 0, 0);
        columnsLayout->setSpacing(12);
        for (int i = 0; i < columns; ++i) {
            auto *column = new QWidget;
            column->setFixedSize(280, 200);
            columnsLayout->addWidget(column);
        }
        if (addSlot) {
            auto *slot = new QWidget;
            slot->setFixedSize(200, 200);
            columnsLayout->addWidget(slot);
        }
        area->setWidget(content);
        area->setWidgetResizable(false);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setFrameShape(QFrame::NoFrame);
        // The slot counts as a page but not as a column: Board(4, true) has five pages, while the
        // offsets are asked for with 4.
        const int pages = columns + (addSlot ? 1 : 0);
        // The offsets are computed on demand because the row has no usable geometry yet. The
        // callback holds this, so the board must stay where it was built.
        dots = new paging::ColumnPageDots(area->horizontalScrollBar(), pages,
                                          [this, columns] { return paging::columnSnapOffsets(area, row, columns); });
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
        layout->addWidget(dots);
    }

    void show()
    {
        window->resize(360, 300);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The area does not resize its content, so the content must take its own size here. Four
        // columns and the slot need 12 + 4 × 280 + 200 + 4 × 12 + 12 = 1392 px, which leaves 1032
        // to scroll in 360.
        content->adjustSize();
        QApplication::processEvents();
    }
};

TEST(ColumnPageDots, FollowTheColumnNearestTheScroll)
{
    Board board(4, true);
    board.show();
    EXPECT_EQ(board.dots->pageCount(), 5);
    EXPECT_EQ(board.dots->currentPage(), 0);
    const std::vector<double> offsets = paging::columnSnapOffsets(board.area, board.row, 4);
    ASSERT_EQ(offsets.size(), 5u);
    QScrollBar *bar = board.area->horizontalScrollBar();
    // Columns lie 292 px apart, so 20 px past the third offset is still nearest to it. Pages count
    // from 0, the accessible name from 1.
    bar->setValue(int(offsets[2]) + 20);
    EXPECT_EQ(board.dots->currentPage(), 2);
    EXPECT_EQ(board.dots->accessibleName(), QStringLiteral("Column 3 of 5"));
    bar->setValue(bar->maximum());
    EXPECT_EQ(board.dots->currentPage(), 4);
}

TEST(ColumnPageDots, LeaveTheBoardsScrollBarWhenTheyGo)
{
    Board board(4, true);
    board.show();
    release_log::ReleaseLog log;
    // Deleting the dots also detaches them from the window, and the exchange leaves no stale
    // pointer in the board. The scroll bar lives on, so its listener has to be released here; the
    // scroll that follows would otherwise still reach it.
    delete std::exchange(board.dots, nullptr);
    EXPECT_TRUE(log.follows({QStringLiteral("ColumnPageDots"), {"scroll listener"}, {}, true}));
    board.area->horizontalScrollBar()->setValue(board.area->horizontalScrollBar()->maximum());
}

TEST(ColumnPageDots, StayOnTheFirstPageUntilTheRowIsLaidOut)
{
    Board board(3, false);
    // Not shown: no offsets, so a scroll moves nothing.
    EXPECT_TRUE(paging::columnSnapOffsets(board.area, board.row, 3).empty());
    // The range is set by hand because setValue is clamped to it; without it the value might not
    // move and the test would show nothing.
    board.area->horizontalScrollBar()->setRange(0, 1000);
    board.area->horizontalScrollBar()->setValue(900);
    EXPECT_EQ(board.dots->currentPage(), 0);
}

TEST(ColumnPageDots, OneColumnShowsNoDots)
{
    Board board(1, false);
    board.show();
    EXPECT_EQ(board.dots->height(), 0);
    EXPECT_TRUE(board.dots->accessibleName().isEmpty());
}

} // namespace
