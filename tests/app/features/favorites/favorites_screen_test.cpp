// The favourites page over a real server: the count line leaves out a favourite whose item is
// not loaded (a completed task), a removal's Undo puts the favourite back where it was in the
// whole list, a moved row sends every favourite; and the page's renders.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/ui/favorites_screen.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>

namespace {

using favorites::FavoritesScreen;
using models::FavoriteType;
using namespace tasks_test;

class FavoritesPageOnServer : public TasksOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void pin(const QString &taskId)
    {
        (void)send("POST", "/favorites", Json{{"entity_id", text(taskId)}, {"entity_type", "task"}});
    }
    QStringList serverOrder()
    {
        QStringList ids;
        for (const Json &f : send("GET", "/favorites"))
            ids.append(QString::fromStdString(f["entity_id"].get<std::string>()));
        return ids;
    }
    // A completed task first (no row shows it), then three open ones.
    void makeFavorites()
    {
        m_done = makeServerTask("Done").id;
        (void)send("POST", "/tasks/" + m_done + "/complete", Json::object());
        m_a = makeServerTask("Alpha").id;
        m_b = makeServerTask("Beta").id;
        m_c = makeServerTask("Gamma").id;
        for (const QString &id : {m_done, m_a, m_b, m_c})
            pin(id);
    }
    bool listed(FavoritesScreen &screen, qsizetype rows)
    {
        return waitUntil([&] { return screen.shown() == FavoritesScreen::Shown::list && screen.items().size() == rows; });
    }

    QString m_done, m_a, m_b, m_c;
};

TEST_F(FavoritesPageOnServer, AnUnloadedItemIsNeitherShownNorCountedAndUndoPutsARemovalBack)
{
    makeFavorites();
    FavoritesScreen screen(window());
    ASSERT_TRUE(listed(screen, 3));
    EXPECT_EQ(screen.header()->subtitleLabel()->text(), "3 pinned") << "the completed task is left out";

    screen.removeFavoriteWithUndo(1); // Beta: shown at 1, at 2 in the whole list
    ASSERT_TRUE(listed(screen, 2));
    // The Undo is offered once the server has answered.
    ASSERT_TRUE(waitUntil([&] { return window().read(feedback::currentToastProvider).has_value(); }));
    EXPECT_EQ(serverOrder(), (QStringList{m_done, m_a, m_c}));
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Removed from favorites");
    runTask(toast->action().undo());
    EXPECT_EQ(serverOrder(), (QStringList{m_done, m_a, m_b, m_c})) << "back at index 2";
    ASSERT_TRUE(listed(screen, 3));
    EXPECT_EQ(screen.items()[1].favorite.entityId, m_b);
}

TEST_F(FavoritesPageOnServer, AMovedRowSendsEveryFavourite)
{
    makeFavorites();
    FavoritesScreen screen(window());
    ASSERT_TRUE(listed(screen, 3));
    screen.moveFavorite(0, 2);
    EXPECT_TRUE(waitUntil([&] { return serverOrder() == QStringList{m_done, m_b, m_c, m_a}; }))
        << "the unshown favourite keeps its place";
}

TEST_F(FavoritesPageOnServer, ThePageRendersLightAndDark)
{
    makeFavorites();
    (void)window().read(tasks::tasksProvider);
    screen_shots::renderInBothThemes(
        "favorites_page", QSize(1000, 560),
        [&](QWidget *w) { w->layout()->addWidget(new FavoritesScreen(window(), w)); }, [] { QTest::qWait(700); });
}

} // namespace
