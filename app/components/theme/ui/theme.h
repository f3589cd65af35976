#pragma once
// The light and dark themes: colour scheme, type scale, component looks, the attached palette
// and the token table. Pure data; theme_style.h turns it into a Qt Widgets look.

#include "app/components/theme/state/text_style.h"
#include "app/components/theme/state/theme_mode.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace theme {

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceContainerHighest, onSurfaceVariant;
    QColor outline, outlineVariant, shadow, scrim;
    QColor inverseSurface, onInverseSurface, inversePrimary;
};

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct BorderSide {
    QColor color;
    qreal width = 0; // 0: no border
};

enum class InteractionState { none, hovered, focused, pressed };

// The tint laid over a button while the pointer or keyboard interacts with it.
struct ButtonOverlay {
    QColor base;
    qreal focusOpacity = 0.14;

    [[nodiscard]] QColor colorFor(InteractionState state) const;
};

[[nodiscard]] ButtonOverlay buttonOverlay(const QColor &color, qreal focusOpacity = 0.14);
[[nodiscard]] const ButtonOverlay &primaryOverlay();
[[nodiscard]] const ButtonOverlay &whiteOverlay();

struct ButtonLook {
    std::optional<QColor> background;
    QColor foreground;
    BorderSide side;
    int paddingHorizontal = 0;
    int paddingVertical = 0;
    int radius = 0;
    TextStyle label;
    ButtonOverlay overlay;
};

struct TextFieldLook {
    QColor fill;
    int contentPadding = 16;
    int radius = 12;
    TextStyle label; // label and hint
    int floatingLabelGap = 4;
    BorderSide enabled;        // none
    BorderSide focused;        // 2 px primary
    BorderSide error;          // 1 px error
    BorderSide focusedError;   // 2 px error

    [[nodiscard]] BorderSide borderFor(bool hasFocus, bool hasError) const;
};

struct SwitchLook {
    QColor thumbOn, thumbOff, trackOn, trackOff;
    std::optional<QColor> outlineOn; // none
    std::optional<QColor> outlineOff;
};

struct ScrollbarLook {
    int thickness = 6;
    int activeThickness = 11;
    int radius = 6;
    QColor thumb, thumbHovered, thumbDragged, track;
    int crossAxisMargin = 2;
    int mainAxisMargin = 4;
    int minThumbLength = 40;
    bool interactive = true;

    [[nodiscard]] int thicknessFor(bool hovered, bool dragged) const;
    [[nodiscard]] QColor thumbColorFor(bool hovered, bool dragged) const;
    [[nodiscard]] bool trackVisible(bool hovered, bool dragged) const { return hovered || dragged; }
};

struct DialogLook {
    QColor background;
    int elevation = 6;
    QColor shadowColor;
    int radius = 16;
    BorderSide border;
    TextStyle title;
    TextStyle content;
};

struct DayColors {
    QColor foreground;
    std::optional<QColor> fill;
    std::optional<BorderSide> ring;
};

struct DatePickerLook {
    DialogLook surface; // background, elevation, shadow and shape
    QColor headerText;
    TextStyle weekday;
    TextStyle day;
    QColor selectedForeground, selectedFill, text, accent;

    [[nodiscard]] DayColors dayColorsFor(bool selected, bool today) const;
};

struct TimePickerLook {
    QColor background;
    int elevation = 6;
    int radius = 16;
    BorderSide border;
    QColor dialBackground, dialHand, dialNumberSelected, dialNumber;
    QColor hourMinuteSelectedFill, hourMinuteSelectedText, hourMinuteFill, hourMinuteText;
    QColor dayPeriodSelectedFill, dayPeriodSelectedText, dayPeriodText; // unselected: no fill
    QColor entryModeIcon;
    TextStyle helpText;
};

[[nodiscard]] ScrollbarLook scrollbarLookFor(const AppColors &colors);
[[nodiscard]] DialogLook dialogLookFor(const AppColors &colors, const QColor &shadowColor);
[[nodiscard]] DatePickerLook datePickerLookFor(const AppColors &colors, const QColor &shadowColor);
[[nodiscard]] TimePickerLook timePickerLookFor(const AppColors &colors);

struct TopBarLook {
    QColor background, foreground;
    int elevation = 0, scrolledUnderElevation = 1;
    bool centerTitle = false;
    TextStyle title;
};

struct CardLook {
    QColor color;
    int elevation = 0;
    int radius = 16;
    BorderSide border;
};

struct NoticeBarLook {
    QColor background;
    TextStyle text;
    int radius = 8;
    bool floating = true;
};

struct NavigationBarLook {
    QColor background, indicator, selected, unselected;
    TextStyle label;
};

struct Theme {
    ColorScheme scheme;
    TextTheme text;
    QColor pageBackground;
    QColor focusColor;
    std::optional<AppColors> colors; // the palette extension
    Tokens tokens;
    TopBarLook topBar;
    CardLook card;
    TextFieldLook textField;
    ButtonLook filledButton, outlinedButton, textButton;
    ButtonOverlay iconButtonOverlay;
    BorderSide divider;
    NoticeBarLook noticeBar;
    NavigationBarLook navigationBar;
    SwitchLook switchLook;
    ScrollbarLook scrollbar;
    DialogLook dialog;
    DatePickerLook datePicker;
    TimePickerLook timePicker;
    QColor progressIndicator, refreshBackground;

    [[nodiscard]] bool isDark() const { return scheme.brightness == Brightness::dark; }
};

// Built once; the same theme every call.
[[nodiscard]] const Theme &buildLightTheme();
[[nodiscard]] const Theme &buildDarkTheme();

// The theme in force at a place of the widget tree: the nearest ancestor (or the widget itself)
// that carries one, else the application's, else none.
void setThemeFor(QWidget *widget, std::shared_ptr<const Theme> theme);
void setApplicationTheme(std::shared_ptr<const Theme> theme);
[[nodiscard]] const Theme *themeOf(const QWidget *widget);
// The nearest widget (itself included) that carries a theme of its own.
[[nodiscard]] const QWidget *themeHolderOf(const QWidget *widget);
// The token table of the theme in force there; the light one without a theme.
[[nodiscard]] const Tokens &tokensOf(const QWidget *widget);

} // namespace theme
