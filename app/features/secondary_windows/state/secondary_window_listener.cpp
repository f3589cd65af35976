/*
 * Turns a window's close event into a detached hide and ignores other events.
 */
#include "app/features/secondary_windows/state/secondary_window_listener.h"

#include "app/features/secondary_windows/state/sec_log.h"
#include "toolkit/async/detached.h"

namespace secondary_windows {

SecondaryWindowListener::SecondaryWindowListener(platform::WindowId windowId,
                                                 platform::WindowManager &window)
    : m_windowId(windowId), m_window(&window)
{
}

void SecondaryWindowListener::operator()(platform::WindowEvent event) const
{
    if (event != platform::WindowEvent::close)
        return;
    secLog(QStringLiteral("close requested -> hiding id=") + QString::number(m_windowId));
    // hide() gives a task and this operator returns void, so the hide runs detached and may still
    // be under way when the operator returns.
    toolkit::async::runDetached(m_window->hide(), QStringLiteral("[SEC] hide on close"));
}

} // namespace secondary_windows
