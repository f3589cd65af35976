/*
 * Boots a secondary window's engine through numbered stages that share one session object,
 * parented to the engine's view. From the services on, a failing stage is logged and the next one
 * still runs; the boot stops early only when the window has gone. The coroutines hold a plain
 * session pointer with a lifetime guard, and check the guard after a suspension before they use
 * the session again. The order matters: the auth bridge is connected before the container receives
 * its services, the signed-in state is restored from that container, and the screen comes last, so
 * that its widgets start from settled state. Afterwards the session answers close and focus
 * messages until it is torn down.
 */
#include "app/features/secondary_windows/ui/secondary_window_boot.h"

#include "app/components/theme/state/theme_mode_units.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/platform/window_manager.h"
#include "app/core/services/timezone_service.h"
#include "app/core/session/session_scope_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/auth_module.h"
#include "app/features/secondary_windows/state/sec_log.h"
#include "app/features/secondary_windows/state/secondary_window_listener.h"
#include "app/features/secondary_windows/state/window_messages.h"
#include "app/features/secondary_windows/ui/secondary_window_app.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/engine/engine.h"
#include "toolkit/prefs/preference_store.h"

#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace secondary_windows {

namespace {

using toolkit::engine::EncodableValue;

const QString kBootTag = QStringLiteral("[SEC] ");

// What one secondary window keeps while it lives. It belongs to the window's view, which goes
// after the engine; its lifetime ends earlier, once the window is about to be deleted, so no
// stage and no message touches the engine while it is being torn down.
class SecondaryWindowSession final : public QObject {
public:
    // Members are initialised in declaration order, so record has taken over bootRecord before id,
    // messenger and windows read from it. Declaring any of these above record would make them read
    // an object that is not constructed yet.
    SecondaryWindowSession(SecondaryBootRecord bootRecord, QWidget *view)
        : QObject(view), record(std::move(bootRecord)), id(QString::number(record.windowId)),
          messenger(record.window.messenger), windows(record.window.messenger.data()),
          container(std::make_unique<toolkit::state::Container>())
    {
        // The filter sits on the top-level window, not on the view, because deleting the window is
        // what takes the view and this session down with it.
        if (QWidget *window = view ? view->window() : nullptr) {
            topLevel = window;
            window->installEventFilter(this);
        }
    }

    ~SecondaryWindowSession() override
    {
        // Ending the lifetime first turns all guards dead, so a stage that is still suspended
        // returns on waking instead of using the members released below.
        lifetime.end();
        // The screen watches the container: it goes first.
        delete app.data();
        // An id of 0 means that no listener was added, or that closeMessage already removed it.
        // The messenger is a QPointer and may be null by now.
        if (messenger && listenerId != 0)
            platform::WindowManager::of(messenger.data()).removeListener(listenerId);
        // The handler captures this session as a plain pointer, so it must not stay installed past
        // this point.
        windows.setMessageHandler(nullptr);
        // Dependents go before what they were built on: the subscription and the wiring were made
        // on the container, and the container was given the cache. The temporary folder is a
        // member, so it is removed only after this body has dropped the session's cache.
        client = {};
        wiring = {};
        container.reset();
        cache.reset();
    }

    [[nodiscard]] platform::WindowManager &windowManager() const
    {
        // Call this only after gone() has returned false, since the messenger can become null
        // while a coroutine is suspended.
        return platform::WindowManager::of(messenger.data());
    }

