#include "app/features/window_setup/state/display_overlap.h"

#include <algorithm>

namespace window_setup {

bool isRectOnAnyDisplay(const QRectF &rect, const QList<QRectF> &displays)
{
    if (displays.isEmpty())
        return true;
    for (const QRectF &display : displays) {
        const double left = std::max(rect.left(), display.left());
        const double top = std::max(rect.top(), display.top());
        const double right = std::min(rect.right(), display.right());
        const double bottom = std::min(rect.bottom(), display.bottom());
        if (right - left >= kMinVisibleWidth && bottom - top >= kMinVisibleHeight)
            return true;
    }
    return false;
}

} // namespace window_setup
