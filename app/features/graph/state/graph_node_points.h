#pragma once
// Where the nodes of one graph are drawn: a point per node position of the graph's node list,
// not a number (NaN) for a node the layout has no place for yet. The canvas, its hit index, the
// camera and the minimap read the places of the current layout snapshot through this, so a
// frame never looks a key up. Copies share one array.

#include <QPointF>
#include <QRectF>

#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace graph {

class NodePoints final {
public:
    // No node has a place.
    NodePoints() = default;
    explicit NodePoints(std::vector<QPointF> points);

    [[nodiscard]] std::span<const QPointF> points() const
    {
        return m_data ? std::span<const QPointF>(m_data->points) : std::span<const QPointF>();
    }
    [[nodiscard]] qsizetype size() const { return qsizetype(points().size()); }
    // How many nodes have a place.
    [[nodiscard]] int placedCount() const { return m_data ? m_data->placed : 0; }
    [[nodiscard]] bool isEmpty() const { return placedCount() == 0; }
    [[nodiscard]] std::optional<QPointF> at(qsizetype node) const;
    // The smallest rectangle holding every place (empty without places).
    [[nodiscard]] QRectF bounds() const { return m_data ? m_data->bounds : QRectF(); }
    [[nodiscard]] bool isSameObject(const NodePoints &other) const { return m_data == other.m_data; }

    [[nodiscard]] static bool isPlaced(QPointF point) { return !std::isnan(point.x()) && !std::isnan(point.y()); }
    // The point of a node without a place.
    [[nodiscard]] static QPointF unplaced();

    friend bool operator==(const NodePoints &a, const NodePoints &b);

private:
    struct Data {
        std::vector<QPointF> points;
        int placed = 0;
        QRectF bounds;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace graph
