// The canvas painter through a recording target (the edges chosen and their styles, the level
// of detail by zoom, labels, halos, dimming, the hover card), the text cache's upkeep, the hit
// test and the pointer's taps and drags, the camera's fits, and what makes the canvas and the
// minimap repaint.
#include "app/components/theme/ui/theme.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_canvas.h"
#include "app/features/graph/ui/graph_canvas_painter.h"
#include "app/features/graph/ui/graph_glyphs.h"
#include "app/features/graph/ui/graph_hit_index.h"
#include "app/features/graph/ui/graph_pointer_controller.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "app/features/graph/ui/graph_text_cache.h"
#include "tests/app/features/graph_screen/graph_screen_fixtures.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace graph;
using namespace graph_screen_test;

// The painter hands its marks over as spans, which own nothing, so each list is copied here and
// can still be checked after the paint has returned.
class RecordingTarget final : public GraphPaintTarget {
public:
    void begin(const GraphSceneModel &, const GraphFrameColors &colors, double) override
    {
        // The shared text cache learns the frame's brightness before any mark arrives; a change of
        // that flag empties it.
        graphTextLayoutCache().beginFrame(colors.isDark);
        edgeMarks.clear();
        nodeMarks.clear();
        haloMarks.clear();
        labelMarks.clear();
        edgeLabelMarks.clear();
        // hoverCard() assigns the card and nothing else unsets it, so without this reset a card
        // from an earlier frame would still be there after a frame that has none.
        card.reset();
    }
    void edges(std::span<const EdgeMark> marks) override { edgeMarks.assign(marks.begin(), marks.end()); }
    void edgeLabels(std::span<const EdgeLabelMark> marks) override
    {
        edgeLabelMarks.assign(marks.begin(), marks.end());
    }
    void nodes(std::span<const NodeMark> marks) override { nodeMarks.assign(marks.begin(), marks.end()); }
    void halos(std::span<const HaloMark> marks) override { haloMarks.assign(marks.begin(), marks.end()); }
    void labels(std::span<const NodeLabelMark> marks) override { labelMarks.assign(marks.begin(), marks.end()); }
    void hoverCard(const HoverCardMark &mark) override { card = mark; }

    std::vector<EdgeMark> edgeMarks;
    std::vector<EdgeLabelMark> edgeLabelMarks;
    std::vector<NodeMark> nodeMarks;
    std::vector<HaloMark> haloMarks;
    std::vector<NodeLabelMark> labelMarks;
    std::optional<HoverCardMark> card;
};

// Every node in a row, 100 apart, inside a wide visible rectangle.
struct Frame {
    // The model is declared before the points, so it is already built when placesFor reads it.
    // Moving the members around would break this.
    explicit Frame(GraphData graph)
        : model(std::make_shared<const GraphSceneModel>(std::move(graph))), points(placesFor(*model))
    {
        inputs.model = model;
        inputs.points = points.points();
        // The rectangle reaches a million units to each side, while the longest chain here ends at
        // x = 39900, so nothing is culled unless a test narrows it.
        inputs.visible = QRectF(-1e6, -1e6, 2e6, 2e6);
        inputs.colors = {QColor(0x1C1A19), QColor(0x55504B), QColor(0xFDFCF8), QColor(0xF5F0E7), QColor(0x3C2814), false};
    }
    static NodePoints placesFor(const GraphSceneModel &model)
    {
        // The height cycles through seven steps of 30, so neighbours do not share a line: node 1
        // is at (100, 30), node 6 at (600, 180) and node 7 back at (700, 0).
        std::vector<QPointF> out;
        for (int i = 0; i < model.nodeCount(); ++i)
            out.push_back(QPointF(i * 100.0, (i % 7) * 30.0));
        return NodePoints(std::move(out));
    }
    // The reference is to the one target member, so a second paint also replaces what an earlier
    // reference shows. Check one frame before painting the next.
    RecordingTarget &paint()
    {
        painter.paint(inputs, target);
        return target;
    }
    // The key must be in the graph, since the optional is read without a check.
    int index(const QString &key) const { return int(*model->graph().indexOfKey(key)); }

