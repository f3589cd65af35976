// The graph screen against a real server: the first fetch's placeholder, then the canvas; a
// failure with "Try again"; the three empty states; Ctrl+F only while the screen has the focus;
// the finder's first row, count and submit; the header's notices; the scope control and the
// settings sheet; Escape; the hand-over of focus requests (a hidden kind comes back, a request
// while selected moves the selection); and the reset when the last screen goes.
#include "app/components/theme/ui/text_scale_of.h"
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/controls/ui/segmented_control.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/graph/graph_module.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/graph_walk_controller.h"
#include "app/features/graph/ui/connections_settings_sheet.h"
#include "app/components/pickers/ui/graph_legend_panel.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "app/features/graph/ui/graph_layout_session.h"
#include "app/features/graph/ui/graph_canvas_stack.h"
#include "app/features/graph/ui/graph_canvas.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_header.h"
#include "app/features/graph/ui/graph_item_finder.h"
#include "app/features/graph/ui/graph_scope_control.h"
#include "app/features/graph/ui/graph_states.h"
#include "app/features/graph/ui/knowledge_graph_view.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/graph_screen/graph_screen_fixtures.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace tasks_test;
using namespace graph;
namespace ts = toolkit::state;
using models::GraphDensity;
using models::GraphScope;

// The fixture for all the tests below: a signed-in window against a running test server, with a
// host widget that the screen is placed in. Network waits go through waitUntil, while delays
// inside the app move only when pass() or m_time advances the test's clock.
class GraphScreenOnServer : public TasksOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // Passed to the server process, whose /_test/ paths the tests use to seed graphs and to
        // refuse requests.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal failure in the base's SetUp only leaves that function, so it has to be checked
        // here before the server and the window are used.
        if (HasFatalFailure())
            return;
        graph::registerModule();
        // The secure store lives in memory, so the tests leave the system's own key store alone.
        // The server's address is read once, and the lambda keeps the result.
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        // The environment goes in before the session, so that setSession already works with the
        // in-memory store and the test server's address.
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        runTask(window().notifier(auth::authStateProvider).setSession(m_token, QStringLiteral("unused"),
                                                                        signedInState().user.value()));
    }
    void TearDown() override
    {
        // The host and the screens in it go first, while the window's providers still exist: a
        // screen resets shared graph state as it leaves. Pending events then run before the base
        // takes the rest down.
        m_host.reset();
        turn();
        TasksOnServer::TearDown();
    }
    // Asks the server to create the given numbers of items and links. Call it before the screen
    // fetches; a graph that is already loaded has to be invalidated to pick up the new items.
    Json seed(Json counts) { return send("POST", "/_test/graph/seed", counts); }
    static QString idAt(const Json &list, std::size_t i) { return QString::fromStdString(list[i].get<std::string>()); }

    // Builds a new host window and drops an earlier one with everything in it. The line edit above
    // the screen is a place for the focus that is outside the screen but in the same window.
    QWidget *host(int width = 1000, int height = 760)
    {
        m_host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_outside = new QLineEdit;
        layout->addWidget(m_outside);
        m_host->resize(width, height);
        m_host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        return m_host.get();
    }
    // The layout makes the host the screen's parent, so the returned pointer is not to be deleted
    // by the caller unless the test is about deletion. It returns at once, most likely with the
    // fetch still under way.
    KnowledgeGraphView *open(int width = 1000)
    {
        host(width);
        auto *screen = new KnowledgeGraphView(window());
        m_host->layout()->addWidget(screen);
        screen->show();
        return screen;
    }
    // Waits only until loading is over. The screen may then show the canvas, an empty state or a
    // failure, so callers check shown() before they use parts of it.
    KnowledgeGraphView *openSettled(int width = 1000)
    {
        KnowledgeGraphView *screen = open(width);
        EXPECT_TRUE(waitUntil([&] { return screen->shown() != KnowledgeGraphView::Shown::loading; }));
        turn();
        return screen;
    }
    // Until the layout has settled (its slices run on the test's clock) and the camera has
    // fitted the places.
    void settleLayout(KnowledgeGraphView &screen)
    {
        for (int i = 0; i < 400 && !(screen.layoutSession().isSettled() && !screen.points().isEmpty()); ++i)
            pass(std::chrono::milliseconds(50));
        // The loop gives up after 400 steps of 50 ms, that is 20 seconds of test time. This
        // assertion leaves only the helper: the calling test goes on after a failure here.
        ASSERT_TRUE(screen.layoutSession().isSettled());
        turn();
    }
    // Several rounds, since handling one event can post others, such as a provider change that
    // leads to a rebuild and then a new layout.
    static void turn(int times = 6)
    {
        for (int i = 0; i < times; ++i)
            QApplication::processEvents();
    }
    // By type at run time: these widgets have no meta-object of their own, so findChildren<W *>
    // would take any widget.
    template<typename W>
    static W *visible(QWidget *within)
    {
        // Returns the first match in the widget tree. isVisible() is also false when a parent is
        // hidden, so nothing is found in a window that has not been shown yet.
        for (QWidget *widget : within->findChildren<QWidget *>())
            if (auto *typed = dynamic_cast<W *>(widget); typed && widget->isVisible())
                return typed;
        return nullptr;
    }
    static QPushButton *buttonNamed(QWidget *within, const QString &text)
    {
        // The text must match exactly, and hidden buttons are passed over, so a button left in a
        // hidden state view is not clicked by mistake.
        for (QPushButton *button : within->findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == text)
                return button;
        return nullptr;
    }

    // Holds reduced motion on for as long as the fixture lives, so the checks need not wait for
    // animations.
    toolkit::motion::ReducedMotionScope m_still{true};
    std::unique_ptr<QWidget> m_host;
    // Owned by the host, and valid only until the host is replaced or reset.
    QLineEdit *m_outside = nullptr;
};

