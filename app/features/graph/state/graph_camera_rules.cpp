/*
 * Computes camera transforms, scene extents and minimap geometry as pure functions of their
 * arguments. Fitting and scene sizing measure only the placed points, and zooming and hit lookup
 * go through the same guarded inverse. For the minimap, padded bounds lead to a fit, and the fit
 * is inverted to turn a press into a scene point. Input that allows no usable result gives
 * nullopt, an empty rectangle or the unchanged transform, depending on the function.
 */
#include "app/features/graph/state/graph_camera_rules.h"

#include "app/features/graph/state/graph_node_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graph {

// The longer of the two mapped unit axes, so rotation doesn't alter it: a scale of 2 turned by 90
// degrees has m11 = 0 and m12 = 2 and still gives 2.
double transformScale(const QTransform &t)
{
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

namespace {

QTransform inverseOrIdentity(const QTransform &transform)
{
    // A transform that can't be inverted counts as identity, so callers get their canvas
    // coordinates back instead of infinities.
    const double det = transform.determinant();
    if (det == 0 || !std::isfinite(det))
        return {};
    bool invertible = false;
    const QTransform inverse = transform.inverted(&invertible);
    return invertible ? inverse : QTransform();
}

} // namespace

QRectF visibleSceneRect(const QTransform &transform, const QSizeF &size)
{
    const QTransform inverse = inverseOrIdentity(transform);
    return QRectF(inverse.map(QPointF(0, 0)), inverse.map(QPointF(size.width(), size.height()))).normalized();
}

QPointF scenePointOf(const QTransform &transform, QPointF canvasPoint)
{
    return inverseOrIdentity(transform).map(canvasPoint);
}

std::optional<QTransform> fitGraphToView(std::span<const QPointF> points, const QSizeF &viewport)
{
    if (viewport.width() <= 0 || viewport.height() <= 0)
        return std::nullopt;
    // Inverted infinities let the first placed point set all four extents.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    bool any = false;
    for (const QPointF &p : points) {
        if (!NodePoints::isPlaced(p))
            continue;
        any = true;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    if (!any)
        return std::nullopt;
    // The padding, 100 on each side, keeps a single point from having zero size. In an 800 by 600
    // view such a point gives min(4, 3) * 0.9 = 2.7 before the clamp.
    const double w = maxX - minX + 200;
    const double h = maxY - minY + 200;
    // Written as a negation so that NaN is rejected too.
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    double s = std::min(viewport.width() / w, viewport.height() / h) * 0.9;
    if (!std::isfinite(s) || s <= 0)
        s = 0.5;
    s = std::clamp(s, kGraphMinZoom, kGraphMaxZoom);
    // Uses the clamped scale, so the middle of the points lands in the middle of the view even
    // when the limits changed the zoom. For x from 100 to 300, scale 2 and width 800, tx is 400 -
    // 400 = 0, and scene x 200 maps to 400.
    const double tx = viewport.width() / 2 - (minX + maxX) / 2 * s;
    const double ty = viewport.height() / 2 - (minY + maxY) / 2 * s;
    if (!std::isfinite(tx) || !std::isfinite(ty))
        return std::nullopt;
    return QTransform(s, 0, 0, s, tx, ty);
}

QTransform zoomedAbout(const QTransform &transform, QPointF canvasPoint, double factor)
{
    const double scale = transformScale(transform);
    if (!(scale > 0) || !std::isfinite(factor) || factor <= 0)
        return transform;
    const double next = std::clamp(scale * factor, kGraphMinZoom, kGraphMaxZoom);
    // The step that is really applied after clamping; at a zoom limit it becomes 1 and the view
    // stays put.
    const double applied = next / scale;
    // The scene point under the pointer stays under it.
    const QPointF scene = scenePointOf(transform, canvasPoint);
    QTransform out = transform;
    out.scale(applied, applied);
    const QPointF moved = out.map(scene);
    // The right-hand factor is applied last, so the shift is in canvas units. Going from scale 2
    // to 3 with no translation, scene x 50 moves from 100 to 150 and is shifted back by 50.
    return out * QTransform::fromTranslate(canvasPoint.x() - moved.x(), canvasPoint.y() - moved.y());
}

QTransform blendTransforms(const QTransform &a, const QTransform &b, double t)
{
    // Returns the target itself, so an animation ends on it without rounding error.
    if (t >= 1)
        return b;
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(mix(a.m11(), b.m11()), mix(a.m12(), b.m12()), mix(a.m13(), b.m13()),
                      mix(a.m21(), b.m21()), mix(a.m22(), b.m22()), mix(a.m23(), b.m23()),
                      mix(a.m31(), b.m31()), mix(a.m32(), b.m32()), mix(a.m33(), b.m33()));
}

QSizeF graphSceneSize(std::span<const QPointF> points)
{
    int placed = 0;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (const QPointF &p : points) {
        if (!NodePoints::isPlaced(p))
            continue;
        ++placed;
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // The floor of 2000 holds up to 400 placed points; 900 points give 3000. Widely spread points
    // can still enlarge either side below.
    const double base = std::max(std::sqrt(double(placed)) * 100, 2000.0);
    if (placed == 0)
        return {base, base};
    return {std::max(base, maxX - minX + 800), std::max(base, maxY - minY + 800)};
}

QRectF minimapBoundsOf(const QRectF &placedBounds, bool hasPlaces)
{
    if (!hasPlaces)
        return {};
    // The margin also gives a lone point a rectangle of 100 by 100, as minimapFitOf refuses one
    // without area.
    return placedBounds.adjusted(-50, -50, 50, 50);
}

std::optional<MinimapFit> minimapFitOf(const QRectF &bounds, const QSizeF &box)
{
    if (bounds.left() >= bounds.right() || bounds.top() >= bounds.bottom())
        return std::nullopt;
    const double s = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    // The offsets centre the scaled bounds in the box. Bounds of 400 by 200 in a 200 by 200 box
    // give scale 0.5 and offsets 0 and 50.
    return MinimapFit{s, (box.width() - bounds.width() * s) / 2, (box.height() - bounds.height() * s) / 2};
}

std::optional<QPointF> minimapScenePoint(QPointF pressed, const QRectF &bounds, const QSizeF &box)
{
    const std::optional<MinimapFit> fit = minimapFitOf(bounds, box);
    // A box without width or height gives scale 0, which must not reach the divisions below.
    if (!fit || !(fit->scale > 0))
        return std::nullopt;
    // Undoes the fit: in that same example, a press at (100, 100) lies 200 right of and 100 below
    // the bounds' corner. A press outside the scaled bounds gives a point outside them, as nothing
    // is clamped.
    return QPointF(bounds.left() + (pressed.x() - fit->offsetX) / fit->scale,
                   bounds.top() + (pressed.y() - fit->offsetY) / fit->scale);
}

} // namespace graph