    std::shared_ptr<const GraphSceneModel> model;
    NodePoints points;
    GraphFrameInputs inputs;
    GraphCanvasPainter painter;
    RecordingTarget target;
};

// The edges' indices in the order the target received them, which lets a test check both the
// choice and the order.
std::vector<int> drawnEdges(const RecordingTarget &target)
{
    std::vector<int> out;
    for (const EdgeMark &mark : target.edgeMarks)
        out.push_back(mark.edge);
    return out;
}

TEST(GraphPainter, AThousandEdgesAreAllDrawnAndOneMoreLeavesFiveHundredInListOrder)
{
    Frame all(chainOf(400, 601)); // 399 + 601 = 1000 edges
    ASSERT_EQ(all.model->edges().size(), 1000u);
    EXPECT_EQ(all.paint().edgeMarks.size(), 1000u);

    // 399 + 602 = 1001 edges, one over the limit. The cut then goes down to 500, not back to 1000.
    Frame capped(chainOf(400, 602));
    const std::vector<int> drawn = drawnEdges(capped.paint());
    ASSERT_EQ(drawn.size(), 500u);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(drawn[std::size_t(i)], i);

    // The focus's edges first, then the list.
    capped.inputs.hovered = capped.index("task:399");
    const std::vector<int> focused = drawnEdges(capped.paint());
    // The total stays at 500 with a focus, so the focus's edges take places within the cap instead
    // of adding to it.
    EXPECT_EQ(focused.size(), 500u);
    // Edge k of the chain joins task:k and task:k+1, so edge 398 is the one that ends at task:399.
    EXPECT_TRUE(std::find(focused.begin(), focused.end(), 398) != focused.end());
    // Edge 0 joins task:0 and task:1 and does not touch the hovered node, yet it still leads the
    // marks: a focus does not push the rest of the list behind its own edges in the painted order.
    EXPECT_EQ(focused.front(), 0);
}

TEST(GraphPainter, NoEdgesBelowATenthAndEdgesOutOfSightAreCulled)
{
    Frame frame(chainOf(4));
    frame.inputs.zoom = 0.09;
    EXPECT_TRUE(frame.paint().edgeMarks.empty());
    frame.inputs.zoom = 1;
    frame.inputs.visible = QRectF(-10, -10, 20, 20); // only node 0 and the start of its edge
    // Node 1 is at (100, 30), outside the rectangle, but edge 0 sets out from node 0 inside it and
    // is kept. Edges 1 and 2 run between x = 100 and x = 300 and are dropped.
    EXPECT_EQ(drawnEdges(frame.paint()), std::vector<int>({0}));
    // This reads the frame painted by the check above; there is no second paint.
    EXPECT_EQ(frame.target.nodeMarks.size(), 1u);
}

TEST(GraphPainter, TheLevelOfDetailFollowsTheZoomAndTheNodeCount)
{
    struct Case {
        int nodes;
        double zoom;
        NodeDetail detail;
        bool labelled; // an unselected, unhovered node
    };
    // The rows sit on both sides of each limit. A zoom of 0.2 already leaves the dot behind. At
    // 0.4, thirty nodes get full detail and thirty-one only the plain one. The label limits are
    // exclusive: 0.65 for thirty nodes and 1.0 for thirty-one still show no label, 0.66 and 1.01
    // do.
    const Case cases[] = {
        {31, 0.19, NodeDetail::dot, false},   {31, 0.2, NodeDetail::smallShape, false},
        {31, 0.4, NodeDetail::plain, false},  {30, 0.4, NodeDetail::full, false},
        {30, 0.65, NodeDetail::full, false},  {30, 0.66, NodeDetail::full, true},
        {31, 0.8, NodeDetail::full, false},   {31, 1.0, NodeDetail::full, false},
        {31, 1.01, NodeDetail::full, true},
    };
    for (const Case &c : cases) {
        Frame frame(chainOf(c.nodes));
        frame.inputs.zoom = c.zoom;
        const RecordingTarget &target = frame.paint();
        ASSERT_EQ(target.nodeMarks.size(), std::size_t(c.nodes)) << c.nodes << " at " << c.zoom;
        // Nothing is selected or hovered in these frames, so node 0 can stand for the rest.
        EXPECT_EQ(target.nodeMarks[0].detail, c.detail) << c.nodes << " at " << c.zoom;
        EXPECT_EQ(!target.labelMarks.empty(), c.labelled) << c.nodes << " at " << c.zoom;
    }
}

