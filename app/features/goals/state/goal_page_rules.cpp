/*
 * Turns a goal record into the texts, ranges and choices its page shows, and keeps no state of its
 * own. The current day or time comes in as an argument. The goal's type string picks the branch:
 * countsValue and dollars answer the shared questions, while formatGoalNumber, daysUntil and
 * goalStatusLabel supply numbers, day counts and the fallback text. The two input checks give back
 * a message, or none when the text is accepted.
 */
#include "app/features/goals/state/goal_page_rules.h"

#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/value_entry/state/value_rules.h"
#include "app/features/goals/state/goal_values.h"

#include <algorithm>
#include <cmath>

namespace goals {

using toolkit::time::LocalDate;

namespace {

bool countsValue(const QString &type)
{
    return type == QLatin1String("currency") || type == QLatin1String("numeric");
}

// A goal without a unit counts as dollars. A false answer therefore means goal.unit holds a value,
// which formatProgressEntryValue relies on when it dereferences it.
bool dollars(const models::Goal &goal)
{
    const QString unit = goal.unit.value_or(QStringLiteral("USD"));
    return unit == QLatin1String("USD") || unit == QLatin1String("$");
}

} // namespace

QString quotedTitle(const QString &title)
{
    return QStringLiteral("\u201C") + title + QStringLiteral("\u201D");
}

// An id stays the same while its label follows the goal: an archived goal still gets "archive",
// labelled Unarchive. Whoever handles the id must look at the goal to know which way to go.
QList<GoalMenuItem> goalMenuItems(const models::Goal &goal)
{
    QList<GoalMenuItem> items;
    if (countsValue(goal.goalType))
        items.append({QStringLiteral("edit_target"), QStringLiteral("Edit target")});
    items.append({QStringLiteral("set_date"),
                  goal.targetDate ? QStringLiteral("Change target date") : QStringLiteral("Set target date")});
    if (goal.targetDate)
        items.append({QStringLiteral("clear_date"), QStringLiteral("Clear target date")});
    items.append({QStringLiteral("cover_image"),
                  goal.coverImageUrl ? QStringLiteral("Change cover image") : QStringLiteral("Add cover image")});
    items.append({QStringLiteral("archive"), goal.archivedAt ? QStringLiteral("Unarchive") : QStringLiteral("Archive")});
    items.append(GoalMenuItem{});
    items.append({QStringLiteral("delete"), QStringLiteral("Delete"), true});
    return items;
}

std::optional<QString> validateTargetValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Enter a target value");
    const std::optional<double> value = value_entry::parseDecimal(text);
    if (!value)
        return QStringLiteral("Enter a number");
    // Zero is refused because progressValueTexts reads a target of 0 or less as no target and
    // shows "Set a target".
    if (*value <= 0)
        return QStringLiteral("Enter a value above 0");
    return std::nullopt;
}

std::optional<QString> coverAddressError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || image_viewer::isFetchableImageUrl(trimmed))
        return std::nullopt;
    return QStringLiteral("Enter a web address that starts with https://");
}

GoalDateRange goalDateRange(const std::optional<toolkit::time::Timestamp> &stored, const LocalDate &today)
{
    GoalDateRange range{LocalDate(2020, 1, 1), today.addDays(30), today.addDays(3650)};
    if (stored) {
        const LocalDate day = LocalDate::of(*stored);
        range.initial = day;
        // A stored day outside the usual span widens it, so the picker can always open on that
        // day: 1 May 2019 moves first back to itself.
        range.first = std::min(range.first, day);
        range.last = std::max(range.last, day);
    }
    return range;
}

int progressPercentShown(double fraction)
{
    // NaN needs its own test: both comparisons are false for it, and it would reach lround, whose
    // result is then unspecified.
    if (std::isnan(fraction) || fraction <= 0)
        return 0;
    if (fraction >= 1)
        return 100;
    // 0.996 rounds to 100 and is held at 99, so 100 never shows early; 0.004 rounds down to 0.
    return std::min(99, int(std::lround(fraction * 100)));
}

