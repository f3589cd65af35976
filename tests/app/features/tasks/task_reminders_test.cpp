/*
 * Covers the text for a reminder offset in minutes and the number that identifies its
 * notification.
 */
#include "app/features/tasks/state/task_reminders.h"

#include <gtest/gtest.h>

namespace {

// Exactly 1440 minutes has its own wording, but 2880 falls back to hours. Otherwise hours and
// minutes are split, and a zero part is left out: 121 is 2 hours 1 minute, 60 just 1 hour.
TEST(ReminderOffsetLabel, Texts)
{
    const std::vector<std::pair<qint64, const char *>> cases{
        {0, "Due now"},          {1440, "Due tomorrow"},  {1, "Due in 1 minute"},
        {5, "Due in 5 minutes"}, {60, "Due in 1 hour"},   {90, "Due in 1 hour 30 minutes"},
        {121, "Due in 2 hours 1 minute"}, {2880, "Due in 48 hours"},
    };
    for (const auto &[offset, label] : cases)
        EXPECT_EQ(tasks::reminderOffsetLabel(offset), label) << offset;
}

TEST(ReminderNotificationId, StablePerTaskAndOffset)
{
    const int id = tasks::reminderNotificationId("t1", 15);
    EXPECT_EQ(id, tasks::reminderNotificationId("t1", 15));
    EXPECT_NE(id, tasks::reminderNotificationId("t1", 30));
    EXPECT_NE(id, tasks::reminderNotificationId("t2", 15));
    EXPECT_GE(id, 0);
}

} // namespace
