/*
 * Checks the main window together with its engine, its plugins and the application library. Each
 * test creates a HostWindow and then acts on it directly or through plugin channels on its engine.
 * Some tests call frameDrawn to imitate the application's first frame, the moment at which the
 * window may appear. Two tests load the real library: one lets it draw into the window, the other
 * has it run in a secondary window with an engine of its own.
 */
#include "plugins/multi_window/multi_window_plugin.h"
#include "plugins/window/window_plugin.h"
#include "runner/app_library.h"
#include "runner/host_window.h"
#include "runner/plugin_registration.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/missing_plugin_exception.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

namespace runner {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodChannel;

// The channel object can be temporary, since the reply is in hand before it is destroyed. A
// channel without a handler shows up as MissingPluginException, an error reply from a plugin as
// MethodCallException.
EncodableValue call(toolkit::engine::Engine *engine, const char *channel, const char *method,
                    EncodableValue arguments = {})
{
    MethodChannel caller(engine->messenger(), QString::fromLatin1(channel));
    return runTask(caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
}

TEST(HostWindowTest, StaysHiddenUntilTheFirstFrame)
{
    HostWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("varnoset"));
    EXPECT_EQ(window.size(), QSize(1280, 720));
    // create() has already registered the main window's plugins, so calls can be made before
    // anything is visible. The number must match the list in the registration test.
    EXPECT_EQ(window.engine()->requestedRegistrars().size(), 19);
    // Lets pending events run, so that a show merely queued by create() would be noticed.
    processEvents();
    EXPECT_FALSE(window.isVisible());

    window.engine()->frameDrawn();
    EXPECT_TRUE(window.isVisible());
}

TEST(HostWindowTest, AShowOrHideAskedForBeforeTheFirstFrameWinsOverTheHostsShow)
{
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show ? "show" : "hide (started into the tray)");
        HostWindow window;
        ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
        // Either request takes over the first show. In the hide case the frame must leave the
        // window hidden, although a frame without any request shows it, as in the test above.
        call(window.engine(), plugins::window::kChannel, show ? "show" : "hide");
        processEvents();
        // Nothing shows before the application has drawn.
        EXPECT_FALSE(window.isVisible());
        window.engine()->frameDrawn();
        EXPECT_EQ(window.isVisible(), show);
    }
}

