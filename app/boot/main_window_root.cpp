#include "app/boot/main_window_root.h"

#include "app/core/platform/window_manager.h"
#include "app/shell/main_window.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/engine.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace boot {

namespace {

QCoro::Task<> closeMainWindow(platform::WindowManager *windows)
{
    co_await windows->setPreventClose(false);
    co_await windows->destroy();
}

shell::RootServices rootServicesOf(MainWindowRuntime &runtime, toolkit::engine::Engine *engine)
{
    shell::RootServices services;
    services.messenger = engine ? engine->messenger() : nullptr;
    services.tray = runtime.tray.get();
    services.quickCapture = runtime.quickCapture.get();
    if (window_setup::MainWindowListener *listener = runtime.windowListener)
        services.setCloseToTray = [listener](bool closeToTray) { listener->install(closeToTray); };
    if (platform::WindowManager *windows = runtime.windows)
        services.quit = [windows] {
            toolkit::async::runDetached(closeMainWindow(windows), QStringLiteral("[Quit] close"));
        };
    return services;
}

// Fills a host view and tells the engine once a frame is laid out.
void fillView(toolkit::engine::Engine *engine, QWidget *view, QWidget *content)
{
    if (!view->layout())
        new QVBoxLayout(view);
    view->layout()->setContentsMargins(0, 0, 0, 0);
    view->layout()->addWidget(content);
    QPointer<QWidget> alive(content);
    auto frame = [engine, alive] {
        if (alive)
            QTimer::singleShot(0, alive, [engine] { engine->frameDrawn(); });
    };
    engine->setFrameRequester(frame);
    frame();
}

} // namespace

MainWindowRuntime::MainWindowRuntime(toolkit::engine::BinaryMessenger *messenger)
    : container(std::make_unique<toolkit::state::Container>()),
      notifications(std::make_unique<desktop::NotificationService>(messenger)),
      audio(messenger),
      hotkeys(std::make_unique<desktop::HotkeyService>(messenger)),
      tray(std::make_unique<desktop::TrayService>(messenger)),
      quickCapture(std::make_unique<desktop::QuickCaptureService>(*hotkeys, *tray))
{
}

MainWindowRuntime::~MainWindowRuntime()
{
    audio.dispose();
}

MainWindowRoot::MainWindowRoot(QWidget *parent, std::unique_ptr<MainWindowRuntime> runtime,
                               toolkit::engine::Engine *engine)
    : QWidget(parent), m_runtime(std::move(runtime))
{
    setObjectName(QStringLiteral("MainWindowRoot"));
    shell::createMainWindowContent(this, *m_runtime->container, engine,
                                   rootServicesOf(*m_runtime, engine));
}

MainWindowRoot::~MainWindowRoot()
{
    // The widgets watch the container: they go before the runtime does.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

MainWindowRoot *mountMainWindowRoot(toolkit::engine::Engine *engine,
                                    std::unique_ptr<MainWindowRuntime> runtime)
{
    if (QWidget *view = engine->view()) {
        auto *root = new MainWindowRoot(view, std::move(runtime), engine);
        fillView(engine, view, root);
        return root;
    }
    auto *root = new MainWindowRoot(nullptr, std::move(runtime), engine);
    root->setWindowTitle(QStringLiteral("Varnoset"));
    root->resize(1280, 720);
    root->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, root, &QObject::deleteLater);
    root->show();
    return root;
}

MainWindowRoot *mainWindowRoot(toolkit::engine::Engine *engine)
{
    QWidget *view = engine ? engine->view() : nullptr;
    return view ? view->findChild<MainWindowRoot *>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace boot
