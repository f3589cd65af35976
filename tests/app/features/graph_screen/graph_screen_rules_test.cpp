// The graph screen's pure rules: the camera's fit and zoom, the scene's size, the minimap's
// mapping, the header's summary and notices, the legend's order and status note, the finder's
// order, filter and row texts, and titles cut by grapheme.
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/state/text_scale.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/state/graph_header_rules.h"
#include "app/features/graph/state/graph_legend_rules.h"
#include "app/features/graph/state/graph_node_points.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "tests/app/features/graph_screen/graph_screen_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graph;
using namespace graph_screen_test;
using models::GraphDensity;
using models::GraphScope;
using models::GraphViewMode;

QSet<QString> allKinds()
{
    return {"task", "note", "person", "organization", "project", "area", "goal", "habit"};
}

TEST(GraphFit, FitsTheGrownBoundsAtNineTenthsAndCentresThem)
{
    // The expected scale is written out per case, so a change to the margin, the nine tenths or
    // the limits fails under the case's name.
    struct Case {
        const char *name;
        std::vector<QPointF> points;
        QSizeF viewport;
        double scale;
    };
    // Each extent grows by 200 before the fit: the spread points span 1000 × 400, so 1200 × 600
    // fills the viewport exactly and the scale is 0.9. The other two reach the limits: 0.9 × 3000
    // ÷ 200 would be 13.5 but stops at 5, and a span of 1e6 would need about 0.0005 but stops at
    // 0.02.
    const Case cases[] = {
        // W = H = 200 for coincident nodes: 0.9 × min(800, 600) ÷ 200.
        {"coincident", {{50, 50}, {50, 50}}, {800, 600}, 0.9 * 600 / 200},
        {"coincident in a large window, held at 5", {{0, 0}}, {4000, 3000}, 5},
        {"spread", {{0, 0}, {1000, 400}}, {1200, 600}, 0.9 * std::min(1200 / 1200.0, 600 / 600.0)},
        {"huge, held at 0.02", {{0, 0}, {1e6, 1e6}}, {800, 600}, 0.02},
    };
    for (const Case &c : cases) {
        const std::optional<QTransform> fit = fitGraphToView(c.points, c.viewport);
        ASSERT_TRUE(fit) << c.name;
        EXPECT_NEAR(transformScale(*fit), c.scale, 1e-9) << c.name;
        // Starting values far outside the test's coordinates, so the first point replaces all
        // four. The bounds are those of the bare points, without the margin.
        double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
        for (const QPointF &p : c.points) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
        // The margin is even on both sides, so the middle of the bare bounds must land in the
        // middle of the viewport. This holds for the clamped cases too: a limit changes the scale,
        // not the centring.
        const QPointF centre = fit->map(QPointF((minX + maxX) / 2, (minY + maxY) / 2));
        EXPECT_NEAR(centre.x(), c.viewport.width() / 2, 1e-6) << c.name;
        EXPECT_NEAR(centre.y(), c.viewport.height() / 2, 1e-6) << c.name;
    }
}

TEST(GraphFit, NothingToFitWithoutPlacesOrAViewport)
{
    // There is no transform when the points are empty, when none of them has a place, or when a
    // viewport side is 0. Callers must therefore test the optional before using it.
    EXPECT_FALSE(fitGraphToView({}, QSizeF(800, 600)));
    EXPECT_FALSE(fitGraphToView(std::vector<QPointF>{NodePoints::unplaced()}, QSizeF(800, 600)));
    EXPECT_FALSE(fitGraphToView(std::vector<QPointF>{{0, 0}}, QSizeF(0, 600)));
    // An unplaced node does not count in the bounds.
    const std::optional<QTransform> fit =
        fitGraphToView(std::vector<QPointF>{{0, 0}, NodePoints::unplaced()}, QSizeF(800, 600));
    ASSERT_TRUE(fit);
    // The same 2.7 that a single node gives: had the unplaced one been counted, the bounds and the
    // scale would differ.
    EXPECT_NEAR(transformScale(*fit), 0.9 * 600 / 200, 1e-9);
}

