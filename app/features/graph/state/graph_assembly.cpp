#include "app/features/graph/state/graph_assembly.h"

#include "app/models/link.h"
#include "toolkit/log/log.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <numeric>

namespace graph {

namespace {

// Entity key -> node, looked up by type and id without making the key text: a reply names
// tens of thousands of endpoints.
class StackIndex final {
public:
    explicit StackIndex(std::size_t ids) : m_mask(std::bit_ceil(std::max<std::size_t>(2 * ids, 2)) - 1)
    {
        m_slots.resize(m_mask + 1);
    }
    // A later node listing the same id takes it over.
    void put(QStringView type, QStringView id, int node)
    {
        const std::uint64_t h = hash(type, id);
        for (std::size_t slot = h & m_mask;; slot = (slot + 1) & m_mask) {
            Slot &s = m_slots[slot];
            if (s.node < 0 || (s.hash == h && same(s.id, id) && same(s.type, type))) {
                s = {type, id, h, node};
                return;
            }
        }
    }
    [[nodiscard]] int find(QStringView type, QStringView id) const
    {
        const std::uint64_t h = hash(type, id);
        for (std::size_t slot = h & m_mask;; slot = (slot + 1) & m_mask) {
            const Slot &s = m_slots[slot];
            if (s.node < 0 || (s.hash == h && same(s.id, id) && same(s.type, type)))
                return s.node;
        }
    }

private:
    // The reader shares repeated texts, so equal ones are mostly one text.
    static bool same(QStringView a, QStringView b)
    {
        return (a.data() == b.data() && a.size() == b.size()) || a == b;
    }
    struct Slot {
        QStringView type;
        QStringView id;
        std::uint64_t hash = 0;
        int node = -1;
    };
    static std::uint64_t hash(QStringView type, QStringView id)
    {
        std::uint64_t h = 14695981039346656037ull;
        for (const QChar c : type)
            h = (h ^ c.unicode()) * 1099511628211ull;
        h = (h ^ ':') * 1099511628211ull;
        for (const QChar c : id)
            h = (h ^ c.unicode()) * 1099511628211ull;
        return h;
    }
    std::size_t m_mask;
    std::vector<Slot> m_slots;
};

} // namespace

GraphData assembleGraphData(const models::WorkspaceGraph &reply)
{
    // 1. Nodes (by their reply positions), each id any node stacks naming that node.
    const auto nodeCount = std::size_t(reply.nodes.size());
    std::size_t stacked = 0;
    for (const models::WorkspaceGraphNode &node : reply.nodes)
        stacked += std::size_t(node.stackedIds.size()) + 1;
    StackIndex index(stacked);
    for (std::size_t i = 0; i < nodeCount; ++i) {
        const models::WorkspaceGraphNode &node = reply.nodes[qsizetype(i)];
        for (const QString &id : node.stackedIds)
            index.put(node.type, id, int(i));
    }

    // 2. Edges: known ends mapped to their nodes, self-loops skipped, one edge per pair. Planned
    // first (their enums read in reply order, so the first bad text fails), made in their final
    // order at the end.
    struct Planned {
        qsizetype edge;
        int source;
        int target;
        GraphEdge::Enums enums;
        [[nodiscard]] bool inferred() const
        {
            return enums.relationshipState == models::EdgeRelationshipState::inferred;
        }
    };
    std::vector<Planned> planned;
    planned.reserve(std::size_t(reply.edges.size()));
    std::vector<int> degrees(nodeCount, 0);
    QHash<quint64, qsizetype> pairs;
    pairs.reserve(reply.edges.size());
    qsizetype dropped = 0;
    for (qsizetype e = 0; e < reply.edges.size(); ++e) {
        const models::RankedEdge &ranked = reply.edges[e];
        const int source = index.find(ranked.sourceType, ranked.sourceId);
        const int target = index.find(ranked.targetType, ranked.targetId);
        if (source < 0 || target < 0) {
            ++dropped;
            continue;
        }
        if (source == target)
            continue; // an item to itself, or two occurrences of one series
        const Planned edge{e, source, target, GraphEdge::readEnums(ranked)};
        const quint64 pair = (quint64(quint32(std::min(source, target))) << 32) | quint32(std::max(source, target));
        const auto kept = pairs.constFind(pair);
        if (kept == pairs.constEnd()) {
            pairs.insert(pair, qsizetype(planned.size()));
            if (!edge.inferred()) {
                ++degrees[std::size_t(source)];
                ++degrees[std::size_t(target)];
            }
            planned.push_back(edge);
        } else if (planned[std::size_t(*kept)].inferred() && !edge.inferred()) {
            planned[std::size_t(*kept)] = edge;
            ++degrees[std::size_t(source)];
            ++degrees[std::size_t(target)];
        }
    }

    // 4. What the server named but did not send.
    if (dropped > 0)
        toolkit::log::record(QStringLiteral("graph"), toolkit::log::kWarningLevel,
                             QStringLiteral("assembleGraphData: dropped ") + QString::number(dropped)
                                 + QStringLiteral(" edge(s) whose endpoints the server did not hydrate"));

    // 5. Order; stable, so equal degrees and relevances keep the reply's order. Positions are
    // sorted, not the records, and the edges' ends follow their nodes.
    std::vector<int> nodeOrder(nodeCount);
    std::iota(nodeOrder.begin(), nodeOrder.end(), 0);
    std::ranges::stable_sort(nodeOrder, {}, [&](int i) { return degrees[std::size_t(i)]; });
    std::vector<std::int32_t> placeOf(nodeCount);
    std::vector<GraphNode> sortedNodes;
    sortedNodes.reserve(nodeCount);
    for (const int i : nodeOrder) {
        placeOf[std::size_t(i)] = std::int32_t(sortedNodes.size());
        const models::WorkspaceGraphNode &node = reply.nodes[i];
        // 3. Degrees.
        sortedNodes.push_back(GraphNode{node.id, node.type, node.title, node.subtitle, degrees[std::size_t(i)],
                                        std::nullopt, int(node.stackCount), node.stackedIds, node.isCompleted});
    }
    std::vector<int> edgeOrder(planned.size());
    std::iota(edgeOrder.begin(), edgeOrder.end(), 0);
    std::ranges::stable_sort(edgeOrder, std::greater<>(),
                             [&](int i) { return reply.edges[planned[std::size_t(i)].edge].relevance; });
    std::vector<GraphEdge> sortedEdges;
    std::vector<GraphData::Ends> sortedEnds;
    sortedEdges.reserve(planned.size());
    sortedEnds.reserve(planned.size());
    for (const int i : edgeOrder) {
        const Planned &edge = planned[std::size_t(i)];
        sortedEdges.push_back(GraphEdge::fromRankedEdge(reply.edges[edge.edge], edge.enums,
                                                        reply.nodes[edge.source].id, reply.nodes[edge.target].id));
        sortedEnds.push_back({placeOf[std::size_t(edge.source)], placeOf[std::size_t(edge.target)]});
    }

    return GraphData(std::move(sortedNodes), std::move(sortedEdges), std::move(sortedEnds),
                     GraphCounters{reply.total, reply.truncated, reply.nodesTruncated, reply.scopeLimited, 0});
}

} // namespace graph
