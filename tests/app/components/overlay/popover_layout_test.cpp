#include "app/components/overlay/state/popover_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace overlay;

namespace {

struct PlacedCard {
    PopoverPlacement placement;
    QRectF card;
};

// What the popover page does: place, narrow to the window, position.
PlacedCard place(QSizeF window, std::optional<QRectF> anchor, PopoverSide side, double width, double height,
                 QSizeF content)
{
    PopoverLayout layout;
    layout.anchor = anchor;
    layout.side = side;
    layout.width = width;
    layout.height = height;
    const PopoverPlacement placement = placePopover(window, layout.margins, anchor, side, width, height);
    layout.alignment = placement.alignment;
    const QSizeF max = layout.maxCardSize(window);
    const QSizeF card(std::min(content.width(), max.width()), std::min(content.height(), max.height()));
    return {placement, QRectF(layout.cardPosition(window, card), card)};
}

} // namespace

TEST(ClampPopoverOffset, KeepsTheChildInsideTheMargins)
{
    struct Case {
        double offset, extent, child, margin, expected;
    };
    const Case cases[] = {
        {500, 600, 200, 8, 392},
        {3, 600, 200, 8, 8},
        {100, 600, 200, 8, 100},
        {100, 600, 700, 8, 8},  // wider than the window: the margin
        {100, 216, 200, 8, 8},  // exactly no room
        {50, 600, 0, 8, 50},
        {-20, 600, 0, 12, 12},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(clampPopoverOffset(c.offset, c.extent, c.child, c.margin), c.expected)
            << c.offset << " in " << c.extent << " child " << c.child;
}

TEST(PopoverMargins, ViewPaddingPlusEightAndKeyboardReplacesBottom)
{
    EXPECT_EQ(popoverMargins(), QMarginsF(8, 8, 8, 8));
    EXPECT_EQ(popoverMargins(QMarginsF(1, 20, 3, 30)), QMarginsF(9, 28, 11, 38));
    EXPECT_EQ(popoverMargins(QMarginsF(1, 20, 3, 30), 250), QMarginsF(9, 28, 11, 258));
}

TEST(PopoverPlacementRule, ChoosesSideAndOrigin)
{
    const QMarginsF m = popoverMargins();
    struct Case {
        const char *name;
        QSizeF window;
        std::optional<QRectF> anchor;
        PopoverSide side;
        PopoverAlignment alignment;
        QPointF origin;
    };
    const Case cases[] = {
        {"no anchor", {1200, 900}, std::nullopt, PopoverSide::start, PopoverAlignment::docked, {0, 0}},
        // 86 px below, 756 above: opens above.
        {"low anchor", {1200, 900}, QRectF(100, 770, 40, 30), PopoverSide::start, PopoverAlignment::above, {2 * 20.0 / 296 - 1, 1}},
        {"room below", {1200, 900}, QRectF(100, 100, 40, 30), PopoverSide::start, PopoverAlignment::below, {2 * 20.0 / 296 - 1, -1}},
        {"both short", {1200, 400}, QRectF(100, 180, 40, 30), PopoverSide::start, PopoverAlignment::docked, {0, 1}},
        // Below has less than the height but more than above: still below.
        {"below beats above", {1200, 700}, QRectF(100, 300, 40, 30), PopoverSide::start, PopoverAlignment::below, {2 * 20.0 / 296 - 1, -1}},
        // Right-aligned to the button: grows from its right part.
        {"side end", {1200, 900}, QRectF(900, 100, 40, 30), PopoverSide::end, PopoverAlignment::below, {2 * (276.0 / 296) - 1, -1}},
    };
    for (const auto &c : cases) {
        const PopoverPlacement p = placePopover(c.window, m, c.anchor, c.side, 296, 420);
        EXPECT_EQ(p.alignment, c.alignment) << c.name;
        EXPECT_NEAR(p.origin.x(), c.origin.x(), 1e-9) << c.name;
        EXPECT_NEAR(p.origin.y(), c.origin.y(), 1e-9) << c.name;
    }
    EXPECT_EQ(placePopover({600, 900}, m, QRectF(10, 10, 10, 10), PopoverSide::start, 0, 420).origin.x(), 0);
}

TEST(PopoverLayoutPosition, MatchesTheWorkedExamples)
{
    // A 296 px card below a 40 px button at x 900 … 940, side end.
    PlacedCard end = place({1200, 900}, QRectF(900, 100, 40, 30), PopoverSide::end, 296, 420, {296, 200});
    EXPECT_EQ(end.card.topLeft(), QPointF(644, 136));

    // Docked: at the bottom, centred on the anchor.
    PlacedCard docked = place({1200, 400}, QRectF(500, 180, 40, 30), PopoverSide::start, 296, 420, {296, 200});
    EXPECT_EQ(docked.placement.alignment, PopoverAlignment::docked);
    EXPECT_EQ(docked.card.topLeft(), QPointF(520 - 148, 400 - 8 - 200));

    // No anchor: centred in the window.
    PlacedCard centred = place({1000, 800}, std::nullopt, PopoverSide::start, 296, 420, {296, 300});
    EXPECT_EQ(centred.card.topLeft(), QPointF(352, 250));

    // Wider than the window: narrowed, and starts at the left margin.
    PlacedCard narrow = place({250, 900}, QRectF(100, 100, 40, 30), PopoverSide::start, 296, 420, {296, 200});
    EXPECT_EQ(narrow.card.width(), 250 - 16);
    EXPECT_EQ(narrow.card.left(), 8);
}

TEST(PopoverLayoutPosition, VerticalClampPushesUpThenPinsToTop)
{
    PopoverLayout layout;
    layout.anchor = QRectF(100, 500, 40, 30);
    layout.alignment = PopoverAlignment::below;
    // Would run off the bottom: pushed up to H − 8 − h.
    EXPECT_EQ(layout.cardPosition({800, 700}, {296, 400}).y(), 700 - 8 - 400);
    // Taller than the room between the margins: the top margin.
    EXPECT_EQ(layout.cardPosition({800, 300}, {296, 400}).y(), 8);
    // A window of unknown height leaves the position alone.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(layout.cardPosition({800, nan}, {296, 100}).y(), 536);
}

// The vertical clamp may push a tall card over its anchor; inside the window it stays.
TEST(PopoverLayoutPosition, AnchorsAtEveryEdgeAndCornerStayInside)
{
    const QSizeF window(1000, 700);
    const QSizeF content(296, 420);
    struct Case {
        const char *name;
        QRectF anchor;
        PopoverSide side;
    };
    const Case cases[] = {
        {"top left", QRectF(0, 0, 40, 30), PopoverSide::start},
        {"top right", QRectF(960, 0, 40, 30), PopoverSide::start},
        {"bottom left", QRectF(0, 670, 40, 30), PopoverSide::end},
        {"bottom right", QRectF(960, 670, 40, 30), PopoverSide::start},
        {"left edge", QRectF(0, 330, 40, 30), PopoverSide::end},
        {"right edge", QRectF(960, 330, 40, 30), PopoverSide::start},
        {"top edge", QRectF(480, 0, 40, 30), PopoverSide::end},
        {"bottom edge", QRectF(480, 670, 40, 30), PopoverSide::start},
        {"beyond the right", QRectF(1100, 200, 40, 30), PopoverSide::start},
        {"above the top", QRectF(300, -200, 40, 30), PopoverSide::start},
    };
    const QRectF inside = QRectF(QPointF(0, 0), window).marginsRemoved(QMarginsF(8, 8, 8, 8));
    for (const auto &c : cases) {
        const PlacedCard placed = place(window, c.anchor, c.side, 296, 420, content);
        EXPECT_TRUE(inside.contains(placed.card)) << c.name << " card at " << placed.card.x() << ","
                                                  << placed.card.y();
    }
}
