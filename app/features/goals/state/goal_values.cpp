/*
 * Gives goals their wording, colours, icons and progress numbers. Labels and fractions branch on
 * the goal's type string and count a missing value as 0, while unknown types and statuses get a
 * fallback. Numbers pass through formatGoalNumber into formatFixedTrimmed, and day counts come
 * from daysUntil, so labels, colours and the goal page agree on both. Nothing is stored apart from
 * the fixed table of types.
 */
#include "app/features/goals/state/goal_values.h"

#include "app/components/overlay/state/count_phrase.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace goals {

namespace {

constexpr char32_t kFlagIcon = 0xF07B;

double valueOr0(const std::optional<double> &value)
{
    return value.value_or(0.0);
}

QString daysText(qint64 days, const char *suffix)
{
    return QString::number(days) + QLatin1String(suffix);
}

} // namespace

const QList<GoalType> &goalTypes()
{
    // Built on first use and shared from then on, so the returned reference stays valid. A type
    // added here also needs branches in goalProgressFraction and goalStatusLabel, or its progress
    // stays at 0 and its label empty until it is completed.
    static const QList<GoalType> types = {
        {QStringLiteral("binary"), QStringLiteral("Yes / No"), QStringLiteral("Done or not done"), 0xE15A},
        {QStringLiteral("currency"), QStringLiteral("Money"), QStringLiteral("Track a financial target"), 0xE0B2},
        {QStringLiteral("numeric"), QStringLiteral("Count"), QStringLiteral("Track a numeric target"), 0xE640},
        {QStringLiteral("percentage"), QStringLiteral("Percentage"), QStringLiteral("Track 0-100%"), 0xF0547},
        {QStringLiteral("deadline"), QStringLiteral("Deadline"), QStringLiteral("Countdown to a date"), 0xE23E},
    };
    return types;
}

QString goalTypeLabel(const QString &type)
{
    for (const GoalType &known : goalTypes())
        if (known.value == type)
            return known.label;
    return type;
}

char32_t goalTypeIcon(const QString &type)
{
    for (const GoalType &known : goalTypes())
        if (known.value == type)
            return known.icon;
    return kFlagIcon;
}

QString goalStatusName(const QString &status)
{
    if (status == QLatin1String("not_started"))
        return QStringLiteral("Not started");
    if (status == QLatin1String("active"))
        return QStringLiteral("Active");
    if (status == QLatin1String("on_hold"))
        return QStringLiteral("On hold");
    if (status == QLatin1String("abandoned"))
        return QStringLiteral("Abandoned");
    // An unlisted status, "completed" included, comes back as it was given.
    return status;
}

QString goalTargetUnitLabel(const QString &type)
{
    if (type == QLatin1String("binary"))
        return QStringLiteral("Y/N");
    if (type == QLatin1String("currency"))
        return QStringLiteral("Amount");
    if (type == QLatin1String("numeric"))
        return QStringLiteral("Count");
    if (type == QLatin1String("percentage"))
        return QStringLiteral("Percent");
    if (type == QLatin1String("deadline"))
        return QStringLiteral("Date");
    return type;
}

QColor goalStatusColor(const theme::AppColors &colors, const QString &status, bool completed)
{
    if (completed || status == QLatin1String("completed"))
        return colors.green;
    if (status == QLatin1String("not_started") || status == QLatin1String("abandoned"))
        return colors.textFaint;
    if (status == QLatin1String("active"))
        return colors.slate;
    if (status == QLatin1String("on_hold"))
        return colors.amber;
    return colors.textMuted;
}

QColor goalStatusPickerColor(const theme::AppColors &colors, const QString &status)
{
    return status == QLatin1String("not_started") ? colors.textMuted : goalStatusColor(colors, status);
}

QString subgoalCountText(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 sub-goal") : QString::number(count) + QStringLiteral(" sub-goals");
}

bool goalShowsProgress(const models::Goal &goal)
{
    return goal.goalType != QLatin1String("binary") && !goal.completedAt;
}

