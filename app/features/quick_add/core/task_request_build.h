#pragma once
// The requests a submitted capture bar creates on the task path: the cleaned title with its
// mention links, the dates in the server's form, the references checked again, and one request
// per further day of a title that names several. Pure: the reference lists and the user's zone
// come in as functions.

#include "app/features/quick_add/core/capture_rules.h"
#include "app/components/mention_text/state/mention_markup.h"
#include "app/models/task_changes.h"

#include <functional>

namespace quick_add {

using toolkit::time::Timestamp;

// The UTC instant at which the user's zone shows a wall-clock reading.
using ZonedTime = std::function<Timestamp(const LocalDateTime &)>;

// `dateOnly`: midnight UTC of the reading's day (the day survives any later conversion), or
// with `inUserZone` the reading placed in the user's zone.
[[nodiscard]] Timestamp dateOnly(const LocalDateTime &t, bool inUserZone, const ZonedTime &zoned);

// The capture bar's task values at submit.
struct TaskValues {
    QString titleText;
    std::optional<ParsedTitle> parse;
    QList<mention_text::MentionSpan> titleMentions;
    QList<mention_text::MentionSpan> descriptionMentions;
    QString description; // trimmed
    std::optional<LocalDateTime> scheduleDate;
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    QList<qint64> reminderOffsets;
    std::optional<SetRecurrenceRequest> recurrence;
    TaskPriority priority = TaskPriority::none;
    std::optional<QString> areaId;
    std::optional<QString> projectId;
    std::optional<QString> sectionId;
    std::optional<LocalDate> deadline;
    std::optional<QString> goalId;
    QList<QString> tagIds;
    QList<LocalDateTime> extraDates;
    TokenTypeSet dismissed;
};

// What a bar in task mode with nothing else picked submits for a typed title and its parse.
[[nodiscard]] TaskValues taskValuesOf(const QString &titleText, const std::optional<ParsedTitle> &parse,
                                      const ComposerChips &chips);

// The references checked against the lists the application holds; each passes its input
// unchanged unless given.
struct ReferenceChecks {
    std::function<std::optional<QString>(const std::optional<QString> &)> areaId;
    std::function<std::optional<QString>(const std::optional<QString> &)> projectId;
    // Given the section and the checked project.
    std::function<std::optional<QString>(const std::optional<QString> &, const std::optional<QString> &)>
        sectionId;
    std::function<std::optional<QString>(const std::optional<QString> &)> goalId;
    std::function<QList<QString>(const QList<QString> &)> tagIds;
};

struct TaskRequests {
    models::CreateTaskRequest first;
    QList<models::CreateTaskRequest> extra; // one per further day, in order
    QList<QString> tagIds;                  // checked
    std::optional<QString> areaId;          // checked, for the notice's place name
    std::optional<QString> projectId;
};

// None when the title is blank (nothing is created).
[[nodiscard]] std::optional<TaskRequests> buildTaskRequests(const TaskValues &values,
                                                           const ReferenceChecks &checks,
                                                           const ZonedTime &zoned);

} // namespace quick_add
