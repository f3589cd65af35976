// The profile screen, the active sessions screen and the account dialogs driven as a user
// would, against a real server on loopback.

#include "account_screen_fixture.h"

#include "app/features/auth/state/profile_actions.h"
#include "app/features/auth/ui/account_dialogs.h"
#include "app/features/auth/ui/account_settings_section.h"
#include "app/features/auth/ui/avatar_image.h"
#include "app/features/auth/ui/profile_avatar.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/support/picture_host.h"

#include <QBuffer>
#include "app/core/api/api_client_units.h"
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace account_testing;
using auth::ProfileScreen;
using auth::SessionsScreen;

namespace {

// Replaces the whole content of the field. A null field fails the test but ends only this helper,
// so the caller carries on.
void type(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
}

// ---- profile ---------------------------------------------------------------------------------

TEST_F(AccountScreenTest, ProfileRenameSkipsBlankAndUnchangedNamesAndSavesANewOne)
{
    configure();
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann Lee Smith"));
    auto *screen = new ProfileScreen(m_container);
    showInWindow(screen);
    // The initials come from the first and last words: "Ann Lee Smith" gives "AS" with the middle
    // word left out, and the single word "Ada" further down gives "A".
    EXPECT_EQ(find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->initials(), QStringLiteral("AS"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("displayNameButton"))->text(), QStringLiteral("Ann Lee Smith"));
    EXPECT_TRUE(find(QStringLiteral("verifyEmailBanner"))->isVisible());

    screen->startEditing();
    type(find<QLineEdit>(QStringLiteral("displayNameEdit")), QStringLiteral("   "));
    // No event loop runs between this call and the checks, so they see what the screen decided on
    // the spot, before a reply could arrive.
    screen->saveDisplayName();
    EXPECT_TRUE(screen->isEditing()) << "a blank name sends nothing and keeps the field open";
    EXPECT_FALSE(screen->isSaving());

    // With its outer spaces trimmed this equals the current name, so it counts as unchanged.
    type(find<QLineEdit>(QStringLiteral("displayNameEdit")), QStringLiteral(" Ann Lee Smith "));
    screen->saveDisplayName();
    EXPECT_FALSE(screen->isEditing()) << "the unchanged name closes without a request";
    EXPECT_FALSE(screen->isSaving());

    screen->startEditing();
    type(find<QLineEdit>(QStringLiteral("displayNameEdit")), QStringLiteral("  Ada  "));
    // This save goes through the Return key, not a direct call, which covers the field's own
    // wiring. The saving flag must already be set when the key press returns.
    QTest::keyClick(find<QLineEdit>(QStringLiteral("displayNameEdit")), Qt::Key_Return);
    EXPECT_TRUE(screen->isSaving());
    ASSERT_TRUE(waitUntil([&] { return !screen->isSaving(); }));
    EXPECT_FALSE(screen->isEditing());
    // The new name has to reach three places: the server's record, the local authentication state
    // and the button on the screen. The spaces around "  Ada  " must be gone in each.
    EXPECT_EQ(serverUser().displayName, QStringLiteral("Ada"));
    EXPECT_EQ(state().user->displayName, QStringLiteral("Ada"));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("displayNameButton"))->text(), QStringLiteral("Ada"));
    EXPECT_EQ(find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->initials(), QStringLiteral("A"));
}

TEST_F(AccountScreenTest, ProfileRenameOfflineIsQueuedAndKeepsTheOldName)
{
    configure(true);
    // Sign-in still completes in offline mode, because login is not among the writes that get
    // queued.
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    auto *screen = new ProfileScreen(m_container);
    showInWindow(screen);
    screen->startEditing();
    type(find<QLineEdit>(QStringLiteral("displayNameEdit")), QStringLiteral("Annie"));
    screen->saveDisplayName();
    EXPECT_TRUE(toastShown(QStringLiteral("Saved offline. Will sync when connected.")));
    ASSERT_TRUE(waitUntil([&] { return !screen->isSaving(); }));
    // A queued rename is not yet a saved one, so the field stays open and both the button and the
    // state keep "Ann".
    EXPECT_TRUE(screen->isEditing());
    EXPECT_EQ(find<QPushButton>(QStringLiteral("displayNameButton"))->text(), QStringLiteral("Ann"));
    EXPECT_EQ(state().user->displayName, QStringLiteral("Ann"));
    // Exactly one operation is waiting: the rename was stored once and nothing else from the
    // sign-in was queued.
    EXPECT_EQ(m_queue->operations().size(), 1);
}

