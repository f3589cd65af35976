/*
 * Checks both directions between the preference store and a real widget. Restoring raises a small
 * size to the minimum, clamps the position, tests it against the display list, centres the window
 * if it would not be visible, and maximises last. Saving writes the bounds of a normal window
 * only. Both run as coroutines through the window-manager client, and a store that cannot be read
 * or written ends in a log line, not in an error for the caller.
 */
#include "app/features/window_setup/state/window_bounds.h"

#include "tests/app/features/window_setup/window_setup_fixture.h"
#include "toolkit/log/log.h"

namespace window_setup {
namespace {

using testing_support::runTask;
using window_setup_testing::WindowSetupTest;

class WindowBoundsTest : public WindowSetupTest {};

TEST_F(WindowBoundsTest, StoredSizeBelowTheMinimumRestoresAs400By300)
{
    store(kWindowWidthKey, 300);
    store(kWindowHeightKey, 200);
    runTask(restoreWindowBounds(environment()));
    EXPECT_EQ(window->size(), QSize(400, 300));
}

TEST_F(WindowBoundsTest, StoredPositionIsUsedOnlyWhereTheWindowWouldBeVisible)
{
    struct Case {
        const char *name;
        // Without a value the key is left out of the store, which differs from storing 0.
        std::optional<double> x, y;
        QList<QRectF> displays;
        std::optional<QPoint> placed; // none: centred
    };
    const QRectF single(0, 0, 1920, 1080);
    // Covers x from -1920 to 0, so an 800 px wide window at -1000 lies fully on it, from -1000 to
    // -200, while one at -3000 would end at -2200, left of both displays.
    const QRectF leftOfIt(-1920, 0, 1920, 1080);
    const Case cases[] = {
        {"visible", 200, 150, {single}, QPoint(200, 150)},
        {"off the only 1920 x 1080 display", 5000, 5000, {single}, std::nullopt},
        // Clamped to -1000 first, which the left display shows; -3000 it would not.
        {"far left, clamped", -3000, 100, {leftOfIt, single}, QPoint(-1000, 100)},
        {"only x stored", 200, std::nullopt, {single}, std::nullopt},
        {"only y stored", std::nullopt, 150, {single}, std::nullopt},
        {"no display list: any position", 5000, 5000, {}, QPoint(5000, 5000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A key that a case leaves out must be absent, not left over from the case before.
        preferences.clear();
        // Bounds that no case expects, so a restore that did nothing would fail.
        window->setGeometry(37, 41, 640, 480);
        store(kWindowWidthKey, 800);
        store(kWindowHeightKey, 600);
        if (c.x)
            store(kWindowXKey, *c.x);
        if (c.y)
            store(kWindowYKey, *c.y);
        // The environment's callback reads this member when it is called, so the list has to be
        // set before the restore runs.
        displays = c.displays;
        runTask(restoreWindowBounds(environment()));
        EXPECT_EQ(window->size(), QSize(800, 600));
        // centredTopLeft() works from the current frame size, so it is asked after the restore;
        // with the starting 640 x 480 it would give another corner.
        EXPECT_EQ(window->pos(), c.placed.value_or(centredTopLeft()));
        EXPECT_FALSE(window->isMaximized());
    }
}

// The order matters: bounds set before maximising stay behind as Qt's normal geometry, which is
// where the window returns when it is unmaximised.
TEST_F(WindowBoundsTest, StoredMaximisedStateIsRestoredAfterTheBounds)
{
    store(kWindowXKey, 200);
    store(kWindowYKey, 150);
    store(kWindowWidthKey, 800);
    store(kWindowHeightKey, 600);
    preferences.setBool(kWindowMaximizedKey, true);
    runTask(restoreWindowBounds(environment()));
    EXPECT_TRUE(window->isMaximized());
    // The normal bounds underneath are the stored ones.
    EXPECT_EQ(window->normalGeometry().topLeft(), QPoint(200, 150));
}

TEST_F(WindowBoundsTest, AnUnreadableStoreIsLoggedAndLeavesTheWindowAlone)
{
    // Text under a key that is read as a number makes the read fail. The size keys are valid, yet
    // they must not be applied on their own either.
    preferences.setString(kWindowXKey, QStringLiteral("left"));
    store(kWindowWidthKey, 800);
    store(kWindowHeightKey, 600);
    window->setGeometry(37, 41, 640, 480);
    toolkit::log::Capture log;
    runTask(restoreWindowBounds(environment()));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to restore window bounds: ")));
    EXPECT_EQ(window->geometry(), QRect(37, 41, 640, 480));
}

TEST_F(WindowBoundsTest, SaveWritesTheBoundsOfANormalWindowOnly)
{
    window->setGeometry(30, 40, 820, 610);
    window->show();
    runTask(saveWindowBounds(environment()));
    EXPECT_EQ(preferences.getDouble(kWindowXKey), 30.0);
    EXPECT_EQ(preferences.getDouble(kWindowYKey), 40.0);
    EXPECT_EQ(preferences.getDouble(kWindowWidthKey), 820.0);
    EXPECT_EQ(preferences.getDouble(kWindowHeightKey), 610.0);

    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        // Emptied so that any key found afterwards was written in this state; saving here would
        // replace the bounds the window should return to.
        preferences.clear();
        window->setWindowState(state);
        runTask(saveWindowBounds(environment()));
        EXPECT_TRUE(preferences.keys().isEmpty()) << int(state);
        window->setWindowState(Qt::WindowNoState);
    }
}

TEST_F(WindowBoundsTest, SaveCallsNoWindowClientThatWentWhileItWaited)
{
    window->setGeometry(30, 40, 820, 610);
    window->show();
    // A client of its own, so that it can go while the messenger and the window stay.
    auto going = std::make_unique<platform::WindowManager>(&messenger);
    MainWindowEnvironment env = environment();
    env.windows = going.get();
    // A QCoro task starts at once, so the save is already waiting for an answer when the client is
    // destroyed on the next line. Once resumed it has to notice that before it uses the pointer in
    // its environment again.
    QCoro::Task<> saving = saveWindowBounds(env);
    going.reset();
    runTask(std::move(saving));
    EXPECT_TRUE(preferences.keys().isEmpty());
}

TEST_F(WindowBoundsTest, WriteFailuresAreLogged)
{
    // A store whose folder is a file: every write fails.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // Without this file the store could create the folder, and its writes would succeed.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    toolkit::prefs::PreferenceStore broken(dir.filePath(QStringLiteral("blocker/prefs.json")));
    MainWindowEnvironment env = environment();
    env.preferences = &broken;
    window->show();
    toolkit::log::Capture log;
    // Neither save may let the failure out as an exception, which would fail the test here; the
    // log is the only trace.
    saveMaximizedState(broken, true);
    runTask(saveWindowBounds(env));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to save maximized state: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to save window bounds: ")));
}

} // namespace
} // namespace window_setup
