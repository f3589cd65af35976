#pragma once
// What the graph screen shows of the assembled graph: the items view (the kinds shown, within
// reach of the anchor item, degrees recounted), the grouped view (every item folded into the
// project or area it is filed in, the rest "Filed nowhere"), the graph search, and the keys a
// node keeps bright. All pure.

#include "app/features/graph/state/graph_data.h"
#include "app/models/enums/graph_density.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace graph {

// The key of the first node of the key's type whose id, or one of whose stacked ids, is the
// key's id; none when no node is.
[[nodiscard]] std::optional<QString> resolveNodeKey(const GraphData &graph, QStringView key);
// The node with exactly this key, or null.
[[nodiscard]] const GraphNode *nodeByKey(const GraphData &graph, QStringView key);

// The keys within reach of the anchor: all of them at density all; its neighbours at direct
// (not over inferred edges); at nearby also the inferred neighbours and one step further from
// every neighbour joined by an edge that is neither inferred nor structural.
[[nodiscard]] QSet<QString> reachableKeys(const GraphData &graph, const QString &anchor,
                                          models::GraphDensity density);

// The items view. `kinds`: the kinds shown (the anchor is shown whatever its kind).
[[nodiscard]] GraphData filterGraphForView(const GraphData &graph, models::GraphDensity density,
                                           const QSet<QString> &kinds, const std::optional<QString> &anchor,
                                           bool onlyConnected, bool showWeak);

// The grouped view: one node per project and area, "unfiled:all" ("Filed nowhere") for the
// items filed nowhere, one edge per pair of groups counting the links between them.
[[nodiscard]] GraphData groupByProjectAndArea(const GraphData &graph, bool showWeak);

// A graph's titles as the search reads them, made once per graph: without mention markup and
// lower-cased.
struct GraphSearchTitles {
    GraphData graph;
    std::vector<QString> lowered; // by node position
};
[[nodiscard]] GraphSearchTitles graphSearchTitles(const GraphData &graph);

// The keys of the nodes whose plain title holds the trimmed query, ignoring case, in node
// order; none for a blank query.
[[nodiscard]] QStringList graphSearchResults(const GraphSearchTitles &titles, const QString &query);
[[nodiscard]] QStringList graphSearchResults(const GraphData &graph, const QString &query);

// The key and every key it shares an edge with.
[[nodiscard]] QSet<QString> connectedKeys(const GraphData &graph, const QString &key);

} // namespace graph
