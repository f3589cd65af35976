// What saving a schedule picker's result writes for a task, and how the default reminder
// offsets read from the server.

#include "app/core/services/timezone_service.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/components/schedule/state/schedule_picker_state.h"
#include "app/features/tasks/state/task_schedule.h"

#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

namespace {

using models::Task;
using models::UpdateTaskRequest;
using schedule::ScheduleChange;
using tasks::ScheduleSave;
using toolkit::json::Json;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// An all-day due date is UTC midnight of its calendar day. Read as an instant in New York it would
// be 19:00 on 14 January, so code that goes through local time can lose a day.
Task allDayTask(QList<qint64> offsets = {})
{
    Task t;
    t.id = QStringLiteral("t1");
    t.dueDate = Timestamp::utc(2026, 1, 15);
    t.reminderOffsets = std::move(offsets);
    return t;
}

Task timedTask(std::optional<qint64> duration)
{
    Task t;
    t.id = QStringLiteral("t2");
    t.dueDate = Timestamp::utc(2026, 1, 15, 14, 30); // 9:30 in New York
    t.hasDueTime = true;
    t.durationMinutes = duration;
    return t;
}

// Weekday 3 is Thursday, counted from Monday as 0, which agrees with the due day of both sample
// tasks, 15 January 2026.
Task weekly(Task t)
{
    t.isRecurring = true;
    t.recurrenceFrequency = models::RecurrenceFrequency::weekly;
    t.recurrenceWeekdays = QList<qint64>{3};
    return t;
}

// Sends the task through the picker's own state and reads the result back without an edit, so the
// cases start from what closing an untouched picker gives.
ScheduleChange unchangedOf(const Task &t)
{
    return schedule::SchedulePickerState(tasks::scheduleInputsOf(t), {}).currentChange();
}

} // namespace

TEST(ScheduleSave, WritesOnlyWhatChanged)
{
    // The zone is switched before the service is reset, so that anything the service reads afresh
    // comes from New York.
    ZoneGuard zone("America/New_York");
    services::TimezoneService::instance().resetForTesting();

    // Task fields and the repeat rule are saved separately, so each case states both. An `update`
    // of nullopt means that no field is written, whatever happens to the rule.
    struct Case {
        const char *name;
        Task task;
        std::function<ScheduleChange(const Task &)> change;
        std::optional<UpdateTaskRequest> update;
        ScheduleSave::Rule rule;
    };
    // The change carries local midnight of 9 January, which is 05:00 UTC in New York, yet the
    // value written is 00:00 UTC. The calendar day counts here, not the instant.
    UpdateTaskRequest movedTo9;
    movedTo9.dueDate = Timestamp::utc(2026, 1, 9);
    movedTo9.hasDueTime = false;
    UpdateTaskRequest remindersOnly;
    remindersOnly.reminderOffsets = QList<qint64>{15};
    // The day stays the 15th, but the due date still has to be written because 14:30 UTC becomes
    // midnight. The 30 minutes go along with the time.
    UpdateTaskRequest allDayNow;
    allDayNow.dueDate = Timestamp::utc(2026, 1, 15);
    allDayNow.hasDueTime = false;
    allDayNow.durationMinutes = models::cleared;
    // Reminders are emptied with an empty list, while the date and the duration take the `cleared`
    // marker. The update does not mention hasDueTime.
    UpdateTaskRequest clearedAll;
    clearedAll.reminderOffsets = QList<qint64>();
    clearedAll.dueDate = models::cleared;
    clearedAll.durationMinutes = models::cleared;

    const Case cases[] = {
        {"an all-day task closed unchanged writes nothing", allDayTask({0}), unchangedOf, std::nullopt,
         ScheduleSave::Rule::keep},
        {"a repeating task closed unchanged sets its rule again", weekly(allDayTask()), unchangedOf, std::nullopt,
         ScheduleSave::Rule::set},
        {"a timed task closed unchanged writes nothing", timedTask(30), unchangedOf, std::nullopt,
         ScheduleSave::Rule::keep},
        {"a new day is written as that calendar day", allDayTask(),
         [](const Task &t) {
             ScheduleChange c = unchangedOf(t);
             c.day = LocalDate(2026, 1, 9);
             c.dueAt = LocalDate(2026, 1, 9).toLocalMidnight();
             return c;
         },
         movedTo9, ScheduleSave::Rule::keep},
        {"only the reminders", allDayTask(),
         [](const Task &t) {
             ScheduleChange c = unchangedOf(t);
             c.reminderOffsets = {15};
             return c;
         },
         remindersOnly, ScheduleSave::Rule::keep},
        {"all day for a timed task with a duration", timedTask(30),
         [](const Task &) {
             ScheduleChange c;
             c.day = LocalDate(2026, 1, 15);
             c.dueAt = LocalDate(2026, 1, 15).toLocalMidnight();
             return c;
         },
         allDayNow, ScheduleSave::Rule::keep},
        {"a repeating task without a rule in the result loses it", weekly(allDayTask()),
         [](const Task &t) {
             // The day is untouched, so no field is written; only the missing rule on a task that
             // repeats leads to `clear`.
             ScheduleChange c = unchangedOf(t);
             c.recurrence.reset();
             return c;
         },
         std::nullopt, ScheduleSave::Rule::clear},
        {"Clear", weekly(timedTask(30)),
         [](const Task &) {
             // Only the flag is set, as the flag alone must be enough to empty the task.
             ScheduleChange c;
             c.cleared = true;
             return c;
         },
         clearedAll, ScheduleSave::Rule::clear},
    };
    for (const Case &c : cases) {
        // Without the third argument a repeating task has its rule set again even if nothing
        // changed. The next test passes true to compare the rule first.
        const ScheduleSave save = tasks::scheduleSaveFor(c.task, c.change(c.task));
        EXPECT_EQ(save.update, c.update) << c.name;
        EXPECT_EQ(save.rule, c.rule) << c.name;
    }
}

