/*
 * Runs prepareMainWindow on a real widget and checks what it leaves behind: no system frame, the
 * stored bounds, close requests held back, and a visible window unless the start is hidden.
 */
#include "app/features/window_setup/state/prepare_main_window.h"

#include "app/features/window_setup/state/window_bounds.h"
#include "tests/app/features/window_setup/window_setup_fixture.h"

namespace window_setup {
namespace {

using testing_support::runTask;
using window_setup_testing::WindowSetupTest;

class PrepareMainWindowTest : public WindowSetupTest {};

TEST_F(PrepareMainWindowTest, OwnTitleBarStoredBoundsAndCloseHandedToTheApplication)
{
    for (const bool startHidden : {false, true}) {
        SCOPED_TRACE(startHidden ? "started hidden" : "shown");
        // Hidden and minimised first, so that a visible, unminimised window is the call's own
        // doing; in the second round this also undoes the show of the first.
        window->hide();
        window->setWindowState(Qt::WindowMinimized);
        store(kWindowXKey, 200);
        store(kWindowYKey, 150);
        store(kWindowWidthKey, 800);
        store(kWindowHeightKey, 600);
        runTask(prepareMainWindow(environment(), startHidden));
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window->geometry(), QRect(200, 150, 800, 600));
        EXPECT_TRUE(runTask(windows.isPreventClose()));
        EXPECT_EQ(window->isVisible(), !startHidden);
        if (!startHidden)
            EXPECT_FALSE(window->isMinimized());
    }
}

// The same 400 x 300 floor that restoreWindowBounds applies to a stored size.
TEST(MainWindowOptions, AtLeast400By300WithoutTheSystemTitleBar)
{
    const platform::WindowOptions options = mainWindowOptions();
    EXPECT_EQ(options.minimumSize, QSizeF(400, 300));
    EXPECT_TRUE(options.hiddenTitleBar);
}

} // namespace
} // namespace window_setup