TEST(GraphCameraRules, ZoomKeepsThePointUnderThePointerAndHoldsTheScale)
{
    // Scale 1 with an offset of (30, 40), so the pointer at (200, 150) is over the scene point
    // (170, 110). At scale 2 the offset has to become (-140, -70) to keep that point there.
    const QTransform start(1, 0, 0, 1, 30, 40);
    const QPointF pointer(200, 150);
    const QPointF under = scenePointOf(start, pointer);
    const QTransform zoomed = zoomedAbout(start, pointer, 2);
    EXPECT_NEAR(transformScale(zoomed), 2, 1e-12);
    EXPECT_NEAR(zoomed.map(under).x(), pointer.x(), 1e-9);
    EXPECT_NEAR(zoomed.map(under).y(), pointer.y(), 1e-9);
    // Both requests go far past the limits, and the scale stops exactly at the constant on each
    // side.
    EXPECT_NEAR(transformScale(zoomedAbout(start, pointer, 1000)), kGraphMaxZoom, 1e-12);
    EXPECT_NEAR(transformScale(zoomedAbout(start, pointer, 1e-6)), kGraphMinZoom, 1e-12);
    // The visible rectangle is the canvas seen through the inverse.
    const QRectF visible = visibleSceneRect(QTransform(2, 0, 0, 2, 100, 0), QSizeF(400, 300));
    // The canvas corner at x = 0 lies at (0 - 100) ÷ 2 = -50 in the scene, and 400 × 300 pixels at
    // scale 2 cover 200 × 150 scene units.
    EXPECT_EQ(visible, QRectF(-50, 0, 200, 150));
    // An all-zero matrix has no inverse. The result is then the canvas rectangle itself, not an
    // empty or infinite one.
    EXPECT_EQ(visibleSceneRect(QTransform(0, 0, 0, 0, 0, 0), QSizeF(400, 300)), QRectF(0, 0, 400, 300));
}

TEST(GraphSceneSize, GrowsWithTheRootOfThePlacesAndTheirExtent)
{
    // With no points the root is 0, so 2000 × 2000 is the lower bound that both sides keep.
    EXPECT_EQ(graphSceneSize({}), QSizeF(2000, 2000));
    std::vector<QPointF> grid;
    // A 30 × 30 block of points one unit apart: its extent of 29 is too small to matter, so only
    // the count of 900 sets the size.
    for (int i = 0; i < 900; ++i)
        grid.push_back(QPointF(i % 30, i / 30));
    EXPECT_EQ(graphSceneSize(grid), QSizeF(3000, 3000)); // base 30 × 100
    // Two points move far out while the count stays 900. Width and height are then settled
    // separately: 3500 + 800 beats the base of 3000, while 1000 + 800 does not.
    grid[0] = QPointF(-1000, 0);
    grid[1] = QPointF(2500, 1000);
    // x spans 3500 → 4300; y spans 1000 → the base.
    EXPECT_EQ(graphSceneSize(grid), QSizeF(4300, 3000));
}

TEST(GraphMinimapRules, BoundsGrowBy50AndAPressMapsBack)
{
    // A rectangle of no size is null to Qt, just like a missing one, so the flag has to tell a
    // single place from none. With false the bounds stay empty; with true the point (5, 5) grows
    // to run from -45 to 55.
    EXPECT_EQ(minimapBoundsOf(QRectF(), false), QRectF());
    const QRectF coincident = minimapBoundsOf(QRectF(QPointF(5, 5), QPointF(5, 5)), true);
    EXPECT_EQ(coincident, QRectF(-45, -45, 100, 100));
    // 100 × 100 in 160 × 120: scale 1.2, centred horizontally.
    const std::optional<QPointF> centre = minimapScenePoint(QPointF(80, 60), coincident, QSizeF(160, 120));
    ASSERT_TRUE(centre);
    // The scale is the smaller of 160 ÷ 100 and 120 ÷ 100. At 1.2 the bounds are 120 wide, which
    // leaves 20 on each side, so x is (80 - 20) ÷ 1.2 - 45 = 5 and y is 60 ÷ 1.2 - 45 = 5.
    EXPECT_NEAR(centre->x(), 5, 1e-9);
    EXPECT_NEAR(centre->y(), 5, 1e-9);
    // Empty bounds give no scale to divide by, so a press there yields no point.
    EXPECT_FALSE(minimapScenePoint(QPointF(80, 60), QRectF(), QSizeF(160, 120)));
}

