/*
 * Turns presses on a widget into drags by filtering its events and feeding them, with a monotonic
 * time, to a recognizer. A press may also arm a hold timer; either a move or that timer can decide
 * that the drag begins. The owner's callback then gives the payload for the pressed point, and the
 * window's drag layer takes over with a picture. A release or touch end resets the recognizer and
 * the timer.
 */
#include "app/components/dragdrop/ui/drag_source.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>

namespace dragdrop {
namespace {

PointerKind kindOf(const QInputDevice *device)
{
    if (!device)
        return PointerKind::unknown;
    switch (device->type()) {
    case QInputDevice::DeviceType::Mouse:
        return PointerKind::mouse;
    case QInputDevice::DeviceType::TouchPad:
        return PointerKind::trackpad;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Puck:
        return PointerKind::pen;
    case QInputDevice::DeviceType::TouchScreen:
        return PointerKind::touch;
    default:
        return PointerKind::unknown;
    }
}

} // namespace

DragSource::DragSource(QWidget *source, toolkit::state::Container &container, Starter starter)
    : QObject(source), m_source(source), m_container(container), m_starter(std::move(starter))
{
    // Without this attribute Qt sends the widget no touch events, and the touch branch of the
    // filter would not run.
    source->setAttribute(Qt::WA_AcceptTouchEvents);
    source->installEventFilter(this);
}

bool DragSource::takesPointer() const
{
    if (!m_source || !m_source->isVisible() || !m_source->isEnabled())
        return false;
    // The attribute shuts out a whole subtree, so every ancestor is checked.
    for (const QWidget *w = m_source; w; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    return true;
}

void DragSource::press(PointerKind kind, QPointF local, QPoint global)
{
    // A hold left from an earlier press must not start a drag for this one.
    m_hold.cancel();
    if (!takesPointer()) {
        m_recognizer.reset();
        return;
    }
    m_pressLocal = local.toPoint();
    m_lastGlobal = global;
    m_recognizer.press(kind, local, toolkit::time::monotonicMicros());
    if (m_recognizer.isDelayed())
        m_hold.start(m_recognizer.holdDuration(), [this] {
            // The timer carries no position, so the drag starts from the last one a press or move
            // stored.
            if (m_recognizer.holdElapsed(toolkit::time::monotonicMicros()))
                start(m_lastGlobal);
        });
}

void DragSource::move(QPointF local, QPoint global)
{
    m_lastGlobal = global;
    if (m_recognizer.move(local, toolkit::time::monotonicMicros()))
        start(global);
    // Once the recognizer has started or given up, the hold has nothing left to decide.
    if (m_recognizer.phase() != DragRecognizer::Phase::pending)
        m_hold.cancel();
}

void DragSource::start(QPoint global)
{
    m_hold.cancel();
    // Reset before the callback, so the recognizer is cleared even when nothing there drags.
    m_recognizer.reset();
    if (!m_source || !m_starter)
        return;
    std::optional<DragStart> drag = m_starter(m_pressLocal);
    if (!drag)
        return;
    QWidget *pictured = drag->picture ? drag->picture : m_source.data();
    const QRect rect = drag->pictureRect.isEmpty() ? pictured->rect() : drag->pictureRect;
    // A press at (9, 9) on a grip lying at (100, 5) in its row maps to (109, 14); with a
    // pictureRect starting at (20, 0) the hot spot is (89, 14).
    const QPoint hotSpot = drag->hotSpot ? *drag->hotSpot : m_source->mapTo(pictured, m_pressLocal) - rect.topLeft();
    DragPicture picture{drag->pixmap ? *drag->pixmap : pictured->grab(rect), hotSpot, drag->cornerRadius};
    DragLayer::of(m_source)->begin(m_container, std::move(drag->payload), global, std::move(picture));
}

bool DragSource::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_source)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            press(kindOf(mouse->pointingDevice()), mouse->position(), mouse->globalPosition().toPoint());
        // Passed on, so the widget still handles its own clicks.
        return false;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A move event names no single button, so the set of held buttons is tested.
        if (mouse->buttons() & Qt::LeftButton)
            move(mouse->position(), mouse->globalPosition().toPoint());
        return false;
    }
    case QEvent::MouseButtonRelease:
        m_hold.cancel();
        m_recognizer.reset();
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        auto *touch = static_cast<QTouchEvent *>(event);
        if (touch->points().isEmpty())
            return false;
        // From the global position: a touch event sent straight to the widget carries no local one.
        const QPointF global = touch->points().first().globalPosition();
        const QPointF local = m_source->mapFromGlobal(global);
        if (event->type() == QEvent::TouchBegin)
            press(PointerKind::touch, local, global.toPoint());
        else
            move(local, global.toPoint());
        // Accepting the begin is what makes Qt send the later updates of this touch to the same
        // widget.
        event->accept();
        return true;
    }
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_hold.cancel();
        m_recognizer.reset();
        return false;
    default:
        return false;
    }
}

} // namespace dragdrop
