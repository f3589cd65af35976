#include "app/shell/main_window.h"

#include "app/components/title_bar/ui/page_frame.h"
#include "app/components/title_bar/ui/window_edge_resizer.h"
#include "app/core/platform/window_manager.h"
#include "toolkit/engine/engine.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

int openMainWindow(toolkit::engine::Engine *engine)
{
    if (QWidget *view = engine ? engine->view() : nullptr) {
        // Inside the host's window: fill its view and tell the host once a frame is laid out.
        // The window has no system title bar: ours moves and closes it, its edges resize it.
        platform::WindowManager &windows = platform::WindowManager::of(engine->messenger());
        auto *content = new QMainWindow(nullptr, Qt::Widget);
        auto *pageFrame = new title_bar::PageFrame(content, windows, view);
        new title_bar::WindowEdgeResizer(view->window(), windows);
        if (!view->layout())
            new QVBoxLayout(view);
        view->layout()->setContentsMargins(0, 0, 0, 0);
        view->layout()->addWidget(pageFrame);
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

} // namespace shell
