#pragma once
// What the canvas painter needs of one graph, made once per graph rather than once per frame:
// each node's radius, colour, shape, icon and the texts of its label and hover card, each
// edge's ends by node position, its label and its pair key. A frame then reads arrays only.

#include "app/features/graph/state/graph_data.h"
#include "app/models/enums/node_shape.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace graph {

struct GraphNodeLook {
    double radius = 0;
    // The node's colour (faded when completed) and its kind's own.
    QColor color;
    QColor kindColor;
    models::NodeShape shape = models::NodeShape::unknown;
    char32_t icon = 0;
    double iconScale = 1;
    QColor iconColor;
    // The plain title cut to 18 graphemes and "…" past 20.
    QString label;
    // The hover card's title (38 graphemes and "…" past 40) and subtitle.
    QString cardTitle;
    QString cardSubtitle;
};

struct GraphEdgeLook {
    std::int32_t source = -1;
    std::int32_t target = -1;
    bool inferred = false;
    models::EdgeTier tier = models::EdgeTier::primary;
    double relevance = 0;
    // Shown beside an edge that touches the focus; empty for none.
    QString label;
    QString pairKey;
};

class GraphSceneModel final {
public:
    explicit GraphSceneModel(GraphData graph);

    [[nodiscard]] const GraphData &graph() const { return m_graph; }
    [[nodiscard]] const std::vector<GraphNodeLook> &nodes() const { return m_nodes; }
    [[nodiscard]] const std::vector<GraphEdgeLook> &edges() const { return m_edges; }
    [[nodiscard]] int nodeCount() const { return int(m_nodes.size()); }
    // Unique to this model in the process (models come and go; addresses are reused).
    [[nodiscard]] std::uint64_t id() const { return m_id; }

private:
    std::uint64_t m_id;
    GraphData m_graph;
    std::vector<GraphNodeLook> m_nodes;
    std::vector<GraphEdgeLook> m_edges;
};

// The text cut to `keep` user-perceived characters and "…" when it has more than `most`.
[[nodiscard]] QString cutToGraphemes(const QString &text, int keep, int most);

} // namespace graph
