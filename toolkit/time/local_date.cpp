/*
 * Converts calendar days to and from text, timestamps and a running day count. Arithmetic,
 * weekdays and hashing go through the day count, so month lengths and leap years are left to the
 * conversion helpers. Of the ways to build a date here, parse() alone checks its result with
 * isValid().
 */
#include "toolkit/time/local_date.h"

namespace toolkit::time {

std::optional<LocalDate> LocalDate::parse(QStringView text)
{
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return std::nullopt;
    // QChar::isDigit() also accepts digits of other scripts, so the upper bound narrows it to 0 to
    // 9. A sign or space can't reach toInt() either.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return std::nullopt;
    const LocalDate date(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

LocalDate LocalDate::fromDaysSinceEpoch(std::int64_t days)
{
    std::int64_t year = 0;
    int month = 1;
    int day = 1;
    civilFromDays(days, year, month, day);
    return LocalDate(int(year), month, day);
}

LocalDate LocalDate::of(const Timestamp &t)
{
    const Timestamp::Fields f = t.fields();
    return LocalDate(f.year, f.month, f.day);
}

bool LocalDate::isValid() const
{
    // The month is tested first so that daysInMonth() is only asked about 1 to 12.
    return m_month >= 1 && m_month <= 12 && m_day >= 1 && m_day <= daysInMonth(m_year, m_month);
}

std::int64_t LocalDate::daysSinceEpoch() const
{
    return daysFromCivil(m_year, m_month, m_day);
}

LocalDate LocalDate::addDays(std::int64_t days) const
{
    return fromDaysSinceEpoch(daysSinceEpoch() + days);
}

std::int64_t LocalDate::daysUntil(const LocalDate &later) const
{
    return later.daysSinceEpoch() - daysSinceEpoch();
}

int LocalDate::weekday() const
{
    return weekdayFromDays(daysSinceEpoch());
}

QString LocalDate::toKey() const
{
    const auto pad = [](int value, int width) {
        return QString::number(std::abs(value)).rightJustified(width, QLatin1Char('0'));
    };
    // The sign goes in front of the padded absolute year, so -5 becomes "-0005".
    return (m_year < 0 ? QStringLiteral("-") : QString()) + pad(m_year, 4) + QLatin1Char('-')
           + pad(m_month, 2) + QLatin1Char('-') + pad(m_day, 2);
}

Timestamp LocalDate::toLocalMidnight() const
{
    return Timestamp::local(m_year, m_month, m_day);
}

Timestamp LocalDate::toUtcMidnight() const
{
    return Timestamp::utc(m_year, m_month, m_day);
}

std::size_t qHash(const LocalDate &d, std::size_t seed) noexcept
{
    return std::hash<std::int64_t>()(d.daysSinceEpoch()) ^ seed;
}

} // namespace toolkit::time
