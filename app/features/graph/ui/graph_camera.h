#pragma once
// The graph canvas's camera: the transformation from scene to canvas, the moments it fits the
// whole graph into view (when a run's first places appear and once more when it settles, again
// on resize only after that, and "Fit all"), and its 350 ms animated moves. Fits that wait for
// the end of the frame do nothing once the camera is disposed.

#include "app/features/graph/state/graph_node_points.h"

#include <QObject>
#include <QSizeF>
#include <QTransform>

#include <optional>

class QVariantAnimation;

namespace graph {

class GraphCamera final : public QObject {
    Q_OBJECT
public:
    explicit GraphCamera(QObject *parent = nullptr);
    ~GraphCamera() override;

    [[nodiscard]] const QTransform &transform() const { return m_transform; }
    // Set at once (the user's pan and zoom, an automatic fit).
    void setTransform(const QTransform &transform);

    // The canvas's size less the side panel's width; none before the screen has a size.
    void setViewportSize(std::optional<QSizeF> size) { m_viewport = size; }
    [[nodiscard]] std::optional<QSizeF> viewportSize() const { return m_viewport; }

    // The fit of the places, set at once; false when there is none.
    bool autoFit(const NodePoints &points);
    // A new snapshot: the first places of a run and its settling each fit once, after the frame.
    void onSnapshot(const NodePoints &points, bool settled);
    void refitOnResize(const NodePoints &points);
    void resetFitMarks();
    // "Fit all": the fit, animated.
    void fitAll(const NodePoints &points);
    // Moves so that the scene point sits in the middle of the viewport, at the current scale.
    void centreOn(QPointF scenePoint);
    // The 350 ms move (at once with animations off).
    void animateTo(const QTransform &target);
    void stopAnimation();
    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] bool firstFitMark() const { return m_firstFit; }
    [[nodiscard]] bool settledFitMark() const { return m_settledFit; }

    // The screen has gone: queued fits do nothing.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

signals:
    void transformChanged();

private:
    void queueAutoFit(const NodePoints &points);

    QTransform m_transform;
    std::optional<QSizeF> m_viewport;
    bool m_firstFit = false;
    bool m_settledFit = false;
    bool m_disposed = false;
    QVariantAnimation *m_animation;
    QTransform m_from;
    QTransform m_to;
};

} // namespace graph
