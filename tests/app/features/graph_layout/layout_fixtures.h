/*
 * Turns short key strings into layout graphs, either from hand-written lists or from a seeded
 * generator. nodeOf and edgeOf split keys at the first colon, and graphOf and randomGraph build on
 * them and set the reference radius. Degrees are not derived from edges: they stay 0 unless a
 * caller of nodeOf gives one.
 */
#pragma once
// Graphs for the layout tests, built from keys ("task:1") and pairs of keys.

#include "app/features/graph/layout/layout_graph.h"
#include "tests/app/features/graph_layout/reference_layout.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

namespace layout_fixtures {

inline graph::layout::LayoutNodeSpec nodeOf(const QString &key, std::optional<double> groupWeight = std::nullopt,
                                            int degree = 0)
{
    // "task:1" becomes id "1" and type "task". A key without a colon would become both id and type
    // in full.
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    return {key.mid(colon + 1), key.left(colon), degree, groupWeight};
}

inline graph::layout::LayoutEdgeSpec edgeOf(const QString &source, const QString &target, bool inferred = false)
{
    const qsizetype s = source.indexOf(QLatin1Char(':'));
    const qsizetype t = target.indexOf(QLatin1Char(':'));
    return {source.mid(s + 1), source.left(s), target.mid(t + 1), target.left(t), inferred};
}

inline graph::layout::LayoutGraph graphOf(std::initializer_list<QString> keys,
                                          std::initializer_list<std::pair<QString, QString>> edges = {})
{
    graph::layout::LayoutGraph graph;
    graph.radius = &reference::nodeRadius;
    for (const QString &key : keys)
        graph.nodes.push_back(nodeOf(key));
    for (const auto &[source, target] : edges)
        graph.edges.push_back(edgeOf(source, target));
    return graph;
}

// A deterministic generator for the fixtures themselves.
class FixtureRandom final {
public:
    explicit FixtureRandom(std::uint64_t seed) : m_random(seed) {}
    // The bound must be above 0, as it is the divisor; a bound of 1 always gives 0.
    int below(int bound) { return int(m_random.nextBits() % std::uint64_t(bound)); }
    double unit() { return m_random.nextUnit(); }

private:
    graph::layout::LayoutRandom m_random;
};

inline const char *const kKinds[] = {"task", "note", "person", "project", "area", "goal", "habit", "organization"};

// n nodes of mixed kinds; a spanning tree joins them, then `extra` random edges, a few hubs among
// them; every `inferredEvery`-th edge is inferred (0: none).
inline graph::layout::LayoutGraph randomGraph(int n, int extra, std::uint64_t seed, int inferredEvery = 0,
                                              int hubs = 0)
{
    graph::layout::LayoutGraph graph;
    graph.radius = &reference::nodeRadius;
    FixtureRandom random(seed);
    auto keyOf = [](int i) {
        // Kinds repeat after eight nodes, but the number is unique: node 8 is "task:8".
        return QString::fromLatin1(kKinds[i % 8]) + QLatin1Char(':') + QString::number(i);
    };
    for (int i = 0; i < n; ++i)
        graph.nodes.push_back(nodeOf(keyOf(i)));
    int made = 0;
    auto add = [&](int a, int b) {
        // Counted before the test and across tree and extra edges alike, so with inferredEvery 4
        // the edges 4, 8, 12 and so on are inferred.
        ++made;
        graph.edges.push_back(edgeOf(keyOf(a), keyOf(b), inferredEvery > 0 && made % inferredEvery == 0));
    };
    // Each node is tied to an earlier one, which joins all of them with n - 1 edges and no cycle.
    for (int i = 1; i < n; ++i)
        add(random.below(i), i);
    for (int k = 0; k < extra; ++k) {
        // With hubs, every third extra edge starts at one of the first `hubs` nodes.
        const int a = hubs > 0 && k % 3 == 0 ? random.below(hubs) : random.below(n);
        int b = random.below(n);
        // Moves on to the next index, wrapping at n, so no node is linked to itself. This needs at
        // least two nodes. The same pair may still be linked twice.
        if (b == a)
            b = (b + 1) % n;
        add(a, b);
    }
    return graph;
}

} // namespace layout_fixtures
