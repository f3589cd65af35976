// The "/login" and "/register" screens driven as a user would, over the real form controller,
// the real shared client and a real server on loopback.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/warning_banner.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/ui/hairline_divider.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/services/external_link.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/features/auth/state/server_notice.h"
#include "app/features/auth/state/session_api_client.h"
#include "app/features/auth/ui/auth_form_field.h"
#include "app/features/auth/ui/check_email_dialog.h"
#include "app/features/auth/ui/google_sign_in_section.h"
#include "app/components/settings/state/product_addresses.h"
#include "app/components/settings/ui/legal_links_line.h"
#include "app/features/auth/ui/register_screen.h"
#include "app/features/auth/ui/server_notice_view.h"
#include "app/features/auth/ui/sign_in_screen.h"
#include "auth_test_support.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/outbox_reader.h"
#include "tests/support/screen_shots.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/router/router.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace auth;
using namespace auth_testing;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

const QString kScreenPassword = QStringLiteral("correct horse 42");

class SignInScreensTest : public testing_support::ServerTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                                   QString::number(authRateLimit()));
        if (googleAvailable())
            options.environment.insert(QStringLiteral("VARNOSET_SERVER_GOOGLE_STAND_IN"), QStringLiteral("1"));
        return options;
    }
    virtual int authRateLimit() const { return 100000; }
    virtual bool googleAvailable() const { return false; }

    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        api::resetRequestGates();
        api::ApiConfig::resetToDefault();
        m_prefs = std::make_shared<toolkit::prefs::PreferenceStore>(m_prefsDir.filePath(QStringLiteral("prefs.json")));
        m_container.notifier(core::sync::sharedPreferencesProvider).set(m_prefs);
        AuthEnvironment env;
        env.secureStore = m_store;
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        env.legacyBaseUrl = QString();
        m_container.notifier(authEnvironmentProvider).set(std::move(env));
        useSessionApiClient(m_container);
        runTask(m_container.notifier(authStateProvider).restoreResult());
        m_forms = m_container.listen(authControllerProvider,
                                     [this](const AuthFormState *, const AuthFormState &next) {
                                         m_formLog.push_back(next);
                                     });
    }
    void TearDown() override
    {
        m_window.reset();
        m_forms = {};
        drainDeferredDeletes();
        api::ApiConfig::resetToDefault();
        api::resetRequestGates();
        ServerTest::TearDown();
    }

    template<typename Screen>
    Screen *show()
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        auto *screen = new Screen(m_container);
        layout->addWidget(screen);
        m_window->resize(900, 1000);
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return screen;
    }

    static void type(AuthFormField *field, const QString &text)
    {
        field->edit()->setFocus();
        field->edit()->clear();
        QTest::keyClicks(field->edit(), text);
    }
    static void pressEnter(AuthFormField *field) { QTest::keyClick(field->edit(), Qt::Key_Return); }

    void createAccount(const QString &email)
    {
        const Json body = {{"email", email.toStdString()},
                           {"password", kScreenPassword.toStdString()},
                           {"display_name", "Tester"}};
        ASSERT_EQ(runTask(postJson(server().baseUrl(), QStringLiteral("/auth/register"), body)).status, 201);
    }
    // The server's rows: how many accounts have the address, how many sessions they hold.
    int countRows(const char *sql, const QString &email)
    {
        sqlite3 *db = nullptr;
        const QByteArray path = (server().dataDir() + QStringLiteral("/varnoset.db")).toUtf8();
        int count = -1;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            sqlite3_stmt *query = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
                const QByteArray value = email.toUtf8();
                sqlite3_bind_text(query, 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
                if (sqlite3_step(query) == SQLITE_ROW)
                    count = sqlite3_column_int(query, 0);
            }
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return count;
    }
    int accounts(const QString &email) { return countRows("SELECT COUNT(*) FROM users WHERE email = ?", email); }
    int sessions(const QString &email)
    {
        return countRows("SELECT COUNT(*) FROM sessions JOIN users ON users.id = sessions.user_id "
                         "WHERE users.email = ?",
                         email);
    }
    [[nodiscard]] std::optional<feedback::ToastMessage> toast()
    {
        return m_container.read(feedback::currentToastProvider);
    }
    [[nodiscard]] AuthState state() { return m_container.read(authStateProvider); }

    // By object name: these views have no meta-object of their own for findChild to tell apart.
    static ServerNoticeView *noticeOf(QWidget *screen)
    {
        return static_cast<ServerNoticeView *>(screen->findChild<QWidget *>(QStringLiteral("serverNotice")));
    }
    static feedback::WarningBanner *bannerOf(QWidget *notice)
    {
        return static_cast<feedback::WarningBanner *>(notice->findChild<QWidget *>(QStringLiteral("warningBanner")));
    }
    static GoogleSignInSection *googleOf(QWidget *screen)
    {
        return static_cast<GoogleSignInSection *>(screen->findChild<QWidget *>(QStringLiteral("googleSignIn")));
    }

    // Before the container: its units hold the store.
    QTemporaryDir m_prefsDir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    toolkit::state::Container m_container;
    std::shared_ptr<MemorySecureStore> m_store = std::make_shared<MemorySecureStore>();
    toolkit::state::Subscription m_forms;
    std::vector<AuthFormState> m_formLog;
    std::unique_ptr<QWidget> m_window;
};

