// What a habit's progress says and does: the summary, the pill and its look, the ring's fill,
// centre and spoken label, what a tap means, and the colour.
#include "app/features/habits/state/habit_progress.h"

#include <gtest/gtest.h>

namespace {

using habits::Habit;

// Builds habits from small sets of values and checks the texts, ring values and flags that the
// habits functions derive from them. A default Shape is a daily yes/no habit with nothing logged;
// the named constants override a few fields, habitOf turns a Shape into a Habit, and the tests
// pass that Habit to the functions under test. The constants never change and habitOf returns a
// new Habit on each call, so a test can edit its own copy and the tests can run in any order.
struct Shape {
    QString kind = QStringLiteral("boolean");
    QString direction = QStringLiteral("at_least");
    QString period = QStringLiteral("day");
    double target = 1;
    // Unset means nothing is logged, which is not the same state as a logged 0.
    std::optional<double> today;
    std::optional<double> periodValue;
    // Nothing here works this out from the values and the target, so a new constant must state a
    // result that agrees with its own numbers, such as false for 2 of 3.
    std::optional<bool> complete;
    QString unit;
    bool multiple = false;
    QString schedule = QStringLiteral("daily");
};

// Copies the values as they are and derives none. Fields that Shape lacks, such as color and
// currentStreak, keep Habit's defaults until a test sets them.
Habit habitOf(const Shape &shape)
{
    Habit habit;
    habit.id = QStringLiteral("h");
    habit.title = QStringLiteral("Habit");
    habit.habitKind = shape.kind;
    habit.goalDirection = shape.direction;
    habit.period = shape.period;
    habit.periodTarget = shape.target;
    habit.todayValue = shape.today;
    habit.periodValue = shape.periodValue;
    habit.periodComplete = shape.complete;
    habit.allowMultiplePerDay = shape.multiple;
    habit.scheduleType = shape.schedule;
    // Without a unit the habit keeps its default instead of being assigned an empty string.
    if (!shape.unit.isEmpty())
        habit.unit = shape.unit;
    return habit;
}

// The designated initialisers below must follow the order in which Shape declares its fields, or
// they don't compile.
const Shape kYesNo{};
const Shape kYesNoDone{.today = 1, .periodValue = 1, .complete = true};
// One of the two check-ins is from today, the other from earlier in the week. kWeeklySingle
// differs only in not allowing several a day, so any difference between their results comes from
// that flag.
const Shape kWeekly{.period = QStringLiteral("week"), .target = 3, .today = 1, .periodValue = 2, .complete = false,
                    .multiple = true, .schedule = QStringLiteral("times_per_period")};
const Shape kWeeklySingle{.period = QStringLiteral("week"), .target = 3, .today = 1, .periodValue = 2,
                          .complete = false, .schedule = QStringLiteral("times_per_period")};
const Shape kWater{.kind = QStringLiteral("measurable"), .target = 8, .today = 3, .periodValue = 3,
                   .complete = false, .unit = QStringLiteral("glasses")};
const Shape kWaterEmpty{.kind = QStringLiteral("measurable"), .target = 8, .unit = QStringLiteral("glasses")};
// With a limit of 0 the goal is met while nothing is logged, and a single entry breaks it.
const Shape kClean{.direction = QStringLiteral("at_most"), .target = 0, .complete = true};
const Shape kOneSlip{.direction = QStringLiteral("at_most"), .target = 0, .today = 1, .periodValue = 1, .complete = false};
const Shape kTwoSlips{.direction = QStringLiteral("at_most"), .target = 0, .today = 2, .periodValue = 2, .complete = false};
// Today's 1 and the week's 3 differ on purpose: the expected "3 slips this week" shows that the
// summary counts the period, not the day.
const Shape kWeeklySlips{.direction = QStringLiteral("at_most"), .period = QStringLiteral("week"), .target = 0,
                         .today = 1, .periodValue = 3, .complete = false};
const Shape kOverLimit{.kind = QStringLiteral("measurable"), .direction = QStringLiteral("at_most"), .target = 5,
                       .today = 6, .periodValue = 6, .complete = false, .unit = QStringLiteral("glasses")};

struct SummaryCase {
    const char *name;
    Shape shape;
    QString summary;
    // An empty optional means that no pill is expected at all.
    std::optional<habits::PillLook> pill;
};

TEST(HabitProgress, SummaryAndPillOfEachShape)
{
    using habits::PillLook;
    const SummaryCase cases[] = {
        {"yes/no not done: no pill", kYesNo, "Not done", std::nullopt},
        {"yes/no done", kYesNoDone, "Done", PillLook::done},
        {"weekly two of three", kWeekly, "2 / 3 this week", PillLook::pending},
        {"measurable", kWater, "3 / 8 glasses", PillLook::pending},
        {"zero limit clean", kClean, "Clean", PillLook::pending},
        {"one slip", kOneSlip, "1 slip", PillLook::overLimit},
        {"two slips", kTwoSlips, "2 slips", PillLook::overLimit},
        {"weekly slips", kWeeklySlips, "3 slips this week", PillLook::overLimit},
        {"over the limit", kOverLimit, "6 / 5 glasses", PillLook::overLimit},
    };
    for (const SummaryCase &c : cases) {
        const Habit habit = habitOf(c.shape);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name
        // tells which row failed.
        EXPECT_EQ(habits::habitProgressSummary(habit), c.summary) << c.name;
        EXPECT_EQ(habits::statusPillLook(habit), c.pill) << c.name;
    }
    EXPECT_EQ(habits::spokenProgress(QStringLiteral("2 / 3 this week")), "2 of 3 this week");
}

TEST(HabitProgress, TheRingsFillCentreAndColour)
{
    EXPECT_EQ(habits::ringFraction(habitOf(kYesNo)), 0);
    EXPECT_FALSE(habits::ringCentreNumber(habitOf(kYesNo))) << "a daily yes/no habit shows nothing inside";
    EXPECT_TRUE(habits::ringComplete(habitOf(kYesNoDone))) << "done: the full disc with its check";
    // Unlike the yes/no habit, a measurable one shows its count even before anything is logged.
    EXPECT_EQ(habits::ringCentreNumber(habitOf(kWaterEmpty)), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(habits::ringFraction(habitOf(kWater)), 3.0 / 8);
    EXPECT_EQ(habits::ringFraction(habitOf(kClean)), 0) << "clean: an empty ring";
    EXPECT_FALSE(habits::ringComplete(habitOf(kClean))) << "a quit habit is never the full disc";
    // The target is 0 here, so the fill can't come from dividing value by target; any slip has to
    // give 1.
    EXPECT_EQ(habits::ringFraction(habitOf(kOneSlip)), 1) << "one slip fills the whole ring";
    EXPECT_EQ(habits::ringColor(habitOf(kOneSlip)), QColor(0xB0432A));
    EXPECT_EQ(habits::ringColor(habitOf(kOverLimit)), QColor(0xB0432A));
    // 6 / 5 would be 1.2, so the fraction is expected to stop at 1.
    EXPECT_EQ(habits::ringFraction(habitOf(kOverLimit)), 1);

    Habit coloured = habitOf(kWater);
    EXPECT_EQ(habits::displayColor(coloured), QColor(0xE2725B)) << "no colour";
    // Text that can't be read as a colour must give the same fallback as no colour.
    coloured.color = QStringLiteral("not a colour");
    EXPECT_EQ(habits::displayColor(coloured), QColor(0xE2725B));
    coloured.color = QStringLiteral("#6B9DAE");
    // Within its goal the ring takes the habit's own colour; the slip and over-limit rings above
    // have a fixed one.
    EXPECT_EQ(habits::ringColor(coloured), QColor(0x6B9DAE));
}

TEST(HabitProgress, WhatATapMeansAndHowTheRingIsSpoken)
{
    // A simple yes/no habit done today: a tap takes today back.
    EXPECT_TRUE(habits::tapUndoesToday(habitOf(kYesNoDone)));
    EXPECT_EQ(habits::ringSpokenLabel(habitOf(kYesNoDone)), "Done. Tap to undo today.");
    // A measurable habit never undoes by a tap.
    EXPECT_FALSE(habits::tapUndoesToday(habitOf(kWater)));
    EXPECT_FALSE(habits::tapWouldComplete(habitOf(kWater)));
    EXPECT_TRUE(habits::tapWouldComplete(habitOf(kYesNo)));
    EXPECT_EQ(habits::ringSpokenLabel(habitOf(kYesNo)), "Not done. Tap to check in.");
    // Several a day allowed: spoken with "of" and the long press.
    EXPECT_EQ(habits::ringSpokenLabel(habitOf(kWeekly)),
              "2 of 3 this week. Tap to check in. Long press to reset today.");
    // Without several a day the weekly habit is a simple yes/no one, done once today.
    EXPECT_TRUE(habits::isDoneToday(habitOf(kWeeklySingle)));
    // The week is still at 2 of 3, so undoing depends on today's entry and not on the period being
    // complete.
    EXPECT_TRUE(habits::tapUndoesToday(habitOf(kWeeklySingle)));
    EXPECT_EQ(habits::ringSpokenLabel(habitOf(kWeeklySingle)), "2 of 3 this week. Tap to undo today.");
    EXPECT_FALSE(habits::tapWouldComplete(habitOf(kClean))) << "a quit habit never completes by a tap";
}

TEST(HabitProgress, TheStreakChipShowsFromOne)
{
    // The streak starts unset, and both unset and 0 must give no chip.
    Habit habit = habitOf(kWeekly);
    EXPECT_FALSE(habits::streakChipText(habit));
    habit.currentStreak = 0;
    EXPECT_FALSE(habits::streakChipText(habit));
    habit.currentStreak = 4;
    EXPECT_EQ(habits::streakChipText(habit), QStringLiteral("4"));
    // The spoken unit follows the habit's weekly period and stays singular after 4.
    EXPECT_EQ(habits::streakSpoken(habit), "4 week streak");
}

} // namespace