// With the layout settled: the camera has fitted the places.

// The node of most connections first, then the others in graph order.
QStringList keysByDegree(const KnowledgeGraphView &screen)
{
    const GraphData graph = screen.canvas()->model()->graph();
    // Indexes are sorted instead of nodes, because the same index looks up the key afterwards. The
    // stable sort keeps ties in graph order: degrees 1, 3, 1 give the indexes 1, 0, 2.
    std::vector<std::size_t> order(graph.nodes().size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return graph.nodes()[a].degree > graph.nodes()[b].degree; });
    QStringList keys;
    for (const std::size_t i : order)
        keys.append(graph.nodeKeys()[i]);
    return keys;
}

TEST_F(GraphScreenOnServer, TheFirstFetchShowsThePlaceholderThenTheCanvas)
{
    (void)seed(Json{{"seed", 2}, {"projects", 2}, {"tasks", 8}, {"links", 4}});
    // The hold has to be in place before the screen opens. Otherwise the reply could arrive before
    // the loading state is looked at.
    hold("graph", "GET", "/graph/edges");
    KnowledgeGraphView *screen = open();
    EXPECT_TRUE(waitUntil([&] { return caught("graph"); }));
    EXPECT_EQ(screen->shown(), KnowledgeGraphView::Shown::loading);
    EXPECT_TRUE(visible<GraphLoadingView>(screen));
    release("graph");
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == KnowledgeGraphView::Shown::canvas; }));
    turn();
    ASSERT_TRUE(screen->header());
    EXPECT_TRUE(screen->header()->summary().contains(QStringLiteral("items")));
    EXPECT_EQ(screen->canvas()->accessibleName(), QStringLiteral("Connections graph"));
    EXPECT_EQ(screen->sidePanelSlot()->width(), 0) << "the connections panel's place, empty for now";
    // The layout places every node and the camera fits them when it settles.
    settleLayout(*screen);
    // Every node needs a place before the fit can be judged: an unplaced one is left out of the
    // bounds, and the check below would pass without it.
    EXPECT_EQ(screen->points().placedCount(), screen->canvas()->model()->nodeCount());
    EXPECT_TRUE(screen->camera()->settledFitMark());
    // The bounds are mapped to canvas pixels with the camera's own transform and must lie wholly
    // inside the viewport.
    const QRectF shown = screen->camera()->transform().mapRect(screen->points().bounds());
    EXPECT_TRUE(QRectF(QPointF(0, 0), *screen->camera()->viewportSize()).contains(shown));
}

TEST_F(GraphScreenOnServer, AGraphThatArrivedWhileHiddenIsLaidOutOnceShown)
{
    (void)seed(Json{{"seed", 9}, {"projects", 2}, {"tasks", 6}, {"links", 4}});
    // The screen is built without a parent and not shown, yet its providers load the graph and
    // shown() reaches the canvas.
    auto screen = std::make_unique<KnowledgeGraphView>(window());
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == KnowledgeGraphView::Shown::canvas; }));
    // Half a second of test time in which a running layout would have placed nodes. Their absence
    // shows that the layout waits for the screen to be shown, not for the data.
    pass(std::chrono::milliseconds(500));
    EXPECT_TRUE(screen->points().isEmpty()) << "no run for a hidden screen";
    host();
    m_host->layout()->addWidget(screen.get());
    screen->show();
    settleLayout(*screen);
    EXPECT_EQ(screen->points().placedCount(), screen->canvas()->model()->nodeCount());
    (void)screen.release(); // the host owns it now
}

