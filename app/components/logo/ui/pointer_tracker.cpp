/*
 * Filters the events of two objects: the top-level widget tells when its platform window appears,
 * changes or is hidden, and the platform window supplies the pointer positions. No event is
 * consumed.
 */
#include "app/components/logo/ui/pointer_tracker.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace logo {

PointerTracker::PointerTracker(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window ? window->window() : nullptr)
{
    // Without a window the tracker stays idle and its position stays empty.
    if (!m_window)
        return;
    // The platform window exists only once the window has been shown.
    m_window->installEventFilter(this);
    // Covers a window that already has its platform window; otherwise this does nothing and the
    // Show event attaches later.
    attach();
}

PointerTracker::~PointerTracker()
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_handle)
        m_handle->removeEventFilter(this);
}

void PointerTracker::attach()
{
    QWindow *handle = m_window ? m_window->windowHandle() : nullptr;
    // Show arrives each time the window is shown again, mostly with the same handle.
    if (handle == m_handle)
        return;
    if (m_handle)
        m_handle->removeEventFilter(this);
    m_handle = handle;
    if (m_handle)
        m_handle->installEventFilter(this);
}

bool PointerTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        // WinIdChange means the platform window may have been replaced, so the filter has to move
        // to the new one.
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attach();
        else if (event->type() == QEvent::Hide)
            set(std::nullopt);
        return false;
    }
    if (watched == m_handle) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            set(static_cast<QMouseEvent *>(event)->position());
            break;
        case QEvent::Enter:
            set(static_cast<QEnterEvent *>(event)->position());
            break;
        case QEvent::Leave:
            set(std::nullopt);
            break;
        default:
            break;
        }
    }
    return false;
}

void PointerTracker::set(std::optional<QPointF> position)
{
    // A press and release at the spot of the last move therefore send no further signal.
    if (position == m_position)
        return;
    m_position = position;
    emit changed();
}

} // namespace logo
