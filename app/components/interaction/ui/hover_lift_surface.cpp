/*
 * Turns pointer events into a small vertical movement of one child widget and into a click. The
 * enter, leave and left-button handlers reduce what happened to two flags and pass them to
 * setPointerState, which picks a target shift and starts the animation towards it. The animation's
 * values land in m_shift, and placeChild applies them. No layout manages the child, so size
 * questions are forwarded to it by hand and a resize places it again.
 */
#include "app/components/interaction/ui/hover_lift_surface.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"

#include <QMouseEvent>
#include <QVariantAnimation>

namespace interaction {

HoverLiftSurface::HoverLiftSurface(QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child), m_motion(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    if (m_child)
        m_child->setParent(this);
    connect(m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shift = value.toReal();
        placeChild();
    });
}

void HoverLiftSurface::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QSize HoverLiftSurface::sizeHint() const { return m_child ? m_child->sizeHint() : QSize(); }
QSize HoverLiftSurface::minimumSizeHint() const { return m_child ? m_child->minimumSizeHint() : QSize(); }
bool HoverLiftSurface::hasHeightForWidth() const { return m_child && m_child->hasHeightForWidth(); }
int HoverLiftSurface::heightForWidth(int width) const { return m_child ? m_child->heightForWidth(width) : -1; }

void HoverLiftSurface::enterEvent(QEnterEvent *event)
{
    // Keeps the pressed flag as it is, so entering during a held press does not lift the child.
    setPointerState(true, m_pressed);
    QWidget::enterEvent(event);
}

void HoverLiftSurface::leaveEvent(QEvent *event)
{
    setPointerState(false, false);
    QWidget::leaveEvent(event);
}

void HoverLiftSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    setPointerState(true, true);
}

void HoverLiftSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const bool inside = rect().contains(event->position().toPoint());
    // Read before setPointerState clears the flag. The state is settled ahead of the action, so no
    // member is touched once the action has run.
    const bool wasPressed = m_pressed;
    setPointerState(inside, false);
    if (wasPressed && inside && m_onTap) {
        auto onTap = m_onTap; // the action may delete this surface
        onTap();
    }
}

void HoverLiftSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChild();
}

void HoverLiftSurface::setPointerState(bool over, bool pressed)
{
    const bool wasHovered = isHovered();
    // Pressed wins over hovered. Pressing a hovered surface takes the target from -1 to 1 and
    // emits hoveredChanged(false); releasing inside takes it back to -1 and emits true.
    const qreal before = m_pressed ? 1 : (m_hovered ? -1 : 0);
    m_hovered = over;
    m_pressed = pressed;
    const qreal target = m_pressed ? 1 : (m_hovered ? -1 : 0);
    if (target != before) {
        m_motion->stop();
        // Starts from the shift reached so far, so a movement interrupted halfway turns round
        // without a jump.
        m_motion->setStartValue(m_shift);
        m_motion->setEndValue(target);
        lifecycle::playOrSettle(*m_motion, theme::tokensOf(this).motion.selection);
    }
    if (isHovered() != wasHovered)
        emit hoveredChanged(isHovered());
}

void HoverLiftSurface::placeChild()
{
    // Rounds to whole pixels: a shift of -0.4 leaves the child at 0, -0.6 puts it at -1.
    if (m_child)
        m_child->setGeometry(QRectF(0, m_shift, width(), height()).toRect());
}

} // namespace interaction
