/*
 * Turns the gap between two instants into a short label, using elapsed seconds for the first hour
 * and calendar days after that. Days come from toLocalTime, so labels follow the zone held by the
 * timezone service.
 */
#include "app/core/services/version_relative_time.h"

#include "app/core/services/timezone_service.h"

#include "toolkit/time/clock.h"
#include "toolkit/time/local_date.h"

#include <QLocale>

namespace services {

namespace {

toolkit::time::LocalDate localDayOf(const Timestamp &t)
{
    const Timestamp::Fields f = toLocalTime(t).fields();
    return {f.year, f.month, f.day};
}

} // namespace

QString formattedDateLabel(const Timestamp &time, const Timestamp &now)
{
    const toolkit::time::LocalDate day = localDayOf(time);
    QString text = QLocale().monthName(day.month(), QLocale::ShortFormat) + QLatin1Char(' ')
                   + QString::number(day.day());
    // Both years are read in the user's zone, so the year appears by the local calendar, not by
    // UTC.
    if (day.year() != localDayOf(now).year())
        text += QStringLiteral(", ") + QString::number(day.year());
    return text;
}

QString versionRelativeTimeLabel(const Timestamp &time, const Timestamp &now)
{
    // A time later than now gives a negative count and also reads "just now".
    const std::int64_t seconds = time.microsecondsUntil(now) / 1'000'000;
    if (seconds < 60)
        return QStringLiteral("just now");
    if (seconds < 60 * 60)
        return QString::number(seconds / 60) + QStringLiteral("m ago");
    // From 23:30 to 01:00 is 5400 s, past the minutes branch, but daysBack is 1, so the label is
    // "1d ago".
    const std::int64_t daysBack = localDayOf(time).daysUntil(localDayOf(now));
    if (daysBack <= 0)
        return QString::number(seconds / 3600) + QStringLiteral("h ago");
    if (daysBack <= 6)
        return QString::number(daysBack) + QStringLiteral("d ago");
    return formattedDateLabel(time, now);
}

QString versionRelativeTimeLabel(const Timestamp &time)
{
    return versionRelativeTimeLabel(time, toolkit::time::clock().now());
}

} // namespace services
