/*
 * Divides the width left inside the side padding among the columns to be shown, then holds the
 * result between the minimum and a maximum that depends on the fit and the window.
 */
#include "app/components/paging/state/column_width.h"

#include <algorithm>
#include <cmath>

namespace paging {

namespace {

constexpr double kFillColumn = 252;
constexpr double kGap = 12;

} // namespace

double columnWidthFor(int columnCount, BoardColumnFit fit, bool compact, double visibleWidth)
{
    const double room = visibleWidth - 2 * boardSidePadding(compact);
    if (!std::isfinite(room))
        return kMinColumnWidth;
    if (compact)
        return std::clamp(room, kMinColumnWidth, 320.0);
    if (columnCount < 1)
        return kMinColumnWidth;
    auto each = [room](int shown, double widest) {
        return std::clamp(room / shown - kGap, kMinColumnWidth, widest);
    };
    if (fit == BoardColumnFit::fill) {
        const double fits = std::floor(room / kFillColumn);
        // Clamped while still a double, so a huge width can't overflow the int. At 1000 px, room
        // is 968 and 3 of 5 columns fit, each 968 / 3 − 12 ≈ 310.7 wide.
        const int shown = int(std::clamp(fits, 1.0, double(columnCount)));
        return each(shown, 360);
    }
    if (visibleWidth >= 1100)
        return each(std::clamp(columnCount, 1, 5), 320);
    return each(std::clamp(columnCount, 1, 3), 280);
}

} // namespace paging
