#pragma once
// The logo's eyes: whites with pupils moved by their offsets, squeezed shut by `lid` (0 open … 1
// closed; from 0.98 a closed eye, the lid with its line). A new painter is made for every frame;
// it asks for a repaint only when one of its three inputs differs from the painter last drawn.

#include <QPointF>
#include <QRectF>

class QPainter;

namespace logo {

struct LogoEyesPainter {
    QPointF leftPupil;
    QPointF rightPupil;
    qreal lid = 0;

    [[nodiscard]] bool shouldRepaint(const LogoEyesPainter &previous) const;
    // Over the logo drawn in `box`.
    void paint(QPainter &painter, const QRectF &box) const;
};

} // namespace logo
