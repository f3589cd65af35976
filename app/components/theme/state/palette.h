#pragma once
// The application's own palette, light and dark: pure data. Screens read their colours from it
// (through theme::appColorsOf, ui/app_colors.h), never from literals.

#include "app/models/enums/task_priority.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

namespace theme {

struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;

    friend bool operator==(const BoxShadow &, const BoxShadow &) = default;
};

struct AppColors {
    QColor background;
    QColor backgroundSunken;
    QColor surface;
    QColor surfaceRaised;
    QColor text;
    QColor textSecondary;
    QColor textMuted;
    QColor textSubtle;
    QColor textFaint;
    QColor border;
    QColor borderStrong;
    QList<QColor> greenScale;
    QColor accentTint;
    QColor slate;
    QColor accent;
    QColor amber;
    QColor green;
    QColor slateTint;
    QList<BoxShadow> shadowSmall;
    QList<BoxShadow> shadowLarge;
    QColor shadowColor;
    QColor scrim;
    QColor hoverOverlay;
    QColor pressedOverlay;
    QColor priorityHigh;
    QColor priorityMedium;
    QColor priorityLow;
    QColor accentText;
    QColor brand;

    [[nodiscard]] static const AppColors &light();
    [[nodiscard]] static const AppColors &dark();

    // No colour for a task without priority.
    [[nodiscard]] std::optional<QColor> priorityColor(models::TaskPriority priority) const;

    // The pressed colour to paint above the hover overlay so that the two reach the pressed alpha.
    [[nodiscard]] QColor pressedOverHover() const;

    friend bool operator==(const AppColors &, const AppColors &) = default;
};

// For surfaces drawn inverted: dark when the palette's background is bright (luminance > 0.5).
[[nodiscard]] const AppColors &inverseAppColorsOf(const AppColors &colors);

// WCAG 2 relative luminance of an sRGB colour.
[[nodiscard]] double relativeLuminance(const QColor &color);

} // namespace theme
