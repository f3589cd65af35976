#pragma once
// Dates and hours written by the locale's own pattern for a skeleton ("MMMMEEEEd", "H", "j"),
// which Qt cannot do: ICU's pattern generator, one formatter per skeleton, made at its first use
// for the default locale of that moment.

#include "toolkit/time/local_date.h"

#include <QString>

namespace calendar {

// "Wednesday, March 4" for English.
[[nodiscard]] QString longWeekdayMonthDay(const toolkit::time::LocalDate &day);
// The hour label of the time grid: the locale's 24-hour hour, or its hour with the day period;
// no-break spaces become plain blanks; an hour outside 0..23 gives an empty text.
[[nodiscard]] QString hourLabel(int hour, bool twentyFourHour);

} // namespace calendar
