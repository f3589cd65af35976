/*
 * Pins down two decisions made when a graph is laid out again: whether it counts as the same
 * graph, by its signature, and whether the current positions are worth starting from. The
 * signature cases alter one aspect of a random graph at a time, and the reuse cases are a table of
 * key sets around the halfway limits.
 */
#include "app/features/graph/layout/layout_restart.h"

#include "tests/app/features/graph_layout/layout_fixtures.h"

#include <gtest/gtest.h>

namespace {

namespace gl = graph::layout;
using layout_fixtures::edgeOf;
using layout_fixtures::graphOf;

TEST(LayoutRestart, OnlyKeysDegreesAndEdgesMakeTheSignature)
{
    const gl::LayoutGraph base = layout_fixtures::randomGraph(40, 20, 1);
    const std::uint64_t signature = gl::graphSignature(base);
    EXPECT_EQ(gl::graphSignature(base), signature);

    // An edge named the other way round is the same pair.
    gl::LayoutGraph flipped = base;
    std::swap(flipped.edges[0].sourceId, flipped.edges[0].targetId);
    std::swap(flipped.edges[0].sourceType, flipped.edges[0].targetType);
    EXPECT_EQ(gl::graphSignature(flipped), signature);

    gl::LayoutGraph oneMoreEdge = base;
    oneMoreEdge.edges.push_back(edgeOf(base.nodes[1].key(), base.nodes[2].key()));
    EXPECT_NE(gl::graphSignature(oneMoreEdge), signature);
    // Only the node's own degree field changes here; the edge list stays the same.
    gl::LayoutGraph otherDegree = base;
    otherDegree.nodes[5].degree += 1;
    EXPECT_NE(gl::graphSignature(otherDegree), signature);
    // Node order is part of the signature, although the set of nodes is unchanged.
    gl::LayoutGraph reordered = base;
    std::swap(reordered.nodes[0], reordered.nodes[1]);
    EXPECT_NE(gl::graphSignature(reordered), signature);
    gl::LayoutGraph renamed = base;
    renamed.nodes[9].id += QLatin1Char('x');
    EXPECT_NE(gl::graphSignature(renamed), signature);
}

// Every key gets the same point, as the cases below differ in their keys alone.
gl::GraphLayoutSnapshot positionsAt(std::initializer_list<QString> keys)
{
    QHash<QString, QPointF> hash;
    for (const QString &key : keys)
        hash.insert(key, QPointF(1, 1));
    return {gl::LayoutPositions::fromHash(hash), true, 0};
}

// With m shared keys, k distinct graph keys and p positions, reuse needs m to be at least k / 2
// and k at least p / 2. One known key of three fails the first (1 < 1.5), two graph keys against
// five positions the second (2 < 2.5). In the last row b counts once, so m = 1 and k = 2 pass.
TEST(LayoutRestart, PositionsAreReusedWhenTheGraphsOverlapByHalf)
{
    const QString a = QStringLiteral("task:a"), b = QStringLiteral("task:b"), c = QStringLiteral("task:c"),
                  d = QStringLiteral("task:d"), e = QStringLiteral("task:e");
    struct Case {
        const char *what;
        gl::GraphLayoutSnapshot current;
        gl::LayoutGraph graph;
        bool reused;
    };
    const Case cases[] = {
        {"no positions", gl::GraphLayoutSnapshot{}, graphOf({a}), false},
        {"no nodes", positionsAt({a}), graphOf({}), false},
        {"same keys", positionsAt({a, b}), graphOf({a, b}), true},
        {"half the keys known (m = k / 2)", positionsAt({a, b}), graphOf({a, c}), true},
        {"fewer than half known", positionsAt({a}), graphOf({a, b, c}), false},
        {"the graph is half the positions (k = p / 2)", positionsAt({a, b, c, d}), graphOf({a, b}), true},
        {"the graph is under half the positions", positionsAt({a, b, c, d, e}), graphOf({a, b}), false},
        {"a key twice counts once", positionsAt({a}), graphOf({a, b, b}), true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        // Reuse hands back the whole current set, including points for keys that the graph no
        // longer has.
        const gl::LayoutPositions reused = gl::reusablePositions(test.current, test.graph);
        if (test.reused)
            EXPECT_EQ(reused, test.current.positions);
        else
            EXPECT_TRUE(reused.isEmpty());
    }
}

} // namespace
