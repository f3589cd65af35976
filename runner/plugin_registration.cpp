/*
 * Turns two fixed tables of names and functions into plug-in registrations on an engine, one table
 * for the main window and a shorter one for secondary windows. Both go through registerAll(),
 * which walks its table from top to bottom. HostWindow calls registerPlugins() directly and hands
 * onSubWindowCreated() to the multiple-windows plug-in, which reaches the shorter table through
 * it.
 */
#include "runner/plugin_registration.h"

#include "plugins/audio/audio_plugin.h"
#include "plugins/clipboard/clipboard_plugin.h"
#include "plugins/connectivity/connectivity_plugin.h"
#include "plugins/display/display_plugin.h"
#include "plugins/engine_context/engine_context_plugin.h"
#include "plugins/file_drop/file_drop_plugin.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "plugins/hotkeys/hotkeys_plugin.h"
#include "plugins/launch_links/launch_links_plugin.h"
#include "plugins/multi_window/multi_window_plugin.h"
#include "plugins/notifications/notifications_plugin.h"
#include "plugins/secure_storage/secure_storage_plugin.h"
#include "plugins/timezone/timezone_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "plugins/updater/updater_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window/window_plugin.h"
#include "runner/firebase_core_plugin.h"
#include "toolkit/engine/engine.h"

#include <initializer_list>

namespace runner {

namespace {

using toolkit::engine::Engine;
using toolkit::engine::PluginRegistrar;

// Pairs the name a registrar is requested under with the function that receives that registrar.
struct Entry {
    const char *registrarName;
    void (*registerFunction)(PluginRegistrar *registrar); // none: the registrar is only asked for
};

// Entries are handled strictly in table order, so moving a row changes the order of registration.
// The table is only read during the call; nothing here keeps a pointer to it.
void registerAll(Engine *engine, std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries) {
        // Requested even for an entry without a function, so the engine is asked for each name in
        // the table.
        PluginRegistrar *registrar =
            engine->registrarForPlugin(QString::fromLatin1(entry.registrarName));
        if (entry.registerFunction)
            entry.registerFunction(registrar);
    }
}

} // namespace

void registerPlugins(Engine *engine)
{
    using namespace plugins;
    // The table has 19 rows, and 18 of them register something: the crash report row has a null
    // function and only has its registrar requested. A plug-in that secondary windows need as well
    // must also be added to the table in registerSubWindowPlugins(), since neither table is
    // derived from the other.
    registerAll(engine, {
        {launch_links::kRegistrarName, launch_links::registerWithRegistrar},
        {audio::kRegistrarName, audio::registerWithRegistrar},
        {updater::kRegistrarName, updater::registerWithRegistrar},
        {connectivity::kRegistrarName, connectivity::registerWithRegistrar},
        {file_drop::kRegistrarName, file_drop::registerWithRegistrar},
        {multi_window::kRegistrarName, multi_window::registerWithRegistrar},
        {file_selector::kRegistrarName, file_selector::registerWithRegistrar},
        {kFirebaseCoreRegistrarName, registerFirebaseCore},
        {secure_storage::kRegistrarName, secure_storage::registerWithRegistrar},
        {timezone::kRegistrarName, timezone::registerWithRegistrar},
        {hotkeys::kRegistrarName, hotkeys::registerWithRegistrar},
        {engine_context::kRegistrarName, engine_context::registerWithRegistrar},
        {display::kRegistrarName, display::registerWithRegistrar},
        // Crash reports go through the application's own client; nothing to register.
        {kCrashReportRegistrarName, nullptr},
        {clipboard::kRegistrarName, clipboard::registerWithRegistrar},
        {tray::kRegistrarName, tray::registerWithRegistrar},
        {url_launcher::kRegistrarName, url_launcher::registerWithRegistrar},
        {window::kRegistrarName, window::registerWithRegistrar},
        // The desktop's notification server; the schedule itself is the application's.
        {notifications::kRegistrarName, notifications::registerWithRegistrar},
    });
}

void registerSubWindowPlugins(Engine *engine)
{
    using namespace plugins;
    // These nine rows also stand in the main table, in the same relative order. Notifications and
    // the crash report name are left out here too, so code in a secondary window cannot count on
    // them.
    registerAll(engine, {
        {file_drop::kRegistrarName, file_drop::registerWithRegistrar},
        {multi_window::kRegistrarName, multi_window::registerWithRegistrar},
        {file_selector::kRegistrarName, file_selector::registerWithRegistrar},
        {timezone::kRegistrarName, timezone::registerWithRegistrar},
        {engine_context::kRegistrarName, engine_context::registerWithRegistrar},
        {display::kRegistrarName, display::registerWithRegistrar},
        {clipboard::kRegistrarName, clipboard::registerWithRegistrar},
        {url_launcher::kRegistrarName, url_launcher::registerWithRegistrar},
        {window::kRegistrarName, window::registerWithRegistrar},
    });
}

// Has the plain function signature that setWindowCreatedCallback() is given in
// HostWindow::create(). It runs once per created engine and keeps no state, so several secondary
// windows do not affect one another.
void onSubWindowCreated(Engine *engine)
{
    registerSubWindowPlugins(engine);
}

} // namespace runner
