/*
 * Draws a glyph button whose hovered look fades in and out. A change of hover starts an animation
 * between 0 and 1, and its running value sets both the strength of the fill and the glyph's mix
 * towards the text colour at the next paint. Taps go through the base class to the caller's
 * callback.
 */
#include "app/components/task_elements/ui/hover_icon_button.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace task_elements {

HoverIconButton::HoverIconButton(char32_t glyph, const QColor &color, std::function<void()> onTap,
                                 const QString &tooltip, QWidget *parent)
    : Pressable(nullptr, parent), m_glyph(glyph), m_color(color), m_motion(new QVariantAnimation(this))
{
    setLabel(tooltip);
    setTooltipText(tooltip, std::chrono::milliseconds(500));
    setCornerRadius(4);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button keeps the callback in its tap handler; an empty one is allowed, and the tap then
    // gives only the haptic click.
    setOnTap([onTap = std::move(onTap)] {
        interaction::haptics::selectionClick();
        if (onTap)
            onTap();
    });
    m_motion->setDuration(150);
    m_motion->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hover = v.toReal();
        update();
    });
    connect(this, &Pressable::hoveredChanged, this, [this](bool hovered) {
        m_motion->stop();
        // Starts from the value on screen, so a pointer that leaves halfway through the fade turns
        // it round without a jump.
        m_motion->setStartValue(m_hover);
        m_motion->setEndValue(hovered ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_motion);
    });
}

void HoverIconButton::paintEvent(QPaintEvent *)
{
    const QColor text = theme::appColorsOf(this).text;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = text;
    // The fill peaks at 6 % opacity and is 3 % halfway; at rest it is fully transparent, so it
    // needs no separate case.
    fill.setAlphaF(0.06 * m_hover);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    // Comes after the hover fill and before the glyph, which therefore stays on top.
    if (hasFocus())
        paintBackground(p);
    overlay::drawGlyph(p, QRectF(rect()), m_glyph, 14, controls::mixColor(m_color, text, m_hover));
}

} // namespace task_elements
