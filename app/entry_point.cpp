#include "app/app_export.h"
#include "toolkit/engine/entry_point.h"

#include <QApplication>
#include <QMainWindow>

#include <type_traits>

static_assert(std::is_same_v<decltype(&varnoset_app_main), toolkit::engine::AppMainFunction>);

extern "C" VARNOSET_APP_EXPORT int varnoset_app_main(toolkit::engine::Engine *engine, int argc,
                                                     const char *const *argv)
{
    auto *window = new QMainWindow;
    window->setWindowTitle(QStringLiteral("Varnoset"));
    window->resize(1280, 720);
    // Deleted when closed, and at quit if still open; the event loop processes deferred
    // deletes once more after it ends.
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    window->show();
    return 0;
}
