/*
 * Drives the layout engine step by step and checks how its settled flag, iteration count, masses,
 * radii and positions respond. In each test a graph goes in through seed or seedFrom first, and
 * pins, reheats and steps follow. Results are read either by key, through the snapshot, or by
 * index, through accessors such as x(), y() and mass(), whose order is that of the graph's nodes.
 * Expected values come from hand-worked numbers, from a second engine run as a control, or from
 * the random generator itself. The tests make their own engines, so no state passes from one to
 * the next.
 */
#include "app/features/graph/layout/graph_layout_engine.h"

#include "app/features/graph/layout/layout_random.h"
#include "app/features/graph/layout/layout_thread_pool.h"
#include "tests/app/features/graph_layout/layout_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace gl = graph::layout;
using layout_fixtures::edgeOf;
using layout_fixtures::graphOf;
using layout_fixtures::nodeOf;

// A key without a position gives NaN coordinates. NaN equals nothing and is neither above nor
// below a limit, so the equality and range checks here fail on a missing node instead of passing
// by luck.
QPointF at(const gl::GraphLayoutEngine &engine, const QString &key)
{
    return engine.snapshot().positions.positionOf(key).value_or(QPointF(qQNaN(), qQNaN()));
}

// The count includes the step that settles, so 1 is the smallest answer, and at least one step is
// taken even if the engine was settled before. When the limit runs out the result is -1, which is
// why callers check for more than 0 or for a lower bound.
int stepsUntilSettled(gl::GraphLayoutEngine &engine, int limit = 400)
{
    for (int steps = 1; steps <= limit; ++steps)
        if (engine.step().settled)
            return steps;
    return -1;
}

gl::LayoutPositions positionsOf(std::initializer_list<std::pair<QString, QPointF>> entries)
{
    QHash<QString, QPointF> hash;
    for (const auto &[key, point] : entries)
        hash.insert(key, point);
    return gl::LayoutPositions::fromHash(hash);
}

TEST(LayoutEngine, AGraphWithoutNodesIsSettledAtOnce)
{
    gl::GraphLayoutEngine engine;
    engine.seed(graphOf({}));
    EXPECT_TRUE(engine.settled());
    const gl::LayoutStep step = engine.step();
    EXPECT_TRUE(step.settled);
    EXPECT_EQ(step.totalMovement, 0);
    // A step on a settled empty graph is not counted as an iteration.
    EXPECT_EQ(engine.iteration(), 0);
    EXPECT_EQ(engine.snapshot(), gl::GraphLayoutSnapshot::emptySettled());
}

TEST(LayoutEngine, ASingleNodeRestsBesideTheSpiralCentreAndSettlesAtIteration41)
{
    gl::GraphLayoutEngine engine;
    engine.seed(graphOf({QStringLiteral("task:1")}));
    const QPointF seeded = at(engine, QStringLiteral("task:1"));
    EXPECT_LE(std::abs(seeded.x() - 800), 7.5);
    EXPECT_LE(std::abs(seeded.y() - 500), 7.5);
    // Nothing moves here from start to end, yet the engine settles only at step 41. Lack of
    // movement is therefore not enough by itself: the iteration count has to get there too, which
    // is where the lower bounds of 41 in other tests come from.
    EXPECT_EQ(stepsUntilSettled(engine), 41);
    EXPECT_EQ(engine.iteration(), 41);
    EXPECT_EQ(at(engine, QStringLiteral("task:1")), seeded);
    EXPECT_EQ(engine.lastMovement(), 0);
}

TEST(LayoutEngine, SeedingTheSameGraphTwiceGivesTheSamePositions)
{
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(120, 80, 3);
    gl::GraphLayoutEngine first;
    gl::GraphLayoutEngine second;
    first.seed(graph);
    second.seed(graph);
    // Compared once before and once after stepping, so a difference that comes from seeding can be
    // told from one that comes from the steps.
    EXPECT_EQ(first.x(), second.x());
    EXPECT_EQ(first.y(), second.y());
    for (int i = 0; i < 20; ++i) {
        first.step();
        second.step();
    }
    EXPECT_EQ(first.x(), second.x());
    EXPECT_EQ(first.y(), second.y());
}

