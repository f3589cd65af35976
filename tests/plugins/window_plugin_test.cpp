/*
 * Controls a real QWidget through method calls and checks the replies, the widget's own state and
 * the events sent back. The fixture keeps both ends of the conversation on one messenger: a caller
 * for the plugin's methods and a listener that collects event names in a list. Replies are taken
 * straight from the call, while expected events are polled for, because they may arrive after the
 * reply. A separate suite adds an engine, to check that show and hide requests are held back until
 * the first frame is drawn.
 */
#include "plugins/window/window_plugin.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/method_call_exception.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace plugins::window {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCallException;
using toolkit::engine::MethodChannel;

// Members are built in declaration order, so the messenger and the widget exist before the plugin
// and the channels that use them. The messenger, declared first, is also destroyed last. Keep this
// order when adding members.
class WindowPluginTest : public ::testing::Test {
protected:
    WindowPluginTest()
    {
        // Plays the application's end of the event channel. Each event is a call whose argument
        // map holds the name under "event"; success() answers it so that the sender gets its
        // reply.
        events.setMethodCallHandler([this](const toolkit::engine::MethodCall &call,
                                           toolkit::engine::MethodResult result) {
            received.push_back(call.arguments.toMap().at(EncodableValue("event")).toString());
            result.success();
        });
    }

    // An error reply comes out of this helper as a thrown exception, which the EXPECT_THROW and
    // try blocks below depend on.
    EncodableValue call(const char *method, EncodableValue arguments = {})
    {
        return runTask(caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
    }

    toolkit::engine::BinaryMessenger messenger;
    // The QPointer turns null when a test deletes the widget. The plugin's lookup function then
    // returns null as well, and the delete in the destructor does nothing, so the widget is never
    // deleted twice.
    QPointer<QWidget> window{new QWidget};
    WindowPlugin plugin{&messenger, [this] { return window.data(); }};
    MethodChannel caller{&messenger, QString::fromLatin1(kChannel)};
    MethodChannel events{&messenger, QString::fromLatin1(kEventChannel)};
    QStringList received;

    // This body runs before the members are destroyed, so the widget goes away while the plugin
    // and messenger still exist.
    ~WindowPluginTest() override { delete window.data(); }
};

TEST_F(WindowPluginTest, ShowHideAndStateQueries)
{
    EXPECT_EQ(call("isVisible"), EncodableValue(false));
    call("show");
    EXPECT_EQ(call("isVisible"), EncodableValue(true));
    call("hide");
    EXPECT_EQ(call("isVisible"), EncodableValue(false));
    // The window is hidden at this point, so focus has to show it too.
    call("focus");
    EXPECT_EQ(call("isVisible"), EncodableValue(true));
    call("maximize");
    EXPECT_EQ(call("isMaximized"), EncodableValue(true));
    call("unmaximize");
    EXPECT_EQ(call("isMaximized"), EncodableValue(false));
}

TEST_F(WindowPluginTest, FullScreenIsReportedAndADragIsHandedToTheWindowSystem)
{
    call("show");
    EXPECT_EQ(call("isFullScreen"), EncodableValue(false));
    // Full screen is entered on the widget directly, so the reply must follow the widget's state
    // and not just what was asked for through the channel.
    window->showFullScreen();
    EXPECT_EQ(call("isFullScreen"), EncodableValue(true));
    // The offscreen platform cannot move windows; the call still answers.
    EXPECT_NO_THROW(call("startDragging"));
}

TEST_F(WindowPluginTest, BoundsAndMinimumSize)
{
    // Coordinates may arrive as integers or doubles: y is sent as 50.0 and read back as 50.
    call("setBounds", EncodableMap{{EncodableValue("x"), EncodableValue(40)},
                                   {EncodableValue("y"), EncodableValue(50.0)},
                                   {EncodableValue("width"), EncodableValue(800)},
                                   {EncodableValue("height"), EncodableValue(600)}});
    EXPECT_EQ(call("getBounds"),
              (EncodableValue(EncodableMap{{EncodableValue("x"), EncodableValue(40)},
                                           {EncodableValue("y"), EncodableValue(50)},
                                           {EncodableValue("width"), EncodableValue(800)},
                                           {EncodableValue("height"), EncodableValue(600)}})));
    // A width of 0 is refused as an error, and the refused call leaves the earlier 800 by 600 in
    // place.
    EXPECT_THROW(call("setBounds", EncodableMap{{EncodableValue("width"), EncodableValue(0)}}),
                 MethodCallException);
    EXPECT_EQ(window->size(), QSize(800, 600));

    call("waitUntilReadyToShow", EncodableMap{{EncodableValue("minimumWidth"), EncodableValue(400)},
                                              {EncodableValue("minimumHeight"), EncodableValue(300)}});
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));
}