// ---- field rules on submit -------------------------------------------------------------------

struct RegistrationCase {
    const char *name;
    const char *email;
    const char *password;
    const char *confirmation;
    int field; // the field whose message shows
    const char *message;
};

class RegistrationRulesTest : public SignInScreensTest,
                              public ::testing::WithParamInterface<RegistrationCase> {};

TEST_P(RegistrationRulesTest, AFailedRuleShowsUnderItsFieldAndSendsNothing)
{
    const RegistrationCase &c = GetParam();
    RegisterScreen *screen = show<RegisterScreen>();
    type(screen->nameField(), QString::fromUtf8(c.name));
    type(screen->emailField(), QString::fromUtf8(c.email));
    type(screen->passwordField(), QString::fromUtf8(c.password));
    type(screen->confirmationField(), QString::fromUtf8(c.confirmation));
    // Nothing is checked before the submit.
    for (AuthFormField *field : screen->fields())
        EXPECT_FALSE(field->error());

    pressEnter(screen->confirmationField());

    for (int i = 0; i < int(screen->fields().size()); ++i)
        EXPECT_EQ(screen->fields()[i]->error(),
                  i == c.field ? std::optional<QString>(QString::fromUtf8(c.message)) : std::nullopt)
            << "field " << i;
    testing_support::processEvents();
    EXPECT_TRUE(m_formLog.empty()) << "the controller was called";
    EXPECT_EQ(accounts(QString::fromUtf8(c.email).trimmed()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationRulesTest,
    ::testing::Values(
        RegistrationCase{"Ada", "ada@example.test", "correct horse 42", "correct horse 43", 3,
                         "Passwords do not match"},
        // Compared as typed: a trailing blank makes another password.
        RegistrationCase{"Ada", "ada@example.test", "correct horse 42", "correct horse 42 ", 3,
                         "Passwords do not match"},
        RegistrationCase{"A", "ada@example.test", "correct horse 42", "correct horse 42", 0,
                         "Name must be at least 2 characters"},
        RegistrationCase{"Ada", " ada@example.test", "correct horse 42", "correct horse 42", 1,
                         "Enter a valid email address"},
        RegistrationCase{"Ada", "ada@example.test", "horsesonly", "horsesonly", 2,
                         "Password must include at least one number"}));

TEST_F(SignInScreensTest, SignInHoldsTheTypedEmailToTheRuleWhileTheResetRequestTrimsIt)
{
    createAccount(QStringLiteral("a@b.c"));
    SignInScreen *screen = show<SignInScreen>();
    type(screen->emailField(), QStringLiteral(" a@b.c"));
    type(screen->passwordField(), kScreenPassword);

    screen->mainButton()->click();
    EXPECT_EQ(screen->emailField()->error(), QStringLiteral("Enter a valid email address"));
    EXPECT_FALSE(screen->passwordField()->error());
    testing_support::processEvents();
    EXPECT_TRUE(m_formLog.empty());
    EXPECT_EQ(state().status, AuthStatus::unauthenticated);

    screen->forgotButton()->click();
    ASSERT_TRUE(waitUntil([&] { return overlay::OverlayStack::existing(screen) &&
                                       overlay::OverlayStack::existing(screen)->top(); }));
    const auto *text = m_window->findChild<QLabel *>(QStringLiteral("checkEmailText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), checkEmailText(QStringLiteral("a@b.c")));
    const Json mails = testing_support::outboxMails(server(), QStringLiteral("a@b.c"));
    ASSERT_EQ(mails.size(), 1u) << mails;
    EXPECT_EQ(mails[0]["kind"], "password_reset");
}

TEST_F(SignInScreensTest, ResetRequestWithAnEmptyEmailOnlyWarns)
{
    SignInScreen *screen = show<SignInScreen>();
    type(screen->emailField(), QStringLiteral("   "));
    screen->forgotButton()->click();
    ASSERT_TRUE(toast().has_value());
    EXPECT_EQ(toast()->message(), kEnterEmailFirstText);
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::warning);
    EXPECT_EQ(overlay::OverlayStack::existing(screen), nullptr);
    EXPECT_TRUE(testing_support::outboxMails(server()).empty());
}

TEST_F(SignInScreensTest, EyeButtonShowsAndHidesThePassword)
{
    SignInScreen *screen = show<SignInScreen>();
    AuthFormField *password = screen->passwordField();
    ASSERT_NE(password->eyeAction(), nullptr);
    EXPECT_EQ(password->eyeAction()->toolTip(), kShowHidePasswordTip);
    EXPECT_TRUE(password->isTextHidden());
    password->eyeAction()->trigger();
    EXPECT_FALSE(password->isTextHidden());
    password->eyeAction()->trigger();
    EXPECT_TRUE(password->isTextHidden());
    EXPECT_EQ(screen->emailField()->eyeAction(), nullptr);
}

// ---- one request per submit ------------------------------------------------------------------

TEST_F(SignInScreensTest, EnterWhileSigningInSendsOneRequestAndShowsNoSecondError)
{
    const QString email = QStringLiteral("ada@example.test");
    createAccount(email);
    SignInScreen *screen = show<SignInScreen>();
    type(screen->emailField(), email);
    type(screen->passwordField(), kScreenPassword);
    // Enter in the e-mail field moves on; in the password field it submits.
    pressEnter(screen->emailField());
    EXPECT_TRUE(m_formLog.empty());
    EXPECT_TRUE(screen->passwordField()->edit()->hasFocus());

    {
        api_test::HeldReply held(server().baseUrlText(), "POST", "/auth/login");
        pressEnter(screen->passwordField());
        ASSERT_TRUE(held.waitUntilCaught());
        EXPECT_FALSE(screen->mainButton()->isEnabled());
        EXPECT_TRUE(screen->mainButton()->text().isEmpty()) << "the spinner stands in for the label";
        pressEnter(screen->passwordField());
        screen->mainButton()->click(); // disabled: ignored
    }
    ASSERT_TRUE(waitUntil([&] { return isSignedIn(state()); }));
    testing_support::processEvents();
    EXPECT_EQ(sessions(email), 2) << "one from the sign-up, one from the sign-in";
    EXPECT_FALSE(screen->errorBox()->isVisible());
    EXPECT_TRUE(screen->mainButton()->isEnabled());
}

TEST_F(SignInScreensTest, EnterWhileRegisteringSendsOneRequestAndShowsNoSecondError)
{
    const QString email = QStringLiteral("ada@example.test");
    RegisterScreen *screen = show<RegisterScreen>();
    type(screen->nameField(), QStringLiteral("Ada"));
    type(screen->emailField(), email);
    type(screen->passwordField(), kScreenPassword);
    type(screen->confirmationField(), kScreenPassword);
    {
        api_test::HeldReply held(server().baseUrlText(), "POST", "/auth/register");
        pressEnter(screen->confirmationField());
        ASSERT_TRUE(held.waitUntilCaught());
        // A second registration would meet "already exists" and show it.
        pressEnter(screen->confirmationField());
    }
    ASSERT_TRUE(waitUntil([&] { return isSignedIn(state()); }));
    testing_support::processEvents();
    EXPECT_EQ(accounts(email), 1);
    EXPECT_EQ(sessions(email), 1) << "the registration's own; no second sign-in";
    EXPECT_FALSE(screen->errorBox()->isVisible());
    // New accounts are not verified yet.
    ASSERT_TRUE(toast().has_value());
    EXPECT_EQ(toast()->message(), kSignedInUnverifiedText);
}

TEST_F(SignInScreensTest, RefusedSignInShowsTheServerMessageInTheErrorBox)
{
    createAccount(QStringLiteral("ada@example.test"));
    SignInScreen *screen = show<SignInScreen>();
    type(screen->emailField(), QStringLiteral("ada@example.test"));
    type(screen->passwordField(), QStringLiteral("wrong horse 1"));
    pressEnter(screen->passwordField());
    ASSERT_TRUE(waitUntil([&] { return screen->errorBox()->isVisible(); }));
    EXPECT_EQ(screen->errorBox()->message(), QStringLiteral("Invalid email or password."));
    EXPECT_TRUE(screen->mainButton()->isEnabled());
}

// One attempt allowed: a sign-in after the registration would be refused.
class RegistrationWithoutSignInTest : public SignInScreensTest {
protected:
    int authRateLimit() const override { return 1; }
};

TEST_F(RegistrationWithoutSignInTest, TheRegistrationItselfSignsIn)
{
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    auto *router = new toolkit::router::Router(
        {toolkit::router::Route::page(toolkit::router::RoutePattern(QStringLiteral("/register")),
                                      toolkit::router::PageKind::instant,
                                      [this](const auto &) { return new RegisterScreen(m_container); }),
         toolkit::router::Route::page(toolkit::router::RoutePattern(QStringLiteral("/login")),
                                      toolkit::router::PageKind::instant,
                                      [this](const auto &) { return new SignInScreen(m_container); })},
        {QStringLiteral("/register")});
    layout->addWidget(router);
    router->start();
    m_window->show();
    auto *screen = dynamic_cast<RegisterScreen *>(router->currentPage());
    ASSERT_NE(screen, nullptr);
    type(screen->nameField(), QStringLiteral("Ada"));
    type(screen->emailField(), QStringLiteral("ada@example.test"));
    type(screen->passwordField(), kScreenPassword);
    type(screen->confirmationField(), kScreenPassword);
    screen->mainButton()->click();

    ASSERT_TRUE(waitUntil([&] { return isSignedIn(state()); }));
    testing_support::processEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/register")) << "not sent to sign in";
    ASSERT_TRUE(toast().has_value());
    EXPECT_EQ(toast()->message(), kSignedInUnverifiedText);
    EXPECT_EQ(m_container.read(authControllerProvider), AuthFormState());
}

// ---- the custom-server notice ----------------------------------------------------------------

TEST_F(SignInScreensTest, StoredServerUrlShowsTheNoticeAndItsResetRemovesTheKey)
{
    SignInScreen *plain = show<SignInScreen>();
    EXPECT_FALSE(noticeOf(plain)->isVisible()) << "the built-in server";

    m_prefs->setString(QStringLiteral("server_url"), server().baseUrlText());
    api::ApiConfig::initialize(*m_prefs);
    m_container.invalidate(serverNoticeProvider);
    const auto clientBefore = m_container.read(api::apiClientProvider);
    SignInScreen *screen = show<SignInScreen>();
    ServerNoticeView *notice = noticeOf(screen);
    ASSERT_TRUE(notice->isVisible());
    auto *banner = bannerOf(notice);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), QStringLiteral("Custom server, 127.0.0.1:%1").arg(server().port()));
    ASSERT_NE(notice->resetButton(), nullptr);
    EXPECT_EQ(notice->resetButton()->accessibleName(), kResetServerTip);

    notice->resetButton()->activate();

    EXPECT_FALSE(notice->isVisible()) << "hidden at once";
    EXPECT_FALSE(m_prefs->contains(QStringLiteral("server_url")));
    EXPECT_EQ(api::ApiConfig::baseUrl(), api::ApiConfig::defaultBaseUrl());
    EXPECT_NE(m_container.read(api::apiClientProvider), clientBefore) << "the shared client is built again";
    drainDeferredDeletes();
    EXPECT_EQ(bannerOf(notice), nullptr);
}

// ---- the legal line ---------------------------------------------------------------------------

TEST_F(SignInScreensTest, LegalLinksOpenTheSitePagesAndSayWhenTheyCannot)
{
    QList<QUrl> opened;
    bool opens = true;
    services::UrlLauncherOverride launcher([&](const QUrl &url) {
        opened.append(url);
        return opens;
    });
    RegisterScreen *screen = show<RegisterScreen>();
    screen->legalLine()->openLink(settings::ProductPage::terms);
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0], settings::productPageUrl(settings::ProductPage::terms));
    EXPECT_EQ(opened[0].path(), QStringLiteral("/terms.html"));
    EXPECT_FALSE(toast().has_value());

    opens = false;
    screen->legalLine()->openLink(settings::ProductPage::privacy);
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(opened.last().path(), QStringLiteral("/privacy.html"));
    EXPECT_EQ(toast()->message(), QStringLiteral("Could not open that link."));
}

