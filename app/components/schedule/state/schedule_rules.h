#pragma once
// The day and time rules of date entry: the weekday week of a month, the coming weekend,
// tomorrow, calendar-day steps at the same wall-clock time, and the short texts of durations,
// clock times and ordinals. Pure functions over explicit days and moments.

#include "toolkit/time/local_date.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <cstdint>

namespace schedule {

using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// A time of day on the 24-hour clock.
struct TimeOfDay {
    int hour = 0;   // 0 … 23
    int minute = 0; // 0 … 59
    friend constexpr bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

// −1 when the day lies in its month's last seven days (the last such weekday), else the week of
// the month it falls in, 1 to 4.
[[nodiscard]] int weekOfMonth(const LocalDate &day);

// The Saturday after `today`: a week ahead on a Saturday, six days ahead on a Sunday.
[[nodiscard]] LocalDate comingSaturday(const LocalDate &today);
// The coming Saturday or the Sunday after it.
[[nodiscard]] bool isComingWeekend(const LocalDate &day, const LocalDate &today);

// The same local wall-clock time (to the microsecond) `days` calendar days later; a daylight-
// saving change in between moves the instant, not the clock time.
[[nodiscard]] Timestamp addCalendarDays(const Timestamp &moment, std::int64_t days);

// "45m", "2h", "1h 30m"; negative minutes count as 0.
[[nodiscard]] QString durationText(std::int64_t minutes);
// The shared clock text of that time of day ("9:00 AM" or "09:00").
[[nodiscard]] QString timeOfDayLabel(int hour, int minute);
// "1st", "2nd", "3rd", "4th", "11th", "21st".
[[nodiscard]] QString ordinalSuffix(std::int64_t number);

// The local wall-clock moment of a day at a time of day.
[[nodiscard]] Timestamp atTimeOfDay(const LocalDate &day, TimeOfDay time);

} // namespace schedule
