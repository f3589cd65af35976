/*
 * Wraps a child widget in a focusable button with hover, pressed and selected states, and
 * describes it to assistive tools. Mouse and key handlers update the flags through setHovered and
 * setPressed, which repaint and signal only on a change, and they run the action through activate.
 * PressableAccessible reads the same flags and calls the same activate, so a screen reader's press
 * follows the path of a click. The constructor registers the factory that creates this interface.
 */
#include "app/components/interaction/ui/pressable.h"

#include "app/components/interaction/ui/activation.h"
#include "app/components/interaction/ui/delayed_tooltip.h"
#include "app/components/interaction/ui/targets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace interaction {
namespace {

// Qt's generic widget interface knows no selected or radio state.
class PressableAccessible final : public QAccessibleWidget {
public:
    explicit PressableAccessible(Pressable *pressable)
        : QAccessibleWidget(pressable, pressable->isRadioMark() ? QAccessible::RadioButton : QAccessible::Button)
    {
        // Qt treats objects connected to this signal as controlled by the pressable when it
        // reports relations.
        addControllingSignal(QStringLiteral("pressedChanged(bool)"));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const auto *p = static_cast<const Pressable *>(widget());
        // The one m_selected flag is reported as checked for a radio mark and as selected
        // otherwise.
        if (p->isRadioMark()) {
            s.checkable = true;
            s.checked = p->isSelected();
        } else {
            s.selectable = true;
            s.selected = p->isSelected();
        }
        s.pressed = p->isPressed();
        return s;
    }

    // Worked out on each call, because setRadioMark may come after the interface was created with
    // the other role.
    QAccessible::Role role() const override
    {
        return static_cast<const Pressable *>(widget())->isRadioMark() ? QAccessible::RadioButton
                                                                       : QAccessible::Button;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<Pressable *>(widget())->activate();
    }
};

QAccessibleInterface *pressableFactory(const QString &, QObject *object)
{
    // The cast also matches subclasses, such as the list row. Null for other objects lets Qt ask
    // the next factory.
    if (auto *pressable = qobject_cast<Pressable *>(object))
        return new PressableAccessible(pressable);
    return nullptr;
}

void installAccessibleFactoryOnce()
{
    // The initialiser of a local static runs once per process, so later pressables do not register
    // the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(pressableFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

Pressable::Pressable(QWidget *child, QWidget *parent) : QWidget(parent)
{
    installAccessibleFactoryOnce();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void Pressable::setChild(QWidget *child)
{
    // Needed before the delete: setting the current child again would otherwise destroy the widget
    // being set.
    if (child == m_child)
        return;
    delete m_child;
    m_child = child;
    if (child)
        layout()->addWidget(child);
    updateGeometry();
}

void Pressable::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    // Runs after the action is stored, since hasTapAction looks at the stored one.
    updateTapCursor(*this, hasTapAction());
}

void Pressable::setTooltipText(const QString &text, std::chrono::milliseconds delay)
{
    setDelayedToolTip(this, text, delay);
}

void Pressable::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    // Stored before the event goes out, so a reader that asks for the state in response gets the
    // new value.
    m_selected = selected;
    QAccessible::State changed;
    // These bits mark what changed, not the new values. Both are set because state() reports the
    // flag under one or the other.
    changed.selected = true;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    update();
}

void Pressable::setCornerRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void Pressable::setHoverColor(std::optional<QColor> color)
{
    m_hoverColor = std::move(color);
    update();
}

void Pressable::setMinimumTarget(std::optional<int> side)
{
    m_minimumSide = side;
    updateGeometry();
}

int Pressable::minimumSide() const { return m_minimumSide.value_or(touchTargetSize(this)); }

QSize Pressable::sizeHint() const
{
    const QSize inner = m_child ? m_child->sizeHint() : QSize(0, 0);
    const int side = minimumSide();
    // Each dimension grows on its own: with a least side of 40, a child of 24 by 60 gives 40 by
    // 60.
    return inner.expandedTo(QSize(side, side));
}

QSize Pressable::minimumSizeHint() const
{
    const QSize inner = m_child ? m_child->minimumSizeHint() : QSize(0, 0);
    const int side = minimumSide();
    return inner.expandedTo(QSize(side, side));
}

// Clicks, activation keys and a screen reader's press all end here, so the checks for the enabled
// state and for an action hold for each of them.
void Pressable::activate()
{
    if (!isEnabled() || !m_onTap)
        return;
    // The action may delete this pressable (a menu closing, a row rebuilt).
    auto onTap = m_onTap;
    onTap();
}

void Pressable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBackground(painter);
}

void Pressable::paintBackground(QPainter &painter)
{
    // This is the widget's own painting, so the fill lies behind the child. A disabled pressable
    // gets no fill even if the pointer is still over it.
    if ((m_hovered || m_pressed) && isEnabled()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_hoverColor.value_or(hoverFillColor(this)));
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }
    // The outline needs a focus policy that includes Tab, and comes after the fill so that it
    // stays visible on top.
    if (hasFocus() && (focusPolicy() & Qt::TabFocus)) {
        if (const auto outline = focusOutlineDecoration(this, true, m_radius))
            paintOutline(painter, QRectF(rect()), *outline);
    }
}

void Pressable::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
    emit hoveredChanged(hovered);
}

void Pressable::setPressed(bool pressed)
{
    // Leave, move and release may each clear the same press; this check makes that one signal.
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    update();
    emit pressedChanged(pressed);
}

void Pressable::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void Pressable::leaveEvent(QEvent *event)
{
    setHovered(false);
    setPressed(false);
    QWidget::leaveEvent(event);
}

void Pressable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(event);
        return;
    }
    setPressed(true);
    event->accept();
}

void Pressable::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging out cancels the press for good. On a 100 px wide pressable, pressing at 50,
    // dragging to 120 and releasing at 60 runs nothing, because coming back does not press again.
    if (m_pressed && !rect().contains(event->position().toPoint()))
        setPressed(false);
    QWidget::mouseMoveEvent(event);
}

void Pressable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Kept before the flag is cleared. Clearing and accepting come ahead of activate, since the
    // action may delete this object.
    const bool wasPressed = m_pressed;
    setPressed(false);
    event->accept();
    if (wasPressed && rect().contains(event->position().toPoint()))
        activate();
}

bool Pressable::event(QEvent *event)
{
    // Taken before the shortcut map sees them, so the activation keys reach keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride && m_onTap && isActivationShortcut(*static_cast<QKeyEvent *>(event))) {
        // Accepting the override makes Qt deliver the key as a normal key press. Without an action
        // this branch is skipped, and an owner's shortcut on the key can still fire.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void Pressable::keyPressEvent(QKeyEvent *event)
{
    if (isActivationKey(*event) && m_onTap && isEnabled()) {
        event->accept();
        activate();
        return;
    }
    // Other keys, and activation keys with no action to run, get Qt's default handling, which
    // normally lets them travel on to the parent.
    QWidget::keyPressEvent(event);
}

void Pressable::changeEvent(QEvent *event)
{
    // setPressed is private, so the helper receives the way to drop a press as a callback.
    followEnabledChange(*this, *event, hasTapAction(), [this] { setPressed(false); });
    QWidget::changeEvent(event);
}

} // namespace interaction
