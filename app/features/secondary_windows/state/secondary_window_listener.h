#pragma once
// The window-event listener of a secondary window: a close click only hides it, so the engine
// and its state stay and the window comes back at once.

#include "app/core/platform/multi_window.h"
#include "app/core/platform/window_manager.h"

namespace secondary_windows {

class SecondaryWindowListener final {
public:
    // The window manager must outlive the listener (it holds it as one of its listeners).
    SecondaryWindowListener(platform::WindowId windowId, platform::WindowManager &window);

    // A close request logs "[SEC] close requested -> hiding id=<id>" and hides the window.
    void operator()(platform::WindowEvent event) const;

private:
    platform::WindowId m_windowId;
    platform::WindowManager *m_window;
};

} // namespace secondary_windows
