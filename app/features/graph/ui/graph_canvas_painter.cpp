/*
 * Turns one frame's inputs into lists of marks and hands them to a paint target; it draws nothing
 * itself. Edges are chosen, culled and styled first, then nodes with their halos and labels, and
 * the hover card comes last. Marks are in scene coordinates, and the factor k converts screen
 * pixels to scene units so that outlines and text keep their size over most of the zoom range. The
 * mark lists are members cleared on each use, which spares allocations from frame to frame.
 */
#include "app/features/graph/ui/graph_canvas_painter.h"

#include "app/features/graph/ui/graph_colors.h"

#include "app/features/graph/state/graph_node_points.h"

#include <QEasingCurve>

#include <algorithm>
#include <array>
#include <cmath>

namespace graph {

namespace {

// A graph of exactly 1000 edges is drawn whole; from 1001 on, the choice is cut to about 500.
constexpr std::size_t kAllEdgesUpTo = 1000;
constexpr std::size_t kCappedEdges = 500;

// The cubic Bézier (0, 0, 0.58, 1) read from a table: a frame of the entrance reads it once
// per node.
double easeOut(double t)
{
    constexpr int kSteps = 1024;
    static const std::array<float, kSteps + 1> table = [] {
        std::array<float, kSteps + 1> values{};
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        for (int i = 0; i <= kSteps; ++i)
            values[std::size_t(i)] = float(curve.valueForProgress(double(i) / kSteps));
        return values;
    }();
    // The index stops at 1023 so that the entry after it exists: t = 1 gives i = 1023 and f = 1,
    // which reads the last entry, 1024.
    const double at = std::clamp(t, 0.0, 1.0) * kSteps;
    const int i = std::min(int(at), kSteps - 1);
    const double f = at - i;
    return table[std::size_t(i)] + (table[std::size_t(i) + 1] - table[std::size_t(i)]) * f;
}

bool inside(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// Whether the segment crosses the rectangle (slab clipping).
bool segmentCrosses(const QRectF &r, QPointF a, QPointF b)
{
    // t0 and t1 bound the part of the segment still inside, as fractions of its length. For x from
    // 0 to 10 and a segment from (-10, 5) to (30, 5), the left side raises t0 to 0.25 and the
    // right side lowers t1 to 0.5, so it crosses.
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const auto clip = [&](double p, double q) {
        // The segment runs parallel to this side, so it is either wholly on the inner half or
        // wholly out; this also avoids dividing by zero.
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return clip(-dx, a.x() - r.left()) && clip(dx, r.right() - a.x()) && clip(-dy, a.y() - r.top())
           && clip(dy, r.bottom() - a.y()) && t0 <= t1;
}

struct TierLook {
    double lightAlpha;
    double darkAlpha;
    double thickness;
};

TierLook tierLook(models::EdgeTier tier)
{
    switch (tier) {
    case models::EdgeTier::primary:
        return {0.5, 0.55, 1.4};
    case models::EdgeTier::secondary:
        return {0.42, 0.46, 0.9};
    case models::EdgeTier::weak:
        break;
    }
    // The weak tier, and any value outside the enum's cases, ends up here.
    return {0.34, 0.37, 0.7};
}

// Thins edges in steps as the view zooms out. At zoom 0.5, k is 2 and the unit 1.6 scene units, or
// 0.8 pixels on screen. Each bound belongs to the thinner step, so exactly 0.8 gives k * 0.8.
double edgeUnit(double zoom, double k)
{
    if (zoom > 0.8)
        return k;
    if (zoom > 0.4)
        return k * 0.8;
    if (zoom > 0.2)
        return k * 0.5;
    return k * 0.3;
}

// Masks may be empty or shorter than the index, and an index may be -1; all of these count as
// unmarked.
bool marked(std::span<const std::uint8_t> marks, int i)
{
    return i >= 0 && std::size_t(i) < marks.size() && marks[std::size_t(i)];
}

} // namespace

NodeDetail nodeDetailAt(double zoom, int nodeCount)
{
    if (zoom < 0.2)
        return NodeDetail::dot;
    if (zoom < 0.4)
        return NodeDetail::smallShape;
    if (zoom >= 0.8 || nodeCount <= 30)
        return NodeDetail::full;
    return NodeDetail::plain;
}

double entranceAlpha(int index, int count, double entrance)
{
    if (entrance >= 1 || count <= 0)
        return 1;
    // Later nodes come in first, each over 0.3 of the entrance. Of 10 nodes, the last runs from 0
    // to 0.3 and the first from 0.63 to 0.93. The delay stays under 0.7, so every node is in by
    // the end.
    const double stagger = double(count - index - 1) / count * 0.7;
    return easeOut(std::clamp((entrance - stagger) / 0.3, 0.0, 1.0));
}

void GraphCanvasPainter::paint(const GraphFrameInputs &inputs, GraphPaintTarget &target)
{
    if (!inputs.model)
        return;
    // One screen pixel in scene units. The clamp stops it at 4, so below zoom 0.25 marks shrink
    // with the view: at 0.1 one unit of k is 0.4 pixels.
    const double k = 1 / std::clamp(inputs.zoom, 0.25, 5.0);
    const int focus = inputs.hovered >= 0 ? inputs.hovered : inputs.selected;
    target.begin(*inputs.model, inputs.colors, inputs.zoom);
    m_chosen.clear();
    // Below this zoom edges are left out entirely, and m_chosen stays empty.
    if (inputs.zoom >= 0.1) {
        chooseEdges(inputs, focus);
        edgePass(inputs, focus, k, target);
    }
    nodePass(inputs, k, target);
}

// Appends to m_chosen, which the caller has cleared. The choice ignores the visible area, so
// panning does not change which edges are shown.
void GraphCanvasPainter::chooseEdges(const GraphFrameInputs &inputs, int focus)
{
    const std::vector<GraphEdgeLook> &edges = inputs.model->edges();
    const std::size_t count = edges.size();
    if (count <= kAllEdgesUpTo) {
        for (std::size_t i = 0; i < count; ++i)
            m_chosen.push_back(int(i));
        return;
    }
    m_inSet.assign(count, 0);
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const GraphEdgeLook &e = edges[i];
        // Edges at the focus or on the path are taken whatever their number, even past the cap.
        // The rest fill up from the front: with 40 taken here, 460 more follow; with 620 taken,
        // none do.
        if ((focus >= 0 && (e.source == focus || e.target == focus)) || marked(inputs.pathEdges, int(i))) {
            m_inSet[i] = 1;
            ++taken;
        }
    }
    for (std::size_t i = 0; i < count && taken < kCappedEdges; ++i)
        if (!m_inSet[i]) {
            m_inSet[i] = 1;
            ++taken;
        }
    // Collecting in index order keeps the drawing order the same whichever step took an edge.
    for (std::size_t i = 0; i < count; ++i)
        if (m_inSet[i])
            m_chosen.push_back(int(i));
}

void GraphCanvasPainter::edgePass(const GraphFrameInputs &inputs, int focus, double k, GraphPaintTarget &target)
{
    m_edges.clear();
    m_edgeLabels.clear();
    const GraphSceneModel &model = *inputs.model;
    const std::vector<GraphEdgeLook> &edges = model.edges();
    const std::vector<GraphNodeLook> &nodes = model.nodes();
    const QRectF area = inputs.visible.adjusted(-50, -50, 50, 50);
    const double w0 = edgeUnit(inputs.zoom, k);
    const bool dark = inputs.colors.isDark;
    const bool anyPath = !inputs.pathEdges.empty();
    for (const int i : m_chosen) {
        const GraphEdgeLook &e = edges[std::size_t(i)];
        // There may be fewer points than nodes, and an edge end may be missing, so both indices
        // are checked before use.
        if (e.source < 0 || e.target < 0 || std::size_t(e.source) >= inputs.points.size()
            || std::size_t(e.target) >= inputs.points.size())
            continue;
        const QPointF a = inputs.points[std::size_t(e.source)];
        const QPointF b = inputs.points[std::size_t(e.target)];
        if (!NodePoints::isPlaced(a) || !NodePoints::isPlaced(b))
            continue;
        // The segment test catches long edges that cross the view with both ends outside it.
        if (!inside(area, a) && !inside(area, b) && !segmentCrosses(area, a, b))
            continue;
        const bool onPath = anyPath && marked(inputs.pathEdges, i);
        // A path edge counts as touching, so it is not dimmed and can carry a label. Edge dimming
        // applies at once, while nodes follow the animated dim.
        const bool touches = onPath || (focus >= 0 && (e.source == focus || e.target == focus));
        const bool dimmed = focus >= 0 && !touches;
        EdgeMark mark;
        mark.edge = i;
        mark.from = a;
        mark.to = b;
        // Inferred is tested first, so such an edge keeps its own style even on the path or at the
        // focus. Dimmed, its alpha is 0.5 * 0.45 = 0.225.
        if (e.inferred) {
            if (std::hypot(b.x() - a.x(), b.y() - a.y()) < 1)
                continue;
            mark.style = EdgeStyle::inferred;
            mark.color = withAlpha(inputs.colors.text, (touches ? 0.7 : 0.5) * (dimmed ? 0.45 : 1));
            mark.width = (touches ? 1.4 : 1) * w0;
        } else if (onPath) {
            mark.style = EdgeStyle::path;
            mark.color = withAlpha(nodes[std::size_t(e.source)].kindColor, 0.9);
            mark.width = 3 * w0;
        } else if (touches) {
            mark.style = EdgeStyle::focus;
            mark.color = withAlpha(nodes[std::size_t(e.source)].kindColor, 0.8);
            mark.toColor = withAlpha(nodes[std::size_t(e.target)].kindColor, 0.8);
            mark.width = 2.5 * w0;
        } else {
            const TierLook tier = tierLook(e.tier);
            mark.style = EdgeStyle::plain;
            mark.color = withAlpha(inputs.colors.text, (dark ? tier.darkAlpha : tier.lightAlpha) * (dimmed ? 0.35 : 1));
            mark.width = (tier.thickness + 0.5 * e.relevance) * w0;
        }
        m_edges.push_back(mark);
        if (touches && inputs.zoom > 0.8 && !e.label.isEmpty())
            m_edgeLabels.push_back({i, (a + b) / 2, &e.label, withAlpha(inputs.colors.muted, 0.8),
                                    withAlpha(inputs.colors.surface, 0.85), withAlpha(inputs.colors.muted, 0.15), k});
    }
    target.edges(m_edges);
    if (!m_edgeLabels.empty())
        target.edgeLabels(m_edgeLabels);
}

void GraphCanvasPainter::nodePass(const GraphFrameInputs &inputs, double k, GraphPaintTarget &target)
{
    m_nodes.clear();
    m_halos.clear();
    m_labels.clear();
    const GraphSceneModel &model = *inputs.model;
    const std::vector<GraphNodeLook> &nodes = model.nodes();
    const int n = model.nodeCount();
    const double zoom = inputs.zoom;
    const NodeDetail detail = nodeDetailAt(zoom, n);
    const bool anyFocus = inputs.hovered >= 0 || inputs.selected >= 0;
    // At full dim a node keeps 0.12 of its alpha.
    const double dimFactor = 1 - 0.88 * inputs.dim;
    const double labelZoom = n > 30 ? 1 : 0.65;
    const std::size_t placed = std::min(inputs.points.size(), nodes.size());
    for (std::size_t j = 0; j < placed; ++j) {
        const QPointF p = inputs.points[j];
        if (!NodePoints::isPlaced(p))
            continue;
        const GraphNodeLook &look = nodes[j];
        const double r = look.radius;
        // Positions are node centres; the extra 60 units keep nodes whose label or halo may still
        // reach into the view.
        const double margin = r + 60;
        if (p.x() < inputs.visible.left() - margin || p.x() > inputs.visible.right() + margin
            || p.y() < inputs.visible.top() - margin || p.y() > inputs.visible.bottom() + margin)
            continue;
        double alpha = entranceAlpha(int(j), n, inputs.entrance);
        if (alpha <= 0)
            continue;
        const int node = int(j);
        const bool selected = node == inputs.selected;
        const bool hovered = node == inputs.hovered;
        if (anyFocus && !selected && !hovered && !marked(inputs.connected, node))
            alpha *= dimFactor;
        NodeMark mark;
        mark.node = node;
        mark.centre = p;
        mark.detail = detail;
        mark.alpha = alpha;
        mark.outline = k;
        switch (detail) {
        case NodeDetail::dot:
            // Dots appear only below zoom 0.2, where k is held at 4, so the size is 12 scene
            // units.
            mark.size = 3 * k;
            break;
        case NodeDetail::smallShape:
            mark.size = 0.7 * r;
            break;
        case NodeDetail::plain:
        case NodeDetail::full:
            mark.size = r;
            // The icon needs at least 6 pixels on screen: radius 20 and scale 0.5 give 7.5 at zoom
            // 0.75 but only 5 at 0.5.
            mark.icon = zoom * r * look.iconScale >= 6;
            mark.ring = selected || hovered;
            if (detail == NodeDetail::full) {
                mark.glow = selected ? NodeGlow::selected : hovered ? NodeGlow::hovered : NodeGlow::none;
                // A node that is only hovered gets no label here, since the hover card stands for
                // it; the selected one is labelled at any zoom with full detail.
                if (selected || (!hovered && zoom > labelZoom))
                    m_labels.push_back({node, QPointF(p.x(), p.y() + r), &look.label, selected, alpha, k});
            }
            break;
        }
        m_nodes.push_back(mark);
        // Search halos show at every zoom level, and a selected match gets both halos.
        if (marked(inputs.searchMatches, node))
            m_halos.push_back({node, p, r + 8, withAlpha(look.color, 0.28), 12});
        if (selected && zoom >= 0.4)
            m_halos.push_back({node, p, r + 4, withAlpha(look.color, 0.15), 8});
    }
    target.nodes(m_nodes);
    if (!m_halos.empty())
        target.halos(m_halos);
    if (!m_labels.empty())
        target.labels(m_labels);
    // The card does not depend on culling or the entrance, so the index and place are checked
    // again. At zoom 2 its gap of 14 * k is 7 scene units, or 14 pixels.
    if (inputs.hovered >= 0 && std::size_t(inputs.hovered) < placed
        && NodePoints::isPlaced(inputs.points[std::size_t(inputs.hovered)])) {
        const QPointF p = inputs.points[std::size_t(inputs.hovered)];
        target.hoverCard({inputs.hovered, QPointF(p.x(), p.y() + nodes[std::size_t(inputs.hovered)].radius + 14 * k), k});
    }
}

} // namespace graph
