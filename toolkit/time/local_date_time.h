#pragma once
// A wall-clock reading without a zone: a calendar day and a time of day to the second. Typed
// dates live in this form until a request places them in the user's zone, so reading them never
// depends on the machine's own zone.

#include "toolkit/time/local_date.h"

#include <compare>
#include <optional>

namespace toolkit::time {

struct LocalDateTime {
    LocalDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    constexpr LocalDateTime() = default;
    constexpr LocalDateTime(LocalDate day, int h = 0, int m = 0, int s = 0)
        : date(day), hour(h), minute(m), second(s)
    {
    }

    // "YYYY-MM-DDTHH:MM" with optional ":SS"; a blank may stand for the "T".
    [[nodiscard]] static std::optional<LocalDateTime> parse(QStringView text);
    // The wall-clock fields of a timestamp as it reads (UTC fields of a UTC value).
    [[nodiscard]] static LocalDateTime of(const Timestamp &t);

    [[nodiscard]] constexpr int secondOfDay() const { return hour * 3600 + minute * 60 + second; }
    // Calendar arithmetic: a day is a day whatever a zone's clock does that night.
    [[nodiscard]] LocalDateTime addSeconds(std::int64_t seconds) const;
    [[nodiscard]] LocalDateTime addDays(std::int64_t days) const
    {
        return LocalDateTime(date.addDays(days), hour, minute, second);
    }
    // The same clock time on another day.
    [[nodiscard]] constexpr LocalDateTime onDay(LocalDate day) const
    {
        return LocalDateTime(day, hour, minute, second);
    }
    // "2026-03-11T10:15:00".
    [[nodiscard]] QString toIso8601() const;
    // This reading as a local value of the system's zone.
    [[nodiscard]] Timestamp toLocalTimestamp() const;

    friend constexpr bool operator==(const LocalDateTime &, const LocalDateTime &) = default;
    friend constexpr auto operator<=>(const LocalDateTime &, const LocalDateTime &) = default;
};

[[nodiscard]] std::size_t qHash(const LocalDateTime &t, std::size_t seed = 0) noexcept;

} // namespace toolkit::time
