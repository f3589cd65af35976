#pragma once
// The colour at an alpha, as the graph's painters draw most of their parts.

#include <QColor>

#include <algorithm>

namespace graph {

[[nodiscard]] inline QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

} // namespace graph
