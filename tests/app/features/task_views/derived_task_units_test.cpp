#include "app/features/task_views/state/derived_task_units.h"

#include "app/core/services/timezone_service.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "toolkit/time/today.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;
using task_views_testing::dueOn;
using task_views_testing::idsOf;
using task_views_testing::SystemZone;
using task_views_testing::task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

const LocalDate kDay14(2026, 1, 14);
const LocalDate kDay15(2026, 1, 15);
const LocalDate kDay16(2026, 1, 16);
const LocalDate kDay17(2026, 1, 17);

// The derived lists over the signed-in window's active list, which the tests set directly.
class DerivedTaskUnits : public tasks_test::TasksOnServer {
protected:
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(activeTasks().isEmpty());
        // The archived ids follow the project list: loaded here, so that no fetch of it is
        // still in flight when the test ends.
        (void)window().notifier(repositories::projectsProvider);
        ASSERT_TRUE(tasks_test::waitUntil(
            [&] { return window().read(repositories::projectsProvider).isData(); }));
    }
    void TearDown() override
    {
        services::TimezoneService::instance().resetForTesting();
        TasksOnServer::TearDown();
    }

    void setList(QList<models::Task> list)
    {
        active().replaceAll(std::move(list));
        window().flush();
    }
    // One task due on each of the four days around the 15th.
    void setFourDays()
    {
        setList({dueOn(task("d14", 1), kDay14), dueOn(task("d15", 2), kDay15),
                 dueOn(task("d16", 3), kDay16), dueOn(task("d17", 4), kDay17)});
    }
    QStringList today() { return idsOf(window().read(task_views::todayTasksProvider)); }
    QStringList overdue() { return idsOf(window().read(task_views::overdueTasksProvider)); }
    QStringList tomorrow() { return idsOf(window().read(task_views::tomorrowTasksProvider)); }

    // What the lists read when the day is `day`.
    void expectDay(const LocalDate &day)
    {
        SCOPED_TRACE(day.toKey().toStdString());
        QStringList dueBy, before, next;
        for (const auto &[id, due] : {std::pair{"d14", kDay14}, std::pair{"d15", kDay15},
                                      std::pair{"d16", kDay16}, std::pair{"d17", kDay17}}) {
            if (due <= day)
                dueBy << QString::fromLatin1(id);
            if (due < day)
                before << QString::fromLatin1(id);
            if (due == day.addDays(1))
                next << QString::fromLatin1(id);
        }
        // Overdue tasks lead the today list; each group keeps its sort order.
        EXPECT_EQ(today(), dueBy);
        EXPECT_EQ(overdue(), before);
        EXPECT_EQ(tomorrow(), next);
        expectCountsMatchLists();
    }
    // The badges' counts, read from the index, are the lengths of the lists they stand for.
    void expectCountsMatchLists()
    {
        const task_views::DayListCounts counts = window().read(task_views::dayListCountsProvider);
        EXPECT_EQ(counts.today, today().size());
        EXPECT_EQ(window().read(task_views::todayCountProvider), today().size());
        EXPECT_EQ(counts.overdue, overdue().size());
        EXPECT_EQ(counts.tomorrow, tomorrow().size());
        qsizetype week = 0;
        for (const auto &[day, tasks] : window().read(task_views::next7DaysTasksByDateProvider))
            week += tasks.size();
        EXPECT_EQ(counts.next7Days, week);
        EXPECT_EQ(window().read(task_views::inboxTaskCountProvider),
                  window().read(task_views::inboxTasksProvider).size());
    }
};

