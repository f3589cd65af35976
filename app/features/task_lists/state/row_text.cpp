/*
 * Turns a task's fields into the English phrases that a row shows or speaks. recurrenceSummary
 * picks its wording by interval and frequency and leaves the weekly and monthly detail to two
 * local helpers. detailLabels combines that sentence with the due and completion labels, and
 * detailLineEmpty then works from the finished labels and the task. Functions whose wording
 * depends on the current day take it as an argument, so the caller decides which day counts as
 * today.
 */
#include "app/features/task_lists/state/row_text.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/task_views/task_views_module.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace task_lists {

using models::RecurrenceFrequency;
using models::TaskPriority;

namespace {

// Gives an empty string for none, so both callers test for none before they add a priority phrase.
QString priorityWord(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return QStringLiteral("High");
    case TaskPriority::medium:
        return QStringLiteral("Medium");
    case TaskPriority::low:
        return QStringLiteral("Low");
    case TaskPriority::none:
        break;
    }
    return {};
}

// Converts to local time before cutting off the clock, so a completion close to midnight counts
// for the user's own day.
LocalDate localDayOf(const Timestamp &t)
{
    return LocalDate::of(services::toLocalTime(t));
}

QString monthlySuffix(const Task &task)
{
    const QList<qint64> weekdays = task.recurrenceWeekdays.value_or(QList<qint64>());
    // The week form wins over the day of the month, but it needs exactly one weekday. With none or
    // several, the code falls through to recurrenceMonthDay.
    if (task.recurrenceMonthWeek && weekdays.size() == 1) {
        const qint64 week = *task.recurrenceMonthWeek;
        const QString which = week == -1 ? QStringLiteral("last") : ordinalSuffix(week);
        // Stored weekdays start at 0 for Monday, one less than weekdayName expects. Week 2 with
        // weekday 0 gives " on the 2nd Monday", and week -1 with weekday 4 gives " on the last
        // Friday".
        return QStringLiteral(" on the ") + which + QLatin1Char(' ')
             + dates::weekdayName(int(weekdays.first()) + 1);
    }
    if (task.recurrenceMonthDay)
        return QStringLiteral(" on the ") + ordinalSuffix(*task.recurrenceMonthDay);
    return {};
}

QString weeklySummary(const Task &task)
{
    QList<qint64> days = task.recurrenceWeekdays.value_or(QList<qint64>());
    if (days.isEmpty())
        return QStringLiteral("Weekly");
    // std::unique removes only adjacent duplicates, so the sort must come first: {2, 0, 2} becomes
    // {0, 2}. The size checks below then count distinct days.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.size() == 7)
        return QStringLiteral("Daily");
    // 5 and 6 are Saturday and Sunday. Five distinct days without either of them must be Monday to
    // Friday.
    const bool weekend = days.contains(5) || days.contains(6);
    if (days.size() == 5 && !weekend)
        return QStringLiteral("Weekdays");
    // This comparison depends on order and works because the days are already sorted.
    if (days == QList<qint64>{5, 6})
        return QStringLiteral("Weekends");
    QStringList names;
    for (const qint64 d : days)
        names << dates::weekdayShortName(int(d) + 1);
    return QStringLiteral("Every ") + names.join(QStringLiteral(", "));
}

} // namespace

QString taskSemanticsLabel(const Task &task, bool completedRow, bool selectionMode, bool selected,
                           const LocalDate &today)
{
    QStringList parts;
    parts << QStringLiteral("Task: ") + services::mentionPlainText(task.title);
    if (task.priority != TaskPriority::none)
        parts << QStringLiteral("Priority: ") + priorityWord(task.priority);
    if (task.dueDate)
        parts << QStringLiteral("Due: ") + dates::dueDateLabel(task.dueDate, task.hasDueTime, today);
    // Either sign is enough: a completion time on the task, or a row drawn as completed.
    parts << ((task.completedAt || completedRow) ? QStringLiteral("Completed")
                                                 : QStringLiteral("Not completed"));
    if (selectionMode)
        parts << (selected ? QStringLiteral("Selected") : QStringLiteral("Not selected"));
    return parts.join(QStringLiteral(", "));
}

QString checkboxSpokenLabel(bool completed, TaskPriority priority)
{
    QString label = completed ? QStringLiteral("Completed") : QStringLiteral("Not completed");
    label += QStringLiteral(" task");
    if (priority != TaskPriority::none)
        label += QStringLiteral(", ") + priorityWord(priority).toLower() + QStringLiteral(" priority");
    label += QStringLiteral(". Double tap to ");
    label += completed ? QStringLiteral("Mark as incomplete") : QStringLiteral("Mark as complete");
    label += QLatin1Char('.');
    return label;
}

