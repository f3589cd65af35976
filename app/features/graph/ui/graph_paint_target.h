#pragma once
// The thin face the canvas painter draws through. The painter decides what a frame shows (which
// edges, in which style, which nodes at which detail and alpha, halos, labels, the hover card)
// and hands each pass over as plain marks in scene units; the raster target turns them into
// batched QPainter calls, a recording target keeps them for tests.

#include "app/features/graph/ui/graph_scene_model.h"

#include <QColor>
#include <QPointF>
#include <QString>

#include <span>

namespace graph {

enum class EdgeStyle : std::uint8_t { inferred, path, focus, plain };

struct EdgeMark {
    int edge = 0;
    QPointF from;
    QPointF to;
    EdgeStyle style = EdgeStyle::plain;
    QColor color;
    // The gradient's end colour of a focus edge.
    QColor toColor;
    double width = 1;
};

struct EdgeLabelMark {
    int edge = 0;
    QPointF centre;
    const QString *text = nullptr;
    QColor textColor;
    QColor fill;
    QColor stroke;
    double inverseScale = 1;
};

enum class NodeDetail : std::uint8_t { dot, smallShape, plain, full };
enum class NodeGlow : std::uint8_t { none, hovered, selected };

struct NodeMark {
    int node = 0;
    QPointF centre;
    // The drawn size of the shape (a circle's radius).
    double size = 0;
    NodeDetail detail = NodeDetail::plain;
    double alpha = 1;
    // The outline's width in scene units.
    double outline = 1;
    bool icon = false;
    // The blurred body under a full node that is selected or hovered.
    NodeGlow glow = NodeGlow::none;
    // The ring at size + 3 round a selected or hovered node.
    bool ring = false;
};

// A blurred circle: a search match's halo or the selection's glow, drawn over the nodes.
struct HaloMark {
    int node = 0;
    QPointF centre;
    double radius = 0;
    QColor color;
    double sigma = 0;
};

struct NodeLabelMark {
    int node = 0;
    // The node's lowest point; the pill hangs 5 screen pixels below it.
    QPointF anchor;
    const QString *text = nullptr;
    bool selected = false;
    double alpha = 1;
    double inverseScale = 1;
};

struct HoverCardMark {
    int node = -1;
    QPointF anchor;
    double inverseScale = 1;
};

struct GraphFrameColors {
    QColor text;
    QColor muted;
    QColor surface;
    QColor background;
    QColor shadow;
    bool isDark = false;
    friend bool operator==(const GraphFrameColors &, const GraphFrameColors &) = default;
};

class GraphPaintTarget {
public:
    virtual ~GraphPaintTarget() = default;

    // Once per frame, before the passes (the text cache's upkeep happens here).
    virtual void begin(const GraphSceneModel &model, const GraphFrameColors &colors, double zoom) = 0;
    virtual void edges(std::span<const EdgeMark> marks) = 0;
    virtual void edgeLabels(std::span<const EdgeLabelMark> marks) = 0;
    virtual void nodes(std::span<const NodeMark> marks) = 0;
    virtual void halos(std::span<const HaloMark> marks) = 0;
    virtual void labels(std::span<const NodeLabelMark> marks) = 0;
    virtual void hoverCard(const HoverCardMark &mark) = 0;
};

} // namespace graph
