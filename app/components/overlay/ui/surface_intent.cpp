/*
 * Chooses the form of transient content from its intent and, for content to compose or read, from
 * the window width. The width comes from the context widget's window, with NaN standing for no
 * window, a case both rules treat as wide.
 */
#include "app/components/overlay/ui/surface_intent.h"

#include "app/components/lifecycle/ui/last_size_keeper.h"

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
    // The limit itself is wide: 599 gives a sheet, 600 a dialog.
    return windowWidth < kCompactWidth ? SurfacePresentation::sheet : SurfacePresentation::dialog;
}

double windowWidthOf(const QWidget *context)
{
    if (!context || !context->window())
        return std::numeric_limits<double>::quiet_NaN();
    // A minimised window keeps the width its tree was last laid out at.
    return lifecycle::windowSizeOf(context).width();
}

bool isCompactWidth(const QWidget *context)
{
    const double width = windowWidthOf(context);
    return !std::isnan(width) && width < kCompactWidth;
}

} // namespace overlay
