/*
 * Turns raw statistics into what the charts show: dated history points become labelled buckets,
 * the buckets become a value axis and a spoken summary, and weekday/hour cells become a grid with
 * its busiest place. bucketize feeds both niceAxis and describe, so the bars, the ticks and the
 * words rest on the same sums. The functions keep no state between calls apart from constants
 * built on first use, and out-of-range hours and days give a fallback text or are skipped.
 */
#include "app/features/stats/state/chart_rules.h"

#include "app/features/stats/state/stats_ranges.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace stats {

namespace {

constexpr qint64 kChartDayMs = 86'400'000;
// A local midnight lies from 13 h 30 before to 10 h 30 after the UTC one of its date in every
// zone from Hawaii to Tonga, so this bias finds the date it was written with.
constexpr qint64 kMidnightBiasMs = 13 * 3'600'000 + 1'800'000;

QString format(const QDate &date, const QString &pattern)
{
    // Each pattern's locale once; QLocale formats from the pattern text.
    static const QLocale locale;
    return locale.toString(date, pattern);
}

const QString &weekdayPattern()
{
    static const QString pattern = QStringLiteral("ddd");
    return pattern;
}
const QString &weekdayDatePattern()
{
    static const QString pattern = QStringLiteral("ddd, MMM d");
    return pattern;
}
const QString &datePattern()
{
    static const QString pattern = QStringLiteral("MMM d");
    return pattern;
}
const QString &monthPattern()
{
    static const QString pattern = QStringLiteral("MMM");
    return pattern;
}
const QString &monthYearPattern()
{
    static const QString pattern = QStringLiteral("MMMM yyyy");
    return pattern;
}

} // namespace

QDate calendarDateOf(const toolkit::time::Timestamp &dayStart)
{
    // Tokyo's midnight of 2 January 1970 is 54,000,000 ms (15:00 UTC the day before). With the
    // bias it is 102,600,000, which divides to day 1, so 2 January; without the bias it would fall
    // on 1 January.
    const qint64 ms = dayStart.millisecondsSinceEpoch() + kMidnightBiasMs;
    // Integer division rounds toward zero, which is a day too late before 1970. The second branch
    // rounds down instead: -1 ms gives day -1, not 0.
    const qint64 days = ms >= 0 ? ms / kChartDayMs : (ms - (kChartDayMs - 1)) / kChartDayMs;
    return QDate(1970, 1, 1).addDays(days);
}

// Buckets are cut by position in the list, not by gaps in the dates, so the points must come in
// date order for the week labels to be right. The number of points alone picks the grouping.
QList<ActivityBucket> bucketize(const models::TaskHistoryData &history)
{
    const QList<models::TaskHistoryPoint> &points = history.data;
    const qsizetype n = points.size();
    QList<ActivityBucket> buckets;
    if (n == 0)
        return buckets;
    if (n <= 10) {
        for (const models::TaskHistoryPoint &point : points) {
            const QDate date = calendarDateOf(point.date);
            buckets.append({format(date, weekdayPattern()), format(date, weekdayDatePattern()), point.created,
                            point.completed});
        }
        return buckets;
    }
    if (n <= 60) {
        // 30 points start buckets at 0, 7, 14, 21 and 28. The last one holds just points 28 and
        // 29, which is why its end is capped at n - 1. A bucket of one point gets the same date on
        // both sides of "to".
        for (qsizetype first = 0; first < n; first += 7) {
            const qsizetype last = std::min(first + 6, n - 1);
            ActivityBucket bucket;
            const QDate from = calendarDateOf(points[first].date);
            bucket.shortLabel = format(from, datePattern());
            bucket.longLabel = bucket.shortLabel + QStringLiteral(" to ")
                + format(calendarDateOf(points[last].date), datePattern());
            for (qsizetype i = first; i <= last; ++i) {
                bucket.created += points[i].created;
                bucket.completed += points[i].completed;
            }
            buckets.append(std::move(bucket));
        }
        return buckets;
    }
    // A month each, in the order the months first come.
    QList<int> keys;
    for (const models::TaskHistoryPoint &point : points) {
        const QDate date = calendarDateOf(point.date);
        // The year is part of the key, so a history that runs from one March into the next gets
        // two buckets. Their short labels match and the long ones differ by year.
        const int key = date.year() * 12 + date.month() - 1;
        qsizetype at = keys.indexOf(key);
        if (at < 0) {
            keys.append(key);
            buckets.append({format(date, monthPattern()), format(date, monthYearPattern()), 0, 0});
            at = keys.size() - 1;
        }
        buckets[at].created += point.created;
        buckets[at].completed += point.completed;
    }
    return buckets;
}

