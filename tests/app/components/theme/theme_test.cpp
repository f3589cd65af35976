/*
 * Pins the looks that the light and dark themes give to controls, and the rules that choose a look
 * from a control's state. Tables hold the expected values, and most loops run them against both
 * themes or against each combination of flags. Some looks are read from a built theme and others
 * are made straight from a palette, so both routes are covered. Optional parts such as fills,
 * rings and outlines are asserted present before they are read.
 */
#include "app/components/theme/ui/theme.h"

#include <gtest/gtest.h>

using namespace theme;

namespace {

// Names a role by member pointer, with its 0xAARRGGBB value in each theme.
struct SchemeCase {
    const char *name;
    QColor ColorScheme::*role;
    QRgb light;
    QRgb dark;
};

// Several roles are equal in both themes, such as primary and error, while the container pairs
// swap: the light primaryContainer is the dark onPrimaryContainer.
TEST(ThemeScheme, RolesHaveTheirValues)
{
    const SchemeCase cases[] = {
        {"primary", &ColorScheme::primary, 0xFFE2725B, 0xFFE2725B},
        {"onPrimary", &ColorScheme::onPrimary, 0xFFFFFFFF, 0xFFFFFFFF},
        {"primaryContainer", &ColorScheme::primaryContainer, 0xFFEF9A8A, 0xFFC45A47},
        {"onPrimaryContainer", &ColorScheme::onPrimaryContainer, 0xFFC45A47, 0xFFEF9A8A},
        {"secondaryContainer", &ColorScheme::secondaryContainer, 0xFFEF9A8A, 0xFFC45A47},
        {"tertiary", &ColorScheme::tertiary, 0xFF3E5766, 0xFF3E5766},
        {"tertiaryContainer", &ColorScheme::tertiaryContainer, 0xFFE8EDF0, 0xFF22303A},
        {"onTertiaryContainer", &ColorScheme::onTertiaryContainer, 0xFF3E5766, 0xFF9DB8CA},
        {"error", &ColorScheme::error, 0xFFB0432A, 0xFFB0432A},
        {"errorContainer", &ColorScheme::errorContainer, 0xFFF9E2DC, 0xFF3D241E},
        {"onErrorContainer", &ColorScheme::onErrorContainer, 0xFFB0432A, 0xFFEA967D},
        {"surface", &ColorScheme::surface, 0xFFFDFCF8, 0xFF2C2723},
        {"onSurface", &ColorScheme::onSurface, 0xFF1C1A19, 0xFFF3ECDE},
        {"surfaceContainerHighest", &ColorScheme::surfaceContainerHighest, 0xFFEEE7DA, 0xFF1F1B18},
        {"onSurfaceVariant", &ColorScheme::onSurfaceVariant, 0xFF55504B, 0xFFB9B3A8},
        {"outline", &ColorScheme::outline, 0x121C1A19, 0x12F3ECDE},
        {"outlineVariant", &ColorScheme::outlineVariant, 0x801C1A19, 0x80F3ECDE},
        {"shadow", &ColorScheme::shadow, 0x1A3C2814, 0x40000000},
        {"scrim", &ColorScheme::scrim, 0x8A000000, 0xDD000000},
        {"inverseSurface", &ColorScheme::inverseSurface, 0xFF2C2723, 0xFFFDFCF8},
        {"onInverseSurface", &ColorScheme::onInverseSurface, 0xFFF3ECDE, 0xFF1C1A19},
        {"inversePrimary", &ColorScheme::inversePrimary, 0xFFEF9A8A, 0xFFC45A47},
    };
    for (const auto &c : cases) {
        EXPECT_EQ((buildLightTheme().scheme.*c.role).rgba(), c.light) << c.name;
        EXPECT_EQ((buildDarkTheme().scheme.*c.role).rgba(), c.dark) << c.name;
    }
    // Brightness is not a colour, so it cannot be a row of the table.
    EXPECT_EQ(buildLightTheme().scheme.brightness, Brightness::light);
    EXPECT_EQ(buildDarkTheme().scheme.brightness, Brightness::dark);
}

// Each builder returns a reference to one lasting object. The loops in these tests rely on that
// when they keep pointers to the themes.
TEST(ThemeScheme, BuildsAreStableAndCarryTheirPalette)
{
    EXPECT_EQ(&buildLightTheme(), &buildLightTheme());
    EXPECT_EQ(&buildDarkTheme(), &buildDarkTheme());
    EXPECT_EQ(buildLightTheme().colors, AppColors::light());
    EXPECT_EQ(buildDarkTheme().colors, AppColors::dark());
    EXPECT_EQ(buildLightTheme().pageBackground.rgba(), 0xFFF5F0E7u);
    EXPECT_EQ(buildDarkTheme().pageBackground.rgba(), 0xFF17130Fu);
    for (const Theme *t : {&buildLightTheme(), &buildDarkTheme()}) {
        EXPECT_EQ(t->focusColor.rgb(), QColor(0xE2, 0x72, 0x5B).rgb());
        // Alpha is stored in whole steps, so 0.12 cannot be hit exactly: 31/255 is about 0.1216.
        // The tolerance allows for that.
        EXPECT_NEAR(t->focusColor.alphaF(), 0.12, 0.005);
    }
}

// Spacing is in pixels and height is a multiple of the size, so bodyLarge has lines of 16 × 1.5 =
// 24 px.
struct TypeCase {
    const char *name;
    TextStyle TextTheme::*style;
    qreal size;
    int weight;
    qreal spacing;
    qreal height;
};

TEST(ThemeTypeScale, StylesHaveTheirMetricsInTheBrandFamily)
{
    const TypeCase cases[] = {
        {"displayLarge", &TextTheme::displayLarge, 57, 400, -0.25, 1.12},
        {"displaySmall", &TextTheme::displaySmall, 36, 400, 0, 1.22},
        {"headlineMedium", &TextTheme::headlineMedium, 28, 500, 0, 1.29},
        {"titleLarge", &TextTheme::titleLarge, 22, 500, 0, 1.27},
        {"titleMedium", &TextTheme::titleMedium, 16, 500, 0.15, 1.5},
        {"bodyLarge", &TextTheme::bodyLarge, 16, 400, 0.5, 1.5},
        {"bodyMedium", &TextTheme::bodyMedium, 14, 400, 0.25, 1.43},
        {"bodySmall", &TextTheme::bodySmall, 12, 400, 0.4, 1.33},
        {"labelLarge", &TextTheme::labelLarge, 14, 500, 0.1, 1.43},
        {"labelSmall", &TextTheme::labelSmall, 11, 500, 0.5, 1.45},
    };
    // The metrics do not depend on the theme. Only the text colour does, and it follows each
    // theme's onSurface.
    for (const Theme *t : {&buildLightTheme(), &buildDarkTheme()}) {
        for (const auto &c : cases) {
            const TextStyle &s = t->text.*c.style;
            EXPECT_EQ(s.size, c.size) << c.name;
            EXPECT_EQ(s.weight, c.weight) << c.name;
            EXPECT_DOUBLE_EQ(s.letterSpacing, c.spacing) << c.name;
            EXPECT_DOUBLE_EQ(s.lineHeight, c.height) << c.name;
            EXPECT_EQ(s.color, t->scheme.onSurface) << c.name;
            const QFont f = s.font();
            // family() reports the family that was asked for, so this passes whether or not the
            // font is installed.
            EXPECT_EQ(f.family(), QStringLiteral("Satoshi")) << c.name;
            // A QFont pixel size is a whole number, hence the rounding.
            EXPECT_EQ(f.pixelSize(), qRound(c.size)) << c.name;
            EXPECT_EQ(int(f.weight()), c.weight) << c.name;
        }
    }
}

// The track that is on takes the palette's text colour and its thumb the background colour. The
// track is therefore dark in the light theme and pale in the dark one.
TEST(ThemeSwitch, OnIsDarkTrackWithBackgroundThumbOffIsLightWithOutline)
{
    struct Case {
        const Theme *theme;
        QRgb thumbOn, thumbOff, trackOn, trackOff, outlineOff;
    };
    const Case cases[] = {
        {&buildLightTheme(), 0xFFF5F0E7, 0xFF666056, 0xFF1C1A19, 0xFFEEE7DA, 0x211C1A19},
        {&buildDarkTheme(), 0xFF17130F, 0xFFA39D94, 0xFFF3ECDE, 0xFF1F1B18, 0x21F3ECDE},
    };
    for (const auto &c : cases) {
        const SwitchLook &s = c.theme->switchLook;
        EXPECT_EQ(s.thumbOn.rgba(), c.thumbOn);
        EXPECT_EQ(s.thumbOff.rgba(), c.thumbOff);
        EXPECT_EQ(s.trackOn.rgba(), c.trackOn);
        EXPECT_EQ(s.trackOff.rgba(), c.trackOff);
        // Only the off state has an outline: its sunken track needs an edge, and the filled one
        // does not carry any.
        EXPECT_FALSE(s.outlineOn);
        ASSERT_TRUE(s.outlineOff);
        EXPECT_EQ(s.outlineOff->rgba(), c.outlineOff);
    }
}

// The two flags act separately: an error decides the colour, and focus raises the width to 2. With
// both set, the border is the error colour at the focused width.
TEST(ThemeTextField, BorderFollowsFocusAndError)
{
    struct Case {
        bool focus, error;
        QRgb color;
        qreal width;
    };
    const Case cases[] = {
        {false, false, 0, 0},
        {true, false, 0xFFE2725B, 2},
        {false, true, 0xFFB0432A, 1},
        {true, true, 0xFFB0432A, 2},
    };
    for (const Theme *t : {&buildLightTheme(), &buildDarkTheme()}) {
        const TextFieldLook &f = t->textField;
        EXPECT_EQ(f.radius, 12);
        EXPECT_EQ(f.contentPadding, 16);
        EXPECT_EQ(f.fill, t->scheme.surfaceContainerHighest);
        EXPECT_EQ(f.label.color, t->scheme.onSurfaceVariant);
        for (const auto &c : cases) {
            const BorderSide b = f.borderFor(c.focus, c.error);
            EXPECT_EQ(b.width, c.width) << c.focus << c.error;
            // A border of zero width is not visible, so its colour is left open.
            if (c.width > 0) {
                EXPECT_EQ(b.color.rgba(), c.color) << c.focus << c.error;
            }
        }
    }
}

// Either flag is enough to widen the bar from 6 to 11 and show the track. For the thumb, dragging
// outranks hovering, so both together give 0.44 and not 0.32.
TEST(ThemeScrollbar, WidensAndShowsTrackOnlyWhileHoveredOrDragged)
{
    const ScrollbarLook s = scrollbarLookFor(AppColors::light());
    struct Case {
        bool hovered, dragged;
        int thickness;
        bool track;
        double thumbOpacity;
    };
    const Case cases[] = {
        {false, false, 6, false, 0.22},
        {true, false, 11, true, 0.32},
        {false, true, 11, true, 0.44},
        {true, true, 11, true, 0.44},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(s.thicknessFor(c.hovered, c.dragged), c.thickness) << c.hovered << c.dragged;
        EXPECT_EQ(s.trackVisible(c.hovered, c.dragged), c.track) << c.hovered << c.dragged;
        const QColor thumb = s.thumbColorFor(c.hovered, c.dragged);
        // The states change only the thumb's alpha. Its channels stay those of the palette's text
        // colour.
        EXPECT_EQ(thumb.rgb(), AppColors::light().text.rgb());
        EXPECT_NEAR(thumb.alphaF(), c.thumbOpacity, 0.005);
    }
    EXPECT_NEAR(s.track.alphaF(), 0.05, 0.005);
    EXPECT_EQ(s.minThumbLength, 40);
    EXPECT_EQ(s.radius, 6);
    // A look made from the dark palette and the one stored in the dark theme must use the same
    // thumb colour.
    EXPECT_EQ(scrollbarLookFor(AppColors::dark()).thumb.rgb(), AppColors::dark().text.rgb());
    EXPECT_EQ(buildDarkTheme().scrollbar.thumb.rgb(), AppColors::dark().text.rgb());
}

// Focus gives the strongest tint, and it is the only state where the two overlays differ: 0.14 for
// primary and 0.18 for white. Without interaction the alpha is 0, so nothing is tinted.
TEST(ThemeOverlay, TintDependsOnInteraction)
{
    struct Case {
        InteractionState state;
        double primary, white;
    };
    const Case cases[] = {
        {InteractionState::pressed, 0.10, 0.10},
        {InteractionState::focused, 0.14, 0.18},
        {InteractionState::hovered, 0.08, 0.08},
        {InteractionState::none, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_NEAR(primaryOverlay().colorFor(c.state).alphaF(), c.primary, 0.005);
        EXPECT_NEAR(whiteOverlay().colorFor(c.state).alphaF(), c.white, 0.005);
    }
    EXPECT_EQ(primaryOverlay().colorFor(InteractionState::hovered).rgb(), QColor(0xE2725B).rgb());
    EXPECT_EQ(whiteOverlay().colorFor(InteractionState::hovered).rgb(), QColor(0xFFFFFF).rgb());
    // Repeated calls return the same object, not a fresh one.
    EXPECT_EQ(&primaryOverlay(), &primaryOverlay());
    // The second argument is the focus opacity; the base colour is the first.
    EXPECT_NEAR(buttonOverlay(Qt::black, 0.3).colorFor(InteractionState::focused).alphaF(), 0.3, 0.005);
}

// The dark theme is used because it separates brand from accent: the filled button keeps the brand
// colour B0432A, where the dark accent would be EA967D.
TEST(ThemeButtons, LooksOfEachKind)
{
    const Theme &t = buildDarkTheme();
    ASSERT_TRUE(t.filledButton.background);
    EXPECT_EQ(t.filledButton.background->rgba(), 0xFFB0432Au);
    EXPECT_EQ(t.filledButton.foreground.rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(t.filledButton.paddingHorizontal, 24);
    EXPECT_EQ(t.filledButton.paddingVertical, 16);
    EXPECT_EQ(t.filledButton.radius, 12);
    // This is the white overlay's focus value, which suits the white text on this button.
    EXPECT_EQ(t.filledButton.overlay.focusOpacity, 0.18);

    // An outlined button has no fill of its own, so its 1 px side and its overlay, both in the
    // primary colour, are what mark it out.
    EXPECT_FALSE(t.outlinedButton.background);
    EXPECT_EQ(t.outlinedButton.side.width, 1);
    EXPECT_EQ(t.outlinedButton.side.color.rgba(), 0xFFE2725Bu);
    EXPECT_EQ(t.outlinedButton.overlay.base.rgb(), QColor(0xE2725B).rgb());

    EXPECT_EQ(t.textButton.paddingHorizontal, 16);
    EXPECT_EQ(t.textButton.paddingVertical, 12);
    EXPECT_EQ(t.textButton.radius, 8);
    EXPECT_EQ(t.textButton.side.width, 0);
    // The three kinds share label metrics, equal to those of labelLarge, and differ in fill, side,
    // padding and radius.
    for (const ButtonLook *b : {&t.filledButton, &t.outlinedButton, &t.textButton}) {
        EXPECT_EQ(b->label.size, 14);
        EXPECT_EQ(b->label.weight, 500);
        EXPECT_DOUBLE_EQ(b->label.letterSpacing, 0.1);
    }
}

TEST(ThemeDialogs, FollowThePaletteAndShadow)
{
    const DialogLook light = buildLightTheme().dialog;
    EXPECT_EQ(light.background, AppColors::light().surface);
    EXPECT_EQ(light.border.color, AppColors::light().border);
    EXPECT_EQ(light.border.width, 1);
    EXPECT_EQ(light.radius, 16);
    EXPECT_EQ(light.elevation, 6);
    // Equal to the scheme's shadow role in the light theme, and the next check holds the dark
    // theme to its own value.
    EXPECT_EQ(light.shadowColor.rgba(), 0x1A3C2814u);
    EXPECT_EQ(buildDarkTheme().dialog.shadowColor.rgba(), 0x40000000u);
    EXPECT_EQ(light.title.size, 17);
    EXPECT_EQ(light.title.weight, 700);
    // This equals -0.015 of the title size: 17 × -0.015 = -0.255. The comparison tolerates the
    // last-digit error of such a product.
    EXPECT_DOUBLE_EQ(light.title.letterSpacing, -0.255);
    EXPECT_EQ(light.title.color, AppColors::light().text);
    EXPECT_EQ(light.content.color, AppColors::light().textMuted);
    EXPECT_EQ(buildDarkTheme().dialog.background, AppColors::dark().surface);
}

// Selection outranks today. A selected day gets white text on the brand fill whether or not it is
// today, while an unselected today is marked by accent text and a 1 px ring.
TEST(ThemeDatePicker, DayColoursBySelectionAndToday)
{
    const DatePickerLook d = buildLightTheme().datePicker;
    const AppColors &p = AppColors::light();

    const DayColors today = d.dayColorsFor(false, true);
    EXPECT_EQ(today.foreground, p.accent);
    EXPECT_FALSE(today.fill);
    ASSERT_TRUE(today.ring);
    EXPECT_EQ(today.ring->color, p.accent);
    EXPECT_EQ(today.ring->width, 1);

    // Both values of the today flag must give the same text and fill.
    for (const bool isToday : {false, true}) {
        const DayColors selected = d.dayColorsFor(true, isToday);
        EXPECT_EQ(selected.foreground.rgba(), 0xFFFFFFFFu);
        ASSERT_TRUE(selected.fill);
        EXPECT_EQ(selected.fill->rgba(), 0xFFB0432Au);
    }

    // A day that is neither selected nor today has no fill and no ring, only the normal text
    // colour.
    const DayColors plain = d.dayColorsFor(false, false);
    EXPECT_EQ(plain.foreground, p.text);
    EXPECT_FALSE(plain.fill);
    EXPECT_FALSE(plain.ring);
    EXPECT_EQ(d.surface.radius, 16);
}

// The look is built straight from a palette, without a theme. The dark one is used because its
// accent and brand differ, so mixing them up would show.
TEST(ThemeTimePicker, SelectedBoxesUseAccentTint)
{
    const AppColors &p = AppColors::dark();
    const TimePickerLook t = timePickerLookFor(p);
    EXPECT_EQ(t.background, p.surface);
    EXPECT_EQ(t.dialBackground, p.backgroundSunken);
    // The hand uses the brand colour, unlike the selected text below, which uses the accent.
    EXPECT_EQ(t.dialHand.rgba(), 0xFFB0432Au);
    // In the dark palette this tint is translucent, with alpha 0x1F, so what lies behind a
    // selected box shows through.
    EXPECT_EQ(t.hourMinuteSelectedFill, p.accentTint);
    EXPECT_EQ(t.hourMinuteSelectedText, p.accent);
    EXPECT_EQ(t.hourMinuteFill, p.backgroundSunken);
    EXPECT_EQ(t.dayPeriodText, p.textMuted);
    EXPECT_EQ(t.helpText.color, p.textSubtle);
    EXPECT_DOUBLE_EQ(t.helpText.letterSpacing, 1.76);
}

} // namespace
