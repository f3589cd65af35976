/*
 * Turns days and moments into display text. Day labels are chosen by the whole-day distance from
 * today, and moments are first converted to the user's local day, so midnight counts and not 24
 * hours. Month and weekday names come from formatting a sample date in the default locale, while
 * words such as "Today" are fixed English.
 */
#include "app/components/dates/state/day_labels.h"

#include "app/core/services/timezone_service.h"
#include "toolkit/time/today.h"

#include <QDate>
#include <QLocale>

namespace dates {

std::int64_t daysFromToday(const LocalDate &day, const LocalDate &today)
{
    return today.daysUntil(day);
}

QString weekdayName(int weekday)
{
    // 1 January 2024 was a Monday, so the day of the month equals the weekday number: 5 gives
    // Friday. The range isn't checked: 0 makes an invalid date and an empty name, 8 gives Monday
    // again.
    return QLocale().toString(QDate(2024, 1, weekday), QStringLiteral("dddd"));
}

QString weekdayShortName(int weekday)
{
    return QLocale().toString(QDate(2024, 1, weekday), QStringLiteral("ddd"));
}

QString monthLabel(int month)
{
    // The first exists in every month, so any month from 1 to 12 makes a valid date.
    return QLocale().toString(QDate(2024, month, 1), QStringLiteral("MMM"));
}

QString monthName(int month)
{
    return QLocale().toString(QDate(2024, month, 1), QStringLiteral("MMMM"));
}

QString longDateLabel(const LocalDate &day, int currentYear)
{
    QString text = weekdayShortName(day.weekday()) + QStringLiteral(", ") + monthLabel(day.month())
                   + QLatin1Char(' ') + QString::number(day.day());
    if (day.year() != currentYear)
        text += QStringLiteral(", ") + QString::number(day.year());
    return text;
}

QString longDateLabel(const LocalDate &day)
{
    return longDateLabel(day, toolkit::time::cachedToday().year());
}

QString formatMonthDayYear(const LocalDate &day)
{
    return monthLabel(day.month()) + QLatin1Char(' ') + QString::number(day.day()) + QStringLiteral(", ")
           + QString::number(day.year());
}

QString formattedDateLabel(const LocalDate &day, int currentYear)
{
    QString text = monthLabel(day.month()) + QLatin1Char(' ') + QString::number(day.day());
    if (day.year() != currentYear)
        text += QStringLiteral(", ") + QString::number(day.year());
    return text;
}

QString relativeDayLabel(const LocalDate &day, const LocalDate &today)
{
    const std::int64_t n = daysFromToday(day, today);
    if (n == 0)
        return QStringLiteral("Today");
    if (n == 1)
        return QStringLiteral("Tomorrow");
    if (n == -1)
        return QStringLiteral("Yesterday");
    // Stops at 6, because a day 7 ahead has today's weekday and its name would be ambiguous; it
    // gets the date instead.
    if (n >= 2 && n <= 6)
        return weekdayName(day.weekday());
    if (n <= -2 && n >= -6)
        return QString::number(-n) + QStringLiteral(" days ago");
    return formattedDateLabel(day, today.year());
}

LocalDate dueDay(const Timestamp &due, bool hasTime)
{
    // A date without a time must not shift with the zone. Stored as 5 March 00:00 UTC and read
    // five hours behind UTC, it stays 5 March, while a timed one falls on 4 March at 19:00.
    return hasTime ? LocalDate::of(services::toLocalTime(due)) : LocalDate::of(due.toUtc());
}

QString dueDateLabel(const std::optional<Timestamp> &due, bool hasTime, const LocalDate &today)
{
    if (!due)
        return {};
    QString label = relativeDayLabel(dueDay(*due, hasTime), today);
    if (hasTime)
        label += QStringLiteral(", ") + services::formatLocalClockTime(*due);
    return label;
}

bool isOverdue(const std::optional<Timestamp> &due, bool hasTime, const LocalDate &today)
{
    // Compares days, not moments: something due at 9:00 today isn't overdue at 17:00. No due date
    // gives false.
    return due && dueDay(*due, hasTime) < today;
}

QString relativeTimeLabel(const Timestamp &moment, const Timestamp &now)
{
    const LocalDate day = LocalDate::of(services::toLocalTime(moment));
    const LocalDate today = LocalDate::of(services::toLocalTime(now));
    // The day is decided before the minutes: 23:50 seen at 00:10 reads "Yesterday", not "20m ago".
    if (day != today)
        return relativeDayLabel(day, today);
    // Microseconds to whole minutes, rounded toward zero: 59 min 59 s gives 59, and 90 minutes
    // later become "1h ago". A moment later today gives zero or less, hence "Just now".
    const std::int64_t minutes = moment.microsecondsUntil(now) / 60'000'000;
    if (minutes < 1)
        return QStringLiteral("Just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m ago");
    return QString::number(minutes / 60) + QStringLiteral("h ago");
}

QString relativeEditTime(const Timestamp &moment, const Timestamp &now)
{
    const LocalDate day = LocalDate::of(services::toLocalTime(moment));
    const LocalDate today = LocalDate::of(services::toLocalTime(now));
    const std::int64_t days = daysFromToday(day, today);
    if (days == 0) {
        const std::int64_t ago = moment.microsecondsUntil(now);
        if (ago < 0) {
            // Tolerates a moment slightly ahead of `now`: 5 minutes ahead is 300,000,000 µs, under
            // the limit of 360,000,000, and reads "just now"; exactly 6 minutes gives the date.
            if (-ago < 6 * 60'000'000LL)
                return QStringLiteral("just now");
            return formattedDateLabel(day, today.year());
        }
        const std::int64_t minutes = ago / 60'000'000;
        if (minutes < 1)
            return QStringLiteral("just now");
        if (minutes < 60)
            return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" minute ago")
                                                            : QStringLiteral(" minutes ago"));
        const std::int64_t hours = minutes / 60;
        return QString::number(hours)
               + (hours == 1 ? QStringLiteral(" hour ago") : QStringLiteral(" hours ago"));
    }
    if (days == -1)
        return QStringLiteral("yesterday");
    if (days <= -2 && days >= -6)
        return QString::number(-days) + QStringLiteral(" days ago");
    // Future days land here too, so tomorrow shows its date, unlike in relativeDayLabel().
    return formattedDateLabel(day, today.year());
}

QString formatTimeRange(const Timestamp &start, const std::optional<Timestamp> &end)
{
    QString text = services::formatClockTime(start);
    // The end isn't compared with the start, and no day is shown: 23:00 to 01:00 prints just those
    // two times.
    if (end)
        text += QStringLiteral(" - ") + services::formatClockTime(*end);
    return text;
}

} // namespace dates
