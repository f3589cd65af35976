#pragma once
// What the two sidebar buttons share: their size, glyph and the glyph's painting.

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace title_bar {

// The flat buttons: a 28 px target with an 18 px glyph.
inline constexpr int kSidebarButtonSide = 28;
inline constexpr int kSidebarGlyph = 18;
// The floating button: a 36 px card with a 20 px glyph, and room around it for its shadow.
inline constexpr int kFloatingCardSide = 36;
inline constexpr int kFloatingGlyph = 20;
inline constexpr int kFloatingShadowRoom = 8;

// The glyph centred in `box`, in `color`, sharp at the widget's pixel ratio.
void paintSidebarGlyph(QPainter &painter, const QWidget &widget, char32_t glyph, int size,
                       const QRectF &box, const QColor &color);

} // namespace title_bar
