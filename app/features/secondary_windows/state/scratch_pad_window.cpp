/*
 * Opens the scratch pad as a secondary window, or focuses the one already there. openOrFocus first
 * asks findExisting, which recognises the window by the kind in its launch arguments, and calls
 * open when none is found. Platform exceptions in these three steps are caught and logged, so
 * callers see an empty optional or an id instead.
 */
#include "app/features/secondary_windows/state/scratch_pad_window.h"

#include "app/core/platform/toggle_maximize.h"
#include "app/features/secondary_windows/state/sec_log.h"
#include "app/features/secondary_windows/state/window_messages.h"

namespace secondary_windows {

// findExisting matches on this kind, so a window created without it would not be found again.
WindowArguments ScratchPadWindow::arguments()
{
    WindowArguments scratchPad;
    scratchPad.kind = SecondaryWindowKind::scratchPad;
    scratchPad.alwaysOnTop = true;
    return scratchPad;
}

QCoro::Task<std::optional<platform::WindowId>>
ScratchPadWindow::open(std::shared_ptr<const platform::MultiWindow> windows)
{
    std::exception_ptr failure;
    try {
        const QString argument = arguments().toJson();
        const platform::WindowId id = co_await windows->createWindow(argument, true);
        secLog(QStringLiteral("createWindow ok id=") + QString::number(id)
               + QStringLiteral(" kind=") + wireName(SecondaryWindowKind::scratchPad));
        co_return id;
    } catch (...) {
        // The handler only keeps the exception; logging happens after the try block, where
        // errorWithStack can still rethrow it to read its text.
        failure = std::current_exception();
    }
    secLog(QStringLiteral("createWindow failed: ") + errorWithStack(failure));
    co_return std::nullopt;
}

QCoro::Task<std::optional<platform::WindowListEntry>>
ScratchPadWindow::findExisting(std::shared_ptr<const platform::MultiWindow> windows)
{
    std::vector<platform::WindowListEntry> entries;
    std::exception_ptr failure;
    try {
        entries = co_await windows->allWindows();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // To openOrFocus a failed listing looks the same as no window, so it goes on to create
        // one.
        secLog(QStringLiteral("getAll in _findExisting failed: ") + errorText(failure));
        co_return std::nullopt;
    }
    for (const platform::WindowListEntry &entry : entries) {
        // Windows whose arguments do not parse are skipped, as are those of other kinds.
        const std::optional<WindowArguments> read = WindowArguments::parse(entry.argument);
        if (read && read->kind == SecondaryWindowKind::scratchPad)
            co_return entry;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<platform::WindowId>>
ScratchPadWindow::openOrFocus(std::shared_ptr<const platform::MultiWindow> windows)
{
    const std::optional<platform::WindowListEntry> existing = co_await findExisting(windows);
    if (!existing) {
        const std::optional<platform::WindowId> opened = co_await open(windows);
        // Stays empty when creation failed; open has already logged why.
        co_return opened;
    }
    std::exception_ptr failure;
    try {
        const QString method = QString::fromLatin1(kFocusMessage);
        const toolkit::engine::EncodableValue noArguments;
        co_await windows->invokeMethod(existing->windowId, method, noArguments);
    } catch (...) {
        failure = std::current_exception();
    }
    // A failed focus is only logged: the window was listed, so its id is still returned and no
    // second one is created.
    if (failure)
        secLog(QStringLiteral("focus existing scratch pad failed: ") + errorText(failure));
    const platform::WindowId id = existing->windowId;
    co_return id;
}

QCoro::Task<> ScratchPadWindow::toggleMaximize(platform::WindowManager &window)
{
    co_await platform::toggleMaximize(window);
}

} // namespace secondary_windows
