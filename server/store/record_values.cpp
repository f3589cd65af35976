/*
 * Turns ids, epoch milliseconds and optional values into the text or JSON null that replies carry.
 * A time goes first to a fixed-width writer that works in integer arithmetic alone; when that
 * declines the year, isoTimestamp hands the same time to the toolkit's formatter.
 */
#include "server/store/record_values.h"

#include "toolkit/time/timestamp.h"

#include <QUuid>

#include <algorithm>

namespace server {

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

namespace {

// The calendar day of a count of days since 1970-01-01 (proleptic Gregorian).
void civilFromDays(std::int64_t days, std::int64_t &year, unsigned &month, unsigned &day)
{
    // Counts from 0000-03-01 instead, so a leap day ends its year. Day 0 becomes 719468: era 4,
    // yearOfEra 369, dayOfYear 306, shifted 10, hence 1 January 1970.
    days += 719468;
    // Integer division truncates towards zero; the shift by 146096 makes it round down for
    // negative days, so dayOfEra stays within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted < 10 ? shifted + 3 : shifted - 9;
    year = std::int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// Fills from the right and pads with zeros: 7 with a count of 3 gives "007". Digits beyond the
// count are dropped.
void digits(char *at, unsigned value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::string isoTimestamp(std::int64_t ms)
{
    char text[kIsoTimestampSize];
    if (writeIsoTimestamp(text, ms))
        return std::string(text, kIsoTimestampSize);
    return toolkit::time::Timestamp::fromMicrosecondsSinceEpoch(ms * 1000, true).toIso8601().toStdString();
}

bool writeIsoTimestamp(char *out, std::int64_t ms)
{
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    // A time before 1970 leaves a negative remainder, so a day is borrowed: -1 ms becomes day -1
    // with 86399999 ms, the last millisecond of 1969-12-31.
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(days, year, month, day);
    // Years outside four digits are rare enough for the general formatter, which writes them as
    // every other reader expects.
    if (year < 0 || year > 9999)
        return false;
    // Written by hand: lists of thousands of records stamp each of them three times.
    static constexpr char kForm[] = "0000-00-00T00:00:00.000Z";
    // Lays down the separators; the calls below overwrite just the zeros between them.
    std::copy(kForm, kForm + kIsoTimestampSize, out);
    digits(out, unsigned(year), 4);
    digits(out + 5, month, 2);
    digits(out + 8, day, 2);
    digits(out + 11, unsigned(rest / 3600000), 2);
    digits(out + 14, unsigned(rest / 60000 % 60), 2);
    digits(out + 17, unsigned(rest / 1000 % 60), 2);
    digits(out + 20, unsigned(rest % 1000), 3);
    return true;
}

Json isoTimestampOrNull(const std::optional<std::int64_t> &ms)
{
    return ms ? Json(isoTimestamp(*ms)) : Json(nullptr);
}

Json textOrNull(const std::optional<std::string> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace server