    SecondaryBootRecord record;
    const QString id;
    QPointer<toolkit::engine::BinaryMessenger> messenger;
    QPointer<QWidget> topLevel;
    platform::MultiWindow windows;
    std::shared_ptr<core::sync::ConnectivityService> connectivity;
    std::shared_ptr<core::sync::OfflineQueueService> queue;
    // Not owned: it points at the process-wide store. It stays null unless every step of
    // initializeServices succeeded, and overrideServices takes null as the sign to leave out the
    // queue and the preferences.
    toolkit::prefs::PreferenceStore *prefs = nullptr;
    // The cache's files are this window's alone: the main window's cache keeps its own.
    std::unique_ptr<QTemporaryDir> cacheFolder;
    // Assigned before the cache is opened, so it stays set when opening throws, and
    // overrideServices then still hands it to the container.
    std::shared_ptr<storage::EntityCache> cache;
    std::unique_ptr<toolkit::state::Container> container;
    auth::SessionWiring wiring;
    toolkit::state::Subscription client;
    int listenerId = 0;
    QPointer<SecondaryWindowApp> app;
    toolkit::async::Lifetime lifetime;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // deleteLater() on the window delivers this event before any destructor runs, so guards
        // die while the widgets and the engine are still whole. A window deleted directly sends no
        // such event; the session's destructor then ends the lifetime.
        if (watched == topLevel && event->type() == QEvent::DeferredDelete)
            lifetime.end();
        // Returning false lets the event through; swallowing it would keep the window from being
        // deleted.
        return false;
    }
};

using Guard = toolkit::async::Lifetime::Guard;

// The window went (or is being torn down): nothing of the session may be touched once the guard
// is dead, and nothing of the engine once its messenger is.
bool gone(const Guard &guard, const SecondaryWindowSession *session)
{
    // The guard must be tested first: when it is dead the session pointer may dangle, and the
    // short circuit keeps it from being dereferenced.
    return !guard || !session->messenger;
}

QString failureLine(const QString &what, const QString &id, const std::exception_ptr &error)
{
    return what + QStringLiteral(" id=") + id + QStringLiteral(": ") + errorWithStack(error);
}

// ---- stages ---------------------------------------------------------------------------------

QCoro::Task<> initializeServices(SecondaryWindowSession *session, Guard guard)
{
    // Exceptions are not caught here but reach the boot, which logs them and carries on without
    // shared preferences.
    toolkit::prefs::PreferenceStore &prefs = toolkit::prefs::PreferenceStore::instance();
    api::ApiConfig::initialize(prefs);

    session->cacheFolder = std::make_unique<QTemporaryDir>();
    // QTemporaryDir reports a failure through isValid() rather than by throwing, so it is turned
    // into an exception here to follow the same path as the other failures.
    if (!session->cacheFolder->isValid())
        throw std::runtime_error("no folder for the window's entity cache");
    const std::shared_ptr<session::SessionScopeSource> scope =
        session->container->read(session::sessionScopeProvider);
    storage::EntityCache::Options options;
    options.appSupportFolder = session->cacheFolder->path();
    // The three readers share ownership of the scope and ask it on every call, so the cache does
    // not hold on to the values of this moment.
    options.baseUrlReader = [scope] { return scope->baseUrl(); };
    options.scopeKeyOf = [scope](const QString &baseUrl) { return scope->serverKeyOf(baseUrl); };
    options.sessionScope = [scope] { return scope->current(); };
    const auto cache = std::make_shared<storage::EntityCache>(std::move(options));
    session->cache = cache;
    co_await cache->ensureOpen();
    if (gone(guard, session))
        co_return;

    services::TimezoneService &zone = services::TimezoneService::instance();
    co_await zone.init();
    if (gone(guard, session))
        co_return;

    session->connectivity->start();
    // One process, one store: the main window's, shared.
    session->prefs = &prefs;
}

QCoro::Task<> showWindow(SecondaryWindowSession *session, Guard guard)
{
    platform::WindowManager &window = session->windowManager();
    co_await window.ensureInitialized();
    if (gone(guard, session))
        co_return;
    platform::WindowOptions options;
    options.size = QSizeF(560, 720);
    options.center = true;
    options.minimumSize = QSizeF(360, 400);
    options.backgroundColor = QColor(0, 0, 0, 0);
    options.title = QStringLiteral("Scratch Pad - Varnoset");
    options.hiddenTitleBar = true;
    // The callback is empty because showing is done by the awaited call below: it runs after the
    // guard check, and its exceptions reach the boot's log.
    const std::function<QCoro::Task<>()> noCallback;
    co_await window.waitUntilReadyToShow(std::move(options), noCallback);
    if (gone(guard, session))
        co_return;
    co_await showAndFocus(window);
}

