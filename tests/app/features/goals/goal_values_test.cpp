// The goal value texts: fractions and labels per type, the deadline chip, colours, the number
// writers, month names, the delete question, and calendar-day counts across clock changes.

#include "app/features/goals/state/goal_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using models::Goal;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// "Now" in these tests: 2026-03-10 12:00 local time.
const Timestamp kNow = Timestamp::local(2026, 3, 10, 12);

// Each goal is created on 1 March 2026, nine days before kNow. Absent values stay unset instead of
// becoming 0, so the cases below can test goals without numbers.
Goal goalOf(const char *type, std::optional<double> current, std::optional<double> target,
            std::optional<QString> unit = std::nullopt)
{
    Goal goal;
    goal.id = QStringLiteral("g");
    goal.goalType = QString::fromLatin1(type);
    goal.status = QStringLiteral("active");
    goal.currentValue = current;
    goal.targetValue = target;
    goal.unit = std::move(unit);
    goal.createdAt = Timestamp::local(2026, 3, 1);
    return goal;
}

Goal deadlineGoal(std::optional<Timestamp> target, std::optional<Timestamp> start = std::nullopt)
{
    Goal goal = goalOf("deadline", std::nullopt, std::nullopt);
    goal.targetDate = target;
    goal.startDate = start;
    return goal;
}

