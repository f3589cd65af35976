/*
 * Turns pointer events on the canvas into node drags, taps and hover. press picks a node and
 * starts the drag, move continues it, and release ends it as a tap or a drag, all reported through
 * the optional actions. One pointer holds a node at a time. Hit tests rely on setScene having
 * supplied the model and places, and canvas points are converted with the transform passed along
 * with them.
 */
#include "app/features/graph/ui/graph_pointer_controller.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/ui/graph_scene_model.h"
#include "toolkit/router/motion.h"

#include <QVariantAnimation>

#include <cmath>

namespace graph {

namespace {

constexpr int kHoverMs = 200;

// The hover animation from where it is to `target`, over its share of 200 ms.
void runHover(QVariantAnimation *hover, double target)
{
    if (!hover)
        return;
    // Before its first start the animation has no valid value and counts as 0.
    const double from = hover->currentValue().isValid() ? hover->currentValue().toDouble() : 0.0;
    hover->stop();
    if (toolkit::motion::reducedMotion()) {
        hover->setStartValue(target);
        hover->setEndValue(target);
        hover->setDuration(1);
        lifecycle::playOrSettle(*hover);
        return;
    }
    hover->setStartValue(from);
    hover->setEndValue(target);
    // The speed stays the same from wherever the last animation stopped: from 0.75 down to 0 takes
    // 150 ms, from 0.4 up to 1 takes 120. The max gives 1 ms when nothing is left to travel.
    hover->setDuration(std::max(1, int(std::lround(kHoverMs * std::abs(target - from)))));
    lifecycle::playOrSettle(*hover);
}

} // namespace

GraphPointerController::GraphPointerController(GraphPointerActions actions, QVariantAnimation *hover)
    : m_actions(std::move(actions)), m_hover(hover)
{
}

void GraphPointerController::setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points)
{
    // Compares with the old model, so it has to run before m_model is replaced. With position 7
    // hovered, a new model of 5 nodes clears the hover, without a refresh or an animation.
    if (model != m_model && m_hovered >= 0 && (!model || m_hovered >= model->nodeCount()))
        m_hovered = -1;
    m_model = std::move(model);
    m_points = points;
    (void)m_index.refresh(points);
}

int GraphPointerController::hitTest(QPointF scenePoint, double scale) const
{
    if (!m_model)
        return -1;
    return hitTestGraphNode(scenePoint, *m_model, m_points, m_index, scale);
}

QString GraphPointerController::keyOf(int node) const
{
    if (!m_model || node < 0 || node >= m_model->nodeCount())
        return {};
    return m_model->graph().nodeKeys()[std::size_t(node)];
}

std::optional<QString> GraphPointerController::hoveredKey() const
{
    if (m_hovered < 0)
        return std::nullopt;
    return keyOf(m_hovered);
}

bool GraphPointerController::press(int pointer, QPointF canvasPoint, const QTransform &transform)
{
    const QPointF scene = scenePointOf(transform, canvasPoint);
    const int node = hitTest(scene, transformScale(transform));
    m_downOnEmpty = node < 0;
    if (node < 0)
        return false;
    // A second pointer on a node is reported as handled but leaves the first one's drag untouched.
    if (m_pointer)
        return true;
    m_pointer = pointer;
    m_pressedNode = node;
    // The key is kept for the whole drag, so move and release name the same node even if setScene
    // brings another numbering meanwhile.
    m_pressedKey = keyOf(node);
    m_down = canvasPoint;
    m_moved = false;
    if (m_actions.refresh)
        m_actions.refresh();
    // The drag starts with the press itself, before any movement; release therefore follows even a
    // plain tap.
    if (m_actions.drag)
        m_actions.drag(m_pressedKey, scene);
    return true;
}

void GraphPointerController::move(int pointer, QPointF canvasPoint, const QTransform &transform)
{
    if (!m_pointer || *m_pointer != pointer || m_pressedNode < 0)
        return;
    // Once past the slop the press stays a drag, even if the pointer returns to where it started.
    // The distance is in canvas units, so zoom doesn't change it.
    if (!m_moved) {
        const QPointF d = canvasPoint - m_down;
        m_moved = std::hypot(d.x(), d.y()) > kTapSlop;
    }
    if (m_actions.drag)
        m_actions.drag(m_pressedKey, scenePointOf(transform, canvasPoint));
}

void GraphPointerController::release(int pointer, bool cancelled)
{
    if (!m_pointer || *m_pointer != pointer)
        return;
    // What the actions need is copied and the press cleared first, so an action that asks for the
    // cursor or starts a new press finds no node held.
    const QString key = m_pressedKey;
    const bool moved = m_moved;
    const bool tap = !cancelled && !moved;
    m_pointer.reset();
    m_pressedNode = -1;
    m_pressedKey.clear();
    m_moved = false;
    if (m_actions.release)
        m_actions.release(key);
    // A drag that was cancelled after moving reheats too; a still press doesn't.
    if (moved && m_actions.reheat)
        m_actions.reheat();
    if (tap) {
        if (m_actions.select)
            m_actions.select(key);
    } else if (m_actions.refresh) {
        m_actions.refresh();
    }
}

void GraphPointerController::setHovered(int node)
{
    if (node == m_hovered)
        return;
    const bool was = m_hovered >= 0;
    m_hovered = node;
    if (m_actions.refresh)
        m_actions.refresh();
    const bool is = node >= 0;
    // Going from one node to another only refreshes; the animation runs when hover begins or ends.
    if (was != is)
        runHover(m_hover, is ? 1.0 : 0.0);
}

void GraphPointerController::hover(QPointF canvasPoint, const QTransform &transform)
{
    setHovered(hitTest(scenePointOf(transform, canvasPoint), transformScale(transform)));
}

void GraphPointerController::leave()
{
    setHovered(-1);
}

void GraphPointerController::tapOnEmpty()
{
    if (!m_downOnEmpty)
        return;
    // Each press on empty space allows one tap, so a repeated call does nothing until the next
    // such press.
    m_downOnEmpty = false;
    if (m_actions.hasSelection && m_actions.hasSelection() && m_actions.select)
        m_actions.select(std::nullopt);
}

void GraphPointerController::tapAbandoned()
{
    m_downOnEmpty = false;
}

GraphCursor GraphPointerController::cursor() const
{
    // A held node wins over hover, so the cursor stays grabbing while the pointer is off the node.
    if (m_pressedNode >= 0)
        return GraphCursor::grabbing;
    if (m_hovered >= 0)
        return GraphCursor::click;
    return GraphCursor::basic;
}

} // namespace graph
