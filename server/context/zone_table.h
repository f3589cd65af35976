#pragma once
// A zone's offsets over a window, read once from its transitions, so that turning an instant
// into a local day or hour costs a binary search instead of a time-zone lookup per row.

#include <QTimeZone>

#include <cstdint>
#include <utility>
#include <vector>

namespace server {

class ZoneTable final {
public:
    ZoneTable(const QTimeZone &zone, std::int64_t fromMs, std::int64_t toMs);

    // Seconds east of UTC at an instant; outside the window the zone is asked.
    [[nodiscard]] int offsetAt(std::int64_t utcMs) const;
    // The instant of a wall clock (given as if it were UTC). A repeated hour reads as its first
    // pass; a skipped one with the offset in force before the gap.
    [[nodiscard]] std::int64_t instantOf(std::int64_t wallMs) const;

    // The local day of an instant, as days since 1970-01-01, and its local milliseconds.
    [[nodiscard]] std::int64_t localMs(std::int64_t utcMs) const { return utcMs + std::int64_t(offsetAt(utcMs)) * 1000; }
    [[nodiscard]] int dayOf(std::int64_t utcMs) const;
    // The local midnight that starts a day.
    [[nodiscard]] std::int64_t midnightOf(int day) const;
    // "2026-03-03T00:00:00+01:00": the instant read in the zone.
    [[nodiscard]] std::string isoText(std::int64_t utcMs) const;

    [[nodiscard]] const QTimeZone &zone() const { return m_zone; }

    // For instants read in order: the offset of the stretch between two changes is kept, so
    // each lookup inside it is a comparison.
    class Cursor final {
    public:
        explicit Cursor(const ZoneTable &table) : m_table(table) {}
        [[nodiscard]] std::int64_t localMs(std::int64_t utcMs);

    private:
        const ZoneTable &m_table;
        std::int64_t m_from = 1;
        std::int64_t m_to = 0; // empty until the first lookup
        int m_offset = 0;
    };

private:
    QTimeZone m_zone;
    std::int64_t m_fromMs;
    std::int64_t m_toMs;
    int m_initial = 0;
    std::vector<std::pair<std::int64_t, int>> m_changes;
};

// Whole days since 1970-01-01 of milliseconds, rounding down before 1970 too.
[[nodiscard]] inline std::int64_t floorDays(std::int64_t ms)
{
    constexpr std::int64_t kDay = 86'400'000;
    return ms >= 0 ? ms / kDay : (ms - (kDay - 1)) / kDay;
}

} // namespace server
