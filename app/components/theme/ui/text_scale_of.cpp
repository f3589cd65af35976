/*
 * Divides the vertical logical dots per inch of a widget's screen, or of the primary screen when
 * it has none, by 96, unless an override is set.
 */
#include "app/components/theme/ui/text_scale_of.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace theme {

namespace {

std::optional<double> &overrideScale()
{
    static std::optional<double> scale;
    return scale;
}

} // namespace

double textScaleOf(const QWidget *widget)
{
    // The override is returned as given, without the 0.5 floor.
    if (overrideScale())
        return *overrideScale();
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    // A reading of 144 gives 1.5; one of 24 gives 0.25, raised to 0.5.
    const double ratio = screen->logicalDotsPerInchY() / 96.0;
    return std::isfinite(ratio) ? std::max(ratio, 0.5) : 1.0;
}

void setTextScaleOverride(std::optional<double> scale)
{
    overrideScale() = scale;
}

bool usesLargeText(const QWidget *widget)
{
    return isLargeTextScale(textScaleOf(widget));
}

} // namespace theme
