/*
 * Runs isRectOnAnyDisplay over a table of window and display rectangles: a window counts as
 * visible only if one single display shows at least 120 px of its width and 40 px of its height.
 */
#include "app/features/window_setup/state/display_overlap.h"

#include <gtest/gtest.h>

namespace window_setup {
namespace {

TEST(DisplayOverlap, NeedsAtLeast120By40OnOneDisplay)
{
    const QRectF display(0, 0, 1920, 1080);
    const QRectF right(1920, 0, 1280, 1024);
    struct Case {
        const char *name;
        QRectF window;
        // An empty list means the displays are unknown, and then any position passes.
        QList<QRectF> displays;
        bool visible;
    };
    // The limits are inclusive: at (1800, 1040) exactly 1920 - 1800 = 120 by 1080 - 1040 = 40 px
    // show, while one pixel lower leaves 39 and fails.
    const Case cases[] = {
        {"no displays known", QRectF(5000, 5000, 800, 600), {}, true},
        {"inside", QRectF(100, 100, 800, 600), {display}, true},
        {"119 x 500 over the right edge", QRectF(1920 - 119, 0, 800, 500), {display}, false},
        {"120 x 40 over the bottom right corner", QRectF(1800, 1040, 800, 600), {display}, true},
        {"120 x 39", QRectF(1800, 1041, 800, 600), {display}, false},
        {"above the top", QRectF(100, -600, 800, 600), {display}, false},
        {"far away", QRectF(5000, 5000, 800, 600), {display}, false},
        {"on the second display", QRectF(2400, 200, 800, 600), {display, right}, true},
        // 60 px on each of two displays is not 120 px on one.
        {"split between two", QRectF(1860, 0, 120, 600), {display, right}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isRectOnAnyDisplay(c.window, c.displays), c.visible) << c.name;
}

} // namespace
} // namespace window_setup
