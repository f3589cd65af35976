#pragma once
// What the layout is given: the nodes and edges of a graph as plain values (the graph data's
// adapter fills them), and the radius rule the painter draws the nodes with. These are also the
// values copied to the background worker, so nothing here points into the screen's data.

#include <QList>
#include <QString>

#include <optional>

namespace graph::layout {

// A node's drawn radius from its degree, the graph's node count and its group weight.
using NodeRadiusRule = double (*)(int degree, int nodeCount, std::optional<double> groupWeight);

struct LayoutNodeSpec {
    QString id;
    QString type;
    // The node's degree in the graph data (what the restart signature reads; the engine counts
    // its own layout degree from the edges).
    int degree = 0;
    // Set on the group nodes of the grouped view only.
    std::optional<double> groupWeight;

    // The type, ":" and the id, as every part of the graph names a node.
    [[nodiscard]] QString key() const { return type + QLatin1Char(':') + id; }
    friend bool operator==(const LayoutNodeSpec &, const LayoutNodeSpec &) = default;
};

struct LayoutEdgeSpec {
    QString sourceId;
    QString sourceType;
    QString targetId;
    QString targetType;
    // A relationship the server only suggests: it pulls, but adds no mass.
    bool inferred = false;

    [[nodiscard]] QString sourceKey() const { return sourceType + QLatin1Char(':') + sourceId; }
    [[nodiscard]] QString targetKey() const { return targetType + QLatin1Char(':') + targetId; }
    friend bool operator==(const LayoutEdgeSpec &, const LayoutEdgeSpec &) = default;
};

struct LayoutGraph {
    QList<LayoutNodeSpec> nodes;
    QList<LayoutEdgeSpec> edges;
    NodeRadiusRule radius = nullptr;
};

} // namespace graph::layout
