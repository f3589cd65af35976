// Saved filters through a signed-in window on the real server: the defaults arrive with the first
// load (never seeded from an offline start), a create shows once the server has it or at once when
// queued offline and exists once after the replay, an update keeps a stored range and "No colour"
// clears, a delete leaves the list at once and on the server, a refused delete comes back at the
// end, and a favourite of a filter resolves to its name and route.
#include "app/core/storage/list_units.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/state/resolved_favorites.h"
#include "app/features/filters/state/filter_mutations.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <gtest/gtest.h>

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

// Helpers that show both sides of a change: the list held by the window and the list the server
// returns. The tests compare the two to tell what is shown from what is stored.
class FilterMutationsTest : public tasks_test::TasksOnServer {
protected:
    // Returns the loaded list by value, so a test can keep it as the state before its change and
    // compare sizes and positions later.
    QList<models::PinnedFilter> loadedFilters()
    {
        (void)window().notifier(storage::pinnedFiltersProvider);
        // Data alone is not enough, since a new account's list may be loaded and still empty
        // before the defaults arrive.
        EXPECT_TRUE(waitUntil([&] {
            const auto value = window().read(storage::pinnedFiltersProvider);
            return value.isData() && !value.value().isEmpty();
        }));
        return window().notifier(storage::pinnedFiltersProvider).current();
    }
    static QStringList ids(const QList<models::PinnedFilter> &filters)
    {
        QStringList out;
        for (const models::PinnedFilter &f : filters)
            out.append(f.id);
        return out;
    }
    // Asks the server directly and not through the window's providers, so a change that was only
    // shown locally cannot pass for a stored one.
    QStringList serverIds()
    {
        QStringList out;
        for (const toolkit::json::Json &f : send("GET", QStringLiteral("/filters")))
            out.append(QString::fromStdString(f["id"].get<std::string>()));
        return out;
    }
};

TEST_F(FilterMutationsTest, ADeleteLeavesTheListAndTheServer)
{
    const QList<models::PinnedFilter> seeded = loadedFilters();
    // Two at least, so that a filter remains after the first is deleted.
    ASSERT_GE(seeded.size(), 2) << "a new account gets the default filters";
    const QString first = seeded.first().id;

    runTask(window().notifier(filters::filterMutationsProvider).deleteFilter(first));
    EXPECT_FALSE(ids(window().notifier(storage::pinnedFiltersProvider).current()).contains(first));
    EXPECT_FALSE(serverIds().contains(first));
    EXPECT_EQ(serverIds().size(), seeded.size() - 1);

    // Not in the loaded list: nothing at all, nothing sent.
    runTask(window().notifier(filters::filterMutationsProvider).deleteFilter(first));
    EXPECT_EQ(serverIds().size(), seeded.size() - 1);
}

// The list takes the filter out at once and has to restore it when the server refuses. The failure
// must also reach the caller.
TEST_F(FilterMutationsTest, ARefusedDeleteComesBackAtTheEnd)
{
    const QList<models::PinnedFilter> seeded = loadedFilters();
    const QString first = seeded.first().id;
    // Gone on the server already (another window): the delete is refused with 404.
    send("DELETE", QStringLiteral("/filters/") + first);
    // The window still lists the filter, because the direct delete above went past it. That makes
    // this a request which is really sent and then refused.
    const std::exception_ptr failure =
        failureOf(window().notifier(filters::filterMutationsProvider).deleteFilter(first));
    EXPECT_TRUE(failure);
    const QStringList shown = ids(window().notifier(storage::pinnedFiltersProvider).current());
    ASSERT_EQ(shown.size(), seeded.size());
    // The filter was first and comes back last: its content is restored, not its old place.
    EXPECT_EQ(shown.last(), first);
}

// Carries a colour and one condition, so that later tests have something to clear and something to
// keep.
models::CreatePinnedFilterRequest requestNamed(const QString &name)
{
    models::CreatePinnedFilterRequest request;
    request.name = name;
    request.color = QStringLiteral("#EF4444");
    request.criteria.priorities = {QStringLiteral("high")};
    return request;
}

// Compares the whole returned record with the last entry of the list, not just its id, and then
// checks that the server has it last as well.
TEST_F(FilterMutationsTest, ACreateIsAppendedOnceTheServerHasIt)
{
    const QList<models::PinnedFilter> seeded = loadedFilters();
    const models::PinnedFilter created =
        runTask(window().notifier(filters::filterMutationsProvider).createFilter(requestNamed(QStringLiteral("Hot"))));
    EXPECT_FALSE(created.id.isEmpty());
    const QList<models::PinnedFilter> shown = window().notifier(storage::pinnedFiltersProvider).current();
    ASSERT_EQ(shown.size(), seeded.size() + 1);
    EXPECT_EQ(shown.last(), created) << "the server's record, at the end";
    EXPECT_EQ(serverIds().last(), created.id);
}