TEST_F(GraphScreenOnServer, AFailedFetchOffersTryAgainAndTryingLoadsTheGraph)
{
    (void)seed(Json{{"seed", 1}, {"projects", 2}, {"tasks", 4}, {"links", 2}});
    // The first try and the client's three retries are refused.
    for (int i = 0; i < 4; ++i)
        (void)send("POST", "/_test/refuse", Json{{"method", "GET"}, {"path", "/graph/edges"}, {"status", 500}});
    // The refusals are queued before this, as the first request may go out as soon as the screen
    // exists.
    KnowledgeGraphView *screen = open();
    // The retries' back-off passes on the test's clock.
    for (int i = 0; i < 100 && screen->shown() != KnowledgeGraphView::Shown::failure; ++i)
        pass(std::chrono::milliseconds(200));
    // The wait for the failure covers up to 100 steps of 200 ms, 20 seconds of test time, with all
    // the back-off delays inside it.
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::failure);
    QPushButton *retry = buttonNamed(screen, QStringLiteral("Try again"));
    ASSERT_TRUE(retry);
    // The four refusals are used up by now, so the request that this click sends gets a real
    // answer.
    QTest::mouseClick(retry, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return screen->shown() == KnowledgeGraphView::Shown::canvas; }));
}

TEST_F(GraphScreenOnServer, AnEmptyAccountHasNoConnectionsYetAndNoButton)
{
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::empty);
    ASSERT_TRUE(screen->emptyState());
    EXPECT_EQ(screen->emptyState()->view()->titleLabel()->text(), QStringLiteral("No connections yet"));
    // With no items at all there is nothing a filter could be hiding, so no button is offered. The
    // accessor returns null in that case.
    EXPECT_FALSE(screen->emptyState()->showEverythingButton());
    EXPECT_TRUE(visible<GraphHeaderCard>(screen)) << "the header stays over the empty state";
}

TEST_F(GraphScreenOnServer, FiltersThatHideEverythingOfferShowEverything)
{
    (void)seed(Json{{"seed", 3}, {"projects", 2}, {"tasks", 6}, {"links", 3}});
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::canvas);
    // An empty set means that no kind is shown; it does not mean "no filter".
    window().notifier(graphFiltersProvider).set({});
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == KnowledgeGraphView::Shown::empty; }));
    EXPECT_EQ(screen->emptyState()->view()->titleLabel()->text(), QStringLiteral("No items match these filters"));
    ASSERT_TRUE(screen->emptyState()->showEverythingButton());
    QTest::mouseClick(screen->emptyState()->showEverythingButton(), Qt::LeftButton);
    // "Show everything" brings all the kinds back and also turns only connected off, so that items
    // without links appear too. The settings sheet's reset differs here: it turns only connected
    // on.
    EXPECT_EQ(window().read(graphFiltersProvider).size(), kGraphKindCount);
    EXPECT_FALSE(window().read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(window().read(graphShowWeakProvider));
    EXPECT_TRUE(waitUntil([&] { return screen->shown() == KnowledgeGraphView::Shown::canvas; }));
}

TEST_F(GraphScreenOnServer, ItemsWithoutAnyConnectionSayNothingIsConnectedYet)
{
    (void)seed(Json{{"seed", 4}, {"notes", 3}});
    // Three notes and no links: the items exist, but only connected is on by default and hides
    // them all. That is why the button is offered here and not for an empty account.
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::empty);
    EXPECT_EQ(screen->emptyState()->view()->titleLabel()->text(), QStringLiteral("Nothing is connected yet"));
    EXPECT_TRUE(screen->emptyState()->showEverythingButton());
}

