// The graph's units and the walk, without a server: the query the units make, the walk's steps
// and the way back, the controller's operations, the path highlight with its click, the camera
// target, the filters, and the reset a leaving screen makes.
#include "tests/app/features/graph/graph_fixtures.h"

#include "app/core/api/http_client.h"
#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/graph_walk_controller.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace graph;
using namespace graph_test;
using models::GraphDensity;
using models::GraphScope;
namespace ts = toolkit::state;

// A null key becomes an empty optional and not an empty string, because a scope without a key
// means the whole workspace.
GraphScope scope(const char *key, GraphDensity density)
{
    return GraphScope(key ? std::optional<QString>(QString::fromLatin1(key)) : std::nullopt, density);
}

// graphQueryFor needs a Ref, which a test gets only from inside a unit. This small unit passes its
// own on, so the query can be read through a container like any other value.
const ts::ComputedUnit<models::GraphQuery> testQuery(QStringLiteral("testQuery"), ts::Life::Kept,
                                                     [](ts::Ref ref) { return graphQueryFor(ref); });

// The focus comes first and always asks for nearby, whatever density is set. Without a focus, the
// context entity counts only below density all, and only if its key splits at one colon into type
// and id: note:7 becomes note and 7, while note and note:7:8 fall back to the workspace at the
// density that was set.
TEST(GraphQuery, TheFocusWinsTheContextOnlyBelowAll)
{
    struct Case {
        const char *what;
        std::optional<QString> focus;
        GraphDensity density;
        std::optional<QString> context;
        models::GraphQuery query;
    };
    const Case cases[] = {
        {"focus at density all goes nearby", "task:42", GraphDensity::all, std::nullopt, {"task", "42", GraphDensity::nearby}},
        {"focus beats the context", "task:42", GraphDensity::direct, "note:7", {"task", "42", GraphDensity::nearby}},
        {"context at direct", std::nullopt, GraphDensity::direct, "note:7", {"note", "7", GraphDensity::direct}},
        {"context at all: the workspace", std::nullopt, GraphDensity::all, "note:7", {std::nullopt, std::nullopt, GraphDensity::all}},
        {"a key without a colon", std::nullopt, GraphDensity::direct, "note", {std::nullopt, std::nullopt, GraphDensity::direct}},
        {"a key with two colons", std::nullopt, GraphDensity::nearby, "note:7:8", {std::nullopt, std::nullopt, GraphDensity::nearby}},
        {"nothing", std::nullopt, GraphDensity::nearby, std::nullopt, {std::nullopt, std::nullopt, GraphDensity::nearby}},
    };
    for (const Case &c : cases) {
        // A new container for each case keeps one case's focus or context from leaking into the
        // next.
        ts::Container container;
        container.notifier(graphDensityProvider).set(c.density);
        container.notifier(graphFocusEntityProvider).set(c.focus);
        container.notifier(graphContextEntityProvider).set(c.context);
        const models::GraphQuery query = container.read(testQuery);
        EXPECT_EQ(query, c.query) << c.what;
        EXPECT_EQ(query.isWorkspace(), !c.query.contextType) << c.what;
    }
}

