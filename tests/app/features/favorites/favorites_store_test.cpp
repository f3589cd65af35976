// The favourites store against a real server where it used to go wrong: a reply that is no list,
// a toggle before the list has loaded, a write the offline queue took; and the page's orders,
// which keep the favourites no row shows where they are.

#include "app/features/favorites/state/favorites_page_rules.h"
#include "app/features/favorites/state/favorites_store.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace {

using favorites::FavoriteDisplayItem;
using models::Favorite;
using models::FavoriteType;
using namespace tasks_test;

// Checks the favourites store's list against what a direct request to the server returns, so a
// change made only in memory cannot pass. The server tests create tasks, pin them behind the
// store's back where needed, and call loaded() when the list must be there before the step under
// test; the toggle test leaves that call out on purpose. The last test needs no server and runs
// the page's order functions on lists built by hand.
class FavoritesOnServer : public TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // Switches on the server's test routes; the reorder test needs /_test/refuse to choose the
        // reply.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    favorites::FavoritesNotifier &store() { return window().notifier(favorites::favoritesProvider); }
    // Waits until the provider holds data, so a test does not mistake a list still loading for an
    // empty one.
    QList<Favorite> loaded()
    {
        (void)store();
        EXPECT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
        return store().current();
    }
    // Goes past the store, which learns of the pin only when it loads.
    void pinOnServer(const QString &taskId)
    {
        (void)send("POST", "/favorites", Json{{"entity_id", text(taskId)}, {"entity_type", "task"}});
    }
    qsizetype serverCount() { return qsizetype(send("GET", "/favorites").size()); }
};

TEST_F(FavoritesOnServer, AReorderAnsweredWithAnObjectIsAnErrorAndTheListStays)
{
    const QString first = makeServerTask("First").id;
    const QString second = makeServerTask("Second").id;
    pinOnServer(first);
    pinOnServer(second);
    const QList<Favorite> before = loaded();
    ASSERT_EQ(before.size(), 2);
    (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", "/favorites/reorder"}, {"status", 200}});
    // The forced reply has status 200 but an object for a body, so the store has to notice the
    // wrong shape; the status alone looks like success.
    QList<Favorite> reversed{before[1], before[0]};
    EXPECT_TRUE(failureOf(store().reorder(reversed))) << "reported, not an empty list";
    // The failed reorder is followed by a reload, so the list is checked only once data is back.
    EXPECT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
    ASSERT_EQ(store().current().size(), 2) << "the server's list, not nothing";
    EXPECT_EQ(store().current()[0].entityId, first);
}

TEST_F(FavoritesOnServer, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    const QString task = makeServerTask("Pinned here").id;
    (void)loaded();
    // The refresh and the write are passed separately so that the helper controls their order; the
    // last callback says whether the added task is still listed.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/favorites"), [this] { return store().refreshSilently(); },
        [this, task] { runTask(store().add(task, FavoriteType::task)); },
        [this, task] {
            const QList<Favorite> now = store().current();
            return std::any_of(now.begin(), now.end(), [&](const Favorite &f) { return f.entityId == task; });
        });
}

TEST_F(FavoritesOnServer, AToggleBeforeTheListLoadsTakesTheServersListIntoAccount)
{
    const QString task = makeServerTask("Pinned").id;
    pinOnServer(task);
    // Nothing has read the list yet: the toggle must not add the item a second time.
    runTask(store().toggle(task, FavoriteType::task));
    // Taking the unloaded list as empty would have turned this toggle into an add and left the
    // task pinned.
    EXPECT_EQ(serverCount(), 0) << "it was a favourite: the toggle removed it";
    EXPECT_TRUE(store().current().isEmpty());
}

TEST_F(FavoritesOnServer, AWriteTheOfflineQueueTookCountsAsDone)
{
    const QString task = makeServerTask("Later").id;
    (void)loaded();
    goOffline();
    EXPECT_FALSE(failureOf(store().add(task, FavoriteType::task)));
    const auto state = window().read(favorites::favoritesProvider);
    ASSERT_TRUE(state.isData()) << "no reload into an error";
    // The favourite shows while offline, before the server has heard of it.
    ASSERT_EQ(state.value().size(), 1);
    EXPECT_EQ(state.value()[0].entityId, task);
    goOnline();
    replayQueue();
    // Exactly one: the replay must deliver the queued add, and not twice.
    EXPECT_EQ(serverCount(), 1);
}

// Sets just the id and the type, the pair by which the page rules look a favourite up.
Favorite favorite(const QString &id)
{
    Favorite f;
    f.entityId = id;
    f.type = FavoriteType::task;
    return f;
}

FavoriteDisplayItem shown(const QString &id)
{
    FavoriteDisplayItem item;
    item.favorite = favorite(id);
    item.title = id;
    return item;
}

QStringList ids(const QList<Favorite> &list)
{
    QStringList out;
    for (const Favorite &f : list)
        out.append(f.entityId);
    return out;
}

TEST(FavoritesPageRules, AMoveSendsEveryFavouriteAndTheUnshownKeepTheirPlaces)
{
    // b is not shown (its item is not loaded).
    const QList<Favorite> all{favorite("a"), favorite("b"), favorite("c"), favorite("d")};
    const QList<FavoriteDisplayItem> rows{shown("a"), shown("c"), shown("d")};
    // The shown rows a, c, d become c, d, a and are dealt back into full places 0, 2 and 3, while
    // b stays at 1: c, b, d, a.
    EXPECT_EQ(ids(favorites::movedFavorites(all, rows, 0, 2)), (QStringList{"c", "b", "d", "a"}));
    EXPECT_EQ(ids(favorites::movedFavorites(all, rows, 2, 1)), (QStringList{"a", "b", "d", "c"}));

    // Removed at full index 2 and restored there, after an add put it at the end.
    const QList<Favorite> afterUndoAdd{favorite("a"), favorite("b"), favorite("d"), favorite("c")};
    // The index counts in the full list, so c goes from 3 back to 2, ahead of d.
    EXPECT_EQ(ids(favorites::favoritesWithItemAt(afterUndoAdd, "c", FavoriteType::task, 2)),
              (QStringList{"a", "b", "c", "d"}));
    // c is at 2 here but at 1 among the shown rows; mixing the two up would restore it one place
    // too early.
    EXPECT_EQ(favorites::favoriteIndex(all, "c", FavoriteType::task), 2);

    EXPECT_EQ(favorites::favoritesCountLine(0), "Nothing pinned yet");
    EXPECT_EQ(favorites::favoritesCountLine(1), "1 pinned");
    EXPECT_EQ(favorites::favoritesCountLine(2), "2 pinned");
}

} // namespace
