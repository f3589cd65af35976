// Secondary windows as the process makes them: the main window's engine (signed in against the
// server, answering the session bridge) creates windows through the real multi-window plug-in,
// and each new engine runs the probe and the secondary boot, as the application's entry does.

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/platform/multi_window.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/auth/state/session_bridge.h"
#include "app/features/secondary_windows/secondary_windows_module.h"
#include "app/features/secondary_windows/state/scratch_pad_window.h"
#include "app/features/secondary_windows/state/secondary_windows.h"
#include "app/features/secondary_windows/ui/secondary_window_app.h"
#include "app/features/secondary_windows/ui/secondary_window_boot.h"
#include "plugins/multi_window/multi_window_plugin.h"
#include "plugins/window/window_plugin.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/detached.h"
#include "toolkit/engine/engine.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"

#include <QAbstractButton>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

using namespace secondary_windows;
using auth_testing::Account;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::engine::EncodableValue;
using toolkit::engine::Engine;
namespace mw = plugins::multi_window;

// What the application's entry does on every engine, counted.
int g_mainBoots = 0;

// The probe decides what the engine becomes. A main window is merely counted here, a secondary one
// boots with the record the probe read, and a role of another kind ends the task with nothing
// started.
QCoro::Task<> startEngine(Engine *engine)
{
    const WindowRole role = co_await probeWindowRole(engine);
    if (role.kind == WindowRoleKind::main) {
        ++g_mainBoots;
        co_return;
    }
    if (role.kind == WindowRoleKind::secondary)
        co_await bootSecondaryWindow(role.record);
}

// Returns before the boot is done: the task runs on detached, driven by the event loop. That is
// why the tests poll with waitUntil after creating a window instead of looking at it straight
// away.
int entryPoint(Engine *engine, int, const char *const *)
{
    toolkit::async::runDetached(startEngine(engine), QStringLiteral("[test entry]"));
    return 0;
}

// The secondary windows' plug-ins that these windows use.
void registerWindowPlugins(Engine *engine)
{
    mw::registerWithRegistrar(engine->registrarForPlugin(QString::fromLatin1(mw::kRegistrarName)));
    plugins::window::registerWithRegistrar(
        engine->registrarForPlugin(QString::fromLatin1(plugins::window::kRegistrarName)));
}

// Keeps the first text line of each matching entry, so an entry "[SEC] a\nb" comes back as "[SEC]
// a" and details below it do not upset exact comparisons.
QStringList secLines(const toolkit::log::Capture &log)
{
    QStringList lines;
    for (const QString &line : log.lines())
        if (line.startsWith(QLatin1String("[SEC] ")))
            lines.push_back(line.section(QLatin1Char('\n'), 0, 0));
    return lines;
}

// Asks the server itself how many sessions the account has, apart from the clients under test. A
// reply that is not a JSON array gives -1, which no real count can be.
QCoro::Task<int> countSessions(QUrl base, QString accessToken)
{
    // Made on the first call and shared by later ones; as a child of qApp it is destroyed with the
    // application.
    static QNetworkAccessManager *network = new QNetworkAccessManager(qApp);
    QUrl url = base;
    url.setPath(QStringLiteral("/users/me/sessions"));
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    QNetworkReply *reply = network->get(request);
    co_await reply;
    // The deletion waits for a later event loop turn, and nothing suspends before readAll() below,
    // so the reply is still there to be read.
    reply->deleteLater();
    const auto body = toolkit::json::tryParse(reply->readAll());
    co_return body && body->is_array() ? int(body->size()) : -1;
}

