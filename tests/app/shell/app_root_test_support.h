/*
 * Runs the application's root window in a test fixture and lets tests steer it through units and
 * read back what it told the host. SetUp() builds from the bottom up: server, preferences, cache,
 * auth environment, then the session, whose restore is waited for. mount() is a separate step, and
 * the router it makes asks the auth state of the same container where it may go. Tests change
 * state through the container's notifiers and call settle(), after which the recorded host calls
 * and location() can be compared. TearDown() goes the other way, the window before the server.
 */
#pragma once
// The main window's root over a real server: the session wired as the boot does, the host's
// badge, tray and launch-link channels on one messenger, and a small route table standing in for
// the application's until its own lands (signed out, everything but "/login" goes there).

#include "app/core/api/api_client.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/api/http_client.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_wiring.h"
#include "app/features/desktop/state/badge_service.h"
#include "app/features/desktop/state/desktop_services.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/ui/app_router.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/tasks_module.h"
#include "app/shell/app_root.h"
#include "plugins/launch_links/launch_links_plugin.h"
#include "plugins/tray/tray_plugin.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/prefs/preference_store.h"

#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <vector>

namespace app_root_testing {

namespace ts = toolkit::state;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodChannel;
using toolkit::engine::MethodResult;

// The count of today's view as the test sets it.
class TodayCount final : public ts::Notifier<int> {
public:
    // Lets a test push a count from outside; whoever watches the unit sees it at the next flush,
    // which setTodayCount() runs through settle().
    void set(int count) { setState(count); }

protected:
    int build() override { return 0; }
};
inline const ts::NotifierUnit<TodayCount> testTodayCountProvider(QStringLiteral("testTodayCount"),
                                                                 ts::Life::Kept);

// check() gives back the list from the constructor each time, so what the session sees is what the
// fixture's connectionKinds() returned during SetUp().
class SwitchableConnectivity final : public core::sync::ConnectivitySource {
public:
    explicit SwitchableConnectivity(QStringList kinds) : m_kinds(std::move(kinds)) {}
    std::optional<QStringList> check() override { return m_kinds; }
    void onChange(OnChange callback) override { m_onChange = std::move(callback); }

private:
    QStringList m_kinds;
    OnChange m_onChange;
};

// The host's side of the badge and the tray: every call recorded.
class HostChannels final {
public:
    // Both handlers capture `this`, so the object has to stay at its address while they are
    // installed. The messenger has to outlive it.
    explicit HostChannels(toolkit::engine::BinaryMessenger *messenger)
        : m_badge(messenger, QString::fromLatin1(desktop::kBadgeChannel)),
          m_tray(messenger, QString::fromLatin1(plugins::tray::kChannel))
    {
        // The method name is not looked at: each call on this channel adds its "count" to
        // `badges`, so the vector is the history and its last entry the current badge.
        m_badge.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            badges.push_back(int(call.arguments.toMap().at(EncodableValue("count")).toInt()));
            result.success();
        });
        m_tray.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
            if (call.method == QLatin1String("setToolTip"))
                tooltips.push_back(
                    call.arguments.toMap().at(EncodableValue("tooltip")).toString());
            if (call.method == QLatin1String("setIcon"))
                icons.push_back(call.arguments.toMap().at(EncodableValue("path")).toString());
            // Calls that are not recorded get a success too, so no caller waits for an answer.
            // "isAvailable" has to be answered with true, since an empty value would not say that
            // there is a tray.
            result.success(call.method == QLatin1String("isAvailable") ? EncodableValue(true)
                                                                       : EncodableValue());
        });
    }

    std::vector<int> badges;
    QStringList tooltips;
    QStringList icons;

private:
    MethodChannel m_badge;
    MethodChannel m_tray;
};

// A page that says where it is.
inline QWidget *labelPage(const toolkit::router::RouteState &state)
{
    auto *page = new QLabel(state.location);
    page->setObjectName(QStringLiteral("page"));
    return page;
}

