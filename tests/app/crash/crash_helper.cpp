// Runs the crash reporter in a process of its own, for what a test process cannot do to itself:
// die of a signal, end in std::terminate, or be the host's application object.
//   crash_helper <segv|terminate|notify|exit> <report folder>
#include "app/crash/crash_reporting.h"
#include "toolkit/engine/guarded_application.h"
#include "toolkit/log/log.h"

#include <QEvent>
#include <QStandardPaths>

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

class ThrowingReceiver final : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error(
                "handler failed for /tasks/3f2b6c1e-8a4d-4e2f-9b7a-1c2d3e4f5a6b?tab=1");
        return QObject::event(event);
    }
};

[[noreturn]] void terminateWithAnException()
{
    try {
        throw std::logic_error("fatal at https://example.com/x?token=s3cret");
    } catch (...) {
        std::terminate();
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_helper <segv|terminate|notify|exit> <folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    toolkit::engine::GuardedApplication app(argc, argv);
    toolkit::log::setLogFile(QString());
    toolkit::log::setEchoToStderr(false);

    const QByteArray mode = argv[1];
    crash::CrashOptions options = crash::defaultCrashOptions();
    options.dsn.clear();
    options.reportFolder = QString::fromLocal8Bit(argv[2]);
    crash::startCrashReporting(options);

    if (mode == "segv") {
        volatile int *nowhere = nullptr;
        *nowhere = 1;
    } else if (mode == "terminate") {
        terminateWithAnException();
    } else if (mode == "notify") {
        ThrowingReceiver receiver;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    }
    return 0;
}
