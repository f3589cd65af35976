/*
 * Turns the picker's enums and reports into text, and maps a concrete time or duration back to the
 * chip that stands for it. The functions keep no state; `describe` writes the fields in a fixed
 * order, so two reports can be compared as strings.
 */
#include "app/components/schedule/state/schedule_change.h"

#include <QStringList>

namespace schedule {

namespace {

QString named(const char *type, const char *value)
{
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(value);
}

QString listText(const QList<qint64> &values)
{
    QStringList parts;
    for (qint64 v : values)
        parts << QString::number(v);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

QString toString(TimePreset preset)
{
    // Indexed by the enumerator's value, so the names must keep the enum's order and length: noon
    // is 2 and gives "TimePreset.noon". A new enumerator without a name here would read past the
    // array. The tables below work the same way.
    static const char *const names[] = {"none", "morning", "noon", "evening", "custom"};
    return named("TimePreset", names[int(preset)]);
}

QString toString(DurationPreset preset)
{
    static const char *const names[] = {"none", "fifteenMin", "thirtyMin", "oneHour", "twoHours", "custom"};
    return named("DurationPreset", names[int(preset)]);
}

QString toString(MonthAnchor anchor)
{
    return named("MonthAnchor", anchor == MonthAnchor::day ? "day" : "weekday");
}

QString toString(EndCondition condition)
{
    static const char *const names[] = {"never", "afterCount", "onDate"};
    return named("EndCondition", names[int(condition)]);
}

// Only an exact match picks a named chip: 9:00 is morning, 9:01 is custom. It never returns none,
// so a caller without a time must set that itself.
TimePreset timePresetOf(TimeOfDay time)
{
    if (time == TimeOfDay{9, 0})
        return TimePreset::morning;
    if (time == TimeOfDay{12, 0})
        return TimePreset::noon;
    if (time == TimeOfDay{17, 0})
        return TimePreset::evening;
    return TimePreset::custom;
}

// Like the time's, this never returns none: 45 minutes, or 0, is custom.
DurationPreset durationPresetOf(qint64 minutes)
{
    switch (minutes) {
    case 15:
        return DurationPreset::fifteenMin;
    case 30:
        return DurationPreset::thirtyMin;
    case 60:
        return DurationPreset::oneHour;
    case 120:
        return DurationPreset::twoHours;
    default:
        return DurationPreset::custom;
    }
}

QString describe(const ScheduleChange &change)
{
    QStringList parts;
    // The parentheses are needed, as + binds tighter than ?:. Unset optionals read "none", while
    // an empty offset list reads "[]".
    parts << QStringLiteral("day: ") + (change.day ? change.day->toKey() : QStringLiteral("none"));
    parts << QStringLiteral("dueAt: ") + (change.dueAt ? change.dueAt->toString() : QStringLiteral("none"));
    parts << QStringLiteral("hasTime: ") + (change.hasTime ? QStringLiteral("true") : QStringLiteral("false"));
    parts << QStringLiteral("durationMinutes: ")
                 + (change.durationMinutes ? QString::number(*change.durationMinutes) : QStringLiteral("none"));
    parts << QStringLiteral("recurrence: ")
                 + (change.recurrence ? models::toString(*change.recurrence) : QStringLiteral("none"));
    parts << QStringLiteral("reminderOffsets: ") + listText(change.reminderOffsets);
    parts << QStringLiteral("cleared: ") + (change.cleared ? QStringLiteral("true") : QStringLiteral("false"));
    return QStringLiteral("ScheduleChange(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace schedule
