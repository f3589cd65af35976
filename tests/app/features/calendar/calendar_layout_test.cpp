// The time grid's placement: minutes of an item on each of its days by the wall clock, the
// side-by-side columns of overlaps (against a literal walk of the rule on random sets), the
// rectangles with their minimum height and the pills' clamps, and the initial scroll hour.
#include "app/features/calendar/state/timeline_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace calendar_layout_test {

using calendar::DaySegment;
using calendar::LayoutSlot;
using calendar::SlotColumn;
using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;

// The rule as written: cluster by re-walking the whole order from its beginning.
QList<SlotColumn> literalLayout(const QList<LayoutSlot> &spans)
{
    const int n = int(spans.size());
    // Indexed by the position in the input, not in the sorted order, so that the result can be
    // compared with layoutOverlaps() item by item.
    QList<SlotColumn> result(n);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Earlier starts come first, and of two equal starts the longer item. With {540, 15} and {540,
    // 60} the hour is placed first and gets column 0. The stable sort keeps the input order for
    // full ties.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return spans[a].start != spans[b].start ? spans[a].start < spans[b].start
                                                : spans[a].length > spans[b].length;
    });
    std::vector<bool> placed(static_cast<std::size_t>(n), false);
    // Each item not yet placed opens a cluster. Items in one cluster share their column count, and
    // those in another do not affect it.
    for (int opener : order) {
        if (placed[opener])
            continue;
        int end = spans[opener].start + spans[opener].length;
        std::vector<int> members;
        for (int candidate : order) {
            // Strictly before the end, so an item that starts just as the cluster ends opens a new
            // one. The opener passes this test itself, as its length is above zero.
            if (!placed[candidate] && spans[candidate].start < end) {
                members.push_back(candidate);
                placed[candidate] = true;
                // The end moves with the longest member, so items join through a chain of overlaps
                // even when they do not overlap the opener.
                end = std::max(end, spans[candidate].start + spans[candidate].length);
            }
        }
        // For each column, the minute at which its last item ends.
        std::vector<int> ends;
        for (int m : members) {
            bool put = false;
            for (std::size_t c = 0; c < ends.size() && !put; ++c) {
                // The first column that is free by the item's start is taken, and touching is
                // enough. With {540, 60}, {570, 90}, {600, 60} the third starts at 600, when
                // column 0 has just ended, and goes there.
                if (spans[m].start >= ends[c]) {
                    ends[c] = spans[m].start + spans[m].length;
                    result[m].index = int(c);
                    put = true;
                }
            }
            if (!put) {
                ends.push_back(spans[m].start + spans[m].length);
                result[m].index = int(ends.size()) - 1;
            }
        }
        // Set when all members are placed, because a later one can still open a column and narrow
        // the earlier ones too.
        for (int m : members)
            result[m].count = int(ends.size());
    }
    return result;
}

