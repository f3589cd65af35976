/*
 * Mirrors one window's maximized state through an event filter on that window. follow() moves the
 * filter between windows, and refresh() does all comparing and signalling.
 */
#include "app/components/focus/ui/window_maximized_flag.h"

#include <QEvent>
#include <QWidget>

namespace focus {

WindowMaximizedFlag::WindowMaximizedFlag(QObject *parent) : QObject(parent)
{
    m_departure.onStop(QStringLiteral("window listener"), [this] {
        // The window may be destroyed first; the QPointer is then null and there is no filter to
        // remove.
        if (!m_window)
            return false;
        m_window->removeEventFilter(this);
        return true;
    });
}

WindowMaximizedFlag::~WindowMaximizedFlag() = default;

void WindowMaximizedFlag::follow(QWidget *widget)
{
    QWidget *top = widget ? widget->window() : nullptr;
    if (top != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = top;
        if (top)
            top->installEventFilter(this);
    }
    // Runs for no window too: letting go of a maximized one emits changed(false).
    refresh();
}

bool WindowMaximizedFlag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange)
        refresh();
    return false;
}

void WindowMaximizedFlag::refresh()
{
    const bool maximized = m_window && m_window->isMaximized();
    if (maximized == m_maximized)
        return;
    // Stored before the signal, so slots calling isMaximized() read the new value.
    m_maximized = maximized;
    emit changed(maximized);
}

} // namespace focus
