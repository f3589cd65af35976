/*
 * Turns drags, arrow keys and assistive actions into width proposals, which all go through
 * propose() to the owner's callback. The handle never applies a proposal itself: m_inputs.width
 * changes only when the owner calls setInputs() or setPanelWidth(), and both then report the new
 * value to assistive tools. Each key step therefore starts from the width the owner last set, not
 * from the last one proposed. Hover, drag and focus flags only decide how the grip is painted.
 */
#include "app/features/panels/ui/panel_resize_handle.h"

#include "app/components/interaction/ui/targets.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace panels {

const QString PanelResizeHandle::kHint = QStringLiteral("Left arrow widens, right arrow narrows");

QString pixelsText(double width)
{
    return QString::number(std::lround(width)) + QStringLiteral(" pixels");
}

namespace {

// The handle as an adjustable value: its width in pixels, one step of 16 up or down.
class HandleAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit HandleAccessible(PanelResizeHandle *handle) : QAccessibleWidget(handle, QAccessible::Slider) {}

    // The result is a bare void pointer, so it must already point at the value base, which lies at
    // another address than the widget base. Other types, the action interface among them, are left
    // to the base class.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return handle()->label();
        case QAccessible::Value: return handle()->valueText();
        case QAccessible::Description:
        case QAccessible::Help: return PanelResizeHandle::kHint;
        default: return QAccessibleWidget::text(t);
        }
    }

    // Value.
    QVariant currentValue() const override { return double(std::lround(handle()->panelWidth())); }
    // Only a proposal: currentValue() keeps its old answer until the owner sets a width.
    void setCurrentValue(const QVariant &value) override { handle()->propose(value.toDouble()); }
    // Empty variants report no bounds, because the limits belong to the owner and are not known
    // here.
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return kResizeKeyStep; }

    // Actions.
    QStringList actionNames() const override
    {
        // Replaces the base class's list instead of extending it, matching doAction(), which
        // ignores other names.
        return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
    }
    // At a width of 360 the increase action reads "376 pixels" and the decrease action "344
    // pixels", before any clamping by the owner.
    QString localizedActionDescription(const QString &name) const override
    {
        // What the value becomes.
        if (name == QAccessibleActionInterface::increaseAction())
            return handle()->increasedValueText();
        if (name == QAccessibleActionInterface::decreaseAction())
            return handle()->decreasedValueText();
        return {};
    }
    void doAction(const QString &name) override
    {
        if (name == QAccessibleActionInterface::increaseAction())
            handle()->increase();
        else if (name == QAccessibleActionInterface::decreaseAction())
            handle()->decrease();
    }
    // Must agree with the keys handled in keyPressEvent().
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == QAccessibleActionInterface::increaseAction())
            return {QStringLiteral("Left")};
        if (name == QAccessibleActionInterface::decreaseAction())
            return {QStringLiteral("Right")};
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a PanelResizeHandle.
    [[nodiscard]] PanelResizeHandle *handle() const { return static_cast<PanelResizeHandle *>(widget()); }
};

// Qt offers objects of other classes here too, and null passes them on. The class declares no
// Q_OBJECT, so its type is found by dynamic_cast rather than by the class name or qobject_cast.
QAccessibleInterface *handleFactory(const QString &, QObject *object)
{
    if (auto *handle = dynamic_cast<PanelResizeHandle *>(object))
        return new HandleAccessible(handle);
    return nullptr;
}

