#pragma once
// The graph canvas's painter: one frame of the laid-out graph under the camera. It decides
// which edges are drawn (all up to 1,000, else 500 with the focus's and the path's first) and in
// which of the four styles, each node's level of detail by zoom, its entrance and dimming alpha,
// the halos, the labels and the hover card, and hands every pass to a GraphPaintTarget. It keeps
// its mark buffers between frames, so a frame allocates nothing once they have grown.

#include "app/features/graph/ui/graph_paint_target.h"

#include <QRectF>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace graph {

struct GraphFrameInputs {
    std::shared_ptr<const GraphSceneModel> model;
    // By node position; NaN for a node without a place.
    std::span<const QPointF> points;
    double zoom = 1;
    QRectF visible;
    int hovered = -1;
    int selected = -1;
    // By node position, 1 for a key the focus keeps bright; empty for none.
    std::span<const std::uint8_t> connected;
    // By node position, 1 for a search match; empty for none.
    std::span<const std::uint8_t> searchMatches;
    // By edge position, 1 for an edge of the highlighted path; empty without a path.
    std::span<const std::uint8_t> pathEdges;
    GraphFrameColors colors;
    double entrance = 1;
    double dim = 0;
};

// How a node is drawn at a zoom in a graph of `nodeCount` nodes.
[[nodiscard]] NodeDetail nodeDetailAt(double zoom, int nodeCount);
// The node at list position `index` of `count`, `entrance` of the way through the entrance.
[[nodiscard]] double entranceAlpha(int index, int count, double entrance);

class GraphCanvasPainter final {
public:
    void paint(const GraphFrameInputs &inputs, GraphPaintTarget &target);

    // The edges the last frame chose to draw (before culling), by edge position.
    [[nodiscard]] const std::vector<int> &chosenEdges() const { return m_chosen; }

private:
    void chooseEdges(const GraphFrameInputs &inputs, int focus);
    void edgePass(const GraphFrameInputs &inputs, int focus, double k, GraphPaintTarget &target);
    void nodePass(const GraphFrameInputs &inputs, double k, GraphPaintTarget &target);

    std::vector<int> m_chosen;
    std::vector<std::uint8_t> m_inSet;
    std::vector<EdgeMark> m_edges;
    std::vector<EdgeLabelMark> m_edgeLabels;
    std::vector<NodeMark> m_nodes;
    std::vector<HaloMark> m_halos;
    std::vector<NodeLabelMark> m_labels;
};

} // namespace graph
