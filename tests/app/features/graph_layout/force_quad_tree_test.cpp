/*
 * Checks the quad tree in two ways. Random points with crowded spots are put into it and into a
 * plain reference tree, or into two trees built differently, and the answers are compared, order
 * included. Small trees made by hand then pin down the exact rules: when a leaf divides, which
 * quadrant owns a midpoint, which edges a rectangle holds, where dividing stops and what a walk
 * reports.
 */
#include "app/features/graph/layout/force_quad_tree.h"

#include "tests/app/features/graph_layout/layout_fixtures.h"
#include "tests/app/features/graph_layout/reference_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace gl = graph::layout;
using Rect = gl::ForceQuadTree::Rect;

struct Point {
    QString key;
    QPointF at;
};

// Scattered points with clusters: four on one spot, then ten on another (past the depth limit).
std::vector<Point> scattered(int n, std::uint64_t seed)
{
    // The seed fixes the whole sequence, so a failing size can be run again with the same points.
    layout_fixtures::FixtureRandom random(seed);
    std::vector<Point> points;
    for (int i = 0; i < n; ++i) {
        QPointF at(random.unit() * 1000, random.unit() * 600);
        if (i % 17 < 4)
            at = QPointF(250.5, 250.5);
        // Comes second and so wins where both conditions hold: point 0 meets both and lands on
        // this spot.
        if (i % 23 == 0)
            at = QPointF(700.125, 100);
        points.push_back({QStringLiteral("task:%1").arg(i), at});
    }
    return points;
}

// Both trees cover the same rectangle, which leaves 200 on every side of the area the points are
// scattered in.
struct Trees {
    gl::ForceQuadTree flat{Rect{-200, -200, 1200, 800}};
    reference::Cell plain{-200, -200, 1200, 800, 0};
};

// The order of insertion is the same for both trees, as the query results are compared as ordered
// lists.
void fill(Trees &trees, const std::vector<Point> &points)
{
    for (const Point &p : points) {
        trees.flat.insert(p.key, p.at);
        trees.plain.insert(p.key, p.at);
    }
}

TEST(ForceQuadTree, QueriesNearestAndWalksMatchThePlainTree)
{
    // A leaf holds four entries before it divides, so 3 stays a single leaf and 5 is the first
    // size past the limit.
    for (const int n : {3, 5, 60, 400}) {
        SCOPED_TRACE(n);
        Trees trees;
        fill(trees, scattered(n, std::uint64_t(n)));
        layout_fixtures::FixtureRandom random(99);
        for (int probe = 0; probe < 80; ++probe) {
            // Probes run from -100 to 1100 across and from -100 to 700 down, so some fall beyond
            // the points but still within the trees' bounds.
            const QPointF at(random.unit() * 1200 - 100, random.unit() * 800 - 100);
            const double h = 5 + random.unit() * 150;

            QStringList flatFound, plainFound;
            trees.flat.query({at.x() - h, at.y() - h, at.x() + h, at.y() + h}, flatFound);
            trees.plain.query(at.x() - h, at.y() - h, at.x() + h, at.y() + h, plainFound);
            ASSERT_EQ(flatFound, plainFound);

            double best = h;
            std::optional<QString> plainNearest;
            trees.plain.nearest(at, h, best, plainNearest);
            // With no point in reach both sides are an empty optional, so misses are compared as
            // well as hits.
            ASSERT_EQ(trees.flat.nearest(at, h), plainNearest);

            std::vector<std::tuple<double, double, double, double>> flatBodies, plainBodies;
            trees.flat.visit(at, [&](QPointF c, double count, double d) { flatBodies.emplace_back(c.x(), c.y(), count, d); });
            trees.plain.visit(at, [&](QPointF c, double count, double d) { plainBodies.emplace_back(c.x(), c.y(), count, d); });
            // Must hold before the loop, which indexes both lists by the length of the first.
            ASSERT_EQ(flatBodies.size(), plainBodies.size());
            for (std::size_t i = 0; i < flatBodies.size(); ++i) {
                ASSERT_EQ(std::get<0>(flatBodies[i]), std::get<0>(plainBodies[i]));
                ASSERT_EQ(std::get<1>(flatBodies[i]), std::get<1>(plainBodies[i]));
                ASSERT_EQ(std::get<2>(flatBodies[i]), std::get<2>(plainBodies[i]));
                // Centres and counts have to be equal to the last bit. The fourth number alone may
                // differ by rounding.
                ASSERT_NEAR(std::get<3>(flatBodies[i]), std::get<3>(plainBodies[i]), 1e-12);
            }
        }
    }
}

