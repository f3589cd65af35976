#pragma once
// The logo's eyes: whites, pupils moved by their offsets and lids shut by `lid` (0 open … 1
// closed). A new painter is made for every frame; it asks for a repaint only when one of its
// three inputs differs from the painter last drawn.

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace logo {

struct LogoEyesPainter {
    QPointF leftPupil;
    QPointF rightPupil;
    qreal lid = 0;

    [[nodiscard]] bool shouldRepaint(const LogoEyesPainter &previous) const;
    // Over the logo drawn in `box`; the lids take the colour of the logo's body.
    void paint(QPainter &painter, const QRectF &box, const QColor &lidColor) const;
};

} // namespace logo
