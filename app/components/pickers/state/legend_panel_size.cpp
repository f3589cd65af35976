/*
 * Derives the legend's width and height limits from the window, flooring both so that a tiny
 * window cannot produce negative sizes.
 */
#include "app/components/pickers/state/legend_panel_size.h"

#include <algorithm>

namespace pickers {

double legendExpandedWidth(double windowWidth, double textScale)
{
    const double maxWidth = std::max(0.0, windowWidth - 32);
    return std::min(maxWidth, 220 * std::max(1.0, textScale));
}

double legendMaxHeight(double windowHeight)
{
    return std::max(44.0, (windowHeight - 32) * 0.75);
}

} // namespace pickers
