/*
 * Works out the detail line of a task's card: cardDetailLine gathers chips in a fixed order of
 * deadline, due date, repeat, duration and tags, and the other functions supply their texts, the
 * due tone and whether the task's place needs showing. The caller passes today in, so labels and
 * tones in one line are judged against the same day.
 */
#include "app/features/task_lists/state/card_detail_line.h"

#include "app/components/dates/state/day_labels.h"
#include "app/features/task_views/task_views_module.h"

namespace task_lists {

// 45 gives "45m", 120 gives "2h" and 95 gives "1h 35m"; a missing, zero or negative duration gives
// an empty string.
QString formatDurationMinutes(const Task &task)
{
    if (!task.durationMinutes || *task.durationMinutes <= 0)
        return {};
    const qint64 m = *task.durationMinutes;
    const qint64 h = m / 60;
    const qint64 r = m % 60;
    if (h == 0)
        return QString::number(r) + QLatin1Char('m');
    if (r == 0)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QStringLiteral("h ") + QString::number(r) + QLatin1Char('m');
}

std::optional<QString> taskRowDateLabel(const TaskListContext *context, const Task &task, const LocalDate &today)
{
    // The row's own rule for an open row.
    return detailLabels(task, context, false, today).due;
}

std::optional<QString> taskRowRepeatLabel(const Task &task)
{
    if (!task.isRecurring)
        return std::nullopt;
    const QString summary = recurrenceSummary(task);
    if (summary.isEmpty())
        return std::nullopt;
    return summary;
}

// The project decides before the area: a task with a project is compared by project alone, even if
// its area matches the context. With neither, only the inbox makes the place redundant.
bool taskLocationRedundant(const TaskListContext *context, const Task &task)
{
    if (!context)
        return false;
    if (task.projectId)
        return context->projectId == task.projectId;
    if (task.areaId)
        return context->areaId == task.areaId;
    return context->isInbox;
}

DueTone dueDateTone(const Task &task, const LocalDate &today)
{
    const std::optional<LocalDate> day = task_views::taskDueDay(task);
    if (!day)
        return DueTone::other;
    // Tested before completion, so a completed task due today still gets the today tone, while one
    // due yesterday falls through to other.
    if (*day == today)
        return DueTone::today;
    if (*day < today && !task.completedAt)
        return DueTone::overdue;
    return DueTone::other;
}

CardDetailLine cardDetailLine(const TaskListContext *context, const Task &task, const QStringList &tags,
                              const LocalDate &today)
{
    CardDetailLine line;
    const std::optional<QString> date = taskRowDateLabel(context, task, today);
    if (task.deadline) {
        CardChip chip{CardChip::Kind::deadline};
        chip.urgency = task.completedAt ? models::DeadlineUrgency::none
                                        : deadlineUrgency(task.deadline, false, today);
        // The day is read from the deadline in UTC, not from its local time.
        chip.text = dates::relativeDayLabel(LocalDate::of(task.deadline->toUtc()), today);
        chip.icon = chip.urgency == models::DeadlineUrgency::past || chip.urgency == models::DeadlineUrgency::approaching
                        ? kCardDeadlineUrgentGlyph
                        : kCardDeadlineGlyph;
        line.chips.append(chip);
    }
    if (date) {
        CardChip chip{CardChip::Kind::due};
        chip.text = *date;
        chip.tone = dueDateTone(task, today);
        line.chips.append(chip);
    }
    // Without a date or a summary, the chip is still added with its icon alone.
    if (task.isRecurring) {
        CardChip chip{CardChip::Kind::repeat};
        chip.icon = kCardRepeatGlyph;
        // With a date chip the icon says it alone.
        if (!date)
            chip.text = taskRowRepeatLabel(task).value_or(QString());
        line.chips.append(chip);
    }
    // Same bound as in formatDurationMinutes, so this chip never has an empty text.
    if (task.durationMinutes && *task.durationMinutes >= 1) {
        CardChip chip{CardChip::Kind::duration};
        chip.icon = kCardTimerGlyph;
        chip.text = formatDurationMinutes(task);
        line.chips.append(chip);
    }
    // Five tags yield the first three; mid() copes with shorter lists.
    for (const QString &tag : tags.mid(0, 3)) {
        CardChip chip{CardChip::Kind::tag};
        chip.text = tag;
        line.chips.append(chip);
    }
    line.showsPlace = !taskLocationRedundant(context, task);
    return line;
}

} // namespace task_lists
