/*
 * Reserves a low place in a row for a taller control that is the slot's sibling, not its child.
 * Since Qt therefore does not move, show, hide or delete the control with the slot, event() and
 * the destructor do so by hand. Pointer events arrive at the slot and are re-sent to the control
 * in its own coordinates. A filter on the window notices when the touch target size, and with it
 * the slot's height, has changed.
 */
#include "app/components/structure/ui/compact_control_slot.h"

#include "app/components/interaction/ui/targets.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include <algorithm>

namespace structure {

CompactControlSlot::CompactControlSlot(QWidget *child, int width, int minimumHeight, QWidget *parent)
    : QWidget(parent), m_child(child), m_width(width), m_minimumHeight(minimumHeight)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    if (m_child) {
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_child->setFixedSize(width, width);
        // Needed for a parent given to the constructor; later changes of parent arrive as
        // ParentChange.
        adoptChild();
    }
}

CompactControlSlot::~CompactControlSlot()
{
    if (m_window)
        m_window->removeEventFilter(this);
    // The control lives beside the slot; it goes with it.
    delete m_child.data();
}

int CompactControlSlot::slotHeight() const
{
    return std::max(m_minimumHeight, interaction::touchTargetSize(this));
}

QSize CompactControlSlot::sizeHint() const
{
    return {m_width, slotHeight()};
}

void CompactControlSlot::adoptChild()
{
    if (!m_child)
        return;
    QWidget *host = parentWidget();
    // setParent() hides a widget, so the control is given the slot's visibility again after the
    // move.
    if (host && m_child->parentWidget() != host) {
        m_child->setParent(host);
        m_child->setVisible(isVisible());
    }
    placeChild();
}

void CompactControlSlot::placeChild()
{
    if (!m_child || !m_child->parentWidget())
        return;
    const QPoint origin = mapTo(m_child->parentWidget(), QPoint(0, 0));
    const QRect slot(origin, size());
    QRect square(0, 0, m_width, m_width);
    // This settles the horizontal place; the top is set separately below. A 44 px control on a
    // slot 32 px high gets a top offset of (32 - 44) / 2 = -6 and reaches 6 px beyond the slot
    // above and below.
    square.moveCenter(slot.center());
    // Centred on the slot's exact middle, also for odd differences in height.
    square.moveTop(slot.top() + (slot.height() - m_width) / 2);
    m_child->setGeometry(square);
    // Siblings added to the row later would otherwise be stacked over the control.
    m_child->raise();
}

void CompactControlSlot::followWindow()
{
    QWidget *w = window();
    // A slot without a parent is its own window; there is nothing to watch until it has been put
    // into one.
    if (w == m_window || w == this)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = w;
    w->installEventFilter(this);
}

bool CompactControlSlot::eventFilter(QObject *watched, QEvent *event)
{
    // The layout is asked again only when the height really differs from the last one noted, not
    // at every step of a window resize.
    if (watched == m_window && event->type() == QEvent::Resize && slotHeight() != m_shownHeight) {
        m_shownHeight = slotHeight();
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}

void CompactControlSlot::forward(QEvent *event)
{
    if (!m_child)
        return;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPointF global = mouse->globalPosition();
    // The part that took the press keeps receiving the moves and the release, even when the
    // pointer has left it. If it is deleted meanwhile, the QPointer is null and the part under the
    // pointer is looked up afresh.
    QWidget *target = m_pressed;
    if (!target) {
        const QPoint inChild = m_child->mapFromGlobal(global.toPoint());
        target = m_child->childAt(inChild);
        if (!target)
            target = m_child;
    }
    if (event->type() == QEvent::MouseButtonPress)
        m_pressed = target;
    QMouseEvent copy(mouse->type(), target->mapFromGlobal(global), mouse->scenePosition(), global,
                     mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    QApplication::sendEvent(target, &copy);
    // With several buttons held, the target stays until the last one is released.
    if (event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
        m_pressed = nullptr;
    // Passes the control's answer back, so that an event it ignores can go on to the slot's
    // parent.
    event->setAccepted(copy.isAccepted());
}

bool CompactControlSlot::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        adoptChild();
        followWindow();
        break;
    case QEvent::Show:
        followWindow();
        m_shownHeight = slotHeight();
        if (m_child)
            m_child->show();
        placeChild();
        break;
    case QEvent::Hide:
        if (m_child)
            m_child->hide();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        placeChild();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        forward(event);
        return true;
    case QEvent::Enter:
        if (m_child) {
            const auto *enter = static_cast<QEnterEvent *>(event);
            QEnterEvent copy(m_child->mapFromGlobal(enter->globalPosition()), enter->scenePosition(),
                             enter->globalPosition());
            // The control is transparent to the mouse and gets no enter or leave of its own, so
            // its hover state depends on these copies. The pointer is over the slot, which
            // therefore has to show the control's cursor.
            QApplication::sendEvent(m_child, &copy);
            setCursor(m_child->cursor());
        }
        break;
    case QEvent::Leave:
        if (m_child) {
            QEvent copy(QEvent::Leave);
            QApplication::sendEvent(m_child, &copy);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

} // namespace structure
