#pragma once
// A point in time with microsecond precision that also knows whether it is a UTC value or a
// local wall-clock value. QDateTime keeps only milliseconds, which loses what the server sends.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace toolkit::time {

class Timestamp final {
public:
    struct Fields {
        int year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
        int microsecond = 0;
        int weekday = 4; // 1 = Monday ... 7 = Sunday
    };

    constexpr Timestamp() = default;

    [[nodiscard]] static constexpr Timestamp fromMicrosecondsSinceEpoch(std::int64_t micros,
                                                                        bool isUtc)
    {
        return Timestamp(micros, isUtc);
    }
    // A UTC value from its calendar fields.
    [[nodiscard]] static Timestamp utc(int year, int month, int day, int hour = 0, int minute = 0,
                                       int second = 0, int millisecond = 0, int microsecond = 0);
    // A local value from wall-clock fields in the system's time zone; a time that the zone skips
    // (a daylight-saving gap) lands where the C library puts it.
    [[nodiscard]] static Timestamp local(int year, int month, int day, int hour = 0,
                                         int minute = 0, int second = 0, int millisecond = 0,
                                         int microsecond = 0);

    // ISO 8601: a date, optionally "T" or a blank and a time with an optional fraction, then
    // optionally "Z" or an offset. With a zone the result is UTC; without, local wall time.
    [[nodiscard]] static std::optional<Timestamp> parse(QStringView text);

    [[nodiscard]] constexpr std::int64_t microsecondsSinceEpoch() const { return m_micros; }
    [[nodiscard]] constexpr std::int64_t millisecondsSinceEpoch() const
    {
        return m_micros >= 0 ? m_micros / 1000 : -((-m_micros + 999) / 1000);
    }
    [[nodiscard]] constexpr bool isUtc() const { return m_utc; }
    [[nodiscard]] constexpr Timestamp toUtc() const { return Timestamp(m_micros, true); }
    [[nodiscard]] constexpr Timestamp toLocal() const { return Timestamp(m_micros, false); }

    // Calendar fields: UTC ones for a UTC value, wall-clock ones of the system zone otherwise.
    [[nodiscard]] Fields fields() const;
    // Minutes east of UTC at this instant (0 for a UTC value).
    [[nodiscard]] int offsetMinutes() const;

    // "2024-03-10T12:00:00.000Z"; microseconds only when not zero; no zone for a local value.
    [[nodiscard]] QString toIso8601() const;
    // "2024-03-10 12:00:00.000Z": the printed form of records.
    [[nodiscard]] QString toString() const;

    [[nodiscard]] constexpr Timestamp addMicroseconds(std::int64_t micros) const
    {
        return Timestamp(m_micros + micros, m_utc);
    }
    [[nodiscard]] constexpr Timestamp addMilliseconds(std::int64_t ms) const
    {
        return addMicroseconds(ms * 1000);
    }
    [[nodiscard]] constexpr Timestamp addSeconds(std::int64_t s) const
    {
        return addMicroseconds(s * 1000000);
    }

    // Instant comparisons, whatever the flags.
    [[nodiscard]] constexpr bool isBefore(const Timestamp &other) const
    {
        return m_micros < other.m_micros;
    }
    [[nodiscard]] constexpr bool isAfter(const Timestamp &other) const
    {
        return m_micros > other.m_micros;
    }
    [[nodiscard]] constexpr bool isAtSameMomentAs(const Timestamp &other) const
    {
        return m_micros == other.m_micros;
    }
    [[nodiscard]] constexpr std::int64_t microsecondsUntil(const Timestamp &later) const
    {
        return later.m_micros - m_micros;
    }

    // Equal when the same instant and the same flag.
    friend constexpr bool operator==(const Timestamp &, const Timestamp &) = default;

private:
    constexpr Timestamp(std::int64_t micros, bool utc) : m_micros(micros), m_utc(utc) {}

    std::int64_t m_micros = 0;
    bool m_utc = true;
};

[[nodiscard]] std::size_t qHash(const Timestamp &t, std::size_t seed = 0) noexcept;

// Proleptic Gregorian calendar arithmetic shared by Timestamp and LocalDate.
[[nodiscard]] std::int64_t daysFromCivil(std::int64_t year, int month, int day);
void civilFromDays(std::int64_t days, std::int64_t &year, int &month, int &day);
[[nodiscard]] int daysInMonth(std::int64_t year, int month);
// 1 = Monday ... 7 = Sunday.
[[nodiscard]] int weekdayFromDays(std::int64_t days);

} // namespace toolkit::time

template<>
struct std::hash<toolkit::time::Timestamp> {
    std::size_t operator()(const toolkit::time::Timestamp &t) const noexcept
    {
        return std::hash<std::int64_t>()(t.microsecondsSinceEpoch()) ^ (t.isUtc() ? 0x9e37u : 0u);
    }
};
