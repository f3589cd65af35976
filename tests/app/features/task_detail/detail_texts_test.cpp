// What the detail says about a task's schedule, deadline and repeat rule.

#include "app/features/task_detail/state/detail_texts.h"

#include <gtest/gtest.h>

namespace task_detail_test {
namespace {

using models::Task;
using task_detail::ValueTone;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// A fixed day passed to each call, so the expected texts do not depend on the clock.
const LocalDate kToday(2026, 1, 15);

// Due on a day of January 2026 with no time of day: hasDueTime is left as it is, and the timed
// case below sets it itself.
Task dueOn(int day)
{
    Task task;
    task.id = "t";
    task.title = "T";
    task.dueDate = Timestamp::utc(2026, 1, day);
    return task;
}

TEST(DetailTexts, ScheduleRowSaysOverdueOnlyForOpenTasks)
{
    struct Case {
        const char *name;
        Task task;
        bool completed;
        QString prefix;
        ValueTone tone;
    };
    Task none;
    // With today on the 15th, the 14th gives "Overdue, " while the task is open and plain
    // "Yesterday" once it is completed, so completion changes both the words and the tone.
    const Case cases[] = {
        {"no date", none, false, "Set a date", ValueTone::placeholder},
        {"yesterday", dueOn(14), false, "Overdue, ", ValueTone::accent},
        {"yesterday, completed", dueOn(14), true, "Yesterday", ValueTone::normal},
        {"today", dueOn(15), false, "Today", ValueTone::green},
        {"later", dueOn(20), false, "", ValueTone::normal},
    };
    // Taken by copy because the table is const and a completed case still has its completion time
    // to be filled in.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.completed)
            c.task.completedAt = Timestamp::utc(2026, 1, 15, 9);
        const task_detail::ToneText value = task_detail::scheduleRowValue(c.task, kToday);
        EXPECT_TRUE(value.text.startsWith(c.prefix)) << value.text.toStdString();
        EXPECT_EQ(value.tone, c.tone);
    }
}

TEST(DetailTexts, DeadlineStatusAndTheDueAfterDeadlineWarning)
{
    Task task = dueOn(20);
    // Without a deadline there is no status at all, not a normal one, and the row shows its
    // invitation to add one.
    EXPECT_FALSE(task_detail::deadlineStatus(task, kToday));
    EXPECT_EQ(task_detail::deadlineRowValue(task, kToday).text, "Add a deadline");
    // The edges of the approaching range: today and three days ahead (the 18th) are inside it,
    // four days ahead (the 19th) is normal and yesterday is past. All four lie before the due day,
    // the 20th, so the warning holds for each.
    for (const auto &[day, status] : {std::pair{14, models::DeadlineUrgency::past},
                                      std::pair{15, models::DeadlineUrgency::approaching},
                                      std::pair{18, models::DeadlineUrgency::approaching},
                                      std::pair{19, models::DeadlineUrgency::normal}}) {
        SCOPED_TRACE(day);
        task.deadline = Timestamp::utc(2026, 1, day);
        EXPECT_EQ(task_detail::deadlineStatus(task, kToday), status);
        EXPECT_TRUE(task_detail::dueAfterDeadline(task)) << "due on the 20th";
    }
    task.deadline = Timestamp::utc(2026, 1, 14);
    EXPECT_EQ(task_detail::deadlineRowValue(task, kToday).tone, ValueTone::accent);
    EXPECT_TRUE(task_detail::deadlineRowValue(task, kToday).text.startsWith("Overdue, "));
    // The deadline is still the 14th, which has just read as overdue, so the completion alone
    // removes the status.
    task.completedAt = Timestamp::utc(2026, 1, 15);
    EXPECT_FALSE(task_detail::deadlineStatus(task, kToday)) << "a completed task has no deadline status";
    task.deadline = Timestamp::utc(2026, 1, 20);
    EXPECT_FALSE(task_detail::dueAfterDeadline(task)) << "the same day is not after";
}

TEST(DetailTexts, ScheduleSummaryAndCompactRule)
{
    Task remindersOnly;
    // Reminders without a date still count as a schedule, so the summary falls back to the general
    // word.
    remindersOnly.reminderOffsets = {15};
    EXPECT_EQ(task_detail::taskScheduleSummary(remindersOnly, kToday), "Schedule");
    EXPECT_EQ(task_detail::taskScheduleSummary(Task{}, kToday), "");

    // Due today and repeating every second day gives "Today • Every 2d": the day first, then the
    // short form of the rule.
    Task daily = dueOn(15);
    daily.isRecurring = true;
    daily.recurrenceFrequency = models::RecurrenceFrequency::daily;
    daily.recurrenceInterval = 2;
    EXPECT_EQ(task_detail::taskScheduleSummary(daily, kToday), "Today • Every 2d");
    // A range needs a time of day as well as a duration, so both are set. Only the separator and
    // the ending are compared, which leaves the written form of the times open.
    daily.dueDate = Timestamp::utc(2026, 1, 15, 9);
    daily.hasDueTime = true;
    daily.durationMinutes = 30;
    const QString timed = task_detail::taskScheduleSummary(daily, kToday);
    EXPECT_TRUE(timed.contains(" - ")) << "a duration shows the time range: " << timed.toStdString();
    EXPECT_TRUE(timed.endsWith(" • Every 2d"));

    models::SetRecurrenceRequest rule;
    // An interval of 1 gives the plain word, and a larger one gives "Every" with the number and a
    // short unit, so 3 with monthly becomes "Every 3mo".
    for (const auto &[frequency, interval, label] :
         {std::tuple{models::RecurrenceFrequency::weekly, 1, "Weekly"},
          std::tuple{models::RecurrenceFrequency::monthly, 3, "Every 3mo"},
          std::tuple{models::RecurrenceFrequency::yearly, 2, "Every 2y"}}) {
        rule.frequency = frequency;
        rule.interval = interval;
        EXPECT_EQ(task_detail::compactRecurrenceLabel(rule), label);
    }
}

TEST(DetailTexts, RecurrenceBoxCountsItsRemainingOccurrences)
{
    Task task = dueOn(16);
    task.isRecurring = true;
    task.recurrenceEndCount = 5;
    struct Case {
        qint64 completed;
        qint64 skipped;
        QString end;
        QString counts;
    };
    // Only completed occurrences use up the end count of 5: 4 completed and 1 skipped leave 5 - 4
    // = 1, and 2 skipped alone still leave 5. The singular is used for 1, and a count of zero is
    // left out of the second line.
    for (const Case &c : {Case{5, 0, "All occurrences complete", "5 completed"},
                          Case{4, 1, "1 occurrence remaining", "4 completed · 1 skipped"},
                          Case{0, 2, "5 occurrences remaining", "2 skipped"},
                          Case{0, 0, "5 occurrences remaining", ""}}) {
        task.recurrenceCompletedCount = c.completed;
        task.recurrenceSkippedCount = c.skipped;
        const task_detail::RecurrenceBoxLines lines = task_detail::recurrenceBoxLines(task, kToday);
        EXPECT_EQ(lines.end, c.end);
        EXPECT_EQ(lines.counts, c.counts);
        // Due on the 16th with today the 15th. The next date does not depend on the counts, so it
        // is there even when all occurrences are complete.
        EXPECT_EQ(lines.next, "Next: Tomorrow");
    }
    // The end count of 5 is still set, so the task now has both kinds of end and the text must
    // come from the date.
    task.recurrenceEndDate = Timestamp::utc(2026, 3, 4);
    EXPECT_TRUE(task_detail::recurrenceBoxLines(task, kToday).end.startsWith("Ends ")) << "an end date wins";
}

} // namespace
} // namespace task_detail_test