TEST_F(WindowPluginTest, PreventedCloseBecomesAnEventAndDestroyStillCloses)
{
    call("show");
    call("setPreventClose", EncodableMap{{EncodableValue("value"), EncodableValue(true)}});
    EXPECT_EQ(call("isPreventClose"), EncodableValue(true));
    // With prevention on, close leaves the window visible and sends a "close" event, so the
    // application can decide what happens next.
    call("close");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("close")); }));

    // Prevention is still on here, so destroy has to get past it.
    call("destroy");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowPluginTest, CloseWithoutPreventionCloses)
{
    call("show");
    call("close");
    EXPECT_FALSE(window->isVisible());
    // Gives a wrongly sent event time to arrive. Without this, the check below could pass simply
    // because the event was still pending.
    processEvents();
    EXPECT_FALSE(received.contains(QStringLiteral("close")));
}

EncodableValue flagArgument(bool value)
{
    return EncodableMap{{EncodableValue("value"), EncodableValue(value)}};
}

TEST_F(WindowPluginTest, ReadyToShowAppliesTheOptions)
{
    // The colour is laid out as 0xAARRGGBB: 0xFF102030 is opaque, with red 0x10, green 0x20 and
    // blue 0x30. It exceeds the range of a signed 32-bit integer, hence the 64-bit type.
    call("waitUntilReadyToShow",
         EncodableMap{{EncodableValue("width"), EncodableValue(900.0)},
                      {EncodableValue("height"), EncodableValue(500.0)},
                      {EncodableValue("minimumWidth"), EncodableValue(400.0)},
                      {EncodableValue("minimumHeight"), EncodableValue(300.0)},
                      {EncodableValue("center"), EncodableValue(true)},
                      {EncodableValue("backgroundColor"), EncodableValue(std::int64_t(0xFF102030))},
                      {EncodableValue("title"), EncodableValue("Varnoset")},
                      {EncodableValue("titleBarStyle"), EncodableValue("hidden")}});
    EXPECT_EQ(window->size(), QSize(900, 500));
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));
    // This holds only if centring uses the new size. A window centred first and resized afterwards
    // keeps its top-left corner and ends up off centre.
    EXPECT_EQ(window->geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Varnoset"));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->isVisible()) << "applying options shows nothing";
}

TEST_F(WindowPluginTest, TitleBarAndButtonFlagsKeepTheWindowVisible)
{
    call("show");
    call("setTitleBarStyle", EncodableMap{{EncodableValue("style"), EncodableValue("hidden")}});
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // Qt hides a visible widget when its window flags are changed, so the plugin has to show it
    // again after each change. The same check follows the return to the normal style.
    EXPECT_TRUE(window->isVisible());
    call("setMaximizable", flagArgument(false));
    call("setClosable", flagArgument(false));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // The two buttons are switched off one after the other, so each change must keep the flags it
    // is not about: the minimise hint stays set, and the second call does not bring the maximise
    // hint back.
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    call("setMaximizable", flagArgument(true));
    call("setClosable", flagArgument(true));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    call("setTitleBarStyle", EncodableMap{{EncodableValue("style"), EncodableValue("normal")}});
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->isVisible());
    // An unknown style name is an error and is not treated as one of the known styles.
    EXPECT_THROW(call("setTitleBarStyle", EncodableMap{{EncodableValue("style"), EncodableValue("glass")}}),
                 MethodCallException);
}