// Outside the deadline branch the large tone comes from complete; deadlines use completedAt
// instead. Binary and unknown types take their text from goalStatusLabel. A currency goal at 12500
// of 50000 in EUR gives "12.5k" and "/ 50k EUR".
ProgressValueTexts progressValueTexts(const models::Goal &goal, bool complete, const toolkit::time::Timestamp &now)
{
    ProgressValueTexts texts;
    texts.largeTone = complete ? ValueTone::completion : ValueTone::accent;
    const QString &type = goal.goalType;
    const double current = goal.currentValue.value_or(0);
    const double target = goal.targetValue.value_or(0);
    const QString unit = goal.unit.value_or(QString());
    if (type == QLatin1String("currency")) {
        texts.large = (dollars(goal) ? QStringLiteral("$") : QString()) + formatGoalNumber(current, true);
        if (target <= 0)
            texts.small = QStringLiteral("Set a target");
        else if (dollars(goal))
            texts.small = QStringLiteral("/ $") + formatGoalNumber(target, true);
        else
            texts.small = QStringLiteral("/ ") + formatGoalNumber(target, true) + QLatin1Char(' ') + unit;
    } else if (type == QLatin1String("numeric")) {
        texts.large = formatGoalNumber(current, true);
        texts.small = target <= 0 ? QStringLiteral("Set a target")
                                  : QStringLiteral("/ ") + formatGoalNumber(target, true)
                                        + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    } else if (type == QLatin1String("percentage")) {
        // 120 shows as 100 here, while formatProgressEntryValue leaves a log row at 120%.
        texts.large = formatGoalNumber(std::clamp(current, 0.0, 100.0));
        texts.small = QStringLiteral("%");
    } else if (type == QLatin1String("deadline")) {
        if (!goal.targetDate) {
            texts.large = QStringLiteral("No deadline set");
            texts.largeTone = ValueTone::muted;
            return texts;
        }
        const qint64 days = daysUntil(*goal.targetDate, now);
        const bool overdue = days < 0;
        // The sign goes into the wording, not the number: -1 gives "1" and "day overdue", 0 gives
        // "0" and "days remaining".
        texts.large = QString::number(std::abs(days));
        texts.small = (std::abs(days) == 1 ? QStringLiteral("day ") : QStringLiteral("days "))
                      + (overdue ? QStringLiteral("overdue") : QStringLiteral("remaining"));
        // Completion wins over lateness, so a completed goal keeps the completion tone even when
        // its date has passed.
        texts.largeTone = goal.completedAt ? ValueTone::completion : overdue ? ValueTone::accent : ValueTone::text;
        if (overdue && !goal.completedAt) {
            texts.smallTone = ValueTone::accent;
            texts.smallBold = true;
        }
    } else {
        texts.large = goalStatusLabel(goal, now);
    }
    return texts;
}

QString formatProgressEntryValue(const models::Goal &goal, double value)
{
    const QString n = formatGoalNumber(value);
    if (goal.goalType == QLatin1String("currency"))
        return dollars(goal) ? QStringLiteral("$") + n : n + QLatin1Char(' ') + *goal.unit;
    if (goal.goalType == QLatin1String("percentage"))
        return n + QLatin1Char('%');
    const QString unit = goal.unit.value_or(QString());
    return unit.isEmpty() ? n : n + QLatin1Char(' ') + unit;
}

double progressLogScale(const QList<double> &values, const std::optional<double> &target)
{
    // The result is always above 0, so it can serve as a divisor: values 40 and 120 with a target
    // of 100 give 120, while -5 alone without a target gives 1.
    double scale = std::max(0.0, target.value_or(0));
    for (double value : values)
        scale = std::max(scale, value);
    return scale > 0 ? scale : 1;
}

StatusStep statusStepOf(const models::Goal &goal, const QString &picked)
{
    // completedAt outranks the stored status. For a completed goal, picking active reopens it,
    // while picking on_hold is a plain update.
    const QString shown = goal.completedAt ? QStringLiteral("completed") : goal.status;
    if (picked == shown)
        return StatusStep::nothing;
    if (picked == QLatin1String("completed"))
        return StatusStep::complete;
    if (picked == QLatin1String("active") && goal.completedAt)
        return StatusStep::reopen;
    return StatusStep::update;
}

models::CreateGoalRequest revivalOf(const models::Goal &goal)
{
    // The fields are copied one by one, so a new goal field that a revival should bring back has
    // to be added here too.
    models::CreateGoalRequest request;
    request.id = goal.id;
    request.title = goal.title;
    request.description = goal.description;
    request.goalType = goal.goalType;
    request.status = goal.status;
    request.currentValue = goal.currentValue;
    request.targetValue = goal.targetValue;
    request.unit = goal.unit;
    request.targetDate = goal.targetDate;
    request.startDate = goal.startDate;
    request.parentGoalId = goal.parentGoalId;
    request.color = goal.color;
    request.coverImageUrl = goal.coverImageUrl;
    return request;
}

std::pair<QString, QString> uncountedDeletionText(const QString &title)
{
    return {QStringLiteral("Delete ") + quotedTitle(title) + QStringLiteral("?"),
            QStringLiteral("Its linked tasks could not be checked. Any sub-goals become top-level goals and any "
                           "linked tasks are unlinked; nothing else is deleted.")};
}

} // namespace goals
