#pragma once
// The check that draws itself: the one path of the task checkbox and of the "Mark complete"
// check, on a 24-unit grid scaled to the box's width through S (6.5, 12.5), K (10.5, 16.5) and
// E (17.5, 8.5).

#include <QPainterPath>
#include <QPointF>

namespace motion {

// The drawn part of the check at `progress` (0 … 1) of its length, in a box of `width` whose
// top-left corner is `origin`.
[[nodiscard]] QPainterPath checkMarkPath(double width, double progress, QPointF origin = {});

} // namespace motion