// The third argument of pushWalk is the scope being left. It becomes the home when a walk begins
// and is not used as home again while the walk runs, so home stays the place where the walk
// started.
TEST(GraphWalk, StepsForwardBackAndHome)
{
    const GraphScope none = scope(nullptr, GraphDensity::all);
    GraphWalkState w;
    w = pushWalk(w, scope("A", GraphDensity::direct), none);
    EXPECT_EQ(w.history, (QList<GraphScope>{scope("A", GraphDensity::direct)}));
    EXPECT_EQ(w.home, none);
    w = pushWalk(w, scope("B", GraphDensity::direct), w.currentScope());
    EXPECT_EQ(w.history.size(), 2);
    EXPECT_EQ(w.currentKey(), QStringLiteral("B"));
    // Going to the entry just before the last one takes a step off instead of adding one: the
    // history A, B becomes A, not A, B, A.
    w = pushWalk(w, scope("A", GraphDensity::direct), w.currentScope());
    EXPECT_EQ(w.history, (QList<GraphScope>{scope("A", GraphDensity::direct)})) << "a step back";
    // Only the density differs here, and the state comes back unchanged. The key alone decides
    // whether the walk is already there.
    EXPECT_EQ(pushWalk(w, scope("A", GraphDensity::nearby), w.currentScope()), w) << "already there";

    const GraphScope atA = scope("A", GraphDensity::nearby);
    // This walk starts at an item, so the home has a key. Stepping from B to A matches the home
    // and empties the history instead of adding A to it.
    GraphWalkState fromA = pushWalk(GraphWalkState(), scope("B", GraphDensity::nearby), atA);
    EXPECT_EQ(fromA.history, (QList<GraphScope>{scope("B", GraphDensity::nearby)}));
    EXPECT_EQ(fromA.home, atA);
    fromA = pushWalk(fromA, scope("A", GraphDensity::nearby), fromA.currentScope());
    EXPECT_TRUE(fromA.history.isEmpty()) << "back at the start";
    EXPECT_EQ(fromA.home, atA);
    EXPECT_EQ(fromA.currentScope(), atA);
    // With an empty history currentScope falls back to the home, but currentKey does not: it
    // speaks of steps only, so it is empty although the home is A.
    EXPECT_FALSE(fromA.currentKey());
}

// A controller over a container whose filtered graph is given, on a wide window unless told.
class GraphController : public ::testing::Test {
protected:
    // The logger is put into the container and also kept in the fixture, so that a test can count
    // the clicks queued on the very object the controller reaches through the provider.
    void SetUp() override
    {
        m_logger = std::make_shared<InteractionsLogger>(std::make_shared<api::HttpClient>(api::BaseOptions{}));
        m_container.overrideValue(interactionsLoggerProvider, m_logger);
    }
    // Replaces the filtered graph, so path searches run on exactly the given nodes and edges
    // without a query being made.
    void useGraph(GraphData graph)
    {
        m_container.overrideValue(filteredGraphDataProvider, std::move(graph));
    }
    // Built on first use and then kept for the whole test. The callbacks read the fixture's
    // members when they are called, so a test may change m_current, m_wide or m_chosenInSheet
    // after the controller exists.
    GraphWalkController &controller()
    {
        if (!m_controller) {
            GraphWalkCallbacks callbacks;
            callbacks.currentKey = [this] { return m_current; };
            callbacks.setCurrentKey = [this](std::optional<QString> key) { m_current = std::move(key); };
            callbacks.isWide = [this] { return m_wide; };
            // Finishes without waiting and hands out the chosen key once. If the choice were not
            // cleared, the sheet opened for the chosen item would choose it again.
            callbacks.showNodeDetail = [this](QString key) -> QCoro::Task<std::optional<QString>> {
                m_details << key;
                co_return std::exchange(m_chosenInSheet, std::nullopt); // the next sheet is closed
            };
            callbacks.centreOnNode = [this](QString key) { m_centred << key; };
            m_controller = std::make_unique<GraphWalkController>(m_container, std::move(callbacks));
        }
        return *m_controller;
    }
    GraphWalkState walk() { return m_container.read(graphWalkProvider); }
    GraphDensity density() { return m_container.read(graphDensityProvider); }
    std::optional<QString> selected() { return m_container.read(graphSelectedNodeProvider); }

    // Declared before the controller that is built over it. Members are destroyed in reverse
    // order, so the controller goes first.
    ts::Container m_container;
    std::shared_ptr<InteractionsLogger> m_logger;
    std::unique_ptr<GraphWalkController> m_controller;
    std::optional<QString> m_current;
    bool m_wide = true;
    QStringList m_details;
    QStringList m_centred;
    // The key the next sheet answers with; empty means it was closed without a choice.
    std::optional<QString> m_chosenInSheet;
};

