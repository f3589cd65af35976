/*
 * Paints a fixed 32 px tile in one pass: a faint rounded fill, then the icon centred on it.
 */
#include "app/components/structure/ui/tinted_icon_tile.h"

#include "app/components/icons/ui/icons.h"

#include <QPainter>

namespace structure {

TintedIconTile::TintedIconTile(char32_t icon, QColor color, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(std::move(color))
{
    setFixedSize(32, 32);
}

void TintedIconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    // Scales the colour's own alpha, so a colour at 0.5 fills at 0.05 rather than 0.1.
    fill.setAlphaF(m_color.alphaF() * 0.1f);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    const QPixmap glyph = icons::pixmap(m_icon, 16, m_color, devicePixelRatioF());
    p.drawPixmap(QRectF(8, 8, 16, 16), glyph, QRectF(glyph.rect()));
}

} // namespace structure
