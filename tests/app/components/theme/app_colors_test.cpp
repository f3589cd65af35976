/*
 * Pins the two colour palettes to exact values and checks the rules that pick or derive colours
 * from them. The palette tests read the shared light and dark instances directly, while the lookup
 * tests climb a small widget tree from a leaf to the nearest theme, then to the application theme,
 * then to the light palette. The application theme is global state, so those tests share a fixture
 * that clears it after each one.
 */
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace theme;

namespace {

// The member pointer lets one row name a field and check it in both palettes. Values are
// 0xAARRGGBB.
struct ColorCase {
    const char *name;
    QColor AppColors::*field;
    QRgb light;
    QRgb dark;
};

// Comparing rgba() covers the alpha as well: the light border 0x121C1A19 is the text colour at
// 18/255, about 7%.
TEST(AppColorsPalettes, NamedColoursHaveTheirValues)
{
    const ColorCase cases[] = {
        {"background", &AppColors::background, 0xFFF5F0E7, 0xFF17130F},
        {"backgroundSunken", &AppColors::backgroundSunken, 0xFFEEE7DA, 0xFF1F1B18},
        {"surface", &AppColors::surface, 0xFFFDFCF8, 0xFF2C2723},
        {"surfaceRaised", &AppColors::surfaceRaised, 0xFFFFFEFB, 0xFF39322E},
        {"text", &AppColors::text, 0xFF1C1A19, 0xFFF3ECDE},
        {"textFaint", &AppColors::textFaint, 0xFF6C6660, 0xFFA09C95},
        {"border", &AppColors::border, 0x121C1A19, 0x12F3ECDE},
        {"borderStrong", &AppColors::borderStrong, 0x211C1A19, 0x21F3ECDE},
        {"accentTint", &AppColors::accentTint, 0xFFFBEAE2, 0x1FE2725B},
        {"slate", &AppColors::slate, 0xFF3E5766, 0xFF9DB8CA},
        {"accent", &AppColors::accent, 0xFFB0432A, 0xFFEA967D},
        {"amber", &AppColors::amber, 0xFF895E1B, 0xFFD99C3B},
        {"green", &AppColors::green, 0xFF626A4D, 0xFF96A17C},
        {"slateTint", &AppColors::slateTint, 0x0E3E5766, 0x1A3E5766},
        {"shadowColor", &AppColors::shadowColor, 0xFF3C2814, 0xFF000000},
        {"scrim", &AppColors::scrim, 0x591C1A19, 0x8C000000},
        {"hoverOverlay", &AppColors::hoverOverlay, 0x0F1C1A19, 0x0FF3ECDE},
        {"pressedOverlay", &AppColors::pressedOverlay, 0x1C1C1A19, 0x1CF3ECDE},
        {"priorityHigh", &AppColors::priorityHigh, 0xFFBE3718, 0xFFEE8468},
        {"priorityMedium", &AppColors::priorityMedium, 0xFFC28400, 0xFFE6C158},
        {"priorityLow", &AppColors::priorityLow, 0xFF0F62BE, 0xFF63AEE6},
        {"accentText", &AppColors::accentText, 0xFF8F3520, 0xFFEA967D},
        {"brand", &AppColors::brand, 0xFFB0432A, 0xFFB0432A},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((AppColors::light().*c.field).rgba(), c.light) << c.name;
        EXPECT_EQ((AppColors::dark().*c.field).rgba(), c.dark) << c.name;
    }
}

TEST(AppColorsPalettes, ListsHaveTheirEntriesInOrder)
{
    // Flattening to QRgb compares plain 8-bit channels, in order.
    const auto rgbaList = [](const QList<QColor> &l) {
        QList<QRgb> out;
        for (const QColor &c : l)
            out << c.rgba();
        return out;
    };
    EXPECT_EQ(rgbaList(AppColors::light().greenScale),
              (QList<QRgb>{0xFFA9B18E, 0xFF929D73, 0xFF7A885C, 0xFF626A4D}));
    EXPECT_EQ(rgbaList(AppColors::dark().greenScale),
              (QList<QRgb>{0xFF5A644C, 0xFF717D58, 0xFF86926B, 0xFF9CA783}));

    // QColor::fromRgba is needed here, since building a QColor straight from a QRgb ignores the
    // alpha and would make these faint shadows opaque.
    const QList<BoxShadow> lightSmall = {{QColor::fromRgba(0x083C2814), {0, 1}, 1, 0},
                                         {QColor::fromRgba(0x153C2814), {0, 6}, 18, -10}};
    const QList<BoxShadow> darkSmall = {{QColor::fromRgba(0x26000000), {0, 1}, 1, 0},
                                        {QColor::fromRgba(0x59000000), {0, 6}, 18, -10}};
    EXPECT_EQ(AppColors::light().shadowSmall, lightSmall);
    EXPECT_EQ(AppColors::dark().shadowSmall, darkSmall);
    EXPECT_EQ(AppColors::light().shadowLarge,
              (QList<BoxShadow>{{QColor::fromRgba(0x263C2814), {0, 8}, 24, 0}}));
    EXPECT_EQ(AppColors::dark().shadowLarge,
              (QList<BoxShadow>{{QColor::fromRgba(0x59000000), {0, 8}, 24, 0}}));
}

// The slate check uses rgb(), which leaves out the alpha, because the dark tint 0x1A3E5766 shares
// only its hue channels with the opaque light slate 0xFF3E5766.
TEST(AppColorsPalettes, DarkTintsBorrowLightColours)
{
    // Deliberate cross-overs: easy to "fix" by mistake.
    EXPECT_EQ(AppColors::dark().slateTint.rgb(), AppColors::light().slate.rgb());
    EXPECT_EQ(AppColors::dark().brand, AppColors::light().accent);
    EXPECT_NE(AppColors::dark().brand, AppColors::dark().accent);
    EXPECT_FALSE(AppColors::light() == AppColors::dark());
}

TEST(AppColorsPalettes, PriorityColours)
{
    const AppColors &c = AppColors::light();
    // No priority means no colour at all, so a caller has to handle the empty result.
    EXPECT_EQ(c.priorityColor(models::TaskPriority::none), std::nullopt);
    EXPECT_EQ(c.priorityColor(models::TaskPriority::low), c.priorityLow);
    EXPECT_EQ(c.priorityColor(models::TaskPriority::medium), c.priorityMedium);
    EXPECT_EQ(c.priorityColor(models::TaskPriority::high), c.priorityHigh);
}

TEST(AppColorsPalettes, PressedOverHoverReachesPressedAlpha)
{
    for (const AppColors *c : {&AppColors::light(), &AppColors::dark()}) {
        const double h = c->hoverOverlay.alphaF();
        const double x = c->pressedOverHover().alphaF();
        EXPECT_NEAR(1 - (1 - h) * (1 - x), c->pressedOverlay.alphaF(), 1e-3);
        EXPECT_EQ(c->pressedOverHover().rgb(), c->pressedOverlay.rgb());
    }
}

// Addresses are compared because the result is a reference to one of the two shared palettes, not
// a copy.
TEST(InverseAppColors, PicksTheOppositePalette)
{
    EXPECT_EQ(&inverseAppColorsOf(AppColors::light()), &AppColors::dark());
    EXPECT_EQ(&inverseAppColorsOf(AppColors::dark()), &AppColors::light());

    // Only the background of this copy changes, which shows that the choice rests on the
    // background's luminance and not on which palette object was passed.
    AppColors mid = AppColors::light();
    mid.background = QColor(255, 255, 255);
    EXPECT_EQ(&inverseAppColorsOf(mid), &AppColors::dark());
    mid.background = QColor(0, 0, 0);
    EXPECT_EQ(&inverseAppColorsOf(mid), &AppColors::light());
    // Luminance 0.5 sits between grey 187 (below) and 188 (above).
    mid.background = QColor(187, 187, 187);
    EXPECT_LT(relativeLuminance(mid.background), 0.5);
    EXPECT_EQ(&inverseAppColorsOf(mid), &AppColors::light());
    mid.background = QColor(188, 188, 188);
    EXPECT_GT(relativeLuminance(mid.background), 0.5);
    // One grey step flips the answer. Luminance is not linear in the channel value, so the switch
    // does not happen at the middle grey 128.
    EXPECT_EQ(&inverseAppColorsOf(mid), &AppColors::dark());
}

class AppColorsOf : public ::testing::Test {
protected:
    // Without this reset, a theme set by one test would leak into the next and break the case that
    // expects none.
    void TearDown() override { setApplicationTheme(nullptr); }

