#pragma once
// The assembled knowledge graph that the layout, the painters, the filters and the panels read:
// nodes named by their entity key ("task:42"), edges whose ends are always node keys, at most one
// edge per pair of items. A GraphData is immutable and shared: copies share one allocation that
// holds the node and edge arrays, their keys, the edges' node positions and the key index, so a
// holder on another thread (the layout worker) reads it without copying.

#include "app/models/enums/edge_relationship_state.h"
#include "app/models/enums/edge_source_kind.h"
#include "app/models/enums/edge_tier.h"
#include "app/models/enums/relationship_verdict.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace models {
struct RankedEdge;
}

namespace graph {

struct GraphNode {
    QString id;    // the representative id of the item (or of the group)
    QString type;  // entity kind; "unfiled" for the group of items filed nowhere
    QString title;
    std::optional<QString> subtitle;
    // Distinct neighbours over edges that are not inferred; for a group node the items in it.
    int degree = 0;
    // Set exactly on group nodes: the group's items over the largest group's.
    std::optional<double> groupWeight;
    int stackCount = 1;
    QStringList stackedIds; // every id the node stands for
    bool isCompleted = false;

    // type ":" id.
    [[nodiscard]] QString key() const;
    // The kind's colour, faded for a completed item.
    [[nodiscard]] QColor color() const;
    [[nodiscard]] bool isGroup() const { return groupWeight.has_value(); }
    // Whether the id is the node's own or one of its stacked ids.
    [[nodiscard]] bool standsFor(QStringView id) const;

    struct Changes {
        std::optional<int> degree;
        std::optional<QString> subtitle;
        std::optional<double> groupWeight;
    };
    [[nodiscard]] GraphNode copyWith(const Changes &changes) const;

    friend bool operator==(const GraphNode &, const GraphNode &) = default;
};

struct GraphEdge {
    std::optional<QString> linkId; // none: no stored link backs it (never logged as a click)
    QString sourceId;              // the source node's id, after series folding
    QString sourceType;
    QString targetId;
    QString targetType;
    std::optional<QString> rawSourceId; // the ids as the server sent them
    std::optional<QString> rawTargetId;
    QString linkType;
    QString relationType;
    QString explanation;
    models::EdgeSourceKind sourceKind = models::EdgeSourceKind::manual;
    double relevance = 0;
    models::EdgeTier tier = models::EdgeTier::primary;
    models::EdgeRelationshipState relationshipState = models::EdgeRelationshipState::established;
    std::optional<models::RelationshipVerdict> verdict;

    // The reply's edge with its four enums read, in the order source kind, tier, relationship
    // state, verdict (the first bad text fails it: models::RecordReadError).
    [[nodiscard]] static GraphEdge fromRankedEdge(const models::RankedEdge &edge);
    // The four enums of a reply's edge, read in that order.
    struct Enums {
        models::EdgeSourceKind sourceKind;
        models::EdgeTier tier;
        models::EdgeRelationshipState relationshipState;
        std::optional<models::RelationshipVerdict> verdict;
    };
    [[nodiscard]] static Enums readEnums(const models::RankedEdge &edge);
    // The edge with its enums read and the ids of the nodes its ends fold into (the reply's ids
    // stay raw).
    [[nodiscard]] static GraphEdge fromRankedEdge(const models::RankedEdge &edge, const Enums &enums,
                                                  const QString &sourceId, const QString &targetId);

    [[nodiscard]] QString sourceKey() const;
    [[nodiscard]] QString targetKey() const;
    // The two endpoint keys in code-unit order joined by "|" ("note:7|task:42").
    [[nodiscard]] QString pairKey() const;
    [[nodiscard]] bool isInferred() const
    {
        return relationshipState == models::EdgeRelationshipState::inferred;
    }
    [[nodiscard]] bool isStructural() const { return sourceKind == models::EdgeSourceKind::structural; }

    friend bool operator==(const GraphEdge &, const GraphEdge &) = default;
};

// "a|b" of two keys in code-unit order.
[[nodiscard]] QString pairKeyOf(QStringView a, QStringView b);
// type ":" id.
[[nodiscard]] QString entityKeyOf(QStringView type, QStringView id);

// What the graph carries besides its nodes and edges.
struct GraphCounters {
    qint64 total = 0;            // the server's count of relationships
    bool truncated = false;      // the server cut the edges
    bool nodesTruncated = false; // the server left out items without connections
    bool scopeLimited = false;   // the server kept a nearby view to the strongest context
    // Items the only-connected switch took out of the items view.
    int hiddenUnconnectedCount = 0;
    friend bool operator==(const GraphCounters &, const GraphCounters &) = default;
};

class GraphData final {
public:
    // The positions of an edge's two nodes in nodes(); -1 for an end no node has.
    struct Ends {
        std::int32_t source;
        std::int32_t target;
    };

    // The empty graph: no nodes, no edges, counters at zero. All empty graphs share one block.
    GraphData();
    // The nodes and edges in the order given.
    GraphData(std::vector<GraphNode> nodes, std::vector<GraphEdge> edges, GraphCounters counters);
    // The same, for a builder that knows where each edge's ends lie in `nodes` (one per edge).
    GraphData(std::vector<GraphNode> nodes, std::vector<GraphEdge> edges, std::vector<Ends> ends,
              GraphCounters counters);
    GraphData(const GraphData &other) noexcept;
    GraphData(GraphData &&other) noexcept;
    GraphData &operator=(const GraphData &other) noexcept;
    GraphData &operator=(GraphData &&other) noexcept;
    ~GraphData();

    [[nodiscard]] std::span<const GraphNode> nodes() const;
    [[nodiscard]] std::span<const GraphEdge> edges() const;
    // The key of nodes()[i], made once.
    [[nodiscard]] std::span<const QString> nodeKeys() const;
    // Parallel to edges().
    [[nodiscard]] std::span<const Ends> edgeEnds() const;

    [[nodiscard]] const GraphCounters &counters() const;
    [[nodiscard]] qint64 total() const { return counters().total; }
    [[nodiscard]] bool truncated() const { return counters().truncated; }
    [[nodiscard]] bool nodesTruncated() const { return counters().nodesTruncated; }
    [[nodiscard]] bool scopeLimited() const { return counters().scopeLimited; }
    [[nodiscard]] int hiddenUnconnectedCount() const { return counters().hiddenUnconnectedCount; }
    [[nodiscard]] bool isEmpty() const { return nodes().empty() && edges().empty(); }

    // The node of the key's type whose id, or one of whose stacked ids, is the key's id (an
    // occurrence of a series finds the series); null when none.
    [[nodiscard]] const GraphNode *nodeForKey(QStringView key) const;
    // The position of the node with exactly this key.
    [[nodiscard]] std::optional<qsizetype> indexOfKey(QStringView key) const;
    // The inferred (suggested) edges; the others are established.
    [[nodiscard]] qsizetype possibleEdgeCount() const;

    // The same graph object: copies of one build.
    [[nodiscard]] bool isSameObject(const GraphData &other) const { return m_block == other.m_block; }
    // Equal nodes, edges and counters (the same object at once).
    friend bool operator==(const GraphData &a, const GraphData &b);

    struct Block;

private:
    explicit GraphData(Block *block) : m_block(block) {}
    Block *m_block;
};

} // namespace graph
