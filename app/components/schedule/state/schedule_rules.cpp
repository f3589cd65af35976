/*
 * Day counting stays in whole calendar dates, and a wall-clock moment is put together only
 * afterwards from its separate fields, so time-zone offsets never enter the arithmetic. The
 * weekend test builds on the Saturday rule, and the texts come from integer division and
 * remainders. Nothing here keeps state, so the calls need no order.
 */
#include "app/components/schedule/state/schedule_rules.h"

#include "app/core/services/timezone_service.h"

namespace schedule {

int weekOfMonth(const LocalDate &day)
{
    const int length = toolkit::time::daysInMonth(day.year(), day.month());
    // In a 31-day month the 24th compares 31 < 31 and goes on to week 4, while the 25th compares
    // 31 < 32 and gives −1. Days 29 to 31 always stop here, which caps the result below at 4.
    if (length < day.day() + 7)
        return -1;
    return (day.day() - 1) / 7 + 1;
}

LocalDate comingSaturday(const LocalDate &today)
{
    // Saturday counts as 6, so a Wednesday (3) gives 10 % 7 = 3 days; a Saturday gives 0, which
    // the next step turns into a full week.
    int ahead = (6 - today.weekday() + 7) % 7;
    if (ahead == 0)
        ahead = 7;
    return today.addDays(ahead);
}

bool isComingWeekend(const LocalDate &day, const LocalDate &today)
{
    const LocalDate saturday = comingSaturday(today);
    return day == saturday || day == saturday.addDays(1);
}

Timestamp addCalendarDays(const Timestamp &moment, std::int64_t days)
{
    const Timestamp::Fields f = moment.toLocal().fields();
    const LocalDate later = LocalDate(f.year, f.month, f.day).addDays(days);
    return Timestamp::local(later.year(), later.month(), later.day(), f.hour, f.minute, f.second,
                            f.millisecond, f.microsecond);
}

QString durationText(std::int64_t minutes)
{
    if (minutes < 0)
        minutes = 0;
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    if (hours == 0)
        return QString::number(rest) + QLatin1Char('m');
    if (rest == 0)
        return QString::number(hours) + QLatin1Char('h');
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QLatin1Char('m');
}

QString timeOfDayLabel(int hour, int minute)
{
    return services::formatClockTime(Timestamp::utc(2024, 1, 1, hour, minute));
}

QString ordinalSuffix(std::int64_t number)
{
    // 111 leaves 11 and keeps "th"; 121 leaves 21, whose last digit gives "st".
    const std::int64_t lastTwo = (number < 0 ? -number : number) % 100;
    const std::int64_t last = lastTwo % 10;
    QString suffix = QStringLiteral("th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = QStringLiteral("st");
        else if (last == 2)
            suffix = QStringLiteral("nd");
        else if (last == 3)
            suffix = QStringLiteral("rd");
    }
    return QString::number(number) + suffix;
}

Timestamp atTimeOfDay(const LocalDate &day, TimeOfDay time)
{
    return Timestamp::local(day.year(), day.month(), day.day(), time.hour, time.minute);
}

} // namespace schedule
