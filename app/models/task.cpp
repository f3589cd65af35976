#include "app/models/task.h"

MODELS_DEFINE_RECORD(models::Task);

namespace models {

std::optional<LocalDate> taskDueDay(const Task &task, const LocalDateOf &localDateOf)
{
    if (!task.dueDate)
        return std::nullopt;
    // A date-only value keeps the date it was stored with: the server's are UTC midnight, one
    // made on this device is local midnight; moving the latter to UTC would shift it a day.
    if (!task.hasDueTime)
        return LocalDate::of(*task.dueDate);
    return localDateOf(*task.dueDate);
}

QList<Task> shownCompletedTasks(const QList<Task> &loaded, bool hasMorePages,
                                const LocalDateOf &localDateOf)
{
    if (!hasMorePages)
        return loaded;
    std::optional<LocalDate> earliest;
    for (const Task &t : loaded)
        if (t.completedAt) {
            const LocalDate day = localDateOf(*t.completedAt);
            if (!earliest || day < *earliest)
                earliest = day;
        }
    if (!earliest)
        return loaded;
    QList<Task> shown;
    shown.reserve(loaded.size());
    for (const Task &t : loaded)
        if (!t.completedAt || localDateOf(*t.completedAt) != *earliest)
            shown.push_back(t);
    return shown;
}

} // namespace models