QCoro::Task<> installCloseHandling(SecondaryWindowSession *session, Guard guard)
{
    // Close prevention is switched on before the listener is added. If that call throws, no
    // listener exists and listenerId stays 0, which the close message and the destructor both
    // understand.
    platform::WindowManager &window = session->windowManager();
    const SecondaryWindowListener listener(session->record.windowId, window);
    co_await window.setPreventClose(true);
    if (gone(guard, session))
        co_return;
    session->listenerId = window.addListener(listener);
}

void overrideServices(SecondaryWindowSession *session)
{
    toolkit::state::Container &container = *session->container;
    // After a failed service start the queue pointer stays null, and the two providers in this
    // block keep what they had.
    if (session->prefs) {
        session->queue = core::sync::sharedOfflineQueue(*session->prefs);
        container.notifier(core::sync::offlineQueueServiceProvider).set(session->queue);
        // The no-op deleter is needed because the store belongs to the process; an ordinary shared
        // pointer would delete it along with this window's container.
        container.notifier(core::sync::sharedPreferencesProvider)
            .set(std::shared_ptr<toolkit::prefs::PreferenceStore>(
                session->prefs, [](toolkit::prefs::PreferenceStore *) {}));
    }
    auth::AuthEnvironment environment;
    // The session storage and the refresh coordinator ask the main window over the bridge.
    auth::useAuthBridge(environment, session->messenger.data());
    // The queue is the main window's too: only its own sign-out may empty it.
    environment.hooks.clearOfflineQueue = []() -> QCoro::Task<> { co_return; };
    // The environment is moved into the container, so the bridge and the hook above must be set
    // before this line.
    container.notifier(auth::authEnvironmentProvider).set(std::move(environment));
    container.notifier(core::sync::connectivityServiceProvider).set(session->connectivity);
    if (session->cache)
        container.notifier(storage::entityCacheProvider).use(session->cache);

    auth::SessionServices services;
    services.prefs = session->prefs;
    services.offlineQueue = session->queue;
    services.connectivity = session->connectivity;
    // Wiring comes after the overrides, so that whatever it reads from the container is this
    // window's set of services.
    session->wiring = auth::wireSession(container, std::move(services));
    // The callback does nothing; what counts is the subscription, which the session holds until
    // its destructor releases it.
    session->client = container.listen(
        api::apiClientProvider, [](const auto *, const auto &) {}, false);
}

QCoro::Task<EncodableValue> closeMessage(SecondaryWindowSession *session, Guard guard)
{
    // The listener and the close prevention are both lifted before close() is called, so that this
    // close is not held back like one from the user. Setting the id to 0 keeps the destructor from
    // removing the listener a second time.
    platform::WindowManager &window = session->windowManager();
    if (session->listenerId != 0) {
        window.removeListener(session->listenerId);
        session->listenerId = 0;
    }
    co_await window.setPreventClose(false);
    if (gone(guard, session))
        co_return EncodableValue();
    // After the answer has gone out: closing ends this engine.
    QPointer<toolkit::engine::BinaryMessenger> messenger = session->messenger;
    // With the session as context object the timer is dropped if the session dies first. The
    // messenger is tracked on its own because it can go while the session still exists.
    QTimer::singleShot(0, session, [messenger] {
        if (messenger)
            toolkit::async::runDetached(platform::WindowManager::of(messenger.data()).close(),
                                        kBootTag + QStringLiteral("window close"));
    });
    co_return EncodableValue();
}

// Takes no guard because the caller has just checked it, and the session is not used after the
// only suspension.
QCoro::Task<EncodableValue> focusMessage(SecondaryWindowSession *session)
{
    try {
        // Makes the theme mode be read afresh, so a change made elsewhere can show here. The root
        // view rebuilds its content only when the mode or the resolved theme differs: dark read
        // again as dark leaves the screen as it is.
        session->container->invalidate(theme::themeModeProvider);
    } catch (...) {
        secLog(QStringLiteral("theme refresh on focus failed (ignored): ")
               + errorText(std::current_exception()));
    }
    platform::WindowManager &window = session->windowManager();
    co_await showAndFocus(window);
    co_return EncodableValue();
}

