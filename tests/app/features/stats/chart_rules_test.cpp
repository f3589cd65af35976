// The statistics' pure rules: the activity chart's periods, axis and summary; the heatmap's
// matrix, geometry and steps; the headline's six rules; hours, shares and the goal average.
#include "app/features/stats/state/chart_rules.h"
#include "app/features/stats/state/stats_text_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace stats;
using models::StatsRange;
using toolkit::time::Timestamp;

// `n` daily points from `first`, each day's midnight in Berlin in winter (23:00 UTC the day
// before), created i % 3 and completed i % 2.
models::TaskHistoryData days(int n, QDate first = QDate(2025, 1, 1))
{
    // The pattern i % 3 and i % 2 gives the two counts different sums, so a mix-up between created
    // and completed would show.
    models::TaskHistoryData history;
    for (int i = 0; i < n; ++i) {
        const QDate day = first.addDays(i);
        models::TaskHistoryPoint point;
        // The hour taken off is fixed, so each point sits at 23:00 UTC on the day before the one
        // it stands for. Grouping by the plain UTC date would put every point a day early.
        point.date = Timestamp::utc(day.year(), day.month(), day.day()).addSeconds(-3600);
        point.created = i % 3;
        point.completed = i % 2;
        history.data.append(point);
    }
    return history;
}

TEST(ActivityBuckets, GroupByDayWeekOrMonthByTheNumberOfPoints)
{
    struct Case {
        int points;
        qsizetype buckets;
        QString firstShort;
        QString lastLong;
    };
    // Seven points stay single days, from Wednesday 1 January to Tuesday the 7th. Thirty fall into
    // weeks counted from the first point: 1-7, 8-14, 15-21, 22-28 and a short last one of two
    // days. From there on the groups are calendar months; 1826 days is five years with one leap
    // day, so 60 months.
    for (const Case &c : {Case{7, 7, QStringLiteral("Wed"), QStringLiteral("Tue, Jan 7")},
                          Case{30, 5, QStringLiteral("Jan 1"), QStringLiteral("Jan 29 to Jan 30")},
                          Case{365, 12, QStringLiteral("Jan"), QStringLiteral("December 2025")},
                          Case{1826, 60, QStringLiteral("Jan"), QStringLiteral("December 2029")}}) {
        const QList<ActivityBucket> buckets = bucketize(days(c.points));
        // Asserted, not just expected, because first() and last() below need a list with something
        // in it.
        ASSERT_EQ(buckets.size(), c.buckets) << c.points;
        EXPECT_EQ(buckets.first().shortLabel, c.firstShort) << c.points;
        EXPECT_EQ(buckets.last().longLabel, c.lastLong) << c.points;
        // The sums are worked out again from the rule in days(), so a point lost or counted twice
        // at the edge of a bucket changes the total. Seven points give 0+1+2+0+1+2+0 = 6.
        qint64 created = 0, completed = 0, bucketed = 0;
        for (int i = 0; i < c.points; ++i) {
            created += i % 3;
            completed += i % 2;
        }
        for (const ActivityBucket &b : buckets)
            bucketed += b.created;
        EXPECT_EQ(bucketed, created) << "every point is counted once: " << c.points;
        (void)completed;
    }
    // A year from mid-month spans thirteen months.
    EXPECT_EQ(bucketize(days(365, QDate(2025, 3, 15))).size(), 13);
    // No points give no buckets, rather than one empty bucket.
    EXPECT_TRUE(bucketize({}).isEmpty());
}

TEST(ActivityBuckets, ADayIsTheDateItWasWrittenWith)
{
    // Local midnights east and west of UTC, read as UTC instants, keep their own date.
    for (const int offsetHours : {-10, -5, 0, 1, 2, 9, 13}) {
        // The function is not told the offset. Midnight at +13 is 11:00 UTC on 28 March and at -10
        // it is 10:00 UTC on the 29th, and both must give the 29th. Rounding to the nearest UTC
        // midnight would fail at +13, since 11:00 is closer to the start of the 28th.
        const Timestamp midnight = Timestamp::utc(2026, 3, 29).addSeconds(-offsetHours * 3600);
        EXPECT_EQ(calendarDateOf(midnight), QDate(2026, 3, 29)) << offsetHours;
    }
}