TEST_F(GraphScreenOnServer, CtrlFOpensTheFinderOnlyWhileTheScreenHasTheFocus)
{
    (void)seed(Json{{"seed", 5}, {"projects", 2}, {"tasks", 6}, {"links", 3}});
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::canvas);
    // The focus may be on the screen itself or on any widget inside it; either one has to make the
    // shortcut work.
    ASSERT_TRUE(waitUntil([&] { return screen->hasFocus() || screen->isAncestorOf(QApplication::focusWidget()); }))
        << "the screen takes the focus when it opens";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return visible<GraphItemFinder>(m_host.get()) != nullptr; }));
    // Looked up again after the wait, since the finder exists only once the shortcut has been
    // handled.
    GraphItemFinder *finder = visible<GraphItemFinder>(m_host.get());
    EXPECT_EQ(finder->titleLabel()->text(), QStringLiteral("Find an item"));
    QTest::keyClick(finder->searchField()->lineEdit(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return visible<GraphItemFinder>(m_host.get()) == nullptr; }));

    // The line edit shares the window with the screen but is not inside it. A shortcut that worked
    // across the whole window would open the finder here, so this is the case that tells the two
    // apart.
    m_outside->setFocus();
    turn();
    QTest::keyClick(m_outside, Qt::Key_F, Qt::ControlModifier);
    turn();
    EXPECT_FALSE(visible<GraphItemFinder>(m_host.get()));
}

TEST_F(GraphScreenOnServer, FindingAnItemFocusesItAndEscapeStepsBackThenClears)
{
    const Json seeded = seed(Json{{"seed", 6}, {"projects", 2}, {"tasks", 6}, {"links", 4}});
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::canvas);
    const GraphData shown = window().read(filteredGraphDataProvider);
    ASSERT_GE(shown.nodes().size(), 2u);
    const QString first = shown.nodeKeys()[0];
    // Focusing an entity selects it and also adds a step to the walk's history, while selectEntity
    // further down only selects.
    screen->walk().focusGraphEntity(first);
    turn();
    EXPECT_EQ(screen->selectedKey(), first);
    EXPECT_EQ(window().read(graphWalkProvider).history.size(), 1);
    screen->onEscape();
    EXPECT_TRUE(window().read(graphWalkProvider).history.isEmpty()) << "one step back first";
    // Selected afresh, so that the next Escape has a selection to clear whatever the step back
    // left behind.
    screen->walk().selectEntity(first);
    EXPECT_EQ(screen->selectedKey(), first);
    screen->onEscape();
    EXPECT_FALSE(screen->selectedKey()) << "then the selection cleared";
    // With no history and no selection left, a further Escape must change nothing.
    screen->onEscape();
    EXPECT_FALSE(screen->selectedKey()) << "and then nothing";
}

TEST_F(GraphScreenOnServer, AFocusRequestBringsItsHiddenKindBackAndMovesASelection)
{
    const Json seeded = seed(Json{{"seed", 7}, {"projects", 2}, {"tasks", 6}, {"notes", 2}, {"links", 6}});
    KnowledgeGraphView *screen = openSettled();
    ASSERT_EQ(screen->shown(), KnowledgeGraphView::Shown::canvas);
    // Taken from the loaded graph and not from the filtered one, so the choice of items does not
    // depend on the filters. The value is there because the canvas is showing.
    const GraphData raw = *window().read(graphDataProvider).valueOrNull();
    QString note;
    QString task;
    // The first note and the first task in graph order. The assertions below stop the test if the
    // seed gave none, as empty keys would make the later checks meaningless.
    for (const QString &key : raw.nodeKeys()) {
        if (key.startsWith(QLatin1String("note:")) && note.isEmpty())
            note = key;
        if (key.startsWith(QLatin1String("task:")) && task.isEmpty())
            task = key;
    }
    ASSERT_FALSE(note.isEmpty());
    ASSERT_FALSE(task.isEmpty());
    screen->walk().selectEntity(task);
    ASSERT_EQ(screen->selectedKey(), task);
    // Toggling removes the note kind, so the item requested next is not in the filtered graph when
    // the request arrives.
    window().notifier(graphFiltersProvider).toggleKind(QStringLiteral("note"));
    turn();
    // A request while an item is selected is handed over all the same.
    graph::setGraphFocus(window(), note);
    // The request has to win over the current selection and put the kind back in the filters,
    // since a hidden item could not be shown as selected.
    ASSERT_TRUE(waitUntil([&] { return screen->selectedKey() == note; }));
    EXPECT_TRUE(window().read(graphFiltersProvider).contains(QStringLiteral("note")));
    EXPECT_FALSE(window().read(graphFocusEntityProvider)) << "used up";
    // The request itself is cleared, but the item stays on as both the context and the selection.
    EXPECT_EQ(window().read(graphContextEntityProvider), note);
    EXPECT_EQ(window().read(graphSelectedNodeProvider), note);
    // An item the graph does not have is dropped.
    graph::setGraphFocus(window(), QStringLiteral("task:") + newId());
    // The fresh id matches no node. The request must still be cleared, or it would stay pending,
    // and the earlier selection is kept.
    ASSERT_TRUE(waitUntil([&] { return !window().read(graphFocusEntityProvider); }));
    EXPECT_EQ(screen->selectedKey(), note);
}

