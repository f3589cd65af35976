/*
 * Paints a rounded background whose colour fades between a base and a hover colour. The hover
 * state comes from the tracked pointer, a forced value and the enabled state, combined in
 * isHovered. When one of these changes the outcome, fadeToTarget animates m_shown towards
 * targetColor, and paintEvent draws whatever m_shown holds at that moment.
 */
#include "app/components/interaction/ui/hover_surface.h"

#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace interaction {

HoverSurface::HoverSurface(QWidget *child, HoverSurfaceInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_shown(m_inputs.baseColor), m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    setCursor(Qt::PointingHandCursor);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.value<QColor>();
        update();
    });
    // Set directly, so a surface created with a forced hover has its hover colour from the first
    // paint, without a fade.
    m_shown = targetColor();
}

void HoverSurface::setForcedHover(std::optional<bool> forced)
{
    if (forced == m_inputs.forcedHover)
        return;
    // Compares the resulting state, not the raw inputs: forcing true while the pointer is already
    // over the surface starts no fade.
    const bool before = isHovered();
    m_inputs.forcedHover = forced;
    if (isHovered() != before)
        fadeToTarget();
}

bool HoverSurface::isHovered() const
{
    if (!isEnabled())
        return false;
    return m_inputs.forcedHover.value_or(m_tracked);
}

QColor HoverSurface::targetColor() const
{
    if (!isHovered())
        return m_inputs.baseColor;
    return m_inputs.hoverColor.value_or(hoverFillColor(this));
}

void HoverSurface::fadeToTarget()
{
    m_fade->stop();
    // Begins at the colour on screen, so a fade reversed midway goes on from there.
    m_fade->setStartValue(m_shown);
    m_fade->setEndValue(targetColor());
    theme::Motion motion = theme::tokensOf(this).motion.hoverFade;
    // A given duration replaces only that part of the theme's motion.
    if (m_inputs.duration)
        motion.duration = *m_inputs.duration;
    lifecycle::playOrSettle(*m_fade, motion);
}

void HoverSurface::setTracked(bool hovered)
{
    // A forced value is the owner's; the pointer is not followed then.
    if (m_inputs.forcedHover || !isEnabled() || hovered == m_tracked)
        return;
    m_tracked = hovered;
    // The callback comes after the state and fade are updated, and reports pointer changes only,
    // not forced ones.
    fadeToTarget();
    if (m_inputs.onHover)
        m_inputs.onHover(hovered);
}

void HoverSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_inputs.borderColor ? QPen(*m_inputs.borderColor, 1) : QPen(Qt::NoPen));
    p.setBrush(m_shown);
    // The half-pixel inset keeps the 1 px border inside the widget: at a width of 100 the path
    // runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_inputs.radius, m_inputs.radius);
}

void HoverSurface::enterEvent(QEnterEvent *event)
{
    setTracked(true);
    QWidget::enterEvent(event);
}

void HoverSurface::leaveEvent(QEvent *event)
{
    setTracked(false);
    QWidget::leaveEvent(event);
}

void HoverSurface::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled())
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
        // Enabling or disabling changes isHovered without passing through setTracked, so the fade
        // has to be started here.
        fadeToTarget();
    }
    QWidget::changeEvent(event);
}

} // namespace interaction