// The separation of two nodes laid on one point, after one step from the given iteration.
QPointF partingDirection(QPointF point, int iteration)
{
    const QString a = QStringLiteral("task:a");
    const QString b = QStringLiteral("note:b");
    gl::GraphLayoutEngine engine;
    engine.seedFrom(graphOf({a, b}), positionsOf({{a, point}, {b, point}}));
    // The motion is read, changed and set back, so that only the iteration differs from what
    // seeding left.
    gl::GraphLayoutEngine::Motion motion = engine.motion();
    motion.iteration = iteration;
    engine.setMotion(motion);
    engine.step();
    const QPointF apart = at(engine, b) - at(engine, a);
    // Scaled to length 1, as only the direction is compared. If the nodes had not parted, this
    // would be 0 / 0 and the NaN would fail the caller's checks.
    return apart / std::hypot(apart.x(), apart.y());
}

TEST(LayoutEngine, CoincidentNodesPartInADirectionOfTheirKeysAndTheIteration)
{
    for (const int iteration : {0, 5}) {
        SCOPED_TRACE(iteration);
        // The step counts itself before the direction is drawn, hence the + 1: starting from
        // iteration 0 the number added is 1, from 5 it is 6. The sum is formed first and the other
        // key's hash is mixed in by exclusive or afterwards.
        gl::LayoutRandom random((gl::layoutKeyHash(u"note:b") + std::uint64_t(iteration + 1))
                                ^ gl::layoutKeyHash(u"task:a"));
        // x is drawn before y, and swapping the two draws would swap the expected components. A
        // draw of 0.75 becomes (0.75 - 0.5) * 2 = 0.5, so both signs can occur.
        const double dx = (random.nextUnit() - 0.5) * 2;
        const double dy = (random.nextUnit() - 0.5) * 2;
        const QPointF expected = QPointF(dx, dy) / std::hypot(dx, dy);
        // Two unrelated points must give one direction, which shows that the place of the pair
        // plays no part in it.
        for (const QPointF point : {QPointF(900, 900), QPointF(-3000.25, 42)}) {
            const QPointF direction = partingDirection(point, iteration);
            EXPECT_NEAR(direction.x(), expected.x(), 1e-9);
            EXPECT_NEAR(direction.y(), expected.y(), 1e-9);
        }
    }
    const QPointF first = partingDirection(QPointF(0, 0), 0);
    const QPointF later = partingDirection(QPointF(0, 0), 5);
    EXPECT_GT(std::hypot(first.x() - later.x(), first.y() - later.y()), 1e-3);
}

TEST(LayoutEngine, APinnedNodeNeverMovesYetPushesAndPulls)
{
    const QString pinned = QStringLiteral("task:p");
    const QString other = QStringLiteral("note:o");
    // It stays through a whole run with neighbours on both sides.
    {
        gl::GraphLayoutEngine engine;
        engine.seed(graphOf({pinned, other, QStringLiteral("goal:g")}, {{pinned, other}, {QStringLiteral("goal:g"), pinned}}));
        engine.pinNode(pinned, 100, 100);
        // Checked after each step, since a look at the end alone would miss a pinned node that
        // drifts and comes back.
        for (int i = 0; i < 60; ++i) {
            engine.step();
            ASSERT_EQ(at(engine, pinned), QPointF(100, 100));
        }
    }
    // 60 apart and unlinked, the free node is pushed away.
    {
        gl::GraphLayoutEngine engine;
        engine.seedFrom(graphOf({pinned, other}), positionsOf({{pinned, {0, 0}}, {other, {60, 0}}}));
        engine.pinNode(pinned, 0, 0);
        engine.step();
        EXPECT_GT(at(engine, other).x(), 60);
    }
    // Far apart and linked, the free node comes toward it faster than the centring alone brings it.
    auto afterOneStep = [&](bool linked) {
        gl::LayoutGraph graph = linked ? graphOf({pinned, other}, {{pinned, other}}) : graphOf({pinned, other});
        gl::GraphLayoutEngine engine;
        // The unlinked run is the control: it has the same start and the same pin, so whatever the
        // linked run gains on it is due to the edge.
        engine.seedFrom(graph, positionsOf({{pinned, {0, 0}}, {other, {2000, 0}}}));
        engine.pinNode(pinned, 0, 0);
        engine.step();
        return at(engine, other).x();
    };
    EXPECT_LT(afterOneStep(true), afterOneStep(false) - 1);
    // Even without an edge the free node ends nearer than 2000, so at this distance centring
    // outweighs the push of the pinned node.
    EXPECT_LT(afterOneStep(false), 2000);
}