TEST(ScheduleSave, OnTheTaskPageARuleWithTheSameEndDayIsNotSentAgain)
{
    Task ending = weekly(allDayTask());
    ending.recurrenceEndDate = Timestamp::utc(2026, 3, 31); // as the server keeps it
    struct Case {
        const char *name;
        std::function<void(ScheduleChange &)> edit;
        ScheduleSave::Rule rule;
    };
    // End days have to be compared as calendar days. In Helsinki, local midnight of 1 April is
    // 21:00 UTC on 31 March, so comparing UTC days would take "a day later" for no change.
    const Case cases[] = {
        {"unchanged", [](ScheduleChange &) {}, ScheduleSave::Rule::keep},
        {"a day later", [](ScheduleChange &c) { c.recurrence->endDate = LocalDate(2026, 4, 1).toLocalMidnight(); },
         ScheduleSave::Rule::set},
        {"no end", [](ScheduleChange &c) { c.recurrence->endDate.reset(); }, ScheduleSave::Rule::set},
    };
    // West and east of Greenwich: local midnight falls on either side of UTC midnight.
    for (const char *zoneName : {"America/New_York", "Europe/Helsinki"}) {
        ZoneGuard zone(zoneName);
        services::TimezoneService::instance().resetForTesting();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(zoneName) + ", " + c.name);
            ScheduleChange change = unchangedOf(ending);
            // The edits reach through change.recurrence, so it must hold a rule before they run.
            ASSERT_TRUE(change.recurrence);
            c.edit(change);
            const ScheduleSave save = tasks::scheduleSaveFor(ending, change, true);
            EXPECT_EQ(save.rule, c.rule);
            // None of the edits touches the due day or the reminders, so the rule travels without
            // a task update.
            EXPECT_FALSE(save.update);
            if (c.rule == ScheduleSave::Rule::set)
                EXPECT_EQ(save.request, change.recurrence);
        }
    }
}

// Anything that is not a list, or no value at all, gives the default {0}. An empty list is an
// answer of its own and stays empty.
TEST(DefaultReminderOffsets, ReadsTheServersListAsWholeMinutes)
{
    const Json list = Json::array({5.7, 30});
    // 5.7 is cut to 5, not rounded to 6. The brackets around the list keep the macro from
    // splitting it at its comma.
    EXPECT_EQ(tasks::defaultReminderOffsetsFromServer(&list), (QList<qint64>{5, 30}));
    const Json text = "15";
    EXPECT_EQ(tasks::defaultReminderOffsetsFromServer(&text), QList<qint64>{0});
    EXPECT_EQ(tasks::defaultReminderOffsetsFromServer(nullptr), QList<qint64>{0});
    const Json empty = Json::array();
    EXPECT_EQ(tasks::defaultReminderOffsetsFromServer(&empty), QList<qint64>{});
    // One bad entry fails the whole list; the 15 before it is not returned on its own.
    const Json mixed = Json::array({15, "x"});
    EXPECT_THROW((void)tasks::defaultReminderOffsetsFromServer(&mixed), std::runtime_error);
}
