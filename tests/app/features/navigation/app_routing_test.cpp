// The real router, redirects and pages over the real authentication state, the onboarding
// controller and a server on loopback.
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/navigation/ui/task_view_placeholder.h"
#include "app/features/onboarding/onboarding_module.h"
#include "app/features/onboarding/state/onboarding_controller.h"
#include "app/features/onboarding/ui/welcome_content.h"
#include "app/core/api/api_error.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/api/http_client.h"
#include "app/core/api/interceptor.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/router/router.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::prefs::PreferenceStore;

namespace {

// Used to register as well as to log in. It has to equal the password registerAndLogin gives its
// accounts, because one test signs in that way with an account made there.
const QString kPassword = QStringLiteral("correct horse 42");

// Counts the writes of the server preferences.
class PreferenceWrites final : public api::Interceptor {
public:
    int puts = 0;
    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        // Counted as the request goes out, so a PUT that later fails counts too. The request is
        // passed on unchanged.
        if (request.method == QLatin1String("PUT") && request.path.contains(QStringLiteral("/users/me/preferences")))
            ++puts;
        co_return api::RequestStep::next(request);
    }
};

class AppRoutingTest : public testing_support::ServerTest {
protected:
    // The order matters: the base starts the server whose address is used below, and the
    // environment and both wirings are in place before a test first asks for the router.
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        api::resetRequestGates();
        ASSERT_TRUE(m_dir.isValid());
        m_prefs = std::make_unique<PreferenceStore>(m_dir.filePath(QStringLiteral("prefs.json")));
        onboarding::registerModule();
        auth::AuthEnvironment env;
        env.secureStore = m_store;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        m_container.notifier(auth::authEnvironmentProvider).set(std::move(env));
        // The counter takes the offline queue's slot in the client, so the client's requests pass
        // through it. The pointer is shared, which lets the test read the count while the client
        // holds it.
        auth::useSessionApiClient(m_container,
                                  [writes = m_writes](api::ApiClientDependencies &deps, const toolkit::state::Ref &) {
                                      deps.offlineQueueInterceptor = writes;
                                  });
        onboarding::OnboardingWiring wiring;
        wiring.watchAuth = [](const toolkit::state::Ref &ref) { return ref.watch(auth::authStateProvider); };
        wiring.readAuth = [](const toolkit::state::Ref &ref) { return ref.read(auth::authStateProvider); };
        wiring.sessionRestored = [](const toolkit::state::Ref &ref) {
            return ref.notifier(auth::authStateProvider).restoredFromStorage();
        };
        wiring.client = [](const toolkit::state::Ref &ref) { return ref.read(api::apiClientProvider); };
        // The wiring captures a bare pointer, so the store has to outlive the container that keeps
        // the wiring.
        PreferenceStore *prefs = m_prefs.get();
        wiring.store = [prefs](const toolkit::state::Ref &) -> PreferenceStore & { return *prefs; };
        m_container.notifier(onboarding::onboardingWiringProvider).set(std::move(wiring));
        // The callback does nothing; the subscription is there to keep the sign-in controller
        // watched from set-up until TearDown lets it go.
        m_form = m_container.listen(auth::authControllerProvider,
                                    [](const auth::AuthFormState *, const auth::AuthFormState &) {});
    }

    void TearDown() override
    {
        // A request still on its way would leave its coroutine suspended for good.
        testing_support::waitUntil([] { return api::requestsInFlight() == 0; });
        // The subscription goes first, then widgets waiting for deletion, then the request gates.
        // The server is stopped last, since the wait above needs it to answer requests still under
        // way.
        m_form = {};
        drainDeferredDeletes();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    toolkit::router::Router &router()
    {
        toolkit::router::Router *r = navigation::appRouter(m_container);
        // The first call shows the router and connects the recorder; later calls find it visible
        // and skip both, so a location isn't recorded twice. The starting location isn't in
        // m_visited, which holds changes from then on.
        if (!r->isVisible()) {
            r->resize(900, 700);
            r->show();
            QObject::connect(r, &toolkit::router::Router::locationChanged, r,
                             [this](const QString &location) { m_visited << location; });
        }
        return *r;
    }

    // Each poll finishes a running page transition before comparing, so the current page can be
    // examined once this returns true. It gives false on a timeout, and callers assert on it.
    bool endsOn(const QString &location)
    {
        return waitUntil([&] {
            router().finishTransition();
            return router().location() == location;
        });
    }

    // Runs until the stored session has been looked up. Until then the router stays on the start
    // page, as the first test checks.
    void restore() { runTask(m_container.notifier(auth::authStateProvider).restoreResult()); }

    void login(const QString &email)
    {
        // A failed assertion here ends this helper alone. The test carries on and stops at its
        // next endsOn.
        ASSERT_TRUE(runTask(m_container.notifier(auth::authControllerProvider).login(email, kPassword)));
    }

    // Marks onboarding as finished the way another device would: with the account's own token and
    // a client of its own that has no interceptors, so the write isn't counted in m_writes.
    void putServerFlag(const Account &who)
    {
        api::BaseOptions options;
        options.baseUrl = server().baseUrlText();
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + who.accessToken);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        api::HttpClient plain(options, {});
        runTask(plain.put(QStringLiteral("/users/me/preferences"), onboarding::completedBody()));
    }

    // Members are destroyed in reverse order, so the container goes before the store it points to,
    // and the store before the folder its file is in.
    QTemporaryDir m_dir;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<PreferenceWrites> m_writes = std::make_shared<PreferenceWrites>();
    toolkit::state::Container m_container;
    toolkit::state::Subscription m_form;
    QStringList m_visited;
};

} // namespace

