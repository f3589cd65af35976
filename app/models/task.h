#pragma once
// The task as the lists and views read it; the requests that change it are in task_changes.h.

#include "app/models/record.h"
#include "app/models/enums/recurrence_frequency.h"
#include "app/models/enums/recurrence_schedule_type.h"
#include "app/models/enums/task_priority.h"

#include <functional>

namespace models {

struct Task {
    QString id;
    QString title;
    std::optional<QString> description;
    std::optional<QString> descriptionDelta;
    std::optional<Timestamp> dueDate; // a date without a time is UTC midnight of its day
    bool hasDueTime = false;
    std::optional<qint64> durationMinutes;
    std::optional<Timestamp> startDate;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    qint64 sortOrder = 0;
    Timestamp createdAt;
    Timestamp updatedAt;
    std::optional<Timestamp> completedAt;
    QList<qint64> reminderOffsets; // minutes before the due time
    bool isRecurring = false;
    std::optional<RecurrenceFrequency> recurrenceFrequency;
    std::optional<qint64> recurrenceInterval;
    std::optional<RecurrenceScheduleType> recurrenceScheduleType;
    std::optional<QList<qint64>> recurrenceWeekdays; // 0 Monday ... 6 Sunday
    std::optional<qint64> recurrenceMonthDay;
    std::optional<qint64> recurrenceMonthWeek; // -1 for the last week
    std::optional<Timestamp> recurrenceEndDate;
    std::optional<qint64> recurrenceEndCount;
    qint64 recurrenceCompletedCount = 0;
    qint64 recurrenceSkippedCount = 0;
    std::optional<Timestamp> originalDueDate;
    std::optional<QString> recurringParentId;
    std::optional<Timestamp> deadline;
    std::optional<QString> parentId;
    std::optional<QString> goalId;
    qint64 version = 1;

    static constexpr std::string_view kRecordName = "Task";
    template<typename Self = Task>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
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
            field("sortOrder", &Self::sortOrder),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
            field("completedAt", &Self::completedAt),
            field("reminderOffsets", &Self::reminderOffsets),
            field("isRecurring", &Self::isRecurring),
            field("recurrenceFrequency", &Self::recurrenceFrequency),
            field("recurrenceInterval", &Self::recurrenceInterval),
            field("recurrenceScheduleType", &Self::recurrenceScheduleType),
            field("recurrenceWeekdays", &Self::recurrenceWeekdays),
            field("recurrenceMonthDay", &Self::recurrenceMonthDay),
            field("recurrenceMonthWeek", &Self::recurrenceMonthWeek),
            field("recurrenceEndDate", &Self::recurrenceEndDate),
            field("recurrenceEndCount", &Self::recurrenceEndCount),
            field("recurrenceCompletedCount", &Self::recurrenceCompletedCount),
            field("recurrenceSkippedCount", &Self::recurrenceSkippedCount),
            field("originalDueDate", &Self::originalDueDate),
            field("recurringParentId", &Self::recurringParentId),
            field("deadline", &Self::deadline),
            field("parentId", &Self::parentId),
            field("goalId", &Self::goalId),
            field("version", &Self::version),
        };
    }
    friend bool operator==(const Task &, const Task &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Task);

namespace models {

// The local day of a stored timestamp that may be date-only (in the time-zone service's zone).
using LocalDateOf = std::function<LocalDate(const Timestamp &)>;

// The due day: date-only values keep their stored calendar date, timed ones take their local day.
std::optional<LocalDate> taskDueDay(const Task &task, const LocalDateOf &localDateOf);

// While more pages exist, the tasks completed on the earliest loaded day are held back, since
// that day may continue on the next page.
QList<Task> shownCompletedTasks(const QList<Task> &loaded, bool hasMorePages,
                                const LocalDateOf &localDateOf);

} // namespace models

// Lists of tasks are long and a task is a large record: growing or inserting into one moves the
// bytes instead of constructing every task again. Nothing in a task points into itself.
Q_DECLARE_TYPEINFO(models::Task, Q_RELOCATABLE_TYPE);