TEST_F(GraphScreenOnServer, AnOlderScreenGoingLeavesANewerOnesUnitsAndTheLastResetsThem)
{
    (void)seed(Json{{"seed", 8}, {"projects", 2}, {"tasks", 4}, {"links", 2}});
    host();
    // Both screens work on the same window and so share its search, density and filters. The order
    // in which they are built makes the second one the newer.
    auto *older = new KnowledgeGraphView(window());
    m_host->layout()->addWidget(older);
    auto *newer = new KnowledgeGraphView(window());
    m_host->layout()->addWidget(newer);
    turn();
    window().notifier(graphSearchQueryProvider).set(QStringLiteral("plan"));
    window().notifier(graphDensityProvider).set(GraphDensity::nearby);
    // A screen that reset the shared state whenever it was destroyed would wipe the search and
    // density that the newer one is still using.
    delete older;
    turn();
    EXPECT_EQ(window().read(graphSearchQueryProvider), QStringLiteral("plan"));
    EXPECT_EQ(window().read(graphDensityProvider), GraphDensity::nearby);
    window().notifier(graphFiltersProvider).toggleKind(QStringLiteral("task"));
    // With the last screen gone, the search and density return to their defaults. The filters are
    // a lasting setting and keep the kind that was switched off.
    delete newer;
    turn();
    EXPECT_EQ(window().read(graphSearchQueryProvider), QString());
    EXPECT_EQ(window().read(graphDensityProvider), GraphDensity::all);
    EXPECT_FALSE(window().read(graphFiltersProvider).contains(QStringLiteral("task"))) << "the filters stay";
}

// ---- the parts on their own ------------------------------------------------------------------

class GraphParts : public GraphScreenOnServer {};

TEST_F(GraphParts, TheFinderCountsItsItemsPutsTheCurrentFirstAndSubmitsOnlyOverRows)
{
    using namespace graph_screen_test;
    host();
    const GraphData graph = graphOf({{"task:1", 1, "Zebra"}, {"note:2", 1, "Apple"}}, {{"task:1", "note:2"}});
    auto *finder = new GraphItemFinder(graph, QStringLiteral("task:1"), QStringLiteral("item"), nullptr);
    m_host->layout()->addWidget(finder);
    turn();
    EXPECT_EQ(finder->subtitleLabel()->text(), QStringLiteral("2 visible items"));
    // The current item leads although "Zebra" sorts after "Apple".
    EXPECT_EQ(finder->rowKeys(), QStringList({"task:1", "note:2"}));
    finder->setQuery(QStringLiteral("nothing like it"));
    EXPECT_TRUE(finder->rowKeys().isEmpty());
    EXPECT_TRUE(finder->emptyLabel()->isVisible());
    // submit() reports whether a row was chosen. On an empty list it returns false and sets no
    // key, so Enter cannot close the finder without a result.
    EXPECT_FALSE(finder->submit()) << "no rows: it stays open";
    EXPECT_FALSE(finder->chosenKey());
    finder->setQuery(QStringLiteral("app"));
    // No row has been picked by hand: submitting takes the first match, here "Apple" for "app".
    EXPECT_TRUE(finder->submit());
    EXPECT_EQ(finder->chosenKey(), QStringLiteral("note:2"));

    // Without a current item. The subtitle is already set when the constructor returns, so no
    // turn() is needed before reading it.
    auto *single = new GraphItemFinder(graphOf({{"task:1", 1}}, {}), std::nullopt, QStringLiteral("item"), nullptr);
    m_host->layout()->addWidget(single);
    EXPECT_EQ(single->subtitleLabel()->text(), QStringLiteral("1 visible item"));
}