double goalProgressFraction(const models::Goal &goal, const Timestamp &now)
{
    if (goal.completedAt)
        return 1.0;
    const QString &type = goal.goalType;
    if (type == QLatin1String("currency") || type == QLatin1String("numeric")) {
        const double target = valueOr0(goal.targetValue);
        // A zero target would divide by zero, so it reads as no progress.
        if (target == 0)
            return 0.0;
        return std::clamp(valueOr0(goal.currentValue) / target, 0.0, 1.0);
    }
    if (type == QLatin1String("percentage"))
        return std::clamp(valueOr0(goal.currentValue) / 100.0, 0.0, 1.0);
    if (type == QLatin1String("deadline")) {
        if (!goal.targetDate)
            return 0.0;
        // Without a start date the countdown runs from the goal's creation.
        const Timestamp start = goal.startDate.value_or(goal.createdAt);
        const std::int64_t micros = 1'000'000;
        const std::int64_t span =
            (goal.targetDate->microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / micros;
        // Less than a second between start and target, or a target before the start, counts as
        // fully elapsed, which also keeps a zero span out of the division below. Otherwise a span
        // of 864,000 seconds with 216,000 passed gives 0.25.
        if (span < 1)
            return 1.0;
        const std::int64_t passed = (now.microsecondsSinceEpoch() - start.microsecondsSinceEpoch()) / micros;
        return std::clamp(double(passed) / double(span), 0.0, 1.0);
    }
    return 0.0;
}

QString goalStatusLabel(const models::Goal &goal, const Timestamp &now)
{
    if (goal.completedAt)
        return QStringLiteral("Completed");
    const QString &type = goal.goalType;
    if (type == QLatin1String("binary")) {
        if (goal.status == QLatin1String("not_started") || goal.status == QLatin1String("on_hold")
            || goal.status == QLatin1String("abandoned"))
            return goalStatusName(goal.status);
        return QStringLiteral("In progress");
    }
    // Both amounts use the compact form: a currency goal at 12500 of 50000 without a unit reads
    // "$12.5k / $50k".
    const QString current = formatGoalNumber(valueOr0(goal.currentValue), true);
    const QString target = formatGoalNumber(valueOr0(goal.targetValue), true);
    if (type == QLatin1String("currency")) {
        const QString unit = goal.unit.value_or(QStringLiteral("USD"));
        if (unit == QLatin1String("USD") || unit == QLatin1String("$"))
            return QLatin1Char('$') + current + QStringLiteral(" / $") + target;
        return current + QStringLiteral(" / ") + target + QLatin1Char(' ') + unit;
    }
    if (type == QLatin1String("numeric")) {
        const QString unit = goal.unit.value_or(QString());
        return current + QStringLiteral(" / ") + target + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    if (type == QLatin1String("percentage"))
        return formatGoalNumber(std::clamp(valueOr0(goal.currentValue), 0.0, 100.0)) + QLatin1Char('%');
    if (type == QLatin1String("deadline")) {
        if (!goal.targetDate)
            return QStringLiteral("No deadline");
        const qint64 days = daysUntil(*goal.targetDate, now);
        if (days < 0)
            return daysText(-days, "d overdue");
        if (days == 0)
            return QStringLiteral("Due today");
        return daysText(days, "d remaining");
    }
    return QString();
}

QColor goalProgressColor(const theme::AppColors &colors, double fraction)
{
    const QList<QColor> &steps = colors.greenScale;
    if (steps.isEmpty())
        return colors.green;
    const auto count = double(steps.size());
    // Steps count from 1: with five colours, 0.41 gives ceil(2.05) = 3, the third colour. Zero is
    // raised to the first step and anything above 1 is held at the last. NaN is replaced
    // beforehand, since clamp would let it through to an undefined conversion to an integer.
    const double at = std::isnan(fraction) ? 0.0 : std::ceil(fraction * count);
    const auto step = qsizetype(std::clamp(at, 1.0, count));
    return steps[step - 1];
}

QColor goalProgressTrackColor(const theme::AppColors &colors)
{
    QColor track = colors.text;
    track.setAlphaF(0.08f);
    return track;
}

QString goalDeadlineLabel(const Timestamp &date, const Timestamp &now)
{
    const qint64 days = daysUntil(date, now);
    if (days < 0)
        return daysText(-days, "d overdue");
    if (days == 0)
        return QStringLiteral("Due today");
    if (days == 1)
        return QStringLiteral("Due tomorrow");
    // Two to seven days read as a count; from the eighth day on the label is the date itself, such
    // as "Mar 5".
    if (days <= 7)
        return daysText(days, "d left");
    return shortMonthDay(LocalDate::of(date.toLocal()));
}

QColor goalDeadlineColor(const theme::AppColors &colors, const Timestamp &date, const Timestamp &now)
{
    const qint64 days = daysUntil(date, now);
    if (days < 0)
        return colors.accent;
    // Today and the next three days share amber; day 4 is the first in the plain colour.
    if (days <= 3)
        return colors.amber;
    return colors.textSecondary;
}

// Counts calendar days in local time, not spans of 24 hours: from 23:00 to 01:00 the next morning
// is 1 day. A negative result means the date has passed, and the labels and colours depend on that
// sign.
qint64 daysUntil(const Timestamp &date, const Timestamp &now)
{
    return LocalDate::of(now.toLocal()).daysUntil(LocalDate::of(date.toLocal()));
}

QString formatFixedTrimmed(int decimals, double value, bool grouped)
{
    const QString written = QString::number(value, 'f', decimals);
    const qsizetype point = written.indexOf(QLatin1Char('.'));
    // With 0 decimals there is no point to split at, and the text returns as written, without
    // grouping.
    if (point < 0)
        return written;
    QString whole = written.left(point);
    QString fraction = written.mid(point + 1);
    // Trailing zeros go, and the point with them when no digit is left: 12.50 becomes 12.5 and
    // 3.00 becomes 3.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString sign;
    // The sign comes off before grouping: the "-0" of -0.5 would parse as 0 and lose its minus.
    if (whole.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        whole = whole.mid(1);
    }
    if (grouped) {
        bool read = false;
        const qlonglong digits = whole.toLongLong(&read);
        // A whole part too long for a qlonglong does not parse and stays ungrouped.
        if (read)
            whole = overlay::formatThousands(digits);
    }
    return sign + whole + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

QString formatGoalNumber(double value, bool compact, bool grouped)
{
    // NaN and both infinities have no digits to format, so they read as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (compact) {
        // The thresholds test the size without the sign, so -12500 is shortened too, to "-12.5k".
        // From a million up the text ends in M, from 10,000 in k; smaller values keep up to two
        // decimals.
        if (std::abs(value) >= 1'000'000)
            return formatFixedTrimmed(1, value / 1'000'000) + QLatin1Char('M');
        if (std::abs(value) >= 10'000)
            return formatFixedTrimmed(1, value / 1'000) + QLatin1Char('k');
    }
    return formatFixedTrimmed(2, value, grouped);
}

QString formatRoundedGrouped(double value)
{
    return formatGoalNumber(std::round(value));
}

QString monthLabel(int month)
{
    // The year and day only complete a valid date and do not show. The month name follows the
    // application's default locale.
    return QLocale().toString(QDate(2024, month, 1), QStringLiteral("MMM"));
}

QString shortMonthDay(const LocalDate &date)
{
    return monthLabel(date.month()) + QLatin1Char(' ') + QString::number(date.day());
}

std::optional<GoalDeletionText> describeGoalDeletion(qint64 linkedTasks, qint64 milestones)
{
    QStringList phrases;
    if (milestones > 0)
        phrases.append(overlay::pluralize(milestones, QStringLiteral("milestone"))
                       + (milestones == 1 ? QStringLiteral(" becomes a top-level goal")
                                          : QStringLiteral(" become top-level goals")));
    if (linkedTasks > 0)
        phrases.append(overlay::pluralize(linkedTasks, QStringLiteral("linked task"))
                       + (linkedTasks == 1 ? QStringLiteral(" is unlinked") : QStringLiteral(" are unlinked")));
    // With neither milestones nor tasks there is no consequence to describe, so none is returned.
    // Counts that could not be read are a different case, worded by uncountedDeletionText.
    if (phrases.isEmpty())
        return std::nullopt;
    return GoalDeletionText{
        QStringLiteral("Delete goal?"),
        QStringLiteral("Nothing else is deleted: its ") + phrases.join(QStringLiteral(" and "))
            + QStringLiteral(". Anything else linked to it is unlinked too. The goal and its progress "
                             "log cannot be brought back.")};
}

} // namespace goals