TEST(GraphHeaderRules, SummaryAndNotices)
{
    const GraphData one = graphOf({{"task:1", 1}, {"note:2", 1}}, {{"task:1", "note:2"}});
    // The third value of the second edge marks it as possible: the summary counts it apart from
    // the one established relationship.
    const GraphData possible = graphOf({{"task:1", 1}, {"note:2", 1}, {"note:3", 0}},
                                       {{"task:1", "note:2"}, {"note:2", "note:3", true}});
    GraphCounters hiddenCounters;
    hiddenCounters.hiddenUnconnectedCount = 1204;
    const GraphData hidden = graphOf({{"task:1", 1}, {"note:2", 1}}, {{"task:1", "note:2"}}, hiddenCounters);
    // For a grouped graph the summary adds up the number in each row's second column: 7 + 5 gives
    // the 12 items across 2 groups.
    const GraphData groups = graphOf({{"project:a", 7, "Site", false, 1.0}, {"area:b", 5, "Home", false, 0.7}}, {});
    GraphWalkState walk;
    GraphWalkState focused;
    focused.history = {GraphScope(QStringLiteral("task:1"), GraphDensity::direct)};
    // A title of spaces only counts as missing, so the focus notice falls back to "this item".
    const GraphData blankTitle = graphOf({{"task:1", 1, QStringLiteral("   ")}}, {});

    struct Case {
        const char *name;
        GraphData data;
        GraphWalkState walk;
        GraphViewMode mode;
        QSet<QString> kinds;
        bool onlyConnected;
        bool weak;
        QString summary;
        QStringList notices;
        bool settingsActive;
    };
    // The cases fix which notice wins. A focus replaces the one about hidden items, and grouping
    // replaces the one about filters even with a kind set, weak links and only connected all in
    // play. settingsActive is judged apart from the notices: it can be true with no filter notice
    // on show.
    const Case cases[] = {
        {"plain", one, walk, GraphViewMode::items, allKinds(), true, false, "2 items \u2022 1 relationship", {}, false},
        {"possible", possible, walk, GraphViewMode::items, allKinds(), true, false,
         "3 items \u2022 1 relationship \u00b7 1 possible", {}, false},
        {"hidden items", hidden, walk, GraphViewMode::items, allKinds(), true, false,
         "2 connected items \u2022 1 relationship", {"1,204 items with no connections|Show"}, false},
        {"focused hides the hidden notice", hidden, focused, GraphViewMode::items, allKinds(), true, false,
         "2 items \u2022 1 relationship", {"Focused on Title of task:1|Back"}, false},
        {"a blank focus title", blankTitle, focused, GraphViewMode::items, allKinds(), true, false,
         "1 item \u2022 0 relationships", {"Focused on this item|Back"}, false},
        {"filters", one, walk, GraphViewMode::items, {"task", "note"}, true, false, "2 items \u2022 1 relationship",
         {"Filters active|Reset"}, true},
        {"weak links count as filters", one, walk, GraphViewMode::items, allKinds(), true, true,
         "2 items \u2022 1 relationship", {"Filters active|Reset"}, true},
        {"only connected off: settings active, no notice", one, walk, GraphViewMode::items, allKinds(), false, false,
         "2 items \u2022 1 relationship", {}, true},
        {"grouped never shows filters", groups, walk, GraphViewMode::constellation, {"task"}, true, true,
         "12 items across 2 groups", {"Grouped by project and area|Show every item"}, true},
    };
    for (const Case &c : cases) {
        // The flags are worked out once and handed to both the summary and the notices, so the two
        // cannot disagree about focus, grouping or filters.
        const GraphHeaderFlags flags = graphHeaderFlags(c.data, c.walk, c.mode, c.kinds, c.onlyConnected, c.weak);
        EXPECT_EQ(graphSummaryLine(c.data, flags), c.summary) << c.name;
        QStringList notices;
        for (const GraphNoticeLine &notice : graphHeaderNotices(c.data, c.walk, flags))
            notices << notice.message + "|" + notice.actionLabel;
        EXPECT_EQ(notices, c.notices) << c.name;
        EXPECT_EQ(flags.settingsActive, c.settingsActive) << c.name;
    }
}

