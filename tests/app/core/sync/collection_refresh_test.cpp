#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service.h"

#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

namespace {

using core::sync::CollectionSet;
using core::sync::RefreshCollection;
using R = core::sync::RefreshCollection;
using testing_support::runTask;

TEST(CollectionRefresh, ChangeKeysNameTheirCollections)
{
    struct Case {
        QStringList keys;
        CollectionSet collections;
    };
    const Case cases[] = {
        {{"tasks"}, {R::tasks, R::completedTasks, R::gamification}},
        {{"habit_checkins"}, {R::habits, R::gamification}},
        {{"goals", "habits"}, {R::goals, R::gamification, R::habits}},
        {{"tags"}, {R::tags, R::entityTags}},
        {{"links"}, {R::links}},
        {{"areas", "sections", "people", "organizations"},
         {R::areas, R::sections, R::people, R::organizations}},
        {{"calendar", "weather"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(',').toStdString());
        EXPECT_EQ(core::sync::collectionsForKeys(c.keys), c.collections);
    }
    EXPECT_EQ(core::sync::knownChangeKeys().size(), 13);
    for (const QString &key : core::sync::knownChangeKeys())
        EXPECT_FALSE(core::sync::collectionsForKeys({key}).isEmpty()) << key.toStdString();
}

TEST(CollectionRefresh, NamesAndTheCatchUpLogLine)
{
    EXPECT_EQ(core::sync::toString(R::tasks), "RefreshCollection.tasks");
    EXPECT_EQ(core::sync::toString(R::calendarEvents), "RefreshCollection.calendarEvents");
    EXPECT_EQ(core::sync::toString(R::links), "RefreshCollection.links");
    EXPECT_EQ(core::sync::syncCycleLogLine({"tasks", "notes"}, 120, 340),
              "[Sync] catch-up: feed 120ms, refresh 340ms for tasks,notes");

    toolkit::log::Capture capture;
    core::sync::logSyncCycle({}, 5, 6);
    EXPECT_TRUE(capture.lines().isEmpty());
}

class CountingReminders final : public core::sync::ReminderPasses {
public:
    explicit CountingReminders(QStringList &log) : m_log(log) {}
    QCoro::Task<> rescheduleTaskReminders() override
    {
        m_log << "task reminders";
        co_return;
    }
    QCoro::Task<> rescheduleAll(bool force) override
    {
        m_log << (force ? "all (forced)" : "all");
        co_return;
    }
    QCoro::Task<> runOverdueAlerts() override
    {
        m_log << "overdue";
        co_return;
    }
    QCoro::Task<> rescheduleEventReminders(bool) override { co_return; }
    void resetEventRunTime() override {}
    void resetOverdueAlerts() override {}
    void dispose() override {}

private:
    QStringList &m_log;
};

TEST(CollectionRefresh, ChangedKindsWithoutListUnitsSucceedAndDriveTheReminderPasses)
{
    struct Case {
        QSet<QString> keys;
        QStringList reminders;
    };
    const Case cases[] = {
        {{"tasks"}, {"task reminders", "overdue"}},
        {{"habit_checkins"}, {"all"}},
        {{"links"}, {}},
        {{"not_a_key"}, {}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringList(c.keys.begin(), c.keys.end()).join(',').toStdString());
        toolkit::time::FakeTime time;
        toolkit::state::Container container;
        QStringList log;
        core::sync::SyncEnvironment env;
        env.createReminders = [&](core::sync::ContainerAccess) {
            return std::make_unique<CountingReminders>(log);
        };
        core::sync::SyncService service(env);
        service.start(nullptr, &container);
        const std::size_t units = container.unitCount();
        EXPECT_TRUE(runTask(service.refreshChangedKinds(c.keys)));
        EXPECT_EQ(log, c.reminders);
        EXPECT_EQ(container.unitCount(), units); // nothing was created for these kinds
        service.stop();
    }
}

TEST(CollectionRefresh, AllSucceededNeedsEveryResult)
{
    const auto give = [](bool v) -> QCoro::Task<bool> { co_return v; };
    const auto fail = []() -> QCoro::Task<bool> {
        throw std::runtime_error("boom");
        co_return true;
    };
    std::vector<QCoro::Task<bool>> none;
    EXPECT_TRUE(runTask(core::sync::allSucceeded(std::move(none))));
    std::vector<QCoro::Task<bool>> mixed;
    mixed.push_back(give(true));
    mixed.push_back(give(false));
    mixed.push_back(give(true));
    EXPECT_FALSE(runTask(core::sync::allSucceeded(std::move(mixed))));
    std::vector<QCoro::Task<bool>> throwing;
    throwing.push_back(give(true));
    throwing.push_back(fail());
    EXPECT_FALSE(runTask(core::sync::allSucceeded(std::move(throwing))));
}

} // namespace