QString ordinalSuffix(qint64 n)
{
    // In C++ the remainder of a negative number is negative or zero, so 100 is added and the
    // remainder taken again to stay within 0 to 99.
    const qint64 lastTwo = ((n % 100) + 100) % 100;
    const char *suffix = "th";
    // 11, 12 and 13 keep "th" whatever their last digit: 111 has 11 as its last two digits and
    // gives "111th", while 121 has 21 and gives "121st".
    if (lastTwo < 11 || lastTwo > 13) {
        switch (((n % 10) + 10) % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString recurrenceSummary(const Task &task)
{
    if (!task.isRecurring || !task.recurrenceFrequency)
        return {};
    // A missing interval counts as 1 and so gets the short wording.
    const qint64 n = task.recurrenceInterval.value_or(1);
    QString text;
    if (n == 1) {
        switch (*task.recurrenceFrequency) {
        case RecurrenceFrequency::daily:
            text = QStringLiteral("Daily");
            break;
        case RecurrenceFrequency::weekly:
            text = weeklySummary(task);
            break;
        case RecurrenceFrequency::monthly:
            text = QStringLiteral("Monthly") + monthlySuffix(task);
            break;
        case RecurrenceFrequency::yearly:
            text = QStringLiteral("Yearly");
            break;
        }
    } else {
        // Longer weekly intervals leave out the weekdays, but monthly ones keep their suffix: 2
        // weeks reads "Every 2 weeks", and 3 months on day 15 reads "Every 3 months on the 15th".
        text = QStringLiteral("Every ") + QString::number(n);
        switch (*task.recurrenceFrequency) {
        case RecurrenceFrequency::daily:
            text += QStringLiteral(" days");
            break;
        case RecurrenceFrequency::weekly:
            text += QStringLiteral(" weeks");
            break;
        case RecurrenceFrequency::monthly:
            text += QStringLiteral(" months") + monthlySuffix(task);
            break;
        case RecurrenceFrequency::yearly:
            text += QStringLiteral(" years");
            break;
        }
    }
    if (task.recurrenceScheduleType == models::RecurrenceScheduleType::relative)
        text += QStringLiteral(" after completion");
    return text;
}

models::DeadlineUrgency deadlineUrgency(const std::optional<Timestamp> &deadline, bool completed,
                                        const LocalDate &today)
{
    using models::DeadlineUrgency;
    if (!deadline)
        return DeadlineUrgency::none;
    if (completed)
        return DeadlineUrgency::normal;
    // The deadline's day is read in UTC, unlike the completion day in localDayOf. A deadline today
    // gives 0 and counts as approaching, as does 3; 4 is normal and -1 is past.
    const std::int64_t days = today.daysUntil(LocalDate::of(deadline->toUtc()));
    if (days < 0)
        return DeadlineUrgency::past;
    if (days <= 3)
        return DeadlineUrgency::approaching;
    return DeadlineUrgency::normal;
}

DetailLabels detailLabels(const Task &task, const TaskListContext *context, bool completedRow,
                          const LocalDate &today)
{
    DetailLabels labels;
    if (completedRow && task.completedAt && context && context->completedDay
        && localDayOf(*task.completedAt) == *context->completedDay)
        labels.completion = services::formatLocalClockTime(*task.completedAt);

    const std::optional<LocalDate> dueDay = task_views::taskDueDay(task);
    // A completion label implies that context and its completedDay are set, which makes the
    // dereference below valid. The due date is added only if it differs from the completion day.
    if (labels.completion) {
        if (dueDay && context && *dueDay != *context->completedDay)
            labels.due = QStringLiteral("Due ") + dates::relativeDayLabel(*dueDay, today);
    } else if (task.dueDate) {
        // In a list of the task's own due day, only the clock time is left to say. Without a due
        // time the label stays unset, which lets the repeat rule appear below.
        if (context && context->day && dueDay == context->day) {
            if (task.hasDueTime)
                labels.due = services::formatLocalClockTime(*task.dueDate);
        } else {
            labels.due = dates::dueDateLabel(task.dueDate, task.hasDueTime, today);
        }
    }
    if (!labels.due) {
        const QString repeat = recurrenceSummary(task);
        if (!repeat.isEmpty())
            labels.repeat = repeat;
    }
    // Needs a visible due label as well as an earlier due day; a task due today is not overdue.
    labels.overdue = labels.due && !completedRow && !task.completedAt && dueDay && *dueDay < today;
    return labels;
}

bool detailLineEmpty(const Task &task, const DetailLabels &labels, bool hasSubtasks, bool hasTags)
{
    // Uses the excerpt and not the raw text, so a description of nothing but white space counts as
    // absent.
    const bool hasDescription = !descriptionExcerpt(task.description).isEmpty();
    return !task.deadline && !labels.completion && !labels.due && !task.isRecurring
        && task.reminderOffsets.isEmpty() && !hasDescription && !hasSubtasks && !hasTags
        && !task.parentId;
}

QString itemCountLabel(qsizetype count)
{
    if (count == 0)
        return {};
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

QString descriptionExcerpt(const std::optional<QString> &description)
{
    if (!description)
        return {};
    const QString trimmed = description->trimmed();
    if (trimmed.isEmpty())
        return {};
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Links are replaced before white space is collapsed, so breaks inside their labels collapse
    // too. The last trim removes a space that a label may leave at either end.
    return services::mentionLinksToPlainText(trimmed).replace(spaces, QStringLiteral(" ")).trimmed();
}

} // namespace task_lists
