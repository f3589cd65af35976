#pragma once
// The one maximise-or-restore toggle of our own title bars (the double click on a caption area,
// the maximise caption button), for the main window and the secondary windows alike.

#include "app/core/platform/window_manager.h"

#include <QCoroTask>

namespace platform {

// Maximises the window, or restores it when it is maximised.
QCoro::Task<> toggleMaximize(WindowManager &windows);

} // namespace platform
