#pragma once
// What the date parser reports for one phrase it read: where it stands in the parsed text, and
// for its start (and the end of a range such as "mon to fri") each calendar and clock field,
// either known (named in the text) or implied (filled in from the reference time).

#include "toolkit/time/local_date_time.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quick_add {

using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;

enum KnownField : std::uint8_t {
    kKnownDay = 1,
    kKnownMonth = 2,
    kKnownYear = 4,
    kKnownWeekday = 8,
    kKnownHour = 16,
    kKnownMinute = 32,
    kKnownSecond = 64,
};
inline constexpr std::uint8_t kKnownDate = kKnownDay | kKnownMonth | kKnownYear;

struct DateComponents {
    LocalDateTime value{LocalDate(1970, 1, 1), 12};
    std::uint8_t known = 0;

    [[nodiscard]] bool isKnown(std::uint8_t fields) const { return (known & fields) != 0; }
    // 0 = Sunday ... 6 = Saturday, the date parser's own numbering.
    [[nodiscard]] int weekday() const { return value.date.weekday() % 7; }
    // The hour, the minute or the second was named (`hasExplicitTime`).
    [[nodiscard]] bool hasExplicitTime() const
    {
        return isKnown(kKnownHour | kKnownMinute | kKnownSecond);
    }
    [[nodiscard]] bool knowsDateField() const
    {
        return isKnown(kKnownDay | kKnownMonth | kKnownYear | kKnownWeekday);
    }
};

struct DateResult {
    int index = 0;  // offset of the match in the parsed text
    int length = 0; // of its matched text
    DateComponents start;
    std::optional<DateComponents> end;
    // Where a dotted numeric date ("5.3") begins in the parsed text, -1 for any other phrase;
    // the dotted-date refiner reads from there.
    int dottedAt = -1;
};

using DateResults = std::vector<DateResult>;

} // namespace quick_add