// With nothing selected the first step is taken at direct, and the home is the workspace at
// density all, even when the walk began at direct. Walking back from the only step must therefore
// restore density all in both rounds.
TEST_F(GraphController, AWalkFromNothingSelectedStepsAtDirectAndComesHome)
{
    // Begun at density all and at direct: without a key a scope is the whole workspace.
    for (const GraphDensity start : {GraphDensity::all, GraphDensity::direct}) {
        m_container.notifier(graphDensityProvider).set(start);
        m_current.reset();
        // The controller and the container live on through both rounds, so the walk and the
        // current key are cleared by hand before each.
        m_container.notifier(graphWalkProvider).set({});
        controller().walkTo("task:A");
        EXPECT_EQ(walk().history, (QList<GraphScope>{scope("task:A", GraphDensity::direct)}));
        EXPECT_EQ(walk().home, scope(nullptr, GraphDensity::all));
        EXPECT_EQ(density(), GraphDensity::direct);
        EXPECT_EQ(selected(), QStringLiteral("task:A"));
        EXPECT_EQ(m_container.read(graphContextEntityProvider), QStringLiteral("task:A"));
        EXPECT_EQ(m_current, QStringLiteral("task:A"));
        controller().walkTo("note:B");
        EXPECT_EQ(walk().history.size(), 2);
        // Returning to the previous item shortens the history from two steps to one, so the single
        // walkBack below is enough to reach home.
        controller().walkTo("task:A");
        EXPECT_EQ(walk().history, (QList<GraphScope>{scope("task:A", GraphDensity::direct)}));
        controller().walkBack();
        EXPECT_TRUE(walk().history.isEmpty());
        EXPECT_FALSE(selected());
        EXPECT_EQ(density(), GraphDensity::all);
        EXPECT_TRUE(m_container.read(graphHighlightedPathProvider).isEmpty());
    }
}

// A selected item is itself the home, with the density in force, and the steps keep that density
// instead of dropping to direct as they do from an empty start.
TEST_F(GraphController, AWalkFromASelectedItemKeepsItsDensity)
{
    m_current = QStringLiteral("task:A");
    m_container.notifier(graphDensityProvider).set(GraphDensity::nearby);
    controller().walkTo("note:B");
    EXPECT_EQ(walk().history, (QList<GraphScope>{scope("note:B", GraphDensity::nearby)}));
    EXPECT_EQ(walk().home, scope("task:A", GraphDensity::nearby));
    // Reaching the home item by walking ends the walk just as walking back would, but leaves the
    // item selected.
    controller().walkTo("task:A");
    EXPECT_TRUE(walk().history.isEmpty());
    EXPECT_EQ(m_current, QStringLiteral("task:A"));

    // The walk starts afresh with task:A as its home. The history is then B, C, and walking back
    // removes only C.
    controller().walkTo("note:B");
    controller().walkTo("person:C");
    controller().walkBack();
    EXPECT_EQ(walk().history, (QList<GraphScope>{scope("note:B", GraphDensity::nearby)}));
    EXPECT_EQ(selected(), QStringLiteral("note:B"));
}