// The initializer of a static local runs once, so later handles do not install the factory again.
void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(handleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

PanelResizeHandle::PanelResizeHandle(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    installFactoryOnce();
    setObjectName(QStringLiteral("panelResizeHandle"));
    setAccessibleName(m_inputs.label);
    setFixedWidth(kResizeHandleWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::SplitHCursor);
    // Tab reaches the handle, but a click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

PanelResizeHandle::~PanelResizeHandle() = default;

void PanelResizeHandle::setInputs(Inputs inputs)
{
    // Taken before the move overwrites it, so that a change of label or callbacks alone sends no
    // value event. A running drag is not disturbed, as its start values are kept outside m_inputs.
    const double before = m_inputs.width;
    m_inputs = std::move(inputs);
    setAccessibleName(m_inputs.label);
    if (before != m_inputs.width) {
        QAccessibleValueChangeEvent change(this, double(std::lround(m_inputs.width)));
        QAccessible::updateAccessibility(&change);
    }
}

void PanelResizeHandle::setPanelWidth(double width)
{
    // The owner may pass the same width repeatedly; assistive tools hear only of real changes.
    if (width == m_inputs.width)
        return;
    m_inputs.width = width;
    QAccessibleValueChangeEvent change(this, double(std::lround(width)));
    QAccessible::updateAccessibility(&change);
}

bool PanelResizeHandle::isActive() const
{
    return m_hovered || m_dragging || m_focused;
}

QString PanelResizeHandle::valueText() const
{
    return pixelsText(m_inputs.width);
}

QString PanelResizeHandle::increasedValueText() const
{
    return pixelsText(m_inputs.width + kResizeKeyStep);
}

QString PanelResizeHandle::decreasedValueText() const
{
    return pixelsText(m_inputs.width - kResizeKeyStep);
}

void PanelResizeHandle::propose(double width)
{
    if (m_inputs.onWidthChanged)
        m_inputs.onWidthChanged(width);
}

void PanelResizeHandle::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool active = isActive();
    // Centred in the 8 px strip, the resting grip spans x 3 to 5 and the active one 2 to 6.
    const QSizeF grip = active ? QSizeF(4, 48) : QSizeF(2, 32);
    const QRectF bar(QPointF((width() - grip.width()) / 2, (height() - grip.height()) / 2), grip);
    p.setPen(Qt::NoPen);
    p.setBrush(active ? colors.textMuted : colors.borderStrong);
    p.drawRoundedRect(bar, grip.width() / 2, grip.width() / 2);
    // Keyboard focus also makes the grip active, so the outline surrounds the 4 px bar: widened by
    // 2 on each side it fills exactly the 8 px strip.
    if (const auto outline = interaction::focusOutlineDecoration(this, m_focused, 3))
        interaction::paintOutline(p, bar.adjusted(-2, -3, 2, 3), *outline);
}

void PanelResizeHandle::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void PanelResizeHandle::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void PanelResizeHandle::mousePressEvent(QMouseEvent *event)
{
    // The whole strip takes the press, its transparent parts too.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The start values are stored before onDragStart runs, since that callback may reach back into
    // this handle. The x position is global because the handle moves with the panel's edge, and a
    // local position would shift under the pointer.
    m_dragStartWidth = m_inputs.width;
    m_dragStartX = event->globalPosition().x();
    m_dragging = true;
    update();
    if (m_inputs.onDragStart)
        m_inputs.onDragStart();
}

void PanelResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    // From a start width of 360, moving the pointer from x 1000 to 960 proposes 360 - (-40) = 400.
    // Measuring from the start, not the last event, keeps clamped or rounded steps from adding up.
    event->accept();
    // Left widens, right narrows; the owner clamps.
    propose(m_dragStartWidth - (event->globalPosition().x() - m_dragStartX));
}

void PanelResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    event->accept();
    endDrag();
}

void PanelResizeHandle::endDrag()
{
    if (!m_dragging)
        return;
    // Cleared before the callback, so a release followed by a lost grab or a deactivated window
    // reports the end just once.
    m_dragging = false;
    update();
    if (m_inputs.onDragEnd)
        m_inputs.onDragEnd();
}

bool PanelResizeHandle::event(QEvent *event)
{
    // A drag the window system takes away ends like a release.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        endDrag();
    return QWidget::event(event);
}

void PanelResizeHandle::keyPressEvent(QKeyEvent *event)
{
    // Combinations with Ctrl, Alt or Meta are left to other handlers; Shift with an arrow still
    // steps.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        increase();
        event->accept();
        return;
    case Qt::Key_Right:
        decrease();
        event->accept();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void PanelResizeHandle::focusInEvent(QFocusEvent *event)
{
    // The highlight shows for keyboard focus, not for a click.
    m_focused = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
             || event->reason() == Qt::ShortcutFocusReason || event->reason() == Qt::OtherFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void PanelResizeHandle::focusOutEvent(QFocusEvent *event)
{
    m_focused = false;
    update();
    QWidget::focusOutEvent(event);
}

} // namespace panels
