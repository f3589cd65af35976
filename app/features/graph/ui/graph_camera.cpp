/*
 * Holds the graph view's transform and announces each change. Snapshots and resizes lead to fits
 * that wait for a frame and then jump, while `fitAll` and `centreOn` glide there through one
 * shared animation. Two marks limit the automatic fits to one for the first points and one for the
 * settled layout, until `resetFitMarks`.
 */
#include "app/features/graph/ui/graph_camera.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/state/tokens.h"
#include "app/features/graph/state/graph_camera_rules.h"
#include "app/features/graph/state/graph_walk_controller.h"

#include <QVariantAnimation>

namespace graph {

namespace {

constexpr std::chrono::milliseconds kCameraMove{350};

} // namespace

GraphCamera::GraphCamera(QObject *parent) : QObject(parent), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(theme::cubicCurve(0.645, 0.045, 0.355, 1.0));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // The animation can report values while stopped; one below 1 would pull the view back
        // towards `m_from`. The end value still passes, so a move settled at once lands on `m_to`.
        if (m_animation->state() == QAbstractAnimation::Stopped && value.toDouble() < 1)
            return;
        m_transform = blendTransforms(m_from, m_to, value.toDouble());
        emit transformChanged();
    });
}

GraphCamera::~GraphCamera() = default;

void GraphCamera::setTransform(const QTransform &transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    emit transformChanged();
}

bool GraphCamera::autoFit(const NodePoints &points)
{
    if (points.isEmpty() || !m_viewport)
        return false;
    const std::optional<QTransform> fit = fitGraphToView(points.points(), *m_viewport);
    if (!fit)
        return false;
    // A running move would overwrite the fitted transform at its next step.
    stopAnimation();
    setTransform(*fit);
    return true;
}

void GraphCamera::queueAutoFit(const NodePoints &points)
{
    // The points are copied, but the viewport is read only when the fit runs. `dispose` may come
    // in between, hence the check.
    lifecycle::afterFrame(this, [this, points] {
        if (!m_disposed)
            (void)autoFit(points);
    });
}

void GraphCamera::onSnapshot(const NodePoints &points, bool settled)
{
    if (points.isEmpty())
        return;
    // A first snapshot that is already settled sets both marks and queues two fits; an empty one
    // uses up neither.
    if (!m_firstFit) {
        m_firstFit = true;
        queueAutoFit(points);
    }
    if (settled && !m_settledFit) {
        m_settledFit = true;
        queueAutoFit(points);
    }
}

void GraphCamera::refitOnResize(const NodePoints &points)
{
    if (!m_settledFit || points.isEmpty())
        return;
    queueAutoFit(points);
}

void GraphCamera::resetFitMarks()
{
    m_firstFit = false;
    m_settledFit = false;
    stopAnimation();
}

void GraphCamera::fitAll(const NodePoints &points)
{
    if (points.isEmpty() || !m_viewport)
        return;
    // Stops a later settled snapshot from queuing its own fit over this one, and lets resizes
    // refit from now on.
    m_settledFit = true;
    if (const std::optional<QTransform> fit = fitGraphToView(points.points(), *m_viewport))
        animateTo(*fit);
}

void GraphCamera::centreOn(QPointF scenePoint)
{
    if (!m_viewport)
        return;
    // The viewport already leaves out the side panel.
    if (const std::optional<QTransform> target = centreOnNodeTarget(scenePoint, *m_viewport, 0, m_transform))
        animateTo(*target);
}

void GraphCamera::animateTo(const QTransform &target)
{
    m_animation->stop();
    // Starting from the current transform lets a new move take over halfway through another
    // without a jump.
    m_from = m_transform;
    m_to = target;
    m_animation->setDuration(int(kCameraMove.count()));
    lifecycle::playOrSettle(*m_animation);
}

void GraphCamera::stopAnimation()
{
    m_animation->stop();
}

bool GraphCamera::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void GraphCamera::dispose()
{
    m_disposed = true;
    m_animation->stop();
}

} // namespace graph
