/*
 * Sizes and paints a one-line button from inputs fixed at construction. The size hint and the
 * painting both count the content as the icon, a 6 px gap and the label, so a change to one needs
 * the same change in the other. Painting starts with the box of the look, then the pressable's own
 * background, and puts the icon and label on top.
 */
#include "app/features/assistant/ui/prompt_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace assistant {

PromptButton::PromptButton(Inputs inputs, QWidget *parent) : interaction::Pressable(nullptr, parent), m_inputs(std::move(inputs))
{
    // Reads the member, since the parameter has been moved from.
    setLabel(m_inputs.label);
    setCursor(Qt::PointingHandCursor);
    setCornerRadius(m_inputs.radius);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize PromptButton::sizeHint() const
{
    // The large width keeps the label from being cut while it is measured.
    const theme::TextBlock text(m_inputs.label, m_inputs.labelStyle, 10000, 1, false);
    // The padding covers both sides: a filled button with a 60 px label and a 14 px icon asks for
    // 60 + 32 + 14 + 6 = 112 px.
    qreal w = text.size().width() + (m_inputs.look == Look::text ? 8 : 32);
    if (!m_inputs.iconName.isEmpty())
        w += m_inputs.iconSize + 6;
    return {int(std::ceil(w)), m_inputs.height};
}

QSize PromptButton::minimumSizeHint() const
{
    // Lets a layout squeeze the button to 48 px, or to its full hint when that is smaller.
    return {std::min(sizeHint().width(), 48), m_inputs.height};
}

void PromptButton::paintBackground(QPainter &painter)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the 1 px outline on pixel centres, inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_inputs.look == Look::filled) {
        QPainterPath path;
        path.addRoundedRect(box, m_inputs.radius, m_inputs.radius);
        painter.fillPath(path, isEnabled() ? colors.brand : colors.backgroundSunken);
    } else if (m_inputs.look == Look::outlined) {
        painter.setPen(QPen(isEnabled() ? m_inputs.border.value_or(colors.borderStrong) : colors.border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, m_inputs.radius, m_inputs.radius);
    }
    interaction::Pressable::paintBackground(painter);
}

void PromptButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintBackground(p);
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor foreground = m_inputs.foreground.value_or(m_inputs.look == Look::filled ? QColor(Qt::white)
                                                     : m_inputs.look == Look::text ? colors.textMuted
                                                                                   : colors.text);
    // Later choices win: the accent replaces a given foreground, and the disabled colour replaces
    // both.
    if (m_inputs.accentForeground)
        foreground = colors.accent;
    if (!isEnabled())
        foreground = colors.textFaint;
    const theme::TextBlock text(m_inputs.label, m_inputs.labelStyle.withColor(foreground), width(), 1, false);
    const bool icon = !m_inputs.iconName.isEmpty();
    const qreal content = text.size().width() + (icon ? m_inputs.iconSize + 6 : 0);
    // Content wider than the button starts at its left edge instead of running off it.
    qreal x = std::max<qreal>(0, (width() - content) / 2);
    if (icon) {
        const QPixmap image = icons::namedPixmap(m_inputs.iconName, m_inputs.iconSize, foreground, devicePixelRatioF());
        p.drawPixmap(QRectF(x, (height() - m_inputs.iconSize) / 2.0, m_inputs.iconSize, m_inputs.iconSize), image,
                     QRectF(image.rect()));
        x += m_inputs.iconSize + 6;
    }
    text.draw(p, QPointF(x, (height() - text.size().height()) / 2), std::max<qreal>(0, width() - x), Qt::AlignLeft);
}

} // namespace assistant
