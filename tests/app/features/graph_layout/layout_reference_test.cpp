// The engine against the plain transcription: seeding and the collision candidates exactly, each
// step from the transcription's state to within 1e-9, whether the repulsion runs on one thread or
// is split over four.

#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/layout/layout_thread_pool.h"
#include "tests/app/features/graph_layout/layout_fixtures.h"
#include "tests/app/features/graph_layout/reference_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace gl = graph::layout;
using layout_fixtures::nodeOf;

// 300 nodes (so radii take the 0.75 factor), one group node, inferred edges and one edge to an
// item that is not a node; five nodes share one point and two more pairs share others.
struct ReferenceCase {
    gl::LayoutGraph graph;
    QMap<QString, QPointF> previous;
};

// Builds the same graph and starting points on each call. The shared points matter because nodes
// closer than 0.1 have no usable direction, and collisions then take one from a generator.
ReferenceCase referenceCase()
{
    ReferenceCase c;
    c.graph = layout_fixtures::randomGraph(300, 260, 7, 5, 6);
    c.graph.nodes[17] = nodeOf(QStringLiteral("area:group"), 0.8, 12);
    c.graph.edges.push_back(layout_fixtures::edgeOf(QStringLiteral("task:0"), QStringLiteral("note:gone")));
    for (int i = 10; i < 15; ++i)
        c.previous.insert(c.graph.nodes[i].key(), QPointF(900, 900));
    c.previous.insert(c.graph.nodes[40].key(), QPointF(1200.5, 700.25));
    c.previous.insert(c.graph.nodes[41].key(), QPointF(1200.5, 700.25));
    // About 10.6 away from nodes 40 and 41, well inside the group node's collision distance, so
    // the large radius is put to work from the first step.
    c.previous.insert(c.graph.nodes[17].key(), QPointF(1210, 705));
    c.previous.insert(c.graph.nodes[60].key(), QPointF(400, 1800));
    // 0.05 apart: not equal, but still under the 0.1 limit that counts as coincident.
    c.previous.insert(c.graph.nodes[61].key(), QPointF(400.05, 1800));
    return c;
}

// Copies what a step starts from, in node order. Forces are left out because the reference has
// them at zero between steps: a step clears them after moving a node, and a pinned node gathers
// none.
gl::GraphLayoutEngine::Motion motionOf(const reference::Layout &layout)
{
    gl::GraphLayoutEngine::Motion motion;
    for (const reference::Node &node : layout.nodes) {
        motion.x.push_back(node.x);
        motion.y.push_back(node.y);
        motion.vx.push_back(node.vx);
        motion.vy.push_back(node.vy);
        motion.pinned.push_back(node.pinned ? 1 : 0);
    }
    motion.iteration = layout.iteration;
    motion.settled = layout.settled;
    motion.lastMovement = layout.lastMovement;
    return motion;
}

// Shared by every near() call and reported at the end of the stepping test.
double g_largestDeviation = 0;

// The tolerance is relative above magnitude 1 and absolute below it: an expected 1500 allows
// 1.5e-6, an expected 0.2 allows 1e-9. A NaN fails, since its comparison with the limit is false.
bool near(double engine, double expected)
{
    const double deviation = std::abs(engine - expected) / std::max(1.0, std::abs(expected));
    g_largestDeviation = std::max(g_largestDeviation, deviation);
    return deviation <= 1e-9;
}

// Repeats the reference's square, with half side h = largest radius + own radius + 20, and turns
// the engine's indices into keys so that the two lists can be compared. The order is kept as the
// engine gave it.
QStringList engineCandidates(const gl::GraphLayoutEngine &engine, const reference::Layout &layout, int i)
{
    const reference::Node &node = layout.nodes[std::size_t(i)];
    const double h = engine.largestCollisionRadius() + engine.collisionRadius()[std::size_t(i)] + 20;
    std::vector<int> nodes;
    engine.collisionCandidates(node.x, node.y, h, nodes);
    QStringList found;
    for (int item : nodes)
        found.push_back(engine.keys()->keys()[item]);
    return found;
}

// Compares doubles with plain equality, so the engine has to take the same random draws in the
// same order and evaluate the same formulas. Nodes with a previous point must land on it exactly.
TEST(LayoutReference, SeedingMatchesExactly)
{
    const ReferenceCase c = referenceCase();
    reference::Layout layout;
    layout.seedFrom(c.graph, c.previous);
    gl::GraphLayoutEngine engine;
    QHash<QString, QPointF> previous;
    for (auto it = c.previous.constBegin(); it != c.previous.constEnd(); ++it)
        previous.insert(it.key(), it.value());
    engine.seedFrom(c.graph, gl::LayoutPositions::fromHash(previous));

    ASSERT_EQ(engine.nodeCount(), 300);
    EXPECT_EQ(engine.edgeSources().size(), layout.edges.size());
    EXPECT_EQ(engine.largestCollisionRadius(), layout.largestCollisionRadius);
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        SCOPED_TRACE(layout.nodes[i].key.toStdString());
        EXPECT_EQ(engine.x()[i], layout.nodes[i].x);
        EXPECT_EQ(engine.y()[i], layout.nodes[i].y);
        EXPECT_EQ(engine.mass()[i], layout.nodes[i].mass);
        EXPECT_EQ(engine.collisionRadius()[i], layout.collisionRadius(layout.nodes[i]));
    }
    // The order of the edges counts too, because spring forces are summed in that order and
    // rounding depends on it.
    for (std::size_t e = 0; e < layout.edges.size(); ++e) {
        EXPECT_EQ(engine.edgeSources()[e], layout.edges[e].source);
        EXPECT_EQ(engine.edgeTargets()[e], layout.edges[e].target);
    }
}

