#pragma once
// What a habit's fields mean before the server has answered: its shape, its schedule and its
// text, and the habit as it will be after a check-in or with today taken back. Schedules count
// calendar dates, so a 23- or 25-hour day never moves a due day.

#include "app/models/habit.h"
#include "toolkit/time/local_date.h"

#include <QString>

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

[[nodiscard]] bool isQuit(const Habit &habit);
[[nodiscard]] bool isMeasurable(const Habit &habit);
[[nodiscard]] bool isSimpleYesNo(const Habit &habit);
[[nodiscard]] bool isSkippable(const Habit &habit);
// "week", "month", or "day" for anything else.
[[nodiscard]] QString periodWord(const Habit &habit);
// Interval schedules count the calendar dates from the habit's creation day (read in the
// device's zone) to the day.
// The day the habit began: the server's, in the account's zone; the device's reading of its
// creation time only when the server sent none.
[[nodiscard]] LocalDate habitStartDay(const Habit &habit);
[[nodiscard]] bool isScheduledOn(const Habit &habit, const LocalDate &day);
// "3× / week", "Mon · Wed · Fri", "Every 2 days", "Every day after the last check-in" ...
[[nodiscard]] QString habitScheduleText(const Habit &habit);
// Whole numbers without decimals, others with one.
[[nodiscard]] QString formatHabitNumber(double value);

// After a check-in of `amount` (1 when none). A check-in lifts today's skip.
[[nodiscard]] Habit withCheckin(Habit habit, std::optional<double> amount);
// With every check-in and the skip of today taken back, on `today`.
[[nodiscard]] Habit withTodayReset(Habit habit, const LocalDate &today);

} // namespace habits
