/*
 * Decides whether a graph differs enough to be laid out again, and whether the old positions are a
 * fit start for it.
 */
#include "app/features/graph/layout/layout_restart.h"

#include "app/features/graph/layout/layout_random.h"

#include <QSet>

namespace graph::layout {

namespace {

// A text with its length first, so that neighbouring texts cannot run into each other.
void addText(Fnv1a64 &hash, const QString &text)
{
    // Without the length, "ab" then "c" would feed the same bytes as "a" then "bc".
    hash.add(std::uint64_t(text.size()));
    hash.add(QStringView(text));
}

} // namespace

std::uint64_t graphSignature(const LayoutGraph &graph)
{
    Fnv1a64 hash;
    hash.add(std::uint64_t(graph.nodes.size()));
    for (const LayoutNodeSpec &node : graph.nodes) {
        addText(hash, node.key());
        hash.add(std::uint64_t(std::int64_t(node.degree)));
    }
    for (const LayoutEdgeSpec &edge : graph.edges) {
        QString first = edge.sourceKey();
        QString second = edge.targetKey();
        // Ordering the two ends gives a to b and b to a the same text, so turning an edge round
        // keeps the signature.
        if (second < first)
            std::swap(first, second);
        addText(hash, first + QLatin1Char('|') + second);
    }
    hash.add(std::uint64_t(graph.edges.size()));
    return hash.value();
}

LayoutPositions reusablePositions(const GraphLayoutSnapshot &current, const LayoutGraph &graph)
{
    const LayoutPositions &positions = current.positions;
    if (positions.isEmpty() || graph.nodes.isEmpty())
        return {};
    QSet<QString> keys;
    keys.reserve(graph.nodes.size());
    qsizetype withPosition = 0;
    for (const LayoutNodeSpec &node : graph.nodes) {
        const QString key = node.key();
        // Repeated nodes count once, as they do in positions.size().
        if (keys.contains(key))
            continue;
        keys.insert(key);
        if (positions.contains(key))
            ++withPosition;
    }
    const qsizetype k = keys.size();
    const qsizetype p = positions.size();
    // Doubling avoids a rounded half: 2 placed of 5 keys fails as 4 < 5, where 5 / 2 = 2 would
    // pass.
    if (2 * withPosition >= k && 2 * k >= p)
        return positions;
    return {};
}

} // namespace graph::layout
