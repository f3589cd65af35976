#include "app/features/graph/ui/graph_hit_index.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/graph/ui/graph_scene_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace graph {

// A uniform grid of node positions over the places' bounds.
struct GraphHitIndex::Tree {
    double left = 0;
    double top = 0;
    double cell = 1;
    int columns = 1;
    int rows = 1;
    std::vector<int> starts;
    std::vector<int> items;
};

GraphHitIndex::GraphHitIndex() = default;
GraphHitIndex::~GraphHitIndex() = default;

bool GraphHitIndex::refresh(const NodePoints &points)
{
    if (points.isEmpty() || (m_tree && points.isSameObject(m_points)))
        return false;
    m_points = points;
    auto tree = std::make_unique<Tree>();
    const QRectF bounds = points.bounds().adjusted(-100, -100, 100, 100);
    const int count = points.placedCount();
    tree->cell = std::max(std::sqrt(bounds.width() * bounds.height() / std::max(count, 1)), 40.0);
    tree->left = bounds.left();
    tree->top = bounds.top();
    tree->columns = std::clamp(int(std::ceil(bounds.width() / tree->cell)), 1, 4096);
    tree->rows = std::clamp(int(std::ceil(bounds.height() / tree->cell)), 1, 4096);
    const std::span<const QPointF> all = points.points();
    const auto cellOf = [&](QPointF p) {
        const int cx = std::clamp(int((p.x() - tree->left) / tree->cell), 0, tree->columns - 1);
        const int cy = std::clamp(int((p.y() - tree->top) / tree->cell), 0, tree->rows - 1);
        return cy * tree->columns + cx;
    };
    tree->starts.assign(std::size_t(tree->columns) * std::size_t(tree->rows) + 1, 0);
    for (const QPointF &p : all)
        if (NodePoints::isPlaced(p))
            ++tree->starts[std::size_t(cellOf(p)) + 1];
    for (std::size_t i = 1; i < tree->starts.size(); ++i)
        tree->starts[i] += tree->starts[i - 1];
    tree->items.assign(std::size_t(count), 0);
    std::vector<int> fill(tree->starts.begin(), tree->starts.end() - 1);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (NodePoints::isPlaced(all[i]))
            tree->items[std::size_t(fill[std::size_t(cellOf(all[i]))]++)] = int(i);
    m_tree = std::move(tree);
    return true;
}

bool GraphHitIndex::isBuilt() const
{
    return m_tree != nullptr;
}

int GraphHitIndex::nearest(QPointF point, double radius) const
{
    if (!m_tree)
        return -1;
    const Tree &t = *m_tree;
    const std::span<const QPointF> all = m_points.points();
    const int x0 = std::max(0, int(std::floor((point.x() - radius - t.left) / t.cell)));
    const int x1 = std::min(t.columns - 1, int(std::floor((point.x() + radius - t.left) / t.cell)));
    const int y0 = std::max(0, int(std::floor((point.y() - radius - t.top) / t.cell)));
    const int y1 = std::min(t.rows - 1, int(std::floor((point.y() + radius - t.top) / t.cell)));
    int best = -1;
    double bestDistance = radius * radius;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = std::size_t(y) * std::size_t(t.columns) + std::size_t(x);
            for (int i = t.starts[cell]; i < t.starts[cell + 1]; ++i) {
                const int item = t.items[std::size_t(i)];
                const QPointF d = all[std::size_t(item)] - point;
                const double distance = d.x() * d.x() + d.y() * d.y();
                if (distance < bestDistance || (distance == bestDistance && best >= 0 && item < best)) {
                    bestDistance = distance;
                    best = item;
                }
            }
        }
    return best;
}

int hitTestGraphNode(QPointF scenePoint, const GraphSceneModel &model, const NodePoints &points,
                     const GraphHitIndex &index, double scale)
{
    if (!index.isBuilt())
        return -1;
    const double q = 22 / std::clamp(scale, 0.02, 5.0);
    const int candidate = index.nearest(scenePoint, std::max(q, 70.0));
    if (candidate < 0)
        return -1;
    const std::optional<QPointF> at = points.at(candidate);
    if (!at)
        return -1;
    const int count = model.nodeCount();
    double radius = 0;
    if (candidate < count) {
        radius = model.nodes()[std::size_t(candidate)].radius + 6;
    } else {
        const double factor = count <= 200 ? 1 : count <= 500 ? 0.75 : 0.6;
        radius = 20 * factor + 6;
    }
    radius = std::max(radius, q);
    const QPointF d = *at - scenePoint;
    return std::hypot(d.x(), d.y()) <= radius ? candidate : -1;
}

} // namespace graph
