/*
 * Parses, shifts and prints a wall-clock date and time to the second, with no zone attached. The
 * day part is handed to LocalDate, while arithmetic and hashing flatten both parts into one count
 * of seconds. A zone comes in only when toLocalTimestamp() reads the fields as local time.
 */
#include "toolkit/time/local_date_time.h"

namespace toolkit::time {

namespace {

int twoDigits(QStringView text, qsizetype at)
{
    // The caller makes sure that two characters exist at this position. No digit pair can give -1,
    // so it marks a failure that the range checks in parse() catch.
    const QChar a = text[at];
    const QChar b = text[at + 1];
    if (a.unicode() < '0' || a.unicode() > '9' || b.unicode() < '0' || b.unicode() > '9')
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

} // namespace

std::optional<LocalDateTime> LocalDateTime::parse(QStringView text)
{
    // 16 and 19 are the lengths without and with seconds; checking them first keeps the fixed
    // indexes below in bounds.
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
    const QChar separator = text[10];
    if ((separator != QLatin1Char('T') && separator != QLatin1Char(' ')) || text[13] != QLatin1Char(':'))
        return std::nullopt;
    const std::optional<LocalDate> day = LocalDate::parse(text.first(10));
    const int hour = twoDigits(text, 11);
    const int minute = twoDigits(text, 14);
    int second = 0;
    if (text.size() == 19) {
        if (text[16] != QLatin1Char(':'))
            return std::nullopt;
        second = twoDigits(text, 17);
    }
    if (!day || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return LocalDateTime(*day, hour, minute, second);
}

LocalDateTime LocalDateTime::of(const Timestamp &t)
{
    const Timestamp::Fields f = t.fields();
    return LocalDateTime(LocalDate(f.year, f.month, f.day), f.hour, f.minute, f.second);
}

LocalDateTime LocalDateTime::addSeconds(std::int64_t seconds) const
{
    const std::int64_t total = date.daysSinceEpoch() * 86400 + secondOfDay() + seconds;
    std::int64_t days = total / 86400;
    std::int64_t rest = total % 86400;
    // Division truncates towards zero, so a negative total needs a borrow: -1 gives days 0 and
    // rest -1, which become day -1 and 86399, or 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    return LocalDateTime(LocalDate::fromDaysSinceEpoch(days), int(rest / 3600), int(rest / 60 % 60),
                         int(rest % 60));
}

QString LocalDateTime::toIso8601() const
{
    const auto pad = [](int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return date.toKey() + QLatin1Char('T') + pad(hour) + QLatin1Char(':') + pad(minute)
           + QLatin1Char(':') + pad(second);
}

Timestamp LocalDateTime::toLocalTimestamp() const
{
    return Timestamp::local(date.year(), date.month(), date.day(), hour, minute, second);
}

std::size_t qHash(const LocalDateTime &t, std::size_t seed) noexcept
{
    return std::hash<std::int64_t>()(t.date.daysSinceEpoch() * 86400 + t.secondOfDay()) ^ seed;
}

} // namespace toolkit::time
