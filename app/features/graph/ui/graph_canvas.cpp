/*
 * Turns Qt input into camera moves and pointer-controller calls, and turns the stored state into
 * one frame per paint event. The scene, selection, search and path setters resolve keys to indices
 * of the current model and schedule a repaint, so painting does no key lookups. A press goes to
 * the controller first, and a left press becomes a pan only when the controller declines it. The
 * masks follow the model's node and edge order, so a new model has to rebuild them along with the
 * selected index.
 */
#include "app/features/graph/ui/graph_canvas.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/ui/graph_camera.h"
#include "app/features/graph/ui/graph_scene_model.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace graph {

namespace {

// A notch of the wheel zooms by about a fifth.
constexpr double kWheelZoomPerNotch = 0.2;
// A touchpad's pinch (Ctrl with the scroll) zooms by e per this many pixels.
constexpr double kPixelsPerZoomStep = 200;

// One region for assistive tools, named "Connections graph" with its hint; the items are in
// the finder's accessible list.
class GraphCanvasAccessible final : public QAccessibleWidget {
public:
    explicit GraphCanvasAccessible(QWidget *canvas) : QAccessibleWidget(canvas, QAccessible::Grouping) {}
};

// Qt asks installed factories about objects of many classes; null leaves an object to the next
// factory.
QAccessibleInterface *graphCanvasFactory(const QString &, QObject *object)
{
    if (auto *canvas = qobject_cast<GraphCanvas *>(object))
        return new GraphCanvasAccessible(canvas);
    return nullptr;
}

} // namespace

// The controller is created after both animations because it is handed the hover animation. The
// canvas keeps the camera as a plain pointer, so the camera must outlive the canvas's use of it.
GraphCanvas::GraphCanvas(GraphCamera *camera, GraphPointerActions actions, QWidget *parent)
    : QWidget(parent), m_camera(camera), m_entrance(new QVariantAnimation(this)),
      m_hover(new QVariantAnimation(this))
{
    // A static initialiser runs once per process, so further canvases do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(graphCanvasFactory);
        return true;
    }();
    (void)factoryInstalled;
    setAccessibleName(QStringLiteral("Connections graph"));
    setAccessibleDescription(QStringLiteral("Drag to move around, pinch or scroll to zoom, and select an item for "
                                            "details. Use Find an item or Control F for an accessible list."));
    // Without tracking, Qt sends move events only while a button is down, and hovering would not
    // work.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the widget before a paint, so paintEvent has to fill the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    grabGesture(Qt::PinchGesture);

    m_entrance->setStartValue(0.0);
    m_entrance->setEndValue(1.0);
    m_entrance->setDuration(int(kEntrance.count()));
    // Settled until the first run starts it.
    m_entrance->setCurrentTime(m_entrance->duration());
    connect(m_entrance, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Both ends at 0 keep the dim at nothing until the hover animation is given other values.
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(0.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this] { update(); });

    // The caller's callback is moved out before the action is replaced, so the new lambda calls
    // the old callback and not itself. The canvas refreshes its mask and cursor first, so the
    // caller sees them up to date.
    std::function<void()> refresh = std::move(actions.refresh);
    actions.refresh = [this, refresh] {
        refreshPointer();
        if (refresh)
            refresh();
    };
    m_pointer = std::make_unique<GraphPointerController>(std::move(actions), m_hover);
    connect(m_camera, &GraphCamera::transformChanged, this, [this] {
        // The node under a still mouse changes as the view moves under it.
        update();
    });
    m_colors = readColors();
}

GraphCanvas::~GraphCanvas() = default;

GraphFrameColors GraphCanvas::readColors() const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Theme *shown = theme::themeOf(this);
    return {colors.text, colors.textMuted, colors.surface, colors.background, colors.shadowColor,
            shown ? shown->isDark() : false};
}

