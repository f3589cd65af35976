#pragma once
// How a due date reads in a row: its calendar day, its label and its colour. An all-day date is
// stored as midnight UTC, so its day is the UTC calendar day; a date with a time of day counts
// by the user's wall clock.

#include "app/components/theme/state/palette.h"
#include "toolkit/time/local_date.h"
#include "toolkit/time/timestamp.h"

#include <QColor>
#include <QString>

#include <optional>

namespace quick_find {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

[[nodiscard]] LocalDate dueDay(const Timestamp &date, bool hasTime);
// Whole calendar days from today's local date to `day` (negative in the past).
[[nodiscard]] std::int64_t daysFromToday(const LocalDate &day);

// "Today", "Tomorrow", a weekday name for 2 to 6 days ahead, "Yesterday", "3 days ago" for 2 to
// 6 days back, otherwise the date ("Mar 4, 2026").
[[nodiscard]] QString relativeDayLabel(const LocalDate &day, const LocalDate &today);
// Empty without a date; the day's label, then ", " and the clock time when it has one.
[[nodiscard]] QString dueDateLabel(const std::optional<Timestamp> &date, bool hasTime);
// `accent` for a date before today, else `normal` (also without a date).
[[nodiscard]] QColor dueDateColor(const theme::AppColors &colors, const std::optional<Timestamp> &date,
                                  bool hasTime, const QColor &normal);

} // namespace quick_find
