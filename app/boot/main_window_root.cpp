/*
 * Owns the main window's services and the widget that shows them, from mounting to quitting.
 * MainWindowRuntime creates the services, and MainWindowRoot takes it over, builds the shell
 * content from it and routes the window's close, the shell's quit and the termination signal into
 * the same startQuit. Callbacks that may outlive the root or the window manager hold a lifetime
 * guard and do nothing once it has ended. On destruction the widgets go before the runtime,
 * because they watch its container.
 */
#include "app/boot/main_window_root.h"

#include "app/boot/termination_signal.h"
#include "app/core/platform/window_manager.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/shell/main_window.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/engine.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace boot {

namespace {

// The quitting flag is set before anything else happens, so a second request, such as a signal
// after a click on close, does nothing. Without a window manager there is no window to close and
// the flag stays unset.
void startQuit(MainWindowRuntime &runtime)
{
    if (runtime.quitting || !runtime.windows)
        return;
    runtime.quitting = true;
    toolkit::state::Container *container = runtime.container.get();
    platform::WindowManager *windows = runtime.windows;
    // The sequence runs detached and may reach its end after the window manager has gone, so the
    // guard is taken now and tested before the close.
    const toolkit::async::Lifetime::Guard windowAlive = windows->lifetime();
    MainWindowRuntime *rt = &runtime;
    desktop::QuitSequence sequence;
    sequence.hideScratchPad = [container] { container->notifier(desktop::scratchPadVisibilityProvider).set(false); };
    // Edits typed just before the close reach the server (or stay as drafts on disk) first; the
    // wait is bounded, so a server that does not answer never keeps the window open.
    sequence.steps.push_back({QStringLiteral("save pending edits"), [saves = container->read(core::sync::pendingSavesProvider)]() -> QCoro::Task<> {
                                  // The providers are read while the sequence is built, so the
                                  // steps work on the objects that were current when the quit
                                  // began. A timeout is logged and the quit goes on.
                                  if (saves && !co_await saves->saveAll())
                                      appLog(QStringLiteral("[Quit] pending saves did not end in time (continuing)"));
                              }});
    // Listed after the saves, so that what they change in the cache is flushed as well.
    sequence.steps.push_back({QStringLiteral("flush entity cache"), [cache = container->read(storage::entityCacheProvider)]() -> QCoro::Task<> {
                                  if (cache)
                                      co_await cache->flush();
                              }});
    sequence.steps.push_back({QStringLiteral("close secondary windows"), [set = container->read(secondary_windows::windowSetProvider)] {
                                  return secondary_windows::closeAllSecondaryWindows(set);
                              }});
    // rt is borrowed, so the runtime must stay alive until this step and the next have run. The
    // runtime's destructor disposes the audio again, so dispose has to bear a repeat.
    sequence.steps.push_back({QStringLiteral("dispose audio"), [rt]() -> QCoro::Task<> {
                                  rt->audio.dispose();
                                  co_return;
                              }});
    sequence.steps.push_back({QStringLiteral("dispose quick capture"), [rt] { return rt->quickCapture->dispose(); }});
    sequence.closeWindow = [windows, windowAlive]() -> QCoro::Task<> {
        if (!windowAlive)
            co_return;
        // Close prevention is lifted before the window is destroyed.
        co_await windows->setPreventClose(false);
        co_await windows->destroy();
    };
    toolkit::async::runDetached(desktop::runQuitSequence(std::move(sequence)), QStringLiteral("[Quit] close"));
}

// The services are lent as raw pointers and stay owned by the runtime. setCloseToTray and quit are
// left empty when there is no listener or window manager, so the shell has to test them.
shell::RootServices rootServicesOf(MainWindowRoot *root, MainWindowRuntime &runtime,
                                   toolkit::engine::Engine *engine)
{
    shell::RootServices services;
    services.messenger = engine ? engine->messenger() : nullptr;
    services.tray = runtime.tray.get();
    services.quickCapture = runtime.quickCapture.get();
    if (window_setup::MainWindowListener *listener = runtime.windowListener)
        services.setCloseToTray = [listener](bool closeToTray) { listener->install(closeToTray); };
    if (runtime.windows)
        services.quit = [root, alive = root->lifetime()] {
            if (alive)
                root->quit();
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
    // Reports the frame through the event loop, and no longer does so once the content has been
    // deleted.
    auto frame = [engine, alive] {
        if (alive)
            QTimer::singleShot(0, alive, [engine] { engine->frameDrawn(); });
    };
    engine->setFrameRequester(frame);
    frame();
}

} // namespace

// C++ initialises members in the order the class declares them, whatever the order here. hotkeys
// and tray must therefore be declared before quickCapture, which is built from both.
MainWindowRuntime::MainWindowRuntime(toolkit::engine::BinaryMessenger *messenger)
    : container(std::make_unique<toolkit::state::Container>()),
      notifications(std::make_unique<desktop::NotificationService>(messenger)),
      audio(messenger),
      hotkeys(std::make_unique<desktop::HotkeyService>(messenger)),
      tray(std::make_unique<desktop::TrayService>(messenger)),
      quickCapture(std::make_unique<desktop::QuickCaptureService>(*hotkeys, *tray))
{
    // The notification server shows a file beside each notification: the committed mark, copied
    // out of the program's resources once (the server reads files only).
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/assets/images");
    const QString icon = folder + QStringLiteral("/logo.png");
    // An existing file is kept as it is. The folder is made first, because QFile::copy does not
    // create one.
    if (!QFile::exists(icon) && QDir().mkpath(folder)) {
        if (!QFile::copy(QStringLiteral(":/assets/images/logo.png"), icon))
            appLog(QStringLiteral("NotificationService: logo not written to ") + icon);
    }
    // Set even when the copy failed, which costs the picture but not the notification service.
    notifications->setIconPath(icon);
}

MainWindowRuntime::~MainWindowRuntime()
{
    audio.dispose();
}

// The parameter is empty once m_runtime has taken it, so the body goes through the member.
MainWindowRoot::MainWindowRoot(QWidget *parent, std::unique_ptr<MainWindowRuntime> runtime,
                               toolkit::engine::Engine *engine)
    : QWidget(parent), m_runtime(std::move(runtime))
{
    setObjectName(QStringLiteral("MainWindowRoot"));
    shell::createMainWindowContent(this, *m_runtime->container, engine,
                                   rootServicesOf(this, *m_runtime, engine));
    // Without a window manager neither the close callback nor the termination signal is connected,
    // since startQuit would do nothing.
    if (!m_runtime->windows)
        return;
    auto quit = [this, alive = lifetime()] {
        if (alive)
            this->quit();
    };
    // The listener outlives this root (it is the process's); the guard covers that.
    if (m_runtime->windowListener)
        m_runtime->windowListener->setQuitCallback([quit]() -> QCoro::Task<> {
            quit();
            co_return;
        });
    // Owned by this widget as its parent and deleted with it.
    new TerminationSignal(quit, this);
}

void MainWindowRoot::quit()
{
    startQuit(*m_runtime);
}

MainWindowRoot::~MainWindowRoot()
{
    // Ends the guards first, so a quit callback that arrives during the teardown finds them dead.
    m_lifetime.end();
    // The widgets watch the container: they go before the runtime does.
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Left to Qt, the children would be deleted in the base class destructor, after m_runtime and
    // its container had gone.
    qDeleteAll(children);
}

// The engine must not be null here. With a view, the root becomes its child and lives as long as
// it does; without one, it is a window that deletes itself on close or when the application quits.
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

// Null without an engine or view, and after a failed start. A root mounted as its own window is
// not found, because the search covers the view's direct children only.
MainWindowRoot *mainWindowRoot(toolkit::engine::Engine *engine)
{
    QWidget *view = engine ? engine->view() : nullptr;
    return view ? view->findChild<MainWindowRoot *>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

} // namespace boot
