/*
 * Turns a task's dates, place, repeat rule and subtask counts into short texts, mostly paired with
 * a tone that the view maps to a colour. Today's date is passed in rather than read from a clock,
 * so texts built with the same value agree on what is overdue. Days are compared as calendar days,
 * and deadlineDay gives the deadline and the repeat's end date the same treatment. The subtask
 * provider supplies counts that the two small helpers at the end turn into a fraction and a done
 * flag.
 */
#include "app/features/task_detail/state/detail_texts.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"

namespace task_detail {

using toolkit::state::Ref;

namespace {

// Passing false treats the timestamp as a date without a time of day.
LocalDate deadlineDay(const toolkit::time::Timestamp &deadline)
{
    return dates::dueDay(deadline, false);
}

} // namespace

// The order of the checks decides the tone. An open task due yesterday gets the "Overdue, " prefix
// and the accent tone; a completed one with the same date keeps the plain label and normal tone. A
// task due today is green whether or not it is completed.
ToneText scheduleRowValue(const Task &task, const LocalDate &today)
{
    if (!task.dueDate)
        return {QStringLiteral("Set a date"), ValueTone::placeholder};
    QString text = dates::dueDateLabel(task.dueDate, task.hasDueTime, today);
    const std::optional<LocalDate> due = task_views::taskDueDay(task);
    if (!task.completedAt && due && *due < today)
        return {QStringLiteral("Overdue, ") + text, ValueTone::accent};
    if (due && *due == today)
        return {text, ValueTone::green};
    return {text, ValueTone::normal};
}

// Completed tasks have no urgency, however old their deadline is.
std::optional<models::DeadlineUrgency> deadlineStatus(const Task &task, const LocalDate &today)
{
    if (task.completedAt || !task.deadline)
        return std::nullopt;
    return task_lists::deadlineUrgency(task.deadline, false, today);
}

ToneText deadlineRowValue(const Task &task, const LocalDate &today, bool overduePrefix)
{
    if (!task.deadline)
        return {QStringLiteral("Add a deadline"), ValueTone::placeholder};
    const QString label = dates::relativeDayLabel(deadlineDay(*task.deadline), today);
    // No status counts as normal, so a completed task with a past deadline shows its day without
    // prefix or warning tone.
    switch (deadlineStatus(task, today).value_or(models::DeadlineUrgency::normal)) {
    case models::DeadlineUrgency::past:
        // The flag changes only the text; the accent tone marks a past deadline in both forms.
        return {overduePrefix ? QStringLiteral("Overdue, ") + label : label, ValueTone::accent};
    case models::DeadlineUrgency::approaching: return {label, ValueTone::amber};
    default: break;
    }
    return {label, ValueTone::normal};
}

// Compares days, not moments: a task due at 17:00 on the day of its deadline is not after it, one
// due the next day is. If either date is missing the answer is false.
bool dueAfterDeadline(const Task &task)
{
    const std::optional<LocalDate> due = task_views::taskDueDay(task);
    return due && task.deadline && *due > deadlineDay(*task.deadline);
}

// Ends in one of four ways: Inbox, the place found by id, an unknown place, or an empty value
// while the needed list has not loaded. A project is looked at before an area.
PanelLocation panelLocation(const Task &task, const toolkit::state::AsyncValue<QList<models::Project>> &projects,
                            const toolkit::state::AsyncValue<QList<models::AreaWithProjects>> &areas)
{
    PanelLocation out;
    if (!task.projectId && !task.areaId) {
        out.value = {QStringLiteral("Inbox"), ValueTone::muted};
        out.inbox = true;
        return out;
    }
    const auto loaded = [](const auto &value) { return value.isData(); };
    if (task.projectId) {
        if (const QList<models::Project> *list = projects.valueOrNull())
            for (const models::Project &p : *list)
                if (p.id == *task.projectId) {
                    out.value = {p.name, ValueTone::normal};
                    out.colorText = p.color;
                    return out;
                }
        // Only a loaded list can prove that the project is missing. While it is loading or has
        // failed, the value stays empty instead of claiming "Unknown project".
        if (loaded(projects)) {
            out.value = {QStringLiteral("Unknown project"), ValueTone::muted};
            out.unknown = true;
        }
        // A task with a project never falls back to its area, even when the project was not found.
        return out;
    }
    if (const QList<models::AreaWithProjects> *list = areas.valueOrNull())
        for (const models::AreaWithProjects &a : *list)
            if (a.id == *task.areaId) {
                out.value = {a.name, ValueTone::normal};
                out.colorText = a.color;
                return out;
            }
    if (loaded(areas)) {
        out.value = {QStringLiteral("Unknown area"), ValueTone::muted};
        out.unknown = true;
    }
    return out;
}

// An interval of 1 gets a word, others a number with a unit: 1 and weekly give "Weekly", 2 and
// weekly "Every 2w", 3 and monthly "Every 3mo".
QString compactRecurrenceLabel(const models::SetRecurrenceRequest &rule)
{
    using models::RecurrenceFrequency;
    if (rule.interval == 1) {
        switch (rule.frequency) {
        case RecurrenceFrequency::daily: return QStringLiteral("Daily");
        case RecurrenceFrequency::weekly: return QStringLiteral("Weekly");
        case RecurrenceFrequency::monthly: return QStringLiteral("Monthly");
        case RecurrenceFrequency::yearly: return QStringLiteral("Yearly");
        }
    }
    const char *unit = "d";
    switch (rule.frequency) {
    case RecurrenceFrequency::daily: unit = "d"; break;
    case RecurrenceFrequency::weekly: unit = "w"; break;
    case RecurrenceFrequency::monthly: unit = "mo"; break;
    case RecurrenceFrequency::yearly: unit = "y"; break;
    }
    return QStringLiteral("Every ") + QString::number(rule.interval) + QString::fromLatin1(unit);
}

// Joins up to two parts, the date and the repeat. A weekly task due at 09:00 for 45 minutes gives
// its day, a comma, the range from 09:00 to 09:45, then " • Weekly".
QString taskScheduleSummary(const Task &task, const LocalDate &today)
{
    QStringList parts;
    if (task.dueDate) {
        QString part = dates::relativeDayLabel(dates::dueDay(*task.dueDate, task.hasDueTime), today);
        if (task.hasDueTime) {
            // Converted to local time first, so the clock time shown is the user's own.
            const toolkit::time::Timestamp start = services::toLocalTime(*task.dueDate);
            part += QStringLiteral(", ");
            // A missing duration or one below a minute shows the start alone. The duration is in
            // minutes and addSeconds needs seconds, so 45 becomes 2700.
            if (task.durationMinutes && *task.durationMinutes >= 1)
                part += services::plainSpaces(dates::formatTimeRange(start, start.addSeconds(*task.durationMinutes * 60)));
            else
                part += services::plainSpaces(services::formatClockTime(start));
        }
        parts << part;
    }
    if (task.isRecurring && task.recurrenceFrequency) {
        // Only the two fields that compactRecurrenceLabel reads are filled; a missing interval
        // counts as 1.
        models::SetRecurrenceRequest rule;
        rule.frequency = *task.recurrenceFrequency;
        rule.interval = task.recurrenceInterval.value_or(1);
        parts << compactRecurrenceLabel(rule);
    }
    // With reminders but neither date nor repeat, the text is the bare word "Schedule"; with none
    // of the three it is empty.
    if (parts.isEmpty())
        return task.reminderOffsets.isEmpty() ? QString() : QStringLiteral("Schedule");
    return parts.join(QStringLiteral(" • "));
}

RecurrenceBoxLines recurrenceBoxLines(const Task &task, const LocalDate &today)
{
    RecurrenceBoxLines lines;
    if (task.dueDate)
        lines.next = QStringLiteral("Next: ") + dates::dueDateLabel(task.dueDate, task.hasDueTime, today);
    // An end date takes precedence over an end count; with neither, the line stays empty.
    if (task.recurrenceEndDate) {
        lines.end = QStringLiteral("Ends ") + dates::relativeDayLabel(deadlineDay(*task.recurrenceEndDate), today);
    } else if (task.recurrenceEndCount && *task.recurrenceEndCount > 0) {
        // A count of 10 with 9 completed leaves 1 and uses the singular. More completions than the
        // count give a negative number, which also reads as complete.
        const qint64 remaining = *task.recurrenceEndCount - task.recurrenceCompletedCount;
        if (remaining < 1)
            lines.end = QStringLiteral("All occurrences complete");
        else if (remaining == 1)
            lines.end = QStringLiteral("1 occurrence remaining");
        else
            lines.end = QString::number(remaining) + QStringLiteral(" occurrences remaining");
    }
    QStringList counts;
    if (task.recurrenceCompletedCount > 0)
        counts << QString::number(task.recurrenceCompletedCount) + QStringLiteral(" completed");
    if (task.recurrenceSkippedCount > 0)
        counts << QString::number(task.recurrenceSkippedCount) + QStringLiteral(" skipped");
    // For example "3 completed · 1 skipped"; a zero count is left out, and two zeros leave the
    // line empty.
    lines.counts = counts.join(QStringLiteral(" · "));
    return lines;
}

// The subtask takes over its parent's project and area, so it starts in the same place. Blank
// input gives an empty title here.
models::CreateTaskRequest createSubtaskRequest(const Task &parent, const QString &typed)
{
    models::CreateTaskRequest request;
    request.title = typed.trimmed();
    request.hasDueTime = false;
    request.priority = models::TaskPriority::none;
    request.reminderOffsets = {};
    request.parentId = parent.id;
    request.projectId = parent.projectId;
    request.areaId = parent.areaId;
    return request;
}

// Prefers the server's counts and otherwise counts the subtasks in the open and completed lists,
// which are watched only in that case.
const toolkit::state::ComputedFamily<repositories::ProjectProgress, QString> subtaskProgressProvider{
    QStringLiteral("subtaskProgressProvider"), [](Ref ref, const QString &parentId) {
        const toolkit::state::AsyncValue<repositories::ProjectProgress> server =
            ref.watch(tasks::parentTaskCountsProvider(parentId));
        // A failed fetch gives way to the lists; a refetch keeps the last counts meanwhile.
        if (server.hasValue() && !server.hasError())
            return server.value();
        repositories::ProjectProgress local;
        for (const Task &t : tasks::tasksOf(ref.watch(tasks::tasksProvider)))
            if (t.parentId == parentId)
                ++local.total;
        // Completed subtasks count towards both numbers: 2 open and 3 completed give 3 of 5.
        for (const Task &t : tasks::tasksOf(ref.watch(tasks::completedTasksProvider)))
            if (t.parentId == parentId) {
                ++local.done;
                ++local.total;
            }
        return local;
    }};

// Without subtasks the result is 0 rather than a division by zero. The casts keep the fraction, so
// 3 of 4 gives 0.75.
double progressFraction(const repositories::ProjectProgress &progress)
{
    return progress.total > 0 ? double(progress.done) / double(progress.total) : 0.0;
}

// The first test matters for a task without subtasks, where 0 equals 0 but nothing has been done.
bool allSubtasksDone(const repositories::ProjectProgress &progress)
{
    return progress.total > 0 && progress.done == progress.total;
}

} // namespace task_detail
