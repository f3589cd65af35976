// Counts in tabular figures: every digit takes one width, so counts of equal length line up,
// while the words and signs beside them keep their own spacing.

#include "app/components/structure/ui/tabular_count.h"

#include <gtest/gtest.h>

namespace {

using structure::tabularDigitWidth;
using structure::tabularWidth;

TEST(TabularCount, DigitsShareOneWidthAndOtherCharactersKeepTheirs)
{
    const theme::TextStyle style{26, 800, 0, 1.15, {}};
    const qreal cell = tabularDigitWidth(style);
    EXPECT_DOUBLE_EQ(tabularWidth(QStringLiteral("1111"), style), tabularWidth(QStringLiteral("8888"), style));
    EXPECT_DOUBLE_EQ(tabularWidth(QStringLiteral("1111"), style), 4 * cell);
    // A word is not stretched to a digit's cell per letter.
    EXPECT_LT(tabularWidth(QStringLiteral("1 year"), style), 6 * cell);
    EXPECT_LT(tabularWidth(QStringLiteral("2.5"), style), 3 * cell);
    EXPECT_GT(tabularWidth(QStringLiteral("2.5"), style), 2 * cell);
}

} // namespace
