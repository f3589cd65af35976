// The meta chip's leading mark: its icon first, a dot only with a colour to draw it in, else
// nothing; and the badge density is the smaller of the two.

#include "app/components/display/ui/meta_chip.h"

#include <gtest/gtest.h>

namespace {

using display::MetaChipLook;
using display::MetaChipMark;

TEST(MetaChip, TheLeadingMarkIsTheIconElseADotWithAColourElseNone)
{
    struct Case {
        const char *name;
        std::optional<QColor> color;
        char32_t icon;
        bool dot;
        MetaChipMark mark;
    };
    const Case cases[] = {
        {"icon, no colour", std::nullopt, 0xE5F9, false, MetaChipMark::icon},
        {"icon wins over the dot", QColor(Qt::red), 0xE5F9, true, MetaChipMark::icon},
        {"colour and dot", QColor(Qt::red), 0, true, MetaChipMark::dot},
        {"colour, no dot", QColor(Qt::red), 0, false, MetaChipMark::none},
        {"dot without colour or icon", std::nullopt, 0, true, MetaChipMark::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MetaChipLook look;
        look.label = QStringLiteral("Work");
        look.color = c.color;
        look.icon = c.icon;
        look.dot = c.dot;
        EXPECT_EQ(display::metaChipMark(look), c.mark);
    }
}

TEST(MetaChip, TheBadgeIsTheCompactDensity)
{
    MetaChipLook look;
    look.label = QStringLiteral("12 tasks");
    look.icon = 0xE5F9;
    const display::MetaChip chip(look);
    look.density = models::MetaChipDensity::badge;
    const display::MetaChip badge(look);
    EXPECT_LT(badge.sizeHint().width(), chip.sizeHint().width());
    EXPECT_LT(badge.sizeHint().height(), chip.sizeHint().height());
}

} // namespace
