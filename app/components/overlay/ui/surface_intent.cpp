#include "app/components/overlay/ui/surface_intent.h"

#include <QWidget>

#include <cmath>
#include <limits>

namespace overlay {

SurfacePresentation presentationFor(SurfaceIntent intent, double windowWidth)
{
    switch (intent) {
    case SurfaceIntent::pick:
        return SurfacePresentation::popover;
    case SurfaceIntent::confirm:
        return SurfacePresentation::dialog;
    case SurfaceIntent::compose:
    case SurfaceIntent::read:
        break;
    }
    if (std::isnan(windowWidth))
        return SurfacePresentation::dialog;
    return windowWidth < kCompactWidth ? SurfacePresentation::sheet : SurfacePresentation::dialog;
}

double windowWidthOf(const QWidget *context)
{
    if (!context || !context->window())
        return std::numeric_limits<double>::quiet_NaN();
    return context->window()->width();
}

bool isCompactWidth(const QWidget *context)
{
    const double width = windowWidthOf(context);
    return !std::isnan(width) && width < kCompactWidth;
}

} // namespace overlay
