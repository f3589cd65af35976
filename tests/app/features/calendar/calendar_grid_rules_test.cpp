// The month cells' dots and spoken labels, and the year heatmap's streaks, daily average, heat
// levels and month tiles.
#include "app/features/calendar/state/calendar_grid_rules.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace calendar_grid_rules_test {

using calendar::DayDot;
using models::TaskPriority;
using toolkit::time::LocalDate;

TEST(DayDots, ByPriorityWithRoomForTheEvents)
{
    using P = TaskPriority;
    // A dot holds a priority, or nullopt when it stands for the events.
    struct Case {
        const char *name;
        QList<P> tasks;
        int events;
        QList<DayDot> dots;
    };
    // There are at most three dots, highest priority first, so of four tasks the one without a
    // priority is left out. An event takes one of the three places, which costs the low task its
    // dot, and four events still share one dot.
    const Case cases[] = {
        {"four tasks", {P::high, P::low, P::none, P::medium}, 0, {P::high, P::medium, P::low}},
        {"four tasks and an event", {P::high, P::low, P::none, P::medium}, 1, {P::high, P::medium, std::nullopt}},
        {"events only", {}, 4, {std::nullopt}},
        {"nothing", {}, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calendar::dayDots(c.tasks, c.events), c.dots) << c.name;
}

TEST(MonthDayCellLabel, CountsWithTheirPlurals)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(calendar::monthDayCellLabel({2026, 3, 4}, true, 2, 1),
              QStringLiteral("Wednesday, March 4, today, 2 tasks, 1 event"));
    // A count of zero is left out of the label altogether.
    EXPECT_EQ(calendar::monthDayCellLabel({2026, 3, 5}, false, 1, 0), QStringLiteral("Thursday, March 5, 1 task"));
}

TEST(YearHeatmap, Streaks)
{
    // The current streak must include the day given: on 12 March it is 0 although the two days
    // before have completions, and on the 11th it is 2.
    const calendar::DayCounts beforeToday{{"2024-03-10", 1}, {"2024-03-11", 2}};
    EXPECT_EQ(calendar::currentStreak(beforeToday, {2024, 3, 12}), 0);
    EXPECT_EQ(calendar::currentStreak(beforeToday, {2024, 3, 11}), 2);
    // The days are given out of order and run across 29 February. Without the leap day, the 28th
    // and 1 March are not neighbours and the longest streak falls to 1.
    EXPECT_EQ(calendar::longestStreak({{"2024-03-01", 1}, {"2024-02-28", 1}, {"2024-02-29", 3}}), 3);
    EXPECT_EQ(calendar::longestStreak({{"2024-03-01", 1}, {"2024-02-28", 1}}), 1);
    EXPECT_EQ(calendar::longestStreak({}), 0);
}

TEST(YearHeatmap, RateAndLevels)
{
    // The average divides by the days gone by: none for a year to come, so 0; all 366 for the leap
    // year 2024, so 1; and just 1 January for the current year, so 7 / 1 = 7.
    const LocalDate today(2026, 1, 1);
    EXPECT_EQ(calendar::completionRate(10, 2027, today), 0);
    EXPECT_EQ(calendar::completionRate(366, 2024, today), 1);
    EXPECT_EQ(calendar::completionRate(7, 2026, today), 7);
    struct Level {
        int count;
        int level;
    };
    // Measured against 10, level 2 begins at half of it and level 4 at one and a half times.
    for (const Level &l : {Level{0, 0}, Level{4, 1}, Level{5, 2}, Level{14, 3}, Level{15, 4}})
        EXPECT_EQ(calendar::completedHeatLevel(l.count, 10), l.level) << l.count;
    // Against 1 the ratio alone would put a count of 2 at the top level. It gets level 1, and 3
    // gets level 2, so a small average does not make a few tasks look like a busy day.
    EXPECT_EQ(calendar::completedHeatLevel(2, 1), 1);
    EXPECT_EQ(calendar::completedHeatLevel(3, 1), 2);
}

TEST(YearHeatmap, MonthTilesAndSummaries)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // March 2026 starts on a Sunday.
    const auto cells = calendar::monthGridCells(2026, 3);
    // Weeks start on Monday, so a month that begins on a Sunday has six empty cells first. The end
    // is filled up to whole weeks as well.
    EXPECT_EQ(std::count(cells.begin(), cells.begin() + 6, std::nullopt), 6);
    EXPECT_EQ(cells[6], LocalDate(2026, 3, 1));
    EXPECT_EQ(cells.size() % 7, 0);
    // The 5 scheduled on 1 April lie outside the month and are not added: the 2 of 20 March
    // remain.
    EXPECT_EQ(calendar::monthTileSummary(2026, 3, true, {{"2026-03-02", 1}}, {{"2026-03-20", 2}, {"2026-04-01", 5}}),
              QStringLiteral("March 2026, this month, 1 task completed, 2 scheduled"));
}

} // namespace calendar_grid_rules_test