// Plays the main window with an engine and a container of its own, while the secondary windows
// live on engines the plug-in makes in the same process. m_mainEngine does not go through
// entryPoint, so g_mainBoots stays 0 unless a created window takes itself for the main one.
class SecondaryWindowBootTest : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone, so without this
        // check the lines below would go on with a server that may not be running.
        if (HasFatalFailure())
            return;
        // The gates and the base URL are state of the whole process, so they are set here and put
        // back in TearDown to keep tests from affecting each other.
        api::resetRequestGates();
        api::ApiConfig::setBaseUrl(server().baseUrlText());
        g_mainBoots = 0;
        // Both hooks must be in place before a test creates a window: the callback gives the new
        // engine its plug-ins, and the entry starts the probe on it.
        mw::setWindowCreatedCallback(registerWindowPlugins);
        mw::setApplicationEntry(entryPoint);
        mw::registerWithRegistrar(
            m_mainEngine.registrarForPlugin(QString::fromLatin1(mw::kRegistrarName)));
        m_windows = std::make_shared<const platform::MultiWindow>(m_mainEngine.messenger());
    }

    void TearDown() override
    {
        // The windows go first, while the bridge, the main container and the server they use still
        // exist. One that a test has already closed is a null pointer here, and deleting null does
        // nothing.
        for (const QPointer<QWidget> &window : m_opened)
            delete window.data();
        // A window's session restore bounds its cache warm-up by a 400 ms timer; a program that
        // ends before it fires leaves the timer behind.
        if (!m_opened.empty())
            testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(450));
        m_primary.reset();
        auth_testing::drainDeferredDeletes();
        mw::setApplicationEntry(nullptr);
        mw::setWindowCreatedCallback(nullptr);
        api::resetRequestGates();
        api::ApiConfig::resetToDefault();
        ServerTest::TearDown();
    }

    // The main window: its session (stored, then restored) and the bridge's answering side.
    void setUpMain(const std::optional<Account> &account)
    {
        auth::AuthEnvironment env;
        env.secureStore = m_mainStore;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        m_main.notifier(auth::authEnvironmentProvider).set(std::move(env));
        auth::useSessionApiClient(m_main);
        if (account) {
            // The key is read after the environment is set and the blob is written before
            // restoreResult(), so the restore finds the session under the key it looks for.
            m_mainStore->values[m_main.read(auth::secureStorageServiceProvider)->currentKey()] =
                toolkit::json::toQString(toolkit::json::dump(auth_testing::sessionBlob(
                    account->accessToken, account->refreshToken, account->user)));
        }
        runTask(m_main.notifier(auth::authStateProvider).restoreResult());
        // Installed once the restore has finished, so a secondary window that asks gets the
        // settled session. The bridge answers for as long as m_primary holds it.
        m_primary = auth::installPrimaryAuthBridge(m_mainEngine.messenger(), m_main);
    }

    // Opens the scratch pad as the floating panel's pop-out does; waits until its screen is up.
    platform::WindowId openScratchPad()
    {
        const std::optional<platform::WindowId> id = runTask(ScratchPadWindow::open(m_windows));
        if (!id)
            return -1;
        // Tracked before the wait, so TearDown deletes the window even when a later check ends the
        // test early.
        track(*id);
        // The window shows at its screen's first frame, a turn after the screen is made.
        waitUntil([&] {
            const QWidget *window = windowOf(*id);
            return appOf(*id) != nullptr && window && window->isVisible();
        });
        return *id;
    }

    // Remembers the window by a QPointer, since a window may be destroyed during the test. An id
    // whose engine has already gone adds nothing.
    void track(platform::WindowId id)
    {
        if (Engine *engine = mw::engineOfWindow(id))
            m_opened.push_back(engine->window());
    }

    // Null at any stage before the screen exists: no engine, an engine without a view, or a view
    // in which the boot has not yet put its root widget. This lets openScratchPad poll it from the
    // start.
    static SecondaryWindowApp *appOf(platform::WindowId id)
    {
        Engine *engine = mw::engineOfWindow(id);
        return engine && engine->view() ? engine->view()->findChild<SecondaryWindowApp *>()
                                        : nullptr;
    }
    static QWidget *windowOf(platform::WindowId id)
    {
        Engine *engine = mw::engineOfWindow(id);
        return engine ? engine->window() : nullptr;
    }

    // Sends a message from the main side to the window's engine and runs the event loop until the
    // answer is in. An error answer comes out as a MethodCallException.
    EncodableValue invoke(platform::WindowId id, const char *method)
    {
        return runTask(m_windows->invokeMethod(id, QString::fromLatin1(method)));
    }

    // Members are destroyed in reverse order, so the engine goes last, after m_windows and
    // m_primary, which were both built on its messenger.
    Engine m_mainEngine;
    std::shared_ptr<const platform::MultiWindow> m_windows;
    // The same object is handed to the auth environment and filled directly by setUpMain, so a
    // session can be planted without a sign-in through the app.
    std::shared_ptr<auth_testing::MemorySecureStore> m_mainStore =
        std::make_shared<auth_testing::MemorySecureStore>();
    toolkit::state::Container m_main;
    std::unique_ptr<auth::AuthBridgePrimary> m_primary;
    std::vector<QPointer<QWidget>> m_opened;
};

