#include "app/models/task.h"

MODELS_DEFINE_RECORD(models::Task);
MODELS_DEFINE_RECORD(models::SetRecurrenceRequest);
MODELS_DEFINE_RECORD(models::CreateTaskRequest);
MODELS_DEFINE_RECORD(models::UpdateTaskRequest);

namespace models {

Timestamp utcMidnightOf(const Timestamp &value)
{
    const auto f = value.fields();
    return LocalDate(f.year, f.month, f.day).toUtcMidnight();
}

Json writeAsUtcMidnight(const std::optional<Timestamp> &value)
{
    if (!value)
        return nullptr;
    return Codec<Timestamp>::write(utcMidnightOf(*value));
}

Json taskUpdateBody(const UpdateTaskRequest &request, const ToUserTimeZone &toUserTimeZone)
{
    // The timed form needs the user's zone, which the field table cannot reach. The flag always
    // goes with a date, so that the server never pairs a converted instant with a stale
    // date-only flag; a missing flag counts as a time, and a cleared date has none.
    UpdateTaskRequest r = request;
    if (const auto &due = request.dueDate.value()) {
        const bool timed = request.hasDueTime.value_or(true);
        r.dueDate = timed ? toUserTimeZone(*due) : utcMidnightOf(*due);
        r.hasDueTime = timed;
    } else {
        r.hasDueTime = request.dueDate.isCleared() ? std::optional(false) : std::nullopt;
    }
    return toJson(r);
}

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
