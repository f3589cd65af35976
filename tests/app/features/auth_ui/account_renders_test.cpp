// The account screens and every dialog variant rendered light and dark to build/screens.

#include "account_screen_fixture.h"

#include "app/features/auth/auth_module.h"
#include "app/features/auth/ui/account_dialogs.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "app/features/settings/ui/settings_screen.h"
#include "tests/support/screen_shots.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace account_testing;

namespace {

// The outcome here is mainly pictures to look at. The tests bring the server and the account into
// a state, build the screen or dialog for it and let it settle, so the order of steps within a
// test decides what each picture shows.
class AccountRendersTest : public AccountScreenTest {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    // The build callback puts a new screen into the window it is given, and settle can wait for a
    // particular state before the picture is taken.
    void render(const QString &name, QSize size, const std::function<void(QWidget *)> &build,
                const std::function<void()> &settle = {})
    {
        screen_shots::renderInBothThemes(name, size, build, [settle] {
            // Most callers pass no settle step, and calling an empty std::function would throw.
            if (settle)
                settle();
            // Comes on top of the settle step and gives loading and animations time to finish;
            // nothing checks that they have.
            QTest::qWait(700);
        });
    }

    void renderDialog(const QString &name, const std::function<void(QWidget *)> &open,
                      const std::function<void(QWidget *)> &then = {})
    {
        render(name, QSize(560, 620), [&](QWidget *window) {
            // Gives the window some content of its own for the dialog to open over.
            window->layout()->addWidget(new QWidget(window));
            // The opening call has to return while the dialog is still up, because the step after
            // it works on the open dialog.
            open(window);
            if (then) {
                // Lets the dialog finish opening before its fields and buttons are used.
                QTest::qWait(400);
                then(window);
            }
        });
    }

