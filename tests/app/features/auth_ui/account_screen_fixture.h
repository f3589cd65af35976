/*
 * Starts a test server for each test and gives the test a state container, a preference store and
 * a window that act as the client. A test first calls configure(), which points the container at
 * the server and restores the authentication state. It then calls signIn() or signInWithGoogle(),
 * and after that showInWindow() with the screen under test. Widgets are reached by object name
 * through find() and click(), while toasts are collected in a list that toastShown() searches.
 * Teardown waits for running requests and destroys the window while the container that the screens
 * refer to still exists.
 */
#pragma once
// A signed-in client over a real server for the account screens: the authentication state with
// a memory keyring, the shared client, the toast unit, and a shown window to put screens in.

#include "app/core/sync/connectivity_service.h"
#include "app/core/sync/offline_queue_interceptor.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/features/auth/state/session_api_client.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "app/core/api/http_client.h"
#include "tests/support/event_loop.h"
#include "tests/support/outbox_reader.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace account_testing {

using toolkit::json::Json;

using testing_support::runTask;
using testing_support::waitUntil;

// Registration, login and the dialogs' current-password fields use this one value, so typing it
// into a dialog passes the server's check.
inline const QString kPassword = QStringLiteral("correct horse 42");

class AccountScreenTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("100000"));
        return options;
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal assertion in the base SetUp() returns from that function alone, so without this
        // check the setup would go on with no running server.
        if (HasFatalFailure())
            return;
        // The gates are reached through free functions and not through the container, so a new
        // fixture object does not clear them. They are reset here and again in TearDown().
        api::resetRequestGates();
        m_prefs = toolkit::prefs::PreferenceStore::open(m_prefsDir.filePath(QStringLiteral("p.json")));
        m_window = std::make_unique<QWidget>();
        // A layout constructed with a parent widget installs itself there and is owned by it, so
        // the pointer needs no keeping.
        new QVBoxLayout(m_window.get());
        m_window->layout()->setContentsMargins(0, 0, 0, 0);
        m_window->resize(900, 760);
    }

    void TearDown() override
    {
        // A request still on its way would leave its coroutine suspended for good.
        testing_support::waitUntil([] { return api::requestsInFlight() == 0; });
        // Destroying the window deletes the screens and dialogs inside it. Deferred deletes are
        // drained afterwards, so objects released by that step are gone before the server stops.
        m_window.reset();
        auth_testing::drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    // `offline`: writes that may wait are queued, as with no connection.
    void configure(bool offline = false)
    {
        auth::AuthEnvironment env;
        env.secureStore = m_store;
        // The address is copied into the closure, so it stays the same after a test calls
        // server().stop() and later requests fail against the old address.
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        m_container.notifier(auth::authEnvironmentProvider).set(std::move(env));
        // The empty deleter makes this a non-owning handle: m_prefs keeps ownership and must
        // outlive everything in the container that holds the handle.
        std::shared_ptr<toolkit::prefs::PreferenceStore> prefs(m_prefs.get(), [](auto *) {});
        m_container.notifier(core::sync::sharedPreferencesProvider).set(prefs);
        if (offline) {
            m_queue = std::make_shared<core::sync::OfflineQueueService>(*m_prefs);
            m_connectivity = std::make_shared<core::sync::ConnectivityService>(
                std::make_unique<auth_testing::NeverOnline>());
            m_connectivity->start();
            // The interceptor and the write adapter get the same m_queue, so a test can inspect a
            // queued write through m_queue->operations().
            auth::useSessionApiClient(m_container, [this](api::ApiClientDependencies &deps,
                                                           const toolkit::state::Ref &) {
                deps.offlineQueueInterceptor =
                    std::make_shared<core::sync::OfflineQueueInterceptor>(m_connectivity, m_queue);
                deps.offlineQueue = std::make_shared<core::sync::OfflineWriteQueueAdapter>(m_queue);
            });
        } else {
            auth::useSessionApiClient(m_container);
        }
        // The restore runs to its end here, after the environment and client are in place, so a
        // sign-in that follows starts from a settled state.
        runTask(m_container.notifier(auth::authStateProvider).restoreResult());
        // The subscription is kept in a member so that listening lasts as long as the fixture. An
        // empty optional means no toast is showing and adds nothing to the list.
        m_toasts = m_container.listen(feedback::currentToastProvider,
                                      [this](const auto *, const std::optional<feedback::ToastMessage> &t) {
                                          if (t)
                                              m_toastTexts << t->message();
                                      });
    }

    void signIn(const QString &email, const QString &name = QStringLiteral("Tester"))
    {
        const Json body = {{"email", email.toStdString()},
                           {"password", kPassword.toStdString()},
                           {"display_name", name.toStdString()}};
        // Registration goes straight to the server, outside the client under test, and the login
        // then goes through the controller. The server therefore holds two sessions for the
        // account.
        const auth_testing::PlainReply reply =
            runTask(auth_testing::postJson(server().baseUrl(), QStringLiteral("/auth/register"), body));
        // A failed assertion ends this helper but not the test that called it.
        ASSERT_EQ(reply.status, 201);
        ASSERT_TRUE(runTask(m_container.notifier(auth::authControllerProvider).login(email, kPassword)));
        ASSERT_TRUE(auth::isSignedIn(state()));
    }

    // A Google sign-in through the stand-in: the account has no password.
    void signInWithGoogle(const QString &email)
    {
        const auto repository = m_container.read(auth::authRepositoryProvider);
        const QString nonce = auth::makeClientNonce();
        const QUrl url(runTask(repository->startGoogleSignIn(nonce)));
        QUrl consent = url;
        QUrlQuery query(url);
        // The address and name are added to the query the server issued, whose existing parameters
        // must survive for the exchange to complete.
        query.addQueryItem(QStringLiteral("email"), email);
        query.addQueryItem(QStringLiteral("name"), QStringLiteral("Gia"));
        consent.setQuery(query);
        const QUrl back(runTask(redirectOf(consent)));
        const QUrlQuery backQuery(back);
        // The same nonce has to be given at the start and at completion, together with the code
        // and state taken from the redirect.
        const models::GoogleSignInResult result = runTask(repository->completeGoogleSignIn(
            nonce, backQuery.queryItemValue(QStringLiteral("code")),
            backQuery.queryItemValue(QStringLiteral("state"))));
        ASSERT_FALSE(result.user.hasPassword);
        runTask(m_container.notifier(auth::authStateProvider)
                    .setSession(result.accessToken, result.refreshToken, result.user));
        ASSERT_TRUE(auth::isSignedIn(state()));
    }

    static QCoro::Task<QString> redirectOf(QUrl url)
    {
        static QNetworkAccessManager *network = new QNetworkAccessManager(qApp);
        QNetworkRequest request(url);
        // Following the redirect automatically would hide the Location header, which carries the
        // code and state.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = network->get(request);
        co_await reply;
        reply->deleteLater();
        // The reply is still valid here because deleteLater() waits for the event loop. A missing
        // header gives an empty string.
        QString location = QString::fromUtf8(reply->rawHeader("Location"));
        co_return location;
    }

    // The user as the server holds it, read with this session's token.
    models::User serverUser()
    {
        return runTask(m_container.read(auth::userRepositoryProvider)->fetchCurrentUser());
    }

    void showInWindow(QWidget *widget)
    {
        // Adding the widget to the layout makes the window its parent and owner, so tests pass a
        // bare new and never delete it.
        m_window->layout()->addWidget(widget);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        // The search is recursive and returns the first match or null, so dialogs parented to the
        // window are found as well.
        return m_window->findChild<T *>(name);
    }

    // Clicks the named button once it is there (dialogs open over the window).
    bool click(const QString &name)
    {
        QPushButton *button = nullptr;
        // The lookup is repeated on each poll because a dialog may still be building its buttons.
        // A timeout returns false.
        if (!waitUntil([&] {
                button = find<QPushButton>(name);
                return button && button->isVisible() && button->isEnabled();
            }))
            return false;
        button->click();
        return true;
    }

    bool toastShown(const QString &text)
    {
        // The text must match in full. The list is never cleared, so a toast that has already
        // disappeared still counts.
        return waitUntil([&] { return m_toastTexts.contains(text); });
    }

    auth::AuthState state() { return m_container.read(auth::authStateProvider); }

    QTemporaryDir m_prefsDir;
    // Members are destroyed in reverse order, so the container goes before the preferences it
    // refers to without owning.
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    // Both this and m_connectivity stay null unless configure(true) was called.
    std::shared_ptr<core::sync::OfflineQueueService> m_queue;
    std::shared_ptr<core::sync::ConnectivityService> m_connectivity;
    toolkit::state::Container m_container;
    std::shared_ptr<auth_testing::MemorySecureStore> m_store =
        std::make_shared<auth_testing::MemorySecureStore>();
    toolkit::state::Subscription m_toasts;
    QStringList m_toastTexts;
    std::unique_ptr<QWidget> m_window;
};

} // namespace account_testing