TEST(GraphPainter, TheSelectedNodeIsLabelledAndGlowsAndTheHoveredOneGetsACard)
{
    Frame frame(chainOf(30));
    // At this zoom thirty nodes carry no labels of their own, so the single label expected below
    // can come only from the selection.
    frame.inputs.zoom = 0.4;
    frame.inputs.selected = 3;
    const RecordingTarget &selected = frame.paint();
    ASSERT_EQ(selected.labelMarks.size(), 1u);
    EXPECT_EQ(selected.labelMarks[0].node, 3);
    EXPECT_TRUE(selected.labelMarks[0].selected);
    EXPECT_EQ(selected.nodeMarks[3].glow, NodeGlow::selected);
    EXPECT_TRUE(selected.nodeMarks[3].ring);
    ASSERT_EQ(selected.haloMarks.size(), 1u);
    // The selection's halo reaches 4 beyond the node's own radius; a search match's reaches 8.
    EXPECT_EQ(selected.haloMarks[0].radius, frame.model->nodes()[3].radius + 4);
    EXPECT_FALSE(selected.card);

    // Zoom 2 is well past the label limit, so a missing label on node 5 comes from the hover and
    // not from the level of detail. Node 3 is still selected in this frame.
    frame.inputs.zoom = 2;
    frame.inputs.hovered = 5;
    const RecordingTarget &hovered = frame.paint();
    ASSERT_TRUE(hovered.card);
    EXPECT_EQ(hovered.card->node, 5);
    // A hovered node is not labelled: its card takes the place.
    for (const NodeLabelMark &label : hovered.labelMarks)
        EXPECT_NE(label.node, 5);
    // All nodes are in sight, so a mark's position in the list is also its node's index. Where
    // some are left out, look at the mark's node field instead.
    EXPECT_EQ(hovered.nodeMarks[5].glow, NodeGlow::hovered);
}

TEST(GraphPainter, DimmingOnlyWithAFocusAndNotOverItsNeighbours)
{
    Frame frame(chainOf(10));
    // Full dimming without a hovered or selected node must change nothing: nodes stay opaque and
    // edges plain.
    frame.inputs.dim = 1;
    for (const NodeMark &mark : frame.paint().nodeMarks)
        EXPECT_EQ(mark.alpha, 1) << mark.node;
    for (const EdgeMark &mark : frame.target.edgeMarks)
        EXPECT_EQ(mark.style, EdgeStyle::plain);

    // One flag per node. In the chain, node 5 has the neighbours 4 and 6, and its own flag is set
    // as well.
    std::vector<std::uint8_t> connected(10, 0);
    connected[4] = connected[5] = connected[6] = 1;
    frame.inputs.hovered = 5;
    frame.inputs.connected = connected;
    const RecordingTarget &dimmed = frame.paint();
    EXPECT_EQ(dimmed.nodeMarks[4].alpha, 1);
    EXPECT_EQ(dimmed.nodeMarks[5].alpha, 1);
    EXPECT_NEAR(dimmed.nodeMarks[0].alpha, 0.12, 1e-9);
    // Edge 4 joins nodes 4 and 5 and so touches the focus; edge 0 joins nodes 0 and 1 and is
    // dimmed.
    EXPECT_EQ(dimmed.edgeMarks[4].style, EdgeStyle::focus);
    EXPECT_EQ(dimmed.edgeMarks[0].style, EdgeStyle::plain);
    // 0.5 × 0.35 = 0.175 for an edge away from the focus. The tolerance leaves room for the
    // rounding of alpha inside QColor.
    EXPECT_NEAR(dimmed.edgeMarks[0].color.alphaF(), 0.5 * 0.35, 0.01);
}