// The parameter is the number given to the thread pool.
class LayoutReferenceSteps : public ::testing::TestWithParam<int> {};

TEST_P(LayoutReferenceSteps, EachStepFromTheReferenceStateMatches)
{
    // Both parameter runs can share one process, so a run would otherwise inherit the largest
    // deviation of the one before.
    g_largestDeviation = 0;
    const ReferenceCase c = referenceCase();
    reference::Layout layout;
    layout.seedFrom(c.graph, c.previous);
    // Declared before the engine that holds its address, so it is destroyed after it.
    gl::LayoutThreadPool pool(GetParam());
    gl::GraphLayoutEngine engine(&pool);
    engine.seed(c.graph);

    const QString firstPinned = c.graph.nodes[3].key();
    const QString laterPinned = c.graph.nodes[12].key();
    // Counts pairs under 0.1 apart in the first three steps. Step 0 alone gives at least 12: ten
    // among the five nodes on one point and one from each of the two pairs. The check at the end
    // proves that the coincident case was really met.
    int coincidentSteps = 0;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        if (step == 0)
            layout.pinNode(firstPinned, 1500, 1500);
        if (step == 60)
            layout.pinNode(laterPinned, 300, 300);
        // Cooling would reach zero at iteration 110 and nothing would move after that. Restarting
        // at step 100 keeps the factor above zero for all 200 steps, so each comparison involves
        // real motion.
        if (step == 100)
            layout.reheat();
        if (step == 120)
            layout.releaseNode(firstPinned);
        for (std::size_t i = 0; i < layout.nodes.size() && step < 3; ++i)
            for (std::size_t j = i + 1; j < layout.nodes.size(); ++j)
                if (std::hypot(layout.nodes[i].x - layout.nodes[j].x, layout.nodes[i].y - layout.nodes[j].y) < 0.1)
                    ++coincidentSteps;

        // The engine is put back on the reference's state before every step, so rounding
        // differences cannot build up and the tolerance judges one step alone. The state has to be
        // read before layout.step() changes it.
        engine.setMotion(motionOf(layout));
        const gl::LayoutStep result = engine.step();
        layout.step();

        ASSERT_EQ(result.settled, layout.settled);
        ASSERT_TRUE(near(result.totalMovement, layout.lastMovement))
            << result.totalMovement << " against " << layout.lastMovement;
        const gl::GraphLayoutEngine::Motion after = engine.motion();
        for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
            const reference::Node &node = layout.nodes[i];
            ASSERT_TRUE(near(after.x[i], node.x) && near(after.y[i], node.y))
                << node.key.toStdString() << ": (" << after.x[i] << ", " << after.y[i] << ") against ("
                << node.x << ", " << node.y << ")";
            ASSERT_TRUE(near(after.vx[i], node.vx) && near(after.vy[i], node.vy)) << node.key.toStdString();
        }
    }
    EXPECT_GT(coincidentSteps, 0);
    RecordProperty("largest_relative_deviation", QString::number(g_largestDeviation, 'g', 3).toStdString());
    // The pinned node stayed where it was put until it was released.
    EXPECT_EQ(layout.nodes[12].x, 300);
}

INSTANTIATE_TEST_SUITE_P(Pools, LayoutReferenceSteps, ::testing::Values(1, 4),
                         [](const auto &info) { return "Threads" + std::to_string(info.param); });

// Order matters here, not just membership: collision pushes move a node one candidate at a time,
// so another order would give other positions.
TEST(LayoutReference, CollisionCandidatesComeInTheTreeOrder)
{
    const ReferenceCase c = referenceCase();
    reference::Layout layout;
    layout.seedFrom(c.graph, c.previous);
    gl::GraphLayoutEngine engine;
    engine.seed(c.graph);
    for (int step = 0; step < 30; ++step) {
        engine.setMotion(motionOf(layout));
        // Both trees are built from the same start positions by the step.
        const reference::Layout before = [&] {
            // The members are copied one by one because the tree's unique_ptr makes a Layout
            // uncopyable. The copy then builds its own tree over the start positions.
            reference::Layout copy;
            copy.nodes = layout.nodes;
            copy.index = layout.index;
            copy.largestCollisionRadius = layout.largestCollisionRadius;
            copy.buildQuadTree();
            return copy;
        }();
        engine.step();
        layout.step();
        // Both sides are asked at the start positions in the copy, as layout has moved on by now
        // while the engine's tree still holds the points it was built from.
        for (int i = 0; i < int(before.nodes.size()); ++i)
            ASSERT_EQ(engineCandidates(engine, before, i), before.collisionCandidates(before.nodes[std::size_t(i)]))
                << "step " << step << ", node " << i;
    }
}

} // namespace