TEST_F(AppRoutingTest, RestoredSessionGoesFromTheStartPageToToday)
{
    const Account who = registerAndLogin(server().baseUrl(), QStringLiteral("back@example.test"));
    const QString key = m_container.read(auth::secureStorageServiceProvider)->currentKey();
    // The session is stored under the key the app itself will look up, and before restore runs, so
    // it is found as if left by an earlier run.
    m_store->values[key] = QString::fromStdString(sessionBlob(who.accessToken, who.refreshToken, who.user).dump());
    EXPECT_EQ(router().location(), QStringLiteral("/"));
    ASSERT_NE(router().currentPage()->objectName(), QString());
    EXPECT_EQ(router().currentPage()->objectName(), QStringLiteral("startPlaceholder"));
    restore();
    ASSERT_TRUE(endsOn(QStringLiteral("/tasks/today")));
    // The account has no finished flag on the server, yet onboarding is skipped because the
    // session came from storage. The visited list also rules out a brief detour, which the final
    // location wouldn't show.
    EXPECT_FALSE(m_visited.contains(QStringLiteral("/onboarding")));
    EXPECT_NE(router().currentPage()->findChild<navigation::TitleList *>(QStringLiteral("taskViewTitles")),
              nullptr);
}

TEST_F(AppRoutingTest, NewAccountFinishesOnboardingOnceThenToday)
{
    // The store is empty here, so restoring ends signed out and the redirect leads to the login
    // page.
    restore();
    ASSERT_TRUE(endsOn(QStringLiteral("/login")));
    // Registering goes straight to the server, past the app's controller, so the app is still
    // signed out when login runs.
    const PlainReply registered = runTask(postJson(
        server().baseUrl(), QStringLiteral("/auth/register"),
        Json{{"email", "new@example.test"}, {"password", kPassword.toStdString()}, {"display_name", "New"}}));
    ASSERT_EQ(registered.status, 201);
    login(QStringLiteral("new@example.test"));
    ASSERT_TRUE(endsOn(QStringLiteral("/onboarding")));

    auto *button = router().currentPage()->findChild<QPushButton *>(QStringLiteral("welcomeButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Enter Varnoset"));
    // The second click arrives while the first may still be saving. It must cause neither a second
    // write nor a second move to today, which the two counts below check.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(endsOn(QStringLiteral("/tasks/today")));
    // Lets events still waiting run first, so a late second write or navigation would show in the
    // counts.
    testing_support::processEvents();
    EXPECT_EQ(m_writes->puts, 1);
    EXPECT_EQ(m_visited.count(QStringLiteral("/tasks/today")), 1);
}

TEST_F(AppRoutingTest, FinishedOnTheServerSkipsOnboardingAndSignOutLandsOnLogin)
{
    const Account who = registerAndLogin(server().baseUrl(), QStringLiteral("done@example.test"));
    // The flag is saved before the login, so it is already on the server when the app decides
    // between onboarding and today. Nothing is in the secure store, so the restore below leads to
    // login first.
    putServerFlag(who);
    restore();
    ASSERT_TRUE(endsOn(QStringLiteral("/login")));
    login(QStringLiteral("done@example.test"));
    ASSERT_TRUE(endsOn(QStringLiteral("/tasks/today")));
    EXPECT_FALSE(m_visited.contains(QStringLiteral("/onboarding")));

    // Signing out is tried from a page other than the one login led to, to show that the redirect
    // doesn't depend on being on today.
    router().go(QStringLiteral("/settings"));
    ASSERT_TRUE(endsOn(QStringLiteral("/settings")));
    runTask(m_container.notifier(auth::authStateProvider).logout());
    ASSERT_TRUE(endsOn(QStringLiteral("/login")));
}