    // Tells the test server to keep matching requests waiting. The call runs to its end here, so
    // the hold is in place before a screen sends its request. The key is the one release() names.
    void hold(const QString &method, const QString &path)
    {
        runTask(auth_testing::postJson(server().baseUrl(), QStringLiteral("/_test/hold"),
                                       Json{{"key", "r"}, {"method", method.toStdString()},
                                            {"path", path.toStdString()}}));
    }
    void release()
    {
        runTask(auth_testing::postJson(server().baseUrl(), QStringLiteral("/_test/release"),
                                       Json{{"key", "r"}}));
    }
};

TEST_F(AccountRendersTest, ProfileAndSessions)
{
    configure();
    signIn(QStringLiteral("ann.lee@example.test"), QStringLiteral("Ann Lee Smith"));
    render(QStringLiteral("account_profile"), QSize(900, 860),
           [&](QWidget *window) { window->layout()->addWidget(new auth::ProfileScreen(m_container, window)); });
    render(QStringLiteral("account_sessions_list"), QSize(900, 560),
           [&](QWidget *window) { window->layout()->addWidget(new auth::SessionsScreen(m_container, window)); });

    // With the answer held back, the screen stays in its loading state for the picture.
    hold(QStringLiteral("GET"), QStringLiteral("/users/me/sessions"));
    render(QStringLiteral("account_sessions_loading"), QSize(900, 560),
           [&](QWidget *window) { window->layout()->addWidget(new auth::SessionsScreen(m_container, window)); });
    // Released twice, in step with the light and the dark render, each of which loads the list.
    release();
    release();

    const QString access = *state().accessToken;
    // Has to follow the picture of the filled list, as it takes away the sessions shown there.
    runTask(m_container.notifier(auth::accountActionsProvider).revokeAllSessions());
    render(QStringLiteral("account_sessions_empty"), QSize(900, 560),
           [&](QWidget *window) { window->layout()->addWidget(new auth::SessionsScreen(m_container, window)); });
    (void)access;

    // Comes last in this test because nothing can be loaded from the server afterwards.
    server().stop();
    // Set anew by each build, and turned to null by Qt once the screen is destroyed, which is why
    // the wait tests the pointer before using it.
    QPointer<auth::SessionsScreen> failing;
    render(
        QStringLiteral("account_sessions_error"), QSize(900, 560),
        [&](QWidget *window) {
            failing = new auth::SessionsScreen(m_container, window);
            window->layout()->addWidget(failing);
        },
        [&] {
            // The error appears only once the failed request has been given up, which may take
            // longer than the fixed wait in render(), so the state itself is awaited.
            EXPECT_TRUE(waitUntil([&] { return failing && failing->shown() == auth::SessionsScreen::Shown::error; },
                                  std::chrono::seconds(30)));
        });
}

TEST_F(AccountRendersTest, DialogsOfAnAccountWithAPassword)
{
    configure();
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    renderDialog(QStringLiteral("account_dialog_photo"), [&](QWidget *w) {
        (void)auth::openAvatarUrlDialog(w, QStringLiteral("https://example.com/me.jpg"));
    });
    renderDialog(QStringLiteral("account_dialog_email"),
                 [&](QWidget *w) { (void)auth::openChangeEmailDialog(w, m_container); });
    renderDialog(QStringLiteral("account_dialog_email_refused"),
                 [&](QWidget *w) { (void)auth::openChangeEmailDialog(w, m_container); },
                 [&](QWidget *w) {
                     // An address without a dot in its domain brings up the refusal when saved.
                     // The object names must match those in the dialog, since the found widgets
                     // are used directly.
                     w->findChild<QLineEdit *>(QStringLiteral("newEmailEdit"))->setText(QStringLiteral("a@b"));
                     w->findChild<QPushButton *>(QStringLiteral("emailSave"))->click();
                 });
    renderDialog(QStringLiteral("account_dialog_password"),
                 [&](QWidget *w) { (void)auth::openChangePasswordDialog(w, m_container); });
    renderDialog(QStringLiteral("account_dialog_delete_password"),
                 [&](QWidget *w) { (void)auth::openDeleteAccountDialog(w, m_container); });
    // The section as the settings page heads and places it.
    auth::registerModule();
    // Shows the whole settings page and not the section alone, so the heading and the spacing are
    // the page's own.
    render(QStringLiteral("account_settings_section"), QSize(560, 420), [&](QWidget *window) {
        window->layout()->addWidget(new settings::SettingsScreen(m_container, window));
    });
}

TEST_F(AccountRendersTest, DialogsOfAnAccountWithoutAPassword)
{
    configure();
    // An account made this way has no password, so the same opening functions as in the test above
    // lead to other dialogs.
    signInWithGoogle(QStringLiteral("gia@example.test"));
    // Changing the email needs a password first, so this call shows the request to set one.
    renderDialog(QStringLiteral("account_dialog_set_password_first"),
                 [&](QWidget *w) { (void)auth::openChangeEmailDialog(w, m_container); });
    renderDialog(QStringLiteral("account_dialog_set_password"),
                 [&](QWidget *w) { (void)auth::openChangePasswordDialog(w, m_container); });
    renderDialog(QStringLiteral("account_dialog_set_password_sent"),
                 [&](QWidget *w) { (void)auth::openChangePasswordDialog(w, m_container); },
                 [&](QWidget *w) {
                     w->findChild<QPushButton *>(QStringLiteral("setPasswordSend"))->click();
                     // The click sends a request; the wait lets the answer arrive so that the
                     // picture shows the dialog after sending.
                     QTest::qWait(600);
                 });
    // Without a password to ask for, deletion is confirmed by a code. This picture shows the
    // dialog before the code is requested, the next one after.
    renderDialog(QStringLiteral("account_dialog_delete_code"),
                 [&](QWidget *w) { (void)auth::openDeleteAccountDialog(w, m_container); });
    renderDialog(QStringLiteral("account_dialog_delete_code_sent"),
                 [&](QWidget *w) { (void)auth::openDeleteAccountDialog(w, m_container); },
                 [&](QWidget *w) {
                     w->findChild<QPushButton *>(QStringLiteral("sendCode"))->click();
                     QTest::qWait(600);
                 });
}

} // namespace
