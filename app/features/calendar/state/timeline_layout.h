#pragma once
// Where the items of one day column of the time grid go: the minutes an item covers on its day,
// the side-by-side columns of overlapping items, and their rectangles for a column width. Pure,
// so the grid recomputes them only when a column's items or width change.

#include "toolkit/time/local_date.h"
#include "toolkit/time/local_date_time.h"

#include <QList>
#include <QRectF>

#include <optional>

namespace calendar {

struct DaySegment {
    int startMinute = 0; // 0..1440 from the day's midnight, by the wall clock
    int endMinute = 0;
    friend bool operator==(const DaySegment &, const DaySegment &) = default;
};

// The part of [start, end) on `day`, in wall-clock minutes (hour * 60 + minute); none when the
// item is not on that day.
[[nodiscard]] std::optional<DaySegment> clipToDay(const toolkit::time::LocalDate &day,
                                                  const toolkit::time::LocalDateTime &start,
                                                  const toolkit::time::LocalDateTime &end);

// The minute of a task's point on its day: wall-clock minutes, clamped to 0..1439, so a 09:00 task
// sits at 09:00 on a clock-change day too.
[[nodiscard]] int taskPointMinute(const toolkit::time::LocalDate &day, const toolkit::time::LocalDateTime &due);

struct LayoutSlot {
    int start = 0;
    int length = 0;
};

struct SlotColumn {
    int index = 0;
    int count = 1;
    friend bool operator==(const SlotColumn &, const SlotColumn &) = default;
};

// One (column, count) per slot, in the order of `spans`.
[[nodiscard]] QList<SlotColumn> layoutOverlaps(const QList<LayoutSlot> &spans);

inline constexpr qreal kTaskPointMinutes = 15;
inline constexpr qreal kPillHeight = 28;
inline constexpr qreal kMinBlockHeight = 20;

// The hour height of a grid of `days` days.
[[nodiscard]] int hourHeightFor(int days);

[[nodiscard]] QRectF segmentRect(const DaySegment &segment, SlotColumn column, qreal columnWidth, qreal hourHeight);
[[nodiscard]] QRectF pointRect(int minute, SlotColumn column, qreal columnWidth, qreal hourHeight);

// The initial scroll: the hour before now when today is shown, 7 otherwise.
[[nodiscard]] int initialScrollHour(bool todayShown, int currentHour);

} // namespace calendar
