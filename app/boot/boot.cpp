/*
 * Starts the application in one window. bootApplication asks for the window's role and passes
 * control to the secondary boot, the main boot or the fatal page. bootMainWindow builds a
 * MainWindowRuntime, starts the independent services side by side, restores the cache scope,
 * brings up the desktop services, wires the session into the runtime's container and hands the
 * runtime to the mounted root. Until that hand-over the coroutine owns the runtime, so an
 * exception or early return destroys it. Order matters, because later steps read the preferences,
 * window manager and offline queue that earlier ones stored in the runtime.
 */
#include "app/boot/boot.h"

#include "app/boot/boot_steps.h"
#include "app/boot/fatal_start_page.h"
#include "app/boot/main_window_root.h"
#include "app/core/api/api_config.h"
#include "app/core/api/wake.h"
#include "app/core/platform/file_selector.h"
#include "app/core/platform/launch_at_startup.h"
#include "app/core/platform/multi_window.h"
#include "app/core/platform/window_manager.h"
#include "app/core/services/external_link.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/crash/crash_reporting.h"
#include "app/features/auth/auth_module.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/desktop/desktop_module.h"
#include "app/features/reminders/reminders_module.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/features/tasks/tasks_module.h"
#include "app/features/updates/updates_module.h"
#include "app/features/window_setup/window_setup_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/engine.h"
#include "toolkit/log/log.h"
#include "toolkit/state/state.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

#include <optional>

