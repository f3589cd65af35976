/*
 * Checks how colours are written as hex text and how four parsers read them back. The loose parser
 * takes odd lengths, the two strict ones take six or eight digits and differ only in what they
 * return on failure, and the last takes six digits alone. Table rows give a text and the expected
 * 0xAARRGGBB value, where an empty optional means the text is refused.
 */
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/state/color_hex.h"

#include <gtest/gtest.h>

#include <optional>

using namespace theme;

namespace {

// Reduces a result to 8-bit channels, so that QColor's internal format plays no part in the
// comparison, and keeps "no colour" distinct from transparent black.
std::optional<QRgb> argbOf(const std::optional<QColor> &c)
{
    if (!c)
        return std::nullopt;
    return c->rgba();
}

struct FormatCase {
    const char *name;
    QColor color;
    const char *expected;
};

// Half intensity is 127.5 of 255 and must come out as 80, not 7F. Channels below 16 keep their
// leading zero, or the text would lose digits.
TEST(ColorToHexString, WritesUpperCaseRgbWithoutAlpha)
{
    const FormatCase cases[] = {
        {"accent", AppColors::light().accent, "#B0432A"},
        {"half rounds up", QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#808080"},
        {"small channels padded", QColor(0x0A, 0x0B, 0x0C), "#0A0B0C"},
        {"alpha dropped", QColor::fromRgba(0x80FF0000u), "#FF0000"},
        {"black", QColor(0, 0, 0), "#000000"},
        {"white", QColor(255, 255, 255), "#FFFFFF"},
        {"lower-case hex becomes upper", QColor(0xab, 0xcd, 0xef), "#ABCDEF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(colorToHexString(c.color), QString::fromLatin1(c.expected)) << c.name;
}

struct ParseCase {
    const char *name;
    std::optional<QString> text;
    std::optional<QRgb> expected;
};

// The values read as FF put in front of short input, with the low 32 bits kept. 3E5766 becomes
// FF3E5766, but ABCD becomes only 00FFABCD, whose alpha is 0. A lone hash therefore yields a
// colour, while an empty text yields none.
TEST(ParseHexColorLoose, HasNoLengthCheck)
{
    const ParseCase cases[] = {
        {"with hash", QStringLiteral("#3E5766"), 0xFF3E5766u},
        {"without hash", QStringLiteral("3E5766"), 0xFF3E5766u},
        {"lower case", QStringLiteral("3e5766"), 0xFF3E5766u},
        {"eight digits carry alpha", QStringLiteral("80FF0000"), 0x80FF0000u},
        {"eight digits with hash", QStringLiteral("#80FF0000"), 0x80FF0000u},
        {"four digits: invisible", QStringLiteral("ABCD"), 0x00FFABCDu},
        {"only the first hash anywhere is removed", QStringLiteral("3E#5766"), 0xFF3E5766u},
        {"lone hash leaves the prefix", QStringLiteral("#"), 0x000000FFu},
        {"ten digits keep the low 32 bits", QStringLiteral("1180FF0000"), 0x80FF0000u},
        {"none", std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"two hashes", QStringLiteral("##3E5766"), std::nullopt},
        {"not hexadecimal", QStringLiteral("zz5766"), std::nullopt},
        {"leading space", QStringLiteral(" 3E5766"), std::nullopt},
        {"trailing space", QStringLiteral("3E5766 "), std::nullopt},
        {"sign", QStringLiteral("-3E5766"), std::nullopt},
        {"too long for 64 bits", QStringLiteral("FFFFFFFFFFFFFFFFF"), std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(argbOf(parseHexColorLoose(c.text)), c.expected) << c.name;
}

TEST(ParseHexColorStrict, AcceptsOnlySixOrEightDigits)
{
    // Differs from every colour in the table, so a returned fallback cannot be mistaken for a
    // parsed value.
    const QColor fallback = QColor::fromRgba(0xFF8A9199u);
    // Each text must be present, because the loop dereferences it. The missing text is checked
    // after the loop.
    const ParseCase cases[] = {
        {"six digits", QStringLiteral("#3E5766"), 0xFF3E5766u},
        {"six digits without hash", QStringLiteral("3E5766"), 0xFF3E5766u},
        {"eight digits", QStringLiteral("80FF0000"), 0x80FF0000u},
        {"eight digits with hash", QStringLiteral("#00000000"), 0x00000000u},
        {"five digits", QStringLiteral("#12345"), std::nullopt},
        {"seven digits", QStringLiteral("1234567"), std::nullopt},
        {"four digits", QStringLiteral("ABCD"), std::nullopt},
        {"eight non-hex characters", QStringLiteral("GGGGGGGG"), std::nullopt},
        {"eight characters with a sign", QStringLiteral("+1234567"), std::nullopt},
        {"six characters with a space", QStringLiteral("12 456"), std::nullopt},
        {"two hashes", QStringLiteral("##3E5766"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"lone hash", QStringLiteral("#"), std::nullopt},
    };
    for (const auto &c : cases) {
        // Both parsers must refuse the same texts: one shows it by returning the fallback, the
        // other by returning nothing. An accepted 00000000 is a real colour and must not trigger
        // the fallback.
        const QRgb orExpected = c.expected.value_or(fallback.rgba());
        EXPECT_EQ(parseHexColorOr(*c.text, fallback).rgba(), orExpected) << c.name;
        EXPECT_EQ(argbOf(parseHexColorOrNone(c.text)), c.expected) << c.name;
    }
    EXPECT_EQ(parseHexColorOrNone(std::nullopt), std::nullopt);
}

// The result is opaque in each accepted case. Eight digits are refused instead of having their
// alpha dropped.
TEST(ParseHexColorSixDigits, AcceptsOnlyOpaqueRgb)
{
    const ParseCase cases[] = {
        {"six digits", QStringLiteral("#3E5766"), 0xFF3E5766u},
        {"without hash", QStringLiteral("3e5766"), 0xFF3E5766u},
        {"eight digits are refused", QStringLiteral("#80FF0000"), std::nullopt},
        {"five digits", QStringLiteral("#12345"), std::nullopt},
        {"not hexadecimal", QStringLiteral("#12345G"), std::nullopt},
        {"space inside", QStringLiteral("12 456"), std::nullopt},
        {"two hashes", QStringLiteral("##3E5766"), std::nullopt},
        {"lone hash", QStringLiteral("#"), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"none", std::nullopt, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(argbOf(parseHexColor(c.text)), c.expected) << c.name;
}

// Holds for opaque colours only, since the writer drops the alpha: 80FF0000 would come back as
// FFFF0000.
TEST(ColorText, RoundTripsOpaqueColours)
{
    for (const QColor &c : {AppColors::light().slate, AppColors::dark().accent, AppColors::light().brand}) {
        const auto parsed = parseHexColorOrNone(colorToHexString(c));
        // Stops here on failure, because the next line dereferences the result.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->rgba(), c.rgba());
    }
}

} // namespace
