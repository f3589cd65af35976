/*
 * Fills the two themes with their values and decides which theme holds for a widget. build() makes
 * the colour scheme and palette first, then derives the text styles and component looks from them;
 * buildLightTheme and buildDarkTheme run it once each and hand out the same object from then on.
 * Lookup goes by a dynamic property: setThemeFor attaches a shared pointer to a widget, and
 * themeOf climbs the parents to the nearest one before falling back to the application's theme.
 * The look structs turn states such as hover, focus or selection into colours and borders without
 * touching a widget.
 */
#include "app/components/theme/ui/theme.h"

#include <QVariant>
#include <QWidget>

// Lets a QVariant carry the shared pointer, which is how a widget property can own a share of its
// theme. It stands outside the namespace and ahead of the first use, as the macro requires.
Q_DECLARE_METATYPE(std::shared_ptr<const theme::Theme>)

namespace theme {

namespace {

const char *const kThemeProperty = "varnosetTheme";

// Takes a plain RGB number and sets the alpha byte: 0xE2725B becomes 0xFFE2725B. An alpha already
// in the value would be overwritten, so translucent colours go through withAlpha.
QColor opaqueColor(QRgb value)
{
    return QColor::fromRgba(0xFF000000u | value);
}

QColor withAlpha(QRgb value, int alpha)
{
    QColor c = opaqueColor(value);
    c.setAlpha(alpha);
    return c;
}

// Replaces the alpha outright instead of multiplying the one the colour had, so the result does
// not depend on how translucent the colour was before.
QColor atOpacity(const QColor &color, qreal opacity)
{
    QColor c = color;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// These are initialised with the program's other globals, so a theme must not be built from
// another file's static initialiser, which could run before they hold their values.
const QColor kPrimary = opaqueColor(0xE2725B);
const QColor kBrandAccent = opaqueColor(0xB0432A);
const QColor kWhite = opaqueColor(0xFFFFFF);

// The height is a multiple of the size, not pixels: 14 with 1.43 makes a line of about 20.
TextStyle style(qreal size, int weight, qreal spacing, qreal height, const QColor &color)
{
    return TextStyle{size, weight, spacing, height, color};
}

TextTheme textTheme(const QColor &c)
{
    TextTheme t;
    t.displayLarge = style(57, 400, -0.25, 1.12, c);
    t.displayMedium = style(45, 400, 0, 1.16, c);
    t.displaySmall = style(36, 400, 0, 1.22, c);
    t.headlineLarge = style(32, 500, 0, 1.25, c);
    t.headlineMedium = style(28, 500, 0, 1.29, c);
    t.headlineSmall = style(24, 500, 0, 1.33, c);
    t.titleLarge = style(22, 500, 0, 1.27, c);
    t.titleMedium = style(16, 500, 0.15, 1.5, c);
    t.titleSmall = style(14, 500, 0.1, 1.43, c);
    t.bodyLarge = style(16, 400, 0.5, 1.5, c);
    t.bodyMedium = style(14, 400, 0.25, 1.43, c);
    t.bodySmall = style(12, 400, 0.4, 1.33, c);
    t.labelLarge = style(14, 500, 0.1, 1.43, c);
    t.labelMedium = style(12, 500, 0.5, 1.33, c);
    t.labelSmall = style(11, 500, 0.5, 1.45, c);
    return t;
}

ColorScheme scheme(bool dark)
{
    ColorScheme s;
    s.brightness = dark ? Brightness::dark : Brightness::light;
    // The container colour and the colour on it trade places between light and dark.
    const QColor container = dark ? opaqueColor(0xC45A47) : opaqueColor(0xEF9A8A);
    const QColor onContainer = dark ? opaqueColor(0xEF9A8A) : opaqueColor(0xC45A47);
    s.primary = s.secondary = kPrimary;
    s.onPrimary = s.onSecondary = s.onTertiary = s.onError = kWhite;
    s.primaryContainer = s.secondaryContainer = container;
    s.onPrimaryContainer = s.onSecondaryContainer = onContainer;
    s.tertiary = opaqueColor(0x3E5766);
    s.tertiaryContainer = dark ? opaqueColor(0x22303A) : opaqueColor(0xE8EDF0);
    s.onTertiaryContainer = dark ? opaqueColor(0x9DB8CA) : opaqueColor(0x3E5766);
    s.error = kBrandAccent;
    s.errorContainer = dark ? opaqueColor(0x3D241E) : opaqueColor(0xF9E2DC);
    s.onErrorContainer = dark ? opaqueColor(0xEA967D) : kBrandAccent;
    s.surface = dark ? opaqueColor(0x2C2723) : opaqueColor(0xFDFCF8);
    s.onSurface = dark ? opaqueColor(0xF3ECDE) : opaqueColor(0x1C1A19);
    s.surfaceContainerHighest = dark ? opaqueColor(0x1F1B18) : opaqueColor(0xEEE7DA);
    s.onSurfaceVariant = dark ? opaqueColor(0xB9B3A8) : opaqueColor(0x55504B);
    // The outline is the text colour at alpha 18 of 255, about 7 percent, so it tints whatever
    // surface lies under it.
    s.outline = withAlpha(dark ? 0xF3ECDE : 0x1C1A19, 18);
    s.outlineVariant = atOpacity(s.outline, 0.5);
    s.shadow = dark ? withAlpha(0x000000, 64) : withAlpha(0x3C2814, 26);
    s.scrim = withAlpha(0x000000, dark ? 221 : 138);
    s.inverseSurface = dark ? opaqueColor(0xFDFCF8) : opaqueColor(0x2C2723);
    s.onInverseSurface = dark ? opaqueColor(0x1C1A19) : opaqueColor(0xF3ECDE);
    s.inversePrimary = dark ? opaqueColor(0xC45A47) : opaqueColor(0xEF9A8A);
    return s;
}

// An empty background marks a button without a fill, which the style then tints with a translucent
// overlay instead of a flattened one. The label style takes the foreground colour too, so both
// agree.
ButtonLook button(std::optional<QColor> background, const QColor &foreground, BorderSide side, int h,
                  int v, int radius, const ButtonOverlay &overlay)
{
    ButtonLook b;
    b.background = background;
    b.foreground = foreground;
    b.side = side;
    b.paddingHorizontal = h;
    b.paddingVertical = v;
    b.radius = radius;
    b.label = style(14, 500, 0.1, 1.43, foreground);
    b.overlay = overlay;
    return b;
}

Theme build(bool dark)
{
    Theme t;
    t.scheme = scheme(dark);
    // Both references serve only while the theme is being built. The palette is copied into the
    // theme on the next lines, so the result does not point back at them.
    const ColorScheme &s = t.scheme;
    const AppColors &p = dark ? AppColors::dark() : AppColors::light();
    t.colors = p;
    t.tokens = dark ? darkTokens() : lightTokens();
    t.text = textTheme(s.onSurface);
    t.pageBackground = dark ? opaqueColor(0x17130F) : opaqueColor(0xF5F0E7);
    t.focusColor = atOpacity(kPrimary, 0.12);

    // These looks are filled by position, so the values must follow the order of the fields in
    // theme.h; a field inserted there shifts the ones after it.
    t.topBar = {t.pageBackground, s.onSurface, 0, 1, false, style(22, 500, 0, 1.27, s.onSurface)};
    t.card = {s.surface, 0, 16, {s.outline, 1}};

    t.textField.fill = s.surfaceContainerHighest;
    t.textField.label = style(14, 400, 0.25, 1.43, s.onSurfaceVariant);
    // Width 0 means no border, so the invalid colour is not painted.
    t.textField.enabled = {QColor(), 0};
    t.textField.focused = {s.primary, 2};
    t.textField.error = {kBrandAccent, 1};
    t.textField.focusedError = {kBrandAccent, 2};

    t.filledButton = button(kBrandAccent, kWhite, {}, 24, 16, 12, whiteOverlay());
    t.outlinedButton = button(std::nullopt, kPrimary, {kPrimary, 1}, 24, 16, 12, primaryOverlay());
    t.textButton = button(std::nullopt, kPrimary, {}, 16, 12, 8, primaryOverlay());
    t.iconButtonOverlay = primaryOverlay();
    t.divider = {s.outline, 1};
    t.noticeBar = {s.inverseSurface, style(14, 400, 0.25, 1.43, s.onInverseSurface), 8, true};
    t.navigationBar = {s.surface, s.primaryContainer, kPrimary, s.onSurfaceVariant,
                       style(12, 500, 0.5, 1.33, s.onSurfaceVariant)};

    // The order is thumb on, thumb off, track on, track off, then the outlines; the empty one is
    // the outline of a switch that is on.
    if (dark)
        t.switchLook = {opaqueColor(0x17130F), opaqueColor(0xA39D94), opaqueColor(0xF3ECDE), opaqueColor(0x1F1B18), std::nullopt,
                        withAlpha(0xF3ECDE, 33)};
    else
        t.switchLook = {opaqueColor(0xF5F0E7), opaqueColor(0x666056), opaqueColor(0x1C1A19), opaqueColor(0xEEE7DA), std::nullopt,
                        withAlpha(0x1C1A19, 33)};

    t.scrollbar = scrollbarLookFor(p);
    t.dialog = dialogLookFor(p, s.shadow);
    t.datePicker = datePickerLookFor(p, s.shadow);
    t.timePicker = timePickerLookFor(p);
    t.progressIndicator = p.textSubtle;
    t.refreshBackground = p.surface;
    return t;
}

} // namespace

// Only the focus strength varies between overlays; press and hover are fixed at 0.10 and 0.08.
// With no interaction the result has alpha 0, so laying it over a fill leaves the fill as it was.
QColor ButtonOverlay::colorFor(InteractionState state) const
{
    switch (state) {
    case InteractionState::pressed:
        return atOpacity(base, 0.10);
    case InteractionState::focused:
        return atOpacity(base, focusOpacity);
    case InteractionState::hovered:
        return atOpacity(base, 0.08);
    case InteractionState::none:
        break;
    }
    return Qt::transparent;
}

ButtonOverlay buttonOverlay(const QColor &color, qreal focusOpacity)
{
    return ButtonOverlay{color, focusOpacity};
}

const ButtonOverlay &primaryOverlay()
{
    static const ButtonOverlay overlay = buttonOverlay(kPrimary);
    return overlay;
}

const ButtonOverlay &whiteOverlay()
{
    static const ButtonOverlay overlay = buttonOverlay(kWhite, 0.18);
    return overlay;
}

// An error outranks focus in colour, and focus then only changes the width: 1 for an unfocused
// error, 2 for a focused one.
BorderSide TextFieldLook::borderFor(bool hasFocus, bool hasError) const
{
    if (hasError)
        return hasFocus ? focusedError : error;
    return hasFocus ? focused : enabled;
}

int ScrollbarLook::thicknessFor(bool hovered, bool dragged) const
{
    return hovered || dragged ? activeThickness : thickness;
}

QColor ScrollbarLook::thumbColorFor(bool hovered, bool dragged) const
{
    if (dragged)
        return thumbDragged;
    return hovered ? thumbHovered : thumb;
}

ScrollbarLook scrollbarLookFor(const AppColors &colors)
{
    ScrollbarLook look;
    look.thumb = atOpacity(colors.text, 0.22);
    look.thumbHovered = atOpacity(colors.text, 0.32);
    look.thumbDragged = atOpacity(colors.text, 0.44);
    look.track = atOpacity(colors.text, 0.05);
    return look;
}

// The palette picks the token table by comparison: one equal to AppColors::dark() gets the dark
// roles, and a palette of other values gets the light ones. The text colours still come from the
// palette passed in.
DialogLook dialogLookFor(const AppColors &colors, const QColor &shadowColor)
{
    DialogLook look;
    look.background = colors.surface;
    look.shadowColor = shadowColor;
    look.border = {colors.border, 1};
    // The alert roles of the token table whose palette this is.
    const TextRoles &roles = (colors == AppColors::dark() ? darkTokens() : lightTokens()).text;
    look.title = roles.alertTitle.withColor(colors.text);
    look.content = roles.alertBody.withColor(colors.textMuted);
    return look;
}

DatePickerLook datePickerLookFor(const AppColors &colors, const QColor &shadowColor)
{
    DatePickerLook look;
    look.surface = dialogLookFor(colors, shadowColor);
    look.headerText = colors.text;
    look.weekday = style(11, 500, 0, 1.45, colors.textMuted);
    look.day = style(14, 500, -0.07, 1.43, colors.text);
    look.selectedForeground = kWhite;
    look.selectedFill = kBrandAccent;
    look.text = colors.text;
    look.accent = colors.accent;
    return look;
}

// Selection is tested first, so today loses its ring once it is selected and shows the fill alone.
DayColors DatePickerLook::dayColorsFor(bool selected, bool today) const
{
    if (selected)
        return {selectedForeground, selectedFill, std::nullopt};
    if (today)
        return {accent, std::nullopt, BorderSide{accent, 1}};
    return {text, std::nullopt, std::nullopt};
}

TimePickerLook timePickerLookFor(const AppColors &colors)
{
    TimePickerLook look;
    look.background = colors.surface;
    look.border = {colors.border, 1};
    look.dialBackground = colors.backgroundSunken;
    look.dialHand = kBrandAccent;
    look.dialNumberSelected = kWhite;
    look.dialNumber = colors.text;
    look.hourMinuteSelectedFill = colors.accentTint;
    look.hourMinuteSelectedText = colors.accent;
    look.hourMinuteFill = colors.backgroundSunken;
    look.hourMinuteText = colors.text;
    look.dayPeriodSelectedFill = colors.accentTint;
    look.dayPeriodSelectedText = colors.accent;
    look.dayPeriodText = colors.textMuted;
    look.entryModeIcon = colors.textMuted;
    look.helpText = style(11, 700, 1.76, 1.2, colors.textSubtle);
    return look;
}

// Built on the first call and kept until the process ends, so callers may hold on to the
// reference. ThemeController relies on this when it wraps it in a pointer that deletes nothing.
const Theme &buildLightTheme()
{
    static const Theme theme = build(false);
    return theme;
}

const Theme &buildDarkTheme()
{
    static const Theme theme = build(true);
    return theme;
}

namespace {

std::shared_ptr<const Theme> &applicationTheme()
{
    static std::shared_ptr<const Theme> theme;
    return theme;
}

} // namespace

// A null theme stores an invalid QVariant, which removes the dynamic property, so the widget
// follows its ancestors again. Nothing is repainted here; applyTheme does that for its callers.
void setThemeFor(QWidget *widget, std::shared_ptr<const Theme> theme)
{
    if (!widget)
        return;
    widget->setProperty(kThemeProperty, theme ? QVariant::fromValue(theme) : QVariant());
}

void setApplicationTheme(std::shared_ptr<const Theme> theme)
{
    applicationTheme() = std::move(theme);
}

const QWidget *themeHolderOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kThemeProperty).isValid())
            return w;
    }
    return nullptr;
}

const Tokens &tokensOf(const QWidget *widget)
{
    const Theme *theme = themeOf(widget);
    return theme ? theme->tokens : lightTokens();
}

// The returned pointer owns nothing: the widget's property or the application's pointer keeps the
// theme alive. It should not be kept across a call that replaces either one. Null comes back when
// neither is set.
const Theme *themeOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kThemeProperty);
        if (v.isValid())
            return v.value<std::shared_ptr<const Theme>>().get();
    }
    return applicationTheme().get();
}

} // namespace theme