// The method name is taken by value because the coroutine can outlive the call that delivered the
// message.
QCoro::Task<EncodableValue> answerMessage(SecondaryWindowSession *session, Guard guard,
                                          QString method)
{
    // A message can still arrive once teardown has begun; the sender then gets an error and the
    // session is left alone.
    if (gone(guard, session))
        throw platform::WindowMessageError(QStringLiteral("the window is closing"));
    if (method == QLatin1String(kCloseMessage)) {
        const EncodableValue closed = co_await closeMessage(session, guard);
        co_return closed;
    }
    if (method == QLatin1String(kFocusMessage)) {
        const EncodableValue focused = co_await focusMessage(session);
        co_return focused;
    }
    throw platform::WindowMessageError(notImplementedText(method));
}

void installMessageHandler(SecondaryWindowSession *session)
{
    // The handler goes with the session (its client owns it); the guard covers the teardown.
    const Guard guard = session->lifetime.guard();
    session->windows.setMessageHandler(
        [session, guard](QString method, EncodableValue, platform::WindowId) {
            return answerMessage(session, guard, std::move(method));
        });
}

void showScreen(SecondaryWindowSession *session)
{
    QWidget *view = qobject_cast<QWidget *>(session->parent());
    if (!view)
        throw std::runtime_error("the window has no view to show its screen in");
    auto *app = new SecondaryWindowApp(*session->container, *session->record.arguments,
                                       session->record.window, view);
    // The view owns the screen as its parent, so the session tracks it weakly, and its destructor
    // deletes it only if it still exists.
    session->app = app;
    if (!view->layout())
        new QVBoxLayout(view);
    view->layout()->setContentsMargins(0, 0, 0, 0);
    view->layout()->addWidget(app);
    // Tell the engine once the screen is laid out, as the main window does.
    toolkit::engine::Engine *engine = session->record.window.engine;
    QPointer<SecondaryWindowApp> shown(app);
    // The zero timer lets pending layout events run before the frame is reported, and a request
    // made after the screen has gone does nothing.
    auto frame = [engine, shown] {
        if (shown)
            QTimer::singleShot(0, shown, [engine] { engine->frameDrawn(); });
    };
    if (engine) {
        // The requester serves later frame requests; the direct call after it reports the first
        // frame without waiting for one.
        engine->setFrameRequester(frame);
        frame();
    }
}

} // namespace

QCoro::Task<WindowRole> probeWindowRole(toolkit::engine::Engine *engine)
{
    // Without an engine or a messenger there is nobody to ask, so the caller gets a
    // default-constructed role.
    toolkit::engine::BinaryMessenger *messenger = engine ? engine->messenger() : nullptr;
    if (!messenger)
        co_return WindowRole{};
    const WindowRole role = co_await probeWindowRole(messenger, engine);
    co_return role;
}