    // Copies the theme, since the setters take shared ownership and the builders hand out
    // references.
    static std::shared_ptr<const Theme> shared(const Theme &t) { return std::make_shared<const Theme>(t); }
};

// A null widget is a valid argument and takes the same path as a widget without a theme.
TEST_F(AppColorsOf, WithoutAnyThemeGivesLight)
{
    QWidget w;
    EXPECT_EQ(appColorsOf(&w), AppColors::light());
    EXPECT_EQ(appColorsOf(nullptr), AppColors::light());
}

TEST_F(AppColorsOf, NearestThemeInTheTreeWins)
{
    setApplicationTheme(shared(buildLightTheme()));
    QWidget root;
    auto *panel = new QWidget(&root);
    auto *leaf = new QWidget(panel);
    EXPECT_EQ(appColorsOf(leaf), AppColors::light());

    setThemeFor(&root, shared(buildDarkTheme()));
    EXPECT_EQ(appColorsOf(leaf), AppColors::dark());

    // The panel's theme hides the root's for everything below the panel, while the root itself
    // keeps its own.
    setThemeFor(panel, shared(buildLightTheme()));
    EXPECT_EQ(appColorsOf(leaf), AppColors::light());
    EXPECT_EQ(appColorsOf(&root), AppColors::dark());

    // Setting null removes the panel's entry, so the lookup climbs to the root again.
    setThemeFor(panel, nullptr);
    EXPECT_EQ(appColorsOf(leaf), AppColors::dark());
}

// The nearest theme ends the search even when it carries no palette. The dark application theme is
// there to show that the lookup does not go on to it.
TEST_F(AppColorsOf, ThemeWithoutPaletteGivesLightEvenInDarkMode)
{
    setApplicationTheme(shared(buildDarkTheme()));
    Theme bare = buildDarkTheme();
    bare.colors.reset();
    QWidget root;
    auto *leaf = new QWidget(&root);
    setThemeFor(&root, shared(bare));
    EXPECT_EQ(appColorsOf(leaf), AppColors::light());

    // A widget outside that tree still gets the application's palette.
    QWidget elsewhere;
    EXPECT_EQ(appColorsOf(&elsewhere), AppColors::dark());
}

} // namespace
