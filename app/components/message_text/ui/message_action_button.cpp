/*
 * Paints an icon button whose hover fill is an animated amount, not an on/off state. A hover
 * change starts a fade, each fade step stores the amount and asks for a repaint, and paintEvent
 * draws the fill, icon and focus outline from the stored values. The row opacity scales the fill
 * and icon and also decides whether the button takes pointer and focus.
 */
#include "app/components/message_text/ui/message_action_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/app_colors.h"

#include <QEvent>
#include <QPainter>

namespace message_text {

MessageActionButton::MessageActionButton(QWidget *parent) : interaction::Pressable(nullptr, parent)
{
    setMinimumTarget(0);
    setCornerRadius(6);
    setFocusPolicy(Qt::TabFocus);
    m_hoverFade.setStartValue(0.0);
    m_hoverFade.setEndValue(1.0);
    QObject::connect(&m_hoverFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hoverAmount = value.toReal();
        update();
    });
    connect(this, &Pressable::hoveredChanged, this, [this](bool hovered) {
        // The new fade begins at the amount now shown, so a pointer that leaves at 0.4 fades from
        // 0.4 to 0 instead of jumping to 1 first.
        m_hoverFade.stop();
        m_hoverFade.setStartValue(m_hoverAmount);
        m_hoverFade.setEndValue(hovered ? 1.0 : 0.0);
        lifecycle::playOrSettle(m_hoverFade, theme::Motion{std::chrono::milliseconds(150), QEasingCurve::Linear});
    });
}

void MessageActionButton::setLook(char32_t icon, const QString &label, const QColor &color)
{
    m_icon = icon;
    m_color = color;
    setLabel(label);
    setTooltipText(label);
    update();
}

void MessageActionButton::setAction(std::function<void()> action)
{
    setOnTap(std::move(action));
    unsetCursor();
}

void MessageActionButton::setRowOpacity(qreal opacity)
{
    m_rowOpacity = opacity;
    // Any opacity above 0 counts as shown, so a button at 0.01 in the middle of a row fade already
    // takes clicks and Tab.
    const bool shown = opacity > 0;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    setFocusPolicy(shown ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void MessageActionButton::changeEvent(QEvent *event)
{
    Pressable::changeEvent(event);
    // Done after the base handler, so that the default cursor has the last word when the button is
    // enabled or disabled.
    if (event->type() == QEvent::EnabledChange)
        unsetCursor();
}

void MessageActionButton::paintEvent(QPaintEvent *)
{
    if (m_rowOpacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_rowOpacity);
    if (m_hoverAmount > 0) {
        QColor fill = theme::appColorsOf(this).text;
        // This alpha is multiplied by the painter's opacity: half hovered in a row at 0.5, the
        // fill is drawn at 0.05 × 0.5 × 0.5 = 0.0125.
        fill.setAlphaF(0.05 * m_hoverAmount);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    const qreal ratio = devicePixelRatioF();
    const QPixmap image = icons::pixmap(m_icon, 14, m_color, ratio);
    // Centred in the widget: at the hinted 30 px, 30 / 2 - 7 leaves 8 px on each side.
    const QRectF target(width() / 2.0 - 7, height() / 2.0 - 7, 14, 14);
    painter.drawPixmap(target, image, QRectF(image.rect()));
    if (hasFocus()) {
        // The keyboard outline of the pressable, without its instant hover fill.
        Pressable::paintBackground(painter);
    }
}

} // namespace message_text
