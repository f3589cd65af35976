#include "app/models/task.h"

#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

using namespace models;

namespace {

// A date-only due date is the same calendar day in every zone, whether the server sent it
// (UTC midnight) or this device made it (local midnight, no zone).
TEST(TaskDueDay, DateOnlyKeepsItsCalendarDateInEveryZone)
{
    struct Case {
        const char *zone;
        bool madeHere;
    };
    const Case cases[] = {
        {"UTC", false},          {"UTC", true},
        {"Asia/Tokyo", false},   {"Asia/Tokyo", true},
        {"Pacific/Kiritimati", true},
        {"America/New_York", false}, {"America/New_York", true},
        {"Pacific/Pago_Pago", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.madeHere ? " made here" : " from server"));
        ZoneGuard zone(c.zone);
        const LocalDateOf localDay = [](const Timestamp &t) { return LocalDate::of(t.toLocal()); };
        const LocalDate day(2024, 3, 14);
        Task task;
        task.dueDate = c.madeHere ? day.toLocalMidnight() : day.toUtcMidnight();
        task.hasDueTime = false;
        EXPECT_EQ(taskDueDay(task, localDay), day);
    }
}

TEST(TaskDueDay, TimedTakesTheLocalDayOfItsInstant)
{
    ZoneGuard zone("Asia/Tokyo");
    const LocalDateOf localDay = [](const Timestamp &t) { return LocalDate::of(t.toLocal()); };
    Task task;
    task.dueDate = Timestamp::utc(2024, 3, 14, 20, 0); // 05:00 on the 15th in Tokyo
    task.hasDueTime = true;
    EXPECT_EQ(taskDueDay(task, localDay), LocalDate(2024, 3, 15));
    task.dueDate.reset();
    EXPECT_EQ(taskDueDay(task, localDay), std::nullopt);
}

} // namespace
