/*
 * Puts the placed nodes of a layout into a quadtree and tells which node a scene point touches.
 * refresh fills the tree, nearest turns a found item back into a node position, and
 * hitTestGraphNode accepts that candidate only within its hit radius. The hit test needs the same
 * places refresh last saw, since it searches the tree but measures the distance from the places it
 * is given.
 */
#include "app/features/graph/ui/graph_hit_index.h"

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/graph/layout/force_quad_tree.h"
#include "app/features/graph/ui/graph_scene_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace graph {

// The layout's quadtree over the placed nodes; its items are numbered in placed order.
struct GraphHitIndex::Tree {
    layout::ForceQuadTree tree;
    std::vector<double> x;
    std::vector<double> y;
    // The node position of each item.
    std::vector<int> nodes;
};

// Defined here because destroying m_tree needs the complete Tree, which the header only declares.
GraphHitIndex::GraphHitIndex() = default;
GraphHitIndex::~GraphHitIndex() = default;

bool GraphHitIndex::refresh(const NodePoints &points)
{
    if (points.isEmpty() || (m_tree && points.isSameObject(m_points)))
        return false;
    m_points = points;
    if (!m_tree)
        m_tree = std::make_unique<Tree>();
    Tree &t = *m_tree;
    t.x.clear();
    t.y.clear();
    t.nodes.clear();
    const std::span<const QPointF> all = points.points();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (NodePoints::isPlaced(all[i])) {
            t.x.push_back(all[i].x());
            t.y.push_back(all[i].y());
            // Item and node numbers part ways after an unplaced node: if node 1 of three has no
            // place, nodes is {0, 2} and item 1 means node 2.
            t.nodes.push_back(int(i));
        }
    // Half-open bounds: the rightmost and lowest places lie inside.
    const QRectF bounds = points.bounds().adjusted(-1, -1, 1, 1);
    t.tree.build({bounds.left(), bounds.top(), bounds.right(), bounds.bottom()}, int(t.nodes.size()), t.x.data(),
                 t.y.data());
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
    const int item = m_tree->tree.nearestItem(point.x(), point.y(), radius);
    return item < 0 ? -1 : m_tree->nodes[std::size_t(item)];
}

int hitTestGraphNode(QPointF scenePoint, const GraphSceneModel &model, const NodePoints &points,
                     const GraphHitIndex &index, double scale)
{
    if (!index.isBuilt())
        return -1;
    // The clamp also keeps a scale of zero from dividing. At scale 1 q is 22 and the search
    // reaches 70; at scale 0.1 both are 220.
    const double q = 22 / std::clamp(scale, 0.02, 5.0);
    const int candidate = index.nearest(scenePoint, std::max(q, 70.0));
    if (candidate < 0)
        return -1;
    // refresh keeps its old tree when given empty places, so a candidate may have no place here
    // and is then no hit.
    const std::optional<QPointF> at = points.at(candidate);
    if (!at)
        return -1;
    const int count = model.nodeCount();
    double radius = 0;
    if (candidate < count) {
        radius = model.nodes()[std::size_t(candidate)].radius + 6;
    } else {
        // The model holds no radius for a position past its nodes, so the node count picks one: 26
        // up to 200 nodes, 21 up to 500, 18 above.
        const double factor = count <= 200 ? 1 : count <= 500 ? 0.75 : 0.6;
        radius = 20 * factor + 6;
    }
    radius = std::max(radius, q);
    const QPointF d = *at - scenePoint;
    return std::hypot(d.x(), d.y()) <= radius ? candidate : -1;
}

} // namespace graph