TEST_F(AccountScreenTest, PhotoDialogClearSendsTheEmptyAddressAndSaveSendsEvenUnchanged)
{
    configure();
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    // The address is set through the actions before the screen exists, so the dialog opens with a
    // value to leave unchanged. Names under .invalid never resolve, so no picture can load from
    // it.
    runTask(m_container.notifier(auth::profileActionsProvider)
                .updateAvatarUrl(QStringLiteral("https://example.invalid/me.png")));
    showInWindow(new ProfileScreen(m_container));
    // Taken after the address was set, so a later change of updatedAt can come from the dialog's
    // save and not from that earlier update.
    const models::User before = serverUser();

    find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->click();
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("imageUrlEdit")) != nullptr; }));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("imageUrlEdit"))->text(), QStringLiteral("https://example.invalid/me.png"));
    ASSERT_TRUE(click(QStringLiteral("avatarSave")));
    // Saving the same address leaves avatarUrl as it was, which makes the timestamp the visible
    // proof that a request arrived. Each poll asks the server again.
    ASSERT_TRUE(waitUntil([&] { return serverUser().updatedAt != before.updatedAt; }))
        << "an unchanged address is still sent";

    // The first dialog must be gone before the second opens. Otherwise the lookup by name could
    // find a button of the closing dialog.
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("imageUrlEdit")) == nullptr; }));
    find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->click();
    ASSERT_TRUE(click(QStringLiteral("avatarClear")));
    // Clearing must end as no value at all on the server, not as an empty string. The local state
    // follows once the reply is handled, so it gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return !serverUser().avatarUrl.has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !state().user->avatarUrl.has_value(); }));
    EXPECT_FALSE(find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->hasImage());
    EXPECT_EQ(find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->initials(), QStringLiteral("A"));
}

TEST(AvatarImage, OnlyHttpAndHttpsAreFetchedAndBigOrBrokenImagesAreRefused)
{
    struct Case {
        const char *url;
        bool fetched;
    };
    // The table covers both accepted schemes, local files with and without slashes, inline data,
    // other schemes, an https address that has no host, and the empty string.
    const Case cases[] = {
        {"https://example.com/a.png", true},   {"http://example.com/a.png", true},
        {"file:///etc/passwd", false},         {"file:photo.png", false},
        {"data:image/png;base64,AAAA", false}, {"ftp://example.com/a.png", false},
        {"javascript:alert(1)", false},        {"https:///nohost.png", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(auth::isFetchableAvatarUrl(QString::fromLatin1(c.url)), c.fetched) << c.url;
    // A refused address never reaches the client.
    EXPECT_FALSE(runTask(auth::fetchAvatarImage(nullptr, QStringLiteral("file:///etc/passwd"))).has_value());

    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // The plain 8 by 8 picture has to decode first; this shows that the padded copy below is not
    // refused for being a broken PNG.
    EXPECT_TRUE(auth::decodeAvatarImage(png).has_value());
    EXPECT_FALSE(auth::decodeAvatarImage(QByteArray("not an image")).has_value());
    QByteArray oversized = png;
    // The result exceeds the limit by the length of the PNG itself. Its leading bytes are still a
    // valid picture, so the size is what gets it refused.
    oversized.append(QByteArray(auth::kAvatarMaxBytes, '\0'));
    EXPECT_FALSE(auth::decodeAvatarImage(oversized).has_value());
    // A header that claims 40000 × 40000 pixels is refused by the allocation limit.
    QImage huge(1, 1, QImage::Format_Mono);
    QByteArray bmp;
    QBuffer bmpBuffer(&bmp);
    bmpBuffer.open(QIODevice::WriteOnly);
    huge.save(&bmpBuffer, "BMP");
    // A side of 40000 claims 1.6 billion pixels, while the data holds the single pixel written
    // above.
    const qint32 side = 40000;
    // In a BMP the 14-byte file header is followed by a 4-byte header size, which puts the width
    // at offset 18 and the height at 22. Both are little-endian, so copying the native bytes
    // relies on a little-endian host.
    bmp.replace(18, 4, QByteArray(reinterpret_cast<const char *>(&side), 4));
    bmp.replace(22, 4, QByteArray(reinterpret_cast<const char *>(&side), 4));
    EXPECT_FALSE(auth::decodeAvatarImage(bmp).has_value());
}

// ---- sessions --------------------------------------------------------------------------------

TEST_F(AccountScreenTest, RevokingAnotherSessionReloadsAndItsTokenIsRefused)
{
    configure();
    signIn(QStringLiteral("ann@example.test")); // the registration is the other device
    auto *screen = new SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == SessionsScreen::Shown::list; }));
    // One session comes from the registration and one from the controller's login in signIn().
    ASSERT_EQ(screen->model()->rowCount(), 2);
    const auto sessions = screen->model()->sessions();
    // The index is worked out from the flag, so the test does not depend on which of the two rows
    // comes first. If row 0 is current, other is 1, and 1 - other points back at row 0.
    const int other = sessions[0].isCurrent ? 1 : 0;
    EXPECT_TRUE(sessions[1 - other].isCurrent);

    // The other device's refresh token: the registration's session is the one not current.
    screen->revoke(other);
    // revoke() opens a confirmation first; the session is revoked once the dialog is accepted.
    ASSERT_TRUE(click(QStringLiteral("confirmAccept")));
    // Both conditions must hold together, so the wait ends when the list is on show again with the
    // revoked row gone.
    ASSERT_TRUE(waitUntil([&] {
        return screen->shown() == SessionsScreen::Shown::list && screen->model()->rowCount() == 1;
    }));
    EXPECT_TRUE(screen->model()->sessions()[0].isCurrent);
    EXPECT_TRUE(auth::isSignedIn(state()));
}

