#pragma once
// The graph canvas's pointer: hover, selecting a node by a tap and dragging it, beside the pan
// and zoom of the canvas. One pointer is tracked at a time; a node follows it from the press,
// and a release after more than 18 pixels is a drag (the node is let go and the layout
// reheated), otherwise a tap that selects it. A tap on empty canvas clears the selection only
// when the press did not pan.

#include "app/features/graph/state/graph_node_points.h"
#include "app/features/graph/ui/graph_hit_index.h"

#include <QPointF>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace graph {

class GraphSceneModel;

struct GraphPointerActions {
    // The layout's pin, release and reheat.
    std::function<void(const QString &key, QPointF scenePoint)> drag;
    std::function<void(const QString &key)> release;
    std::function<void()> reheat;
    // The walk controller's selection; none clears it.
    std::function<void(std::optional<QString> key)> select;
    // The canvas shows the new hover, cursor and panning lock.
    std::function<void()> refresh;
    std::function<bool()> hasSelection;
};

enum class GraphCursor { basic, click, grabbing };

class GraphPointerController final {
public:
    static constexpr double kTapSlop = 18;

    GraphPointerController(GraphPointerActions actions, QVariantAnimation *hover);

    // The graph and its places; the index is rebuilt for a new array of places.
    void setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points);
    [[nodiscard]] int hitTest(QPointF scenePoint, double scale) const;

    // True when the press hit a node (the canvas does not pan then).
    bool press(int pointer, QPointF canvasPoint, const QTransform &transform);
    void move(int pointer, QPointF canvasPoint, const QTransform &transform);
    void release(int pointer, bool cancelled);
    // The mouse moving with no button down.
    void hover(QPointF canvasPoint, const QTransform &transform);
    // The pointer left the canvas.
    void leave();
    // The press on empty canvas ended as a tap (it did not pan), or not.
    void tapOnEmpty();
    void tapAbandoned();

    [[nodiscard]] int hoveredNode() const { return m_hovered; }
    [[nodiscard]] std::optional<QString> hoveredKey() const;
    [[nodiscard]] bool isNodePressed() const { return m_pressedNode >= 0; }
    [[nodiscard]] bool downOnEmpty() const { return m_downOnEmpty; }
    [[nodiscard]] GraphCursor cursor() const;
    [[nodiscard]] const GraphHitIndex &index() const { return m_index; }

private:
    void setHovered(int node);
    [[nodiscard]] QString keyOf(int node) const;

    GraphPointerActions m_actions;
    QVariantAnimation *m_hover;
    std::shared_ptr<const GraphSceneModel> m_model;
    NodePoints m_points;
    GraphHitIndex m_index;
    // The press tracker.
    std::optional<int> m_pointer;
    int m_pressedNode = -1;
    QString m_pressedKey;
    QPointF m_down;
    bool m_moved = false;
    int m_hovered = -1;
    bool m_downOnEmpty = false;
};

} // namespace graph
