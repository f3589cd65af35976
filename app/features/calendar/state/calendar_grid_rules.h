#pragma once
// The small rules of the month grid and the year heatmap: a month cell's dots and spoken label,
// the streaks, the daily average and the heat levels of completed days.

#include "app/models/enums/task_priority.h"
#include "toolkit/time/local_date.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace calendar {

using models::TaskPriority;
using toolkit::time::LocalDate;

// A dot of a month cell: a task's priority, or none for the events' dot.
using DayDot = std::optional<TaskPriority>;

// Up to three task dots by priority, highest first (two when the day has events), then one dot
// for the events when there is room.
[[nodiscard]] QList<DayDot> dayDots(QList<TaskPriority> taskPriorities, int eventCount);

[[nodiscard]] QString monthDayCellLabel(const LocalDate &day, bool isToday, int tasks, int events);

// Day key ("2024-03-07") to the completions of that day.
using DayCounts = QHash<QString, int>;

[[nodiscard]] int currentStreak(const DayCounts &counts, const LocalDate &today);
// Keys that do not read as dates are skipped.
[[nodiscard]] int longestStreak(const DayCounts &counts);
[[nodiscard]] int daysInYear(int year);
[[nodiscard]] int elapsedDaysOfYear(int year, const LocalDate &today);
[[nodiscard]] double completionRate(int total, int year, const LocalDate &today);
// 0..4 for a past day's completions at the year's rate.
[[nodiscard]] int completedHeatLevel(int count, double rate);
// 0..3 for a later day's open tasks.
[[nodiscard]] int scheduledHeatLevel(int count);
// The cells of a month tile: leading blanks to Monday, the days, trailing blanks to whole weeks.
[[nodiscard]] QList<std::optional<LocalDate>> monthGridCells(int year, int month);
[[nodiscard]] QString monthTileSummary(int year, int month, bool isCurrentMonth, const DayCounts &completed,
                                       const DayCounts &scheduled);

} // namespace calendar