TEST(GraphPainter, AnInferredEdgeOnThePathStaysDashed)
{
    Frame frame(graphOf({{"task:a", 1}, {"note:b", 2}, {"note:c", 1}},
                        {{"task:a", "note:b", true}, {"note:b", "note:c"}}));
    // One flag per edge, in the graph's edge order; here both edges are on the path.
    std::vector<std::uint8_t> path{1, 1};
    frame.inputs.pathEdges = path;
    const RecordingTarget &target = frame.paint();
    ASSERT_EQ(target.edgeMarks.size(), 2u);
    // Being inferred wins over being on the path for the style, so the two edges differ although
    // both are flagged: the inferred one gets width 1.4, the established one the path style and
    // width 3.
    EXPECT_EQ(target.edgeMarks[0].style, EdgeStyle::inferred);
    EXPECT_NEAR(target.edgeMarks[0].color.alphaF(), 0.7, 1e-2);
    EXPECT_NEAR(target.edgeMarks[0].width, 1.4, 1e-9);
    EXPECT_EQ(target.edgeMarks[1].style, EdgeStyle::path);
    EXPECT_NEAR(target.edgeMarks[1].width, 3, 1e-9);
}

TEST(GraphPainter, EdgeLabelsAtTheFocusAboveFourFifths)
{
    Frame frame(graphOf({{"task:a", 2}, {"project:p", 1}, {"note:n", 1}},
                        {{"task:a", "project:p", false, models::EdgeTier::primary, "in_project"},
                         {"task:a", "note:n", true}}));
    // Node 0 is task:a, an end of both edges, so both may be labelled once the zoom allows it.
    frame.inputs.hovered = 0;
    // The limit is exclusive: exactly 0.8 shows no edge label, 0.81 does.
    frame.inputs.zoom = 0.8;
    EXPECT_TRUE(frame.paint().edgeLabelMarks.empty());
    frame.inputs.zoom = 0.81;
    const RecordingTarget &target = frame.paint();
    ASSERT_EQ(target.edgeLabelMarks.size(), 2u);
    // The first label is made from the relation "in_project". The second edge keeps the default
    // relation "related", and being inferred it reads as a possibility.
    EXPECT_EQ(*target.edgeLabelMarks[0].text, QStringLiteral("Project"));
    EXPECT_EQ(*target.edgeLabelMarks[1].text, QStringLiteral("Possibly related"));
}

TEST(GraphPainter, SearchMatchesGetAHaloAndTheEntranceBringsTheLastNodesFirst)
{
    Frame frame(chainOf(10));
    std::vector<std::uint8_t> matches(10, 0);
    matches[8] = 1;
    frame.inputs.searchMatches = matches;
    // The entrance runs from 0 to 1 and starts at the end of the list, so at 0.35 node 9 is
    // already drawn and node 0 is not.
    frame.inputs.entrance = 0.35;
    const RecordingTarget &target = frame.paint();
    ASSERT_EQ(target.haloMarks.size(), 1u);
    EXPECT_EQ(target.haloMarks[0].radius, frame.model->nodes()[8].radius + 8);
    // Early in the entrance the first nodes have not appeared yet.
    EXPECT_TRUE(std::none_of(target.nodeMarks.begin(), target.nodeMarks.end(), [](const NodeMark &m) { return m.node == 0; }));
    EXPECT_TRUE(std::any_of(target.nodeMarks.begin(), target.nodeMarks.end(), [](const NodeMark &m) { return m.node == 9; }));
    // The two ends of the run: the node that comes last is fully opaque at 1, and the node that
    // comes first is still invisible at 0.
    EXPECT_EQ(entranceAlpha(0, 10, 1), 1);
    EXPECT_EQ(entranceAlpha(9, 10, 0), 0);
}

