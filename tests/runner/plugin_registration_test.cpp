/*
 * Pins down which plugins each kind of window gets, by registering them on bare engines that have
 * no window. Two tests compare the registrar names with a fixed, ordered list. The other two go
 * through one shared table of channels: on a secondary engine a call there must find no handler,
 * while the main engine must give a result or a known error code.
 */
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/launch_links/launch_links_plugin.h"
#include "plugins/multi_window/multi_window_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window/window_plugin.h"
#include "runner/firebase_core_plugin.h"
#include "runner/plugin_registration.h"
#include "tests/support/event_loop.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/missing_plugin_exception.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace runner {
namespace {

using testing_support::runTask;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::Engine;
using toolkit::engine::MethodCallException;
using toolkit::engine::MethodChannel;
using toolkit::engine::MissingPluginException;

// Failures come out as exceptions, and the type matters here: MissingPluginException means that no
// handler exists, MethodCallException that a handler replied with an error.
EncodableValue callOn(Engine &engine, const char *channel, const char *method,
                      EncodableValue arguments = {})
{
    MethodChannel caller(engine.messenger(), QString::fromLatin1(channel));
    return runTask(caller.invokeMethod(QString::fromLatin1(method), std::move(arguments)));
}

TEST(PluginRegistrationTest, MainWindowGetsNineteenPluginsInOrder)
{
    Engine engine;
    registerPlugins(&engine);
    // The whole list is compared, so adding, removing or moving a plugin means changing it here. A
    // change in length also affects the count of 19 in the host window test.
    EXPECT_EQ(engine.requestedRegistrars(),
              (QStringList{"LaunchLinksPlugin", "AudioPlugin", "AutoUpdatePlugin",
                           "ConnectivityPlugin", "FileDropPlugin", "MultiWindowPlugin",
                           "FileSelectorPlugin", "FirebaseCorePlugin", "SecureStoragePlugin",
                           "TimezonePlugin", "HotkeysPlugin", "EngineContextPlugin",
                           "DisplayInfoPlugin", "CrashReportPlugin", "ClipboardPlugin",
                           "TrayPlugin", "UrlLauncherPlugin", "WindowManagerPlugin",
                           "NotificationsPlugin"}));
}

TEST(PluginRegistrationTest, SubWindowGetsNinePluginsInOrder)
{
    Engine engine;
    registerSubWindowPlugins(&engine);
    // These nine are a subset of the main window's list, in the same relative order. The host
    // window test expects the same count of 9.
    EXPECT_EQ(engine.requestedRegistrars(),
              (QStringList{"FileDropPlugin", "MultiWindowPlugin", "FileSelectorPlugin",
                           "TimezonePlugin", "EngineContextPlugin", "DisplayInfoPlugin",
                           "ClipboardPlugin", "UrlLauncherPlugin", "WindowManagerPlugin"}));
}

// Plug-ins a secondary window must not have: a call there finds no handler at all.
const char *const kMainOnlyChannels[] = {
    plugins::tray::kChannel,         plugins::hotkeys::kChannel,  "varnoset/audio",
    "varnoset/secure_storage",       plugins::launch_links::kChannel, "varnoset/connectivity",
    "varnoset/auto_update",          kFirebaseCoreChannel,
};

TEST(PluginRegistrationTest, SecondaryEngineHasNoHandlerForMainWindowPlugins)
{
    Engine secondary;
    registerSubWindowPlugins(&secondary);
    // The same method name serves for every channel, because without a handler the call fails
    // before the name matters.
    for (const char *channel : kMainOnlyChannels)
        EXPECT_THROW(callOn(secondary, channel, "getInitialLink"), MissingPluginException)
            << channel;
    // What it does have answers.
    EXPECT_EQ(callOn(secondary, plugins::url_launcher::kChannel, "canLaunch",
                     EncodableMap{{EncodableValue("url"), EncodableValue("https://example.org")}}),
              EncodableValue(true));
}

TEST(PluginRegistrationTest, MainEngineAnswersEveryPluginChannel)
{
    Engine main;
    registerPlugins(&main);
    // Three channels have their own expectations and leave the loop body early with continue. The
    // rest of the table falls through to the not_available check at the end, as a channel newly
    // added to the table would.
    for (const char *channel : kMainOnlyChannels) {
        // Going through string_view compares the text. Using == on two const char pointers would
        // compare addresses, which need not be equal for equal names.
        if (channel == std::string_view(plugins::launch_links::kChannel)) {
            EXPECT_NO_THROW(callOn(main, channel, "getInitialLink"));
            continue;
        }
        if (channel == std::string_view("varnoset/audio")) {
            // Audio must accept create even on the offscreen platform.
            EXPECT_NO_THROW(callOn(main, channel, "create"));
            continue;
        }
        // Offscreen there is neither X11 nor a portal: clearing works, registering is refused.
        if (channel == std::string_view(plugins::hotkeys::kChannel)) {
            EXPECT_NO_THROW(callOn(main, channel, "unregisterAll"));
            try {
                callOn(main, channel, "register");
                ADD_FAILURE() << "a hotkey registered offscreen";
            } catch (const MethodCallException &error) {
                // The code is compared too, so that some other error, such as one about missing
                // arguments, does not count as the refusal.
                EXPECT_EQ(error.code(), QString::fromLatin1(plugins::hotkeys::kRefusedCode));
            }
            continue;
        }
        // Not built on this desktop (yet): an error, never silence.
        try {
            // The method name is made up: these plugins must report not_available whatever they
            // are asked. ADD_FAILURE catches a normal return, which would tell the application
            // that the call had worked.
            callOn(main, channel, "anything");
            ADD_FAILURE() << channel << " answered success";
        } catch (const MethodCallException &error) {
            EXPECT_EQ(error.code(), QStringLiteral("not_available")) << channel;
        }
    }
}

} // namespace
} // namespace runner