// A group key can be selected but is neither a step nor a reason to leave the grouped view, while
// walking to a real item switches to the items view, since the grouped view does not show single
// items.
TEST_F(GraphController, GroupsViewModesAndTheNarrowWindowsSheet)
{
    m_container.notifier(graphViewModeProvider).set(models::GraphViewMode::constellation);
    controller().walkTo("unfiled:all");
    EXPECT_TRUE(walk().history.isEmpty()) << "a group is no step";
    EXPECT_EQ(m_container.read(graphViewModeProvider), models::GraphViewMode::constellation);
    EXPECT_EQ(selected(), QStringLiteral("unfiled:all"));
    controller().resetWalk();
    EXPECT_FALSE(selected());

    controller().walkTo("task:A");
    EXPECT_EQ(m_container.read(graphViewModeProvider), models::GraphViewMode::items);
    controller().walkTo("note:B");
    // Switching to the grouped view ends the walk. This walk began with nothing selected, so its
    // home leaves no selection either.
    controller().setGraphViewMode(models::GraphViewMode::constellation);
    EXPECT_TRUE(walk().history.isEmpty());
    EXPECT_FALSE(selected()) << "back at the walk's home";
    EXPECT_EQ(m_container.read(graphViewModeProvider), models::GraphViewMode::constellation);
    EXPECT_TRUE(m_details.isEmpty()) << "wide: no sheet";

    // The controller already exists by now. It notices the narrow window because isWide is asked
    // at the time of the selection.
    m_wide = false;
    m_chosenInSheet = QStringLiteral("goal:G");
    controller().selectEntity(QStringLiteral("task:A"));
    // Neither the earlier walkTo calls nor the later walk to goal:G show up here; only the
    // selection made outside a walk centred a node.
    EXPECT_EQ(m_centred, QStringList{"task:A"});
    // The sheet of A chose G, which the walk then reached (and G's own sheet opened).
    EXPECT_EQ(m_details.first(), QStringLiteral("task:A"));
    EXPECT_EQ(walk().currentKey(), QStringLiteral("goal:G"));
}

// The same call means two things: outside a walk it selects and centres, and during a walk it
// takes a step. Selecting nothing during the walk returns to its home, task:A; only resetWalk then
// clears that selection as well.
TEST_F(GraphController, SelectionDuringAWalkWalksAndNothingResetsIt)
{
    controller().selectEntity(QStringLiteral("task:A"));
    EXPECT_TRUE(walk().history.isEmpty()) << "a first selection is no step";
    EXPECT_EQ(m_centred, QStringList{"task:A"});
    controller().walkTo("note:B");
    controller().selectEntity(QStringLiteral("person:C"));
    EXPECT_EQ(walk().currentKey(), QStringLiteral("person:C"));
    controller().selectEntity(std::nullopt);
    EXPECT_TRUE(walk().history.isEmpty());
    EXPECT_EQ(selected(), QStringLiteral("task:A")) << "the walk's home";
    controller().resetWalk();
    EXPECT_FALSE(selected());
    EXPECT_EQ(density(), GraphDensity::all);
}

// The path search passes over inferred edges, so the way from task:1 to goal:4 takes three hops
// although a direct inferred edge exists. A click is queued only when the path is a single hop
// over a manual link that has an id: neither the ids along the longer path nor the id on the
// structural edge are enough.
TEST_F(GraphController, APathIsHighlightedAndADirectStoredLinkIsAClick)
{
    useGraph(graphOf({"task:1", "note:2", "person:3", "goal:4"},
                     {{"task:1", "note:2", "manual", "established", 1, "primary", "related", QStringLiteral("L12")},
                      {"note:2", "person:3", "system", "established", 0.9},
                      {"person:3", "goal:4", "structural", "established", 0.8, "primary", "related", QStringLiteral("L34")},
                      {"task:1", "goal:4", "system", "inferred", 0.7, "weak"}}));
    m_current = QStringLiteral("task:1");
    controller().highlightPathTo("goal:4");
    EXPECT_EQ(m_container.read(graphHighlightedPathProvider),
              (QSet<QString>{"note:2|task:1", "note:2|person:3", "goal:4|person:3"}))
        << "three hops, not the inferred shortcut";
    EXPECT_EQ(m_logger->queuedCount(), 0);

    controller().highlightPathTo("note:2");
    // A new path replaces the old one; nothing of the three hops is left.
    EXPECT_EQ(m_container.read(graphHighlightedPathProvider), QSet<QString>{"note:2|task:1"});
    EXPECT_EQ(m_logger->queuedCount(), 1) << "a manual link with an id";

    m_current = QStringLiteral("person:3");
    controller().highlightPathTo("goal:4");
    EXPECT_EQ(m_container.read(graphHighlightedPathProvider), QSet<QString>{"goal:4|person:3"});
    EXPECT_EQ(m_logger->queuedCount(), 1) << "a structural edge is no click";

    // The target is the current item, so there is no path to show. The previous highlight stays
    // and no click is added.
    controller().highlightPathTo("person:3");
    EXPECT_EQ(m_container.read(graphHighlightedPathProvider), QSet<QString>{"goal:4|person:3"}) << "Q equals P";
}

