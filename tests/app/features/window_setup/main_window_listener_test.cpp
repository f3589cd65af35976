/*
 * Drives a MainWindowListener with a real widget and a fake clock. A call on the window manager
 * changes the widget, the resulting event comes back to the listener, and a move or resize starts
 * a delayed save into the preferences, while a close request ends in hiding or quitting. Events
 * arrive through the event loop and delays run on the fake clock, so a test has to let the events
 * arrive before it advances the time. settle() does the first and never moves the clock.
 */
#include "app/features/window_setup/state/main_window_listener.h"

#include "app/features/window_setup/state/window_bounds.h"
#include "app/features/window_setup/window_setup_module.h"
#include "tests/app/features/window_setup/window_setup_fixture.h"
#include "toolkit/time/clock.h"

#include <chrono>

namespace window_setup {
namespace {

using namespace std::chrono_literals;
using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using window_setup_testing::WindowSetupTest;

class MainWindowListenerTest : public WindowSetupTest {
protected:
    // Places and shows the window, then drains the events this causes, before a test makes its
    // listener, so the first show and move cannot start a save.
    MainWindowListenerTest()
    {
        window->setGeometry(100, 120, 800, 600);
        window->show();
        processEvents();
    }

    // Lets every channel call started so far, and the few each of them leads to, finish.
    void settle()
    {
        // One round trip covers the calls already queued; a call made in answer to one of them
        // needs another, so several rounds leave room for short chains.
        for (int i = 0; i < 6; ++i)
            (void)runTask(windows.isVisible());
    }

    // Takes the x key alone as the sign that a save ran, so removing that one key is enough to
    // notice a second save.
    [[nodiscard]] bool boundsStored() const { return preferences.contains(kWindowXKey); }

    // As a member it is in place before a test creates its listener, whose timers then count in
    // pendingTimers().
    toolkit::time::FakeTime time;
};

TEST_F(MainWindowListenerTest, BoundsAreSaved500MillisecondsAfterTheLastMove)
{
    MainWindowListener listener(environment());
    listener.install(false);
    runTask(windows.setPosition(QPointF(150, 160)));
    // The timer exists only once the move event has arrived; time advanced before that would not
    // count towards its delay.
    ASSERT_TRUE(waitUntil([&] { return time.pendingTimers() == 1; }));
    time.advance(300ms);
    runTask(windows.setPosition(QPointF(170, 180)));
    settle();
    // This is 600 ms after the first move but only 300 ms after the second, so a wait that had not
    // started again would have saved by now. The 200 ms below complete the 500.
    time.advance(300ms);
    settle();
    EXPECT_FALSE(boundsStored()) << "the second move starts the wait again";
    time.advance(200ms);
    ASSERT_TRUE(waitUntil([&] { return boundsStored(); }));
    EXPECT_EQ(preferences.getDouble(kWindowXKey), 170.0);
    EXPECT_EQ(preferences.getDouble(kWindowYKey), 180.0);
    EXPECT_EQ(preferences.getDouble(kWindowWidthKey), 800.0);
    EXPECT_EQ(preferences.getDouble(kWindowHeightKey), 600.0);

    // Written once: nothing is left to write them again.
    preferences.remove(kWindowXKey);
    time.advance(2s);
    settle();
    EXPECT_FALSE(boundsStored());
}

TEST_F(MainWindowListenerTest, MaximisedMovesRecordNothingAndRestoringRecordsFalseThenTheBounds)
{
    MainWindowListener listener(environment());
    listener.install(false);
    // Maximising moves and resizes the window too.
    runTask(windows.maximize());
    ASSERT_TRUE(waitUntil([&] { return preferences.getBool(kWindowMaximizedKey) == true; }));
    settle();
    // Handed straight to the listener, so the check holds whichever events maximising itself
    // raised.
    listener.onWindowEvent(platform::WindowEvent::move);
    listener.onWindowEvent(platform::WindowEvent::resize);
    time.advance(kBoundsSaveDelay);
    settle();
    EXPECT_FALSE(boundsStored());

    runTask(windows.unmaximize());
    ASSERT_TRUE(waitUntil([&] { return preferences.getBool(kWindowMaximizedKey) == false; }));
    settle();
    // Stops one millisecond short of the delay, so the save that follows the last millisecond can
    // only come from the timer.
    time.advance(kBoundsSaveDelay - 1ms);
    settle();
    EXPECT_FALSE(boundsStored());
    time.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return boundsStored(); }));
    // Compared with the widget's own geometry, so the test does not depend on where unmaximising
    // puts the window.
    const QRect normal = window->geometry();
    EXPECT_EQ(preferences.getDouble(kWindowXKey), double(normal.x()));
    EXPECT_EQ(preferences.getDouble(kWindowWidthKey), double(normal.width()));
}