TEST(LayoutEngine, PinningAndReleasingClearTheSettledFlag)
{
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(12, 4, 9);
    const QString key = graph.nodes[2].key();
    gl::GraphLayoutEngine engine;
    engine.seed(graph);
    ASSERT_GT(stepsUntilSettled(engine), 0);
    // Pinning a key that is no node must not wake a settled layout; only a pin that takes hold
    // does.
    engine.pinNode(QStringLiteral("task:nowhere"), 1, 1);
    EXPECT_TRUE(engine.settled());
    engine.pinNode(key, 10, 10);
    EXPECT_FALSE(engine.settled());
    ASSERT_GT(stepsUntilSettled(engine), 0);
    engine.releaseNode(key);
    EXPECT_FALSE(engine.settled());
    // Read before another step: releasing leaves the node where the pin held it, and only later
    // steps may move it.
    EXPECT_EQ(at(engine, key), QPointF(10, 10));
}

TEST(LayoutEngine, AnInferredEdgePullsButAddsNoMass)
{
    const QString a = QStringLiteral("task:a");
    const QString b = QStringLiteral("note:b");
    // Three cases in one argument: no value makes no edge, true an inferred edge, false an
    // established one.
    auto graphWith = [&](std::optional<bool> inferred) {
        gl::LayoutGraph graph = graphOf({a, b});
        if (inferred)
            graph.edges.push_back(edgeOf(a, b, *inferred));
        return graph;
    };
    gl::GraphLayoutEngine engine;
    engine.seed(graphWith(true));
    // Mass starts at 1 per node and grows by 1 for an established edge. The inferred edge leaves
    // both at 1 but is still listed as a spring, while the established one below brings both to 2.
    EXPECT_EQ(engine.mass(), (std::vector<double>{1, 1}));
    EXPECT_EQ(engine.edgeSources().size(), 1u);
    engine.seed(graphWith(false));
    EXPECT_EQ(engine.mass(), (std::vector<double>{2, 2}));

    auto gapAfterOneStep = [&](std::optional<bool> inferred) {
        gl::GraphLayoutEngine e;
        e.seedFrom(graphWith(inferred), positionsOf({{a, {0, 0}}, {b, {1500, 0}}}));
        e.step();
        return at(e, b).x() - at(e, a).x();
    };
    EXPECT_LT(gapAfterOneStep(true), gapAfterOneStep(std::nullopt) - 1);
}

TEST(LayoutEngine, AnEdgeToAnItemThatIsNoNodeMakesNoSpring)
{
    gl::LayoutGraph graph = graphOf({QStringLiteral("task:a"), QStringLiteral("note:b")});
    graph.edges.push_back(edgeOf(QStringLiteral("task:a"), QStringLiteral("note:gone")));
    graph.edges.push_back(edgeOf(QStringLiteral("person:gone"), QStringLiteral("note:b"), true));
    gl::GraphLayoutEngine engine;
    engine.seed(graph);
    EXPECT_TRUE(engine.edgeSources().empty());
    // The end that is a node still counts the edge, as the degree is counted by key.
    EXPECT_EQ(engine.mass(), (std::vector<double>{2, 1}));
}

TEST(LayoutEngine, GroupNodesKeepTheirWeightedRadiusPlus26Apart)
{
    gl::LayoutGraph graph;
    graph.radius = &reference::nodeRadius;
    // For weight 1 the radius is 12 + 52 + 26 = 90, the largest of the graph; for 0.25 it is 12 +
    // 26 + 26 = 64. The degree of 5 given to the groups has no part in these numbers.
    const double weights[] = {1.0, 0.25, 0.5, 0.1};
    QHash<QString, QPointF> crowded;
    for (int i = 0; i < 4; ++i) {
        graph.nodes.push_back(nodeOf(QStringLiteral("area:%1").arg(i), weights[i], 5));
        // The groups start only 1 apart, far inside each other's discs, so they reach their
        // distances only if collisions push them there.
        crowded.insert(graph.nodes.back().key(), QPointF(500 + i, 500));
    }
    graph.nodes.push_back(nodeOf(QStringLiteral("task:plain")));
    gl::GraphLayoutEngine engine;
    engine.seedFrom(graph, gl::LayoutPositions::fromHash(crowded));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine.collisionRadius()[std::size_t(i)], 12 + 52 * std::sqrt(weights[i]) + 26);
    EXPECT_EQ(engine.collisionRadius()[4], 14);
    EXPECT_EQ(engine.largestCollisionRadius(), 90);

    ASSERT_GT(stepsUntilSettled(engine), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const std::size_t a = std::size_t(i), b = std::size_t(j);
            // The groups of weight 1 and 0.25, for example, must end at least 90 + 64 = 154 apart.
            const double apart = std::hypot(engine.x()[a] - engine.x()[b], engine.y()[a] - engine.y()[b]);
            // Each disc keeps its extra 26 (the collision pass aims at a further gap of 20).
            EXPECT_GE(apart, engine.collisionRadius()[a] + engine.collisionRadius()[b]) << i << ", " << j;
        }
}

