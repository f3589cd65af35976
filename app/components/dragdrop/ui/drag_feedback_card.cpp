/*
 * Paints a picture on a rounded, shadowed card and animates a scale that is applied around the
 * card's centre. The picture is set first, which also sizes the widget and resets the scale, and
 * then the lift plays; clearing stops the animation and leaves nothing to paint. Animation and
 * painting meet only in m_scale: each new value is stored there and asks for a repaint.
 */
#include "app/components/dragdrop/ui/drag_feedback_card.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/motion/state/curves.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace dragdrop {

DragFeedbackCard::DragFeedbackCard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dragFeedbackCard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(kLiftedScale);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
}

void DragFeedbackCard::setPicture(const QPixmap &picture, qreal cornerRadius)
{
    m_picture = picture;
    m_radius = cornerRadius;
    m_scale = 1.0;
    const QSize logical = picture.deviceIndependentSize().toSize();
    // Room for the grown card too.
    const int grow = int(std::ceil(std::max(logical.width(), logical.height()) * (kLiftedScale - 1)));
    // For a 210 x 40 picture, grow = ceil(6.3) = 7 and the widget becomes 241 x 71.
    resize(logical + QSize(2 * kShadowRoom + grow, 2 * kShadowRoom + grow));
    update();
}

void DragFeedbackCard::clear()
{
    m_animation->stop();
    m_picture = QPixmap();
    m_scale = 1.0;
}

void DragFeedbackCard::lift()
{
    m_animation->stop();
    // The spring of mass 1, stiffness 200 and damping 20.
    m_animation->setEasingCurve(motion::entranceSpringCurve());
    m_animation->setDuration(150);
    lifecycle::playOrSettle(*m_animation);
}

void DragFeedbackCard::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF size = m_picture.deviceIndependentSize();
    const QRectF card(QPointF(kShadowRoom, kShadowRoom), size);
    // Scaling about the centre makes the card grow equally to both sides instead of drifting right
    // and down.
    painter.translate(card.center());
    painter.scale(m_scale, m_scale);
    painter.translate(-card.center());

    // Elevation 4: a soft shadow a little below the card, in the shadow colour at 26 %.
    QColor shadow = colors.shadowColor;
    // The rings overlap, so their alphas add up towards the card: ring 6 adds 0.0078 and ring 1
    // adds 0.0468.
    for (int ring = 6; ring >= 1; --ring) {
        shadow.setAlphaF(0.26 * 0.18 * (7 - ring) / 6.0);
        QPainterPath path;
        path.addRoundedRect(card.adjusted(-ring, -ring + 2, ring, ring + 2), m_radius + ring,
                            m_radius + ring);
        painter.fillPath(path, shadow);
    }
    QPainterPath body;
    body.addRoundedRect(card, m_radius, m_radius);
    painter.fillPath(body, colors.surface);
    // The clip cuts the picture's square corners to the card's rounding.
    painter.setClipPath(body);
    painter.drawPixmap(card.topLeft(), m_picture);
}

} // namespace dragdrop
