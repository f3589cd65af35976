// The habit editor's form: filled from a habit and from the templates, its checks, the schedule
// a save sends, the summary line, and an edit's request keeping what the user left alone.
#include "app/features/habits/state/habit_form.h"

#include <gtest/gtest.h>

namespace {

using habits::Habit;
using habits::HabitForm;

// Builds the saved habit the tests start from. Period, interval, weekdays and goal direction keep
// the type's defaults, so a test whose schedule needs one sets it afterwards. Version 4 is what
// the edit test expects back as expectedVersion.
Habit stored(QString scheduleType, double target, QString kind = QStringLiteral("boolean"))
{
    Habit habit;
    habit.id = QStringLiteral("h");
    habit.title = QStringLiteral("Stored");
    habit.scheduleType = std::move(scheduleType);
    habit.periodTarget = target;
    habit.habitKind = std::move(kind);
    habit.version = 4;
    return habit;
}

TEST(HabitForm, FillingFromAStoredHabitHoldsTheFormToItsLimits)
{
    // The form holds its target as text: 2.5 keeps its fraction, and the double 8 must read "8"
    // with no decimals, since this is the text the user then edits.
    Habit measurable = stored(QStringLiteral("daily"), 2.5, QStringLiteral("measurable"));
    EXPECT_EQ(habits::formFromHabit(measurable).target, "2.5");
    measurable.periodTarget = 8;
    EXPECT_EQ(habits::formFromHabit(measurable).target, "8");

    // A stored 45 is above what the form can hold and comes in as 30, and the server's
    // times_per_period becomes the form's shorter "times". Only the form is cut down; the habit
    // keeps 45, which updateRequestOf relies on.
    Habit times = stored(QStringLiteral("times_per_period"), 45);
    times.period = QStringLiteral("week");
    EXPECT_EQ(habits::formFromHabit(times).timesPerPeriod, 30);
    EXPECT_EQ(habits::formFromHabit(times).scheduleChoice, "times");

    Habit interval = stored(QStringLiteral("interval_fixed"), 1);
    // Zero and missing are different cases: a stored 0 is raised to the smallest interval, 1,
    // while an absent interval takes the form's default of 3.
    interval.scheduleInterval = 0;
    EXPECT_EQ(habits::formFromHabit(interval).intervalDays, 1);
    interval.scheduleInterval.reset();
    EXPECT_EQ(habits::formFromHabit(interval).intervalDays, 3);
    interval.scheduleType = QStringLiteral("interval_after_completion");
    EXPECT_TRUE(habits::formFromHabit(interval).afterCompletion);

    Habit weekdays = stored(QStringLiteral("weekdays"), 1);
    // A stored list without days does not open as an empty choice, which the form's own check
    // would refuse, but as Monday to Friday. A list with days is taken as it is.
    weekdays.scheduledWeekdays = QList<qint64>{};
    EXPECT_EQ(habits::formFromHabit(weekdays).weekdays, (QSet<qint64>{1, 2, 3, 4, 5}));
    weekdays.scheduledWeekdays = QList<qint64>{1, 3};
    EXPECT_EQ(habits::formFromHabit(weekdays).weekdays, (QSet<qint64>{1, 3}));
}

TEST(HabitForm, TemplatesFillTheFormAndKeepAnEditedTitle)
{
    // Finds a template by its name. An unknown name records a failure and gives back a blank
    // template, so the test runs on and its later checks show what is lacking.
    const auto templateNamed = [](const QString &name) {
        for (const habits::HabitTemplate &pick : habits::habitTemplates())
            if (pick.name == name)
                return pick;
        ADD_FAILURE() << name.toStdString();
        return habits::HabitTemplate{};
    };
    EXPECT_EQ(habits::habitTemplates().size(), 11);
    HabitForm walk;
    // The last argument decides whether the template's title is taken. With true the blank form
    // becomes "Walk"; with false, as for sugar below, "Mine" stays while kind, target and unit
    // still come from the template.
    habits::applyTemplate(walk, templateNamed(QStringLiteral("Walk")), true);
    EXPECT_EQ(walk.title, "Walk");
    EXPECT_TRUE(walk.isMeasurable);
    EXPECT_EQ(walk.target, "8000");
    EXPECT_EQ(walk.unit, "steps");
    EXPECT_EQ(walk.scheduleChoice, "daily");
    EXPECT_EQ(walk.color, QStringLiteral("#C79472"));
    EXPECT_EQ(walk.icon, QStringLiteral("walking"));

    HabitForm smoking;
    habits::applyTemplate(smoking, templateNamed(QStringLiteral("No smoking")), true);
    EXPECT_EQ(habits::habitEditorSummary(smoking), "Avoid, any slip counts · every day");

    HabitForm sugar;
    sugar.title = QStringLiteral("Mine");
    habits::applyTemplate(sugar, templateNamed(QStringLiteral("Less sugar")), false);
    EXPECT_EQ(sugar.title, "Mine") << "editing keeps the title";
    EXPECT_TRUE(sugar.isQuit && sugar.isMeasurable);
    EXPECT_EQ(sugar.target, "1");
    EXPECT_EQ(sugar.unit, "servings");
}

TEST(HabitForm, TheChecksInTheirOrder)
{
    HabitForm form;
    // One message comes back at a time, the first check that fails, so a blank title hides every
    // later problem. Three spaces fail like an empty title: the name is judged without its
    // surrounding spaces.
    EXPECT_EQ(habits::validateHabitForm(form), QStringLiteral("Give your habit a name"));
    form.title = QStringLiteral("   ");
    EXPECT_EQ(habits::validateHabitForm(form), QStringLiteral("Give your habit a name"));
    form.title = QStringLiteral("Water");
    form.isMeasurable = true;
    // "nan" is in the list because Qt parses it as a number, and NaN compares false with
    // everything; a check written as "refuse when target <= 0" would let it through.
    for (const char *target : {"", "0", "-2", "abc", "nan"}) {
        form.target = QString::fromLatin1(target);
        EXPECT_EQ(habits::validateHabitForm(form), QStringLiteral("Enter a target greater than 0")) << target;
    }
    // Spaces around the number are accepted. With title and target in order and the schedule still
    // daily, nothing is left to refuse and the result is empty.
    form.target = QStringLiteral(" 2.5 ");
    EXPECT_FALSE(habits::validateHabitForm(form));
    form.scheduleChoice = QStringLiteral("weekdays");
    // The title and target set above stay valid here, otherwise the check on the days, the last in
    // order, would not be reached.
    form.weekdays.clear();
    EXPECT_EQ(habits::validateHabitForm(form), QStringLiteral("Pick at least one day"));
}

TEST(HabitForm, ScheduleValuesByChoice)
{
    using V = habits::HabitScheduleValues;
    HabitForm form;
    form.scheduleChoice = QStringLiteral("weekdays");
    form.weekdays = {5, 1, 3};
    // The values read as type, interval, period, target and weekdays. The form's days are a set
    // without order, so 5, 1, 3 must come out sorted as 1, 3, 5. A yes/no habit sends a target of
    // 1.
    EXPECT_EQ(habits::habitScheduleValues(form, {}), (V{"weekdays", {}, "day", 1, QList<qint64>{1, 3, 5}}));
    form.scheduleChoice = QStringLiteral("times");
    form.period = QStringLiteral("month");
    form.timesPerPeriod = 4;
    EXPECT_EQ(habits::habitScheduleValues(form, {}), (V{"times_per_period", {}, "month", 4, {}}));
    // The schedule is still "times" with 4 chosen; being a quit habit wins over that count.
    form.isQuit = true;
    EXPECT_EQ(habits::habitScheduleValues(form, {}).periodTarget, 0) << "a boolean quit habit always sends 0";
    // The form still holds "month" and 4 from the step before, yet the period sent is "day": what
    // belongs to another choice must not leak into the request. The target is 0 because isQuit is
    // still set.
    form.scheduleChoice = QStringLiteral("every");
    form.intervalDays = 5;
    form.afterCompletion = true;
    EXPECT_EQ(habits::habitScheduleValues(form, {}), (V{"interval_after_completion", 5, "day", 0, {}}));
    form.isQuit = false;
    form.isMeasurable = true;
    form.scheduleChoice = QStringLiteral("daily");
    // The second argument is the number parsed from the target text, used for a measurable habit;
    // the yes/no cases above pass none. The 5 days and afterCompletion left in the form do not
    // show in a daily schedule.
    EXPECT_EQ(habits::habitScheduleValues(form, 2.5), (V{"daily", {}, "day", 2.5, {}}));
}

TEST(HabitForm, TheSummaryLine)
{
    HabitForm form;
    form.isMeasurable = true;
    form.isQuit = true;
    form.target = QStringLiteral("5");
    form.unit = QStringLiteral("glasses");
    EXPECT_EQ(habits::habitEditorSummary(form), "At most 5 glasses · every day");
    // The summary is also asked for while the target is empty, so it puts an ellipsis in the
    // number's place instead of failing or showing 0.
    form.target.clear();
    EXPECT_EQ(habits::habitEditorSummary(form), "At most … glasses · every day");
    HabitForm once;
    once.scheduleChoice = QStringLiteral("weekdays");
    once.weekdays = {1, 3, 5};
    EXPECT_EQ(habits::habitEditorSummary(once), "Once · Mon, Wed, Fri");
    // All seven days read the same as a daily schedule, and so does an interval of 1 further down:
    // the line tells the effect, not the choice behind it.
    once.weekdays = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(habits::habitEditorSummary(once), "Once · every day");
    once.scheduleChoice = QStringLiteral("times");
    // The 3 and the week are the form's defaults, as this test sets neither. The seven weekdays
    // chosen before are still in the form and play no part.
    EXPECT_EQ(habits::habitEditorSummary(once), "3× per week · separate days");
    once.scheduleChoice = QStringLiteral("every");
    once.intervalDays = 1;
    EXPECT_EQ(habits::habitEditorSummary(once), "Once · every day");
    once.intervalDays = 3;
    once.afterCompletion = true;
    EXPECT_EQ(habits::habitEditorSummary(once), "Once · every 3 days after the last check-in");
}

// The fields the user did not touch go back as the server holds them.
TEST(HabitForm, ATitleEditSendsTheStoredValuesBack)
{
    // Each habit holds a value the form shows differently or would send differently: a rebuilt
    // schedule would turn 45 into 30, interval 0 into 1, and no weekdays into five.
    struct Case {
        const char *name;
        Habit habit;
    };
    Habit measured = stored(QStringLiteral("daily"), 2.25, QStringLiteral("measurable"));
    Habit times = stored(QStringLiteral("times_per_period"), 45);
    times.period = QStringLiteral("week");
    Habit interval = stored(QStringLiteral("interval_fixed"), 1);
    interval.scheduleInterval = 0;
    Habit weekdays = stored(QStringLiteral("weekdays"), 1);
    weekdays.scheduledWeekdays = QList<qint64>{};
    // Yes/no and at_most with a stored target of 3: habitScheduleValues would give 0 for it, so a
    // rename that rebuilt the schedule would change the target unasked.
    Habit quit = stored(QStringLiteral("daily"), 3);
    quit.goalDirection = QStringLiteral("at_most");
    const Case cases[] = {{"target 2.25", measured}, {"45 a week", times}, {"interval 0", interval},
                          {"no weekdays", weekdays}, {"quit target", quit}};
    for (const Case &c : cases) {
        // The untouched form is kept as the measure of what the user changed. For 45 a week both
        // forms say 30, so the schedule counts as untouched and the habit's own 45 is sent.
        const HabitForm initial = habits::formFromHabit(c.habit);
        HabitForm edited = initial;
        edited.title = QStringLiteral("Renamed");
        const models::UpdateHabitRequest request = habits::updateRequestOf(edited, initial, c.habit);
        EXPECT_EQ(request.title, "Renamed") << c.name;
        EXPECT_EQ(request.periodTarget, c.habit.periodTarget) << c.name;
        EXPECT_EQ(request.scheduleType, c.habit.scheduleType) << c.name;
        EXPECT_EQ(request.period, c.habit.period) << c.name;
        // Applied to an empty value, a stored 0 or an empty list can come out only if the request
        // carries it, so this tells "sent back" from "left out".
        EXPECT_EQ(request.scheduleInterval.appliedTo(std::nullopt), c.habit.scheduleInterval) << c.name;
        EXPECT_EQ(request.scheduledWeekdays.appliedTo(std::nullopt), c.habit.scheduledWeekdays) << c.name;
        EXPECT_EQ(request.expectedVersion, 4) << c.name;
    }
    // A changed choice sends the form's.
    const HabitForm initial = habits::formFromHabit(times);
    HabitForm changed = initial;
    // Here the forms differ, 5 against 30, so the form's number replaces the stored 45.
    changed.timesPerPeriod = 5;
    EXPECT_EQ(habits::updateRequestOf(changed, initial, times).periodTarget, 5);
}

} // namespace