// Switches the time zone of the whole process for one scope and puts the former one back at its
// end, also when a failed assert leaves the test early.
class Zone final {
public:
    explicit Zone(const char *zone)
    {
        // The text is copied because the pointer from getenv may no longer be valid after setenv
        // changes the variable.
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~Zone()
    {
        // A variable that was unset before is removed again. Setting it to an empty text would not
        // be the same, as an empty TZ still overrides the system's own zone.
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the old zone a second time, at the end of its own scope, possibly while
    // another zone is in use.
    Zone(const Zone &) = delete;
    Zone &operator=(const Zone &) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(GoalValues, FractionAndLabelFollowTheType)
{
    // Completion takes precedence over the type: the date is nine days past, yet the goal reads
    // "Completed" and not "9d overdue".
    Goal completedDeadline = deadlineGoal(Timestamp::local(2026, 3, 1));
    completedDeadline.completedAt = Timestamp::local(2026, 3, 2);
    Goal onHold = goalOf("binary", std::nullopt, std::nullopt);
    onHold.status = QStringLiteral("on_hold");
    struct Case {
        const char *name;
        Goal goal;
        double fraction;
        QString label;
    };
    // The fraction is current divided by target and held at 1: 1,500 of 12,000 EUR is 0.125, while
    // $25k of $20k would be 1.25 and gives 1.0 with its label unchanged. A target of 0 gives 0
    // instead of a division by zero. For deadlines it is the share of time gone: noon on 10 March
    // is 24 of the 48 hours from 9 to 11 March, so 0.5.
    const Case cases[] = {
        {"completed deadline past its date", completedDeadline, 1.0, "Completed"},
        {"binary active", goalOf("binary", std::nullopt, std::nullopt), 0.0, "In progress"},
        {"binary on hold", onHold, 0.0, "On hold"},
        {"money without unit or values", goalOf("currency", std::nullopt, std::nullopt), 0.0, "$0 / $0"},
        {"money in EUR", goalOf("currency", 1500, 12000, QStringLiteral("EUR")), 0.125, "1,500 / 12k EUR"},
        {"money in $", goalOf("currency", 25000, 20000, QStringLiteral("$")), 1.0, "$25k / $20k"},
        {"count with empty unit", goalOf("numeric", 3, 10, QString()), 0.3, "3 / 10"},
        {"count with unit", goalOf("numeric", 3, 10, QStringLiteral("books")), 0.3, "3 / 10 books"},
        {"count with target 0", goalOf("numeric", 3, 0), 0.0, "3 / 0"},
        {"percentage over 100", goalOf("percentage", 120, std::nullopt), 1.0, "100%"},
        {"percentage with decimals", goalOf("percentage", 12.5, std::nullopt), 0.125, "12.5%"},
        {"deadline without date", deadlineGoal(std::nullopt), 0.0, "No deadline"},
        {"deadline today", deadlineGoal(Timestamp::local(2026, 3, 10), Timestamp::local(2026, 3, 9)), 1.0,
         "Due today"},
        {"deadline half way", deadlineGoal(Timestamp::local(2026, 3, 11, 12), Timestamp::local(2026, 3, 9, 12)),
         0.5, "1d remaining"},
        {"deadline past", deadlineGoal(Timestamp::local(2026, 3, 7)), 1.0, "3d overdue"},
        {"deadline with no span", deadlineGoal(Timestamp::local(2026, 3, 1)), 1.0, "9d overdue"},
        {"unknown type", goalOf("weekly", 1, 2), 0.0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares with a tolerance of a few rounding steps, as values like 0.3 have no exact
        // binary form.
        EXPECT_DOUBLE_EQ(goals::goalProgressFraction(c.goal, kNow), c.fraction);
        EXPECT_EQ(goals::goalStatusLabel(c.goal, kNow), c.label);
    }
}

TEST(GoalValues, DeadlineChipSaysHowCloseTheDateIs)
{
    const theme::AppColors &colors = theme::AppColors::light();
    struct Case {
        int dayOfMonth;
        QString label;
        QColor color;
    };
    // The cases sit on the edges of each band, seen from 10 March. Past dates take the accent
    // colour, 0 to 3 days ahead amber, and 4 days or more the secondary text colour. The count of
    // days is used up to 7; at 8 days, on the 18th, the label becomes the date itself.
    const Case cases[] = {
        {8, "2d overdue", colors.accent},  {10, "Due today", colors.amber},
        {11, "Due tomorrow", colors.amber}, {13, "3d left", colors.amber},
        {14, "4d left", colors.textSecondary}, {17, "7d left", colors.textSecondary},
        {18, "Mar 18", colors.textSecondary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dayOfMonth);
        // The date is midnight while kNow is noon. The 10th is thus already 12 hours past but
        // still "Due today", and the 11th is 12 hours off but "Due tomorrow": dates are compared,
        // not hours.
        const Timestamp date = Timestamp::local(2026, 3, c.dayOfMonth);
        EXPECT_EQ(goals::goalDeadlineLabel(date, kNow), c.label);
        EXPECT_EQ(goals::goalDeadlineColor(colors, date, kNow), c.color);
    }
}

TEST(GoalValues, ProgressColourStepsUpTheGreenScale)
{
    const theme::AppColors &colors = theme::AppColors::light();
    // The steps below index up to 3, so the size is asserted before any lookup.
    ASSERT_EQ(colors.greenScale.size(), 4);
    // Each quarter includes its upper end: 0.25 is still step 0, 0.26 moves to step 1, and 0.75 is
    // still step 2. NaN falls back to step 0 and must not become an index.
    const struct {
        double fraction;
        int step;
    } cases[] = {{0.0, 0}, {std::nan(""), 0}, {0.25, 0}, {0.26, 1}, {0.5, 1}, {0.75, 2}, {0.9, 3}, {1.0, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(goals::goalProgressColor(colors, c.fraction), colors.greenScale[c.step]);
    }
    // QColor stores alpha in whole steps, so 0.08 may not come back exactly.
    EXPECT_NEAR(goals::goalProgressTrackColor(colors).alphaF(), 0.08, 0.01);
}

TEST(GoalValues, NumbersAreTrimmedGroupedAndCompacted)
{
    // Compact form starts at 10,000, whatever the sign: 9,999.5 is written in full, 10,000 becomes
    // 10k and -12,345 becomes -12.3k. Otherwise up to two decimals are kept and trailing zeros
    // dropped, so 1,234.567 gives 1,234.57 and 2.50 gives 2.5. Infinity and NaN are written as 0.
    const struct {
        double value;
        bool compact;
        QString text;
    } cases[] = {
        {1'234'567, true, "1.2M"}, {12'345, true, "12.3k"},   {10'000, true, "10k"},
        {9'999.5, true, "9,999.5"}, {2.50, false, "2.5"},      {3.00, false, "3"},
        {1'234.567, false, "1,234.57"}, {-12'345, true, "-12.3k"}, {-1'234.5, false, "-1,234.5"},
        {std::numeric_limits<double>::infinity(), false, "0"}, {std::nan(""), true, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(goals::formatGoalNumber(c.value, c.compact), c.text);
    }
    // The third argument turns off the thousands separator.
    EXPECT_EQ(goals::formatGoalNumber(1'234.5, false, false), "1234.5");
    EXPECT_EQ(goals::formatFixedTrimmed(1, 1'234.0, true), "1,234");
    EXPECT_EQ(goals::formatRoundedGrouped(12'345.6), "12,346");
}

TEST(GoalValues, TypesMonthsAndTheDeleteQuestion)
{
    EXPECT_EQ(goals::goalTypes().size(), 5);
    EXPECT_EQ(goals::goalTypeLabel(QStringLiteral("currency")), "Money");
    // This code point is above 0xFFFF and does not fit one QChar, so icons are compared as
    // char32_t.
    EXPECT_EQ(goals::goalTypeIcon(QStringLiteral("percentage")), char32_t(0xF0547));
    // A type outside the known five still gets an icon.
    EXPECT_EQ(goals::goalTypeIcon(QStringLiteral("weekly")), char32_t(0xF07B));
    EXPECT_EQ(goals::goalStatusName(QStringLiteral("not_started")), "Not started");
    EXPECT_EQ(goals::shortMonthDay(LocalDate(2026, 3, 7)), "Mar 7");
    EXPECT_EQ(goals::monthLabel(12), "Dec");

    const QString tail = " Anything else linked to it is unlinked too. The goal and its progress log "
                         "cannot be brought back.";
    // The phrase names milestones before tasks, although the call takes tasks first. A part with a
    // count of 0 is left out, and noun and verb follow each count: "1 milestone becomes", "3
    // milestones become".
    const struct {
        qint64 tasks;
        qint64 milestones;
        QString phrase;
    } cases[] = {
        {2, 1, "its 1 milestone becomes a top-level goal and 2 linked tasks are unlinked."},
        {1, 0, "its 1 linked task is unlinked."},
        {0, 3, "its 3 milestones become top-level goals."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phrase.toStdString());
        const std::optional<goals::GoalDeletionText> text = goals::describeGoalDeletion(c.tasks, c.milestones);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->title, "Delete goal?");
        EXPECT_EQ(text->message, "Nothing else is deleted: " + c.phrase + tail);
    }
    // With nothing linked there is no text at all, so callers must test the optional before using
    // it.
    EXPECT_FALSE(goals::describeGoalDeletion(0, 0));
}

TEST(GoalValues, DaysUntilCountsCalendarDaysAcrossClockChanges)
{
    // Holds plain calendar fields, because Timestamp::local reads them in the zone that is current
    // when it runs. local() must therefore be called after Zone has switched, inside the loop.
    struct Moment {
        int year, month, day, hour = 0, minute = 0;
        [[nodiscard]] Timestamp local() const { return Timestamp::local(year, month, day, hour, minute); }
    };
    // Elapsed time would give wrong counts here. On Lord Howe, 5 October 23:45 to 7 October 00:00
    // lasts just 23 hours 45 minutes as the clocks skip half an hour, yet the date moves by 2. The
    // third Berlin case runs backwards and has to give -2.
    const struct {
        const char *zone;
        Moment from;
        Moment to;
        qint64 days;
    } cases[] = {
        // Spring forward in Berlin: the span is a day and 23 hours, but two dates.
        {"Europe/Berlin", {2024, 3, 30, 23, 30}, {2024, 4, 1}, 2},
        {"Europe/Berlin", {2024, 10, 26, 0, 30}, {2024, 10, 28}, 2},
        {"Europe/Berlin", {2024, 4, 1}, {2024, 3, 30, 23, 30}, -2},
        // Lord Howe moves its clocks by half an hour.
        {"Australia/Lord_Howe", {2024, 4, 6, 23, 45}, {2024, 4, 8}, 2},
        {"Australia/Lord_Howe", {2024, 10, 5, 23, 45}, {2024, 10, 7}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zone);
        const Zone zone(c.zone);
        const Timestamp from = c.from.local();
        const Timestamp to = c.to.local();
        // The target comes first and the starting moment second; swapping them turns the sign
        // round.
        EXPECT_EQ(goals::daysUntil(to, from), c.days);
        // The same instants held as UTC values still count local dates.
        EXPECT_EQ(goals::daysUntil(Timestamp::fromMicrosecondsSinceEpoch(to.microsecondsSinceEpoch(), true),
                                   Timestamp::fromMicrosecondsSinceEpoch(from.microsecondsSinceEpoch(), true)),
                  c.days);
    }
}

} // namespace