TEST(GraphTextCache, TheThemeFlipEmptiesItAndSoDoesAFullCache)
{
    GraphTextCache cache;
    cache.beginFrame(false);
    (void)cache.layout({QStringLiteral("a"), 10, qRgb(0, 0, 0), 400, {}, 120});
    (void)cache.layout({QStringLiteral("b"), 10, qRgb(0, 0, 0), 400, {}, 120});
    // A new frame of the same brightness keeps both layouts, so text is not laid out again for
    // each frame.
    cache.beginFrame(false);
    EXPECT_EQ(cache.size(), 2);
    cache.beginFrame(true);
    EXPECT_EQ(cache.size(), 0);
    // The loop includes its upper bound and so asks for kMostEntries + 1 different texts, one more
    // than the limit.
    for (int i = 0; i <= GraphTextCache::kMostEntries; ++i)
        (void)cache.layout({QString::number(i), 10, qRgb(0, 0, 0), 400, {}, 120});
    // The flag was already true, so here it is the number of entries that empties the cache and
    // not a change of theme.
    cache.beginFrame(true);
    EXPECT_EQ(cache.size(), 0);
}

// ---- hit test and pointer ----------------------------------------------------------------

struct PointerRig {
    // The controller is built before the log, the selection and the counter exist. That works
    // because the actions only capture this and touch those members when called, so no action may
    // run during construction. The animation is declared ahead of the controller that gets its
    // address.
    explicit PointerRig(GraphData graph, std::vector<QPointF> places)
        : model(std::make_shared<const GraphSceneModel>(std::move(graph))), points(std::move(places)),
          controller(actions(), &hover)
    {
        hover.setStartValue(0.0);
        hover.setEndValue(0.0);
        controller.setScene(model, points);
    }
    // Calls are written as text into one list, so a test can compare what was called, with which
    // values and in what order, in one step.
    GraphPointerActions actions()
    {
        GraphPointerActions a;
        a.drag = [this](const QString &key, QPointF at) { log << "drag " + key + QStringLiteral(" %1,%2").arg(at.x()).arg(at.y()); };
        a.release = [this](const QString &key) { log << "release " + key; };
        a.reheat = [this] { log << "reheat"; };
        a.select = [this](std::optional<QString> key) {
            log << "select " + key.value_or("none");
            // Kept next to the log so that hasSelection answers with the outcome of earlier
            // selects.
            selected = key;
        };
        // Counted and left out of the log, so repaint requests do not disturb the comparisons of
        // the log.
        a.refresh = [this] { ++refreshes; };
        a.hasSelection = [this] { return selected.has_value(); };
        return a;
    }
    std::shared_ptr<const GraphSceneModel> model;
    NodePoints points;
    QVariantAnimation hover;
    GraphPointerController controller;
    QStringList log;
    std::optional<QString> selected;
    int refreshes = 0;
};

TEST(GraphHitTest, TheSearchRadiusAndTheHitRadiusByScale)
{
    // Far from any other node: only the target is near.
    PointerRig rig(graphOf({{"task:a", 1}, {"task:b", 1}}, {{"task:a", "task:b"}}), {{0, 0}, {5000, 0}});
    const double radius = rig.model->nodes()[0].radius; // 14 for degree 1 in a small graph
    // The distances below are worked out from this radius, so the test stops here if it changes.
    ASSERT_EQ(radius, 14);
    struct Case {
        double scale;
        double distance;
        bool hit;
    };
    // Both values of q equal 22 divided by the scale: 22 / 0.1 = 220 and 22 / 0.02 = 1100. At
    // scale 2 that is only 11, so the drawn radius decides with 14 + 6 = 20, and a point exactly
    // on that limit still hits.
    const Case cases[] = {
        {0.1, 219, true}, {0.1, 221, false}, // q = 220 beats any drawn radius
        {2, 20, true},    {2, 20.5, false},  // radius + 6
        {0.02, 1000, true},                 // q = 1100, held by the scale's floor of 0.02
    };
    for (const Case &c : cases)
        EXPECT_EQ(rig.controller.hitTest(QPointF(c.distance, 0), c.scale) == 0, c.hit)
            << c.scale << " at " << c.distance;
}