// A path may have at most six hops. The result lists the nodes on the way, both ends included, so
// six hops give 7 keys, while task:7 at seven hops gives an empty list.
TEST_F(GraphController, SevenHopsAwayOrOnlyInferredLeavesTheHighlight)
{
    std::vector<EdgeRow> chain;
    QStringList keys;
    // Eight keys, task:0 to task:7, joined below by seven edges into one chain, so the number in a
    // key is also its distance from task:0.
    for (int i = 0; i <= 7; ++i)
        keys << QStringLiteral("task:%1").arg(i);
    models::WorkspaceGraph r;
    for (const QString &key : keys)
        r.nodes.append(replyNode(key));
    for (int i = 0; i < 7; ++i)
        r.edges.append(replyEdge({keys[i], keys[i + 1]}));
    r.nodes.append(replyNode("note:x"));
    r.edges.append(replyEdge({"task:0", "note:x", "system", "inferred", 0.5, "weak"}));
    const GraphData g = assembleGraphData(r);
    useGraph(g);
    EXPECT_EQ(shortestGraphPath(g, "task:0", "task:6").size(), 7) << "six hops are found";
    EXPECT_TRUE(shortestGraphPath(g, "task:0", "task:7").isEmpty());

    // A made-up value that no search could produce. It tells a highlight that was left alone from
    // one that was cleared or set again.
    m_container.notifier(graphHighlightedPathProvider).set({"kept"});
    m_current = QStringLiteral("task:0");
    controller().highlightPathTo("task:7");
    controller().highlightPathTo("note:x");
    EXPECT_EQ(m_container.read(graphHighlightedPathProvider), QSet<QString>{"kept"});
}

// The reset covers the walk, selection, focus, context, density and search text. The kind filter
// is left as it was: one kind is switched off beforehand and must still be off afterwards.
TEST_F(GraphController, ALeavingScreenPutsTheUnitsBackButNotTheFilters)
{
    controller().walkTo("task:A");
    m_container.notifier(graphSearchQueryProvider).set("plan");
    m_container.notifier(graphFocusEntityProvider).set(QStringLiteral("task:A"));
    m_container.notifier(graphFiltersProvider).toggleKind("note");
    // The generation is static and so shared by every container in the process. The test compares
    // it with an earlier reading, because its absolute value depends on what ran before.
    const std::uint64_t before = GraphSelectedNodeNotifier::generation();
    resetGraphUnits(m_container);
    EXPECT_GT(GraphSelectedNodeNotifier::generation(), before);
    EXPECT_EQ(walk(), GraphWalkState());
    EXPECT_FALSE(selected());
    EXPECT_FALSE(m_container.read(graphFocusEntityProvider));
    EXPECT_FALSE(m_container.read(graphContextEntityProvider));
    EXPECT_EQ(density(), GraphDensity::all);
    EXPECT_TRUE(m_container.read(graphSearchQueryProvider).isEmpty());
    EXPECT_EQ(m_container.read(graphFiltersProvider).size(), kGraphKindCount - 1);
}