TEST_F(AccountScreenTest, RevokedSessionsRefreshTokenIsRefusedByTheServer)
{
    configure();
    // This account is registered and logged in outside the client, which leaves its refresh token
    // in the test's hands for the check at the end.
    const auth_testing::Account otherDevice =
        auth_testing::registerAndLogin(server().baseUrl(), QStringLiteral("ann@example.test"));
    // The password must be the one registerAndLogin() registered the account with, or this login
    // fails.
    ASSERT_TRUE(runTask(m_container.notifier(auth::authControllerProvider)
                            .login(QStringLiteral("ann@example.test"), QStringLiteral("correct horse 42"))));
    auto *screen = new SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == SessionsScreen::Shown::list; }));
    // The starting count is read, not assumed, because the helper's own calls decide how many
    // sessions exist besides this one.
    const int before = screen->model()->rowCount();
    // The newest other session is the other device's sign-in (the list is newest first).
    int row = 0;
    // The loop has no bound of its own. It ends because the sessions made by registerAndLogin()
    // are in the list and are not current.
    while (screen->model()->sessions()[row].isCurrent)
        ++row;
    screen->revoke(row);
    ASSERT_TRUE(click(QStringLiteral("confirmAccept")));
    ASSERT_TRUE(waitUntil([&] { return screen->model()->rowCount() == before - 1; }));
    // The list shrinking shows the client's view; presenting the old token shows that the server
    // refuses it too.
    EXPECT_EQ(auth_testing::refreshStatus(server().baseUrl(), otherDevice.refreshToken), 401);
}

TEST_F(AccountScreenTest, RevokingThisDevicesSessionSignsOut)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    auto *screen = new SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == SessionsScreen::Shown::list; }));
    const auto sessions = screen->model()->sessions();
    // With two sessions, row 1 must be the current one whenever row 0 is not.
    screen->revoke(sessions[0].isCurrent ? 0 : 1);
    // The message has to be read while the dialog is open, so the test waits for it before
    // accepting.
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>(QStringLiteral("confirmMessage")) != nullptr; }));
    EXPECT_EQ(find<theme::TextLabel>(QStringLiteral("confirmMessage"))->text(),
              QStringLiteral("This is the session on this device. Revoking it will sign you out."));
    ASSERT_TRUE(click(QStringLiteral("confirmAccept")));
    // Nothing here calls a sign-out: revoking the current session must by itself bring the local
    // state to unauthenticated.
    ASSERT_TRUE(waitUntil([&] { return state().status == models::AuthStatus::unauthenticated; }));
}