TEST(HostWindowTest, ShowsOnceTheApplicationHasDrawnIntoIt)
{
    // Declared before the window and so destroyed after it: the library object outlives the engine
    // that runs its code.
    AppLibrary library{QStringLiteral(VARNOSET_APP_LIBRARY)};
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    HostWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
    // The entry returns 0 on success and comes back before anything is visible. The window appears
    // only later, while waitUntil runs, when the application's first frame arrives.
    ASSERT_EQ(library.callEntry(*window.engine(), {QStringLiteral("varnoset")}), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(waitUntil([&] { return window.isVisible(); }));
    // The application drew into the host's window, not a window of its own.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(widget == &window || !widget->isVisible());
}

TEST(HostWindowTest, ALaterStartRestoresAMinimisedOrHiddenWindow)
{
    HostWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
    window.engine()->frameDrawn();
    window.showMinimized();
    // Raising the window would not be enough: a minimised one must also lose that state, and a
    // hidden one must be shown.
    window.bringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    // Hidden to the tray: shown again.
    window.hide();
    window.bringToFront();
    EXPECT_TRUE(window.isVisible());
}

TEST(HostWindowTest, BadgeChannelLivesOnTheMainEngine)
{
    HostWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
    // One call updates both the stored count and the accessible description, so 4 becomes "4 tasks
    // due".
    call(window.engine(), kBadgeChannel, "setBadge",
         EncodableMap{{EncodableValue("count"), EncodableValue(4)}});
    EXPECT_EQ(window.badge()->lastCount(), 4);
    EXPECT_EQ(window.accessibleDescription(), QStringLiteral("4 tasks due"));
}

TEST(HostWindowTest, SecondaryWindowsGetTheirOwnEngineWithTheSmallerSet)
{
    AppLibrary library{QStringLiteral(VARNOSET_APP_LIBRARY)};
    ASSERT_TRUE(library.load());
    HostWindow window;
    ASSERT_TRUE(window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)));
    // Set before createWindow is called, so that the plugin knows the application's entry when it
    // makes the new window.
    plugins::multi_window::setApplicationEntry(library.entry());
    toolkit::engine::Engine *main = window.engine();

    const EncodableValue created =
        call(main, plugins::multi_window::kChannel, "createWindow",
             EncodableMap{{EncodableValue("arguments"),
                           EncodableValue(R"({"kind":"scratch_pad"})")},
                          {EncodableValue("hiddenAtLaunch"), EncodableValue(true)}});
    ASSERT_EQ(created.type(), EncodableValue::Type::Int);
    // Id 0 stands for the main window, as the replies below show, so a secondary window must get a
    // positive id.
    const std::int64_t id = created.toInt();
    EXPECT_GT(id, 0);

    toolkit::engine::Engine *secondary = plugins::multi_window::engineOfWindow(id);
    ASSERT_NE(secondary, nullptr);
    EXPECT_EQ(secondary->requestedRegistrars().size(), 9);
    // A QPointer turns null when the window is deleted, which lets the end of the test wait for
    // that without touching a dead object.
    QPointer<QWidget> alive(secondary->window());
    ASSERT_FALSE(alive.isNull());
    EXPECT_NE(alive.data(), &window);
    // Hidden at launch: hidden until the application shows it, which it may only once it has
    // drawn.
    EXPECT_FALSE(alive->isVisible());

    // Each window can ask who it is. The secondary one gets its id and the argument string exactly
    // as passed to createWindow; the main one gets 0 and an empty argument.
    EXPECT_EQ(call(secondary, plugins::multi_window::kChannel, "getWindowDefinition"),
              (EncodableValue(EncodableMap{
                  {EncodableValue("windowId"), EncodableValue(id)},
                  {EncodableValue("windowArgument"), EncodableValue(R"({"kind":"scratch_pad"})")}})));
    EXPECT_EQ(call(main, plugins::multi_window::kChannel, "getWindowDefinition"),
              (EncodableValue(EncodableMap{{EncodableValue("windowId"), EncodableValue(0)},
                                           {EncodableValue("windowArgument"), EncodableValue("")}})));
    // The secondary engine has no such plugin, so the call finds no handler. That is a different
    // exception from a plugin's own error reply.
    EXPECT_THROW(call(secondary, "varnoset/tray", "setIcon"),
                 toolkit::engine::MissingPluginException);
    EXPECT_THROW(call(secondary, "varnoset/hotkeys", "register"),
                 toolkit::engine::MissingPluginException);

    // Calls between windows reach the other engine's event channel and bring its answer back.
    MethodChannel events(secondary->messenger(),
                         QString::fromLatin1(plugins::multi_window::kEventChannel));
    EncodableValue received;
    events.setMethodCallHandler([&](const toolkit::engine::MethodCall &c,
                                    toolkit::engine::MethodResult result) {
        received = c.arguments;
        result.success(c.method);
    });
    // The value 7 reaches the handler wrapped in a map that also names the sender, window 0. The
    // handler replies with the method name, and that reply travels back as the result of this
    // call.
    EXPECT_EQ(call(main, plugins::multi_window::kChannel, "invokeMethod",
                   EncodableMap{{EncodableValue("windowId"), EncodableValue(id)},
                                {EncodableValue("method"), EncodableValue("varnoset_focus")},
                                {EncodableValue("arguments"), EncodableValue(7)}}),
              EncodableValue("varnoset_focus"));
    EXPECT_EQ(received, (EncodableValue(EncodableMap{{EncodableValue("fromWindowId"), EncodableValue(0)},
                                                     {EncodableValue("arguments"), EncodableValue(7)}})));
    // The handler refers to a local variable, so it is removed before closing the window can send
    // anything more on this channel.
    events.setMethodCallHandler({});

    call(main, plugins::multi_window::kChannel, "closeWindow",
         EncodableMap{{EncodableValue("windowId"), EncodableValue(id)}});
    // The window may be deleted after closeWindow has answered, hence the wait. The secondary
    // engine pointer must not be used from here on.
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
    // The plugin on the main engine still handles the call but no longer knows the id, so the
    // result is a method error and not a missing plugin.
    EXPECT_THROW(call(main, plugins::multi_window::kChannel, "invokeMethod",
                      EncodableMap{{EncodableValue("windowId"), EncodableValue(id)},
                                   {EncodableValue("method"), EncodableValue("varnoset_focus")}}),
                 toolkit::engine::MethodCallException);
}

} // namespace
} // namespace runner
