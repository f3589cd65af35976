#include "app/features/window_setup/window_setup_module.h"

#include "app/core/platform/display_info.h"

#include <QPointer>

namespace window_setup {

MainWindowEnvironment environmentFor(toolkit::engine::BinaryMessenger *messenger,
                                     toolkit::prefs::PreferenceStore &preferences)
{
    MainWindowEnvironment environment;
    environment.windows = &platform::WindowManager::of(messenger);
    environment.preferences = &preferences;
    environment.displayRects = [alive = QPointer<toolkit::engine::BinaryMessenger>(messenger)] {
        return platform::connectedDisplayRects(alive.data());
    };
    return environment;
}

MainWindowListener &installMainWindowListener(const MainWindowEnvironment &environment,
                                              bool trayFlag, std::function<bool()> trayIconShown)
{
    // Lives until the process ends, as the window it listens to; one whose window manager went
    // with its engine (a window opened again, as tests do) gives way to a new one.
    static MainWindowListener *listener = nullptr;
    if (listener && !platform::WindowManager::isLive(listener->windows())) {
        delete listener;
        listener = nullptr;
    }
    if (!listener)
        listener = new MainWindowListener(environment, std::move(trayIconShown));
    listener->install(trayFlag);
    return *listener;
}

} // namespace window_setup