TEST(GraphPointer, SlopTellsATapFromADrag)
{
    struct Case {
        double moveBy;
        bool cancelled;
        QStringList tail; // after the press's drag
    };
    // A move of 18 is still a tap and 19 is a drag. A cancelled press never selects, even without
    // a move, but a cancelled drag still reheats, as the node has been moved.
    const Case cases[] = {
        {18, false, {"release task:a", "select task:a"}},
        {19, false, {"release task:a", "reheat"}},
        {0, true, {"release task:a"}},
        {30, true, {"release task:a", "reheat"}},
    };
    for (const Case &c : cases) {
        PointerRig rig(graphOf({{"task:a", 1}, {"task:b", 1}}, {{"task:a", "task:b"}}), {{0, 0}, {5000, 0}});
        // With no scaling, a distance on the screen equals one in the scene, so the logged places
        // match the pointer's.
        const QTransform identity;
        ASSERT_TRUE(rig.controller.press(1, QPointF(0, 0), identity));
        EXPECT_EQ(rig.controller.cursor(), GraphCursor::grabbing);
        rig.controller.move(1, QPointF(c.moveBy, 0), identity);
        // Another button neither drags nor releases.
        EXPECT_TRUE(rig.controller.press(2, QPointF(0, 0), identity));
        rig.controller.release(2, false);
        rig.controller.release(1, c.cancelled);
        // The press itself already sends a drag to the node's place, and a move within the slop
        // sends one too. The slop decides only how the release is read.
        QStringList expected{"drag task:a 0,0", QStringLiteral("drag task:a %1,0").arg(c.moveBy)};
        expected += c.tail;
        EXPECT_EQ(rig.log, expected) << c.moveBy << (c.cancelled ? " cancelled" : "");
        EXPECT_FALSE(rig.controller.isNodePressed());
    }
}

TEST(GraphPointer, ATapOnEmptyCanvasClearsTheSelectionOnlyWhenItDidNotPan)
{
    PointerRig rig(graphOf({{"task:a", 1}, {"task:b", 1}}, {{"task:a", "task:b"}}), {{0, 0}, {5000, 0}});
    // Set directly and not through the action, so the log starts empty.
    rig.selected = QStringLiteral("task:a");
    const QTransform identity;
    EXPECT_FALSE(rig.controller.press(1, QPointF(2000, 2000), identity));
    rig.controller.tapAbandoned(); // the press panned
    rig.controller.tapOnEmpty();
    EXPECT_TRUE(rig.log.isEmpty());
    // A new press forgets that the last one was abandoned, so this tap counts and clears the
    // selection.
    EXPECT_FALSE(rig.controller.press(1, QPointF(2000, 2000), identity));
    rig.controller.tapOnEmpty();
    EXPECT_EQ(rig.log, QStringList({"select none"}));
}