// Taking the units for a screen yields a number, and the reset works only while that number is the
// latest. The old screen can thus leave after the new one has opened without wiping the new one's
// walk. A successful reset moves the number on, so a second call with the same number does nothing
// and returns false.
TEST_F(GraphController, ALeavingScreenResetsOnlyWhatNoNewerScreenTook)
{
    const std::uint64_t first = GraphSelectedNodeNotifier::takeForScreen();
    controller().walkTo("task:A");
    const std::uint64_t second = GraphSelectedNodeNotifier::takeForScreen();
    EXPECT_FALSE(resetGraphUnitsIfCurrent(m_container, first)) << "the newer screen keeps its walk";
    EXPECT_EQ(walk().history.size(), 1);
    EXPECT_TRUE(resetGraphUnitsIfCurrent(m_container, second));
    EXPECT_TRUE(walk().history.isEmpty());
    EXPECT_FALSE(resetGraphUnitsIfCurrent(m_container, second)) << "the reset moved the generation on";
}

// The two buttons differ in one switch: both bring back all kinds and turn weak links off, but a
// reset shows only connected items again while showing everything includes the unconnected ones.
TEST(GraphFilters, ToggleResetAndShowEverything)
{
    ts::Container container;
    const QSet<QString> all = container.read(graphFiltersProvider);
    EXPECT_EQ(all.size(), kGraphKindCount);
    EXPECT_TRUE(container.read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(container.read(graphShowWeakProvider));
    container.notifier(graphFiltersProvider).toggleKind("note");
    container.notifier(graphFiltersProvider).toggleKind("note");
    EXPECT_EQ(container.read(graphFiltersProvider), all);

    container.notifier(graphFiltersProvider).toggleKind("note");
    container.notifier(graphFiltersProvider).toggleKind("goal");
    container.notifier(graphShowWeakProvider).set(true);
    container.notifier(graphShowOnlyConnectedProvider).set(false);
    resetGraphFilters(container);
    EXPECT_EQ(container.read(graphFiltersProvider), all);
    EXPECT_TRUE(container.read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(container.read(graphShowWeakProvider));
    // Starts from no kinds at all, so the full set afterwards must come from showEverything and
    // not from the reset above.
    container.notifier(graphFiltersProvider).set({});
    showEverything(container);
    EXPECT_EQ(container.read(graphFiltersProvider), all);
    EXPECT_FALSE(container.read(graphShowOnlyConnectedProvider));
    EXPECT_FALSE(container.read(graphShowWeakProvider));
}

// The target keeps the current scale and only moves the view. The canvas is 1000 wide with 200
// under the panel, so the free middle is (400, 300). At scale 2 the node at (100, 50) lies at
// (200, 100), and the shift that remains is 200 both ways.
TEST(GraphCamera, TheTargetCentresTheNodeInTheFreePart)
{
    QTransform zoomed;
    zoomed.scale(2, 2);
    const std::optional<QTransform> t = centreOnNodeTarget(QPointF(100, 50), QSizeF(1000, 600), 200, zoomed);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->map(QPointF(100, 50)), QPointF(400, 300)) << "the middle of the 800 px the panel leaves";
    EXPECT_DOUBLE_EQ(t->m11(), 2);
    // Without a position for the node, or with an empty canvas, there is no target, and the caller
    // has to check for that before using the result.
    EXPECT_FALSE(centreOnNodeTarget(std::nullopt, QSizeF(1000, 600), 0, QTransform()));
    EXPECT_FALSE(centreOnNodeTarget(QPointF(1, 1), QSizeF(0, 0), 0, QTransform()));
    // The free width is 300 less 500, held at 0 instead of going negative, so the node lands at x
    // 0 and at half the height, 100.
    const std::optional<QTransform> covered = centreOnNodeTarget(QPointF(10, 10), QSizeF(300, 200), 500, QTransform());
    ASSERT_TRUE(covered);
    EXPECT_EQ(covered->map(QPointF(10, 10)), QPointF(0, 100)) << "a panel wider than the canvas leaves none";
    // A transform of zeros has no usable scale. Keeping it would shrink the whole graph to a
    // point, so 1 is used instead.
    QTransform broken(0, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(centreOnNodeTarget(QPointF(0, 0), QSizeF(10, 10), 0, broken)->m11(), 1) << "scale 1";
}

} // namespace
