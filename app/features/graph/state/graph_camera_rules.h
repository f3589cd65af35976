#pragma once
// The arithmetic of the graph canvas's camera: the transformation from scene to screen (a
// uniform scale and a translation), the fit that shows every node, zooming about a point, the
// scene rectangle under the canvas, the scene's size, and the minimap's mapping. All pure.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <span>

namespace graph {

inline constexpr double kGraphMinZoom = 0.02;
inline constexpr double kGraphMaxZoom = 5;

// The transformation's largest axis scale.
[[nodiscard]] double transformScale(const QTransform &transform);

// The scene rectangle under a canvas of `size`: the inverse transformation (the identity when it
// cannot be inverted) of the canvas's corners.
[[nodiscard]] QRectF visibleSceneRect(const QTransform &transform, const QSizeF &size);
// The scene point under a canvas point (the identity when the transformation cannot be inverted).
[[nodiscard]] QPointF scenePointOf(const QTransform &transform, QPointF canvasPoint);

// The transformation that shows every placed point (NaN points have no place) in a viewport:
// the points' bounds grown by 200 each way, at 0.9 of the scale that fits (0.5 when that is not
// a number above 0), held to 0.02 … 5 and centred. None without points, without a viewport or
// when the translation is not finite.
[[nodiscard]] std::optional<QTransform> fitGraphToView(std::span<const QPointF> points, const QSizeF &viewport);

// The transformation scaled by `factor` about a canvas point, the scale held to 0.02 … 5.
[[nodiscard]] QTransform zoomedAbout(const QTransform &transform, QPointF canvasPoint, double factor);

// The camera's blend of two transformations at t (every matrix entry in a straight line).
[[nodiscard]] QTransform blendTransforms(const QTransform &from, const QTransform &to, double t);

// The scene the canvas moves: at least 2000 each way, the square root of the number of places
// times 100, or the places' extent plus 800.
[[nodiscard]] QSizeF graphSceneSize(std::span<const QPointF> points);

// The minimap's world: the places' bounds grown by 50 each way; the empty rectangle at the
// origin without places.
[[nodiscard]] QRectF minimapBoundsOf(const QRectF &placedBounds, bool hasPlaces);
// The fit of the world into the minimap's box: the scale and the offsets that centre it.
struct MinimapFit {
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;
};
[[nodiscard]] std::optional<MinimapFit> minimapFitOf(const QRectF &bounds, const QSizeF &box);
// The scene point under a press on the minimap; none for empty bounds.
[[nodiscard]] std::optional<QPointF> minimapScenePoint(QPointF pressed, const QRectF &bounds, const QSizeF &box);

} // namespace graph
