/*
 * Stateless drawing helpers that place things by a left edge and a vertical centre, so glyphs,
 * text and dots of different heights line up in one row. Glyph pixmaps are requested at the paint
 * device's pixel ratio and scaled back to logical size.
 */
#include "app/components/pickers/ui/row_paint.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/text_block.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPaintDevice>
#include <QScrollArea>

namespace pickers {

namespace {

qreal ratioOf(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

void drawSquare(QPainter &painter, const QPixmap &image, int size, qreal left, qreal centreY)
{
    // With size 18 and centreY 20 the target starts at y 11. The source is the whole image in its
    // own pixels, so a denser pixmap still fills just 18 logical pixels.
    painter.drawPixmap(QRectF(left, centreY - size / 2.0, size, size), image, QRectF(image.rect()));
}

} // namespace

QColor withAlpha(QColor color, qreal alpha)
{
    // Multiplies rather than replaces the opacity: a colour at 0.5 with alpha 0.5 ends at 0.25.
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

void paintGlyph(QPainter &painter, char32_t codePoint, int size, const QColor &color, qreal left,
                qreal centreY)
{
    drawSquare(painter, icons::pixmap(codePoint, size, color, ratioOf(painter)), size, left, centreY);
}

void paintNamedGlyph(QPainter &painter, const QString &name, int size, const QColor &color,
                     qreal left, qreal centreY)
{
    drawSquare(painter, icons::namedPixmap(name, size, color, ratioOf(painter)), size, left, centreY);
}

qreal paintLine(QPainter &painter, const QString &text, const theme::TextStyle &style, qreal left,
                qreal centreY, qreal room)
{
    if (room <= 0)
        return 0;
    const theme::TextBlock block(text, style, room, 1, false);
    block.draw(painter, QPointF(left, centreY - block.size().height() / 2), room, Qt::AlignLeft);
    return block.size().width();
}

qreal lineWidth(const QString &text, const theme::TextStyle &style)
{
    return QFontMetricsF(style.font()).horizontalAdvance(text);
}

void paintDot(QPainter &painter, qreal left, qreal centreY, qreal size, const QColor &color,
              bool outlined)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(left, centreY - size / 2, size, size);
    if (outlined) {
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        // A 1 px pen straddles its path, so the path is inset by half a pixel: for size 8 the
        // ellipse is 7 wide and its stroke reaches exactly 8, the same extent as the filled dot.
        painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(box);
    }
    painter.restore();
}

void clearScrollAreaFill(QScrollArea *area)
{
    for (QWidget *layer : {static_cast<QWidget *>(area), area->viewport(), area->widget()}) {
        // A scroll area without content has a null widget().
        if (!layer)
            continue;
        layer->setAutoFillBackground(false);
        QPalette palette = layer->palette();
        palette.setColor(QPalette::Window, Qt::transparent);
        palette.setColor(QPalette::Base, Qt::transparent);
        layer->setPalette(palette);
    }
}

} // namespace pickers
