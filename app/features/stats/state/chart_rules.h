#pragma once
// The statistics charts' pure rules: the activity chart's periods, value axis and spoken summary;
// the heatmap's matrix, its cell geometry and the intensity step; hours and days as words.

#include "app/models/enums/stats_range.h"
#include "app/models/statistics.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace stats {

struct ActivityBucket final {
    QString shortLabel;
    QString longLabel;
    qint64 created = 0;
    qint64 completed = 0;
    friend bool operator==(const ActivityBucket &, const ActivityBucket &) = default;
};

struct ActivityAxis final {
    qint64 max = 1;
    QList<qint64> ticks;
    friend bool operator==(const ActivityAxis &, const ActivityAxis &) = default;
};

// Up to 10 points a bucket each, up to 60 a week each from the first, beyond that a month each.
[[nodiscard]] QList<ActivityBucket> bucketize(const models::TaskHistoryData &history);
[[nodiscard]] ActivityAxis niceAxis(const QList<ActivityBucket> &buckets);
// "Activity chart. 12 completed and 20 created in the past 30 days, across 5 periods."
[[nodiscard]] QString describe(const QList<ActivityBucket> &buckets, models::StatsRange range);

// A day-valued instant (a local midnight with its offset, read as UTC) as the calendar date it
// was written with, whatever zone this machine is in.
[[nodiscard]] QDate calendarDateOf(const toolkit::time::Timestamp &dayStart);

// "12 AM", "11 AM", "12 PM", "1 PM"; "No data" outside 0 to 23.
[[nodiscard]] QString formatHourOfDay(int hour);
// "Sunday" … "Saturday" (0 = Sunday); empty outside 0 to 6.
[[nodiscard]] QString weekdayName(int day);
[[nodiscard]] QString weekdayShortName(int day);
// "1 task", "3 tasks".
[[nodiscard]] QString taskCount(qint64 count);

// The ramp step of a count, 1 (faintest) to `steps`, or 0 for the empty colour.
[[nodiscard]] int intensityStep(qint64 count, qint64 max, int steps = 4);

struct RhythmGrid final {
    std::array<std::array<qint64, 24>, 7> counts{}; // row 0 = Sunday
    qint64 highest = 0;
    int busiestDay = 0;
    int busiestHour = 0;
    // Cells outside the week are skipped; a later cell for a place replaces the earlier count.
    [[nodiscard]] static RhythmGrid compute(const QList<models::RhythmCell> &cells);
};

// The heatmap's geometry for a width: cell side, pitch, height, corner radius, and the cell
// under a point (the gap after a cell belongs to it).
struct RhythmGeometry final {
    static constexpr qreal kLabelColumn = 30;
    static constexpr qreal kGap = 2;
    qreal cell = 6;
    [[nodiscard]] static RhythmGeometry forWidth(qreal width);
    [[nodiscard]] qreal pitch() const { return cell + kGap; }
    [[nodiscard]] qreal height() const { return pitch() * 7 + 15; }
    [[nodiscard]] qreal radius() const { return cell >= 10 ? 2.5 : 1.5; }
    struct Cell final {
        int day;
        int hour;
        friend bool operator==(const Cell &, const Cell &) = default;
    };
    [[nodiscard]] std::optional<Cell> cellAt(qreal x, qreal y) const;
};

// "Wednesdays at 3 PM: 1 task".
[[nodiscard]] QString rhythmReadout(int day, int hour, qint64 count);
[[nodiscard]] QString rhythmAccessibleLabel(const RhythmGrid &grid);

} // namespace stats