TEST_F(WindowPluginTest, NotResizableFixesTheSizeUntilResizableAgain)
{
    call("setMinimumSize", EncodableMap{{EncodableValue("width"), EncodableValue(400)},
                                        {EncodableValue("height"), EncodableValue(300)}});
    window->resize(800, 600);
    call("show");
    // The size is fixed by setting both minimum and maximum to the current 800 by 600. That
    // overwrites the 400 by 300 minimum set above, so the plugin has to remember it and put it
    // back once resizing is allowed again.
    call("setResizable", flagArgument(false));
    EXPECT_EQ(window->minimumSize(), QSize(800, 600));
    EXPECT_EQ(window->maximumSize(), QSize(800, 600));
    // A valid edge on a fixed-size window gets the answer false, not an error.
    EXPECT_EQ(call("startResizing", EncodableMap{{EncodableValue("edge"), EncodableValue("left")}}),
              EncodableValue(false));
    call("setResizable", flagArgument(true));
    EXPECT_EQ(window->minimumSize(), QSize(400, 300));
    // QWIDGETSIZE_MAX is Qt's default maximum, so the upper limit is gone again.
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

TEST_F(WindowPluginTest, CentresOnTheScreenItIsOn)
{
    // Starts far away from the expected centre, so the check can pass only if the call really
    // moves the window.
    window->setGeometry(5000, 5000, 300, 200);
    call("center");
    EXPECT_EQ(window->geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST_F(WindowPluginTest, SystemMoveAndResizeAnswerWhetherTheWindowSystemTookThem)
{
    call("show");
    // The offscreen platform moves and resizes nothing itself.
    EXPECT_EQ(call("startDragging"), EncodableValue(false));
    EXPECT_EQ(call("startResizing", EncodableMap{{EncodableValue("edge"), EncodableValue("bottomRight")}}),
              EncodableValue(false));
    // An edge name that is not known is an error, unlike a known edge the window system does not
    // take, which answers false.
    EXPECT_THROW(call("startResizing", EncodableMap{{EncodableValue("edge"), EncodableValue("middle")}}),
                 MethodCallException);
    EXPECT_EQ(call("isFullScreen"), EncodableValue(false));
    window->showFullScreen();
    EXPECT_EQ(call("isFullScreen"), EncodableValue(true));
}

TEST_F(WindowPluginTest, StateChangesOfAHiddenWindowWaitForItsShow)
{
    // Calling showMaximized() here would make the window visible, so the plugin has to record the
    // state without showing anything. The query must report the recorded state already.
    call("maximize");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(call("isMaximized"), EncodableValue(true));
    // Minimised is added on top of maximised, and restore takes away only minimised. The window
    // therefore goes from maximised to both and back to maximised, hidden all the while.
    call("minimize");
    call("restore");
    EXPECT_EQ(call("isMinimized"), EncodableValue(false));
    EXPECT_EQ(call("isMaximized"), EncodableValue(true)) << "a restore from minimised keeps maximised";
    EXPECT_FALSE(window->isVisible());
    call("show");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(WindowPluginTest, LeavingTheMaximisedStateIsAnUnmaximizeThenARestore)
{
    call("show");
    call("maximize");
    // Waits for this event before clearing the list, so that it cannot turn up among those caused
    // by unmaximize. The list compares whole names, so "unmaximize" does not count as "maximize".
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("maximize")); }));
    received.clear();
    call("unmaximize");
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("restore")); }));
    // indexOf gives -1 for a name that is absent, so this order check would also pass with no
    // unmaximize event at all. The next line rules that out.
    EXPECT_LT(received.indexOf(QStringLiteral("unmaximize")), received.indexOf(QStringLiteral("restore")));
    EXPECT_NE(received.indexOf(QStringLiteral("unmaximize")), -1);

    call("minimize");
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("minimize")); }));
    received.clear();
    call("restore");
    EXPECT_TRUE(waitUntil([&] { return received.contains(QStringLiteral("restore")); }));
    // The window was minimised from its normal state, so leaving that state is a restore alone.
    EXPECT_FALSE(received.contains(QStringLiteral("unmaximize")));
}

// With an engine, a show before the application's first frame waits for that frame; the last
// show or hide asked for before it counts.
TEST(WindowPluginFirstFrame, ShowsAndHidesBeforeTheFirstFrameWaitForIt)
{
    struct Case {
        const char *name;
        std::vector<const char *> calls;
        bool visibleAfterFrame;
    };
    const Case cases[] = {
        {"show", {"show"}, true},
        {"focus", {"focus"}, true},
        {"hide", {"hide"}, false},
        {"show then hide", {"show", "hide"}, false},
        {"hide then show", {"hide", "show"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new engine, because a frame drawn in one case would let the next
        // case's calls act at once. The locals are destroyed in reverse order, so the plugin goes
        // before the window and engine it refers to; the view is a child of the window and is
        // deleted with it.
        toolkit::engine::Engine engine;
        QWidget window;
        QWidget *view = new QWidget(&window);
        engine.setView(view);
        WindowPlugin plugin(engine.messenger(), [&engine] { return engine.window(); }, &engine);
        MethodChannel caller(engine.messenger(), QString::fromLatin1(kChannel));
        for (const char *method : c.calls)
            runTask(caller.invokeMethod(QString::fromLatin1(method)));
        EXPECT_FALSE(window.isVisible());
        // This holds for a lone hide as well: any of these calls takes the decision about the
        // first show away from whoever would otherwise make it.
        EXPECT_TRUE(engine.firstShowTakenOver());
        // The held request is applied here, and the last one wins: show then hide ends hidden,
        // hide then show ends visible.
        engine.frameDrawn();
        EXPECT_EQ(window.isVisible(), c.visibleAfterFrame);
        // After the first frame calls act at once.
        runTask(caller.invokeMethod(QStringLiteral("hide")));
        EXPECT_FALSE(window.isVisible());
        runTask(caller.invokeMethod(QStringLiteral("show")));
        EXPECT_TRUE(window.isVisible());
    }
}

TEST_F(WindowPluginTest, WithoutAWindowCallsFailExceptInitialisation)
{
    // From here on the plugin's lookup returns null. Initialisation must still succeed, since it
    // needs no window.
    delete window.data();
    EXPECT_NO_THROW(call("ensureInitialized"));
    // A try block is used because the error code is checked as well as the exception type.
    // ADD_FAILURE covers the case where show returns normally.
    try {
        call("show");
        ADD_FAILURE() << "show without a window succeeded";
    } catch (const MethodCallException &error) {
        EXPECT_EQ(error.code(), QStringLiteral("no_window"));
    }
}

} // namespace
} // namespace plugins::window
