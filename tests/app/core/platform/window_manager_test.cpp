#include "app/core/platform/toggle_maximize.h"
#include "app/core/platform/window_manager.h"

#include "plugins/window/window_plugin.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

using testing_support::runTask;
using testing_support::waitUntil;

class WindowManagerTest : public ::testing::Test {
protected:
    ~WindowManagerTest() override { delete window.data(); }

    toolkit::engine::BinaryMessenger messenger;
    QPointer<QWidget> window{new QWidget};
    plugins::window::WindowPlugin plugin{&messenger, [this] { return window.data(); }};
    WindowManager &windows = WindowManager::of(&messenger);
};

TEST_F(WindowManagerTest, ToggleMaximizeMaximisesThenRestores)
{
    window->setGeometry(50, 60, 640, 480);
    runTask(windows.show());
    runTask(toggleMaximize(windows));
    EXPECT_TRUE(window->isMaximized());
    runTask(toggleMaximize(windows));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), QRect(50, 60, 640, 480));
}

TEST_F(WindowManagerTest, SystemMoveAndResizeSayWhenTheWindowSystemRefuses)
{
    runTask(windows.show());
    // Offscreen there is no window system to take them: the caller moves the window itself.
    EXPECT_FALSE(runTask(windows.tryStartDragging()));
    EXPECT_FALSE(runTask(windows.tryStartResizing(ResizeEdge::topLeft)));
    EXPECT_NO_THROW(runTask(windows.startResizing(ResizeEdge::bottom)));
}

TEST_F(WindowManagerTest, ListenersHearUnmaximizeBeforeRestore)
{
    std::vector<WindowEvent> heard;
    const int id = windows.addListener([&heard](WindowEvent event) { heard.push_back(event); });
    runTask(windows.show());
    runTask(windows.maximize());
    runTask(windows.unmaximize());
    ASSERT_TRUE(waitUntil([&] {
        return std::find(heard.begin(), heard.end(), WindowEvent::restore) != heard.end();
    }));
    const auto unmaximize = std::find(heard.begin(), heard.end(), WindowEvent::unmaximize);
    ASSERT_NE(unmaximize, heard.end());
    EXPECT_LT(unmaximize, std::find(heard.begin(), heard.end(), WindowEvent::restore));
    windows.removeListener(id);
}

} // namespace
} // namespace platform
