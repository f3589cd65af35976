/*
 * Holds the light and the dark palette and the few colours worked out from them. Each palette is
 * built at its first request and then shared by reference. Priority colours and the pressed layer
 * come from the palette they are asked on, while the inverse palette is chosen by how bright the
 * given background is.
 */
#include "app/components/theme/state/palette.h"

#include <cmath>

namespace theme {

namespace {

// The top byte is the alpha: 0x121C1A19 is 1C1A19 at 18 / 255, about 7 %.
QColor argb(QRgb value)
{
    return QColor::fromRgba(value);
}

QColor rgb(QRgb value)
{
    // Forces full alpha, so a translucent colour passed here would come out opaque; those must go
    // through argb.
    return QColor::fromRgba(0xFF000000u | value);
}

AppColors makeLight()
{
    AppColors c;
    c.background = rgb(0xF5F0E7);
    c.backgroundSunken = rgb(0xEEE7DA);
    c.surface = rgb(0xFDFCF8);
    c.surfaceRaised = rgb(0xFFFEFB);
    c.text = rgb(0x1C1A19);
    c.textSecondary = rgb(0x2B2724);
    c.textMuted = rgb(0x55504B);
    c.textSubtle = rgb(0x666056);
    c.textFaint = rgb(0x6C6660);
    // Borders, scrim and overlays repeat the text colour's channels at low alpha, and the slate
    // tint repeats the slate's. They are written out, not derived, so a changed text or slate
    // colour must be carried into them by hand.
    c.border = argb(0x121C1A19);
    c.borderStrong = argb(0x211C1A19);
    c.greenScale = {rgb(0xA9B18E), rgb(0x929D73), rgb(0x7A885C), rgb(0x626A4D)};
    c.accentTint = rgb(0xFBEAE2);
    c.slate = rgb(0x3E5766);
    c.accent = rgb(0xB0432A);
    c.amber = rgb(0x895E1B);
    c.green = rgb(0x626A4D);
    c.slateTint = argb(0x0E3E5766);
    c.shadowSmall = {{argb(0x083C2814), {0, 1}, 1, 0}, {argb(0x153C2814), {0, 6}, 18, -10}};
    c.shadowLarge = {{argb(0x263C2814), {0, 8}, 24, 0}};
    c.shadowColor = rgb(0x3C2814);
    c.scrim = argb(0x591C1A19);
    c.hoverOverlay = argb(0x0F1C1A19);
    c.pressedOverlay = argb(0x1C1C1A19);
    c.priorityHigh = rgb(0xBE3718);
    c.priorityMedium = rgb(0xC28400);
    c.priorityLow = rgb(0x0F62BE);
    c.accentText = rgb(0x8F3520);
    c.brand = rgb(0xB0432A);
    return c;
}

AppColors makeDark()
{
    AppColors c;
    c.background = rgb(0x17130F);
    c.backgroundSunken = rgb(0x1F1B18);
    c.surface = rgb(0x2C2723);
    c.surfaceRaised = rgb(0x39322E);
    c.text = rgb(0xF3ECDE);
    c.textSecondary = rgb(0xDCD5C9);
    c.textMuted = rgb(0xB9B3A8);
    c.textSubtle = rgb(0xA39D94);
    c.textFaint = rgb(0xA09C95);
    // Borders and overlays use this palette's text colour with the same alpha bytes as the light
    // one.
    c.border = argb(0x12F3ECDE);
    c.borderStrong = argb(0x21F3ECDE);
    // Runs from dark to light, the reverse of the light palette, so in both the later steps stand
    // out more from the background.
    c.greenScale = {rgb(0x5A644C), rgb(0x717D58), rgb(0x86926B), rgb(0x9CA783)};
    c.accentTint = argb(0x1FE2725B);
    c.slate = rgb(0x9DB8CA);
    c.accent = rgb(0xEA967D);
    c.amber = rgb(0xD99C3B);
    c.green = rgb(0x96A17C);
    // The light slate, not the dark one.
    c.slateTint = argb(0x1A3E5766);
    c.shadowSmall = {{argb(0x26000000), {0, 1}, 1, 0}, {argb(0x59000000), {0, 6}, 18, -10}};
    c.shadowLarge = {{argb(0x59000000), {0, 8}, 24, 0}};
    c.shadowColor = rgb(0x000000);
    c.scrim = argb(0x8C000000);
    c.hoverOverlay = argb(0x0FF3ECDE);
    c.pressedOverlay = argb(0x1CF3ECDE);
    c.priorityHigh = rgb(0xEE8468);
    c.priorityMedium = rgb(0xE6C158);
    c.priorityLow = rgb(0x63AEE6);
    c.accentText = rgb(0xEA967D);
    // The brand stays the light accent in both palettes.
    c.brand = rgb(0xB0432A);
    return c;
}

double linearise(double channel)
{
    // The sRGB curve: a straight line near black, a power above it. A channel of 0.5 gives about
    // 0.21.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

const AppColors &AppColors::light()
{
    // Built once, even if threads race for the first call, and alive until the program ends, so
    // callers may keep the reference.
    static const AppColors colors = makeLight();
    return colors;
}

const AppColors &AppColors::dark()
{
    static const AppColors colors = makeDark();
    return colors;
}

std::optional<QColor> AppColors::priorityColor(models::TaskPriority priority) const
{
    switch (priority) {
    case models::TaskPriority::high:
        return priorityHigh;
    case models::TaskPriority::medium:
        return priorityMedium;
    case models::TaskPriority::low:
        return priorityLow;
    case models::TaskPriority::none:
        break;
    }
    // No priority means no colour, and the caller has to handle that.
    return std::nullopt;
}

QColor AppColors::pressedOverHover() const
{
    QColor out = pressedOverlay;
    const double hover = hoverOverlay.alphaF();
    const double pressed = pressedOverlay.alphaF();
    // The alpha that, laid over the hover overlay, adds up to the pressed one. With 15 / 255 and
    // 28 / 255 it is (0.110 - 0.059) / (1 - 0.059), about 0.054. This works because both overlays
    // share their channels. An opaque hover would divide by zero, and a pressed alpha below the
    // hover's would go negative; both give 0.
    out.setAlphaF(hover >= 1.0 ? 0.0 : std::max(0.0, (pressed - hover) / (1.0 - hover)));
    return out;
}

double relativeLuminance(const QColor &color)
{
    const QColor c = color.toRgb();
    // The weights add up to 1, so black gives 0 and white 1; green counts most, as it looks
    // brightest.
    return 0.2126 * linearise(c.redF()) + 0.7152 * linearise(c.greenF()) + 0.0722 * linearise(c.blueF());
}

const AppColors &inverseAppColorsOf(const AppColors &colors)
{
    // Judges by the background, not by which object was passed, so a copied palette works too. The
    // light background comes to about 0.87 and the dark one to under 0.01, far from the limit on
    // either side.
    return relativeLuminance(colors.background) > 0.5 ? AppColors::dark() : AppColors::light();
}

} // namespace theme
