#include "app/core/platform/toggle_maximize.h"

namespace platform {

QCoro::Task<> toggleMaximize(WindowManager &window)
{
    const bool maximized = co_await window.isMaximized();
    if (maximized)
        co_await window.unmaximize();
    else
        co_await window.maximize();
}

} // namespace platform
