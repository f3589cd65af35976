#pragma once
// The requests that make and change a task, and the update's PUT body: only what writes tasks
// reads them, so a change here leaves the many readers of the task itself alone.

#include "app/models/record.h"
#include "app/models/enums/recurrence_frequency.h"
#include "app/models/enums/recurrence_schedule_type.h"
#include "app/models/enums/task_priority.h"

#include <functional>

namespace models {

// A deadline is a date: it travels as UTC midnight of its own year, month and day.
Json writeAsUtcMidnight(const std::optional<Timestamp> &value);
// UTC midnight of the value's own year, month and day.
[[nodiscard]] Timestamp utcMidnightOf(const Timestamp &value);

struct SetRecurrenceRequest {
    RecurrenceFrequency frequency = RecurrenceFrequency::daily;
    qint64 interval = 1;
    RecurrenceScheduleType scheduleType = RecurrenceScheduleType::fixed;
    std::optional<QList<qint64>> weekdays;
    std::optional<qint64> monthDay;
    std::optional<qint64> monthWeek;
    std::optional<Timestamp> endDate;
    std::optional<qint64> endCount;

    static constexpr std::string_view kRecordName = "SetRecurrenceRequest";
    template<typename Self = SetRecurrenceRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("frequency", &Self::frequency, kRequired),
            field("interval", &Self::interval, kRequired),
            field("scheduleType", &Self::scheduleType, kRequired),
            field("weekdays", &Self::weekdays),
            field("monthDay", &Self::monthDay),
            field("monthWeek", &Self::monthWeek, kWhenSet),
            field("endDate", &Self::endDate),
            field("endCount", &Self::endCount),
        };
    }
    friend bool operator==(const SetRecurrenceRequest &, const SetRecurrenceRequest &) = default;
};

struct CreateTaskRequest {
    std::optional<QString> id; // the client-made id, set before sending
    QString title;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    std::optional<Timestamp> dueDate; // already in the server form
    bool hasDueTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<Timestamp> startDate;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    QList<qint64> reminderOffsets;
    std::optional<Timestamp> deadline;
    std::optional<QString> parentId;
    std::optional<QString> goalId;
    std::optional<SetRecurrenceRequest> recurrence;
    std::optional<QString> importSource;
    std::optional<QString> importExternalId;
    std::optional<Timestamp> completedAt;
    std::optional<QList<QString>> tagNames;

    static constexpr std::string_view kRecordName = "CreateTaskRequest";
    template<typename Self = CreateTaskRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("title", &Self::title, kRequired),
            field("description", &Self::description),
            field("descriptionDelta", &Self::descriptionDelta),
            field("dueDate", &Self::dueDate),
            field("hasDueTime", &Self::hasDueTime),
            field("durationMinutes", &Self::durationMinutes),
            field("startDate", &Self::startDate),
            field("priority", &Self::priority),
            field("areaId", &Self::areaId),
            field("projectId", &Self::projectId),
            field("sectionId", &Self::sectionId),
            field("reminderOffsets", &Self::reminderOffsets),
            convertedField("deadline", &Self::deadline, &writeAsUtcMidnight),
            field("parentId", &Self::parentId),
            field("goalId", &Self::goalId),
            field("recurrence", &Self::recurrence),
            field("importSource", &Self::importSource, kNotWritten),
            field("importExternalId", &Self::importExternalId, kNotWritten),
            field("completedAt", &Self::completedAt, kWhenSet),
            field("tagNames", &Self::tagNames, kWhenSet),
        };
    }
    friend bool operator==(const CreateTaskRequest &, const CreateTaskRequest &) = default;
};

// Every field optional; a patch field is kept, cleared or set. The PUT body is taskUpdateBody().
struct UpdateTaskRequest {
    std::optional<QString> title;
    Patch<QString> description;
    Patch<QString> descriptionDelta;
    Patch<Timestamp> dueDate; // wall-clock; converted in the update body
    std::optional<bool> hasDueTime;
    Patch<qint64> durationMinutes;
    Patch<Timestamp> startDate;
    std::optional<TaskPriority> priority;
    Patch<QString> areaId;
    Patch<QString> projectId;
    Patch<QString> sectionId;
    std::optional<qint64> sortOrder;
    std::optional<QList<qint64>> reminderOffsets;
    Patch<Timestamp> deadline;
    Patch<QString> parentId;
    Patch<QString> goalId;
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdateTaskRequest";
    template<typename Self = UpdateTaskRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("title", &Self::title, kWhenSet),
            field("description", &Self::description),
            field("descriptionDelta", &Self::descriptionDelta),
            field("dueDate", &Self::dueDate),
            field("hasDueTime", &Self::hasDueTime, kWhenSet),
            field("durationMinutes", &Self::durationMinutes)
                .template clearedWith<&Self::dueDate>(kLeaderCleared),
            field("startDate", &Self::startDate, kNotWritten),
            field("priority", &Self::priority, kWhenSet),
            field("areaId", &Self::areaId),
            field("projectId", &Self::projectId),
            // A task that changes project leaves its section.
            field("sectionId", &Self::sectionId)
                .template clearedWith<&Self::projectId>(kLeaderCleared | kLeaderSet),
            field("sortOrder", &Self::sortOrder, kWhenSet),
            field("reminderOffsets", &Self::reminderOffsets, kWhenSet),
            convertedField("deadline", &Self::deadline, &writeAsUtcMidnight),
            field("parentId", &Self::parentId, kNotWritten),
            field("goalId", &Self::goalId),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateTaskRequest &, const UpdateTaskRequest &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::SetRecurrenceRequest);
MODELS_DECLARE_RECORD(models::CreateTaskRequest);
MODELS_DECLARE_RECORD(models::UpdateTaskRequest);

namespace models {

// The server form of a timed due date: the UTC instant of its wall-clock time in the user's zone.
using ToUserTimeZone = std::function<Timestamp(const Timestamp &wallClock)>;

// The PUT body of an update: the request's own JSON with the due date in the server's form, the
// time flag beside it and nowhere else.
Json taskUpdateBody(const UpdateTaskRequest &request, const ToUserTimeZone &toUserTimeZone);

} // namespace models