// The id is chosen on the client and sent with the replay, so the filter shown while offline and
// the stored one are the same.
TEST_F(FilterMutationsTest, AnOfflineCreateShowsAtOnceAndTheReplayMakesItOnce)
{
    const QList<models::PinnedFilter> seeded = loadedFilters();
    goOffline();
    const models::PinnedFilter queued =
        runTask(window().notifier(filters::filterMutationsProvider).createFilter(requestNamed(QStringLiteral("Later"))));
    EXPECT_EQ(queued.name, "Later");
    EXPECT_EQ(window().notifier(storage::pinnedFiltersProvider).current().last().id, queued.id);
    // Only the window is offline. The test's own requests still reach the server and show that it
    // has nothing new yet.
    EXPECT_EQ(serverIds().size(), seeded.size()) << "not sent yet";

    goOnline();
    replayQueue();
    // The second replay must add nothing: the count below allows one new filter, and the id may
    // appear once.
    replayQueue();
    const QStringList stored = serverIds();
    EXPECT_EQ(stored.size(), seeded.size() + 1);
    EXPECT_EQ(stored.count(queued.id), 1) << "the client's id, once";
}

TEST_F(FilterMutationsTest, AnUpdateKeepsAStoredRangeAndNoColourClears)
{
    (void)loadedFilters();
    models::CreatePinnedFilterRequest request = requestNamed(QStringLiteral("Range"));
    request.criteria.dueDateRange = models::DateRange{toolkit::time::Timestamp::utc(2026, 1, 5),
                                                      toolkit::time::Timestamp::utc(2026, 1, 11)};
    const models::PinnedFilter created =
        runTask(window().notifier(filters::filterMutationsProvider).createFilter(request));

    // An update carries the full set of values. An empty colour therefore means clear it, not
    // leave it as it was, and the criteria have to be passed along for the range to survive.
    const models::PinnedFilter renamed = runTask(window().notifier(filters::filterMutationsProvider)
                                                     .updateFilter(created.id, {QStringLiteral("Renamed"), std::nullopt,
                                                                                created.criteria, {}}));
    EXPECT_EQ(renamed.name, "Renamed");
    EXPECT_EQ(renamed.criteria.dueDateRange, created.criteria.dueDateRange) << "a rename keeps the range";
    EXPECT_FALSE(renamed.color) << "no colour clears the stored one";
    // The filter was created last, so it is at the end of the server's list.
    const toolkit::json::Json stored = send("GET", QStringLiteral("/filters")).back();
    EXPECT_TRUE(stored["color"].is_null());
    EXPECT_FALSE(stored["criteria"]["due_date_range"].is_null());
    EXPECT_EQ(window().notifier(storage::pinnedFiltersProvider).current().last(), renamed);
}

// Unlike a refused delete, a refused update leaves the filter where it was: the first entry must
// equal the copy taken before, with its old name.
TEST_F(FilterMutationsTest, ARefusedUpdateGoesBackAndReachesTheCaller)
{
    // A copy and not a reference, since the list changes under the test.
    const models::PinnedFilter first = loadedFilters().first();
    // Gone on the server already (another window): the update is refused with 404.
    send("DELETE", QStringLiteral("/filters/") + first.id);
    EXPECT_TRUE(failureOf(window().notifier(filters::filterMutationsProvider)
                              .updateFilter(first.id, {QStringLiteral("Nope"), first.color, first.criteria, {}})));
    EXPECT_EQ(window().notifier(storage::pinnedFiltersProvider).current().first(), first);
}

// The defaults come from a request the client makes after its first load. A list made offline is
// empty without the server having said so, and must not set off that request.
TEST_F(FilterMutationsTest, AnOfflineStartSeedsNothing)
{
    // The window from the set-up is closed and the connection cut before a new one opens, so that
    // the new window never has an online load.
    closeWindow();
    goOffline();
    m_window = openWindow();
    (void)window().notifier(storage::pinnedFiltersProvider);
    // Even offline the provider reaches data and not an error, which is the state in which seeding
    // might start.
    ASSERT_TRUE(waitUntil([&] { return window().read(storage::pinnedFiltersProvider).isData(); }));
    // Gives a request that would follow the load the chance to be queued before the queue is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_queue->operations().isEmpty()) << "no POST /filters/defaults queued from a list made offline";
    // The account has no filters at all, which also shows that the server does not add the
    // defaults by itself.
    EXPECT_TRUE(serverIds().isEmpty());
}

// A favourite stores a type and an id. The title, route and colour are looked up in the loaded
// filters, so both lists must be present before the result is read.
TEST_F(FilterMutationsTest, AFavouriteFilterResolvesToItsNameAndRoute)
{
    const models::PinnedFilter filter = loadedFilters().first();
    (void)window().notifier(favorites::favoritesProvider);
    // Waits for the favourites before toggling, so that the new entry is added to a loaded list.
    ASSERT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
    runTask(window().notifier(favorites::favoritesProvider).toggle(filter.id, models::FavoriteType::filter));
    const QList<favorites::FavoriteDisplayItem> shown = window().read(favorites::resolvedFavoritesProvider);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, filter.name);
    EXPECT_EQ(shown.first().route, QStringLiteral("/filters/") + filter.id);
    EXPECT_EQ(shown.first().color, filter.color);

    // Deleting the filter takes its favourite along on the server; the list follows its refresh.
    runTask(window().notifier(filters::filterMutationsProvider).deleteFilter(filter.id));
    // Empty straight after the delete, before any refresh, because the id no longer leads to a
    // filter in the list.
    EXPECT_TRUE(window().read(favorites::resolvedFavoritesProvider).isEmpty()) << "its item is gone";
    // Only this refresh brings the server's removal into the raw list of favourites, which is
    // checked next.
    EXPECT_TRUE(runTask(window().notifier(favorites::favoritesProvider).refreshSilently()));
    EXPECT_TRUE(window().notifier(favorites::favoritesProvider).current().isEmpty());
}

} // namespace