TEST(GraphLegendRules, KindsInTheFixedOrderThenTheRestSorted)
{
    // "date" comes before "alpha_kind" although it sorts after it, which shows that it has a place
    // in the fixed order. Only kinds without such a place are sorted by name at the end.
    EXPECT_EQ(legendKindOrder({"habit", "zeta_kind", "task", "alpha_kind", "note", "date"}),
              QStringList({"task", "note", "habit", "date", "alpha_kind", "zeta_kind"}));
    const GraphData done = graphOf({{"task:1", 1, "a", true}, {"note:2", 1}}, {{"task:1", "note:2"}});
    const GraphLegendInputs inputs = graphLegendInputs(done);
    EXPECT_EQ(inputs.kinds, QStringList({"task", "note"}));
    // One completed node is enough to turn the state entry on. The plain edge does not turn the
    // connections entry on.
    EXPECT_TRUE(inputs.showState);
    EXPECT_FALSE(inputs.showConnections);
    EXPECT_FALSE(inputs.grouped);
    EXPECT_TRUE(graphLegendInputs(graphOf({}, {})).kinds.isEmpty());
}

TEST(GraphLegendRules, TheStatusNoteOfACutGraph)
{
    std::vector<NodeRow> nodes;
    std::vector<EdgeRow> edges;
    // A star: task:0 is joined to each of the other 1,200 nodes, so the graph holds exactly 1,200
    // edges out of a claimed total of 3,400.
    for (int i = 0; i < 1201; ++i)
        nodes.push_back({QStringLiteral("task:%1").arg(i)});
    for (int i = 1; i < 1201; ++i)
        edges.push_back({QStringLiteral("task:0"), QStringLiteral("task:%1").arg(i)});
    // Both causes are set at once to show their order: the limited scope is named first, and the
    // count appears only when that flag is off.
    GraphCounters both;
    both.scopeLimited = true;
    both.truncated = true;
    both.total = 3400;
    GraphCounters truncated = both;
    truncated.scopeLimited = false;
    GraphCounters hiddenOnly;
    hiddenOnly.nodesTruncated = true;
    EXPECT_EQ(graphStatusNote(graphOf(nodes, edges, both)), "Nearby view is limited to the strongest context.");
    EXPECT_EQ(graphStatusNote(graphOf(nodes, edges, truncated)), "Showing 1,200 of 3,400 relationships");
    EXPECT_EQ(graphStatusNote(graphOf({}, {}, hiddenOnly)), "Some items with no connections are hidden.");
    EXPECT_FALSE(graphStatusNote(graphOf({}, {})));
    // The finder prints its count plain.
    EXPECT_EQ(finderSubtitle(1200, "item"), "1200 visible items");
    // The noun is passed in the singular. The subtitle adds the "s" for counts other than 1, and
    // the title picks "a" or "an" to suit it.
    EXPECT_EQ(finderSubtitle(1, "item"), "1 visible item");
    EXPECT_EQ(finderSubtitle(3, "group"), "3 visible groups");
    EXPECT_EQ(finderTitle("item"), "Find an item");
    EXPECT_EQ(finderTitle("group"), "Find a group");
}