TEST_F(GraphParts, TheHeadersNoticesActAndGroupedNeverShowsFilters)
{
    using namespace graph_screen_test;
    host();
    GraphCounters counters;
    // The count comes with the graph's counters and not from the nodes passed in, which are both
    // connected.
    counters.hiddenUnconnectedCount = 3;
    auto *card = new GraphHeaderCard(window(), {});
    m_host->layout()->addWidget(card);
    card->setData(graphOf({{"task:1", 1}, {"note:2", 1}}, {{"task:1", "note:2"}}, counters));
    turn();
    ASSERT_EQ(card->noticeViews().size(), 1);
    EXPECT_EQ(card->noticeViews()[0]->message(), QStringLiteral("3 items with no connections"));
    // The button shows only "Show", so its accessible name adds the message to say what would be
    // shown.
    EXPECT_EQ(card->noticeViews()[0]->actionButton()->accessibleName(), QStringLiteral("Show: 3 items with no connections"));
    // The card is not given new data after this click. The notice goes because the provider it
    // watches has changed, though the counter still says 3.
    QTest::mouseClick(card->noticeViews()[0]->actionButton(), Qt::LeftButton);
    EXPECT_FALSE(window().read(graphShowOnlyConnectedProvider));
    turn();
    EXPECT_TRUE(card->settingsButton()->isActive());
    EXPECT_TRUE(card->noticeViews().isEmpty()) << "only connected off shows no notice";

    // Hiding a kind would bring up the filters notice on its own. With grouping switched on as
    // well, only the grouping notice may remain.
    window().notifier(graphFiltersProvider).toggleKind(QStringLiteral("task"));
    window().notifier(graphViewModeProvider).set(models::GraphViewMode::constellation);
    turn();
    ASSERT_EQ(card->notices().size(), 1);
    EXPECT_EQ(card->notices()[0].message, QStringLiteral("Grouped by project and area"));
    EXPECT_EQ(card->findButton()->label(), QStringLiteral("Find a group"));
    EXPECT_TRUE(card->viewModeButton()->isActive());
}

TEST_F(GraphParts, TheScopeControlIsSegmentedOrADropDownAndChoosingResetsTheWalk)
{
    host();
    // Built at the usual text size, which gives segments and no drop-down; exactly one of the two
    // accessors is non-null.
    auto *segmented = new GraphScopeControl(window(), m_host.get());
    EXPECT_TRUE(segmented->segments());
    EXPECT_FALSE(segmented->dropDown());
    EXPECT_EQ(segmented->segments()->count(), 3);
    // 1.5 is above the large-text threshold. The form is chosen in the constructor, so the second
    // control stays a drop-down after the override is lifted. It is lifted before the assertions,
    // as one of them could leave the test and carry the large text into later ones.
    theme::setTextScaleOverride(1.5);
    auto *large = new GraphScopeControl(window(), m_host.get());
    theme::setTextScaleOverride(std::nullopt);
    ASSERT_TRUE(large->dropDown());
    EXPECT_FALSE(large->segments());
    EXPECT_EQ(large->dropDown()->count(), 3);
    EXPECT_EQ(large->dropDown()->itemText(2), QStringLiteral("Workspace"));

    GraphWalkState walk;
    // A history of one step, so that the reset on choosing a scope can be seen.
    walk.history = {GraphScope(QStringLiteral("task:1"), GraphDensity::direct)};
    window().notifier(graphWalkProvider).set(walk);
    window().notifier(graphDensityProvider).set(GraphDensity::direct);
    turn();
    EXPECT_EQ(segmented->description(), QStringLiteral("Established links directly connected to this item."));
    // The segment's index is the density's integer value, so the order of the segments has to
    // follow the enum.
    segmented->segments()->select(int(GraphDensity::all));
    EXPECT_EQ(window().read(graphDensityProvider), GraphDensity::all);
    EXPECT_TRUE(window().read(graphWalkProvider).history.isEmpty());
    EXPECT_EQ(segmented->description(), QStringLiteral("Your entire workspace."));
    // The choice was made in the other control. This one follows because both read the same
    // provider.
    EXPECT_EQ(large->dropDown()->currentText(), QStringLiteral("Workspace"));
}