TEST_F(SecondaryWindowBootTest, AScratchPadBootsInItsStagesAndBorrowsTheMainWindowsSession)
{
    const Account ada = auth_testing::registerAndLogin(server().baseUrl(),
                                                       QStringLiteral("ada@example.test"));
    setUpMain(ada);
    ASSERT_TRUE(auth::isSignedIn(m_main.read(auth::authStateProvider)));
    const int sessionsBefore = runTask(countSessions(server().baseUrl(), ada.accessToken));
    // Rules out a failed count. Otherwise a -1 here and another -1 after the boot would compare
    // equal and pass for "no second sign-in".
    ASSERT_GT(sessionsBefore, 0);
    toolkit::log::Capture log;

    const platform::WindowId id = openScratchPad();
    ASSERT_GT(id, 0);
    SecondaryWindowApp *app = appOf(id);
    ASSERT_NE(app, nullptr);

    const QString n = QString::number(id);
    QStringList boot = secLines(log);
    // This line comes from the creating side, which runs alongside the new window's boot, so its
    // place among the boot lines is not compared. Its presence is checked on its own below.
    boot.removeAll(QStringLiteral("[SEC] createWindow ok id=") + n + QStringLiteral(" kind=scratch_pad"));
    EXPECT_EQ(boot, (QStringList{QStringLiteral("[SEC] boot id=") + n + QStringLiteral(" kind=scratch_pad"),
                                 QStringLiteral("[SEC] services initialized id=") + n,
                                 QStringLiteral("[SEC] window shown id=") + n,
                                 QStringLiteral("[SEC] auth hydrated id=") + n}));
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] createWindow ok id=") + n));
    // Shows that the new engine was not probed as a main window.
    EXPECT_EQ(g_mainBoots, 0);

    // The window came up shown and on top, with its own screen.
    QWidget *window = windowOf(id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_NE(app->content(), nullptr);
    EXPECT_NE(app->content()->findChild<QWidget *>(QStringLiteral("alwaysOnTopChip")), nullptr);

    // The main window's session, read over the bridge: no second sign-in at the server.
    toolkit::state::Container &secondary = app->container();
    const models::AuthState state = secondary.read(auth::authStateProvider);
    EXPECT_TRUE(auth::isSignedIn(state));
    EXPECT_EQ(state.user, ada.user);
    EXPECT_EQ(state.accessToken, m_main.read(auth::authStateProvider).accessToken);
    EXPECT_EQ(state.refreshToken, m_main.read(auth::authStateProvider).refreshToken);
    EXPECT_EQ(runTask(countSessions(server().baseUrl(), ada.accessToken)), sessionsBefore);

    // One writer of the stored queue in the process, and cache files of its own.
    EXPECT_EQ(secondary.read(core::sync::offlineQueueServiceProvider),
              core::sync::sharedOfflineQueue(toolkit::prefs::PreferenceStore::instance()));
    const QString ownCache = secondary.read(storage::entityCacheProvider)->cacheFolder();
    // An empty path would pass the next check as well, since it does not start with the data
    // folder either.
    EXPECT_FALSE(ownCache.isEmpty());
    EXPECT_FALSE(ownCache.startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
        << ownCache.toStdString();
}

TEST_F(SecondaryWindowBootTest, ACloseClickHidesFocusBringsItBackAndCloseAllEndsIt)
{
    setUpMain(std::nullopt);
    const platform::WindowId id = openScratchPad();
    ASSERT_GT(id, 0);
    QPointer<QWidget> window(windowOf(id));
    ASSERT_TRUE(window && window->isVisible());
    SecondaryWindowApp *app = appOf(id);
    // Capturing starts after the boot, so a "boot id=" line found later could come only from a
    // second boot.
    toolkit::log::Capture log;

    // The title bar's close: the window hides and its engine stays.
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    EXPECT_TRUE(log.contains(QStringLiteral("[SEC] close requested -> hiding id=")
                             + QString::number(id)));
    // Hidden, not destroyed: the QPointer would be null if the close had deleted the window.
    ASSERT_FALSE(window.isNull());

    invoke(id, "varnoset_focus");
    EXPECT_TRUE(window->isVisible());
    // The same root widget, together with no new boot line, shows that focus brought back the
    // running screen and did not build another.
    EXPECT_EQ(appOf(id), app);
    EXPECT_FALSE(log.contains(QStringLiteral("[SEC] boot id=")));

    try {
        invoke(id, "x");
        // Reached only when the call returns normally; an unknown method has to come back as the
        // exception caught below.
        ADD_FAILURE() << "an unknown message was answered";
    } catch (const toolkit::engine::MethodCallException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Not implemented: x"));
    }

    runTask(closeAllSecondaryWindows(m_windows));
    // Unlike the close click above, closing all destroys the window, which the QPointer shows by
    // turning null.
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(secLines(log).filter(QStringLiteral("failed")).isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(SecondaryWindowBootTest, TheHeaderMaximisesAndRestoresAndItsCloseActionHides)
{
    setUpMain(std::nullopt);
    const platform::WindowId id = openScratchPad();
    ASSERT_GT(id, 0);
    QWidget *window = windowOf(id);
    QWidget *header = appOf(id)->content()->findChild<QWidget *>(QStringLiteral("scratchPadHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->cursor().shape(), Qt::SizeAllCursor);

    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, 10));
    EXPECT_TRUE(waitUntil([&] { return window->isMaximized(); }));
    // The width is read again because the header may have grown with the maximised window, and the
    // point is still to be its middle.
    QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(header->width() / 2, 10));
    EXPECT_TRUE(waitUntil([&] { return !window->isMaximized(); }));

    auto *close = appOf(id)->content()->findChild<QAbstractButton *>(QStringLiteral("scratchPadClose"));
    ASSERT_NE(close, nullptr);
    close->click();
    // The raw window pointer may still be read here because the close action hides the window and
    // leaves the object alive.
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

TEST_F(SecondaryWindowBootTest, ArgumentsThatDoNotReadCloseTheWindowAndNeverBootTheMainWindow)
{
    setUpMain(std::nullopt);
    // Four ways to be unreadable: JSON that is not an object, text that is not JSON, no text at
    // all, and a well-formed object whose kind is not accepted.
    for (const char *argument : {"[1,2]", "not json", "", R"({"kind":"quick_capture"})"}) {
        SCOPED_TRACE(argument);
        toolkit::log::Capture log;
        // Goes to the plug-in wrapper directly, because ScratchPadWindow::open offers no way to
        // pass a broken argument.
        const platform::WindowId id =
            runTask(m_windows->createWindow(QString::fromUtf8(argument), true));
        track(id);
        QPointer<QWidget> window(windowOf(id));
        // A window that was gone before it could be looked up gives a null pointer too and counts
        // as closed.
        EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
        EXPECT_TRUE(log.contains(QStringLiteral("[SEC] probe failed: ")));
        EXPECT_FALSE(log.contains(QStringLiteral("[SEC] boot id=")));
    }
    // Checked once after the loop, so it covers all four arguments: a failed probe must not fall
    // back to the main boot.
    EXPECT_EQ(g_mainBoots, 0);
}

TEST_F(SecondaryWindowBootTest, TheMainWindowIsWindowZeroOrAnEngineWithoutThePlugin)
{
    const WindowRole main = runTask(probeWindowRole(&m_mainEngine));
    EXPECT_EQ(main.kind, WindowRoleKind::main);
    // This engine has no plug-in registered, so nothing can answer the probe, and that too has to
    // mean the main window and not a failed probe.
    Engine bare;
    EXPECT_EQ(runTask(probeWindowRole(&bare)).kind, WindowRoleKind::main);
}

TEST_F(SecondaryWindowBootTest, CloseAllWithoutSecondaryWindowsDoesNothingAndLogsNothing)
{
    setUpMain(std::nullopt);
    toolkit::log::Capture log;
    runTask(closeAllSecondaryWindows(m_windows));
    EXPECT_TRUE(secLines(log).isEmpty());
}

TEST_F(SecondaryWindowBootTest, OpenOrFocusBringsBackTheOpenScratchPadInsteadOfASecond)
{
    setUpMain(std::nullopt);
    const platform::WindowId id = openScratchPad();
    ASSERT_GT(id, 0);
    QWidget *window = windowOf(id);
    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));

    EXPECT_EQ(runTask(ScratchPadWindow::openOrFocus(m_windows)), id);
    EXPECT_TRUE(window->isVisible());
    // The main window is listed too, so 2 means the main window and one scratch pad; a second
    // scratch pad would make 3.
    EXPECT_EQ(runTask(m_windows->allWindows()).size(), 2u);
    const std::optional<platform::WindowListEntry> found =
        runTask(ScratchPadWindow::findExisting(m_windows));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->windowId, id);
}

