/*
 * Builds the shared, unchanging array of node points, counting the placed ones and measuring their
 * bounds in a single pass, so that later reads of either cost nothing.
 */
#include "app/features/graph/state/graph_node_points.h"

#include <algorithm>
#include <limits>

namespace graph {

NodePoints::NodePoints(std::vector<QPointF> points)
{
    auto data = std::make_shared<Data>();
    // The sides start inside out, so the first placed point sets all four. A single point at (3,
    // 4) gives a rectangle of no size there.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    for (const QPointF &p : points) {
        if (!isPlaced(p))
            continue;
        ++data->placed;
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    if (data->placed > 0)
        data->bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
    data->points = std::move(points);
    m_data = std::move(data);
}

std::optional<QPointF> NodePoints::at(qsizetype node) const
{
    const std::span<const QPointF> all = points();
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (node < 0 || std::size_t(node) >= all.size() || !isPlaced(all[std::size_t(node)]))
        return std::nullopt;
    return all[std::size_t(node)];
}

QPointF NodePoints::unplaced()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

bool operator==(const NodePoints &a, const NodePoints &b)
{
    if (a.m_data == b.m_data)
        return true;
    const std::span<const QPointF> x = a.points();
    const std::span<const QPointF> y = b.points();
    if (x.size() != y.size())
        return false;
    // NaN never equals NaN, so two unplaced nodes are matched by their state, not by their
    // coordinates.
    for (std::size_t i = 0; i < x.size(); ++i) {
        const bool placed = NodePoints::isPlaced(x[i]);
        if (placed != NodePoints::isPlaced(y[i]) || (placed && x[i] != y[i]))
            return false;
    }
    return true;
}

} // namespace graph
