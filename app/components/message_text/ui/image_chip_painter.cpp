/*
 * Measures and paints the inline objects that stand in for images. The text layout first asks
 * intrinsicSize for the room to keep in the line, then calls drawObject with the rectangle to
 * fill; both read the caption from the object's format and use the same font, so the measured
 * width matches what is drawn. The colours are looked up at each paint.
 */
#include "app/components/message_text/ui/image_chip_painter.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/message_text/state/markdown_document.h"
#include "app/components/theme/ui/app_colors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace message_text {
namespace {

constexpr char32_t kImageIcon = 0xF120;
constexpr qreal kIconSize = 14;
constexpr qreal kPadX = 6;
constexpr qreal kGap = 4;
constexpr qreal kHeight = 22;
// A long caption is cut with an ellipsis rather than running off the line.
constexpr qreal kMaxWidth = 240;

theme::TextStyle captionStyle(const QColor &color)
{
    return theme::TextStyle{11, 500, 0, 1.3, color};
}

} // namespace

ImageChipPainter::ImageChipPainter(QWidget *context) : QObject(context), m_context(context) {}

QSizeF ImageChipPainter::intrinsicSize(QTextDocument *, int, const QTextFormat &format)
{
    const QString caption = format.property(kImageCaptionProperty).toString();
    const qreal text = QFontMetricsF(captionStyle({}).font()).horizontalAdvance(caption);
    // A caption 60 px wide gives 6 + 14 + 4 + 60 + 6 + 1 = 91; above 209 px the limit of 240
    // holds.
    return {std::min(kMaxWidth, kPadX + kIconSize + kGap + text + kPadX + 1), kHeight};
}

void ImageChipPainter::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                  const QTextFormat &format)
{
    const theme::AppColors colors = theme::appColorsOf(m_context);
    const QString caption = format.property(kImageCaptionProperty).toString();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(colors.border, 1));
    painter->setBrush(colors.surface);
    painter->drawRoundedRect(box, 6, 6);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = icons::pixmap(kImageIcon, int(kIconSize), colors.textSubtle, ratio);
    // The source rectangle is the whole pixmap in its own pixels, whatever the ratio, scaled into
    // 14 by 14.
    painter->drawPixmap(QRectF(rect.left() + kPadX, rect.center().y() - kIconSize / 2, kIconSize, kIconSize), icon,
                        QRectF(icon.rect()));
    const theme::TextStyle style = captionStyle(colors.textSubtle);
    painter->setFont(style.font());
    painter->setPen(colors.textSubtle);
    // What is left after icon and padding, plus 1 px so that rounding does not cut a caption that
    // fits: 62 px in a chip of 91, for a caption of 60.
    const QRectF textBox(rect.left() + kPadX + kIconSize + kGap, rect.top(),
                         rect.width() - kPadX * 2 - kIconSize - kGap + 1, rect.height());
    const QString shown = QFontMetricsF(style.font()).elidedText(caption, Qt::ElideRight, textBox.width());
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter->restore();
}

} // namespace message_text
