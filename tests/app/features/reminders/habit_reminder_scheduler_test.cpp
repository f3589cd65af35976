// The habit reminders on a fake clock: each time rings once at its next local occurrence and is
// armed again, clock changes that skip or repeat the time, tracking and archived habits, and a
// change of zone taking effect at the next reschedule.
#include "app/features/reminders/state/habit_reminder_scheduler.h"

#include <gtest/gtest.h>

namespace {

using reminders::HabitReminderScheduler;
using toolkit::time::Timestamp;

models::Habit habitAt(const QString &id, QStringList times)
{
    models::Habit habit;
    habit.id = id;
    habit.title = QStringLiteral("Habit ") + id;
    QList<models::HabitReminder> reminders;
    for (const QString &time : times)
        reminders.append(models::HabitReminder{id + time, id, time});
    habit.reminders = reminders;
    return habit;
}

struct Rings {
    QList<std::int64_t> atMs;
    QStringList titles;
};

class SchedulerTest : public testing::Test {
protected:
    HabitReminderScheduler scheduler(const char *zone)
    {
        return HabitReminderScheduler(
            [this](const QString &title, const QString &) {
                m_rings.atMs.append(m_time.now().millisecondsSinceEpoch());
                m_rings.titles.append(title);
            },
            [zone] { return QTimeZone(QByteArray(zone)); });
    }
    // Runs every timer due up to `until`, in steps, as the event loop would.
    void runUntil(const Timestamp &until)
    {
        while (m_time.now().microsecondsSinceEpoch() < until.microsecondsSinceEpoch()) {
            const std::int64_t next = m_time.nextDueIn();
            const std::int64_t left = m_time.now().microsecondsUntil(until);
            m_time.advance(std::chrono::microseconds(next < 0 || next > left ? left : std::max<std::int64_t>(next, 1)));
        }
    }
    static std::int64_t ms(const Timestamp &t) { return t.millisecondsSinceEpoch(); }

    toolkit::time::FakeTime m_time{Timestamp::utc(2024, 3, 30, 12)};
    Rings m_rings;
};

// 02:30 does not exist on Berlin's spring-forward day: it rings once, at 03:30 local.
TEST_F(SchedulerTest, ASkippedTimeRingsOnceWhenTheDayReachesIt)
{
    auto s = scheduler("Europe/Berlin");
    s.reschedule({habitAt(QStringLiteral("a"), {QStringLiteral("02:30:00")})}, true);
    runUntil(Timestamp::utc(2024, 3, 31, 12));
    ASSERT_EQ(m_rings.atMs.size(), 1);
    EXPECT_EQ(m_rings.atMs[0], ms(Timestamp::utc(2024, 3, 31, 1, 30))); // 03:30 CEST
    runUntil(Timestamp::utc(2024, 4, 1, 12));
    ASSERT_EQ(m_rings.atMs.size(), 2);
    EXPECT_EQ(m_rings.atMs[1], ms(Timestamp::utc(2024, 4, 1, 0, 30))) << "armed again for the next day";
}

// 02:30 comes twice on Berlin's fall-back day: it rings at the first.
TEST_F(SchedulerTest, ARepeatedTimeRingsOnceAtItsFirstOccurrence)
{
    m_time.setNow(Timestamp::utc(2024, 10, 26, 12));
    auto s = scheduler("Europe/Berlin");
    s.reschedule({habitAt(QStringLiteral("a"), {QStringLiteral("02:30:00")})}, true);
    runUntil(Timestamp::utc(2024, 10, 27, 12));
    ASSERT_EQ(m_rings.atMs.size(), 1);
    EXPECT_EQ(m_rings.atMs[0], ms(Timestamp::utc(2024, 10, 27, 0, 30))); // 02:30 CEST
}

TEST_F(SchedulerTest, EveryTimeOfEveryActiveHabitRingsWhileTrackingIsOn)
{
    m_time.setNow(Timestamp::utc(2024, 6, 1, 6));
    auto s = scheduler("UTC");
    models::Habit archived = habitAt(QStringLiteral("old"), {QStringLiteral("08:00:00")});
    archived.archivedAt = Timestamp::utc(2024, 5, 1);
    s.reschedule({habitAt(QStringLiteral("a"), {QStringLiteral("07:00:00"), QStringLiteral("21:00:00")}),
                  habitAt(QStringLiteral("b"), {QStringLiteral("09:30:00")}), archived},
                 true);
    EXPECT_EQ(s.armed().size(), 3);
    runUntil(Timestamp::utc(2024, 6, 1, 23));
    EXPECT_EQ(m_rings.titles, (QStringList{"Habit a", "Habit b", "Habit a"}));

    s.reschedule({habitAt(QStringLiteral("a"), {QStringLiteral("07:00:00")})}, false);
    EXPECT_TRUE(s.armed().isEmpty()) << "tracking off";
    runUntil(Timestamp::utc(2024, 6, 3));
    EXPECT_EQ(m_rings.titles.size(), 3);
}

// A reschedule after the zone changed arms the times in the new zone.
TEST_F(SchedulerTest, AZoneChangeTakesEffectAtTheNextReschedule)
{
    m_time.setNow(Timestamp::utc(2024, 6, 1, 6));
    QByteArray zone = "America/New_York";
    HabitReminderScheduler s([](const QString &, const QString &) {}, [&zone] { return QTimeZone(zone); });
    const QList<models::Habit> habits = {habitAt(QStringLiteral("a"), {QStringLiteral("09:00:00")})};
    s.reschedule(habits, true);
    EXPECT_EQ(ms(s.armed().first().at), ms(Timestamp::utc(2024, 6, 1, 13)));
    zone = "Asia/Tokyo";
    s.reschedule(habits, true);
    EXPECT_EQ(ms(s.armed().first().at), ms(Timestamp::utc(2024, 6, 2, 0)));
}

TEST(HabitReminderTimes, OnlyTimesOfDayAreArmed)
{
    const Timestamp now = Timestamp::utc(2024, 6, 1, 6);
    const QTimeZone utc = QTimeZone::utc();
    EXPECT_EQ(reminders::nextOccurrence(QStringLiteral("07:15"), now, utc)->millisecondsSinceEpoch(),
              Timestamp::utc(2024, 6, 1, 7, 15).millisecondsSinceEpoch());
    EXPECT_EQ(reminders::nextOccurrence(QStringLiteral("05:00:00"), now, utc)->millisecondsSinceEpoch(),
              Timestamp::utc(2024, 6, 2, 5).millisecondsSinceEpoch());
    for (const char *bad : {"7:15", "24:00", "12:60", "noon", ""})
        EXPECT_FALSE(reminders::nextOccurrence(QString::fromLatin1(bad), now, utc)) << bad;
}

} // namespace
