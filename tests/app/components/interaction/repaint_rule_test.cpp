// The painters' repaint decision: NaN always differs, lists by identity, colours by channel.

#include "app/components/interaction/state/repaint_rule.h"

#include <QRectF>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using interaction::RepaintRule;

// A fresh rule is built for each row and asked once, so no row can inherit a difference recorded
// by another.
TEST(RepaintRule, ComparesEachKindOfInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto list = std::make_shared<std::vector<double>>(std::vector<double>{1, 2});
    // Copies the elements into a second allocation: the contents match list but the pointers
    // differ, which is the pair the identity check has to report as different.
    auto equalCopy = std::make_shared<std::vector<double>>(*list);

    struct Case {
        const char *name;
        bool differs;
    };
    // The last row chains three inputs on one rule: 1 against 1 and red against red agree, 2
    // against 3 does not, so a single differing input after equal ones decides the result.
    const Case cases[] = {
        {"equal numbers", RepaintRule().number(0.5, 0.5).differs()},
        {"NaN against NaN", RepaintRule().number(nan, nan).differs()},
        {"NaN against a number", RepaintRule().number(0.5, nan).differs()},
        {"equal colours", RepaintRule().color(QColor(1, 2, 3), QColor(1, 2, 3)).differs()},
        {"alpha only", RepaintRule().color(QColor(1, 2, 3, 255), QColor(1, 2, 3, 254)).differs()},
        {"same list", RepaintRule().identity(list, list).differs()},
        {"equal list built anew", RepaintRule().identity(list, equalCopy).differs()},
        {"equal rectangles", RepaintRule().value(QRectF(0, 0, 4, 4), QRectF(0, 0, 4, 4)).differs()},
        {"the last of several inputs", RepaintRule().number(1, 1).color(Qt::red, Qt::red).number(2, 3).differs()},
    };
    // Paired with cases by index, so it needs one entry per row in the same order.
    const bool expected[] = {false, true, true, false, true, false, true, false, true};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].differs, expected[i]) << cases[i].name;
}

} // namespace
