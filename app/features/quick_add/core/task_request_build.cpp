/*
 * Turns the capture bar's state into the create requests sent on submit. `taskValuesOf` fills a
 * value set from the typed title, its parse and the chips. `buildTaskRequests` then settles the
 * title, converts dates through `dateOnly`, runs the reference checks and copies the finished
 * first request once per further day. Nothing is kept between calls, and a blank title ends the
 * build before any request is made.
 */
#include "app/features/quick_add/core/task_request_build.h"

namespace quick_add {

// A clock time needs a callable `zoned`: an empty one gives UTC midnight even with `inUserZone`
// set.
Timestamp dateOnly(const LocalDateTime &t, bool inUserZone, const ZonedTime &zoned)
{
    if (inUserZone && zoned)
        return zoned(t);
    return t.date.toUtcMidnight();
}

TaskValues taskValuesOf(const QString &titleText, const std::optional<ParsedTitle> &parse,
                        const ComposerChips &chips)
{
    TaskValues values;
    values.titleText = titleText;
    values.parse = parse;
    values.scheduleDate = chips.dateSlot.dateTime;
    values.hasTime = chips.dateSlot.hasTime;
    values.recurrence = chips.recurrence;
    values.priority = chips.priority;
    values.deadline = chips.deadline;
    values.extraDates = chips.extraDates;
    return values;
}

std::optional<TaskRequests> buildTaskRequests(const TaskValues &values, const ReferenceChecks &checks,
                                              const ZonedTime &zoned)
{
    QString title = values.titleText.trimmed();
    if (title.isEmpty())
        return std::nullopt;
    if (values.parse) {
        // A title made up only of recognised phrases can clean down to nothing; the typed text
        // then stays, so the task still has a title.
        const QString cleaned = cleanedTitleWithDismissals(*values.parse, values.dismissed).trimmed();
        if (!cleaned.isEmpty())
            title = cleaned;
    }

    TaskRequests out;
    models::CreateTaskRequest &r = out.first;
    r.title = mention_text::applyMentionMarkup(title, values.titleMentions);
    if (!values.description.isEmpty())
        r.description = mention_text::applyMentionMarkup(values.description, values.descriptionMentions);
    if (values.scheduleDate) {
        r.dueDate = dateOnly(*values.scheduleDate, values.hasTime, zoned);
        r.hasDueTime = values.hasTime;
    }
    if (values.recurrence) {
        SetRecurrenceRequest rule = *values.recurrence;
        // The end is a day, written as its UTC midnight whatever the zone.
        if (rule.endDate)
            rule.endDate = toolkit::time::LocalDate::of(*rule.endDate).toUtcMidnight();
        r.recurrence = rule;
    }
    const auto pass = [](const auto &check, const std::optional<QString> &id) {
        return check ? check(id) : id;
    };
    out.areaId = pass(checks.areaId, values.areaId);
    // The project is checked before the section, because the section is judged against the checked
    // project. With no section check given, the section is dropped when no project is left.
    out.projectId = pass(checks.projectId, values.projectId);
    const std::optional<QString> sectionId =
        checks.sectionId ? checks.sectionId(values.sectionId, out.projectId)
                         : (out.projectId ? values.sectionId : std::nullopt);
    out.tagIds = checks.tagIds ? checks.tagIds(values.tagIds) : values.tagIds;
    r.areaId = out.areaId;
    r.projectId = out.projectId;
    r.sectionId = sectionId;
    r.goalId = pass(checks.goalId, values.goalId);
    r.durationMinutes = values.durationMinutes;
    r.priority = values.priority;
    r.reminderOffsets = values.reminderOffsets;
    if (values.deadline)
        r.deadline = values.deadline->toUtcMidnight();

    // One task per further day, only for a day the title gave and never with a repeat rule.
    if (!r.recurrence && r.dueDate) {
        // Each copy is taken from the finished `r`, so a field set on `r` after this loop would be
        // missing from the extras. Two further days give three tasks that differ only in due date.
        for (const LocalDateTime &day : values.extraDates) {
            models::CreateTaskRequest extra = r;
            extra.dueDate = dateOnly(day, values.hasTime, zoned);
            out.extra.append(extra);
        }
    }
    return out;
}

} // namespace quick_add