TEST(GraphPointer, HoverMovesBetweenNodesWithoutRestartingTheDim)
{
    // With reduced motion the dim reaches its end value at once, so it can be read right after
    // each hover without running the event loop.
    toolkit::motion::ReducedMotionScope still(true);
    PointerRig rig(graphOf({{"task:a", 1}, {"task:b", 1}}, {{"task:a", "task:b"}}), {{0, 0}, {40, 0}});
    // A scale of 2: the pointer at x = 80 is over scene x = 40, where task:b lies.
    const QTransform zoomed(2, 0, 0, 2, 0, 0);
    rig.controller.hover(QPointF(0, 0), zoomed);
    EXPECT_EQ(rig.controller.hoveredKey(), "task:a");
    EXPECT_EQ(rig.hover.currentValue().toDouble(), 1);
    EXPECT_EQ(rig.controller.cursor(), GraphCursor::click);
    rig.controller.hover(QPointF(80, 0), zoomed);
    EXPECT_EQ(rig.controller.hoveredKey(), "task:b");
    // Still 1: going straight from one node to another keeps the dim up, and only leaving both
    // brings it back to 0.
    EXPECT_EQ(rig.hover.currentValue().toDouble(), 1);
    rig.controller.hover(QPointF(1000, 1000), zoomed);
    EXPECT_FALSE(rig.controller.hoveredKey());
    EXPECT_EQ(rig.hover.currentValue().toDouble(), 0);
    EXPECT_EQ(rig.controller.cursor(), GraphCursor::basic);
}

// ---- camera -------------------------------------------------------------------------------

