#pragma once
// What the main window's set-up works on: the window-management client of the window, the
// process-wide preference store and the display rectangles to check a stored position against.

#include "app/core/platform/window_manager.h"
#include "toolkit/prefs/preference_store.h"

#include <QCoroTask>
#include <QList>
#include <QRectF>

#include <functional>

namespace window_setup {

struct MainWindowEnvironment {
    platform::WindowManager *windows = nullptr;
    toolkit::prefs::PreferenceStore *preferences = nullptr;
    // The visible areas of the connected displays (platform::connectedDisplayRects).
    std::function<QCoro::Task<QList<QRectF>>()> displayRects;
};

} // namespace window_setup
