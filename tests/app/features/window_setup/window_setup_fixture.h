#pragma once
// An offscreen window with the real window and display plug-ins, its window-manager client and
// a preference store of its own. The display list the restore checks against is the test's.

#include "app/core/platform/window_manager.h"
#include "app/features/window_setup/state/main_window_environment.h"
#include "plugins/display/display_plugin.h"
#include "plugins/window/window_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/prefs/preference_store.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace window_setup_testing {

class WindowSetupTest : public ::testing::Test {
protected:
    ~WindowSetupTest() override { delete window.data(); }

    window_setup::MainWindowEnvironment environment()
    {
        window_setup::MainWindowEnvironment env;
        env.windows = &windows;
        env.preferences = &preferences;
        env.displayRects = [this]() -> QCoro::Task<QList<QRectF>> { co_return displays; };
        return env;
    }

    // Where the plug-in's centring puts the window: the middle of the screen's usable area.
    QPoint centredTopLeft() const
    {
        QRect frame = window->frameGeometry();
        frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        return frame.topLeft();
    }

    void store(const QString &key, double value) { preferences.setDouble(key, value); }

    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore preferences{dir.filePath(QStringLiteral("prefs.json"))};
    toolkit::engine::BinaryMessenger messenger;
    QPointer<QWidget> window{new QWidget};
    plugins::window::WindowPlugin windowPlugin{&messenger, [this] { return window.data(); }};
    plugins::display::DisplayPlugin displayPlugin{&messenger};
    platform::WindowManager &windows = platform::WindowManager::of(&messenger);
    // One 1920 x 1080 display unless a test says otherwise.
    QList<QRectF> displays{QRectF(0, 0, 1920, 1080)};
};

} // namespace window_setup_testing