TEST_F(SecondaryWindowBootTest, TheMainWindowsSignOutClosesTheSecondaryWindows)
{
    secondary_windows::registerModule();
    const Account ada = auth_testing::registerAndLogin(server().baseUrl(),
                                                       QStringLiteral("ada@example.test"));
    setUpMain(ada);
    // Gives the main container the window set that this test opens with, before the sign-out. The
    // test does not call closeAllSecondaryWindows itself, so the closing has to come from the
    // sign-out.
    m_main.notifier(windowSetProvider).use(m_windows);
    const platform::WindowId id = openScratchPad();
    ASSERT_GT(id, 0);
    QPointer<QWidget> window(windowOf(id));

    runTask(m_main.notifier(auth::authStateProvider).logout());

    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
}

// The same windows against a server with its test routes, whose replies a test can hold back.
class SecondaryWindowRequestTest : public SecondaryWindowBootTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // Switches on the /_test routes used below: respond, which answers with the status asked
        // for, and hits, which tells how often a key was requested.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"),
                                   QStringLiteral("1"));
        return options;
    }

    int hitCount(const QString &key)
    {
        // A plain client outside any window's session, so counting still works after the window
        // and its session have ended.
        api::HttpClient bare(api::BaseOptions{server().baseUrlText(), {}, {}, {}, {}});
        const api::ApiResponse hits = runTask(bare.get(QStringLiteral("/_test/hits?key=") + key));
        return hits.body()["hits"].get<int>();
    }
};

