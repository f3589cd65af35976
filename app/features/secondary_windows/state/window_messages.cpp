/*
 * Words the answer to unknown messages and brings a window forward, waiting for each step so a
 * minimised window is restored before it is shown.
 */
#include "app/features/secondary_windows/state/window_messages.h"

namespace secondary_windows {

QString notImplementedText(const QString &method)
{
    return QStringLiteral("Not implemented: ") + method;
}

QCoro::Task<> showAndFocus(platform::WindowManager &window)
{
    const bool minimized = co_await window.isMinimized();
    if (minimized)
        co_await window.restore();
    co_await window.show();
    co_await window.focus();
}

} // namespace secondary_windows
