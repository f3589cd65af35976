#pragma once
// A title's parse in one line, so that a table of cases reads like what a person would check:
// the cleaned title, "on" a named day or "~" an unnamed one, "at" a named time, the further
// days, the deadline, the repeat rule, the priority and the warnings.

#include "app/features/quick_add/core/title_parsing.h"

#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace quick_add_testing {

using quick_add::LocalDate;
using quick_add::LocalDateTime;

inline LocalDateTime at(int y, int m, int d, int h = 0, int mi = 0)
{
    return LocalDateTime(LocalDate(y, m, d), h, mi, 0);
}

// A Wednesday morning, the tables' clock.
inline const LocalDateTime kNow = at(2026, 3, 11, 10, 15);

inline QString two(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

inline QString clock(const LocalDateTime &t)
{
    return two(t.hour) + QLatin1Char(':') + two(t.minute);
}

inline QString describeRule(const quick_add::ParsedRecurrence &r)
{
    QString text = models::enumNameText(r.frequency);
    if (r.interval != 1)
        text += QLatin1Char('/') + QString::number(r.interval);
    if (r.weekdays) {
        QStringList days;
        for (const int d : *r.weekdays)
            days << QString::number(d);
        text += QStringLiteral(" on ") + days.join(QLatin1Char(','));
    }
    if (r.monthDay)
        text += QStringLiteral(" day ") + QString::number(*r.monthDay);
    if (r.monthWeek)
        text += QStringLiteral(" week ") + QString::number(*r.monthWeek);
    if (r.startDate)
        text += QStringLiteral(" from ") + r.startDate->toKey();
    if (r.endDate)
        text += QStringLiteral(" until ") + r.endDate->toKey();
    if (r.timeOfDay)
        text += QStringLiteral(" at ") + two(r.timeOfDay->hour) + QLatin1Char(':')
                + two(r.timeOfDay->minute);
    return text;
}

inline QString describe(const quick_add::ParsedTitle &p)
{
    QStringList parts;
    parts << QLatin1Char('\'') + p.cleanedTitle + QLatin1Char('\'');
    if (p.date) {
        QString when = (p.dateNamed ? QStringLiteral("on ") : QStringLiteral("~")) + p.date->date.toKey();
        if (p.timeNamed)
            when += QStringLiteral(" at ") + clock(*p.date);
        parts << when;
    }
    if (!p.dates.isEmpty()) {
        QStringList days;
        for (const LocalDateTime &d : p.dates)
            days << d.date.toKey() + (p.timeNamed ? QLatin1Char(' ') + clock(d) : QString());
        parts << QStringLiteral("also ") + days.join(QLatin1Char(','));
    }
    if (p.deadline)
        parts << QStringLiteral("by ") + p.deadline->toKey();
    if (p.recurrence)
        parts << QStringLiteral("every ") + describeRule(*p.recurrence);
    if (p.priority)
        parts << QLatin1Char('!') + models::enumNameText(*p.priority);
    for (const auto w : p.warnings)
        parts << QStringLiteral("warn ") + models::enumNameText(w);
    return parts.join(QStringLiteral(" | "));
}

} // namespace quick_add_testing
