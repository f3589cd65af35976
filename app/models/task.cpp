#include "app/models/task.h"

MODELS_DEFINE_RECORD(models::Task);
MODELS_DEFINE_RECORD(models::SetRecurrenceRequest);
MODELS_DEFINE_RECORD(models::CreateTaskRequest);
MODELS_DEFINE_RECORD(models::UpdateTaskRequest);

namespace models {

Json writeAsUtcMidnight(const std::optional<Timestamp> &value)
{
    if (!value)
        return nullptr;
    const auto f = value->fields();
    return Codec<Timestamp>::write(LocalDate(f.year, f.month, f.day).toUtcMidnight());
}

Json taskUpdateBody(const UpdateTaskRequest &r, const ToUserTimeZone &toUserTimeZone)
{
    Json body = Json::object();
    const auto text = [](const QString &s) { return Json(s.toStdString()); };
    if (r.title)
        body["title"] = text(*r.title);
    if (r.clearDescription)
        body["description"] = nullptr;
    else if (r.description)
        body["description"] = text(*r.description);
    if (r.clearDescriptionDelta)
        body["description_delta"] = nullptr;
    else if (r.descriptionDelta)
        body["description_delta"] = text(*r.descriptionDelta);
    if (r.clearDueDate) {
        body["due_date"] = nullptr;
        body["has_due_time"] = false;
        body["duration_minutes"] = nullptr;
    } else if (r.dueDate) {
        // A missing hasDueTime counts as a time. It is always sent with the date, so that the
        // server never pairs a converted instant with a stale date-only flag.
        const bool timed = r.hasDueTime.value_or(true);
        body["due_date"] = timed ? Codec<Timestamp>::write(toUserTimeZone(*r.dueDate))
                                 : writeAsUtcMidnight(r.dueDate);
        body["has_due_time"] = timed;
    }
    if (r.clearDuration)
        body["duration_minutes"] = nullptr;
    else if (r.durationMinutes)
        body["duration_minutes"] = *r.durationMinutes;
    if (r.priority)
        body["priority"] = std::string(enumWire(*r.priority));
    if (r.clearAreaId)
        body["area_id"] = nullptr;
    else if (r.areaId)
        body["area_id"] = text(*r.areaId);
    if (r.clearProjectId) {
        body["project_id"] = nullptr;
        body["section_id"] = nullptr;
    } else if (r.projectId) {
        // A task that changes project leaves its section.
        body["project_id"] = text(*r.projectId);
        body["section_id"] = nullptr;
    }
    if (r.clearSectionId)
        body["section_id"] = nullptr;
    else if (r.sectionId)
        body["section_id"] = text(*r.sectionId);
    if (r.sortOrder)
        body["sort_order"] = *r.sortOrder;
    if (r.reminderOffsets)
        body["reminder_offsets"] = Codec<QList<qint64>>::write(*r.reminderOffsets);
    if (r.clearDeadline)
        body["deadline"] = nullptr;
    else if (r.deadline)
        body["deadline"] = writeAsUtcMidnight(r.deadline);
    if (r.clearGoalId)
        body["goal_id"] = nullptr;
    else if (r.goalId)
        body["goal_id"] = text(*r.goalId);
    if (r.expectedVersion)
        body["expected_version"] = *r.expectedVersion;
    return body;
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
