/*
 * Asks the multi-window plug-in for this engine's window definition and turns the answer into a
 * role. No plug-in or the main window's id gives main, and another id with readable arguments and
 * a live messenger gives secondary. Another failure of the call gives broken and leaves the window
 * open, while a created window that cannot be used is closed first.
 */
#include "app/features/secondary_windows/state/secondary_window_probe.h"

#include "app/features/secondary_windows/state/sec_log.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/missing_plugin_exception.h"

namespace secondary_windows {

namespace {

// The main window's arguments are not parsed, and the handle is filled only after a successful
// parse. A null messenger leaves the handle invalid, so isSecondary() is then false even with good
// arguments.
SecondaryBootRecord recordOf(const platform::WindowDefinition &definition,
                             toolkit::engine::BinaryMessenger *messenger,
                             toolkit::engine::Engine *engine)
{
    SecondaryBootRecord record;
    record.windowId = definition.windowId;
    if (definition.windowId == platform::kMainWindowId)
        return record;
    record.arguments = WindowArguments::parse(definition.argument);
    if (record.arguments)
        record.window = SecondaryWindowHandle{definition.windowId, messenger, engine};
    return record;
}

} // namespace

QCoro::Task<WindowRole> probeWindowRole(toolkit::engine::BinaryMessenger *messenger,
                                        toolkit::engine::Engine *engine)
{
    const platform::MultiWindow windows(messenger);
    // These three keep the outcomes of the call apart: noPlugin, a definition, or neither, in
    // which case failure holds the error.
    std::exception_ptr failure;
    bool noPlugin = false;
    std::optional<platform::WindowDefinition> definition;
    try {
        definition = co_await windows.windowDefinition();
    } catch (const toolkit::engine::MissingPluginException &) {
        noPlugin = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the plug-in creates secondary windows, and it is in each of them.
    if (noPlugin)
        co_return WindowRole{WindowRoleKind::main, {}};
    if (!definition) {
        // Which window this is cannot be told, so neither boot may run.
        secLog(QStringLiteral("probe failed: ") + errorWithStack(failure));
        co_return WindowRole{WindowRoleKind::broken, {}, failure};
    }
    const SecondaryBootRecord record = recordOf(*definition, messenger, engine);
    if (record.windowId == platform::kMainWindowId)
        co_return WindowRole{WindowRoleKind::main, record};
    if (record.isSecondary())
        co_return WindowRole{WindowRoleKind::secondary, record};

    const QString id = QString::number(record.windowId);
    secLog(QStringLiteral("probe failed: window ") + id
           + QStringLiteral(" has no readable arguments: ") + definition->argument
           + QLatin1Char('\n') + toolkit::async::captureStackTrace());
    // A failed close is logged and changes nothing in the answer: the role is broken either way.
    try {
        co_await windows.closeWindow(record.windowId);
    } catch (...) {
        secLog(QStringLiteral("close ") + id + QStringLiteral(" failed: ")
               + errorText(std::current_exception()));
    }
    co_return WindowRole{WindowRoleKind::broken, record};
}

} // namespace secondary_windows
