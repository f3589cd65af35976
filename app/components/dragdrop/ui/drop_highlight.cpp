/*
 * Draws a rounded box behind one child widget and blends its fill and outline between an idle and
 * an active colour. One number, m_progress, carries the state: setActive points the animation at 0
 * or 1, each tick stores the value and asks for a repaint, and paintEvent mixes the colours from
 * it. The theme colours are looked up at each paint and not kept.
 */
#include "app/components/dragdrop/ui/drop_highlight.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/state/tokens.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace dragdrop {
namespace {

// Blends each channel, alpha included, in a straight line: alpha 0 to 0.4 at t = 0.5 gives 0.2.
// Both colours go through toRgb first, so a colour given in another model such as HSV mixes by the
// same channels.
QColor mix(const QColor &from, const QColor &to, qreal t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Keeps red, green and blue and clears only the alpha, so a fade from here changes opacity alone.
// Starting from Qt::transparent, which is black, would darken the halfway colours.
QColor transparentOf(const QColor &color)
{
    QColor c = color;
    c.setAlpha(0);
    return c;
}

} // namespace

DropHighlight::DropHighlight(QWidget *child, DropHighlightStyle style, QWidget *parent)
    : QWidget(parent), m_child(child), m_style(std::move(style))
{
    auto *layout = new QVBoxLayout(this);
    // The child sits inside both the margin and the padding, while the box is drawn inside the
    // margin only, so the padding is the gap between box and child.
    const int inset = m_style.margin + m_style.padding;
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    if (m_style.width)
        setFixedWidth(*m_style.width);
    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
}

void DropHighlight::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_animation->stop();
    // Starts from the progress now on screen, so a change of mind at 0.4 runs from 0.4 back to 0
    // and not from 1.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(active ? 1.0 : 0.0);
    lifecycle::playOrSettle(*m_animation, theme::tokensOf(this).motion.dropHint);
}

QColor DropHighlight::fillColor() const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor idle = m_style.idleFill.value_or(transparentOf(colors.accentTint));
    return mix(idle, colors.accentTint, m_progress);
}

QColor DropHighlight::outlineColor() const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor idle = m_style.idleOutline.value_or(transparentOf(colors.accent));
    return mix(idle, colors.accent, m_progress);
}

void DropHighlight::paintEvent(QPaintEvent *)
{
    const QColor fill = fillColor();
    const QColor outline = outlineColor();
    if (fill.alpha() == 0 && outline.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int m = m_style.margin;
    // The extra half pixel centres the 1 px pen inside the widget: with margin 0 and a width of
    // 100 the box runs from 0.5 to 99.5 and the stroke covers 0 to 100, unclipped.
    const QRectF box = QRectF(rect()).adjusted(m + 0.5, m + 0.5, -m - 0.5, -m - 0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_style.radius, m_style.radius);
    painter.fillPath(path, fill);
    if (outline.alpha() > 0) {
        painter.setPen(QPen(outline, 1));
        painter.drawPath(path);
    }
}

} // namespace dragdrop