// ---- the Google block ---------------------------------------------------------------------------

TEST_F(SignInScreensTest, GoogleBlockIsAbsentWhileTheServerOffersNone)
{
    SignInScreen *screen = show<SignInScreen>();
    auto *section = googleOf(screen);
    ASSERT_NE(section, nullptr);
    // Give the availability check its time.
    testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(section->isVisible());
}

class GoogleBlockTest : public SignInScreensTest {
protected:
    bool googleAvailable() const override { return true; }
};

TEST_F(GoogleBlockTest, StartWaitsForTheBrowserAndCancelEndsIt)
{
    QList<QUrl> opened;
    m_container.overrideValue(urlOpenerProvider, UrlOpener([&opened](QUrl url) -> QCoro::Task<bool> {
        opened.append(url);
        co_return true;
    }));
    RegisterScreen *screen = show<RegisterScreen>();
    auto *section = googleOf(screen);
    ASSERT_TRUE(waitUntil([&] { return section->isVisible(); }));
    auto *waiting = section->findChild<QWidget *>(QStringLiteral("googleWaitingText"));
    EXPECT_FALSE(waiting->isVisible());

    section->button()->click();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_TRUE(waiting->isVisible());
    EXPECT_FALSE(section->button()->isEnabled());

    section->findChild<QPushButton *>(QStringLiteral("googleCancel"))->click();
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_TRUE(section->button()->isEnabled());
    EXPECT_FALSE(section->findChild<QWidget *>(QStringLiteral("googleError"))->isVisible());
}