namespace boot {

using toolkit::async::describeException;
using toolkit::prefs::PreferenceStore;

namespace {

// The coming week's calendar events for the event reminders, once the range has settled.
QCoro::Task<QList<models::GoogleCalendarEvent>> comingWeekEvents(toolkit::state::Container &container)
{
    // The anchor is read once, so a load that spans midnight keeps to the range it began with.
    const auto unit = calendar::googleCalendarEventsProvider(
        calendar::dayRange(container.read(services::todayAnchorProvider), 7));
    auto settled = std::make_shared<api::detail::Wake>();
    api::detail::WakeGuard settledGuard{settled};
    // Kept alive while it loads.
    const toolkit::state::Subscription holding = container.listen(
        unit,
        [settled](const auto *, const toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>> &value) {
            // A value that is still loading is passed over, so the coroutine sleeps until there is
            // data or an error. The lambda holds its own reference to the wake and does not rely
            // on the coroutine's local variable.
            if (!value.isLoading())
                settled->fire();
        },
        true);
    co_await settled;
    // Read afresh after the wake, since the listener passes no value out. An error goes to the
    // caller as the original exception; a settled state with neither error nor value becomes an
    // empty list.
    const auto value = container.read(unit);
    if (const toolkit::state::AsyncError *error = value.error())
        std::rethrow_exception(error->exception);
    co_return value.valueOrNull() ? *value.valueOrNull() : QList<models::GoogleCalendarEvent>();
}

// The parallel starts: all begin at once, all are awaited, and the failure that happened first
// in time is the one the boot reports.
struct FirstFailure {
    // Null as long as nothing has failed; the five wrapped starts share it.
    std::exception_ptr error;
};

// Stores the failure of a start and then ends normally itself, so that bootMainWindow can await
// the starts one after another without a failing one cutting the rest off. Both parameters are
// taken by value because they have to live in the coroutine frame while it is suspended.
QCoro::Task<> recordingFailure(QCoro::Task<> start, std::shared_ptr<FirstFailure> failure)
{
    try {
        co_await std::move(start);
    } catch (...) {
        // The first failure in time stays. If the time zone start fails after 10 ms and the cache
        // after 50 ms, the time zone error is kept, although the cache is awaited earlier.
        if (!failure->error)
            failure->error = std::current_exception();
    }
}

QCoro::Task<> startOf(const std::function<QCoro::Task<>()> &replacement,
                      std::function<QCoro::Task<>()> real)
{
    return replacement ? replacement() : real();
}

// Sets the parts that the main boot uses without testing them; calling an empty std::function
// would throw std::bad_function_call. The four start functions may stay empty, because startOf
// takes empty to mean the real start.
void fillDefaults(BootEnvironment &environment)
{
    if (environment.programPath.isEmpty())
        environment.programPath = QCoreApplication::applicationFilePath();
    if (!environment.preferences)
        environment.preferences = []() -> PreferenceStore & { return PreferenceStore::instance(); };
    if (environment.autostartFolder.isEmpty())
        environment.autostartFolder = platform::LaunchAtStartup::defaultFolder();
    if (!environment.connectivitySource)
        environment.connectivitySource = [] { return core::sync::systemConnectivitySource(); };
}

// Expects runtime->preferences to be set, as it is dereferenced at once. The presets are taken by
// value, so they survive the suspensions before quickCapture receives them.
QCoro::Task<> startDesktopServices(toolkit::engine::Engine *engine, MainWindowRuntime *runtime,
                                   desktop::HotkeyPreset createTask,
                                   desktop::HotkeyPreset scratchPad, bool startHidden,
                                   bool trayEnabled)
{
    const window_setup::MainWindowEnvironment window =
        window_setup::environmentFor(engine->messenger(), *runtime->preferences);
    co_await window.windows->ensureInitialized();
    // The lambda copies the window environment and the flag, so it does not depend on this frame
    // when it is called. startHidden takes effect in there, before the window is first shown.
    co_await window.windows->waitUntilReadyToShow(
        window_setup::mainWindowOptions(),
        [window, startHidden] { return window_setup::prepareMainWindow(window, startHidden); });
    runtime->trayEnabled = trayEnabled;
    desktop::TrayService *tray = runtime->tray.get();
    // The runtime keeps a borrowed pointer to the listener. Whether the icon is shown is asked
    // through the tray at the time of the question, not fixed here.
    runtime->windowListener = &window_setup::installMainWindowListener(
        window, trayEnabled, [tray] { return tray->iconShown(); });
    // Non-null from here on, which is what MainWindowRoot and startQuit test before they offer or
    // begin a quit.
    runtime->windows = window.windows;
    co_await runtime->quickCapture->initialize(std::move(createTask), trayEnabled,
                                               std::move(scratchPad));
}

} // namespace

QCoro::Task<> bootMainWindow(toolkit::engine::Engine *engine, BootEnvironment environment)
{
    // Must come before the first use of preferences, connectivitySource or programPath below.
    fillDefaults(environment);
    // The engine goes with its window; one closed during the start-up gets nothing mounted.
    const QPointer<toolkit::engine::BinaryMessenger> engineAlive(engine->messenger());
    // The raw pointers and references taken from the runtime below stay valid when the unique_ptr
    // is moved into the root, because the object itself does not move.
    auto runtime = std::make_unique<MainWindowRuntime>(engine->messenger());
    toolkit::state::Container &container = *runtime->container;

    appLog(QStringLiteral("[BOOT] ApiConfig.initialize\u2026"));
    // Outside the recorded group: a preference store that cannot be read throws here and ends the
    // boot before a service is started.
    api::ApiConfig::initialize(environment.preferences());
    appLog(QStringLiteral("[BOOT] ApiConfig done"));

    appLog(QStringLiteral(
        "[BOOT] parallel init (connectivity, cache, prefs, tz, notifications, audio)\u2026"));
    auto failure = std::make_shared<FirstFailure>();
    PreferenceStore *prefsPtr = nullptr;
    // Created before the start lambda that calls start() on it, and also when a test replaces that
    // start, since the session needs the object either way.
    runtime->connectivity =
        std::make_shared<core::sync::ConnectivityService>(environment.connectivitySource());
    const std::shared_ptr<storage::EntityCache> cache = container.read(storage::entityCacheProvider);
    MainWindowRuntime *rt = runtime.get();
    // QCoro tasks run as soon as they are called, up to their first suspension, so creating these
    // five variables is what starts them; the co_awaits below only collect the ends. The lambda
    // gets its data as parameters, not captures, because parameters are kept in the coroutine
    // frame while the temporary closure is gone after this statement.
    QCoro::Task<> prefsLoad = recordingFailure(
        [](std::function<PreferenceStore &()> load, PreferenceStore **out) -> QCoro::Task<> {
            *out = &load();
            co_return;
        }(environment.preferences, &prefsPtr),
        failure);
    QCoro::Task<> connectivity = recordingFailure(
        startOf(environment.startConnectivity,
                [rt]() -> QCoro::Task<> {
                    rt->connectivity->start();
                    co_return;
                }),
        failure);
    QCoro::Task<> cacheOpen = recordingFailure(
        startOf(environment.openCache, [cache] { return cache->ensureOpen(); }), failure);
    QCoro::Task<> timezone = recordingFailure(
        startOf(environment.startTimezone,
                [] { return services::TimezoneService::instance().init(); }),
        failure);
    QCoro::Task<> notifications = recordingFailure(
        startOf(environment.startNotifications, [rt] { return rt->notifications->start(); }),
        failure);
    // These calls are synchronous and run while the starts above may still be pending. An
    // exception here leaves at once and does not pass through the shared failure.
    runtime->audio.initialize();
    runtime->audio.makeCurrent();
    runtime->quickCapture->makeCurrent();
    co_await std::move(prefsLoad);
    co_await std::move(connectivity);
    co_await std::move(cacheOpen);
    co_await std::move(timezone);
    co_await std::move(notifications);
    // Checked after the last await, so no start is still running when the boot gives up. Past this
    // point prefsPtr is known to be set, because a failed load would have been recorded and
    // rethrown.
    if (failure->error)
        std::rethrow_exception(failure->error);
    PreferenceStore &prefs = *prefsPtr;
    runtime->preferences = &prefs;
    appLog(QStringLiteral("[BOOT] parallel init done"));

    // The mirror goes in before the restore, so that scope changes the cache reports from the
    // restore onwards reach the preferences too.
    installScopeMirror(prefs, *cache);
    const bool scoped = restoreCacheScope(*cache, prefs);
    // The warm-up runs on while the desktop starts; it answers within its 400 ms budget.
    std::optional<QCoro::Task<>> warmUp;
    // Without a restored user scope there is nothing to warm up and the optional stays empty,
    // which the await further down tests.
    if (scoped)
        warmUp.emplace(cache->warmUp());
    appLog(QStringLiteral("[BOOT] cache scope restored (scoped=%1)")
               .arg(scoped ? QStringLiteral("true") : QStringLiteral("false")));

    // Detached, so the boot does not wait for it. The sweep catches and logs its own errors, and a
    // failed clean-up does not stop the start.
    toolkit::async::runDetached(sweepRetiredPreferences(prefs),
                                QStringLiteral("[Preferences] retired-key sweep"));

    appLog(QStringLiteral("[BOOT] desktopServices\u2026"));
    platform::LaunchAtStartup &launch = runtime->launchAtStartup;
    // The default entry is replaced before it is set up. The reference launch keeps naming the
    // runtime's member, which is later published to the container.
    launch = platform::LaunchAtStartup(environment.autostartFolder);
    setUpLaunchAtStartup(launch, environment.programPath);
    // Needs the set-up above, because a found marker makes it enable the entry.
    co_await applyInstallerAutostart(prefs, launch,
                                     QFileInfo(environment.programPath).absolutePath());

    // A missing setting and one of the wrong type both count as enabled.
    const bool trayEnabled =
        toolkit::prefs::ignoringMistyped(
            [&prefs] { return prefs.getBool(QStringLiteral("system_tray_enabled")); }).value_or(true);
    const bool autostart = environment.arguments.contains(QString::fromLatin1(kAutostartArgument));
    // Started at log-in without a tray icon to come back through, the window is shown.
    const bool trayAvailable = co_await runtime->tray->isAvailable();
    // Hidden needs three yeses. With "--autostart", the tray setting unset and a tray present, it
    // is true && true && true and the window stays hidden; with the setting off, or without the
    // argument, it is shown.
    const bool startHidden = autostart && trayEnabled && trayAvailable;
    // An unset or mistyped preset index arrives as an empty optional, and hotkeyPresetAt settles
    // which preset that means.
    desktop::HotkeyPreset scratchPad = desktop::hotkeyPresetAt(
        toolkit::prefs::ignoringMistyped(
            [&prefs] { return prefs.getInt(QStringLiteral("scratch_pad_hotkey_preset")); }),
        desktop::scratchPadHotkeyPresets());
    desktop::HotkeyPreset createTask = desktop::hotkeyPresetAt(
        toolkit::prefs::ignoringMistyped(
            [&prefs] { return prefs.getInt(QStringLiteral("create_task_hotkey_preset")); }),
        desktop::createTaskHotkeyPresets());

    // The window may have closed during the awaits above. Returning here destroys the runtime and
    // leaves the engine pointer untouched.
    if (!engineAlive)
        co_return;
    desktop::publishHotkeyRegistration(container, *runtime->hotkeys);
    desktop::publishTrayIcon(container, *runtime->tray);
    co_await startDesktopServices(engine, runtime.get(), std::move(createTask),
                                  std::move(scratchPad), startHidden, trayEnabled);
    appLog(QStringLiteral("[BOOT] desktopServices done"));

    // Awaited before the mount, so the root's first reads come after the warm-up has ended.
    if (warmUp)
        co_await std::move(*warmUp);
    // Tested again, because the two awaits since the last test gave the window more chances to
    // close.
    if (!engineAlive)
        co_return;

    installKeyboardAssertionFilter();

    // Stored in the runtime as well as in the container, because the session further down takes it
    // from the runtime.
    runtime->offlineQueue = core::sync::sharedOfflineQueue(prefs);

    container.notifier(core::sync::offlineQueueServiceProvider).set(runtime->offlineQueue);
    // The empty deleter makes this a borrowed pointer: the store belongs to the process, and the
    // last copy going away must not delete it. The launch entry below is handed out in the same
    // way, since it is a member of the runtime.
    container.notifier(core::sync::sharedPreferencesProvider)
        .set(std::shared_ptr<PreferenceStore>(&prefs, [](PreferenceStore *) {}));
    container.notifier(desktop::launchAtStartupEntryProvider)
        .set(std::shared_ptr<platform::LaunchAtStartup>(&launch, [](platform::LaunchAtStartup *) {}));
    updates::setUpdateSource(container, {environment.programPath, environment.updatePublicKey,
                                         environment.updateTrustedCertificates});
    auth::SessionServices session;
    session.prefs = &prefs;
    // A release announced on the realtime stream is checked for at once.
    toolkit::state::Container *updateContainer = &container;
    // Captures the container by pointer, so it may be called only while the runtime that owns the
    // container lives.
    session.sync.checkForUpdates = [updateContainer] { updates::checkForUpdatesNow(*updateContainer); };
    // Reminders ring through the window's notification service, which outlives its units.
    session.sync.createReminders = [notifications = runtime->notifications.get(),
                                    prefs = &prefs](core::sync::ContainerAccess access) {
        // The scheduler reads its event reminders through comingWeekEvents, which waits for a
        // settled range. The unnamed ZoneSource is passed empty.
        return std::make_unique<reminders::ReminderScheduler>(std::move(access), notifications, prefs,
                                                              reminders::ReminderScheduler::ZoneSource{},
                                                              comingWeekEvents);
    };
    if (runtime->notifications) {
        desktop::NotificationService *service = runtime->notifications.get();
        container.notifier(tasks::taskReminderServiceProvider).use(desktop::taskRemindersOf(*service));
        container.notifier(desktop::notificationPermissionsProvider).use(desktop::permissionsOf(*service));
        container.notifier(reminders::notificationServiceProvider).use(service);
        // A reminder the server pushes is shown here unless this run already has it.
        session.sync.pendingReminderKeys = [service] { return service->scheduledTaskKeys(); };
        session.sync.remindersSuppressed = [] { return reminders::PushMessagingService::pushActive(); };
        // The text arguments are moved on into show(), and a push without a body is shown with an
        // empty one. The task runs detached, so the caller does not wait for the notification
        // server.
        session.sync.showNotification = [service](QString title, std::optional<QString> body, QString entityId,
                                                  QString key) {
            toolkit::async::runDetached(service->show(std::move(title), body.value_or(QString()), std::move(key),
                                                      std::move(entityId)),
                                        QStringLiteral("[Reminders] pushed reminder"));
        };
    }
    session.offlineQueue = runtime->offlineQueue;
    session.connectivity = runtime->connectivity;
    // Comes after the providers and callbacks above are set, because the session struct is moved
    // away here and later changes to it would have no effect.
    runtime->session = auth::wireSession(container, std::move(session));
    if (desktop::NotificationService *service = runtime->notifications.get()) {
        // A copy of the auth environment is extended and set back, so hooks already in it stay and
        // this one runs in addition. It is done after wireSession, in order to build on whatever
        // environment is in the provider by then. The name hides the boot environment inside this
        // block only; onMounted below is the outer one's.
        auth::AuthEnvironment environment = *container.read(auth::authEnvironmentProvider);
        environment.hooks.onSignOut.push_back([service] { return service->cancelForSignOut(); });
        container.notifier(auth::authEnvironmentProvider).set(std::move(environment));
    }
    // Sign-out and quit close the secondary windows through it.
    container.notifier(secondary_windows::windowSetProvider)
        .use(std::make_shared<platform::MultiWindow>(engine->messenger()));
    container.notifier(platform::fileSelectorProvider)
        .use(std::make_shared<platform::FileSelector>(engine->messenger()));
    // Ownership of the runtime ends here, and runtime is null afterwards.
    mountMainWindowRoot(engine, std::move(runtime));
    if (environment.onMounted)
        environment.onMounted();
}

QCoro::Task<> bootApplication(toolkit::engine::Engine *engine, BootEnvironment environment)
{
    // Links in rendered text open only with web, mail and phone schemes.
    services::setOutsideLinkHandler(services::openUrlText);
    // Copied now, because environment is moved into bootMainWindow and is no longer usable when
    // that fails.
    std::function<void()> onMounted = environment.onMounted;
    const QPointer<toolkit::engine::BinaryMessenger> engineAlive(engine->messenger());
    // Logs and records the failure before it looks at the window, so a start that failed after its
    // window closed is still reported. It captures by reference, which holds because it is called
    // only within this coroutine.
    const auto failStart = [&](const std::exception_ptr &error) {
        const QString stack = toolkit::async::stackOf(error, toolkit::async::captureStackTrace());
        appLog(QStringLiteral("[BOOT] FATAL: ") + describeException(error) + QLatin1Char('\n')
               + stack);
        crash::captureException(error, stack);
        if (!engineAlive)
            return;
        showFatalStartPage(engine);
        if (onMounted)
            onMounted();
    };
    // Only window 0 of the multi-window layer runs the main boot: another window that did would
    // be a second writer of the cache and the offline queue.
    const secondary_windows::WindowRole role = co_await secondary_windows::probeWindowRole(engine);
    // The secondary boot gets the record from the probe, and none of the main window's services
    // are started.
    if (role.kind == secondary_windows::WindowRoleKind::secondary) {
        co_await secondary_windows::bootSecondaryWindow(role.record);
        co_return;
    }
    if (role.kind == secondary_windows::WindowRoleKind::broken) {
        // Neither boot may run, but a window that stays must not stay blank.
        if (role.error)
            failStart(role.error);
        co_return;
    }
    try {
        co_await bootMainWindow(engine, std::move(environment));
    } catch (...) {
        // failStart is a plain function, which suits a catch block, where co_await is not allowed.
        failStart(std::current_exception());
    }
}

} // namespace boot
