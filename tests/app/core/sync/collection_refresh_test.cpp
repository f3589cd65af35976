/*
 * Checks the path from changed keys to what gets refreshed: keys map to collections, collections
 * invalidate derived units, and changed kinds run hooks on the sync service. The add functions
 * take no container or service, so what one test registers is still there for the next.
 * Expectations therefore have to hold whatever the other tests have added.
 */
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service.h"
#include "tests/app/core/sync/recording_reminders.h"

#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

namespace {

using core::sync::CollectionSet;
using core::sync::RefreshCollection;
using testing_support::runTask;

RefreshCollection named(const char *name)
{
    return RefreshCollection(QString::fromLatin1(name));
}

// Adding a key again extends its set instead of replacing it: "tasks" first gets two collections,
// then "gamification" and a repeated "tasks", which makes three. Several keys give the union, and
// keys that nobody registered give an empty set.
TEST(CollectionRefresh, ChangeKeysNameTheCollectionsTheirModulesAdded)
{
    // As two feature modules would: both name collections for "tasks", one also for "goals".
    core::sync::addChangeKind(QStringLiteral("tasks"), {named("tasks"), named("completedTasks")});
    core::sync::addChangeKind(QStringLiteral("goals"), {named("goals"), named("gamification")});
    core::sync::addChangeKind(QStringLiteral("tasks"), {named("gamification"), named("tasks")});
    struct Case {
        QStringList keys;
        CollectionSet collections;
    };
    const Case cases[] = {
        {{"tasks"}, {named("tasks"), named("completedTasks"), named("gamification")}},
        {{"goals", "tasks"},
         {named("goals"), named("gamification"), named("tasks"), named("completedTasks")}},
        // The core's own lists need no module.
        {{"areas", "sections", "people", "organizations"},
         {named("areas"), named("sections"), named("people"), named("organizations")}},
        {{"calendar", "weather"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.join(',').toStdString());
        EXPECT_EQ(core::sync::collectionsForKeys(c.keys), c.collections);
    }
    const QStringList known = core::sync::knownChangeKeys();
    // Registered twice above, yet listed once.
    EXPECT_EQ(known.count(QStringLiteral("tasks")), 1);
    // A key counts as known only if it leads to at least one collection, so keys like "weather"
    // must not turn up here.
    for (const QString &key : known)
        EXPECT_FALSE(core::sync::collectionsForKeys({key}).isEmpty()) << key.toStdString();
}

// The unit returns its own build number, so the value read tells how often it was built. Changing
// "areas" leaves it at 1; changing "entityTags", one of its two collections, is enough to make the
// next read build it again.
TEST(CollectionRefresh, DerivedUnitsAreInvalidatedWhenAnyOfTheirCollectionsChanged)
{
    int builds = 0;
    const toolkit::state::ComputedUnit<int> derived{
        QStringLiteral("derivedForTest"), toolkit::state::Life::Kept,
        [&builds](toolkit::state::Ref) { return ++builds; }};
    core::sync::addDerivedInvalidation({named("notes"), named("entityTags")}, {&derived});
    core::sync::addDerivedInvalidation({named("notes"), named("entityTags")}, {&derived});
    toolkit::state::Container container;
    EXPECT_EQ(container.read(derived), 1);
    core::sync::invalidateCollections(container, CollectionSet{named("areas")});
    EXPECT_EQ(container.read(derived), 1);
    core::sync::invalidateCollections(container, CollectionSet{named("entityTags")});
    EXPECT_EQ(container.read(derived), 2); // once, though added twice
}

TEST(CollectionRefresh, NamesAndTheCatchUpLogLine)
{
    EXPECT_EQ(core::sync::toString(named("tasks")), "RefreshCollection.tasks");
    EXPECT_EQ(core::sync::toString(core::sync::collections::calendarEvents),
              "RefreshCollection.calendarEvents");
    EXPECT_EQ(core::sync::toString(core::sync::collections::links), "RefreshCollection.links");
    EXPECT_EQ(core::sync::syncCycleLogLine({"tasks", "notes"}, 120, 340),
              "[Sync] catch-up: feed 120ms, refresh 340ms for tasks,notes");

    toolkit::log::Capture capture;
    core::sync::logSyncCycle({}, 5, 6);
    // A cycle that changed no keys writes no line, whatever its timings.
    EXPECT_TRUE(capture.lines().isEmpty());
}

// A hook runs when one of its keys is among the changed ones, so "habit_checkins" alone triggers
// the habit hook. The two "tasks" hooks run in the order they were added. Keys without a hook,
// unknown keys and an empty set still count as success.
TEST(CollectionRefresh, ChangedKindsWithoutListUnitsSucceedAndRunTheirChangeHooks)
{
    // As the reminders module adds them.
    core::sync::addChangeHook(
        {"tasks"}, [](core::sync::SyncService &s) { return s.rescheduleTaskReminders(); },
        QStringLiteral("test.tasks"));
    core::sync::addChangeHook(
        {"tasks"}, [](core::sync::SyncService &s) { return s.runOverdueAlerts(); },
        QStringLiteral("test.overdue"));
    core::sync::addChangeHook(
        {"habits", "habit_checkins"},
        [](core::sync::SyncService &s) { return s.rescheduleAllReminders(false); },
        QStringLiteral("test.habits"));
    struct Case {
        QSet<QString> keys;
        QStringList reminders;
    };
    const Case cases[] = {
        {{"tasks"}, {"task reminders", "overdue alerts"}},
        {{"habit_checkins"}, {"habit reminders"}},
        {{"links"}, {}},
        {{"not_a_key"}, {}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringList(c.keys.begin(), c.keys.end()).join(',').toStdString());
        sync_testing::RecordingSync sync;
        // Taken before the refresh, so the later comparison sees only units the refresh itself
        // would have created.
        const std::size_t units = sync.container.unitCount();
        EXPECT_TRUE(runTask(sync.service.refreshChangedKinds(c.keys)));
        EXPECT_EQ(sync.log, c.reminders);
        EXPECT_EQ(sync.container.unitCount(), units); // nothing was created for these kinds
    }
}

// An empty list succeeds, and one false among true results is enough to fail. An exception inside
// a task must come out as false; if it escaped, runTask() would throw instead of returning a
// value.
TEST(CollectionRefresh, AllSucceededNeedsEveryResult)
{
    const auto give = [](bool v) -> QCoro::Task<bool> { co_return v; };
    const auto fail = []() -> QCoro::Task<bool> {
        throw std::runtime_error("boom");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the plain call at push_back() and never get into a task.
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