TEST(ActivityAxis, StepsOfOneTwoFiveUpToFourTicks)
{
    struct Case {
        qint64 largest;
        qint64 max;
        QList<qint64> ticks;
    };
    // A largest count of 7 would need seven steps of 1, so the step becomes 2 and the top goes up
    // to 8. A count of 0 still gets a top of 1, which leaves the axis a span to divide by.
    for (const Case &c : {Case{0, 1, {0, 1}}, Case{1, 1, {0, 1}}, Case{3, 3, {0, 1, 2, 3}},
                          Case{7, 8, {0, 2, 4, 6, 8}}, Case{4500, 10000, {0, 10000}}, Case{90, 100, {0, 25, 50, 75, 100}}}) {
        const ActivityAxis axis = niceAxis({ActivityBucket{{}, {}, c.largest, 0}});
        EXPECT_EQ(axis.max, c.max) << c.largest;
        EXPECT_EQ(axis.ticks, c.ticks) << c.largest;
    }
    // An empty list is treated like a largest count of 0.
    EXPECT_EQ(niceAxis({}).max, 1);
}

TEST(ActivityAxis, TheSummarySaysWhatTheBarsHold)
{
    // Created comes before completed in the bucket, while the sentence names completed first: 5 +
    // 7 = 12 and 8 + 12 = 20. The three empty buckets still count as periods, which makes five.
    const QList<ActivityBucket> buckets{{{}, {}, 8, 5}, {{}, {}, 12, 7}, {}, {}, {}};
    EXPECT_EQ(describe(buckets, StatsRange::month),
              QStringLiteral("Activity chart. 12 completed and 20 created in the past 30 days, across 5 periods."));
}

TEST(Rhythm, TheIntensityStepOfACount)
{
    // The steps are quarters of the highest count, rounded up: 3 of 8 is 1.5 quarters and gives
    // step 2. Rounding up keeps a count of 1 apart from 0.
    const int expected[9] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    for (int count = 0; count <= 8; ++count)
        EXPECT_EQ(intensityStep(count, 8), expected[count]) << count;
    EXPECT_EQ(intensityStep(1, 1), 4);
    // With a highest count of 0 there is nothing to divide by, and the step is 0 whatever the
    // count.
    EXPECT_EQ(intensityStep(3, 0), 0);
}

TEST(Rhythm, TheMatrixKeepsTheWeekAndTheFirstOfEqualMaxima)
{
    // Each cell is day, hour, count, with days 0 to 6 and hours 0 to 23. Day 7 and hour 24 are
    // dropped, so their 50s do not become the maximum. The maximum follows the cells as they are
    // read: the later 3s only equal it, and the second cell for day 1, hour 9 lowers the count
    // without moving it.
    QList<models::RhythmCell> cells{{1, 9, 3}, {7, 2, 50}, {2, 24, 50}, {3, 15, 3}, {1, 9, 2}, {4, 10, 3}};
    const RhythmGrid grid = RhythmGrid::compute(cells);
    EXPECT_EQ(grid.highest, 3);
    EXPECT_EQ(grid.busiestDay, 1);
    EXPECT_EQ(grid.busiestHour, 9);
    EXPECT_EQ(grid.counts[1][9], 2) << "a later cell replaces the count";
    // A grid whose one cell is out of range is the same as an empty grid.
    EXPECT_EQ(RhythmGrid::compute({{9, 1, 4}}).highest, 0);
    EXPECT_EQ(rhythmAccessibleLabel(RhythmGrid::compute({})), QStringLiteral("Rhythm matrix. No completions in this period."));
    EXPECT_EQ(rhythmReadout(3, 15, 1), QStringLiteral("Wednesdays at 3 PM: 1 task"));
}

TEST(Rhythm, CellSizeAndTheCellUnderAPoint)
{
    // The cell has an upper limit of 22. Sharing out 700 the way the narrow case does would give
    // 26.
    const RhythmGeometry wide = RhythmGeometry::forWidth(700);
    EXPECT_DOUBLE_EQ(wide.cell, 22);
    EXPECT_DOUBLE_EQ(wide.height(), 183);
    EXPECT_DOUBLE_EQ(wide.radius(), 2.5);
    const RhythmGeometry narrow = RhythmGeometry::forWidth(250);
    // Beside the 30 px for the labels, 220 px remain: 24 cells of 7.25 make 174 and 23 gaps of 2
    // make 46.
    EXPECT_DOUBLE_EQ(narrow.cell, 7.25);
    EXPECT_DOUBLE_EQ(narrow.radius(), 1.5);
    // The gap after column 4 is column 4's; left of the labels' column is nothing.
    EXPECT_EQ(wide.cellAt(30 + wide.pitch() * 5 - 1, 1), (RhythmGeometry::Cell{0, 4}));
    EXPECT_FALSE(wide.cellAt(29, 1));
    // Seven rows of one pitch each end at pitch × 7, so one pixel further down is off the grid.
    EXPECT_FALSE(wide.cellAt(40, wide.pitch() * 7 + 1));
}