TEST_F(DerivedTaskUnits, DayListsFollowTheActiveList)
{
    SystemZone zone("Asia/Tokyo");
    m_time.setNow(Timestamp::utc(2026, 1, 15, 3)); // 12:00 in Tokyo
    setFourDays();
    expectDay(kDay15);
    EXPECT_EQ(idsOf(window().read(task_views::inboxTasksProvider)),
              (QStringList{"d14", "d15", "d16", "d17"}));

    // A new overdue task and a completed one: the lists change with the source list.
    models::Task done = dueOn(task("done15", 0), kDay15);
    done.completedAt = Timestamp::utc(2026, 1, 15, 2);
    // Undated: a subtask and an area's task, neither of them in the inbox.
    models::Task child = task("child", 5);
    child.parentId = QStringLiteral("d13");
    models::Task filed = task("filed", 6);
    filed.areaId = QStringLiteral("area-1");
    setList({dueOn(task("d13", 9), LocalDate(2026, 1, 13)), done, dueOn(task("d16", 3), kDay16),
             child, filed, dueOn(task("d23", 7), LocalDate(2026, 1, 23))});
    EXPECT_EQ(today(), QStringList{"d13"});
    EXPECT_EQ(overdue(), QStringList{"d13"});
    EXPECT_EQ(tomorrow(), QStringList{"d16"});
    EXPECT_EQ(idsOf(window().read(task_views::inboxTasksProvider)), (QStringList{"d16", "d23", "d13"}));
    expectCountsMatchLists();
    EXPECT_EQ(window().read(task_views::dayListCountsProvider).next7Days, 1) << "the 16th; the 23rd is a day past the week";

    setList({});
    EXPECT_TRUE(today().isEmpty());
    EXPECT_TRUE(overdue().isEmpty());
    EXPECT_TRUE(tomorrow().isEmpty());
    expectCountsMatchLists();
}

// The day is the one of the device's local clock, the same clock that places timed due dates.
TEST_F(DerivedTaskUnits, DayIsTheLocalClocksDay)
{
    struct Case {
        const char *zone;
        Timestamp now;
        LocalDate day;
    };
    const Case cases[] = {
        {"Asia/Tokyo", Timestamp::utc(2026, 1, 15, 0, 30), kDay15},   // 09:30 on the 15th
        {"Asia/Tokyo", Timestamp::utc(2026, 1, 15, 14, 59), kDay15},  // 23:59 on the 15th
        {"Asia/Tokyo", Timestamp::utc(2026, 1, 15, 15, 0), kDay16},   // 00:00 on the 16th
        {"America/New_York", Timestamp::utc(2026, 1, 16, 3), kDay15}, // 22:00 on the 15th
    };
    setFourDays();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        SystemZone zone(c.zone);
        // The stored user zone differs from the system's: the system's clock decides.
        services::TimezoneService::instance().setDetector([] { return QString("Europe/London"); });
        m_time.setNow(c.now);
        window().invalidate(services::todayAnchorProvider);
        window().flush();
        expectDay(c.day);
    }
}

// A row that asked for today just before midnight must not hold the lists on the old day once
// the day anchor renews.
TEST_F(DerivedTaskUnits, ListsTakeTheNewDayAtMidnight)
{
    SystemZone zone("Asia/Tokyo");
    m_time.setNow(Timestamp::utc(2026, 1, 15, 14, 59, 59, 800)); // 23:59:59.8 in Tokyo
    setFourDays();
    expectDay(kDay15);
    EXPECT_EQ(toolkit::time::cachedToday(), kDay15);
    m_time.advance(300ms);
    window().flush();
    expectDay(kDay16);
}

// A device that slept across midnight: the resume renews the anchor, and the lists follow at
// once even though the stopwatch barely moved while asleep.
TEST_F(DerivedTaskUnits, ListsTakeTheNewDayOnResume)
{
    SystemZone zone("Asia/Tokyo");
    m_time.setNow(Timestamp::utc(2026, 1, 15, 13)); // 22:00 in Tokyo
    setFourDays();
    expectDay(kDay15);
    EXPECT_EQ(toolkit::time::cachedToday(), kDay15);
    m_time.setNow(Timestamp::utc(2026, 1, 16, 0)); // 09:00 on the 16th
    window().invalidate(services::todayAnchorProvider);
    window().flush();
    expectDay(kDay16);
    QList<LocalDate> days;
    for (const auto &entry : window().read(task_views::next7DaysTasksByDateProvider))
        days << entry.first;
    EXPECT_EQ(days, (QList<LocalDate>{kDay16, kDay17}));
}

} // namespace
