/*
 * Runs one drag at a time for a window. begin opens a session and starts filtering application
 * events, moves keep track of the hovered receiver, and a release, Escape or another begin ends
 * the drag. Each ending goes through finish, and a set m_payload marks a drag in progress.
 */
#include "app/features/organize/ui/drag_layer.h"

#include "app/features/organize/state/drag_session.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace organize {

DragLayer::DragLayer(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("dragLayer"));
}

DragLayer *DragLayer::of(QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    // Only direct children are searched, so a layer belonging to a nested window is not mistaken
    // for this one. A new layer becomes the window's child and is deleted with it.
    if (auto *layer = window->findChild<DragLayer *>(QString(), Qt::FindDirectChildrenOnly))
        return layer;
    return new DragLayer(window);
}

void DragLayer::begin(toolkit::state::Container &container, DragPayload payload)
{
    // Cancelling before the members are overwritten ends the old session with its own container
    // and id, and its receiver still hears dragLeft.
    if (m_payload)
        cancel();
    m_container = &container;
    m_payload = std::move(payload);
    m_session = container.notifier(dragSessionProvider).begin(*m_payload);
    qApp->installEventFilter(this);
}

QWidget *DragLayer::receiverAt(QPoint globalPos) const
{
    if (!m_window || !m_payload)
        return nullptr;
    QWidget *hit = m_window->childAt(m_window->mapFromGlobal(globalPos));
    // The innermost visible receiver decides: if it refuses the payload, an accepting one further
    // out is not asked.
    for (QWidget *w = hit; w && w != m_window; w = w->parentWidget()) {
        if (!w->isVisible())
            continue;
        if (const auto *receiver = dynamic_cast<const DropReceiver *>(w))
            return receiver->acceptsDrag(*m_payload) ? w : nullptr;
    }
    return nullptr;
}

void DragLayer::setHovered(QWidget *receiver)
{
    if (receiver == m_hovered)
        return;
    // Leaving comes before entering, so two receivers are not hovered at once. Either side may be
    // null, for which the cast yields null.
    if (auto *old = dynamic_cast<DropReceiver *>(m_hovered.data()))
        old->dragLeft();
    m_hovered = receiver;
    if (auto *now = dynamic_cast<DropReceiver *>(receiver))
        now->dragEntered(*m_payload);
}

void DragLayer::moveTo(QPoint globalPos)
{
    if (!m_payload)
        return;
    setHovered(receiverAt(globalPos));
}

void DragLayer::release(QPoint globalPos)
{
    if (!m_payload)
        return;
    QWidget *target = receiverAt(globalPos);
    // Copied because finish clears m_payload. The drop is delivered last, when the session is
    // over, so a receiver may begin another drag from within it.
    const DragPayload payload = *m_payload;
    setHovered(nullptr);
    finish();
    if (auto *receiver = dynamic_cast<DropReceiver *>(target))
        receiver->dropped(payload);
}

void DragLayer::cancel()
{
    if (!m_payload)
        return;
    setHovered(nullptr);
    finish();
}

void DragLayer::finish()
{
    // The payload is gone before the session ends, so a listener that reacts by calling cancel
    // finds no drag and returns.
    qApp->removeEventFilter(this);
    m_payload.reset();
    if (m_container)
        m_container->notifier(dragSessionProvider).end(m_session);
    m_container = nullptr;
}

bool DragLayer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        if (watched->isWidgetType())
            moveTo(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonRelease:
        // A release reaches every widget up the chain: act on the first delivery only.
        if (watched->isWidgetType())
            release(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return false;
    case QEvent::KeyPress:
        // Escape is swallowed only during a drag, so it does not also close a dialog; otherwise it
        // passes through.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_payload) {
            cancel();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace organize
