#pragma once
// What the legend and the item finder show of a graph: the legend's kinds in display order, its
// sections and the status note when the server cut the graph down; the finder's order fixed at
// opening, its filter and the texts of its rows. Pure.

#include "app/features/graph/state/graph_data.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace graph {

// task, note, person, project, area, goal, habit, organization, date first, in that order; the
// other kinds after them in text order.
[[nodiscard]] QStringList legendKindOrder(const QStringList &kinds);

struct GraphLegendInputs {
    QStringList kinds;
    bool showConnections = false; // the graph has possible (inferred) edges
    bool showState = false;       // some item is completed
    bool grouped = false;         // the nodes are groups
    friend bool operator==(const GraphLegendInputs &, const GraphLegendInputs &) = default;
};
[[nodiscard]] GraphLegendInputs graphLegendInputs(const GraphData &graph);

// "Nearby view is limited …", "Showing 1,200 of 3,400 relationships", "Some items with no
// connections are hidden."; none when the graph is whole.
[[nodiscard]] std::optional<QString> graphStatusNote(const GraphData &graph);

// ---- the item finder ------------------------------------------------------------------------

// Node positions: the current item first, then by plain title lower-cased in code-unit order,
// then by key.
[[nodiscard]] std::vector<int> finderOrder(const GraphData &graph, const std::optional<QString> &currentKey);
// The nodes of `order` whose plain title, subtitle or kind label holds the trimmed query,
// ignoring case (all of them for a blank query).
[[nodiscard]] std::vector<int> finderMatches(const GraphData &graph, const std::vector<int> &order,
                                             const QString &query);

// "Find an item", "Find a group".
[[nodiscard]] QString finderTitle(const QString &noun);
// "1 visible item", "1200 visible items" (no separators).
[[nodiscard]] QString finderSubtitle(qsizetype count, const QString &noun);
// "1 connection", "0 connections", "3 connections".
[[nodiscard]] QString finderConnectionsText(int degree);

struct FinderRowTexts {
    QString title;
    QString subtitle;
    QString accessibleLabel;
};
[[nodiscard]] FinderRowTexts finderRowTexts(const GraphNode &node);

} // namespace graph
