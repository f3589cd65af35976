/*
 * A press or its end sets a target scale, the animation moves m_scale towards it, and each step
 * repaints the button around its centre. The widget is a fixed square larger than the circle,
 * because the shadow and the focus ring are painted in the margin. Painting goes from the back to
 * the front: shadows, disc, glyph, ring.
 */
#include "app/components/add_buttons/ui/floating_add_task_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/theme.h"

#include "toolkit/router/motion.h"

#include <QPainter>
#include <QVariantAnimation>

namespace add_buttons {

FloatingAddTaskButton::FloatingAddTaskButton(QWidget *parent) : Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("floatingAddTask"));
    setLabel(QStringLiteral("Add task"));
    setTooltipText(QStringLiteral("Add task"));
    // The side is 56 + 2 * 6 = 68 px, the same sum as in sizeHint().
    setMinimumTarget(kDiameter + 2 * kShadowRoom);
    setFixedSize(sizeHint());
    m_press = new QVariantAnimation(this);
    // Duration and curve are read from the theme once, when the button is built.
    const theme::Motion &press = theme::tokensOf(this).motion.press;
    m_press->setDuration(int(press.duration.count()));
    m_press->setEasingCurve(press.curve);
    connect(m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_scale = value.toReal();
        update();
    });
    // Forward from where it stands on a press, back on a release or a cancelled press.
    connect(this, &Pressable::pressedChanged, this, [this](bool pressed) {
        const qreal target = pressed ? kPressedScale : 1.0;
        // Stopped before either branch, otherwise a running animation would overwrite the scale
        // set directly for reduced motion.
        m_press->stop();
        if (toolkit::motion::reducedMotion()) {
            m_scale = target;
            update();
            return;
        }
        // A release at 0.95 grows back from 0.95, not from the full press.
        m_press->setStartValue(m_scale);
        m_press->setEndValue(target);
        m_press->start();
    });
}

QSize FloatingAddTaskButton::sizeHint() const
{
    const int side = kDiameter + 2 * kShadowRoom;
    return {side, side};
}

void FloatingAddTaskButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF middle(width() / 2.0, height() / 2.0);
    p.translate(middle);
    p.scale(m_scale, m_scale);
    p.translate(-middle);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF circle(kShadowRoom, kShadowRoom, kDiameter, kDiameter);
    p.setPen(Qt::NoPen);
    for (const theme::BoxShadow &shadow : colors.shadowSmall) {
        // A shadow is a plain larger ellipse, not a blur: spread 0 and blur 12 widen it by 3 px.
        // The cap of 5 keeps it, before its offset, a pixel inside the 6 px margin.
        const qreal grow = qMin<qreal>(shadow.spreadRadius + shadow.blurRadius / 4, kShadowRoom - 1);
        p.setBrush(shadow.color);
        p.drawEllipse(circle.translated(shadow.offset).adjusted(-grow, -grow, grow, grow));
    }
    QColor fill = colors.accent;
    // Pressed is tested first, since a button held under the pointer can be hovered too.
    if (isPressed())
        fill = fill.darker(115);
    else if (isHovered())
        fill = fill.lighter(108);
    p.setBrush(fill);
    p.drawEllipse(circle);
    // The device pixel ratio is passed along so that the glyph can be rendered for the screen's
    // density.
    const QPixmap glyph = icons::pixmap(kGlyph, kIconSize, colors.surface, devicePixelRatioF());
    p.drawPixmap(circle.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0), glyph);
    if (hasFocus() && theme::isFocusVisible(this)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colors.text, 2));
        p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
    }
}

} // namespace add_buttons
