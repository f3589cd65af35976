// When reminders ring and what they say, on a fake clock in fixed zones.
#include "app/core/services/timezone_service.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/reminders/state/reminder_times.h"
#include "tests/toolkit/time/zone_guard.h"

#include <gtest/gtest.h>

namespace {

using reminders::Timestamp;

// Checks the functions that work out when reminders ring and how they read, without a server, a
// service or a scheduler. The current time and, for habits, the zone are passed in as arguments,
// so each case is a fixed calculation. Expected times are written in UTC and compared as
// milliseconds since the epoch, which compares the instant and not the zone it is shown in.
const QTimeZone kUtc = QTimeZone::utc();

// Builds a habit with a single reminder, "r1", at a wall-clock time such as "08:00". With the id
// "h", the ids of its planned entries therefore begin with "h_r1_".
models::Habit dailyHabit(const QString &id, const QString &at)
{
    models::Habit habit;
    habit.id = id;
    habit.title = QStringLiteral("Habit ") + id;
    habit.reminders = QList<models::HabitReminder>{models::HabitReminder{QStringLiteral("r1"), id, at}};
    return habit;
}

TEST(TaskReminderTexts, DueInAndTomorrowWithTheProject)
{
    // The text for tomorrow names a clock time, so the local zone is fixed to keep 14:30 UTC
    // reading as 14:30.
    const ZoneGuard zone("UTC");
    models::Task task;
    task.id = QStringLiteral("t");
    task.title = QStringLiteral("Pay");
    task.hasDueTime = true;
    task.dueDate = Timestamp::utc(2026, 1, 16, 14, 30);
    task.projectId = QStringLiteral("p");
    const QHash<QString, QString> names{{QStringLiteral("p"), QStringLiteral("Proj")}};
    struct Case {
        qint64 offset;
        const char *body;
    };
    // Offsets are minutes: 90 splits into 1 hour 30 minutes, and 120 leaves no minutes to name.
    const Case cases[] = {{0, "Due now · Proj"}, {15, "Due in 15 minutes · Proj"}, {90, "Due in 1 hour 30 minutes · Proj"},
                          {120, "Due in 2 hours · Proj"}};
    for (const Case &c : cases)
        EXPECT_EQ(reminders::taskReminderBody(task, c.offset, names), QString::fromUtf8(c.body)) << c.offset;
    // 1440 minutes is a full day, where the text changes from a duration to the clock time. Either
    // a 12-hour or a 24-hour form is accepted.
    const QString tomorrow = reminders::taskReminderBody(task, 1440, names);
    EXPECT_TRUE(tomorrow == QStringLiteral("Due tomorrow at 2:30 PM · Proj")
                || tomorrow == QStringLiteral("Due tomorrow at 14:30 · Proj"))
        << tomorrow.toStdString();
    // A project id with no name in the map drops the separator too, not just the name.
    task.projectId = QStringLiteral("gone");
    EXPECT_EQ(reminders::taskReminderBody(task, 0, names), QStringLiteral("Due now"));
}

TEST(HabitReminderPlan, ADoneBooleanHabitIsDeferredToSevenDailyEntries)
{
    const Timestamp now = Timestamp::utc(2026, 1, 15, 9, 0);
    models::Habit habit = dailyHabit(QStringLiteral("h"), QStringLiteral("08:00"));
    // A value of 1 makes the habit done for today, so planning starts tomorrow: entries for the
    // 16th to the 22nd, each at 08:00.
    habit.todayValue = 1;
    const QList<reminders::HabitReminderEntry> entries = reminders::habitReminderPlan({habit}, now, kUtc);
    ASSERT_EQ(entries.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const Timestamp expected = Timestamp::utc(2026, 1, 16 + i, 8, 0);
        EXPECT_TRUE(entries[i].deferred);
        EXPECT_EQ(entries[i].time.millisecondsSinceEpoch(), expected.millisecondsSinceEpoch()) << i;
        // The time in milliseconds is part of the id, which keeps the seven entries of one
        // reminder apart.
        EXPECT_EQ(entries[i].idText, QStringLiteral("h_r1_") + QString::number(expected.millisecondsSinceEpoch()));
    }
}

TEST(HabitReminderPlan, EligibilityDecidesTheFirstEntry)
{
    struct Case {
        const char *name;
        std::function<void(models::Habit &)> shape;
        Timestamp now;
        Timestamp first;
        qsizetype count;
        // Last and with a default, so only the rows about Berlin need to name a zone.
        QTimeZone zone = kUtc;
    };
    // The Berlin rows start at 22:00 UTC on the 26th, which is midnight there. The first 02:30 is
    // 00:30 UTC; when now is exactly that instant, it counts as rung, and the next is 02:30 CET on
    // the 28th, 01:30 UTC.
    const auto at0230 = [](models::Habit &h) { h.reminders->front().remindAt = QStringLiteral("02:30"); };
    const QTimeZone berlin("Europe/Berlin");
    const Case cases[] = {
        {"not done, past the time: tomorrow once", [](models::Habit &) {}, Timestamp::utc(2026, 1, 15, 9), Timestamp::utc(2026, 1, 16, 8), 1},
        {"not done, before the time: today", [](models::Habit &) {}, Timestamp::utc(2026, 1, 15, 7), Timestamp::utc(2026, 1, 15, 8), 1},
        {"at most is never deferred",
         [](models::Habit &h) {
             // For such a habit a value above zero does not mean done, so today's reminder stays
             // and there is one entry, not seven.
             h.goalDirection = QStringLiteral("at_most");
             h.todayValue = 3;
         },
         Timestamp::utc(2026, 1, 15, 7), Timestamp::utc(2026, 1, 15, 8), 1},
        // 2026-01-17 is a Saturday: a complete week starting Sunday waits for the 18th.
        {"a complete week waits for its next start",
         [](models::Habit &h) {
             h.period = QStringLiteral("week");
             h.weekStart = QStringLiteral("sunday");
             // Completeness here belongs to the week, so the plan skips to the next week's first
             // day and not merely to tomorrow. As with a done day, seven entries follow.
             h.periodComplete = true;
         },
         Timestamp::utc(2026, 1, 17, 7), Timestamp::utc(2026, 1, 18, 8), 7},
        // Berlin's 27 October 2024 reads 02:30 twice, at 00:30 UTC (CEST) and 01:30 UTC (CET).
        {"02:30 twice: the first one", at0230, Timestamp::utc(2024, 10, 26, 22), Timestamp::utc(2024, 10, 27, 0, 30), 1, berlin},
        {"02:30 twice: once rung, not again at the second",
         at0230, Timestamp::utc(2024, 10, 27, 0, 30), Timestamp::utc(2024, 10, 28, 1, 30), 1, berlin},
        {"02:30 twice: between the two, the next day's", at0230, Timestamp::utc(2024, 10, 27, 1), Timestamp::utc(2024, 10, 28, 1, 30), 1, berlin},
    };
    for (const Case &c : cases) {
        models::Habit habit = dailyHabit(QStringLiteral("h"), QStringLiteral("08:00"));
        c.shape(habit);
        const auto entries = reminders::habitReminderPlan({habit}, c.now, c.zone);
        // An ASSERT, because front() on an empty list would be undefined.
        ASSERT_EQ(entries.size(), c.count) << c.name;
        EXPECT_EQ(entries.front().time.millisecondsSinceEpoch(), c.first.millisecondsSinceEpoch()) << c.name;
    }
}

TEST(HabitReminderPlan, WeekdaysGetOneEntryEachWithTheirDayInTheId)
{
    models::Habit habit = dailyHabit(QStringLiteral("h"), QStringLiteral("08:00"));
    habit.scheduleType = QStringLiteral("weekdays");
    // Day 1 is Monday and 3 is Wednesday. Now is Thursday the 15th, so both have passed this week
    // and the plan takes them from the next.
    habit.scheduledWeekdays = QList<qint64>{1, 3};
    const auto entries = reminders::habitReminderPlan({habit}, Timestamp::utc(2026, 1, 15, 9), kUtc);
    ASSERT_EQ(entries.size(), 2);
    // The id ends in the weekday and not in a time, so it stays the same from week to week.
    EXPECT_EQ(entries[0].idText, QStringLiteral("h_r1_1")); // Monday the 19th
    EXPECT_EQ(entries[0].time.millisecondsSinceEpoch(), Timestamp::utc(2026, 1, 19, 8).millisecondsSinceEpoch());
    EXPECT_EQ(entries[1].idText, QStringLiteral("h_r1_3")); // Wednesday the 21st
}

TEST(HabitReminderPlan, TheDailyTimeKeepsItsClockAcrossSpringForward)
{
    const QTimeZone berlin("Europe/Berlin");
    // 29 March 2026 skips 02:00–03:00 in Berlin.
    models::Habit habit = dailyHabit(QStringLiteral("h"), QStringLiteral("02:30"));
    // Done for today, so the plan holds several days in a row and spans the clock change.
    habit.todayValue = 1;
    const auto entries = reminders::habitReminderPlan({habit}, Timestamp::utc(2026, 3, 27, 12), berlin);
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0].time.millisecondsSinceEpoch(), Timestamp::utc(2026, 3, 28, 1, 30).millisecondsSinceEpoch()) << "CET";
    EXPECT_EQ(entries[1].time.millisecondsSinceEpoch(), Timestamp::utc(2026, 3, 29, 1, 30).millisecondsSinceEpoch()) << "03:30 CEST";
    // The second entry moves to 03:30 because 02:30 does not exist that day, and the third is back
    // at 02:30, only 23 hours later. Adding 24 hours each time would have left it at 03:30.
    EXPECT_EQ(entries[2].time.millisecondsSinceEpoch(), Timestamp::utc(2026, 3, 30, 0, 30).millisecondsSinceEpoch()) << "CEST";
}

