#pragma once
// Day and time labels that rows, chips and cards share: whole calendar days from today, the
// relative day names ("Today", "Tomorrow", "Friday", "3 days ago"), the due-date label and the
// "5m ago" label of a moment. Each takes today or the present moment explicitly; names follow
// the default locale.

#include "toolkit/time/local_date.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace dates {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Whole calendar days from `today` to `day`; negative in the past.
[[nodiscard]] std::int64_t daysFromToday(const LocalDate &day, const LocalDate &today);

// 1 = Monday ... 7 = Sunday: the names of that day of the first week of January 2024.
[[nodiscard]] QString weekdayName(int weekday);
[[nodiscard]] QString weekdayShortName(int weekday);
// 1 ... 12: the abbreviated month name ("Jan").
[[nodiscard]] QString monthLabel(int month);
// 1 ... 12: the full month name ("January").
[[nodiscard]] QString monthName(int month);

// "Mon, Jan 5", with ", 2027" added for a year other than `currentYear`.
[[nodiscard]] QString longDateLabel(const LocalDate &day, int currentYear);
// The same against the year of today's local date at the moment of the call.
[[nodiscard]] QString longDateLabel(const LocalDate &day);
// "Mar 7, 2025": always with the year.
[[nodiscard]] QString formatMonthDayYear(const LocalDate &day);

// "Mar 4", with ", 2027" added for a year other than `currentYear`.
[[nodiscard]] QString formattedDateLabel(const LocalDate &day, int currentYear);

// "Today", "Tomorrow", the weekday for 2 to 6 days ahead, "Yesterday", "N days ago" for 2 to 6
// days back, else the formatted date.
[[nodiscard]] QString relativeDayLabel(const LocalDate &day, const LocalDate &today);

// The calendar day a due date stands for: a date without a time of day by its stored (UTC)
// day, a timed one by its day in the user's time zone.
[[nodiscard]] LocalDate dueDay(const Timestamp &due, bool hasTime);

// Empty without a date; else the relative day of its due day, and ", " with the clock time
// when it has a time of day ("Tomorrow, 9:00 AM").
[[nodiscard]] QString dueDateLabel(const std::optional<Timestamp> &due, bool hasTime,
                                   const LocalDate &today);

// A due day before today: such a date is drawn in the accent colour.
[[nodiscard]] bool isOverdue(const std::optional<Timestamp> &due, bool hasTime,
                             const LocalDate &today);

// On the present moment's local day: "Just now" under a minute, "12m ago" under an hour, else
// "3h ago"; on any other day the relative day of its local date.
[[nodiscard]] QString relativeTimeLabel(const Timestamp &moment, const Timestamp &now);

// How long ago a note or a session was touched, in local days: today "just now" (under a
// minute ago or under 6 minutes ahead), "12 minutes ago", "3 hours ago"; "yesterday"; "4 days
// ago" up to 6 days back; every other moment (6 or more minutes ahead today included) its date.
[[nodiscard]] QString relativeEditTime(const Timestamp &moment, const Timestamp &now);

// The two clock times joined by " - "; the start alone without an end. The fields are printed
// as they read, so pass local values.
[[nodiscard]] QString formatTimeRange(const Timestamp &start, const std::optional<Timestamp> &end);

} // namespace dates
