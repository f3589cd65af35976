#pragma once
// Whether a window rectangle is still visible on a connected display: enough of it, not a sliver,
// so a window restored there can be grabbed and moved.

#include <QList>
#include <QRectF>

namespace window_setup {

// The least overlap with one display, in logical pixels, that counts as visible.
inline constexpr double kMinVisibleWidth = 120;
inline constexpr double kMinVisibleHeight = 40;

// True when the list is empty (nothing to check against), or when the rectangle overlaps some
// display by at least 120 x 40.
[[nodiscard]] bool isRectOnAnyDisplay(const QRectF &rect, const QList<QRectF> &displays);

} // namespace window_setup
