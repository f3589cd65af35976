#pragma once
// The look of every statistics card and of the settings cards: the surface colour, a 1 px
// border, 12 px corners.

#include <QRectF>

class QPainter;
class QWidget;

namespace charts {

inline constexpr qreal kCardRadius = 12;

// Paints the card over `rect` in the colours of the theme at `widget`.
void paintCardDecoration(QPainter &painter, const QRectF &rect, const QWidget *widget);

} // namespace charts
