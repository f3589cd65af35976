/*
 * Pure geometry for the day columns: times become minutes of a day, overlapping spans get
 * side-by-side columns, and minutes with columns become rectangles. Minutes run from 0 to 1440 and
 * are scaled by the height of an hour only in the last step, so clipping and layout do not depend
 * on the zoom.
 */
#include "app/features/calendar/state/timeline_layout.h"

#include <algorithm>
#include <numeric>

namespace calendar {

using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;

std::optional<DaySegment> clipToDay(const LocalDate &day, const LocalDateTime &start, const LocalDateTime &end)
{
    const LocalDateTime midnight(day);
    const LocalDateTime dayEnd(day.addDays(1));
    // The day is half open: something ending exactly at its midnight belongs to the day before. An
    // event from 23:30 to 00:45 gives 1410 to 1440 on the first day and 0 to 45 on the next.
    if (!(start < dayEnd) || !(midnight < end))
        return std::nullopt;
    const int startMinute = start < midnight ? 0 : start.hour * 60 + start.minute;
    const int endMinute = end < dayEnd ? end.hour * 60 + end.minute : 1440;
    const DaySegment segment{std::clamp(startMinute, 0, 1440), std::clamp(endMinute, 0, 1440)};
    // Seconds are dropped above, so a span within a single minute comes out empty and is left out
    // too.
    if (segment.startMinute >= segment.endMinute)
        return std::nullopt;
    return segment;
}

// Due times outside the day stick to its nearest edge, 0 or 1439, the last minute that still lies
// in the day.
int taskPointMinute(const LocalDate &day, const LocalDateTime &due)
{
    if (due.date < day)
        return 0;
    if (day < due.date)
        return 1439;
    return std::clamp(due.hour * 60 + due.minute, 0, 1439);
}

QList<SlotColumn> layoutOverlaps(const QList<LayoutSlot> &spans)
{
    const int n = int(spans.size());
    QList<SlotColumn> result(n);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Only indices are sorted, and results are written through them, so the answer keeps the order
    // of the input. At equal starts the longer slot comes first and takes the column further left.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (spans[a].start != spans[b].start)
            return spans[a].start < spans[b].start;
        return spans[a].length > spans[b].length;
    });
    // Walking in start order, a cluster grows while the next slot starts before its end; no later
    // slot can start earlier, so one pass finds each cluster as the literal re-walk would.
    std::vector<int> columnEnds;
    std::size_t first = 0;
    while (first < order.size()) {
        int clusterEnd = spans[order[first]].start + spans[order[first]].length;
        std::size_t last = first + 1;
        while (last < order.size() && spans[order[last]].start < clusterEnd) {
            clusterEnd = std::max(clusterEnd, spans[order[last]].start + spans[order[last]].length);
            ++last;
        }
        columnEnds.clear();
        for (std::size_t i = first; i < last; ++i) {
            const LayoutSlot &slot = spans[order[i]];
            // Takes the leftmost column whose last slot has ended; touching slots may share one.
            // With 540 to 600, 570 to 630 and 600 to 630, the indices are 0, 1 and 0, and the
            // count is 2 for all three.
            auto free = std::find_if(columnEnds.begin(), columnEnds.end(), [&](int end) { return slot.start >= end; });
            if (free == columnEnds.end()) {
                columnEnds.push_back(slot.start + slot.length);
                result[order[i]].index = int(columnEnds.size()) - 1;
            } else {
                *free = slot.start + slot.length;
                result[order[i]].index = int(free - columnEnds.begin());
            }
        }
        // The count is known only once the whole cluster is placed; giving it to each slot makes
        // their widths equal.
        for (std::size_t i = first; i < last; ++i)
            result[order[i]].count = int(columnEnds.size());
        first = last;
    }
    return result;
}

int hourHeightFor(int days)
{
    return days <= 1 ? 60 : days <= 7 ? 48 : 40;
}

// The column's count must be at least 1, as layoutOverlaps gives it. In a column 204 wide, index 1
// of 2 starts at 102 and is 100 wide, leaving a margin of 2 at either side.
QRectF segmentRect(const DaySegment &segment, SlotColumn column, qreal columnWidth, qreal hourHeight)
{
    const qreal inner = columnWidth - 4;
    const qreal top = segment.startMinute / 60.0 * hourHeight;
    const qreal height = std::max(kMinBlockHeight, (segment.endMinute - segment.startMinute) / 60.0 * hourHeight);
    return {qreal(column.index) / column.count * inner + 2, top, inner / column.count, height};
}

QRectF pointRect(int minute, SlotColumn column, qreal columnWidth, qreal hourHeight)
{
    const qreal inner = columnWidth - 4;
    // The point sits 14 above its minute's line but is kept within the day: minute 0 would give
    // -14 and becomes 0. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    const qreal top = std::clamp(minute / 60.0 * hourHeight - 14, 0.0, std::max(0.0, 24 * hourHeight - kPillHeight));
    return {qreal(column.index) / column.count * inner + 2, top, inner / column.count, kPillHeight};
}

int initialScrollHour(bool todayShown, int currentHour)
{
    // Starts one hour before the present so that what has just begun is in view: at 9 it gives 8,
    // and at 0 it stays 0.
    return todayShown ? std::clamp(currentHour - 1, 0, 23) : 7;
}

} // namespace calendar