TEST_F(AccountScreenTest, FailedRevokeKeepsTheListAndShowsTheFailure)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    auto *screen = new SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == SessionsScreen::Shown::list; }));
    // The server stops after the list has loaded, so the revoke is the request that fails.
    server().stop();
    screen->revoke(0);
    ASSERT_TRUE(click(QStringLiteral("confirmAccept")));
    // The longer limit gives the failed request time to be given up and reported. Any toast will
    // do, as its wording is not part of this test.
    ASSERT_TRUE(waitUntil([&] { return !m_toastTexts.isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_EQ(screen->shown(), SessionsScreen::Shown::list);
    // Row 0 may be either session. Whichever it is, a failed revoke must neither remove the row
    // nor sign this device out.
    EXPECT_EQ(screen->model()->rowCount(), 2);
    EXPECT_TRUE(auth::isSignedIn(state()));
}

TEST_F(AccountScreenTest, SessionsLoadFailureOffersRetry)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    // Sign-in needs the server, so it is stopped afterwards but before the screen exists. This
    // makes the screen's first load fail.
    server().stop();
    auto *screen = new SessionsScreen(m_container);
    showInWindow(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->shown() == SessionsScreen::Shown::error; },
                          std::chrono::seconds(30)));
    EXPECT_NE(find<QPushButton>(QStringLiteral("sessionsRetry")), nullptr);
    EXPECT_FALSE(find<theme::TextLabel>(QStringLiteral("sessionsErrorMessage"))->text().isEmpty());
}

// ---- dialogs ---------------------------------------------------------------------------------

TEST_F(AccountScreenTest, ChangeEmailRefusesBadAddressesAndSendsTheTrimmedOne)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    // The dialog needs no particular screen behind it; an empty widget is enough to get the window
    // shown and exposed.
    showInWindow(new QWidget);
    ASSERT_NE(auth::openChangeEmailDialog(m_window.get(), m_container), nullptr);
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("newEmailEdit")) != nullptr; }));
    // The password is correct from the start, so each refusal in the loop is down to the address.
    type(find<QLineEdit>(QStringLiteral("currentPasswordEdit")), kPassword);
    // The first address has no dot in its domain and the second has two @ signs.
    for (const char *bad : {"a@b", "a@@b.c"}) {
        type(find<QLineEdit>(QStringLiteral("newEmailEdit")), QString::fromLatin1(bad));
        ASSERT_TRUE(click(QStringLiteral("emailSave")));
        EXPECT_EQ(find<theme::TextLabel>(QStringLiteral("newEmailEditError"))->text(),
                  QStringLiteral("Enter a valid email"))
            << bad;
    }
    // The server still has the old address, so neither refused attempt changed the account.
    EXPECT_EQ(serverUser().email, QStringLiteral("ann@example.test"));
    // The outer spaces must not count against the address, and the server has to end up with it
    // trimmed.
    type(find<QLineEdit>(QStringLiteral("newEmailEdit")), QStringLiteral(" ann.new@example.test "));
    ASSERT_TRUE(click(QStringLiteral("emailSave")));
    EXPECT_TRUE(toastShown(QStringLiteral("Email updated. Check your inbox to verify.")));
    EXPECT_EQ(serverUser().email, QStringLiteral("ann.new@example.test"));
}

TEST_F(AccountScreenTest, EmailAndPasswordDialogsForAnAccountWithoutPassword)
{
    configure();
    signInWithGoogle(QStringLiteral("gia@example.test"));
    showInWindow(new auth::AccountSettingsSection(m_container));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("passwordRow"))->text(), QStringLiteral("Set a password"));

    // The same opener shows a different dialog when the account has no password, as the email
    // change asks for the current one.
    ASSERT_NE(auth::openChangeEmailDialog(m_window.get(), m_container), nullptr);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("setPasswordFirstDialog")) != nullptr; }));
    EXPECT_EQ(find(QStringLiteral("changeEmailDialog")), nullptr);
    ASSERT_TRUE(click(QStringLiteral("gotIt")));
    // Lookups return the first match, so this dialog has to be gone before the next one's
    // dialogTitle is read.
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("setPasswordFirstDialog")) == nullptr; }));

    find<QPushButton>(QStringLiteral("passwordRow"))->click();
    ASSERT_TRUE(click(QStringLiteral("setPasswordSend")));
    // The button may exist before it is shown, so visibility is checked as well. The short-circuit
    // keeps the second lookup from being used on a null result.
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(QStringLiteral("setPasswordDone")) &&
                                       find<QPushButton>(QStringLiteral("setPasswordDone"))->isVisible(); }));
    EXPECT_EQ(find<theme::TextLabel>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Check your email"));
}

