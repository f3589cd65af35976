#include "app/app_export.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/entry_point.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <type_traits>

static_assert(std::is_same_v<decltype(&varnoset_app_main), toolkit::engine::AppMainFunction>);

extern "C" VARNOSET_APP_EXPORT int varnoset_app_main(toolkit::engine::Engine *engine, int argc,
                                                     const char *const *argv)
{
    if (QWidget *view = engine ? engine->view() : nullptr) {
        // Inside the host's window: fill its view and tell the host once a frame is laid out.
        auto *content = new QMainWindow(view, Qt::Widget);
        if (!view->layout())
            new QVBoxLayout(view);
        view->layout()->setContentsMargins(0, 0, 0, 0);
        view->layout()->addWidget(content);
        QPointer<QMainWindow> alive(content);
        auto frame = [engine, alive] {
            if (alive)
                QTimer::singleShot(0, alive, [engine] { engine->frameDrawn(); });
        };
        engine->setFrameRequester(frame);
        frame();
        return 0;
    }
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
