#include "app/features/task_views/state/day_rules.h"

namespace task_views {

namespace {

// The date as stored: the server sends date-only values as UTC midnight, so a UTC value gives
// its UTC day. A value made on this device without a zone (an optimistic edit) already holds
// the wall-clock date; shifting it to UTC would move it a day east of Greenwich.
LocalDate storedDate(const toolkit::time::Timestamp &t)
{
    return LocalDate::of(t);
}

} // namespace

std::optional<LocalDate> taskDueDay(const Task &task)
{
    return models::taskDueDay(task, [](const toolkit::time::Timestamp &t) {
        return LocalDate::of(t.toLocal());
    });
}

std::optional<LocalDate> taskAttentionDay(const Task &task)
{
    const std::optional<LocalDate> due = taskDueDay(task);
    if (!task.deadline)
        return due;
    const LocalDate deadline = storedDate(*task.deadline);
    if (!due || deadline < *due)
        return deadline;
    return due;
}

bool isOverdue(const Task &task, const LocalDate &today)
{
    if (task.completedAt)
        return false;
    const std::optional<LocalDate> day = taskAttentionDay(task);
    return day && *day < today;
}

bool isDueByToday(const Task &task, const LocalDate &today)
{
    if (task.completedAt)
        return false;
    const std::optional<LocalDate> day = taskAttentionDay(task);
    return day && *day <= today;
}

bool isDueTomorrow(const Task &task, const LocalDate &today)
{
    const std::optional<LocalDate> day = taskAttentionDay(task);
    return day && *day == today.addDays(1);
}

bool isWithinNext7Days(const Task &task, const LocalDate &today)
{
    const std::optional<LocalDate> day = taskAttentionDay(task);
    if (!day)
        return false;
    const std::int64_t days = today.daysUntil(*day);
    return days >= 0 && days <= 7;
}

bool compareOverdueFirst(const Task &a, const Task &b, const LocalDate &today)
{
    const bool aOverdue = isOverdue(a, today);
    const bool bOverdue = isOverdue(b, today);
    if (aOverdue != bOverdue)
        return aOverdue;
    return a.sortOrder < b.sortOrder;
}

} // namespace task_views