QCoro::Task<> bootSecondaryWindow(SecondaryBootRecord record)
{
    toolkit::engine::Engine *engine = record.window.engine;
    if (!record.isSecondary() || !engine) {
        secLog(QStringLiteral("boot skipped: not a secondary window (id=")
               + QString::number(record.windowId) + QLatin1Char(')'));
        co_return;
    }
    auto *session = new SecondaryWindowSession(std::move(record), engine->view());
    // A QObject without a parent is deleted by nobody, so this branch ties the session to the
    // messenger instead. Without a view showScreen throws, and stage 10 logs that.
    if (!session->parent()) {
        // No view to belong to: the session goes with the engine's messenger.
        QObject::connect(session->messenger.data(), &QObject::destroyed, session,
                         [session] { session->deleteLater(); });
    }
    const Guard guard = session->lifetime.guard();
    // The id and the arguments are copied into the coroutine's own frame, so using them later does
    // not go through the session.
    const QString id = session->id;
    const WindowArguments arguments = *session->record.arguments;

    // 1
    secLog(QStringLiteral("boot id=") + id + QStringLiteral(" kind=") + wireName(arguments.kind));

    // 2: the connectivity plug-in is not in secondary windows; they count themselves online.
    session->connectivity =
        std::make_shared<core::sync::ConnectivityService>(core::sync::alwaysConnectedSource());

    // 3
    std::exception_ptr servicesFailure;
    // The exception is stored rather than logged in the handler, because the guard has to be
    // checked first: when the window has gone, the failure is dropped and the boot ends. The later
    // awaited stages follow the same pattern.
    try {
        co_await initializeServices(session, guard);
    } catch (...) {
        servicesFailure = std::current_exception();
    }
    if (gone(guard, session))
        co_return;
    if (servicesFailure) {
        session->prefs = nullptr;
        secLog(failureLine(QStringLiteral("service init failed (continuing)"), id,
                           servicesFailure));
    } else {
        secLog(QStringLiteral("services initialized id=") + id);
    }

    // 4
    std::exception_ptr showFailure;
    try {
        co_await showWindow(session, guard);
    } catch (...) {
        showFailure = std::current_exception();
    }
    if (gone(guard, session))
        co_return;
    if (showFailure)
        secLog(failureLine(QStringLiteral("window show FAILED"), id, showFailure));
    else
        secLog(QStringLiteral("window shown id=") + id);

    // 5
    if (arguments.alwaysOnTop) {
        std::exception_ptr onTopFailure;
        try {
            co_await session->windowManager().setAlwaysOnTop(true);
        } catch (...) {
            onTopFailure = std::current_exception();
        }
        if (gone(guard, session))
            co_return;
        if (onTopFailure)
            secLog(QStringLiteral("setAlwaysOnTop failed (ignored) id=") + id
                   + QStringLiteral(": ") + errorText(onTopFailure));
    }

    // 6
    std::exception_ptr closeFailure;
    try {
        co_await installCloseHandling(session, guard);
    } catch (...) {
        closeFailure = std::current_exception();
    }
    if (gone(guard, session))
        co_return;
    if (closeFailure)
        secLog(failureLine(QStringLiteral("preventClose install failed"), id, closeFailure));

    // 7: the session bridge's channel first, so that the first session read reaches the main
    // window's handler.
    std::exception_ptr bridgeFailure;
    try {
        const QString bridge = QString::fromLatin1(auth::kAuthBridgeChannel);
        co_await session->windows.connectChannel(bridge, platform::kMainWindowId);
    } catch (...) {
        bridgeFailure = std::current_exception();
    }
    if (gone(guard, session))
        co_return;
    if (bridgeFailure)
        secLog(failureLine(QStringLiteral("auth bridge connect failed (continuing)"), id,
                           bridgeFailure));
    // This stage never suspends, so the guard check just above still holds and none is needed
    // after it.
    try {
        overrideServices(session);
    } catch (...) {
        secLog(failureLine(QStringLiteral("state overrides failed (continuing)"), id,
                           std::current_exception()));
    }

    // 8
    std::exception_ptr authFailure;
    try {
        auth::AuthStateNotifier &notifier = session->container->notifier(auth::authStateProvider);
        // The extra owner keeps the notifier alive while the restore is suspended, even if the
        // container lets go of it meanwhile.
        const std::shared_ptr<auth::AuthStateNotifier> keep = notifier.shared_from_this();
        co_await keep->restoreResult();
    } catch (...) {
        authFailure = std::current_exception();
    }
    if (gone(guard, session))
        co_return;
    if (authFailure)
        secLog(failureLine(QStringLiteral("auth hydration failed (continuing)"), id, authFailure));
    else
        secLog(QStringLiteral("auth hydrated id=") + id);

    // 9
    try {
        // Close and focus messages are answered only from here on, when stage 6 has already
        // settled the listener id that closeMessage removes.
        installMessageHandler(session);
    } catch (...) {
        secLog(failureLine(QStringLiteral("close handler install failed"), id,
                           std::current_exception()));
    }

    // 10
    try {
        showScreen(session);
    } catch (...) {
        secLog(failureLine(QStringLiteral("screen failed"), id, std::current_exception()));
    }
}

} // namespace secondary_windows
