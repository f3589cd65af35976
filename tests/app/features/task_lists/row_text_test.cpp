// What a task row says: the repeat sentence, spoken labels, deadline urgency, the detail line's
// labels in the lists that leave the day out, and the view menu's dot.
#include "app/features/task_lists/state/row_text.h"
#include "app/features/task_lists/state/view_options.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/time/today.h"

#include <gtest/gtest.h>

#include <limits>

namespace row_text_test {

using models::DeadlineUrgency;
using models::RecurrenceFrequency;
using models::RecurrenceScheduleType;
using models::TaskPriority;
using task_lists::Task;
using task_views_testing::SystemZone;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Builds a recurring task for the cases below. Weekdays left at nullopt means none were set, which
// is not the same value as an empty list; the weekly cases pass an empty list explicitly. Month
// week, month day and schedule type keep the model's defaults, so a test that needs them sets them
// on the returned copy.
Task rule(RecurrenceFrequency frequency, qint64 interval = 1, std::optional<QList<qint64>> weekdays = std::nullopt)
{
    Task t = task_views_testing::task(QStringLiteral("r"));
    t.isRecurring = true;
    t.recurrenceFrequency = frequency;
    t.recurrenceInterval = interval;
    t.recurrenceWeekdays = weekdays;
    return t;
}

TEST(RecurrenceSummary, ReadsEachRuleAsOneSentence)
{
    // Weekday numbers start at 0 for Monday, so 4 is Friday and 1 is Tuesday. A month week of -1
    // counts from the end of the month and reads as "the last"; a positive one reads as an
    // ordinal, so 2 gives "the 2nd".
    Task lastFriday = rule(RecurrenceFrequency::monthly, 1, QList<qint64>{4});
    lastFriday.recurrenceMonthWeek = -1;
    Task secondTuesday = rule(RecurrenceFrequency::monthly, 1, QList<qint64>{1});
    secondTuesday.recurrenceMonthWeek = 2;
    // Sets both ways of naming a day of the month. The day number wins: with week 1, weekdays {0,
    // 2} and day 21, the sentence is "Monthly on the 21st" and the weekdays are not mentioned.
    Task weekAndDay = rule(RecurrenceFrequency::monthly, 1, QList<qint64>{0, 2});
    weekAndDay.recurrenceMonthWeek = 1;
    weekAndDay.recurrenceMonthDay = 21;
    Task every3Months15th = rule(RecurrenceFrequency::monthly, 3);
    every3Months15th.recurrenceMonthDay = 15;
    Task yearlyRelative = rule(RecurrenceFrequency::yearly);
    yearlyRelative.recurrenceScheduleType = RecurrenceScheduleType::relative;
    // The two halves of a rule are tested apart: this task is flagged as recurring but has no
    // frequency, while the next has a frequency with the flag off. Either gap must give an empty
    // sentence.
    Task noFrequency = task_views_testing::task(QStringLiteral("n"));
    noFrequency.isRecurring = true;
    Task notRecurring = rule(RecurrenceFrequency::daily);
    notRecurring.isRecurring = false;

    // The weekly rows pin down several choices. Days are read in week order whatever order they
    // are stored in, so {4, 0, 2} gives Mon, Wed, Fri. Known sets collapse to one word, and all
    // seven days read the same as a daily rule. With an interval of 2 the day names are dropped
    // and only "Every 2 weeks" remains.
    const struct {
        Task task;
        const char *expected;
    } cases[] = {
        {rule(RecurrenceFrequency::daily), "Daily"},
        {rule(RecurrenceFrequency::weekly, 1, QList<qint64>{0, 1, 2, 3, 4}), "Weekdays"},
        {rule(RecurrenceFrequency::weekly, 1, QList<qint64>{5, 6}), "Weekends"},
        {rule(RecurrenceFrequency::weekly, 1, QList<qint64>{4, 0, 2}), "Every Mon, Wed, Fri"},
        {rule(RecurrenceFrequency::weekly, 1, QList<qint64>{0, 1, 2, 3, 4, 5, 6}), "Daily"},
        {rule(RecurrenceFrequency::weekly, 1, QList<qint64>{}), "Weekly"},
        {rule(RecurrenceFrequency::weekly, 2, QList<qint64>{0, 3}), "Every 2 weeks"},
        {lastFriday, "Monthly on the last Friday"},
        {secondTuesday, "Monthly on the 2nd Tuesday"},
        {weekAndDay, "Monthly on the 21st"},
        {rule(RecurrenceFrequency::monthly, 3), "Every 3 months"},
        {every3Months15th, "Every 3 months on the 15th"},
        {yearlyRelative, "Yearly after completion"},
        {noFrequency, ""},
        {notRecurring, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(task_lists::recurrenceSummary(c.task), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(RecurrenceSummary, OrdinalsOfTheTeens)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21, 22 and 23 go back to the
    // usual endings. 111 checks that the last two digits decide: 111 % 100 is 11, so it is "111th"
    // and not "111st".
    const struct {
        qint64 n;
        const char *text;
    } cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
                 {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {31, "31st"}, {111, "111th"}};
    for (const auto &c : cases)
        EXPECT_EQ(task_lists::ordinalSuffix(c.n), QString::fromLatin1(c.text));
}

TEST(RowLabels, SpokenLabelsJoinTheirParts)
{
    // The real date is fine here because the due date is offset from the same value that is passed
    // to the label, so one day ahead reads as "Tomorrow" on whatever day the test runs.
    const LocalDate today = toolkit::time::todayLocalDate();
    Task t = task_views_testing::task(QStringLiteral("a"));
    // Link markup must not be read aloud: only the label inside the brackets, "@Ann", reaches the
    // spoken text, without the target.
    t.title = QStringLiteral("Call [@Ann](person:p1)");
    t.priority = TaskPriority::high;
    t.dueDate = today.addDays(1).toUtcMidnight();
    // With the three flags off, the label ends at the completion state and says nothing about
    // selection. Parts without a value are skipped, as task "b" shows further down: it has no
    // priority or due date and gets neither part.
    EXPECT_EQ(task_lists::taskSemanticsLabel(t, false, false, false, today),
              QStringLiteral("Task: Call @Ann, Priority: High, Due: Tomorrow, Not completed"));
    // A completed list's row is announced completed whatever its record says, and in selection
    // mode it says whether it is selected.
    EXPECT_EQ(task_lists::taskSemanticsLabel(task_views_testing::task(QStringLiteral("b")), true, true, true, today),
              QStringLiteral("Task: b, Completed, Selected"));
    // The hint names the action the tap would take, so it is the opposite of the current state. A
    // priority of none adds no words.
    EXPECT_EQ(task_lists::checkboxSpokenLabel(false, TaskPriority::low),
              QStringLiteral("Not completed task, low priority. Double tap to Mark as complete."));
    EXPECT_EQ(task_lists::checkboxSpokenLabel(true, TaskPriority::none),
              QStringLiteral("Completed task. Double tap to Mark as incomplete."));
}

TEST(RowLabels, DeadlineUrgencyByDaysLeft)
{
    // Days are counted from today to the deadline. Past starts at -1, the approaching range runs
    // from 0 to 3 inclusive, and 4 is the first normal day. Completion overrides the count: five
    // days late but completed is normal, not past.
    const LocalDate today(2026, 1, 15);
    const struct {
        int days;
        bool completed;
        DeadlineUrgency expected;
    } cases[] = {{-1, false, DeadlineUrgency::past},    {0, false, DeadlineUrgency::approaching},
                 {3, false, DeadlineUrgency::approaching}, {4, false, DeadlineUrgency::normal},
                 {-5, true, DeadlineUrgency::normal}};
    for (const auto &c : cases)
        EXPECT_EQ(task_lists::deadlineUrgency(today.addDays(c.days).toUtcMidnight(), c.completed, today), c.expected)
            << c.days;
    // A missing deadline has its own value, none, so callers can tell it from a distant deadline,
    // which is normal.
    EXPECT_EQ(task_lists::deadlineUrgency(std::nullopt, false, today), DeadlineUrgency::none);
}

TEST(RowLabels, DetailLineLeavesOutWhatTheListSays)
{
    // The zone is pinned before today is read. The timed task is built from today's fields as a
    // UTC instant, and in another zone 14:30 UTC could fall on a different local day.
    SystemZone zone("UTC");
    const LocalDate today = toolkit::time::todayLocalDate();
    Task timed = task_views_testing::dueAt(task_views_testing::task(QStringLiteral("t")),
                                           Timestamp::utc(today.year(), today.month(), today.day(), 14, 30));
    Task untimed = task_views_testing::dueOn(task_views_testing::task(QStringLiteral("u")), today);
    // The context tells the labels what the list already says about its rows. Passing nullptr
    // instead, as the later calls do, stands for a list that says nothing about the day.
    task_lists::TaskListContext day;
    day.day = today;

    // In a list of its own day a timed task shows only its time, an untimed one nothing.
    const auto inDay = task_lists::detailLabels(timed, &day, false, today);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined
    // behaviour when it is empty.
    ASSERT_TRUE(inDay.due);
    EXPECT_FALSE(inDay.due->contains(QStringLiteral("Today")));
    EXPECT_FALSE(task_lists::detailLabels(untimed, &day, false, today).due);
    // Elsewhere the relative day, with the time for a timed task.
    EXPECT_TRUE(task_lists::detailLabels(timed, nullptr, false, today).due->startsWith(QStringLiteral("Today, ")));
    // The untimed label can be compared whole. The timed one is checked only up to "Today, ",
    // which leaves the format of the clock time open.
    EXPECT_EQ(*task_lists::detailLabels(untimed, nullptr, false, today).due, QStringLiteral("Today"));

    // An overdue open row is marked; a completed row never is.
    const Task late = task_views_testing::dueOn(task_views_testing::task(QStringLiteral("l")), today.addDays(-3));
    EXPECT_TRUE(task_lists::detailLabels(late, nullptr, false, today).overdue);
    EXPECT_EQ(*task_lists::detailLabels(late, nullptr, false, today).due, QStringLiteral("3 days ago"));
    // Same task and same dates as above; only the completed argument changes, and that alone
    // removes the overdue mark.
    EXPECT_FALSE(task_lists::detailLabels(late, nullptr, true, today).overdue);

    // In a list of one completion day: the completion time, and the due day only when it differs.
    Task done = untimed;
    // The copy keeps its due date of today, so due day and completion day agree at first and the
    // due label has nothing to add.
    done.completedAt = Timestamp::utc(today.year(), today.month(), today.day(), 9, 5);
    task_lists::TaskListContext completedToday;
    completedToday.completedDay = today;
    const auto doneLabels = task_lists::detailLabels(done, &completedToday, true, today);
    EXPECT_TRUE(doneLabels.completion);
    EXPECT_FALSE(doneLabels.due) << "due the day it was completed";
    // Moving the due date back one day makes it differ from the completion day, which brings the
    // label back, now with the prefix "Due " that the earlier labels do not carry.
    done.dueDate = today.addDays(-1).toUtcMidnight();
    EXPECT_EQ(*task_lists::detailLabels(done, &completedToday, true, today).due, QStringLiteral("Due Yesterday"));

    // A repeating task without a due date shows its rule; with one, the due label.
    Task repeating = rule(RecurrenceFrequency::daily);
    EXPECT_EQ(*task_lists::detailLabels(repeating, nullptr, false, today).repeat, QStringLiteral("Daily"));
    repeating.dueDate = today.addDays(1).toUtcMidnight();
    // Only the due date was added since the previous check, so the rule gives way to the due label
    // although the task still repeats.
    EXPECT_FALSE(task_lists::detailLabels(repeating, nullptr, false, today).repeat);

    // Nothing to say: no line at all.
    const Task bare = task_views_testing::task(QStringLiteral("b"));
    EXPECT_TRUE(task_lists::detailLineEmpty(bare, task_lists::detailLabels(bare, nullptr, false, today), false, false));
    // The labels passed here are empty, so the flag alone is what keeps the line.
    EXPECT_FALSE(task_lists::detailLineEmpty(bare, {}, true, false)) << "subtasks show their progress";
}

TEST(RowLabels, CountsAndNumbers)
{
    EXPECT_EQ(task_lists::itemCountLabel(0), QString());
    EXPECT_EQ(task_lists::itemCountLabel(1), QStringLiteral("1 item"));
    EXPECT_EQ(task_lists::itemCountLabel(4), QStringLiteral("4 items"));
    EXPECT_EQ(task_lists::formatThousands(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(task_lists::formatThousands(-1000), QStringLiteral("-1,000"));
    EXPECT_EQ(task_lists::formatThousands(999), QStringLiteral("999"));
    // The smallest qint64 has no positive counterpart: its magnitude is one more than the largest
    // value, so negating it before grouping the digits would overflow.
    EXPECT_EQ(task_lists::formatThousands(std::numeric_limits<qint64>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
    // Outer whitespace is trimmed and each inner run, line breaks included, becomes one space.
    // Text made only of whitespace ends up empty.
    EXPECT_EQ(task_lists::descriptionExcerpt(QStringLiteral("  two\n\n lines  ")), QStringLiteral("two lines"));
    EXPECT_EQ(task_lists::descriptionExcerpt(QStringLiteral("   ")), QString());
}

TEST(ViewOptions, TheDotMarksAListOutOfItsDefaults)
{
    using models::TaskPriorityFilter;
    using models::TaskSortOption;
    using models::TaskViewMode;
    // The sort and the list's default sort are separate arguments because the dot depends on the
    // two differing, not on which sort is chosen.
    const auto state = [](TaskViewMode mode, TaskSortOption sort, TaskSortOption fallback,
                          TaskPriorityFilter filter, bool completed) {
        task_lists::ViewState s;
        s.mode = mode;
        s.sort = sort;
        s.defaultSort = fallback;
        s.filter = filter;
        s.showCompleted = completed;
        return s;
    };
    const auto P = TaskSortOption::priority;
    const auto M = TaskSortOption::manual;
    const auto all = TaskPriorityFilter::all;
    // Manual sorting lights the dot when the default is priority, but not when the default is
    // manual. The filter, completed and board rows each change one thing from the defaults, so
    // each condition is shown to be enough alone.
    const struct {
        task_lists::ViewState state;
        bool lit;
        const char *why;
    } cases[] = {
        {state(TaskViewMode::list, P, P, all, false), false, "inbox at its defaults"},
        {state(TaskViewMode::list, M, P, all, false), true, "a manual inbox"},
        {state(TaskViewMode::list, M, M, all, false), false, "a manual project list"},
        {state(TaskViewMode::list, P, M, all, false), true, "a project list by priority"},
        {state(TaskViewMode::list, P, P, TaskPriorityFilter::high, false), true, "a filter"},
        {state(TaskViewMode::list, P, P, all, true), true, "completed shown"},
        {state(TaskViewMode::board, P, P, all, false), true, "the board"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(task_lists::viewOptionsActive(c.state), c.lit) << c.why;
    // The day views offer the calendar layout; Inbox offers no layout.
    EXPECT_EQ(task_lists::shownMode(TaskViewMode::calendar, task_lists::offeredLayouts(QStringLiteral("today"))),
              TaskViewMode::calendar);
    // A mode the list does not offer is shown as the plain list, so a board preference has no
    // effect in Inbox.
    EXPECT_EQ(task_lists::shownMode(TaskViewMode::board, task_lists::offeredLayouts(QStringLiteral("inbox"))),
              TaskViewMode::list);
    EXPECT_EQ(task_lists::sortOptionLabel(TaskSortOption::dueDate), QStringLiteral("Due Date · Earliest first"));
    EXPECT_EQ(task_lists::sortOptionLabel(M), QStringLiteral("Manual"));
}

} // namespace row_text_test
