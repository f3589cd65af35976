#pragma once
// Where a popover card goes: below its anchor when there is room, above it otherwise, docked at the
// bottom of the window when there is room on neither side; always kept inside the window margins.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace overlay {

enum class PopoverAlignment { above, below, docked };
enum class PopoverSide { start, end };

inline constexpr double kPopoverAnchorGap = 6;
inline constexpr double kPopoverMinRoom = 220;

// Keeps a start coordinate such that a child of `childExtent` stays inside `extent` with
// `margin` on both ends; the margin itself when there is no room.
[[nodiscard]] double clampPopoverOffset(double offset, double extent, double childExtent = 0,
                                        double margin = 8);

// The window's view padding plus 8 on each side; the keyboard inset replaces the bottom padding
// while the keyboard is up.
[[nodiscard]] QMarginsF popoverMargins(const QMarginsF &viewPadding = {}, double keyboardInset = 0);

struct PopoverPlacement {
    PopoverAlignment alignment = PopoverAlignment::docked;
    QPointF origin; // each coordinate in -1 … 1: the card's point it scales in from

    friend bool operator==(const PopoverPlacement &, const PopoverPlacement &) = default;
};

[[nodiscard]] PopoverPlacement placePopover(const QSizeF &window, const QMarginsF &margins,
                                            const std::optional<QRectF> &anchor, PopoverSide side,
                                            double width, double height);

struct PopoverLayout {
    std::optional<QRectF> anchor;
    PopoverSide side = PopoverSide::start;
    double width = 296;
    double height = 420;
    QMarginsF margins = popoverMargins();
    PopoverAlignment alignment = PopoverAlignment::docked;

    // The largest card that fits: the popover's size, narrowed to the window inside the margins.
    [[nodiscard]] QSizeF maxCardSize(const QSizeF &window) const;
    // The card's top-left corner for a card of `card` size.
    [[nodiscard]] QPointF cardPosition(const QSizeF &window, const QSizeF &card) const;

    friend bool operator==(const PopoverLayout &, const PopoverLayout &) = default;
};

} // namespace overlay
