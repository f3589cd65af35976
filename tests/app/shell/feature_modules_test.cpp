// What the feature modules put into the open registries: the shell lists the modules, the
// registries do the rest.
#include "app/core/repositories/repository_units.h"
#include "app/core/session/user_data_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/sync_service.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/xp/xp_module.h"
#include "app/shell/feature_modules.h"

#include "tests/app/core/sync/recording_reminders.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

using core::sync::RefreshCollection;

// The tests register the shell's feature modules and read the registries back: reset positions,
// refresh collections, reminder rescheduling and routes. The first three call the registration
// themselves, so they can run alone or in any order. A unit is recognised by its address, and a
// unit without an entry gets -1, which no expected position equals.
int positionOf(const toolkit::state::UnitBase &unit)
{
    for (const session::UserDataUnit &entry : session::userDataUnits())
        if (entry.unit == &unit)
            return entry.position;
    return -1;
}

TEST(FeatureModules, RegisterTheirUnitsInTheUserDataReset)
{
    shell::registerFeatureModules();
    shell::registerFeatureModules(); // twice changes nothing
    struct Case {
        const char *name;
        // A reference, since the lookup compares addresses and a copy of the unit would match no
        // entry.
        const toolkit::state::UnitBase &unit;
        int position;
    };
    // Positions need not be unique: four of these units share 2. They rank the units in the reset
    // and are not indexes into the table.
    const Case cases[] = {
        {"tasks", tasks::tasksProvider, 1},
        {"completed", tasks::completedTasksProvider, 2},
        {"written bodies", tasks::writtenTaskBodiesProvider, 2},
        {"recently completed", tasks::recentlyCompletedIdsProvider, 2},
        {"celebration", xp::xpCelebrationProvider, 2},
        {"notes", notes::notesProvider, 3},
        {"projects", repositories::projectsProvider, 7},
        {"list preferences", task_views::listPreferencesProvider, 33},
    };
    for (const Case &c : cases)
        EXPECT_EQ(positionOf(c.unit), c.position) << c.name;
    // The position lookup stops at the first match, so a second entry would go unnoticed there.
    // Counting over the whole table shows that registering twice left one.
    int tasksEntries = 0;
    for (const session::UserDataUnit &entry : session::userDataUnits())
        tasksEntries += entry.unit == &tasks::tasksProvider ? 1 : 0;
    EXPECT_EQ(tasksEntries, 1);
}

TEST(FeatureModules, TaskChangesRefreshBothTaskLists)
{
    shell::registerFeatureModules();
    const RefreshCollection active(QStringLiteral("tasks"));
    const RefreshCollection completed(QStringLiteral("completedTasks"));
    EXPECT_TRUE(core::sync::collectionsForKeys({QStringLiteral("tasks")}).contains(active));
    EXPECT_TRUE(core::sync::collectionsForKeys({QStringLiteral("tasks")}).contains(completed));
    EXPECT_TRUE(core::sync::knownChangeKeys().contains(QStringLiteral("tasks")));
    // When the tests share a process the modules have been registered before, so the total of 2
    // also shows that repeating it adds no rows.
    int refreshes = 0;
    for (const core::sync::CollectionRefreshEntry &entry : core::sync::collectionRefreshTable())
        refreshes += entry.collection == active || entry.collection == completed ? 1 : 0;
    EXPECT_EQ(refreshes, 2);
}

TEST(FeatureModules, HabitChangesRescheduleEveryReminder)
{
    shell::registerFeatureModules();
    sync_testing::RecordingSync sync;
    // The note list's own refresh has no server to ask here; it reschedules no reminder.
    (void)testing_support::runTask(sync.service.refreshChangedKinds(
        {QStringLiteral("habit_checkins"), QStringLiteral("notes")}));
    // The whole log is compared, so a second rescheduling or another kind of reminder would fail
    // as well.
    EXPECT_EQ(sync.log, QStringList{"habit reminders"});
}

TEST(FeatureModules, TheRouteTableIsWhatTheModulesAdded)
{
    using toolkit::router::Route;
    using toolkit::router::RoutePattern;
    // Makes a page builder that remembers its text. Only the pointer is captured, which is enough
    // for string literals because they live as long as the program.
    const auto label = [](const char *text) {
        return [text](const toolkit::router::RouteState &) { return new QLabel(text); };
    };
    // Other routes may be registered already, so the check is relative: two additions with one
    // pattern must raise this count by one.
    const qsizetype before = toolkit::router::registeredRoutes().size();
    toolkit::router::addRoute(Route::page(RoutePattern(QStringLiteral("/probe/:id")),
                                          toolkit::router::PageKind::standard, label("first")));
    toolkit::router::addRoute(Route::page(RoutePattern(QStringLiteral("/probe/:id")),
                                          toolkit::router::PageKind::standard, label("second")));
    const QList<Route> routes = toolkit::router::registeredRoutes();
    ASSERT_EQ(routes.size(), before + 1); // the same pattern replaces
    // The built label has no parent, so the test owns it and deletes it. The cast is valid because
    // both probe builders make a QLabel.
    std::unique_ptr<QWidget> page(routes.last().build(toolkit::router::RouteState{}));
    EXPECT_EQ(static_cast<QLabel *>(page.get())->text(), QStringLiteral("second"));
}

} // namespace