TEST_F(GoogleBlockTest, TheOrDividerLinesShowInBothThemes)
{
    for (const auto &[name, theme] :
         {std::pair{"light", &theme::buildLightTheme()}, std::pair{"dark", &theme::buildDarkTheme()}}) {
        SCOPED_TRACE(name);
        SignInScreen *screen = show<SignInScreen>();
        theme::applyTheme(m_window.get(), std::make_shared<const theme::Theme>(*theme));
        auto *section = googleOf(screen);
        ASSERT_TRUE(waitUntil([&] { return section->isVisible(); }));
        const QList<structure::HairlineDivider *> lines = section->findChildren<structure::HairlineDivider *>();
        ASSERT_EQ(lines.size(), 2);
        const QImage shot = m_window->grab().toImage();
        for (structure::HairlineDivider *line : lines) {
            const QPoint middle = line->mapTo(m_window.get(), QPoint(line->width() / 2, 0));
            const QColor drawn = shot.pixelColor(middle);
            const QColor around = shot.pixelColor(middle - QPoint(0, 3));
            const int contrast = std::abs(qGray(drawn.rgb()) - qGray(around.rgb()));
            EXPECT_GE(contrast, 12) << drawn.name().toStdString() << " on " << around.name().toStdString();
        }
    }
}

