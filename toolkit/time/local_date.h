#pragma once
// A calendar day without a time or zone; written as "YYYY-MM-DD".

#include "toolkit/time/timestamp.h"

#include <compare>

namespace toolkit::time {

class LocalDate final {
public:
    constexpr LocalDate() = default;
    // Fields out of range are not checked here; use isValid() or parse() for outside input.
    constexpr LocalDate(int year, int month, int day) : m_year(year), m_month(month), m_day(day) {}

    // Exactly "YYYY-MM-DD" with a real calendar day.
    [[nodiscard]] static std::optional<LocalDate> parse(QStringView text);
    [[nodiscard]] static LocalDate fromDaysSinceEpoch(std::int64_t days);
    // The calendar day of a timestamp as it reads: UTC day of a UTC value, local day otherwise.
    [[nodiscard]] static LocalDate of(const Timestamp &t);

    [[nodiscard]] constexpr int year() const { return m_year; }
    [[nodiscard]] constexpr int month() const { return m_month; }
    [[nodiscard]] constexpr int day() const { return m_day; }
    [[nodiscard]] bool isValid() const;

    [[nodiscard]] std::int64_t daysSinceEpoch() const;
    [[nodiscard]] LocalDate addDays(std::int64_t days) const;
    [[nodiscard]] std::int64_t daysUntil(const LocalDate &later) const;
    // 1 = Monday ... 7 = Sunday.
    [[nodiscard]] int weekday() const;

    // Year padded to four digits, month and day to two, joined by "-".
    [[nodiscard]] QString toKey() const;
    // Midnight of this day as local wall time, and as UTC.
    [[nodiscard]] Timestamp toLocalMidnight() const;
    [[nodiscard]] Timestamp toUtcMidnight() const;

    friend constexpr bool operator==(const LocalDate &, const LocalDate &) = default;
    friend constexpr auto operator<=>(const LocalDate &, const LocalDate &) = default;

private:
    int m_year = 1970;
    int m_month = 1;
    int m_day = 1;
};

[[nodiscard]] std::size_t qHash(const LocalDate &d, std::size_t seed = 0) noexcept;

} // namespace toolkit::time