TEST_F(GraphParts, HideAllThenNotesAndResetKeepsTheSheetOpen)
{
    host();
    auto *sheet = new ConnectionsSettingsSheet(window(), nullptr);
    m_host->layout()->addWidget(sheet);
    turn();
    // Emptying the filters must also uncheck the boxes, which happens once the events have run.
    QTest::mouseClick(sheet->hideAllButton(), Qt::LeftButton);
    EXPECT_TRUE(window().read(graphFiltersProvider).isEmpty());
    turn();
    for (const QString &kind : graphNodeKinds())
        EXPECT_FALSE(sheet->kindBox(kind)->isChecked()) << kind.toStdString();
    // Starting from no kinds, one click gives a set of just that kind.
    sheet->kindBox(QStringLiteral("note"))->click();
    EXPECT_EQ(window().read(graphFiltersProvider), QSet<QString>{QStringLiteral("note")});
    sheet->weakSwitch()->click();
    EXPECT_TRUE(window().read(graphShowWeakProvider));
    QTest::mouseClick(sheet->resetButton(), Qt::LeftButton);
    turn();
    // Reset returns to the defaults: every kind shown, only connected on and weak links off. The
    // widgets are checked as well as the providers, since they have to follow a change they did
    // not make themselves.
    EXPECT_EQ(window().read(graphFiltersProvider).size(), kGraphKindCount);
    EXPECT_TRUE(window().read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(window().read(graphShowWeakProvider));
    EXPECT_TRUE(sheet->kindBox(QStringLiteral("task"))->isChecked());
    EXPECT_TRUE(sheet->onlyConnectedSwitch()->isChecked());
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
}

// ---- renders ----------------------------------------------------------------------------

class GraphRenders : public GraphScreenOnServer {
protected:
    // `then` runs once the window is shown, before the shot.
    void render(const QString &name, const std::function<void(KnowledgeGraphView &)> &then = {}, QSize size = {1000, 700})
    {
        // Set by the build step and read by the step after showing. The build step makes a new
        // screen each time it runs, so the second step must use this variable and not keep an
        // older pointer.
        KnowledgeGraphView *screen = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("graph/") + name, size,
            [&](QWidget *w) {
                screen = new KnowledgeGraphView(window(), w);
                w->layout()->addWidget(screen);
            },
            [&] {
                (void)waitUntil([&] { return screen->shown() != KnowledgeGraphView::Shown::loading; },
                                std::chrono::seconds(2));
                // The wait above may run out without failing the test: the loading render holds
                // the fetch back, so its screen is still loading after the full 2 seconds.
                turn();
                if (then)
                    then(*screen);
                // The loading list shows after 150 ms on the test's clock.
                m_time.advance(std::chrono::milliseconds(200));
                // Real time with the event loop running, unlike the test's clock moved just
                // before, so that painting can finish ahead of the shot.
                QTest::qWait(400);
            });
    }
};

TEST_F(GraphRenders, TheLoadingViewAndAnEmptyAccount)
{
    // Held for as long as the first shot is taken, so that the screen cannot leave the loading
    // state.
    hold("graph", "GET", "/graph/edges");
    render(QStringLiteral("graph_loading"));
    release("graph");
    // The data must be in the provider before the next render, or that shot could still catch the
    // loading view.
    ASSERT_TRUE(waitUntil([&] { return window().read(graphDataProvider).hasValue(); }));
    render(QStringLiteral("graph_empty_no_items"));
}

TEST_F(GraphRenders, ItemsWithoutConnectionsAndFiltersThatHideEverything)
{
    (void)seed(Json{{"seed", 11}, {"notes", 4}});
    render(QStringLiteral("graph_empty_nothing_connected"));
    (void)seed(Json{{"seed", 13}, {"projects", 2}, {"tasks", 6}, {"links", 5}});
    // The provider still holds the graph of the first seed. Invalidating it makes it fetch the
    // items added since.
    window().invalidate(graphDataProvider);
    pass(std::chrono::minutes(10));
    window().notifier(graphFiltersProvider).set({});
    render(QStringLiteral("graph_empty_filtered"));
    // The emptied filters belong to the window and not to a screen, so they still hold for these
    // narrower and wider shots.
    for (const QSize size : {QSize(560, 700), QSize(1280, 800)})
        render(QStringLiteral("graph_empty_filtered_%1").arg(size.width()), {}, size);
}

TEST_F(GraphRenders, TheFinderAndTheSettingsSheet)
{
    (void)seed(Json{{"seed", 12}, {"areas", 2}, {"projects", 4}, {"tasks", 18}, {"notes", 8}, {"links", 30}});
    render(QStringLiteral("graph_finder"), [](KnowledgeGraphView &screen) {
        screen.openFind();
        turn();
    });
    render(QStringLiteral("graph_finder_no_match"), [](KnowledgeGraphView &screen) {
        screen.openFind();
        turn();
        // The visible() helper is of no use at this point, so the finder is looked up by type
        // alone, whether it shows or not.
        GraphItemFinder *finder = nullptr;
        // The window is shown once it is built.
        for (QWidget *widget : screen.window()->findChildren<QWidget *>())
            if (auto *typed = dynamic_cast<GraphItemFinder *>(widget))
                finder = typed;
        ASSERT_TRUE(finder);
        finder->setQuery(QStringLiteral("nothing like it"));
    });
    render(QStringLiteral("graph_settings"), [](KnowledgeGraphView &screen) {
        QTest::mouseClick(screen.header()->settingsButton()->button(), Qt::LeftButton);
        turn();
    });
    // The same sheet in a narrow window, to show how it fits a width of 560.
    render(QStringLiteral("graph_settings_560"), [](KnowledgeGraphView &screen) {
        QTest::mouseClick(screen.header()->settingsButton()->button(), Qt::LeftButton);
        turn();
    }, QSize(560, 800));
}