// ---- renders ----------------------------------------------------------------------------------

TEST_F(SignInScreensTest, RendersTheSignInScreen)
{
    screen_shots::renderInBothThemes(QStringLiteral("auth_sign_in"), {960, 900}, [this](QWidget *window) {
        auto *screen = new SignInScreen(m_container);
        window->layout()->addWidget(screen);
        screen->passwordField()->setError(QStringLiteral("Enter your password"));
        QTest::keyClicks(screen->emailField()->edit(), QStringLiteral("ada@example.test"));
    });
}

TEST_F(GoogleBlockTest, RendersTheRegistrationScreenWithTheNoticeAndTheGoogleBlock)
{
    api::ApiConfig::setBaseUrl(QStringLiteral("https://tasks.example.org:8443"));
    screen_shots::renderInBothThemes(
        QStringLiteral("auth_register"), {960, 1240},
        [this](QWidget *window) {
            m_container.invalidate(serverNoticeProvider);
            window->layout()->addWidget(new RegisterScreen(m_container));
        },
        [] { testing_support::waitUntil([] { return false; }, std::chrono::milliseconds(400)); });
}

} // namespace

namespace {

struct SitePageCase {
    const char *server;
    const char *path;
    const char *expected;
};

class SitePageUrlTest : public ::testing::TestWithParam<SitePageCase> {
protected:
    void TearDown() override { api::ApiConfig::resetToDefault(); }
};

// Without a site address of the build's own, the pages are the server's, at its origin.
TEST_P(SitePageUrlTest, LegalPagesLiveAtTheServersOrigin)
{
    const SitePageCase &c = GetParam();
    api::ApiConfig::setBaseUrl(QString::fromUtf8(c.server));
    EXPECT_EQ(settings::sitePageUrl(QString::fromUtf8(c.path)).toString(), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SitePageUrlTest,
    ::testing::Values(SitePageCase{"http://127.0.0.1:8787", "/terms.html", "http://127.0.0.1:8787/terms.html"},
                      SitePageCase{"https://tasks.example.org:8443/api/", "/privacy.html",
                                   "https://tasks.example.org:8443/privacy.html"},
                      SitePageCase{"https://user:secret@Tasks.Example.org/", "/terms.html",
                                   "https://tasks.example.org/terms.html"}));

} // namespace
