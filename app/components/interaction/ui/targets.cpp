/*
 * Supplies the colours and sizes that pressable widgets share and strokes their focus outline.
 * focusOutlineDecoration decides whether an outline is due, and paintOutline draws what it
 * returns. Colours are looked up through the context widget on each call.
 */
#include "app/components/interaction/ui/targets.h"

#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"

#include <QPainter>
#include <QPainterPath>

namespace interaction {

int touchTargetSize(const QWidget *context)
{
    return overlay::isCompactWidth(context) ? kCompactTouchTarget : kRegularTouchTarget;
}

QColor hoverFillColor(const QWidget *context)
{
    QColor fill = theme::appColorsOf(context).text;
    fill.setAlphaF(0.04f);
    return fill;
}

std::optional<OutlineDecoration> focusOutlineDecoration(const QWidget *context, bool focused, qreal radius)
{
    if (!focused || !theme::isFocusVisible(context))
        return std::nullopt;
    return OutlineDecoration{theme::appColorsOf(context).accent, 2, radius};
}

void paintOutline(QPainter &painter, const QRectF &rect, const OutlineDecoration &outline)
{
    // A pen is centred on its path, so the path moves in by half the width. With width 2 and
    // radius 8, each side moves in 1 and the corner radius becomes 7.
    const qreal inset = outline.width / 2;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline.color, outline.width));
    const qreal radius = std::max<qreal>(0, outline.radius - inset);
    painter.drawRoundedRect(inner, radius, radius);
    painter.restore();
}

} // namespace interaction