TEST(EventReminders, TimesAndBodies)
{
    const Timestamp now = Timestamp::utc(2026, 1, 15, 12);
    // A timed event fills dateTime and an all-day one fills date. The spaces around the summary
    // are there to show that it gets trimmed.
    const auto event = [](const char *id, std::optional<QString> dateTime, std::optional<QString> date, bool declined = false) {
        models::GoogleCalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.summary = QStringLiteral("  Standup  ");
        e.start = models::GoogleEventDateTime{date, dateTime, std::nullopt};
        if (declined) {
            models::GoogleEventAttendee me;
            me.isSelf = true;
            me.responseStatus = QStringLiteral("declined");
            e.attendees = QList<models::GoogleEventAttendee>{me};
        }
        return e;
    };
    // With 10 minutes' notice, "soon" would ring at 11:53, before now, and is left out. The
    // all-day event and the one the user declined give no time, so only "later" remains, at 12:50.
    const auto times = reminders::eventReminderTimes(
        {event("soon", QStringLiteral("2026-01-15T12:03:00Z"), std::nullopt),
         event("later", QStringLiteral("2026-01-15T13:00:00Z"), std::nullopt),
         event("allday", std::nullopt, QStringLiteral("2026-01-16")),
         event("declined", QStringLiteral("2026-01-15T14:00:00Z"), std::nullopt, true)},
        10, now);
    ASSERT_EQ(times.size(), 1);
    EXPECT_EQ(times[0].eventId, QStringLiteral("later"));
    EXPECT_EQ(times[0].summary, QStringLiteral("Standup"));
    EXPECT_EQ(times[0].time.millisecondsSinceEpoch(), Timestamp::utc(2026, 1, 15, 12, 50).millisecondsSinceEpoch());

    EXPECT_EQ(reminders::eventReminderBody(QString(), 0), QStringLiteral("Starts now"));
    EXPECT_EQ(reminders::eventReminderBody(QString(), 10), QStringLiteral("Starts in 10 minutes"));
    // Unlike the task text, this one names whole hours only, so 90 minutes reads as 1 hour. The
    // place is trimmed before it is added.
    EXPECT_EQ(reminders::eventReminderBody(QStringLiteral(" Room 4 "), 90), QStringLiteral("Starts in 1 hour · Room 4"));
    EXPECT_EQ(reminders::eventReminderBody(QString(), 120), QStringLiteral("Starts in 2 hours"));
}

TEST(OverdueAlertText, OneTaskOrACount)
{
    models::Task a;
    a.title = QStringLiteral("Call Ann");
    a.dueDate = Timestamp::utc(2026, 1, 15, 9);
    a.hasDueTime = true;
    models::Task b = a;
    b.title = QStringLiteral("B");
    EXPECT_EQ(reminders::overdueAlertText({a}).first, QStringLiteral("Task overdue: Call Ann"));
    // Only the start is compared, since the rest depends on how the clock time is written.
    EXPECT_TRUE(reminders::overdueAlertText({a}).second.startsWith(QStringLiteral("Was due at ")));
    // With several tasks the title gives the count and the body lists their titles in the order
    // passed in.
    EXPECT_EQ(reminders::overdueAlertText({a, b}), (std::pair{QStringLiteral("2 tasks are overdue"), QStringLiteral("Call Ann, B")}));
}

} // namespace
