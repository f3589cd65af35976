#include "app/core/platform/toggle_maximize.h"

namespace platform {

QCoro::Task<> toggleMaximize(WindowManager &windows)
{
    const bool maximized = co_await windows.isMaximized();
    if (maximized)
        co_await windows.unmaximize();
    else
        co_await windows.maximize();
}

} // namespace platform