// Gives the node's index in the current model, or -1 for no key, no model or an unknown key. An
// exact key match wins over the broader nodeForKey lookup.
int GraphCanvas::indexOf(const std::optional<QString> &key) const
{
    if (!key || !m_model)
        return -1;
    if (const std::optional<qsizetype> exact = m_model->graph().indexOfKey(*key))
        return int(*exact);
    // The subtraction gives an index only because the node pointer points into the array that
    // nodes() returns.
    if (const GraphNode *node = m_model->graph().nodeForKey(*key))
        return int(node - m_model->graph().nodes().data());
    return -1;
}

// Compares by object identity, not content. New points alone, as during a running layout, keep the
// masks, since those depend on the model's order and not on places.
void GraphCanvas::setScene(std::shared_ptr<const GraphSceneModel> model, const NodePoints &points)
{
    const bool newModel = model != m_model;
    const bool newPoints = !points.isSameObject(m_points);
    if (!newModel && !newPoints)
        return;
    m_model = std::move(model);
    m_points = points;
    // The controller gets the scene before the masks are rebuilt, because rebuildConnected asks it
    // for the hovered index.
    m_pointer->setScene(m_model, m_points);
    if (newModel) {
        m_selected = indexOf(m_selectedKey);
        rebuildMasks();
    }
    update();
}

void GraphCanvas::setSelectedKey(const std::optional<QString> &key)
{
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    m_selected = indexOf(key);
    rebuildConnected();
    update();
}

void GraphCanvas::setSearchMatches(const QSet<QString> &keys)
{
    if (keys == m_searchKeys)
        return;
    m_searchKeys = keys;
    rebuildMasks();
    update();
}

void GraphCanvas::setPathPairs(const QSet<QString> &pairs)
{
    if (pairs == m_pathPairs)
        return;
    m_pathPairs = pairs;
    rebuildMasks();
    update();
}

// An empty key set leaves its mask empty rather than full of zeros; the painter reads an empty
// path mask as no path at all.
void GraphCanvas::rebuildMasks()
{
    m_matches.clear();
    m_path.clear();
    if (m_model) {
        if (!m_searchKeys.isEmpty()) {
            m_matches.assign(std::size_t(m_model->nodeCount()), 0);
            const std::span<const QString> keys = m_model->graph().nodeKeys();
            for (std::size_t i = 0; i < keys.size(); ++i)
                m_matches[i] = m_searchKeys.contains(keys[i]) ? 1 : 0;
        }
        if (!m_pathPairs.isEmpty()) {
            const std::vector<GraphEdgeLook> &edges = m_model->edges();
            m_path.assign(edges.size(), 0);
            for (std::size_t i = 0; i < edges.size(); ++i)
                m_path[i] = m_pathPairs.contains(edges[i].pairKey) ? 1 : 0;
        }
    }
    // The focus is -1 or higher, so -2 matches none and forces rebuildConnected past its early
    // return. Without it, the mask of the old model would stay when the focus index happens to be
    // the same.
    m_connectedFor = -2;
    rebuildConnected();
}

// The hovered node takes precedence over the selected one, the same choice the painter makes. The
// result is kept per focus, so pointer refreshes over one node do not scan the edges again. With
// node 3 in focus and edges 3-5 and 7-3, nodes 3, 5 and 7 are marked.
void GraphCanvas::rebuildConnected()
{
    const int focus = m_pointer->hoveredNode() >= 0 ? m_pointer->hoveredNode() : m_selected;
    if (focus == m_connectedFor)
        return;
    m_connectedFor = focus;
    m_connected.clear();
    if (focus < 0 || !m_model || focus >= m_model->nodeCount())
        return;
    // The key and every key it shares an edge with in the graph shown.
    m_connected.assign(std::size_t(m_model->nodeCount()), 0);
    m_connected[std::size_t(focus)] = 1;
    for (const GraphEdgeLook &edge : m_model->edges()) {
        if (edge.source == focus && edge.target >= 0)
            m_connected[std::size_t(edge.target)] = 1;
        else if (edge.target == focus && edge.source >= 0)
            m_connected[std::size_t(edge.source)] = 1;
    }
}

void GraphCanvas::restartEntrance()
{
    // Starting an animation that is already running does nothing in Qt, so a run that begins
    // during an entrance needs the stop to come in from 0 again.
    m_entrance->stop();
    lifecycle::playOrSettle(*m_entrance);
}

