#pragma once
// Which node lies under the pointer: the layout's quadtree over the places of the current layout
// snapshot, rebuilt once per new array of places, and the hit test over it. The pointer always
// has a target of at least 22 screen pixels round a node's centre, and the drawn disc plus 6
// scene units when zoomed in.

#include "app/features/graph/state/graph_node_points.h"

#include <QPointF>

#include <memory>

namespace graph {

class GraphSceneModel;

class GraphHitIndex final {
public:
    GraphHitIndex();
    ~GraphHitIndex();
    GraphHitIndex(const GraphHitIndex &) = delete;
    GraphHitIndex &operator=(const GraphHitIndex &) = delete;

    // Rebuilds over the places unless they are empty or the ones it was built from. True when
    // it rebuilt.
    bool refresh(const NodePoints &points);
    [[nodiscard]] bool isBuilt() const;
    [[nodiscard]] const NodePoints &points() const { return m_points; }
    // The node position nearest to the point closer than the radius, or -1.
    [[nodiscard]] int nearest(QPointF point, double radius) const;

private:
    struct Tree;
    NodePoints m_points;
    std::unique_ptr<Tree> m_tree;
};

// The node hit at a scene point at the camera's scale, or -1: the nearest node within
// max(22 ÷ scale, 70) scene units, hit within its radius plus 6 (at least 22 ÷ scale).
[[nodiscard]] int hitTestGraphNode(QPointF scenePoint, const GraphSceneModel &model, const NodePoints &points,
                                   const GraphHitIndex &index, double scale);

} // namespace graph