TEST_F(MainWindowListenerTest, TheCloseButtonHidesToATrayThatExistsOrQuits)
{
    struct Case {
        const char *name;
        bool trayFlag;
        bool trayIconShown;
        bool quitSet;
        bool hidden;  // and the program goes on
        bool quitRan;
    };
    const Case cases[] = {
        {"tray on, icon shown: hidden", true, true, true, true, false},
        {"tray on but no icon: quits", true, false, true, false, true},
        {"tray off: quits", false, true, true, false, true},
        {"tray off, no quit sequence yet: the window goes", false, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left the window hidden.
        window->show();
        // Local to the iteration, so each case starts with a listener that has no quit callback
        // yet.
        MainWindowListener listener(environment(), [&c] { return c.trayIconShown; });
        listener.install(c.trayFlag);
        int quits = 0;
        if (c.quitSet)
            listener.setQuitCallback([&quits]() -> QCoro::Task<> {
                ++quits;
                co_return;
            });
        // With prevent-close on, close() becomes a request that the listener answers instead of
        // closing the widget outright.
        runTask(windows.setPreventClose(true));
        runTask(windows.close());
        settle();
        EXPECT_EQ(window->isVisible(), !c.hidden);
        EXPECT_EQ(quits, c.quitRan ? 1 : 0);
        // With no callback to run, the listener turns prevent-close off so that the window can go;
        // hidden is true in this case although no tray keeps the program.
        if (!c.quitSet)
            EXPECT_FALSE(runTask(windows.isPreventClose()));
        // This QPointer would be null if closing had deleted the widget, which the next case needs
        // again.
        EXPECT_FALSE(window.isNull());
    }
}

TEST_F(MainWindowListenerTest, InstallingAgainOnlyChangesTheTrayFlag)
{
    // The icon check says yes and the first install asks for the tray, so a quit proves that the
    // second install's false took effect. A listener registered twice would count two quits.
    MainWindowListener listener(environment(), [] { return true; });
    EXPECT_FALSE(listener.isRegistered());
    listener.install(true);
    listener.install(false);
    EXPECT_TRUE(listener.isRegistered());
    EXPECT_FALSE(listener.closeToTray());
    int quits = 0;
    listener.setQuitCallback([&quits]() -> QCoro::Task<> {
        ++quits;
        co_return;
    });
    runTask(windows.setPreventClose(true));
    runTask(windows.close());
    settle();
    EXPECT_EQ(quits, 1) << "added to the window manager once";
}

TEST_F(MainWindowListenerTest, TheProcessListenerOutlivesAWindowManagerThatWentWithItsEngine)
{
    // A first engine whose window moves, then goes while the save waits.
    auto goneMessenger = std::make_unique<toolkit::engine::BinaryMessenger>();
    QWidget goneWindow;
    goneWindow.setGeometry(100, 120, 800, 600);
    goneWindow.show();
    auto gonePlugin = std::make_unique<plugins::window::WindowPlugin>(goneMessenger.get(), [&] { return &goneWindow; });
    // Still shares the fixture's preferences, so a stray save for the first window would show in
    // boundsStored().
    MainWindowEnvironment first = environment();
    first.windows = &platform::WindowManager::of(goneMessenger.get());
    (void)installMainWindowListener(first, false);
    runTask(first.windows->setPosition(QPointF(150, 160)));
    ASSERT_TRUE(waitUntil([&] { return time.pendingTimers() == 1; }));
    // The plug-in was given the messenger's raw pointer, so it has to go first.
    gonePlugin.reset();
    goneMessenger.reset();
    // Goes past the 500 ms delay while the window manager the save was meant for no longer exists.
    time.advance(600ms);
    settle();
    EXPECT_FALSE(boundsStored()) << "the waiting save of a window that has gone is dropped";

    // The next engine's window gets a listener of its own.
    MainWindowListener &next = installMainWindowListener(environment(), false);
    EXPECT_EQ(next.windows(), &windows);
    EXPECT_TRUE(next.isRegistered());
    runTask(windows.setPosition(QPointF(170, 180)));
    ASSERT_TRUE(waitUntil([&] { return time.pendingTimers() >= 1; }));
    time.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return boundsStored(); }));
    EXPECT_EQ(preferences.getDouble(kWindowXKey), 170.0);
}

} // namespace
} // namespace window_setup