TEST(Words, HoursOfTheDay)
{
    // Midnight and noon both read 12, where a plain hour % 12 would print 0. Hours outside 0 to 23
    // do not wrap round; 24 is not midnight.
    const std::pair<int, const char *> cases[] = {{0, "12 AM"}, {11, "11 AM"}, {12, "12 PM"}, {13, "1 PM"},
                                                   {23, "11 PM"}, {24, "No data"}, {-1, "No data"}};
    for (const auto &[hour, text] : cases)
        EXPECT_EQ(formatHourOfDay(hour), QLatin1String(text)) << hour;
}

// One row holds the facts the headline looks at and the sentence they must produce. An hour or day
// without a value means that no pattern is known.
struct HeadlineCase {
    const char *name;
    qint64 current, longest, completed;
    double perDay;
    std::optional<qint64> hour, day;
    int neglected;
    StatsRange range;
    const char *expected;
};

TEST(Headline, TheFirstRuleThatApplies)
{
    // Several rows satisfy more than one rule, which fixes the order. The first two also have an
    // hour and a day, yet speak of the streak, and a streak of 6 falls short. A single neglected
    // project is not enough for its sentence. The last row has a day without an hour, so the
    // pattern rule passes it by.
    const HeadlineCase cases[] = {
        {"streak equal to the longest", 7, 7, 30, 2, 9, 1, 0, StatsRange::week, "You're on a 7-day streak, your longest yet."},
        {"streak below the longest", 8, 20, 30, 2, 9, 1, 0, StatsRange::week, "You're on a 8-day streak. Your longest is 20."},
        {"a streak of 6 gives way", 6, 6, 30, 2, 15, 3, 0, StatsRange::week, "You finish most tasks around 3 PM on Wednesdays."},
        {"two neglected projects", 0, 0, 12, 1, std::nullopt, std::nullopt, 2, StatsRange::month,
         "2 projects have gone two weeks without activity."},
        {"nothing completed", 0, 0, 0, 0, std::nullopt, std::nullopt, 1, StatsRange::month,
         "Complete a task and your patterns will show up here."},
        {"under ten", 0, 0, 9, 1, std::nullopt, std::nullopt, 1, StatsRange::month, "You completed 9 tasks in the past 30 days."},
        {"with the per-day figure", 0, 0, 12, 1.0, std::nullopt, std::nullopt, 0, StatsRange::month,
         "You completed 12 tasks in the past 30 days, about 1.0 a day."},
        {"thousands in the sentence", 0, 0, 1250, 3.42, std::nullopt, 9, 0, StatsRange::year,
         "You completed 1,250 tasks in the past year, about 3.4 a day."},
    };
    for (const HeadlineCase &c : cases) {
        models::AnalyticsStats stats;
        stats.tasks.completed = c.completed;
        stats.tasks.avgPerDay = c.perDay;
        models::StreaksData streaks;
        streaks.dailyCompletion.current = c.current;
        streaks.dailyCompletion.longest = c.longest;
        models::TimePatternsData patterns;
        patterns.mostProductiveHour = c.hour;
        patterns.mostProductiveDay = c.day;
        models::ProjectsAnalyticsData projects;
        // The sentence takes just the number of neglected projects, so default entries will do.
        projects.neglectedProjects.resize(c.neglected);
        EXPECT_EQ(insightHeadline(stats, streaks, c.range, patterns, projects), QLatin1String(c.expected)) << c.name;
    }
}

TEST(Sections, SharesRowsAndTheGoalAverage)
{
    EXPECT_EQ(sharePercent(1, 3), 33);
    EXPECT_EQ(sharePercent(2, 3), 67);
    EXPECT_EQ(sharePercent(1, 8), 13) << "half away from zero";
    // A total of 0 gives 0 percent instead of a division by zero.
    EXPECT_EQ(sharePercent(4, 0), 0);
    // No goals read as a dash, which keeps them apart from goals that stand at 0%.
    EXPECT_EQ(averageProgressText({}), QStringLiteral("\u2014"));
    EXPECT_EQ(averageProgressText({0.0, 0.5, 1.0}), QStringLiteral("50%"));

    models::ProjectsAnalyticsData projects;
    const auto project = [](const char *id, qint64 created, qint64 completed, bool neglected) {
        models::ProjectAnalyticsSummary p;
        p.projectId = QLatin1String(id);
        p.tasksCreated = created;
        p.tasksCompleted = completed;
        p.isNeglected = neglected;
        return p;
    };
    // A project without activity is left out unless it is neglected, so "quiet" goes and "idle"
    // stays. The input has "idle" ahead of "busy", so the expected order can only come from
    // sorting by activity.
    projects.projects = {project("quiet", 0, 0, false), project("idle", 0, 0, true), project("busy", 5, 4, false),
                         project("some", 3, 1, false)};
    QStringList ids;
    for (const auto &row : projectRows(projects))
        ids << row.projectId;
    EXPECT_EQ(ids, (QStringList{"busy", "some", "idle"}));
}

} // namespace