TEST_F(SecondaryWindowRequestTest, RequestsOfAClosedWindowEndWithItsSessionAndTouchNothingOfIt)
{
    const Account ada = auth_testing::registerAndLogin(server().baseUrl(),
                                                       QStringLiteral("ada@example.test"));
    setUpMain(ada);
    struct Case {
        const char *name;
        bool sentBeforeTheClose; // then answered 401 once the window has gone
        // The first request has reached the server before the close and counts 1; the second is
        // refused on the client's side and must leave the count at 0.
        int hits;
        const char *logged;
    };
    const Case cases[] = {
        {"a 401 landing after the close", true, 1,
         "[Session] reply of an ended session dropped: GET /_test/respond"},
        {"a request made after the close", false, 0,
         "[Session] request of an ended session refused: GET /_test/respond"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a window of its own, since the case before has closed its window.
        const platform::WindowId id = openScratchPad();
        ASSERT_GT(id, 0);
        QPointer<QWidget> window(windowOf(id));
        // Kept past the window, as a running save keeps the repository it writes through.
        const std::shared_ptr<api::HttpClient> client =
            appOf(id)->container().read(api::apiClientProvider);
        // Id128 writes 32 hex digits without braces or dashes, so the key fits into the query as
        // it is. A new key for each case keeps the hit counts apart.
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        const QString path = QStringLiteral("/_test/respond?status=401&key=") + key;
        std::optional<api_test::HeldReply> held;
        std::optional<QCoro::Task<api::ApiResponse>> asking;
        if (c.sentBeforeTheClose) {
            // The hold is set up before the request is sent, or the reply could arrive while the
            // window is still open.
            held.emplace(server().baseUrlText(), "GET", "/_test/respond");
            // A QCoro task starts running when it is made, so the request is on its way although
            // nothing awaits it yet.
            asking.emplace(client->get(path));
            // Makes sure the request is really under way before the close; otherwise this case
            // could turn into the second one, a request made after it.
            ASSERT_TRUE(held->waitUntilCaught());
        }

        runTask(closeAllSecondaryWindows(m_windows));
        ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));

        // Begins after the close, so the expected line must come from the late reply or the late
        // request and not from the closing.
        toolkit::log::Capture log;
        if (held)
            held->release();
        else
            asking.emplace(client->get(path));
        // The task can be moved but not copied, and awaiting it brings out the error it ended
        // with.
        const api::HttpError error = api_test::expectHttpError(std::move(*asking));
        // Even when the server did answer 401, the caller gets the session-ended error, because
        // the reply is dropped once the session is over.
        EXPECT_TRUE(error.isSessionEnded()) << error.toString().toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged)))
            << log.lines().join('\n').toStdString();
        EXPECT_EQ(hitCount(key), c.hits);
    }
}

} // namespace