TEST(LayoutOverlaps, SharedWidthsAndReusedColumns)
{
    struct Case {
        const char *name;
        QList<LayoutSlot> spans;
        QList<SlotColumn> expected;
    };
    const Case cases[] = {
        {"two overlapping", {{540, 60}, {570, 90}}, {{0, 2}, {1, 2}}},
        {"a third starting at the first's end", {{540, 60}, {570, 90}, {600, 60}}, {{0, 2}, {1, 2}, {0, 2}}},
        {"task point beside a longer event", {{540, 15}, {540, 60}}, {{1, 2}, {0, 2}}},
        {"apart", {{60, 30}, {120, 30}}, {{0, 1}, {0, 1}}},
        {"none", {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calendar::layoutOverlaps(c.spans), c.expected) << c.name;
}

TEST(LayoutOverlaps, AgreesWithTheLiteralWalkOnRandomSets)
{
    // A fixed seed makes every run use the same sets, so a round that fails can be run again.
    std::mt19937 random(60);
    std::uniform_int_distribution<int> sizes(0, 12);
    std::uniform_int_distribution<int> starts(0, 1439);
    // No length is zero, which the literal walk needs in order to place an opener. A late start
    // may run past minute 1440; the column rule does not look at the end of the day.
    std::uniform_int_distribution<int> lengths(1, 240);
    for (int round = 0; round < 10000; ++round) {
        QList<LayoutSlot> spans;
        for (int i = sizes(random); i > 0; --i)
            spans.append({starts(random), lengths(random)});
        ASSERT_EQ(calendar::layoutOverlaps(spans), literalLayout(spans)) << "round " << round;
    }
}

TEST(ClipToDay, SegmentsOnEachDayByTheWallClock)
{
    const LocalDate first(2026, 3, 5);
    const LocalDate second(2026, 3, 6);
    const LocalDateTime lateStart(first, 23, 30);
    const LocalDateTime earlyEnd(second, 0, 30);
    // 23:30 is minute 23 * 60 + 30 = 1410. The part on the first day ends at 1440, and the second
    // day's part starts at 0.
    EXPECT_EQ(calendar::clipToDay(first, lateStart, earlyEnd), (DaySegment{1410, 1440}));
    EXPECT_EQ(calendar::clipToDay(second, lateStart, earlyEnd), (DaySegment{0, 30}));
    // Ending at midnight stays on the first day only.
    EXPECT_FALSE(calendar::clipToDay(second, LocalDateTime(first, 22), LocalDateTime(second)));
    // On the day the clocks go forward a 09:00 item still starts at minute 540.
    const LocalDate change(2026, 3, 29);
    // With an hour skipped, only 480 minutes have gone by since midnight at 09:00. The placement
    // follows the clock's reading instead, 9 * 60 = 540.
    EXPECT_EQ(calendar::clipToDay(change, LocalDateTime(change, 9), LocalDateTime(change, 10)), (DaySegment{540, 600}));
    EXPECT_EQ(calendar::taskPointMinute(change, LocalDateTime(change, 9)), 540);
}

TEST(TimelineGeometry, MinimumHeightPillClampsAndHalfWidths)
{
    // Ten minutes at 40 px an hour would be 6.7 px.
    EXPECT_EQ(calendar::segmentRect({600, 610}, {0, 1}, 104, 40).height(), 20);
    // Column 1 of 2 in a width of 104 starts at 52 and is 50 wide, which leaves a gap of 2. At 48
    // px an hour, 09:00 lies at 9 * 48 = 432.
    EXPECT_EQ(calendar::segmentRect({540, 600}, {1, 2}, 104, 48), QRectF(52, 432, 50, 48));
    // Minute 5 lies 3.3 px down, yet the pill starts at 0: it is placed higher than its minute,
    // and the clamp stops it at the top of the day.
    EXPECT_EQ(calendar::pointRect(5, {0, 1}, 104, 40).top(), 0);
    // 23:55 lies at about 957 px of 960. A pill 28 px high would run over the end, so it is moved
    // up to fill 932 to 960.
    EXPECT_EQ(calendar::pointRect(23 * 60 + 55, {0, 1}, 104, 40).bottom(), 24 * 40 - 28 + 28);
    EXPECT_EQ(calendar::pointRect(23 * 60 + 55, {0, 1}, 104, 40).top(), 24 * 40 - 28);
}

TEST(TimelineGeometry, HourHeightsAndInitialScroll)
{
    // The height depends on the number of days: one day gets 60, two to seven get 48, and from
    // eight on it is 40. Both sides of the step at seven are checked.
    EXPECT_EQ(calendar::hourHeightFor(1), 60);
    EXPECT_EQ(calendar::hourHeightFor(2), 48);
    EXPECT_EQ(calendar::hourHeightFor(7), 48);
    EXPECT_EQ(calendar::hourHeightFor(8), 40);
    EXPECT_EQ(calendar::hourHeightFor(14), 40);
    // When the flag is set, the view starts one hour before the given hour, so 10 gives 9, and 0
    // stays 0 instead of going to -1. Without it the hour is ignored and the start is 7.
    EXPECT_EQ(calendar::initialScrollHour(true, 10), 9);
    EXPECT_EQ(calendar::initialScrollHour(false, 10), 7);
    EXPECT_EQ(calendar::initialScrollHour(true, 0), 0);
}

} // namespace calendar_layout_test