ActivityAxis niceAxis(const QList<ActivityBucket> &buckets)
{
    qint64 m = 0;
    for (const ActivityBucket &bucket : buckets)
        m = std::max({m, bucket.created, bucket.completed});
    // With nothing to show the axis still runs from 0 to 1, so code that divides by max never
    // meets zero.
    if (m < 1)
        return ActivityAxis{1, {0, 1}};
    // Rounds up: the number of steps needed to reach m.
    const auto stepsOf = [m](qint64 step) { return (m + step - 1) / step; };
    qint64 step = 0;
    // Picks the first step that covers m in at most four. For m = 37, steps 1, 2 and 5 need 37, 19
    // and 8; 10 needs 4, so the axis ends at 40 with ticks 0, 10, 20, 30, 40. The candidates must
    // stay in ascending order.
    for (const qint64 candidate : {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000})
        if (stepsOf(candidate) <= 4) {
            step = candidate;
            break;
        }
    // Reached when m is above 4000. For 4500, step 1000 needs five, so step 10,000 is used and the
    // ticks are 0 and 10,000.
    if (step == 0) {
        step = 1000;
        while (stepsOf(step) > 4)
            step *= 10;
    }
    const qint64 k = stepsOf(step);
    ActivityAxis axis{step * k, {}};
    for (qint64 i = 0; i <= k; ++i)
        axis.ticks.append(i * step);
    return axis;
}

QString describe(const QList<ActivityBucket> &buckets, models::StatsRange range)
{
    qint64 created = 0, completed = 0;
    for (const ActivityBucket &bucket : buckets) {
        created += bucket.created;
        completed += bucket.completed;
    }
    return QStringLiteral("Activity chart. %1 completed and %2 created %3, across %4 periods.")
        .arg(completed)
        .arg(created)
        .arg(rangePhrase(range))
        .arg(buckets.size());
}

QString formatHourOfDay(int hour)
{
    // insightHeadline compares against this exact text to detect a missing hour, so the two must
    // change together.
    if (hour < 0 || hour > 23)
        return QStringLiteral("No data");
    // Hours 0 and 12 both leave remainder 0 and read as 12; 13 reads as 1.
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(twelve) + (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString weekdayName(int day)
{
    static const std::array<QString, 7> names{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                              QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                              QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                              QStringLiteral("Saturday")};
    return day >= 0 && day < 7 ? names[std::size_t(day)] : QString();
}

QString weekdayShortName(int day)
{
    return weekdayName(day).left(3);
}

QString taskCount(qint64 count)
{
    return count == 1 ? QStringLiteral("1 task") : QStringLiteral("%1 tasks").arg(count);
}

int intensityStep(qint64 count, qint64 max, int steps)
{
    // Also keeps the division below from a zero max.
    if (max < 1 || count <= 0)
        return 0;
    const double fraction = double(count) / double(max);
    // Rounding up gives even the smallest count step 1: with max 20 and 4 steps, 5 gives 1, 6
    // gives 2 and 20 gives 4. The clamp holds a count above max at the last step, and needs steps
    // to be at least 1.
    return std::clamp(int(std::ceil(fraction * steps)), 1, steps);
}

RhythmGrid RhythmGrid::compute(const QList<models::RhythmCell> &cells)
{
    RhythmGrid grid;
    for (const models::RhythmCell &cell : cells) {
        // Must come before the casts, since a negative value would turn into a huge index.
        if (cell.dayOfWeek < 0 || cell.dayOfWeek > 6 || cell.hour < 0 || cell.hour > 23)
            continue;
        grid.counts[std::size_t(cell.dayOfWeek)][std::size_t(cell.hour)] = cell.tasksCompleted;
        // Strictly greater, so on a tie the cell that came first stays the busiest.
        if (cell.tasksCompleted > grid.highest) {
            grid.highest = cell.tasksCompleted;
            grid.busiestDay = int(cell.dayOfWeek);
            grid.busiestHour = int(cell.hour);
        }
    }
    return grid;
}

RhythmGeometry RhythmGeometry::forWidth(qreal width)
{
    // 46 is the 23 gaps of 2 between 24 cells. A width of 480 gives (480 - 30 - 46) / 24, about
    // 16.8. Below 220 the cell stays at 6 and the row is wider than the width given.
    return RhythmGeometry{std::clamp((width - kLabelColumn - 46) / 24, 6.0, 22.0)};
}

std::optional<RhythmGeometry::Cell> RhythmGeometry::cellAt(qreal x, qreal y) const
{
    const qreal left = x - kLabelColumn;
    if (left < 0 || y < 0)
        return std::nullopt;
    const int hour = int(std::floor(left / pitch()));
    const int day = int(std::floor(y / pitch()));
    // Only the upper ends need a test here, as negative offsets have already returned. With a
    // pitch of 8, the point (47, 10) is 17 past the labels: hour 2, day 1.
    if (hour > 23 || day > 6)
        return std::nullopt;
    return Cell{day, hour};
}

QString rhythmReadout(int day, int hour, qint64 count)
{
    return weekdayName(day) + QStringLiteral("s at ") + formatHourOfDay(hour) + QStringLiteral(": ") + taskCount(count);
}

QString rhythmAccessibleLabel(const RhythmGrid &grid)
{
    // At highest 0 the busiest day and hour are just their defaults and would read as Sunday at 12
    // AM.
    if (grid.highest == 0)
        return QStringLiteral("Rhythm matrix. No completions in this period.");
    return QStringLiteral("Rhythm matrix of completions by weekday and hour. Busiest: %1 at %2, %3 completed.")
        .arg(weekdayName(grid.busiestDay), formatHourOfDay(grid.busiestHour))
        .arg(grid.highest);
}

} // namespace stats
