#pragma once
// Resizing a window without a system frame from its own edges: which edge a point is on, and
// the geometry a drag of that edge gives when the window system does not resize it.

#include "app/core/platform/window_manager.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <optional>

namespace title_bar {

// How far in from the window's sides a press resizes the window.
inline constexpr int kResizeBorder = 6;

// The edge or corner within `border` of the window's sides at `point`; none further in or
// outside the window.
[[nodiscard]] std::optional<platform::ResizeEdge> resizeEdgeAt(QSize window, QPointF point,
                                                               int border = kResizeBorder);

// `start` with `edge` dragged by `delta`: the opposite sides stay where they are and the size
// stays within `minimum` and `maximum`.
[[nodiscard]] QRect resizedGeometry(const QRect &start, platform::ResizeEdge edge, QPoint delta,
                                    QSize minimum, QSize maximum);

} // namespace title_bar
