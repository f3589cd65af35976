#pragma once
// The application's own palette. Screens read their colours from here (through appColorsOf), never
// from literals, so the light and dark themes stay in one table.

#include "app/models/enums/task_priority.h"

#include <QColor>
#include <QList>
#include <QPointF>

#include <optional>

class QWidget;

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

// The palette of the theme in force at this place of the widget tree; the light palette when that
// theme carries none (or there is no theme at all). A copy: the theme may be replaced later.
[[nodiscard]] AppColors appColorsOf(const QWidget *widget);

// For surfaces drawn inverted: dark when the palette's background is bright (luminance > 0.5).
[[nodiscard]] const AppColors &inverseAppColorsOf(const AppColors &colors);

// WCAG 2 relative luminance of an sRGB colour.
[[nodiscard]] double relativeLuminance(const QColor &color);

} // namespace theme
