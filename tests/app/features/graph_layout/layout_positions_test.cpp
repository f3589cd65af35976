/*
 * Exercises position sets that pair the keys of a shared table with points by index. Changing a
 * set yields another set and leaves the first as it was, and two sets compare by content even when
 * their tables differ. The cases cover moving a point, adding a key, narrowing a set to another
 * table's keys and a table that names one key twice.
 */
#include "app/features/graph/layout/layout_positions.h"

#include <gtest/gtest.h>

namespace {

namespace gl = graph::layout;

gl::LayoutPositions threeKeys()
{
    return gl::LayoutPositions(std::make_shared<const gl::LayoutKeyIndex>(QStringList{"task:1", "task:2", "task:3"}),
                               {{1, 1}, {2, 2}, {3, 3}});
}

TEST(LayoutPositions, KeysFindTheirPointsAndCopiesShareTheTable)
{
    const gl::LayoutPositions positions = threeKeys();
    EXPECT_EQ(positions.size(), 3);
    EXPECT_EQ(positions.positionOf(QStringLiteral("task:2")), QPointF(2, 2));
    EXPECT_FALSE(positions.positionOf(QStringLiteral("task:9")).has_value());

    const gl::LayoutPositions moved = positions.with(QStringLiteral("task:2"), {7, 7});
    // Moving a known key replaces a point only, so the copy keeps the very same table object.
    EXPECT_EQ(moved.keyIndex(), positions.keyIndex());
    EXPECT_EQ(moved.positionOf(QStringLiteral("task:2")), QPointF(7, 7));
    EXPECT_EQ(positions.positionOf(QStringLiteral("task:2")), QPointF(2, 2));
    EXPECT_FALSE(moved == positions);
    // Exact, unlike QPointF's own comparison.
    EXPECT_FALSE(positions.with(QStringLiteral("task:1"), {1 + 1e-13, 1}) == positions);

    // An unknown key is appended instead of ignored, also when the set starts out empty.
    const gl::LayoutPositions added = positions.with(QStringLiteral("note:4"), {4, 4});
    EXPECT_EQ(added.size(), 4);
    EXPECT_EQ(added.positionOf(QStringLiteral("note:4")), QPointF(4, 4));
    EXPECT_EQ(gl::LayoutPositions().with(QStringLiteral("note:4"), {4, 4}).size(), 1);
}

TEST(LayoutPositions, KeptForKeepsTheTablesKeysInItsOrder)
{
    // The table's order wins over the set's: task:3 comes before task:1, while note:9 has no point
    // and task:2 is not in the table, so both drop out.
    const gl::LayoutKeyIndex graph(QStringList{"task:3", "note:9", "task:1"});
    const gl::LayoutPositions kept = threeKeys().keptFor(graph);
    EXPECT_EQ(kept.keyIndex()->keys(), (QStringList{"task:3", "task:1"}));
    EXPECT_EQ(kept.positionOf(QStringLiteral("task:1")), QPointF(1, 1));
    EXPECT_TRUE(threeKeys().keptFor(gl::LayoutKeyIndex(QStringList{"note:9"})).isEmpty());
    // Equal by content whatever the tables.
    EXPECT_EQ(kept, gl::LayoutPositions::fromHash({{"task:1", {1, 1}}, {"task:3", {3, 3}}}));
}

TEST(LayoutPositions, ARepeatedKeyNamesItsLastNode)
{
    // Both indices carry the key, yet lookup, size and forEach agree on one entry, the point at
    // index 1.
    const gl::LayoutPositions positions(std::make_shared<const gl::LayoutKeyIndex>(QStringList{"task:1", "task:1"}),
                                        {{1, 1}, {2, 2}});
    EXPECT_EQ(positions.size(), 1);
    EXPECT_EQ(positions.positionOf(QStringLiteral("task:1")), QPointF(2, 2));
    int seen = 0;
    positions.forEach([&](const QString &, QPointF) { ++seen; });
    EXPECT_EQ(seen, 1);
}

} // namespace
