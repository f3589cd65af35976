// The width of one board column for the board's visible width, column count and fit.

#include "app/components/paging/state/column_width.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using paging::BoardColumnFit;

// Outside compact, the width less 32 is divided by the columns sharing the row, and 12 is taken
// off: 1100 with four gives 1068 / 4 − 12 = 255. The result is then held between 240 and a cap
// that depends on the fit and the width.
TEST(ColumnWidthFor, FollowsTheFitTheWindowAndTheCount)
{
    struct Case {
        const char *name;
        double width;
        BoardColumnFit fit;
        bool compact;
        int count;
        double expected;
    };
    // Neither value can be divided into columns sensibly; both must give the minimum of 240, not
    // the cap or NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fill first finds how many 252 px columns fit: 868 / 252 gives three, even if there are ten.
    // At 240 wide none fits, so one is assumed, and its 208 − 12 = 196 is raised to 240.
    const Case cases[] = {
        {"wide comfortable: four of 330 capped at 320", 1400, BoardColumnFit::comfortable, false, 4, 320},
        {"narrow comfortable: two of 472 capped at 280", 1000, BoardColumnFit::comfortable, false, 2, 280},
        {"fill: three of 252 fit in 868", 900, BoardColumnFit::fill, false, 10, 868.0 / 3 - 12},
        {"compact: one column fills the page, capped", 500, BoardColumnFit::comfortable, true, 4, 320},
        {"compact ignores the fit and the count", 500, BoardColumnFit::fill, true, 0, 320},
        {"compact below the minimum keeps 240", 200, BoardColumnFit::comfortable, true, 3, 240},
        {"compact in between: the page less its padding", 300, BoardColumnFit::fill, true, 3, 276},
        {"no columns", 1400, BoardColumnFit::comfortable, false, 0, 240},
        {"a negative count", 1400, BoardColumnFit::fill, false, -2, 240},
        {"an infinite width", inf, BoardColumnFit::comfortable, false, 3, 240},
        {"no width known", nan, BoardColumnFit::fill, false, 3, 240},
        {"wide comfortable: at most five share the row", 1500, BoardColumnFit::comfortable, false, 9, 1468.0 / 5 - 12},
        {"at 1100 the wide rule applies", 1100, BoardColumnFit::comfortable, false, 4, 255},
        {"below 1100 at most three share the row", 1099, BoardColumnFit::comfortable, false, 4, 280},
        {"a single comfortable column is capped", 1200, BoardColumnFit::comfortable, false, 1, 320},
        {"too many to fit: the row scrolls at 240", 700, BoardColumnFit::comfortable, false, 3, 240},
        {"fill with fewer columns than fit", 1600, BoardColumnFit::fill, false, 2, 360},
        {"fill narrower than one 252 column still shows one", 240, BoardColumnFit::fill, false, 5, 240},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Tolerates the last-digit rounding of widths such as 868.0 / 3 − 12. The arguments run in
        // another order than the fields of Case.
        EXPECT_DOUBLE_EQ(paging::columnWidthFor(c.count, c.fit, c.compact, c.width), c.expected);
    }
}

} // namespace
