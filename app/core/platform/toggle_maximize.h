#pragma once
// The double-click on a window's own title bar: maximise, or restore a maximised window.

#include "app/core/platform/window_manager.h"

#include <QCoroTask>

namespace platform {

// Throws what the window plug-in throws.
[[nodiscard]] QCoro::Task<> toggleMaximize(WindowManager &window);

} // namespace platform