TEST_F(AccountScreenTest, ChangePasswordNeedsEightCharactersAndChangesIt)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    showInWindow(new auth::AccountSettingsSection(m_container));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("passwordRow"))->text(), QStringLiteral("Change password"));
    find<QPushButton>(QStringLiteral("passwordRow"))->click();
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("newPasswordEdit")) != nullptr; }));
    type(find<QLineEdit>(QStringLiteral("currentPasswordEdit")), kPassword);
    // Both fields hold the same seven characters, so the length is the one rule broken. Eight
    // characters, tried next, sit exactly on the limit and must pass.
    type(find<QLineEdit>(QStringLiteral("newPasswordEdit")), QStringLiteral("1234567"));
    type(find<QLineEdit>(QStringLiteral("confirmPasswordEdit")), QStringLiteral("1234567"));
    ASSERT_TRUE(click(QStringLiteral("passwordSave")));
    EXPECT_EQ(find<theme::TextLabel>(QStringLiteral("newPasswordEditError"))->text(),
              QStringLiteral("At least 8 characters"));
    type(find<QLineEdit>(QStringLiteral("newPasswordEdit")), QStringLiteral("12345678"));
    type(find<QLineEdit>(QStringLiteral("confirmPasswordEdit")), QStringLiteral("12345678"));
    ASSERT_TRUE(click(QStringLiteral("passwordSave")));
    EXPECT_TRUE(toastShown(QStringLiteral("Password changed successfully")));
    // A fresh login outside the client proves that the server took the new password, whatever the
    // toast says.
    const auth_testing::PlainReply login = runTask(auth_testing::postJson(
        server().baseUrl(), QStringLiteral("/auth/login"),
        Json{{"email", "ann@example.test"}, {"password", "12345678"}}));
    EXPECT_EQ(login.status, 200);
}

TEST_F(AccountScreenTest, DeletionWithPasswordNeedsTheExactWordThenSignsOut)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    // The key contains the user's id, which must be read now because the signed-in user is gone
    // after the deletion.
    const QString flag = QStringLiteral("onboarding_completed_") + state().user->id;
    m_prefs->setBool(flag, true);
    showInWindow(new auth::AccountSettingsSection(m_container));
    find<QPushButton>(QStringLiteral("deleteAccountRow"))->click();
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("deletePasswordEdit")) != nullptr; }));
    type(find<QLineEdit>(QStringLiteral("deletePasswordEdit")), kPassword);
    // The password is right and the word differs in case alone, so the refusal shows that the
    // comparison is case-sensitive.
    type(find<QLineEdit>(QStringLiteral("deleteWordEdit")), QStringLiteral("delete"));
    ASSERT_TRUE(click(QStringLiteral("deleteConfirm")));
    EXPECT_TRUE(find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"))->isVisible());
    EXPECT_EQ(find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"))->message(),
              QStringLiteral("Type DELETE exactly to confirm"));
    EXPECT_TRUE(auth::isSignedIn(state()));

    // Spaces around the word are tolerated, so " DELETE " passes where "delete" did not.
    type(find<QLineEdit>(QStringLiteral("deleteWordEdit")), QStringLiteral(" DELETE "));
    ASSERT_TRUE(click(QStringLiteral("deleteConfirm")));
    EXPECT_TRUE(toastShown(QStringLiteral("Account deleted")));
    ASSERT_TRUE(waitUntil([&] { return state().status == models::AuthStatus::unauthenticated; }));
    // The entry must be removed, not set to false: getBool() has to return no value.
    EXPECT_FALSE(m_prefs->getBool(flag).has_value());
    const auth_testing::PlainReply login = runTask(auth_testing::postJson(
        server().baseUrl(), QStringLiteral("/auth/login"),
        Json{{"email", "ann@example.test"}, {"password", kPassword.toStdString()}}));
    // The password is the one that worked before, so 401 means that the account can no longer be
    // used to log in.
    EXPECT_EQ(login.status, 401);
}

