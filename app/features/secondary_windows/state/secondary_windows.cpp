/*
 * Closes the created windows one after another by sending each its close message. The sign-out
 * step takes the client from the container's window set and hands it to the same closing routine;
 * an empty set ends it at once.
 */
#include "app/features/secondary_windows/state/secondary_windows.h"

#include "app/features/secondary_windows/state/sec_log.h"
#include "app/features/secondary_windows/state/window_arguments.h"
#include "app/features/secondary_windows/state/window_messages.h"

namespace secondary_windows {

namespace ts = toolkit::state;

const ts::NotifierUnit<WindowSetNotifier> windowSetProvider(QStringLiteral("windowSetProvider"),
                                                            ts::Life::Kept);

QCoro::Task<> closeAllSecondaryWindows(std::shared_ptr<const platform::MultiWindow> windows)
{
    std::vector<platform::WindowListEntry> entries;
    std::exception_ptr listFailure;
    try {
        entries = co_await windows->allWindows();
    } catch (...) {
        // The error is kept and handled below, since C++ allows no co_await inside a catch block.
        listFailure = std::current_exception();
    }
    if (listFailure) {
        secLog(QStringLiteral("getAll failed: ") + errorText(listFailure));
        co_return;
    }
    for (const platform::WindowListEntry &entry : entries) {
        if (!WindowArguments::parse(entry.argument))
            continue;
        // Made anew for each window, so one failure neither stops the loop nor is logged again for
        // the next window.
        std::exception_ptr closeFailure;
        try {
            const QString method = QString::fromLatin1(kCloseMessage);
            const toolkit::engine::EncodableValue noArguments;
            co_await windows->invokeMethod(entry.windowId, method, noArguments);
        } catch (...) {
            closeFailure = std::current_exception();
        }
        if (closeFailure)
            secLog(QStringLiteral("close ") + QString::number(entry.windowId)
                   + QStringLiteral(" failed: ") + errorText(closeFailure));
    }
}

QCoro::Task<> closeWindowSetOnSignOut(ts::Container &container)
{
    // Read before the first suspension, so the container is not touched once the closing has
    // begun.
    const std::shared_ptr<const platform::MultiWindow> windows = container.read(windowSetProvider);
    if (!windows)
        co_return;
    QCoro::Task<> closing = closeAllSecondaryWindows(windows);
    co_await std::move(closing);
}

} // namespace secondary_windows
