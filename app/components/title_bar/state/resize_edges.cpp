/*
 * Finds which edge or corner of a window a point falls on, and works out the rectangle that
 * dragging that edge gives. Both functions depend on their arguments alone, so a drag's delta
 * counts from the start rectangle, not from the previous move.
 */
#include "app/components/title_bar/state/resize_edges.h"

#include <algorithm>

namespace title_bar {

using platform::ResizeEdge;

namespace {

bool movesLeft(ResizeEdge edge)
{
    return edge == ResizeEdge::left || edge == ResizeEdge::topLeft || edge == ResizeEdge::bottomLeft;
}

bool movesRight(ResizeEdge edge)
{
    return edge == ResizeEdge::right || edge == ResizeEdge::topRight
        || edge == ResizeEdge::bottomRight;
}

bool movesTop(ResizeEdge edge)
{
    return edge == ResizeEdge::top || edge == ResizeEdge::topLeft || edge == ResizeEdge::topRight;
}

bool movesBottom(ResizeEdge edge)
{
    return edge == ResizeEdge::bottom || edge == ResizeEdge::bottomLeft
        || edge == ResizeEdge::bottomRight;
}

} // namespace

std::optional<ResizeEdge> resizeEdgeAt(QSize window, QPointF point, int border)
{
    // The far sides are exclusive: in a window 800 wide, x = 799.5 is inside and x = 800 is
    // outside.
    if (point.x() < 0 || point.y() < 0 || point.x() >= window.width() || point.y() >= window.height())
        return std::nullopt;
    const bool left = point.x() < border;
    const bool right = point.x() >= window.width() - border;
    const bool top = point.y() < border;
    const bool bottom = point.y() >= window.height() - border;
    // Corners go first, since a corner point also passes the single-side tests below. In a window
    // narrower than two borders, left and right can both hold, and left wins.
    if (top && left)
        return ResizeEdge::topLeft;
    if (top && right)
        return ResizeEdge::topRight;
    if (bottom && left)
        return ResizeEdge::bottomLeft;
    if (bottom && right)
        return ResizeEdge::bottomRight;
    if (top)
        return ResizeEdge::top;
    if (bottom)
        return ResizeEdge::bottom;
    if (left)
        return ResizeEdge::left;
    if (right)
        return ResizeEdge::right;
    return std::nullopt;
}

QRect resizedGeometry(const QRect &start, ResizeEdge edge, QPoint delta, QSize minimum, QSize maximum)
{
    int left = start.x();
    int top = start.y();
    // One past the last pixel, unlike QRect::right(), so right - left is exactly the width.
    int right = start.x() + start.width();
    int bottom = start.y() + start.height();
    const int minWidth = std::max(1, minimum.width());
    const int minHeight = std::max(1, minimum.height());
    // Keeps each clamp's bounds in order: a maximum below the minimum gives way to it.
    const int maxWidth = std::max(minWidth, maximum.width());
    const int maxHeight = std::max(minHeight, maximum.height());
    // With left 100, right 500 and a minimum width of 200, a delta of 350 gives 450, clamped to
    // 300; the right side stays put.
    if (movesLeft(edge))
        left = std::clamp(left + delta.x(), right - maxWidth, right - minWidth);
    if (movesRight(edge))
        right = std::clamp(right + delta.x(), left + minWidth, left + maxWidth);
    if (movesTop(edge))
        top = std::clamp(top + delta.y(), bottom - maxHeight, bottom - minHeight);
    if (movesBottom(edge))
        bottom = std::clamp(bottom + delta.y(), top + minHeight, top + maxHeight);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace title_bar