TEST(GraphFinderRules, TheCurrentItemFirstThenTitlesThenKeys)
{
    // "Apple" and "apple" are equal once case is ignored, so the key decides and note:2 comes
    // before task:1. "zebra" would be last but leads as the current item.
    const GraphData graph = graphOf({{"task:9", 1, "zebra"}, {"note:2", 1, "Apple"}, {"task:1", 1, "apple"},
                                     {"person:3", 1, "Mango"}},
                                    {});
    // The finder works with indexes into the graph; this turns them into keys so that a failure is
    // readable.
    const auto keys = [&](const std::vector<int> &order) {
        QStringList out;
        for (const int i : order)
            out << graph.nodeKeys()[std::size_t(i)];
        return out;
    };
    const std::vector<int> order = finderOrder(graph, QStringLiteral("task:9"));
    EXPECT_EQ(keys(order), QStringList({"task:9", "note:2", "task:1", "person:3"}));
    EXPECT_EQ(keys(finderMatches(graph, order, "   ")), keys(order));
    // The query is trimmed and compared without case, and the matches keep the order they were
    // given in. A query of spaces alone filters nothing.
    EXPECT_EQ(keys(finderMatches(graph, order, " APP ")), QStringList({"note:2", "task:1"}));
    // The kind's label matches too.
    EXPECT_EQ(keys(finderMatches(graph, order, "person")), QStringList({"person:3"}));
    EXPECT_TRUE(finderMatches(graph, order, "nothing like it").empty());
}

TEST(GraphFinderRules, RowTextsWithConnectionsOccurrencesAndState)
{
    struct Case {
        NodeRow node;
        const char *subtitle;
        const char *label;
    };
    // Only a count of 1 takes the singular, so 0 reads "connections". The completed state is
    // spoken in the label but left out of the visible subtitle.
    const Case cases[] = {
        {{"task:1", 1, "Plan"}, "Task \u00b7 1 connection", "Plan, Task, 1 connection"},
        {{"task:1", 0, "Plan"}, "Task \u00b7 0 connections", "Plan, Task, 0 connections"},
        {{"task:1", 2, "Plan", true, std::nullopt, 3}, "Task \u00b7 2 connections \u00b7 3 occurrences",
         "Plan, Task, 2 connections, 3 recurring occurrences, completed"},
    };
    for (const Case &c : cases) {
        const FinderRowTexts texts = finderRowTexts(nodeOf(c.node));
        EXPECT_EQ(texts.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(texts.accessibleLabel, QString::fromUtf8(c.label));
    }
}

TEST(GraphTitles, CutByGraphemes)
{
    // Nineteen letters and one emoji joined from two make 20 graphemes but 24 UTF-16 units, so a
    // cut by QString length would already shorten this title.
    const QString twenty = QStringLiteral("abcdefghijklmnopqrs\U0001F469\u200D\U0001F4BB");
    const QString twentyOne = twenty + QStringLiteral("x");
    EXPECT_EQ(cutToGraphemes(twenty, 18, 20), twenty);
    // Up to 20 graphemes pass whole. At 21 the title drops to 18 and an ellipsis, not to 20.
    EXPECT_EQ(cutToGraphemes(twentyOne, 18, 20), QStringLiteral("abcdefghijklmnopqr\u2026"));
    // Each thumb with its skin tone is four UTF-16 units but one grapheme. The cut must not part
    // the hand from its tone.
    const QString emojis = QString(QStringLiteral("\U0001F44D\U0001F3FD")).repeated(21);
    EXPECT_EQ(cutToGraphemes(emojis, 18, 20), QString(QStringLiteral("\U0001F44D\U0001F3FD")).repeated(18) + "\u2026");
    // The hover card's subtitle never says "connection" in the singular.
    const GraphSceneModel model(graphOf({{"task:1", 1}}, {}));
    EXPECT_EQ(model.nodes()[0].cardSubtitle, QStringLiteral("Task \u2022 1 connections"));
    const GraphSceneModel series(graphOf({{"task:1", 2, "Weekly", false, std::nullopt, 4}}, {}));
    EXPECT_EQ(series.nodes()[0].cardSubtitle,
              QStringLiteral("Task \u2022 2 connections \u2022 Recurring series \u2022 4 occurrences"));
}

TEST(LargeText, AFourteenPixelFontAboveEighteen)
{
    // 14 × 1.28 is 17.92, just under 18, and 14 × 1.3 is 18.2, just over it.
    EXPECT_FALSE(theme::isLargeTextScale(1));
    EXPECT_FALSE(theme::isLargeTextScale(1.28));
    EXPECT_TRUE(theme::isLargeTextScale(1.3));
}

} // namespace