// With no valid value the nodes count as fully in, so they are not hidden; dimProgress falls back
// to 0, which dims nothing.
double GraphCanvas::entranceProgress() const
{
    return m_entrance->currentValue().isValid() ? m_entrance->currentValue().toDouble() : 1.0;
}

double GraphCanvas::dimProgress() const
{
    return m_hover->currentValue().isValid() ? m_hover->currentValue().toDouble() : 0.0;
}

QRectF GraphCanvas::visibleRect() const
{
    return visibleSceneRect(m_camera->transform(), QSizeF(size()));
}

QSizeF GraphCanvas::sceneSize() const
{
    return graphSceneSize(m_points.points());
}

GraphFrameInputs GraphCanvas::frameInputs() const
{
    GraphFrameInputs inputs;
    inputs.model = m_model;
    inputs.points = m_points.points();
    inputs.zoom = transformScale(m_camera->transform());
    inputs.visible = visibleRect();
    inputs.hovered = m_pointer->hoveredNode();
    inputs.selected = m_selected;
    inputs.connected = m_connected;
    inputs.searchMatches = m_matches;
    inputs.pathEdges = m_path;
    inputs.colors = m_colors;
    inputs.entrance = entranceProgress();
    inputs.dim = dimProgress();
    return inputs;
}

void GraphCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colors.background);
    m_backgroundShown = m_colors.background;
    ++m_paints;
    if (!m_model)
        return;
    m_target.setPainter(&painter, m_camera->transform(), devicePixelRatioF());
    m_painter.paint(frameInputs(), m_target);
    // The painter lives on this call's stack, so the target must let go of it before the function
    // returns.
    m_target.setPainter(nullptr, {}, 1);
}

// Runs through the wrapped refresh action. The connected mask is rebuilt before the repaint and
// the signal, so both see the new focus.
void GraphCanvas::refreshPointer()
{
    rebuildConnected();
    switch (m_pointer->cursor()) {
    case GraphCursor::grabbing:
        setCursor(Qt::ClosedHandCursor);
        break;
    case GraphCursor::click:
        setCursor(Qt::PointingHandCursor);
        break;
    case GraphCursor::basic:
        unsetCursor();
        break;
    }
    update();
    emit pointerChanged();
}

// The button's value serves as the pointer's id for the controller. A press it takes clears any
// pan; otherwise the left button stops a running camera move and starts a possible pan, which is
// still a tap until it travels far enough.
void GraphCanvas::mousePressEvent(QMouseEvent *event)
{
    const int pointer = int(event->button());
    if (m_pointer->isNodePressed()) {
        // One pointer at a time; the press of another button is not a second drag.
        (void)m_pointer->press(pointer, event->position(), m_camera->transform());
        event->accept();
        return;
    }
    if (m_pointer->press(pointer, event->position(), m_camera->transform())) {
        m_panFrom.reset();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_camera->stopAnimation();
        m_panFrom = event->position();
        m_panPress = event->position();
        m_panned = false;
    }
    event->accept();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pointer->isNodePressed()) {
        // A move event does not name the button that started the press, so the move is sent under
        // each of the three ids.
        m_pointer->move(int(Qt::LeftButton), event->position(), m_camera->transform());
        for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
            m_pointer->move(int(button), event->position(), m_camera->transform());
        return;
    }
    if (m_panFrom) {
        const QPointF delta = event->position() - *m_panFrom;
        if (!m_panned) {
            // Until the drag distance is reached, m_panFrom stays at the press point. With a
            // threshold of 10, a move to 6 pixels does nothing and the next one to 12 pans by the
            // full 12, so the scene point stays under the pointer.
            const QPointF total = event->position() - m_panPress;
            if (std::hypot(total.x(), total.y()) < QApplication::startDragDistance())
                return;
            m_panned = true;
        }
        m_panFrom = event->position();
        // QTransform products apply the left side first, so the shift is added in canvas pixels
        // after scaling and does not depend on the zoom.
        m_camera->setTransform(m_camera->transform() * QTransform::fromTranslate(delta.x(), delta.y()));
        return;
    }
    if (event->buttons() == Qt::NoButton)
        m_pointer->hover(event->position(), m_camera->transform());
}

void GraphCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pointer->isNodePressed()) {
        m_pointer->release(int(event->button()), false);
        return;
    }
    // A press that never became a pan is a tap on empty canvas. Hovering was suspended while the
    // button was down, so it is worked out again here.
    if (m_panFrom && event->button() == Qt::LeftButton) {
        m_panFrom.reset();
        if (m_panned)
            m_pointer->tapAbandoned();
        else
            m_pointer->tapOnEmpty();
        m_pointer->hover(event->position(), m_camera->transform());
    }
}

// Releases under all three ids, flagged as cancelled, because the canvas does not record which
// button holds the node. It does nothing when no press is under way.
void GraphCanvas::cancelPointer()
{
    if (m_pointer->isNodePressed())
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            m_pointer->release(int(button), true);
    if (m_panFrom) {
        m_panFrom.reset();
        m_pointer->tapAbandoned();
    }
}

void GraphCanvas::wheelEvent(QWheelEvent *event)
{
    // A scroll phase or a pixel delta marks a touchpad; a plain wheel reports only angle steps.
    const bool touchpad = event->phase() != Qt::NoScrollPhase || !event->pixelDelta().isNull();
    // A running animated move would overwrite the user's change on its next tick.
    m_camera->stopAnimation();
    if (touchpad && !(event->modifiers() & Qt::ControlModifier)) {
        // Two fingers on a touchpad move the view.
        const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
        m_camera->setTransform(m_camera->transform() * QTransform::fromTranslate(delta.x(), delta.y()));
    } else {
        // A notch is 120 units of angleDelta, so one notch up gives exp(0.2), about 1.22. The
        // exponential makes equal steps in and out cancel: 1.22 times exp(-0.2) is 1 again.
        const double steps = touchpad ? event->pixelDelta().y() / kPixelsPerZoomStep
                                      : event->angleDelta().y() / 120.0 * kWheelZoomPerNotch;
        m_camera->setTransform(zoomedAbout(m_camera->transform(), event->position(), std::exp(steps)));
    }
    // The view moved under a mouse that may be still, so no move event would update the hovered
    // node.
    m_pointer->hover(event->position(), m_camera->transform());
    event->accept();
}

bool GraphCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            m_camera->stopAnimation();
            // The native gesture reports a change in scale, so a value of 0.1 becomes a factor of
            // 1.1.
            m_camera->setTransform(zoomedAbout(m_camera->transform(), gesture->position(), 1 + gesture->value()));
            return true;
        }
    }
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            m_camera->stopAnimation();
            // scaleFactor is the change since the last pinch event, so it multiplies the current
            // transformation. The centre comes in screen coordinates and has to be mapped to the
            // canvas.
            m_camera->setTransform(zoomedAbout(m_camera->transform(), mapFromGlobal(pinch->centerPoint()),
                                               pinch->scaleFactor()));
            gestures->accept(pinch);
            return true;
        }
    }
    // The release may go to another window, so a held press ends now. The event still goes on to
    // QWidget.
    if (event->type() == QEvent::WindowDeactivate)
        cancelPointer();
    return QWidget::event(event);
}

void GraphCanvas::leaveEvent(QEvent *event)
{
    // A held node keeps its press when the pointer leaves the canvas.
    if (!m_pointer->isNodePressed())
        m_pointer->leave();
    QWidget::leaveEvent(event);
}

void GraphCanvas::hideEvent(QHideEvent *event)
{
    cancelPointer();
    QWidget::hideEvent(event);
}

void GraphCanvas::changeEvent(QEvent *event)
{
    // Style and palette events also arrive when none of these colours differ, so only a real
    // difference repaints.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        const GraphFrameColors colors = readColors();
        // The background is part of the frame too.
        if (!(colors == m_colors)) {
            m_colors = colors;
            update();
        }
    }
    QWidget::changeEvent(event);
}

} // namespace graph
