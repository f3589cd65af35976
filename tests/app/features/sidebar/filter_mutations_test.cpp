// Saved filters through a signed-in window on the real server: the defaults arrive with the first
// load, a delete leaves the list at once and on the server, a refused delete comes back at the end,
// and a favourite of a filter resolves to its name and route.
#include "app/core/storage/list_units.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/state/resolved_favorites.h"
#include "app/features/sidebar/state/filter_mutations.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <gtest/gtest.h>

namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class FilterMutationsTest : public tasks_test::TasksOnServer {
protected:
    QList<models::PinnedFilter> loadedFilters()
    {
        (void)window().notifier(storage::pinnedFiltersProvider);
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
    ASSERT_GE(seeded.size(), 2) << "a new account gets the default filters";
    const QString first = seeded.first().id;

    runTask(window().notifier(sidebar::filterMutationsProvider).deleteFilter(first));
    EXPECT_FALSE(ids(window().notifier(storage::pinnedFiltersProvider).current()).contains(first));
    EXPECT_FALSE(serverIds().contains(first));
    EXPECT_EQ(serverIds().size(), seeded.size() - 1);

    // Not in the loaded list: nothing at all, nothing sent.
    runTask(window().notifier(sidebar::filterMutationsProvider).deleteFilter(first));
    EXPECT_EQ(serverIds().size(), seeded.size() - 1);
}

TEST_F(FilterMutationsTest, ARefusedDeleteComesBackAtTheEnd)
{
    const QList<models::PinnedFilter> seeded = loadedFilters();
    const QString first = seeded.first().id;
    // Gone on the server already (another window): the delete is refused with 404.
    send("DELETE", QStringLiteral("/filters/") + first);
    const std::exception_ptr failure =
        failureOf(window().notifier(sidebar::filterMutationsProvider).deleteFilter(first));
    EXPECT_TRUE(failure);
    const QStringList shown = ids(window().notifier(storage::pinnedFiltersProvider).current());
    ASSERT_EQ(shown.size(), seeded.size());
    EXPECT_EQ(shown.last(), first);
}

TEST_F(FilterMutationsTest, AFavouriteFilterResolvesToItsNameAndRoute)
{
    const models::PinnedFilter filter = loadedFilters().first();
    (void)window().notifier(favorites::favoritesProvider);
    ASSERT_TRUE(waitUntil([&] { return window().read(favorites::favoritesProvider).isData(); }));
    runTask(window().notifier(favorites::favoritesProvider).toggle(filter.id, models::FavoriteType::filter));
    const QList<favorites::FavoriteDisplayItem> shown = window().read(favorites::resolvedFavoritesProvider);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().title, filter.name);
    EXPECT_EQ(shown.first().route, QStringLiteral("/filters/") + filter.id);
    EXPECT_EQ(shown.first().color, filter.color);

    // Deleting the filter takes its favourite along on the server; the list follows its refresh.
    runTask(window().notifier(sidebar::filterMutationsProvider).deleteFilter(filter.id));
    EXPECT_TRUE(window().read(favorites::resolvedFavoritesProvider).isEmpty()) << "its item is gone";
    EXPECT_TRUE(runTask(window().notifier(favorites::favoritesProvider).refreshSilently()));
    EXPECT_TRUE(window().notifier(favorites::favoritesProvider).current().isEmpty());
}

} // namespace
