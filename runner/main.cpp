// The host program: one instance per user; the main window with its engine and plug-ins; the
// application library drawn into it; the event loop until the window is closed.
#include "plugins/launch_links/launch_links_plugin.h"
#include "plugins/multi_window/multi_window_plugin.h"
#include "runner/app_library.h"
#include "runner/host_window.h"
#include "runner/single_instance.h"
#include "toolkit/engine/guarded_application.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"

#include <QApplication>
#include <QCoreApplication>

#include <unistd.h>

int main(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers();
    runner::SingleInstance instance;
    if (instance.acquire() == runner::SingleInstance::Role::Second) {
        // A later start opens nothing of its own: it hands over and ends, found or not.
        QCoreApplication core(argc, argv);
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        (void)instance.handOver(arguments);
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    // Errors escaping an event handler go to the crash reporter, once the application started it.
    toolkit::engine::GuardedApplication app(argc, argv);
    // Sub-windows never keep the program running on their own; the main window's close does.
    QApplication::setQuitOnLastWindowClosed(false);
    // Lines reach a terminal only when started from one.
    toolkit::log::setEchoToStderr(isatty(STDERR_FILENO) == 1);

    runner::AppLibrary library(runner::AppLibrary::besideProgram());
    if (!library.load()) {
        appLog(QStringLiteral("[Varnoset] ") + library.errorString());
        return 1;
    }

    runner::HostWindow window;
    if (!window.create(QStringLiteral("varnoset"), QPoint(10, 10), QSize(1280, 720)))
        return 1;
    window.setQuitOnClose(true);
    plugins::multi_window::setApplicationEntry(library.entry());

    instance.listen([&window](const QStringList &arguments) {
        window.bringToFront();
        if (auto *links = plugins::launch_links::LaunchLinksPlugin::receiver())
            links->deliver(arguments);
    });

    if (const int code = library.callEntry(*window.engine(), QCoreApplication::arguments());
        code != 0) {
        appLog(QStringLiteral("[Varnoset] the application did not start (code %1)").arg(code));
        return 1;
    }
    // A frame pending even if the first one was finished before the window asked for it.
    window.engine()->scheduleFrame();
    app.exec();
    return 0;
}