TEST(ForceQuadTree, BuildingInOnePassGivesTheTreeOfInsertingOneByOne)
{
    for (const int n : {1, 4, 5, 60, 700}) {
        SCOPED_TRACE(n);
        const std::vector<Point> points = scattered(n, std::uint64_t(n) + 1);
        std::vector<double> xs, ys;
        gl::ForceQuadTree inserted(Rect{-200, -200, 1200, 800});
        for (int i = 0; i < n; ++i) {
            xs.push_back(points[std::size_t(i)].at.x());
            ys.push_back(points[std::size_t(i)].at.y());
            inserted.insert(points[std::size_t(i)].key, points[std::size_t(i)].at);
        }
        xs.push_back(5000); // outside: left out by both
        ys.push_back(0);
        inserted.insert(QStringLiteral("outside"), {5000, 0});
        gl::ForceQuadTree built;
        // The one-pass build gets coordinates without keys, so the comparisons below use item
        // numbers. These agree because both trees receive the points in the same order. The count
        // is n + 1 to take in the outside point.
        built.build(Rect{-200, -200, 1200, 800}, n + 1, xs.data(), ys.data());

        EXPECT_EQ(built.cellCount(), inserted.cellCount());
        std::vector<int> builtOrder, insertedOrder;
        built.treeOrder(builtOrder);
        inserted.treeOrder(insertedOrder);
        EXPECT_EQ(builtOrder, insertedOrder);
        layout_fixtures::FixtureRandom random(5);
        for (int probe = 0; probe < 40; ++probe) {
            const double x = random.unit() * 1000, y = random.unit() * 600, h = random.unit() * 200;
            std::vector<std::tuple<double, double, double>> a, b;
            built.visitBodies(x, y, [&](const auto &w, double, double, double) { a.emplace_back(w.centreX, w.centreY, w.count); });
            inserted.visitBodies(x, y, [&](const auto &w, double, double, double) { b.emplace_back(w.centreX, w.centreY, w.count); });
            // Exact equality of doubles: both ways of building must give the same centres, not
            // merely close ones.
            ASSERT_EQ(a, b);
            std::vector<int> qa, qb;
            built.queryItems({x - h, y - h, x + h, y + h}, [&](int item) { qa.push_back(item); });
            inserted.queryItems({x - h, y - h, x + h, y + h}, [&](int item) { qb.push_back(item); });
            ASSERT_EQ(qa, qb);
            EXPECT_EQ(built.nearestItem(x, y, h), inserted.nearestItem(x, y, h));
        }
    }
}