TEST(LayoutEngine, EveryRunSettlesWithin110StepsOfSeedingOrAReheat)
{
    for (const std::uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        gl::GraphLayoutEngine engine;
        // The four runs have 70, 100, 130 and 160 nodes, with every fourth edge inferred and three
        // hubs.
        engine.seed(layout_fixtures::randomGraph(40 + int(seed) * 30, 60, seed, 4, 3));
        const int first = stepsUntilSettled(engine);
        EXPECT_GE(first, 41);
        EXPECT_LE(first, 110);
        engine.reheat();
        EXPECT_FALSE(engine.settled());
        EXPECT_EQ(engine.iteration(), 0);
        const int again = stepsUntilSettled(engine);
        EXPECT_GE(again, 41);
        EXPECT_LE(again, 110);
    }
}

TEST(LayoutEngine, SeedingFromPreviousPositionsMovesOnlyTheKnownKeys)
{
    const gl::LayoutGraph graph = graphOf({QStringLiteral("task:1"), QStringLiteral("task:2")});
    gl::GraphLayoutEngine fresh;
    fresh.seed(graph);
    gl::GraphLayoutEngine reused;
    reused.seedFrom(graph, positionsOf({{QStringLiteral("task:2"), {7, 8}}, {QStringLiteral("task:9"), {1, 1}}}));
    EXPECT_EQ(at(reused, QStringLiteral("task:1")), at(fresh, QStringLiteral("task:1")));
    EXPECT_EQ(at(reused, QStringLiteral("task:2")), QPointF(7, 8));
    EXPECT_EQ(reused.snapshot().positions.size(), 2);
    EXPECT_FALSE(reused.settled());
    // No step has measured a movement yet, and infinity cannot pass for a small one.
    EXPECT_TRUE(std::isinf(reused.lastMovement()));
}

TEST(LayoutEngine, ThePoolSplitsTheRepulsionWithoutChangingAPosition)
{
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(700, 900, 11, 6, 5);
    // Declared before the engine that gets its address, so the pool is destroyed after that
    // engine.
    gl::LayoutThreadPool pool(4);
    ASSERT_EQ(pool.threadCount(), 4);
    gl::GraphLayoutEngine alone;
    gl::GraphLayoutEngine shared(&pool);
    alone.seed(graph);
    shared.seed(graph);
    for (int i = 0; i < 25; ++i) {
        const gl::LayoutStep a = alone.step();
        const gl::LayoutStep b = shared.step();
        // Equality is exact on purpose. A sum of doubles can change with the order of its terms,
        // so work split over threads must still add up as it does on one thread. Comparing at each
        // step names the first one that differs.
        ASSERT_EQ(a.totalMovement, b.totalMovement) << i;
    }
    EXPECT_EQ(alone.x(), shared.x());
    EXPECT_EQ(alone.y(), shared.y());
}

TEST(LayoutEngine, TheSnapshotNamesEveryNodeByKey)
{
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(30, 10, 5);
    gl::GraphLayoutEngine engine;
    engine.seed(graph);
    const gl::LayoutStep step = engine.step();
    const gl::GraphLayoutSnapshot snapshot = engine.snapshot();
    EXPECT_EQ(snapshot.positions.size(), 30);
    EXPECT_EQ(snapshot.settled, step.settled);
    EXPECT_EQ(snapshot.totalMovement, step.totalMovement);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(snapshot.positions.positionOf(graph.nodes[i].key()),
                  QPointF(engine.x()[std::size_t(i)], engine.y()[std::size_t(i)]));
}

} // namespace