// Subclasses vary the setup through the virtual methods. connectionKinds() is read during SetUp(),
// while routes(), rootSize() and windowManager() are read in mount().
class AppRootTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"),
                                   QStringLiteral("1"));
        // signIn() registers and logs in a new account on each call, so the limit is put far above
        // what a test run needs.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QStringLiteral("100000"));
        return options;
    }
    // The connection kinds the window starts with.
    virtual QStringList connectionKinds() const { return {QStringLiteral("wifi")}; }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base's SetUp() only returns from that function, so it has to be
        // asked for here; without a server the lines below have nothing to talk to. GoogleTest
        // still calls TearDown() afterwards, which therefore copes with a root that was never
        // made.
        if (HasFatalFailure())
            return;
        // The gates are not part of the fixture, so what an earlier test left in them would carry
        // over; TearDown() resets them as well.
        api::resetRequestGates();
        tasks::registerModule();
        m_prefs = std::make_unique<toolkit::prefs::PreferenceStore>(m_dir.filePath("prefs.json"));
        m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);

        storage::EntityCache::Options cacheOptions;
        cacheOptions.appSupportFolder = m_dir.path();
        // The address is captured as a value, so the reader does not reach back into the fixture
        // when the cache calls it.
        cacheOptions.baseUrlReader = [base = server().baseUrlText()] { return base; };
        auto cache = std::make_shared<storage::EntityCache>(std::move(cacheOptions));
        // Opened before the container gets it, so units that use the cache find it ready.
        testing_support::runTask(cache->ensureOpen());
        m_container.notifier(storage::entityCacheProvider).use(cache);

        auth::AuthEnvironment env;
        env.secureStore = m_secureStore;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        m_container.notifier(auth::authEnvironmentProvider).set(std::move(env));
        // The count comes from the test's own unit, not from tasks on the server. Because the
        // build watches that unit, a later set() rebuilds this one too.
        m_container.overrideBuild(task_views::todayCountProvider,
                                  [](ts::Ref ref) { return ref.watch(testTodayCountProvider); });

        auth::SessionServices services;
        services.prefs = m_prefs.get();
        services.offlineQueue = m_queue;
        auto connectivity = std::make_shared<core::sync::ConnectivityService>(
            std::make_unique<SwitchableConnectivity>(connectionKinds()));
        connectivity->start();
        services.connectivity = connectivity;
        // The cache, the auth environment and the count override are in place before this call,
        // because wiring the session may already read them.
        m_session = auth::wireSession(m_container, std::move(services));
        // Waits until the restore has decided who is signed in; otherwise the router's first
        // redirect could act on a state that is still open.
        testing_support::runTask(m_container.notifier(auth::authStateProvider).restoreResult());
    }

    void TearDown() override
    {
        // Comes first because the listener holds a plain pointer to the router, and a change of
        // the auth state after the root is gone would call refresh() on it.
        m_authRefresh.cancel();
        m_root.reset();
        m_container.flush();
        // Widgets handed to deleteLater() go now, while the container, the messenger and the
        // server they may refer to still exist.
        auth_testing::drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    // The routes of the root's router, all of them pages that say where they are.
    virtual QList<toolkit::router::Route> routes() const
    {
        // "/tasks/today" and "/tasks/next7days" also fit "/tasks/:id", and they stand ahead of it.
        QList<toolkit::router::Route> routes;
        for (const char *pattern : {"/", "/login", "/tasks/today", "/tasks/next7days", "/tasks/:id",
                                    "/areas/:id", "/areas"})
            routes.push_back(toolkit::router::Route::page(
                toolkit::router::RoutePattern(QString::fromLatin1(pattern)),
                toolkit::router::PageKind::instant, labelPage));
        return routes;
    }
    virtual QSize rootSize() const { return {900, 640}; }
    // The window without a system frame that our own title bars act on; none: no title bars.
    virtual platform::WindowManager *windowManager() { return nullptr; }

    // Mounts the root in a shown window and lets its first frame pass.
    void mount()
    {
        shell::RootServices services;
        services.messenger = &m_messenger;
        services.tray = &m_tray;
        services.quickCapture = &m_capture;
        services.setCloseToTray = [this](bool closeToTray) { m_closeToTray.push_back(closeToTray); };
        services.windows = windowManager();
        // The root calls this with the parent for the router. The order inside matters: the
        // redirect is set before start(), so the very first location is already judged, and the
        // router unit is filled before anything reacts to a route.
        services.makeRouter = [this](QWidget *parent) {
            auto *router = new toolkit::router::Router(routes(), {}, parent);
            router->setRedirect([this](const toolkit::router::RouteState &state) -> std::optional<QString> {
                // Signed out, "/tasks/today" becomes "/login", and "/login" itself passes, or the
                // redirect would go round in circles. Signed in, nothing is redirected, not even
                // "/login", so a test has to leave that page with go().
                if (!auth::isSignedIn(m_container.read(auth::authStateProvider))
                    && state.path != QLatin1String("/login"))
                    return QStringLiteral("/login");
                return std::nullopt;
            });
            followRouter(router);
            // A sign-in or sign-out changes no location by itself; refresh() makes the router ask
            // the redirect again.
            m_authRefresh = m_container.listen(
                auth::authStateProvider,
                [router](const models::AuthState *, const models::AuthState &) { router->refresh(); });
            router->start();
            return router;
        };
        m_root = std::make_unique<shell::AppRoot>(m_container, std::move(services));
        m_root->resize(rootSize());
        m_root->show();
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_root->afterFirstFrameRan(); }));
        testing_support::processEvents();
    }

    void signIn()
    {
        // The "r" and 12 hex digits of a new UUID make a name that does not clash with an account
        // registered earlier on the same server.
        const QString email = QStringLiteral("r") + QUuid::createUuid().toString(QUuid::Id128).left(12)
                              + QStringLiteral("@example.com");
        m_account = auth_testing::registerAndLogin(server().baseUrl(), email);
        // The account is made directly against the server and only its tokens and user go into the
        // session, so the sign-in page takes no part.
        testing_support::runTask(m_container.notifier(auth::authStateProvider)
                                     .setSession(m_account.accessToken, m_account.refreshToken,
                                                 m_account.user));
        settle();
    }
    void signOut()
    {
        testing_support::runTask(m_container.notifier(auth::authStateProvider).logout());
        settle();
    }
    void setTodayCount(int count)
    {
        m_container.notifier(testTodayCountProvider).set(count);
        settle();
    }
    // Rebuilds and lets the channel calls reach the host.
    void settle()
    {
        // The flush rebuilds first, then the passes deliver what that posted; one pass can post
        // work for the next. The number is fixed, so this does not wait for a server reply: use
        // waitUntil() for that.
        m_container.flush();
        for (int i = 0; i < 5; ++i)
            testing_support::processEvents();
    }

    [[nodiscard]] QString location() const { return m_root->router()->location(); }

    // Makes `router` the application's router unit, which the frame's pieces follow (the route a
    // key goes to, the panel's route changes). A later router replaces one already gone.
    void followRouter(toolkit::router::Router *router)
    {
        // Set before either branch below, since the override reads it when it builds and not when
        // it is installed.
        m_appRouter = router;
        // From the second router on, the override is already there and only has to build again
        // with the new pointer.
        if (m_followsRouter) {
            m_container.invalidate(navigation::appRouterProvider);
            return;
        }
        m_followsRouter = true;
        m_container.overrideBuild(navigation::appRouterProvider, [this](ts::Ref) {
            return std::make_shared<navigation::AppRouter>(m_appRouter.data());
        });
    }

    // Holds the preferences file and the cache, so it is declared ahead of them and removed after
    // them.
    QTemporaryDir m_dir;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::shared_ptr<auth_testing::MemorySecureStore> m_secureStore =
        std::make_shared<auth_testing::MemorySecureStore>();
    // Declared before the host, the plugin and the services that take its address, so it is
    // destroyed after them.
    toolkit::engine::BinaryMessenger m_messenger;
    HostChannels m_host{&m_messenger};
    plugins::launch_links::LaunchLinksPlugin m_launchLinks{&m_messenger, {}};
    desktop::HotkeyService m_hotkeys{&m_messenger};
    desktop::TrayService m_tray{&m_messenger};
    desktop::QuickCaptureService m_capture{m_hotkeys, m_tray};
    // What the root passed to setCloseToTray, one entry per call in order.
    std::vector<bool> m_closeToTray;
    auth_testing::Account m_account;
    ts::Container m_container;
    auth::SessionWiring m_session;
    ts::Subscription m_authRefresh;
    // Turns null by itself when the router is deleted, so the override never hands out a dangling
    // pointer.
    QPointer<toolkit::router::Router> m_appRouter;
    bool m_followsRouter = false;
    // Declared last and so destroyed first: it refers to the container, the messenger and the
    // services above.
    std::unique_ptr<shell::AppRoot> m_root;
};

} // namespace app_root_testing