TEST_F(AccountScreenTest, AccountWithoutPasswordDeletesItselfWithTheMailedCode)
{
    configure();
    signInWithGoogle(QStringLiteral("gia@example.test"));
    showInWindow(new QWidget);
    ASSERT_NE(auth::openDeleteAccountDialog(m_window.get(), m_container), nullptr);
    ASSERT_TRUE(waitUntil([&] { return find<QPushButton>(QStringLiteral("sendCode")) != nullptr; }));
    // The confirmation word is already correct, so the error that follows is about the missing
    // code.
    type(find<QLineEdit>(QStringLiteral("deleteWordEdit")), QStringLiteral("DELETE"));
    ASSERT_TRUE(click(QStringLiteral("deleteConfirm")));
    EXPECT_EQ(find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"))->message(),
              QStringLiteral("Send yourself a code first, then enter it here"));

    ASSERT_TRUE(click(QStringLiteral("sendCode")));
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("deleteCodeEdit")) != nullptr; }));
    // The code is read from the server's outbox by recipient and message kind, in place of a real
    // mailbox.
    const QString code = testing_support::latestOutboxSecret(server(), QStringLiteral("gia@example.test"),
                                                             QStringLiteral("account_deletion_code"));
    ASSERT_EQ(code.size(), 6);
    // Five of the six digits are entered, so the dialog must answer with its own length message
    // while the user stays signed in.
    type(find<QLineEdit>(QStringLiteral("deleteCodeEdit")), code.left(5));
    ASSERT_TRUE(click(QStringLiteral("deleteConfirm")));
    EXPECT_EQ(find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"))->message(),
              QStringLiteral("Enter the 6-digit code from your email"));
    EXPECT_TRUE(auth::isSignedIn(state()));

    // The same code still works after the short attempt, so that attempt did not use it up.
    type(find<QLineEdit>(QStringLiteral("deleteCodeEdit")), code);
    ASSERT_TRUE(click(QStringLiteral("deleteConfirm")));
    EXPECT_TRUE(toastShown(QStringLiteral("Account deleted")));
    ASSERT_TRUE(waitUntil([&] { return state().status == models::AuthStatus::unauthenticated; }));
}

TEST_F(AccountScreenTest, CodeRequestForAnAccountWithAPasswordSwitchesToThePasswordField)
{
    configure();
    signIn(QStringLiteral("ann@example.test"));
    // The local copy of the user is made to disagree with the server: the client believes there is
    // no password, although the account was registered with one.
    models::User believed = *state().user;
    believed.hasPassword = false;
    runTask(m_container.notifier(auth::authStateProvider).applyUser(believed));
    showInWindow(new QWidget);
    ASSERT_NE(auth::openDeleteAccountDialog(m_window.get(), m_container), nullptr);
    // The dialog offers the code because it goes by the local state. The server's answer then has
    // to correct that belief.
    ASSERT_TRUE(click(QStringLiteral("sendCode")));
    ASSERT_TRUE(waitUntil([&] { return find<QLineEdit>(QStringLiteral("deletePasswordEdit")) != nullptr; }));
    // The correction must reach the shared state, not just the dialog, so that other screens see
    // the password too.
    EXPECT_TRUE(state().user->hasPassword);
    ASSERT_TRUE(waitUntil([&] {
        // The notice is looked up anew on every poll and checked for null, since it may not exist
        // or be visible yet when the password field appears.
        auto *notice = find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"));
        return notice && notice->isVisible();
    }));
    EXPECT_EQ(find<feedback::InlineErrorNotice>(QStringLiteral("dialogError"))->message(),
              QStringLiteral("This account has a password, so no code was sent. Enter your password "
                             "to confirm instead."));
}

} // namespace

namespace {

using PhotoHost = testing_support::PictureHost;

// Returns a valid PNG of a plain square with the given side, so a test can recognise the decoded
// picture by its size.
QByteArray pngOf(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

TEST_F(AccountScreenTest, PhotoFromAnotherHostIsShownUnlessOverFiveMegabytes)
{
    configure();
    signIn(QStringLiteral("ann@example.test"), QStringLiteral("Ann"));
    const auto images = m_container.read(image_viewer::imageCacheProvider);

    // The picture comes from a host of its own, apart from the API server. It has to live until
    // the end of the test, as the profile screen loads from it too.
    PhotoHost small(pngOf(16));
    const std::optional<QImage> shown = runTask(auth::fetchAvatarImage(images, small.url()));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->size(), QSize(16, 16));

    // The body starts with a valid PNG and is padded past the limit, so it is refused for its size
    // and not its content.
    PhotoHost big(pngOf(16) + QByteArray(auth::kAvatarMaxBytes, '\0'));
    EXPECT_FALSE(runTask(auth::fetchAvatarImage(images, big.url())).has_value());

    runTask(m_container.notifier(auth::profileActionsProvider).updateAvatarUrl(small.url()));
    showInWindow(new ProfileScreen(m_container));
    // The avatar loads in the background after the screen is shown, so the test polls for the
    // picture.
    EXPECT_TRUE(waitUntil([&] { return find<auth::ProfileAvatar>(QStringLiteral("profileAvatar"))->hasImage(); }));
}

} // namespace
