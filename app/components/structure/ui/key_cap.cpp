/*
 * Measures and paints a key's text in a rounded box. The widget is a thin user of the two static
 * functions, so a view that calls capSize and paintCap itself gets the same cap without creating a
 * widget.
 */
#include "app/components/structure/ui/key_cap.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>

#include <cmath>

namespace structure {

namespace {
constexpr qreal kCapPadX = 8;
constexpr qreal kCapPadY = 4;
constexpr qreal kCapRadius = 6;
const theme::TextStyle kKeyStyle{10.5, 700, 0, 1.2, {}};
} // namespace

KeyCap::KeyCap(QString key, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_key);
}

QSizeF KeyCap::capSize(const QString &key)
{
    const theme::TextBlock text(key, kKeyStyle, 1e6, 1, false);
    // The text width is rounded up before the padding is added: 6.3 px of text gives 7 + 16 = 23.
    return {std::ceil(text.size().width()) + 2 * kCapPadX, std::ceil(kKeyStyle.linePixels() + 2 * kCapPadY)};
}

QSize KeyCap::sizeHint() const
{
    return capSize(m_key).toSize();
}

void KeyCap::paintCap(QPainter &painter, const QRectF &box, const QString &key, const QWidget *context)
{
    const theme::AppColors colors = theme::appColorsOf(context);
    // The painter may belong to another view, so its pen, brush and hints are restored at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colors.text;
    fill.setAlphaF(0.05f);
    painter.setBrush(fill);
    painter.setPen(QPen(colors.border, 1));
    // Half a pixel inwards on each side, the 1 px border falls wholly within the box.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, kCapRadius, kCapRadius);
    const theme::TextBlock text(key, kKeyStyle.withColor(colors.text), box.width() - 2 * kCapPadX + 1, 1, false);
    text.draw(painter, QPointF(box.left() + kCapPadX, box.top() + (box.height() - text.size().height()) / 2),
              box.width() - 2 * kCapPadX + 1, Qt::AlignHCenter);
    painter.restore();
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCap(painter, QRectF(rect()), m_key, this);
}

} // namespace structure
