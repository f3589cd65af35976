/*
 * Works out a popover's place in two steps: placePopover picks the side and the point to scale
 * from, and PopoverLayout turns such a choice into a size limit and a corner. Both use the same
 * anchor gap and the same horizontal clamp, so origin and card agree when the card has the width
 * passed in.
 */
#include "app/components/overlay/state/popover_layout.h"

#include <algorithm>
#include <cmath>

namespace overlay {

double clampPopoverOffset(double offset, double extent, double childExtent, double margin)
{
    // An extent of 400, a child of 296 and a margin of 8 give a max of 96. The early return also
    // keeps std::clamp from getting a low bound above its high one, which it does not allow.
    const double max = extent - childExtent - margin;
    if (max <= margin)
        return margin;
    return std::clamp(offset, margin, max);
}

QMarginsF popoverMargins(const QMarginsF &viewPadding, double keyboardInset)
{
    const double bottom = keyboardInset > 0 ? keyboardInset : viewPadding.bottom();
    return {viewPadding.left() + 8, viewPadding.top() + 8, viewPadding.right() + 8, bottom + 8};
}

PopoverPlacement placePopover(const QSizeF &window, const QMarginsF &margins,
                              const std::optional<QRectF> &anchor, PopoverSide side, double width,
                              double height)
{
    if (!anchor)
        return {PopoverAlignment::docked, QPointF(0, 0)};
    const double roomBelow = window.height() - margins.bottom() - anchor->bottom() - kPopoverAnchorGap;
    const double roomAbove = anchor->top() - margins.top() - kPopoverAnchorGap;
    if (roomBelow < kPopoverMinRoom && roomAbove < kPopoverMinRoom)
        return {PopoverAlignment::docked, QPointF(0, 1)};
    // Below wins when the full height fits there or when it has at least as much room as above:
    // with 256 below and 486 above, a height of 250 goes below and one of 420 goes above.
    const bool below = roomBelow >= height || roomBelow >= roomAbove;
    const double left = side == PopoverSide::end ? anchor->right() - width : anchor->left();
    const double clampedLeft = clampPopoverOffset(left, window.width(), width, margins.left());
    // Maps the anchor's centre from 0 … 1 across the card to -1 … 1: a centre at 100 on a card
    // from 50 to 250 gives 0.25, so -0.5. A width of 0 is caught before the division.
    const double originX =
        width <= 0 ? 0 : 2 * std::clamp((anchor->center().x() - clampedLeft) / width, 0.0, 1.0) - 1;
    return {below ? PopoverAlignment::below : PopoverAlignment::above, QPointF(originX, below ? -1 : 1)};
}

QSizeF PopoverLayout::maxCardSize(const QSizeF &window) const
{
    const double availableWidth = std::max(window.width() - margins.left() - margins.right(), 0.0);
    const double availableHeight = std::max(window.height() - margins.top() - margins.bottom(), 0.0);
    return {std::min(width, availableWidth), std::min(height, availableHeight)};
}

QPointF PopoverLayout::cardPosition(const QSizeF &window, const QSizeF &card) const
{
    const double w = card.width();
    const double h = card.height();
    const double W = window.width();
    const double H = window.height();
    double x = 0;
    double y = 0;
    if (!anchor) {
        x = clampPopoverOffset((W - w) / 2, W, w, margins.left());
        y = (H - h) / 2;
    } else if (alignment == PopoverAlignment::docked) {
        x = clampPopoverOffset(anchor->center().x() - w / 2, W, w, margins.left());
        y = H - margins.bottom() - h;
    } else {
        y = alignment == PopoverAlignment::below ? anchor->bottom() + kPopoverAnchorGap
                                                 : anchor->top() - kPopoverAnchorGap - h;
        x = side == PopoverSide::end ? anchor->right() - w : anchor->left();
        x = clampPopoverOffset(x, W, w, margins.left());
    }
    const double low = margins.top();
    const double high = H - margins.bottom() - h;
    // A card too tall for the margins is put at the top margin, so its top stays in view and it
    // runs over at the bottom.
    if (high > low || std::isnan(low) || std::isnan(high))
        y = std::clamp(y, low, high);
    else
        y = low;
    return {x, y};
}

} // namespace overlay
