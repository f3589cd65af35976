// The host program: makes the engine, hands it to the application library, runs the event loop.
#include "runner/app_library.h"
#include "toolkit/engine/engine.h"
#include "toolkit/log/log.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication::setApplicationName(QStringLiteral("Varnoset"));
    QApplication app(argc, argv);
    toolkit::engine::Engine engine;

    runner::AppLibrary library(runner::AppLibrary::besideProgram());
    if (!library.load()) {
        appLog(QStringLiteral("[Runner] ") + library.errorString());
        return 1;
    }
    if (const int code = library.callEntry(engine, QCoreApplication::arguments()); code != 0) {
        appLog(QStringLiteral("[Runner] the application did not start (code %1)").arg(code));
        return code;
    }
    return app.exec();
}