void turnEvents()
{
    // Several rounds, because handling one event can queue another, such as a repaint that follows
    // an update.
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

TEST(GraphCamera, FitsWhenTheFirstPlacesComeAndOnceMoreWhenSettled)
{
    toolkit::motion::ReducedMotionScope still(true);
    GraphCamera camera;
    camera.setViewportSize(QSizeF(800, 600));
    const NodePoints first(std::vector<QPointF>{{0, 0}, {100, 0}});
    // The fit is not applied inside this call but in a later turn of the event loop, hence the
    // turns before each check.
    camera.onSnapshot(first, false);
    turnEvents();
    const QTransform firstFit = camera.transform();
    EXPECT_EQ(firstFit, *fitGraphToView(first.points(), QSizeF(800, 600)));
    // The user's pan lasts until the settled fit.
    camera.setTransform(QTransform::fromTranslate(5, 5));
    // These places would give a different fit, so an unchanged transform shows that a further
    // unsettled snapshot leaves the view alone.
    camera.onSnapshot(NodePoints(std::vector<QPointF>{{0, 0}, {300, 0}}), false);
    turnEvents();
    EXPECT_EQ(camera.transform(), QTransform::fromTranslate(5, 5));
    const NodePoints settled(std::vector<QPointF>{{0, 0}, {600, 0}});
    // The first settled snapshot fits once more, even over the user's pan.
    camera.onSnapshot(settled, true);
    turnEvents();
    EXPECT_EQ(camera.transform(), *fitGraphToView(settled.points(), QSizeF(800, 600)));
}

TEST(GraphCamera, ResizeRefitsOnlyAfterSettlingAndFitAllNeedsPlaces)
{
    toolkit::motion::ReducedMotionScope still(true);
    GraphCamera camera;
    camera.setViewportSize(QSizeF(800, 600));
    const NodePoints places(std::vector<QPointF>{{0, 0}, {600, 0}});
    camera.setTransform(QTransform::fromTranslate(1, 1));
    camera.setViewportSize(QSizeF(400, 300));
    // No settled snapshot has come yet, so the resize must keep the transform that was set.
    camera.refitOnResize(places);
    turnEvents();
    EXPECT_EQ(camera.transform(), QTransform::fromTranslate(1, 1));
    camera.onSnapshot(places, true);
    turnEvents();
    // Moves the view off the settled fit, so that the check below can tell a refit from a view
    // that was never touched.
    camera.setTransform(QTransform::fromTranslate(1, 1));
    camera.refitOnResize(places);
    turnEvents();
    EXPECT_EQ(camera.transform(), *fitGraphToView(places.points(), QSizeF(400, 300)));

    camera.setTransform(QTransform::fromTranslate(2, 2));
    // Without places there is nothing to fit, and the view stays as it is.
    camera.fitAll(NodePoints());
    EXPECT_EQ(camera.transform(), QTransform::fromTranslate(2, 2));
    camera.fitAll(places);
    EXPECT_EQ(camera.transform(), *fitGraphToView(places.points(), QSizeF(400, 300)));
    // A disposed camera fits nothing any more.
    camera.resetFitMarks();
    camera.setTransform(QTransform::fromTranslate(3, 3));
    camera.onSnapshot(places, true);
    // Disposed between the request and the turn of events that would carry it out: the waiting fit
    // must be dropped.
    camera.dispose();
    turnEvents();
    EXPECT_EQ(camera.transform(), QTransform::fromTranslate(3, 3));
}

// ---- repaints -----------------------------------------------------------------------------

TEST(GraphRepaints, TheMinimapRepaintsForNodesBoundsAndFrameColourToo)
{
    GraphMinimap minimap([](QPointF) {});
    minimap.show();
    // A window that is not exposed gets no paint events, and the counts below would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&minimap));
    auto model = std::make_shared<const GraphSceneModel>(chainOf(3));
    const NodePoints places(std::vector<QPointF>{{0, 0}, {10, 0}, {20, 0}});
    GraphMinimapInputs inputs{model, places, QRectF(-50, -50, 120, 100), QRectF(0, 0, 10, 10), Qt::black};
    minimap.setInputs(inputs);
    // Lets the paints for showing and for the first inputs happen now, so they are not counted
    // against the first change.
    turnEvents();
    // Changes one field of the current inputs and returns how many paints followed. The changes
    // add up, as each call starts from what the last one left.
    const auto paintsAfter = [&](auto change) {
        const int before = minimap.paintCount();
        GraphMinimapInputs next = minimap.inputs();
        change(next);
        minimap.setInputs(next);
        turnEvents();
        return minimap.paintCount() - before;
    };
    // Setting equal inputs again must not paint.
    EXPECT_EQ(paintsAfter([](GraphMinimapInputs &) {}), 0);
    EXPECT_GT(paintsAfter([](GraphMinimapInputs &i) { i.frameColor = Qt::white; }), 0);
    // The new model has the same content but is another object, and that alone is enough for a
    // repaint.
    EXPECT_GT(paintsAfter([&](GraphMinimapInputs &i) { i.model = std::make_shared<const GraphSceneModel>(chainOf(3)); }), 0);
    // The left edge moves from -50 to -60 while the right edge stays at 70.
    EXPECT_GT(paintsAfter([](GraphMinimapInputs &i) { i.worldBounds = QRectF(-60, -50, 130, 100); }), 0);
    EXPECT_GT(paintsAfter([](GraphMinimapInputs &i) { i.viewport = QRectF(1, 0, 10, 10); }), 0);
}

TEST(GraphRepaints, TheCanvasRepaintsForTheBackgroundColour)
{
    // Declared before the canvas, which holds its address, so the camera is destroyed after it.
    GraphCamera camera;
    GraphCanvas canvas(&camera, {});
    canvas.resize(300, 200);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    canvas.setScene(std::make_shared<const GraphSceneModel>(chainOf(3)),
                    NodePoints(std::vector<QPointF>{{0, 0}, {10, 0}, {20, 0}}));
    turnEvents();
    // The baseline: turning events with nothing changed must not paint, so a later rise comes from
    // the theme.
    const int before = canvas.paintCount();
    turnEvents();
    EXPECT_EQ(canvas.paintCount(), before);
    theme::Theme changed = theme::buildLightTheme();
    changed.colors->background = QColor(0x102030);
    theme::setThemeFor(&canvas, std::make_shared<const theme::Theme>(changed));
    QEvent change(QEvent::PaletteChange);
    // sendEvent delivers at once and does not take ownership, so an event on the stack will do.
    QApplication::sendEvent(&canvas, &change);
    turnEvents();
    // Checked before the grab below, which renders the canvas itself and could raise the count.
    EXPECT_GT(canvas.paintCount(), before);
    // A pixel 10 in from the bottom right corner of the 300 by 200 canvas, where the background
    // shows.
    EXPECT_EQ(canvas.grab().toImage().pixelColor(290, 190), QColor(0x102030));
}

} // namespace
