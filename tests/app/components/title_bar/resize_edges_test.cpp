/*
 * Pins down the two geometry steps behind resizing a window by its border. One function turns a
 * pointer position into an edge or corner, or into nothing; the other turns a drag of that edge
 * into a new window rectangle, held between a minimum and a maximum size.
 */
#include "app/components/title_bar/state/resize_edges.h"

#include <gtest/gtest.h>

namespace title_bar {
namespace {

using platform::ResizeEdge;

TEST(ResizeEdges, SixPixelsAlongEachSideAndTheCorners)
{
    const QSize window(800, 600);
    struct Case {
        QPointF point;
        std::optional<ResizeEdge> edge;
    };
    // The band covers coordinates from 0 up to but excluding 6, and from 800 - 6 = 794 on the far
    // side. Points outside the window, such as x = -1 or x = 800, give no edge.
    const Case cases[] = {
        {{400, 300}, std::nullopt},
        {{0, 300}, ResizeEdge::left},
        {{5.9, 300}, ResizeEdge::left},
        {{6, 300}, std::nullopt},
        {{799, 300}, ResizeEdge::right},
        {{794, 300}, ResizeEdge::right},
        {{793, 300}, std::nullopt},
        {{400, 0}, ResizeEdge::top},
        {{400, 599}, ResizeEdge::bottom},
        {{2, 2}, ResizeEdge::topLeft},
        {{797, 3}, ResizeEdge::topRight},
        {{1, 598}, ResizeEdge::bottomLeft},
        {{798, 597}, ResizeEdge::bottomRight},
        {{-1, 300}, std::nullopt},
        {{800, 300}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizeEdgeAt(window, c.point), c.edge) << c.point.x() << "," << c.point.y();
}

TEST(ResizeEdges, ADraggedEdgeMovesAloneWithinTheSizeLimits)
{
    const QRect start(100, 100, 800, 600);
    const QSize minimum(400, 300);
    const QSize maximum(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    struct Case {
        const char *name;
        ResizeEdge edge;
        QPoint delta;
        QRect expected;
    };
    // Past the minimum the opposite side stays put: a left drag of 700 is cut to 800 - 400 = 400,
    // so x becomes 500. Movement across the edge's axis is ignored, as with the 999 in the first
    // row.
    const Case cases[] = {
        {"right wider", ResizeEdge::right, {50, 999}, QRect(100, 100, 850, 600)},
        {"left wider", ResizeEdge::left, {-30, 0}, QRect(70, 100, 830, 600)},
        {"top lower", ResizeEdge::top, {0, 40}, QRect(100, 140, 800, 560)},
        {"bottom corner", ResizeEdge::bottomRight, {10, 20}, QRect(100, 100, 810, 620)},
        {"top left corner", ResizeEdge::topLeft, {-10, -20}, QRect(90, 80, 810, 620)},
        {"left past the minimum stops with the right side in place", ResizeEdge::left, {700, 0},
         QRect(500, 100, 400, 600)},
        {"top past the minimum", ResizeEdge::top, {0, 900}, QRect(100, 400, 800, 300)},
        {"bottom left past both", ResizeEdge::bottomLeft, {900, -900}, QRect(500, 100, 400, 300)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resizedGeometry(start, c.edge, c.delta, minimum, maximum), c.expected) << c.name;
    EXPECT_EQ(resizedGeometry(start, ResizeEdge::right, {500, 0}, minimum, QSize(1000, 1000)),
              QRect(100, 100, 1000, 600));
}

} // namespace
} // namespace title_bar