TEST(ForceQuadTree, AFifthEntryDividesALeafIntoItsFourQuadrantsInOrder)
{
    gl::ForceQuadTree tree(Rect{0, 0, 100, 100});
    // The corners go in out of quadrant order, so the order read back below can't be that of
    // insertion.
    tree.insert(QStringLiteral("se"), {75, 75});
    tree.insert(QStringLiteral("nw"), {25, 25});
    tree.insert(QStringLiteral("sw"), {25, 75});
    tree.insert(QStringLiteral("ne"), {75, 25});
    EXPECT_EQ(tree.cellCount(), 1);
    EXPECT_EQ(tree.cell(0).count, 4);
    tree.insert(QStringLiteral("mid"), {50, 50}); // the midpoint belongs to the south-east
    // The root plus its four new children.
    ASSERT_EQ(tree.cellCount(), 5);
    EXPECT_EQ(tree.cell(0).firstChild, 1);
    EXPECT_EQ(tree.cell(0).count, 5);
    // The mean of all five x values: (75 + 25 + 25 + 75 + 50) / 5 = 50.
    EXPECT_EQ(tree.cell(0).centreX, 50);
    // Children lie in a row from cell 1, so cell 4 is the south-east one and holds "se" and "mid".
    EXPECT_EQ(tree.cell(4).count, 2);
    EXPECT_EQ(tree.cell(4).width, 50);

    std::vector<int> order;
    tree.treeOrder(order);
    QStringList keys;
    for (int item : order)
        keys.push_back(tree.keyOf(item));
    // Quadrants come in the order north-west, north-east, south-west, south-east, with y growing
    // downwards. Within a leaf the earlier entry comes first.
    EXPECT_EQ(keys, (QStringList{"nw", "ne", "sw", "se", "mid"}));
    QStringList all;
    tree.query({0, 0, 100, 100}, all);
    EXPECT_EQ(all, keys);
    // The rectangle holds its left and top edges, not its right and bottom ones.
    QStringList edge;
    tree.query({25, 25, 75, 75}, edge);
    // "nw" lies on the left and top edges and is in. "ne" and "se" lie on the right edge and "sw"
    // on the bottom one, so they are out.
    EXPECT_EQ(edge, (QStringList{"nw", "mid"}));
}

TEST(ForceQuadTree, PointsOnOneSpotStopDividingAtDepth32)
{
    gl::ForceQuadTree tree(Rect{0, 0, 64, 64});
    for (int i = 0; i < 9; ++i)
        tree.insert(QStringLiteral("k%1").arg(i), {10, 10});
    // x = 64 is the right edge of the bounds, which counts as outside, so the root's count below
    // stays at 9.
    tree.insert(QStringLiteral("outside"), {64, 10});
    int deepest = 0;
    int deepLeaf = -1;
    for (int c = 0; c < tree.cellCount(); ++c)
        if (tree.depth(c) > deepest) {
            deepest = tree.depth(c);
            // The strict comparison keeps the first cell found at the greatest depth. Cells at
            // depth 5 are 2 wide and one starts at 10, so from there on the points always fall
            // into the north-west child, which is the first of its four.
            deepLeaf = c;
        }
    EXPECT_EQ(deepest, 32);
    EXPECT_EQ(tree.cell(0).count, 9);
    // One step above the limit the ninth point still divides; at the limit all nine stay together.
    int held = 0;
    // A leaf's entries form a chain, and a negative index ends it.
    for (int e = tree.cell(deepLeaf).firstEntry; e >= 0; e = tree.nextEntry(e))
        ++held;
    EXPECT_EQ(held, 9);
    // A leaf is one body at its centre, however many entries it holds.
    int bodies = 0;
    tree.visit({30, 30}, [&](QPointF centre, double count, double) {
        ++bodies;
        EXPECT_EQ(centre, QPointF(10, 10));
        EXPECT_EQ(count, 9);
    });
    EXPECT_EQ(bodies, 1);
}

TEST(ForceQuadTree, TheWalkSkipsTheNodeItselfAndOpensNearCells)
{
    gl::ForceQuadTree tree(Rect{0, 0, 1000, 1000});
    const QPointF points[] = {{100, 100}, {110, 100}, {120, 100}, {130, 100}, {900, 900}, {100, 900}};
    // The fifth point divides the root at 500. The cluster stays together in the north-west leaf,
    // which holds exactly four.
    for (int i = 0; i < 6; ++i)
        tree.insert(QStringLiteral("n%1").arg(i), points[i]);
    std::vector<double> counts;
    tree.visit({900, 900}, [&](QPointF, double count, double) { counts.push_back(count); });
    // From the node alone in its corner: the cluster of four is one body, the node at the point
    // itself is not reported.
    double total = 0;
    for (double c : counts)
        total += c;
    // Six points less the one at the probe itself.
    EXPECT_EQ(total, 5);
    EXPECT_NE(std::find(counts.begin(), counts.end(), 4.0), counts.end());
    // The nearest point, (130, 100), is about 545 away.
    EXPECT_FALSE(tree.nearest({500, 500}, 100).has_value());
    EXPECT_EQ(tree.nearest({902, 900}, 10), QStringLiteral("n4"));
}

} // namespace
