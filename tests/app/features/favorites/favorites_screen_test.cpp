// The favourites page over a real server: the count line leaves out a favourite whose item is
// not loaded (a completed task), a removal's Undo puts the favourite back where it was in the
// whole list, a moved row sends every favourite, a row dragged by its handle on the window's drag
// layer moves there, a finger's swipe from the end removes a row; and the page's renders.

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/pickers/ui/favorite_row.h"
#include "app/components/swipe/ui/swipe_action_row.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/favorites/state/favorites_store.h"
#include "app/features/favorites/ui/favorites_screen.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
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

    // The page shown in a window, its three rows listed.
    FavoritesScreen *showPage()
    {
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        auto *screen = new FavoritesScreen(window());
        layout->addWidget(screen);
        m_host->resize(800, 600);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        EXPECT_TRUE(listed(*screen, 3));
        QApplication::processEvents();
        return screen;
    }
    static void mouse(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
    {
        const QPointF local = to->mapFromGlobal(QPointF(global));
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    }

    // The pointer comes over the row (its handle shows), presses the handle and moves: the
    // window's drag layer, now carrying the row; null when there is no handle.
    static dragdrop::DragLayer *liftByHandle(QWidget *row)
    {
        auto *favorite = row->findChild<pickers::FavoriteRow *>();
        if (!favorite)
            return nullptr;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(favorite->frame(), &enter);
        QWidget *grip = favorite->handle()->handle();
        const QPoint at = grip->mapToGlobal(grip->rect().center());
        mouse(grip, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(grip, QEvent::MouseMove, at + QPoint(0, 12), Qt::LeftButton);
        return dragdrop::DragLayer::of(grip);
    }

    QString m_done, m_a, m_b, m_c;
    std::unique_ptr<QWidget> m_host;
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

// With the test routes, which refuse a write.
class FavoritesPageRefused : public FavoritesPageOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }
};

// A refused move says so while its page is shown; a page gone by the reply shows nothing on the
// container it was given.
TEST_F(FavoritesPageRefused, ARefusedMoveIsReportedOnlyWhileItsPageIsThere)
{
    makeFavorites();
    // The page gone first: no notice is shown before the one of the kept page.
    for (const bool pageKept : {false, true}) {
        SCOPED_TRACE(pageKept ? "page kept" : "page gone");
        (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", "/favorites/reorder"}, {"status", 422}});
        auto screen = std::make_unique<FavoritesScreen>(window());
        ASSERT_TRUE(listed(*screen, 3));
        const QString first = screen->items().first().favorite.entityId;
        screen->moveFavorite(0, 2);
        ASSERT_NE(window().notifier(favorites::favoritesProvider).current()[1].entityId, first) << "shown at once";
        if (!pageKept)
            screen.reset();
        // The store takes the move back once the server has refused it.
        ASSERT_TRUE(waitUntil([&] {
            const QList<models::Favorite> now = window().notifier(favorites::favoritesProvider).current();
            return now.size() == 4 && now[1].entityId == first;
        }));
        QTest::qWait(50);
        EXPECT_EQ(window().read(feedback::currentToastProvider).has_value(), pageKept);
    }
    EXPECT_EQ(serverOrder(), (QStringList{m_done, m_a, m_b, m_c}));
}

TEST_F(FavoritesPageOnServer, TheFirstRowDraggedByItsHandleBelowTheThirdSendsTheNewOrder)
{
    makeFavorites();
    FavoritesScreen *screen = showPage();
    const QList<QWidget *> rows = screen->rowWidgets();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->objectName(), "dismiss-task:" + m_a) << "keyed for the swipe by the favourite";
    dragdrop::DragLayer *layer = liftByHandle(rows[0]);
    ASSERT_TRUE(layer && layer->isDragging());
    const QRect third = rows[2]->geometry();
    const QPoint below = rows[2]->parentWidget()->mapToGlobal(QPoint(third.center().x(), third.bottom() - 4));
    layer->moveTo(below);
    EXPECT_EQ(screen->dropSlots()->hoveredPosition(), 3);
    layer->release(below);
    EXPECT_TRUE(waitUntil([&] { return serverOrder() == QStringList{m_done, m_b, m_c, m_a}; }));
}

TEST_F(FavoritesPageOnServer, TheRowBeingDraggedRendersLifted)
{
    makeFavorites();
    (void)window().read(tasks::tasksProvider);
    FavoritesScreen *shown = nullptr;
    screen_shots::renderInBothThemes(
        "favorites_page_dragging", QSize(1000, 560),
        [&](QWidget *w) {
            shown = new FavoritesScreen(window(), w);
            w->layout()->addWidget(shown);
        },
        [&] {
            QTest::qWait(700);
            const QList<QWidget *> rows = shown->rowWidgets();
            ASSERT_EQ(rows.size(), 3);
            dragdrop::DragLayer *layer = liftByHandle(rows[0]);
            ASSERT_TRUE(layer && layer->isDragging());
            const QRect third = rows[2]->geometry();
            layer->moveTo(rows[2]->parentWidget()->mapToGlobal(QPoint(third.left() + 60, third.bottom() - 4)));
            QTest::qWait(300);
        });
}

TEST_F(FavoritesPageOnServer, AFingerSwipedFromTheEndRemovesTheRowWithUndo)
{
    makeFavorites();
    FavoritesScreen *screen = showPage();
    auto *row = static_cast<swipe::SwipeActionRow *>(screen->rowWidgets()[1]);
    ASSERT_TRUE(row->endAction());
    EXPECT_FALSE(row->startAction()) << "only from the end towards the start";
    // Kept for the program's life, as Qt keeps every device it registers.
    static QPointingDevice *finger = QTest::createTouchDevice();
    QPoint at(row->width() - 20, row->height() / 2);
    QTest::touchEvent(m_host.get(), finger).press(0, at, row);
    for (int step = 0; step < 8; ++step) {
        at -= QPoint(20, 0);
        QTest::touchEvent(m_host.get(), finger).move(0, at, row);
    }
    QTest::touchEvent(m_host.get(), finger).release(0, at, row);
    EXPECT_TRUE(waitUntil([&] { return serverOrder() == QStringList{m_done, m_a, m_c}; }));
    ASSERT_TRUE(waitUntil([&] { return window().read(feedback::currentToastProvider).has_value(); }));
    EXPECT_EQ(window().read(feedback::currentToastProvider)->message(), "Removed from favorites");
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