TEST_F(GraphRenders, FortyItemsWithASelectionAndAHoverCardGroupedAndTheLegend)
{
    (void)seed(Json{{"seed", 21}, {"areas", 2}, {"projects", 6}, {"tasks", 22}, {"notes", 10}, {"links", 44}});
    const auto selectAndHover = [this](KnowledgeGraphView &screen) {
        // The layout comes first: until a node has a place there is no position to move the
        // pointer to.
        settleLayout(screen);
        const QStringList keys = keysByDegree(screen);
        ASSERT_GE(keys.size(), 3);
        // The node with the most connections, so that the selection has as many links as possible
        // to show.
        screen.walk().selectEntity(keys[0]);
        turn();
        // The pointer rests on a neighbour-less node of the rest for the hover card.
        const QString hovered = keys[keys.size() / 2];
        const std::optional<QPointF> at = screen.layoutSession().positionOf(hovered);
        ASSERT_TRUE(at);
        // The layout gives scene coordinates, while the mouse needs canvas pixels; the camera's
        // transform turns one into the other.
        const QPoint point = screen.camera()->transform().map(*at).toPoint();
        QTest::mouseMove(screen.canvas(), point);
        // The hover delay runs on the test's clock, so resting the pointer in real time would not
        // bring the card up.
        m_time.advance(std::chrono::milliseconds(250));
        turn();
    };
    for (const QSize size : {QSize(560, 700), QSize(1000, 700), QSize(1280, 800)})
        render(QStringLiteral("graph_items_%1").arg(size.width()), selectAndHover, size);

    render(QStringLiteral("graph_legend"), [this](KnowledgeGraphView &screen) {
        settleLayout(screen);
        screen.canvasStack()->legend()->panel()->setExpanded(true);
        turn();
    });

    // Set before the screen is built, so it opens grouped. This comes last because the mode stays
    // in the window and would affect the shots above.
    window().notifier(graphViewModeProvider).set(models::GraphViewMode::constellation);
    render(QStringLiteral("graph_grouped"), [this](KnowledgeGraphView &screen) { settleLayout(screen); });
}

// Without the server (writing 5,000 items takes it half a minute): the graph area as the
// screen builds it, over the places the layout engine gives the graph.
TEST_F(GraphRenders, FiveThousandItemsWithTheMinimap)
{
    const GraphData graph = graph_screen_test::largeGraph(5000, 10000);
    const NodePoints points = graph_screen_test::laidOut(graph);
    // Built once and shared as const by every theme's stack, so the costly scene is not worked out
    // again for each shot.
    const auto model = std::make_shared<const GraphSceneModel>(graph);
    GraphCamera *camera = nullptr;
    GraphCanvas *canvas = nullptr;
    GraphCanvasStack *stack = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("graph/graph_5000"), QSize(1280, 800),
        [&](QWidget *w) {
            // Camera, canvas and stack are made anew for each window. The variables outside the
            // lambdas let the later step reach the current ones.
            camera = new GraphCamera(w);
            canvas = new GraphCanvas(camera, {});
            auto *header = new GraphHeaderCard(window(), {});
            header->setData(graph);
            // The stack reports a scene point and leaves moving the camera to this callback, as
            // the screen would otherwise do.
            stack = new GraphCanvasStack(canvas, header, [&](QPointF at) { camera->centreOn(at); });
            w->layout()->addWidget(stack);
            stack->setScene(model, points);
        },
        [&] {
            turn();
            // The canvas has its real size only once the window is shown. The size must be set
            // before the fit, since a fit without a viewport gives nothing.
            camera->setViewportSize(QSizeF(canvas->size()));
            ASSERT_TRUE(camera->autoFit(points));
            EXPECT_TRUE(stack->showsMinimap());
            QTest::qWait(300);
        });
}

} // namespace
