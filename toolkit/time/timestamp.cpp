/*
 * Turns calendar fields and ISO texts into microseconds since 1970 and back again. Each conversion
 * passes through a "naive" count, the wall-clock fields read as if they were UTC. A UTC value
 * stores that count as it is, while a local one is first shifted to its real instant by
 * localWallToInstant and shifted back by fields(). The day arithmetic under both rests on
 * daysFromCivil and civilFromDays, which undo each other. Local conversions follow the C library's
 * zone and keep a cache per thread.
 */
#include "toolkit/time/timestamp.h"

#include <QRegularExpression>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

namespace toolkit::time {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1000000;
constexpr std::int64_t kMicrosPerDay = 86400 * kMicrosPerSecond;
// Microseconds in 64 bits reach about 292,000 years either side of 1970; a text beyond this
// would wrap around instead of failing.
constexpr std::int64_t kMaxAbsYear = 290000;

// Rounds towards minus infinity, where C++ division rounds towards zero. One microsecond before
// 1970 must fall on day -1, not day 0: -1 / kMicrosPerDay gives 0 with a remainder, the signs
// differ, so q becomes -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Wall-clock fields as if they were UTC, in microseconds since the epoch.
std::int64_t naiveMicros(std::int64_t year, int month, int day, int hour, int minute, int second,
                         int millisecond, int microsecond)
{
    // Nothing is range-checked here, so excess time carries over: hour 24 gives midnight of the
    // next day. parse checks its fields before it calls this.
    const std::int64_t days = daysFromCivil(year, month, day);
    return days * kMicrosPerDay
           + ((std::int64_t(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond
           + std::int64_t(millisecond) * 1000 + microsecond;
}

Timestamp::Fields fieldsOfNaive(std::int64_t micros)
{
    Timestamp::Fields f;
    // Flooring keeps rest between 0 and one day less a microsecond, also before 1970. For micros =
    // -1, days is -1 and rest is 86399999999, which reads as 1969-12-31 23:59:59.999999.
    const std::int64_t days = floorDiv(micros, kMicrosPerDay);
    std::int64_t rest = micros - days * kMicrosPerDay;
    std::int64_t year = 0;
    civilFromDays(days, year, f.month, f.day);
    f.year = int(year);
    f.weekday = weekdayFromDays(days);
    f.hour = int(rest / (3600 * kMicrosPerSecond));
    rest %= 3600 * kMicrosPerSecond;
    f.minute = int(rest / (60 * kMicrosPerSecond));
    rest %= 60 * kMicrosPerSecond;
    f.second = int(rest / kMicrosPerSecond);
    rest %= kMicrosPerSecond;
    f.millisecond = int(rest / 1000);
    f.microsecond = int(rest % 1000);
    return f;
}

// Seconds east of UTC of the system zone at an instant.
long localOffsetSeconds(std::int64_t utcSeconds)
{
    const std::time_t t = std::time_t(utcSeconds);
    std::tm local{};
    // An instant the C library cannot convert gets offset 0, so its fields read like UTC ones.
    if (!localtime_r(&t, &local))
        return 0;
    return local.tm_gmtoff;
}

// mktime reads the zone anew (a stat of /etc/localtime) at every call. Its answer for a wall-clock
// minute stays while the zone does, so each thread keeps the answers of the zone named by TZ
// (which tests change, calling tzset) and starts over when that name changes.
class WallMinutes final {
public:
    std::optional<std::int64_t> find(std::int64_t minute)
    {
        // The zone check comes before the lookup, so an answer from the previous TZ is not
        // returned. keep() makes no such check and relies on find() having just run on the same
        // thread.
        followZone();
        const auto it = m_instants.find(minute);
        return it == m_instants.end() ? std::nullopt : std::optional(it->second);
    }
    void keep(std::int64_t minute, std::int64_t instantSeconds)
    {
        // Bounds the memory: at 65536 minutes the whole map is dropped and fills up again on
        // demand.
        if (m_instants.size() >= kMost)
            m_instants.clear();
        m_instants.emplace(minute, instantSeconds);
    }

private:
    static constexpr std::size_t kMost = 1 << 16;
    void followZone()
    {
        const char *zone = std::getenv("TZ");
        const bool named = zone != nullptr;
        // An unset TZ and an empty one are different settings, so m_named is compared as well as
        // the text. The name is held as a copy because the environment's own storage may change.
        if (named == m_named && (!named || m_zone == zone))
            return;
        m_named = named;
        m_zone = named ? zone : "";
        m_instants.clear();
    }
    bool m_named = false;
    std::string m_zone;
    std::unordered_map<std::int64_t, std::int64_t> m_instants; // wall minute -> its instant in seconds
};

// Converts the start of the wall minute and adds the seconds and the fraction afterwards, so one
// cached answer serves the whole minute. With naive = -1, seconds is -1, fraction 999999, minute
// -1 and intoMinute 59; flooring keeps both leftovers non-negative.
std::int64_t localWallToInstant(std::int64_t naive)
{
    const std::int64_t seconds = floorDiv(naive, kMicrosPerSecond);
    const std::int64_t fraction = naive - seconds * kMicrosPerSecond;
    const std::int64_t minute = floorDiv(seconds, 60);
    const std::int64_t intoMinute = seconds - minute * 60;
    thread_local WallMinutes known;
    if (const std::optional<std::int64_t> start = known.find(minute))
        return (*start + intoMinute) * kMicrosPerSecond + fraction;
    const Timestamp::Fields f = fieldsOfNaive(minute * 60 * kMicrosPerSecond);
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = f.year - 1900;
    tm.tm_mon = f.month - 1;
    tm.tm_mday = f.day;
    tm.tm_hour = f.hour;
    tm.tm_min = f.minute;
    tm.tm_sec = 0;
    // A negative value asks mktime to work out itself whether daylight saving applies; 0 or 1
    // would assert an answer and could move the result by an hour.
    tm.tm_isdst = -1;
    const std::time_t t = mktime(&tm);
    // -1 is also the instant one second before 1970, but as tm_sec is 0, a zone offset of whole
    // minutes cannot yield it. The fallback result is not cached, since it depends on the offset
    // at the time of the call.
    if (t == std::time_t(-1)) {
        // Outside what the C library converts: fall back to the current offset.
        return naive - std::int64_t(localOffsetSeconds(std::time(nullptr))) * kMicrosPerSecond;
    }
    known.keep(minute, std::int64_t(t));
    return (std::int64_t(t) + intoMinute) * kMicrosPerSecond + fraction;
}

// Values wider than width are kept whole. A minus sign would end up behind the zeros (-5 at width
// 4 gives "00-5"), which is why yearText passes the absolute value.
QString pad(std::int64_t value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// Outside 0 to 9999 the year takes a sign and six digits: -44 becomes "-000044" and 12024 becomes
// "+012024". The regular expression in parse accepts this form.
QString yearText(int year)
{
    if (year >= 0 && year <= 9999)
        return pad(year, 4);
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(std::abs(year), 6);
}

QString format(const Timestamp &t, QChar separator)
{
    const Timestamp::Fields f = t.fields();
    QString text = yearText(f.year) + QLatin1Char('-') + pad(f.month, 2) + QLatin1Char('-')
                   + pad(f.day, 2) + separator + pad(f.hour, 2) + QLatin1Char(':')
                   + pad(f.minute, 2) + QLatin1Char(':') + pad(f.second, 2) + QLatin1Char('.')
                   + pad(f.millisecond, 3);
    // These digits directly extend the millisecond ones: 5 ms and 7 µs print as ".005007".
    if (f.microsecond != 0)
        text += pad(f.microsecond, 3);
    if (t.isUtc())
        text += QLatin1Char('Z');
    return text;
}

} // namespace

// Counts years from March, so that a leap day comes last and does not shift the months before it.
// An era is 400 years or 146097 days, and 719468 is the number of days from 0000-03-01 to
// 1970-01-01. For 2024-03-10, era is 5, yoe 24, mp 0, doy 9 and doe 8775, giving 730485 + 8775 -
// 719468 = 19792.
std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yoe = year - era * 400;
    const int mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t days, std::int64_t &year, int &month, int &day)
{
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: doe = 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they get the year back that
    // daysFromCivil took off.
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 has 0 days and also keeps the index below within the table.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        // Century years are leap years only when 400 divides them: 1900 has 28 days in February,
        // 2000 has 29.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

// Adding 7 lifts the negative remainder of days before 1970. Day -1 gives (-1 + 7 + 3) % 7 = 2, so
// the result is 3, a Wednesday.
int weekdayFromDays(std::int64_t days)
{
    // 1970-01-01 was a Thursday.
    const std::int64_t w = ((days % 7) + 7 + 3) % 7; // 0 = Monday
    return int(w) + 1;
}

Timestamp Timestamp::utc(int year, int month, int day, int hour, int minute, int second,
                         int millisecond, int microsecond)
{
    return Timestamp(naiveMicros(year, month, day, hour, minute, second, millisecond, microsecond),
                     true);
}

// The stored count is the real instant, as for UTC values; the false flag makes fields() show it
// in the system zone.
Timestamp Timestamp::local(int year, int month, int day, int hour, int minute, int second,
                           int millisecond, int microsecond)
{
    return Timestamp(localWallToInstant(naiveMicros(year, month, day, hour, minute, second,
                                                    millisecond, microsecond)),
                     false);
}

namespace {

// The fields of an ISO text, before range checks.
struct IsoParts {
    std::int64_t year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
    bool hasZone = false;
    // The sign is held apart from the hours so that "-00:30" does not lose it.
    int offsetSign = 1, offsetHours = 0, offsetMinutes = 0;
};

// The common form written by servers and by toIso8601, without a regular expression:
// "YYYY-MM-DD[(T| )HH:MM[:SS[.fraction]]][Z|±HH:MM|±HHMM]". Anything else returns false.
bool parseCommonForm(QStringView t, IsoParts &p)
{
    // digit checks the upper bound and two does not, so two may be called only after digit has
    // accepted both positions.
    const auto digit = [&](qsizetype i) { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
    const auto two = [&](qsizetype i) { return (t[i].unicode() - '0') * 10 + (t[i + 1].unicode() - '0'); };
    if (t.size() < 10 || !digit(0) || !digit(1) || !digit(2) || !digit(3) || t[4] != u'-'
        || !digit(5) || !digit(6) || t[7] != u'-' || !digit(8) || !digit(9))
        return false;
    p.year = two(0) * 100 + two(2);
    p.month = two(5);
    p.day = two(8);
    qsizetype i = 10;
    if (i == t.size())
        return true;
    if ((t[i] != u'T' && t[i] != u' ') || i + 5 >= t.size() || !digit(i + 1) || !digit(i + 2)
        || t[i + 3] != u':' || !digit(i + 4) || !digit(i + 5))
        return false;
    p.hour = two(i + 1);
    p.minute = two(i + 4);
    i += 6;
    if (i < t.size() && t[i] == u':') {
        if (!digit(i + 1) || !digit(i + 2))
            return false;
        p.second = two(i + 1);
        i += 3;
        if (i < t.size() && t[i] == u'.') {
            ++i;
            const qsizetype start = i;
            int scale = 100000;
            while (digit(i)) {
                if (scale > 0) {
                    // ".5" gives 500000. After six digits scale is 0 and further ones are skipped,
                    // so ".1234567" is cut to 123456, not rounded.
                    p.micros += (t[i].unicode() - '0') * scale;
                    scale /= 10;
                }
                ++i;
            }
            if (i == start)
                return false;
        }
    }
    if (i == t.size())
        return true;
    if (t[i] == u'Z' || t[i] == u'z') {
        p.hasZone = true;
        return i + 1 == t.size();
    }
    if (t[i] != u'+' && t[i] != u'-')
        return false;
    p.hasZone = true;
    p.offsetSign = t[i] == u'-' ? -1 : 1;
    if (!digit(i + 1) || !digit(i + 2))
        return false;
    p.offsetHours = two(i + 1);
    i += 3;
    if (i < t.size() && t[i] == u':')
        ++i;
    // An offset of hours alone, such as "+02", returns false here and is then read by the regular
    // expression in parse.
    if (!digit(i) || !digit(i + 1))
        return false;
    p.offsetMinutes = two(i);
    return i + 2 == t.size();
}

} // namespace

std::optional<Timestamp> Timestamp::parse(QStringView text)
{
    IsoParts fast;
    // False means "not this form", not "invalid", so the text goes on to the regular expression;
    // fast may be half filled by then and is not used again.
    if (parseCommonForm(text, fast)) {
        if (fast.month < 1 || fast.month > 12 || fast.day < 1
            || fast.day > daysInMonth(fast.year, fast.month) || fast.hour > 23
            || fast.minute > 59 || fast.second > 59 || fast.offsetHours > 23
            || fast.offsetMinutes > 59)
            return std::nullopt;
        const std::int64_t naive = naiveMicros(fast.year, fast.month, fast.day, fast.hour,
                                               fast.minute, fast.second, 0, fast.micros);
        if (!fast.hasZone)
            return Timestamp(localWallToInstant(naive), false);
        // Wall time east of UTC runs ahead, so the offset is subtracted: 12:00+02:00 has offset
        // 120 and becomes 10:00 UTC.
        const std::int64_t offset =
            fast.offsetSign * (std::int64_t(fast.offsetHours) * 60 + fast.offsetMinutes);
        return Timestamp(naive - offset * 60 * kMicrosPerSecond, true);
    }
    // Also takes compact dates, signed or longer years, a decimal comma, a lone hour and a blank
    // before the zone. The zone sits inside the time group, so a date followed directly by "Z"
    // does not match.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return m.capturedView(group).toInt(); };
    const std::int64_t year = m.capturedView(1).toLongLong();
    // Six digits allow years up to 999999, so this check must come before naiveMicros multiplies.
    if (year > kMaxAbsYear || year < -kMaxAbsYear)
        return std::nullopt;
    const int month = number(2);
    const int day = number(3);
    const int hour = m.hasCaptured(4) ? number(4) : 0;
    const int minute = m.hasCaptured(5) ? number(5) : 0;
    const int second = m.hasCaptured(6) ? number(6) : 0;
    int micros = 0;
    if (m.hasCaptured(7)) {
        const QString digits = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
        micros = digits.toInt();
    }
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t naive = naiveMicros(year, month, day, hour, minute, second, 0, micros);
    if (!m.hasCaptured(8))
        return Timestamp(localWallToInstant(naive), false);
    std::int64_t offsetMinutes = 0;
    // Group 8 is the whole zone and group 9 only a sign, so "Z" skips this block and keeps offset
    // 0.
    if (m.hasCaptured(9)) {
        const int offHours = number(10);
        const int offMinutes = m.hasCaptured(11) ? number(11) : 0;
        if (offHours > 23 || offMinutes > 59)
            return std::nullopt;
        offsetMinutes = offHours * 60 + offMinutes;
        if (m.capturedView(9) == QLatin1String("-"))
            offsetMinutes = -offsetMinutes;
    }
    return Timestamp(naive - offsetMinutes * 60 * kMicrosPerSecond, true);
}

Timestamp::Fields Timestamp::fields() const
{
    if (m_utc)
        return fieldsOfNaive(m_micros);
    const std::int64_t seconds = floorDiv(m_micros, kMicrosPerSecond);
    // Adds the offset valid at this very instant, then splits the sum as if it were UTC. This
    // undoes the shift made by localWallToInstant.
    return fieldsOfNaive(m_micros + std::int64_t(localOffsetSeconds(seconds)) * kMicrosPerSecond);
}

int Timestamp::offsetMinutes() const
{
    if (m_utc)
        return 0;
    // Whole minutes, cut towards zero: an offset of 3208 seconds gives 53.
    return int(localOffsetSeconds(floorDiv(m_micros, kMicrosPerSecond)) / 60);
}

QString Timestamp::toIso8601() const
{
    return format(*this, QLatin1Char('T'));
}

QString Timestamp::toString() const
{
    return format(*this, QLatin1Char(' '));
}

std::size_t qHash(const Timestamp &t, std::size_t seed) noexcept
{
    // std::hash mixes in the UTC flag, matching operator==, which also tells a UTC and a local
    // value of the same instant apart.
    return std::hash<Timestamp>()(t) ^ seed;
}

} // namespace toolkit::time
