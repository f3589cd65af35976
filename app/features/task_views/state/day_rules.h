#pragma once
// The day rules that every task view shares: which calendar day a task is due on, which day it
// needs attention on (the earlier of due day and deadline), and the windows built on that.

#include "app/models/task.h"
#include "toolkit/time/local_date.h"

#include <optional>

namespace task_views {

using models::Task;
using toolkit::time::LocalDate;

// A date-only due date keeps the calendar date it was stored with, whatever the zone; a timed
// one falls on the local day of its instant.
[[nodiscard]] std::optional<LocalDate> taskDueDay(const Task &task);
// None without a due date and a deadline; with both, the earlier day.
[[nodiscard]] std::optional<LocalDate> taskAttentionDay(const Task &task);

[[nodiscard]] bool isOverdue(const Task &task, const LocalDate &today);
// Overdue tasks included.
[[nodiscard]] bool isDueByToday(const Task &task, const LocalDate &today);
[[nodiscard]] bool isDueTomorrow(const Task &task, const LocalDate &today);
// Today and the seven days after it.
[[nodiscard]] bool isWithinNext7Days(const Task &task, const LocalDate &today);

// Overdue before not overdue; then lower sort order first.
[[nodiscard]] bool compareOverdueFirst(const Task &a, const Task &b, const LocalDate &today);

} // namespace task_views
