/*
 * Opens the dialogs for the photo address, the e-mail change, the password and the account's
 * deletion, and runs the requests behind them. An open function puts a form or a plain frame into
 * an overlay surface; a form checks its input, marks itself busy and starts a detached coroutine
 * that calls a notifier. The dialog can go away while a request runs, so the coroutine takes a
 * lifetime guard before its first wait and touches the form afterwards only if the guard still
 * holds. Two show functions wait for the surface's result and turn it into a plain answer.
 */
#include "app/features/auth/ui/account_dialogs.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/api/api_error.h"
#include "app/core/services/external_link.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/account_rules.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/profile_actions.h"
#include "app/features/auth/ui/account_dialog_parts.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace auth {

namespace ts = toolkit::state;
using overlay::Surface;

namespace {

// A copy of the user as of this call, or nullopt when nobody is signed in. Code that resumes after
// a wait calls it again instead of trusting an earlier copy.
std::optional<models::User> signedInUser(ts::Container &container)
{
    return container.read(authStateProvider).user;
}

// For sentences shown to the user only: the fallback reads well after "to" but is no address, so
// SetPasswordLink::send() checks the user's e-mail itself.
QString addressOf(const std::optional<models::User> &user)
{
    return user && !user->email.isEmpty() ? user->email : QStringLiteral("your inbox");
}

bool isTrue(const overlay::SurfaceResult &result)
{
    // The type is checked before the value because QVariant converts other types as well: a
    // non-empty string such as "yes" would otherwise count as true.
    return result && result->typeId() == QMetaType::Bool && result->toBool();
}

// ---- photo address --------------------------------------------------------------------------

QWidget *buildAvatarUrlDialog(Surface &surface, const QString &current)
{
    // Three ways out: Clear closes with an empty string, Save and Enter close with the trimmed
    // text, and Cancel dismisses. Emptying the field and saving therefore gives the same answer as
    // Clear.
    auto *frame = new AccountDialogFrame(QStringLiteral("Profile photo"), &surface);
    frame->setObjectName(QStringLiteral("avatarUrlDialog"));
    frame->addText(QStringLiteral("avatarUrlText"),
                   QStringLiteral("Paste an image URL (https://…) to use as your avatar, or clear "
                                  "the field to remove the current one."));
    auto *field = new AccountField(QStringLiteral("imageUrl"), QStringLiteral("Image URL"), false, frame);
    field->edit()->setPlaceholderText(QStringLiteral("https://example.com/photo.jpg"));
    field->edit()->setText(current);
    frame->body()->addWidget(field);
    auto *clear = new BusyButton(QStringLiteral("avatarClear"), QStringLiteral("Clear"), false, frame);
    clear->setStyleSheet(QStringLiteral("color: %1;").arg(theme::appColorsOf(&surface).accent.name()));
    auto *cancel = new BusyButton(QStringLiteral("avatarCancel"), QStringLiteral("Cancel"), false, frame);
    auto *save = new BusyButton(QStringLiteral("avatarSave"), QStringLiteral("Save"), true, frame);
    frame->actions()->addWidget(clear);
    frame->actions()->addWidget(cancel);
    frame->actions()->addWidget(save);
    // Set once by hand, since the current address was put into the field before textChanged was
    // connected.
    clear->setVisible(!current.isEmpty());
    QLineEdit *edit = field->edit();
    QObject::connect(edit, &QLineEdit::textChanged, clear,
                     [clear](const QString &text) { clear->setVisible(!text.isEmpty()); });
    // The empty string is an answer, not a dismissal: showAvatarUrlDialog() recognises it by its
    // type and returns it, where a dismissal gives nullopt.
    QObject::connect(clear, &QPushButton::clicked, &surface, [s = &surface] { s->close(QString()); });
    QObject::connect(cancel, &QPushButton::clicked, &surface, [s = &surface] { s->dismiss(); });
    const auto answer = [s = &surface, edit] { s->close(edit->text().trimmed()); };
    QObject::connect(save, &QPushButton::clicked, &surface, answer);
    QObject::connect(edit, &QLineEdit::returnPressed, &surface, answer);
    surface.setInitialFocus(edit);
    return frame;
}

// The frame every account form shares: the dialog frame under the form's name, Cancel and the
// main busy button, and the start and end of a submit.
class AccountForm : public QWidget {
protected:
    // The form is a child of the surface, and the container must outlive it. A derived constructor
    // has to call addFrame() and then addActions() before anything changes the busy state, because
    // syncBusy() uses both buttons without a null check.
    AccountForm(Surface &surface, ts::Container &container, const QString &name)
        : QWidget(&surface), m_surface(&surface), m_container(&container)
    {
        setObjectName(name);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // A new frame at the end of the form; a form that rebuilds lets go of the old one first.
    AccountDialogFrame *addFrame(const QString &title)
    {
        m_frame = new AccountDialogFrame(title, this);
        layout()->addWidget(m_frame);
        return m_frame;
    }

    // Cancel, which dismisses the dialog, then the main button, in the frame's actions.
    BusyButton *addActions(const QString &cancelName, const QString &mainName, const QString &mainText)
    {
        // Both buttons belong to the current m_frame, so addFrame() comes first. They are deleted
        // with that frame, which is why a form that replaces its frame must call this again.
        m_cancel = new BusyButton(cancelName, QStringLiteral("Cancel"), false, m_frame);
        m_main = new BusyButton(mainName, mainText, true, m_frame);
        m_frame->actions()->addWidget(m_cancel);
        m_frame->actions()->addWidget(m_main);
        connect(m_cancel, &QPushButton::clicked, this, [this] { m_surface->dismiss(); });
        return m_main;
    }

    [[nodiscard]] bool isBusy() const { return m_busy; }

    void setBusy(bool busy)
    {
        // The flag changes before syncBusy() runs, since overrides read it through isBusy().
        m_busy = busy;
        syncBusy();
    }

    // The buttons follow the busy flag; a form with more controls adds them.
    virtual void syncBusy()
    {
        // The main button's setBusy() shows the spinner and disables it; Cancel is merely
        // disabled, so a submit in progress cannot be dismissed from there.
        m_main->setBusy(m_busy);
        m_cancel->setEnabled(!m_busy);
    }

    void beginSubmit()
    {
        setBusy(true);
        // Takes away the last attempt's error, which would otherwise stay on screen while the new
        // request runs.
        m_frame->setError(std::nullopt);
    }

    void showFailure(const QString &error)
    {
        m_frame->setError(error);
        // Ending busy enables the buttons again, so the input can be corrected and sent once more.
        // What was typed stays in the fields.
        setBusy(false);
    }

    // Closes the dialog with true and toasts `done`, or shows the error and takes input again.
    void finishSubmit(const std::optional<QString> &error, const QString &done)
    {
        if (error) {
            showFailure(*error);
            return;
        }
        // Closing may delete the form.
        ts::Container &container = *m_container;
        m_surface->close(true);
        // `done` is a reference as well, but to a temporary in the calling coroutine's frame, so
        // it is still there after the form is gone.
        feedback::showToast(container, done);
    }

    Surface *m_surface;
    ts::Container *m_container;
    AccountDialogFrame *m_frame = nullptr;
    BusyButton *m_cancel = nullptr;
    BusyButton *m_main = nullptr;
    // Source of the guards the coroutines hold; a guard tests false once the form has been
    // destroyed.
    toolkit::async::Lifetime m_lifetime;

private:
    // Private, so that derived forms change it through setBusy() and the buttons cannot fall out
    // of step with it.
    bool m_busy = false;
};

// ---- e-mail -----------------------------------------------------------------------------------

QWidget *buildSetPasswordFirst(Surface &surface)
{
    // Takes the place of the e-mail form for an account without a password, because changeEmail()
    // needs the current one. It sends nothing itself and merely explains the way there.
    auto *frame = new AccountDialogFrame(QStringLiteral("Set a password first"), &surface);
    frame->setObjectName(QStringLiteral("setPasswordFirstDialog"));
    frame->addText(QStringLiteral("setPasswordFirstText"),
                   QStringLiteral("Changing your email needs your current password to confirm it, "
                                  "and this account signs in with Google, so it has no password "
                                  "yet.\n\nGo to Settings → Set a password and open the link we "
                                  "email you. Setting a password signs you out everywhere, so sign "
                                  "back in and then change your email."));
    auto *done = new BusyButton(QStringLiteral("gotIt"), QStringLiteral("Got it"), true, frame);
    frame->actions()->addWidget(done);
    QObject::connect(done, &QPushButton::clicked, &surface, [s = &surface] { s->dismiss(); });
    surface.setInitialFocus(done);
    return frame;
}

class ChangeEmailForm final : public AccountForm {
public:
    ChangeEmailForm(Surface &surface, ts::Container &container)
        : AccountForm(surface, container, QStringLiteral("changeEmailDialog"))
    {
        addFrame(QStringLiteral("Change email"));
        m_email = new AccountField(QStringLiteral("newEmail"), QStringLiteral("New email"), false, m_frame);
        m_password = new AccountField(QStringLiteral("currentPassword"),
                                      QStringLiteral("Current password"), true, m_frame);
        m_frame->body()->addWidget(m_email);
        m_frame->body()->addWidget(m_password);
        BusyButton *save = addActions(QStringLiteral("emailCancel"), QStringLiteral("emailSave"), QStringLiteral("Save"));
        connect(save, &QPushButton::clicked, this, [this] { submit(); });
        // Enter walks through the form: from the e-mail to the password, and from the password to
        // the submit.
        connect(m_email->edit(), &QLineEdit::returnPressed, this,
                [this] { m_password->edit()->setFocus(); });
        connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
        surface.setInitialFocus(m_email->edit());
    }

    void submit()
    {
        // The fields stay enabled during a request, so Enter in the password field can still
        // arrive here; this check keeps it from starting a second one.
        if (isBusy())
            return;
        // Both checks run before either can stop the submit, so two wrong fields show their
        // messages together. A field that passes gets nullopt, which removes its message from an
        // earlier try.
        const std::optional<QString> emailError = validateNewEmail(m_email->text());
        const std::optional<QString> passwordError = validateRequired(m_password->text());
        m_email->setMessage(emailError);
        m_password->setMessage(passwordError);
        if (emailError || passwordError)
            return;
        beginSubmit();
        // The e-mail goes out trimmed as it was checked for sending, while the password goes
        // exactly as typed, since a space may be part of it.
        toolkit::async::runDetached(run(this, *m_container, m_email->text().trimmed(),
                                        m_password->text()),
                                    QStringLiteral("[ProfileDialogs] email change"));
    }

private:
    static QCoro::Task<> run(ChangeEmailForm *form, ts::Container &container, QString email,
                             QString password)
    {
        // Taken before the first wait, while the form is certainly alive. The texts are parameters
        // by value, so they live in the coroutine's frame and not in the fields.
        const auto guard = form->m_lifetime.guard();
        std::optional<QString> error;
        try {
            auto change = container.notifier(profileActionsProvider).changeEmail(email, password);
            co_await std::move(change);
        } catch (const api::ApiRequestError &failure) {
            // The API's own message is shown as it is. Other exceptions carry technical text, so
            // that goes to the log and the user reads a general sentence.
            error = failure.message();
        } catch (const std::exception &failure) {
            appLog(QStringLiteral("ProfileDialogs: email change failed: ")
                   + QString::fromUtf8(failure.what()));
            error = kUnexpectedErrorText;
        }
        // With the form gone, neither an error nor the toast is shown, although the request has
        // run to its end.
        if (guard)
            form->finishSubmit(error, QStringLiteral("Email updated. Check your inbox to verify."));
    }

    AccountField *m_email;
    AccountField *m_password;
};

// ---- password -----------------------------------------------------------------------------

class ChangePasswordForm final : public AccountForm {
public:
    ChangePasswordForm(Surface &surface, ts::Container &container)
        : AccountForm(surface, container, QStringLiteral("changePasswordDialog"))
    {
        addFrame(QStringLiteral("Change Password"));
        m_current = new AccountField(QStringLiteral("currentPassword"),
                                     QStringLiteral("Current Password"), true, m_frame);
        m_new = new AccountField(QStringLiteral("newPassword"), QStringLiteral("New Password"), true, m_frame);
        m_confirm = new AccountField(QStringLiteral("confirmPassword"),
                                     QStringLiteral("Confirm New Password"), true, m_frame);
        for (AccountField *field : {m_current, m_new, m_confirm})
            m_frame->body()->addWidget(field);
        BusyButton *save = addActions(QStringLiteral("passwordCancel"), QStringLiteral("passwordSave"),
                                      QStringLiteral("Change Password"));
        connect(save, &QPushButton::clicked, this, [this] { submit(); });
        // Enter moves from the current password to the new one, then to the confirmation, and
        // submits from there.
        connect(m_current->edit(), &QLineEdit::returnPressed, this, [this] { m_new->edit()->setFocus(); });
        connect(m_new->edit(), &QLineEdit::returnPressed, this, [this] { m_confirm->edit()->setFocus(); });
        connect(m_confirm->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
        surface.setInitialFocus(m_current->edit());
    }

    void submit()
    {
        // Enter in the confirmation field reaches this during a request too, as only the buttons
        // are disabled.
        if (isBusy())
            return;
        const std::optional<QString> currentError = validateRequired(m_current->text());
        const std::optional<QString> newError = validateChangedPassword(m_new->text());
        // The confirmation is compared with the new password as typed, with nothing trimmed on
        // either side, because the new password is sent untrimmed as well.
        const std::optional<QString> confirmError =
            validateChangedConfirmation(m_confirm->text(), m_new->text());
        m_current->setMessage(currentError);
        m_new->setMessage(newError);
        m_confirm->setMessage(confirmError);
        if (currentError || newError || confirmError)
            return;
        beginSubmit();
        toolkit::async::runDetached(run(this, *m_container, m_new->text(), m_current->text()),
                                    QStringLiteral("[ProfileDialogs] password change"));
    }

private:
    static QCoro::Task<> run(ChangePasswordForm *form, ts::Container &container,
                             QString newPassword, QString currentPassword)
    {
        const auto guard = form->m_lifetime.guard();
        std::optional<QString> error;
        try {
            // The new password comes first and the current one second. Both are strings, so a
            // swapped pair would still compile.
            auto change = container.notifier(accountActionsProvider)
                              .changePassword(newPassword, currentPassword);
            co_await std::move(change);
        } catch (const api::ApiRequestError &failure) {
            error = failure.message();
        } catch (...) {
            error = kUnexpectedErrorText;
        }
        // Success closes the dialog with true and shows the toast; an error leaves it open with
        // the typed passwords in place.
        if (guard)
            form->finishSubmit(error, QStringLiteral("Password changed successfully"));
    }

    AccountField *m_current;
    AccountField *m_new;
    AccountField *m_confirm;
};

// What the password dialog shows when the account has no password yet. It has two stages in one
// frame: the offer to e-mail a link, and, once the link is sent, a confirmation with other text
// and a single button.
class SetPasswordLink final : public AccountForm {
public:
    SetPasswordLink(Surface &surface, ts::Container &container)
        : AccountForm(surface, container, QStringLiteral("setPasswordDialog"))
    {
        addFrame(QStringLiteral("Set a password"));
        const QString address = addressOf(signedInUser(container));
        m_text = m_frame->addText(
            QStringLiteral("setPasswordText"),
            QStringLiteral("This account signs in with Google, so it has no password yet. We can "
                           "email a link to ")
                + address
                + QStringLiteral(" to choose one. Setting it signs you out on every device, and "
                                 "you can still sign in with Google afterwards."));
        BusyButton *sendButton = addActions(QStringLiteral("setPasswordCancel"), QStringLiteral("setPasswordSend"),
                                            QStringLiteral("Email me a link"));
        m_done = new BusyButton(QStringLiteral("setPasswordDone"), QStringLiteral("Got it"), true, m_frame);
        // Created along with the others but hidden, so that reaching the second stage is a matter
        // of swapping which buttons are visible.
        m_done->hide();
        m_frame->actions()->addWidget(m_done);
        connect(m_done, &QPushButton::clicked, this, [this] { m_surface->dismiss(); });
        connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
        surface.setInitialFocus(sendButton);
    }

    void send()
    {
        if (isBusy())
            return;
        // Read again at the press, since the user may have changed after the text was written.
        // Without an address nothing is sent and the form does not become busy.
        const std::optional<models::User> user = signedInUser(*m_container);
        if (!user || user->email.isEmpty()) {
            m_frame->setError(QStringLiteral("No email on this account."));
            return;
        }
        beginSubmit();
        toolkit::async::runDetached(run(this, *m_container, user->email),
                                    QStringLiteral("[ProfileDialogs] password link"));
    }

private:
    static QCoro::Task<> run(SetPasswordLink *form, ts::Container &container, QString email)
    {
        const auto guard = form->m_lifetime.guard();
        std::optional<QString> error;
        try {
            auto call = container.notifier(accountActionsProvider).forgotPassword(email);
            co_await std::move(call);
        } catch (const api::ApiRequestError &failure) {
            error = failure.message();
        } catch (...) {
            error = QStringLiteral("Could not send the link. Check your connection and retry.");
        }
        // One check covers both branches below, as the error and the confirmation each need a
        // living form.
        if (!guard)
            co_return;
        if (error) {
            form->showFailure(*error);
            co_return;
        }
        // The dialog stays open here, unlike after the other submits, because the user still has
        // to read what to do with the link.
        form->setBusy(false);
        form->m_frame->setTitle(QStringLiteral("Check your email"));
        form->m_text->setText(QStringLiteral("We sent a link to ") + email
                              + QStringLiteral(". Open it to choose a password: that signs you "
                                               "out everywhere, so you will sign in once more "
                                               "afterwards."));
        form->m_cancel->hide();
        form->m_main->hide();
        form->m_done->show();
        // The button that was pressed is now hidden, so the keyboard focus is moved to the one
        // that remains.
        form->m_done->setFocus();
    }

    theme::TextLabel *m_text;
    BusyButton *m_done;
};

// ---- deletion -------------------------------------------------------------------------------

class DeleteAccountForm final : public AccountForm {
public:
    DeleteAccountForm(Surface &surface, ts::Container &container)
        : AccountForm(surface, container, QStringLiteral("deleteAccountDialog"))
    {
        // The form has three layouts: a password field, a button that requests a code, or a code
        // field with a resend button. m_builtForPassword and m_codeSent choose between them, and a
        // change of layout replaces the whole frame.
        rebuild();
        // The variant follows the account: a code request may find it has a password after all.
        m_watch.on(authStateProvider, [this](const AuthState &) {
            // Other changes of the auth state are ignored, because a rebuild drops a typed
            // password or code; it is worth that only when the account's kind has changed.
            const bool hasPassword = hasPasswordNow();
            if (hasPassword != m_builtForPassword)
                rebuild();
        }, false);
    }

private:
    [[nodiscard]] bool hasPasswordNow() const
    {
        const std::optional<models::User> user = signedInUser(*m_container);
        // Without a user the password variant is assumed, the same default the open functions for
        // e-mail and password use.
        return !user || user->hasPassword;
    }

    void rebuild()
    {
        // The confirmation word and the shown error are carried over to the new frame. A typed
        // password or code is not.
        const QString word = m_word ? m_word->text() : QString();
        const std::optional<QString> error = m_frame ? m_frame->error() : std::nullopt;
        if (m_frame)
            m_frame->deleteLater();
        // These point into the old frame. A null pointer afterwards means that the new layout
        // lacks the control, and syncBusy() and deleteAccount() rely on that. m_word is not in the
        // list because each layout creates it again below.
        m_password = nullptr;
        m_code = nullptr;
        m_sendCode = nullptr;
        m_resend = nullptr;
        m_permissions = nullptr;
        m_codeText = nullptr;
        // Remembers which variant is on screen, both for the watch to compare with and for
        // deleteAccount() to know which proof to collect.
        m_builtForPassword = hasPasswordNow();
        const std::optional<models::User> user = signedInUser(*m_container);
        const theme::AppColors colors = theme::appColorsOf(m_surface);

        addFrame(QStringLiteral("Delete Account?"));
        m_frame->titleLabel()->setStyle(m_frame->titleLabel()->style().withColor(colors.accent));
        m_frame->addText(QStringLiteral("deleteWarning"),
                         QStringLiteral("This permanently deletes your account, tasks, notes, and "
                                        "all connected data. It cannot be undone."));
        if (m_builtForPassword) {
            m_password = new AccountField(QStringLiteral("deletePassword"),
                                          QStringLiteral("Current password"), true, m_frame);
            m_frame->body()->addWidget(m_password);
            connect(m_password->edit(), &QLineEdit::returnPressed, this,
                    [this] { m_word->edit()->setFocus(); });
        } else {
            const QString address = addressOf(user);
            m_codeText = m_frame->addText(QStringLiteral("codeText"), codeText(address));
            // m_codeSent outlives a rebuild, so once a code has gone out the code field comes back
            // with the new frame instead of the first request button.
            if (!m_codeSent) {
                m_sendCode = new BusyButton(QStringLiteral("sendCode"), QStringLiteral("Email me a code"),
                                            false, m_frame);
                theme::setButtonVariant(m_sendCode, theme::ButtonVariant::outlined);
                m_frame->body()->addWidget(m_sendCode);
                connect(m_sendCode, &QPushButton::clicked, this, [this] { requestCode(); });
            } else {
                m_code = new AccountField(QStringLiteral("deleteCode"),
                                          QStringLiteral("Confirmation code"), false, m_frame);
                m_code->edit()->setMaxLength(kDeletionCodeLength);
                // The star lets an empty or partly typed code pass. QLineEdit sends returnPressed
                // only for input its validator accepts, so with a fixed digit count Enter would do
                // nothing until the code was complete.
                m_code->edit()->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), m_code->edit()));
                m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
                m_frame->body()->addWidget(m_code);
                m_resend = new BusyButton(QStringLiteral("resendCode"), QStringLiteral("Send a new code"),
                                          false, m_frame);
                auto *row = new QHBoxLayout;
                row->addStretch(1);
                row->addWidget(m_resend);
                m_frame->body()->addLayout(row);
                connect(m_resend, &QPushButton::clicked, this, [this] { requestCode(); });
                connect(m_code->edit(), &QLineEdit::returnPressed, this,
                        [this] { m_word->edit()->setFocus(); });
            }
            m_frame->addText(QStringLiteral("googleNote"),
                             QStringLiteral("Deleting your account here can't remove Varnoset's "
                                            "permission from your Google account."));
            m_permissions = new BusyButton(QStringLiteral("googlePermissions"),
                                           QStringLiteral("Open Google permissions"), false, m_frame);
            auto *row = new QHBoxLayout;
            row->addWidget(m_permissions);
            row->addStretch(1);
            m_frame->body()->addLayout(row);
            connect(m_permissions, &QPushButton::clicked, this, [] {
                // The inner lambda captures nothing and gets the address as a parameter, which is
                // kept in the coroutine's frame. Captures would be lost with the temporary lambda
                // at the first wait, and the dialog may close before the link has opened.
                toolkit::async::runDetached(
                    [](QUrl url) -> QCoro::Task<> {
                        auto opening = services::launchExternalUrl(std::move(url));
                        (void)co_await std::move(opening);
                    }(QUrl(kGooglePermissionsUrl)),
                    QStringLiteral("[ProfileDialogs] permissions link"));
            });
        }
        m_word = new AccountField(QStringLiteral("deleteWord"), QStringLiteral("Type DELETE to confirm"),
                                  false, m_frame);
        m_word->edit()->setText(word);
        m_frame->body()->addWidget(m_word);
        // The word field is the last step in each layout, so Enter here submits, while Enter in
        // the password or code field moves on to it.
        connect(m_word->edit(), &QLineEdit::returnPressed, this, [this] {
            if (!isBusy() && !m_sendingCode)
                deleteAccount();
        });
        BusyButton *confirm = addActions(QStringLiteral("deleteCancel"), QStringLiteral("deleteConfirm"),
                                         QStringLiteral("Delete Account"));
        confirm->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(colors.accent.name()));
        connect(confirm, &QPushButton::clicked, this, [this] { deleteAccount(); });
        m_frame->setError(error);
        // The new buttons start out enabled, yet a rebuild can happen while a code request is
        // still running, as when that request finds a password. This brings them in line with the
        // flags, and it has to come after m_word and the main button exist.
        syncBusy();
        // In the layout that only offers to send a code neither field exists, and the focus is
        // left alone.
        if (m_password)
            m_password->edit()->setFocus();
        else if (m_code)
            m_code->edit()->setFocus();
    }

    [[nodiscard]] static QString codeText(const QString &address)
    {
        // The address is inserted last, so a percent sign followed by a digit inside it is not
        // taken for a placeholder by a later arg().
        return QStringLiteral("This account signs in with Google, so it has no password. We'll "
                              "email a %1-digit code to %2 to confirm it's you.")
            .arg(kDeletionCodeLength)
            .arg(address);
    }

    void syncBusy() override
    {
        // The base runs first because it enables the main button whenever no deletion is running;
        // the last line then narrows that to exclude a running code request. Cancel follows the
        // busy flag alone, so the dialog can be dismissed while a code is being sent.
        AccountForm::syncBusy();
        const bool idle = !isBusy() && !m_sendingCode;
        if (m_password)
            m_password->setEnabled(idle);
        if (m_code)
            m_code->setEnabled(idle);
        // setBusy() alone would enable the button when no code is being sent. The second call
        // keeps it disabled while a deletion runs, without a spinner.
        if (m_sendCode)
            m_sendCode->setBusy(m_sendingCode), m_sendCode->setEnabled(idle);
        if (m_resend)
            m_resend->setBusy(m_sendingCode), m_resend->setEnabled(idle);
        // Opening the permissions page does not interfere with a code request, so this button
        // stays usable during one.
        if (m_permissions)
            m_permissions->setEnabled(!isBusy());
        m_word->setEnabled(idle);
        m_main->setEnabled(idle);
    }

    void showError(const QString &text)
    {
        // The flag is reset first, because showFailure() ends in syncBusy(), which reads it. The
        // other way round the controls would stay disabled after a failed code request.
        m_sendingCode = false;
        showFailure(text);
    }

    void requestCode()
    {
        // A code request and a deletion exclude each other, and a second press of either does
        // nothing until the first has finished.
        if (isBusy() || m_sendingCode)
            return;
        // Kept apart from the busy flag so that the spinner appears on the code button and not on
        // the main one.
        m_sendingCode = true;
        m_frame->setError(std::nullopt);
        syncBusy();
        toolkit::async::runDetached(runCodeRequest(this, *m_container),
                                    QStringLiteral("[ProfileDialogs] deletion code"));
    }

    static QCoro::Task<> runCodeRequest(DeleteAccountForm *form, ts::Container &container)
    {
        const auto guard = form->m_lifetime.guard();
        // Holding the notifier itself lets the coroutine use it after the wait even if the
        // provider has let go of it by then.
        auto session = container.notifier(authStateProvider).shared_from_this();
        std::optional<bool> sent;
        std::optional<QString> error;
        try {
            auto call = container.notifier(accountActionsProvider).requestDeletionCode();
            sent = co_await std::move(call);
        } catch (const api::ApiRequestError &failure) {
            error = deletionErrorText(failure, QStringLiteral("Could not send the code. Try again."));
        } catch (...) {
            error = QStringLiteral("Could not send the code. Check your connection and retry.");
        }
        // An empty `sent` comes with an error set by one of the handlers above, so after this
        // return it can be read without another check.
        if (error) {
            if (guard)
                form->showError(*error);
            co_return;
        }
        // False is an answer and not a failure: no code went out because the account has a
        // password. The stored user is corrected even if the dialog is already closed, since the
        // guard is tested only further down.
        if (!*sent) {
            // Read after the wait, so the change is made to the user as it is now. If nobody is
            // signed in any more, or the password is already known, there is nothing to apply.
            const std::optional<models::User> user = container.read(authStateProvider).user;
            if (user && !user->hasPassword) {
                models::User withPassword = *user;
                withPassword.hasPassword = true;
                // The answer rebuilds the dialog as the password variant.
                auto applying = session->applyUser(std::move(withPassword));
                co_await std::move(applying);
            }
        }
        // Tested after the second wait too, because the dialog can also close while the user is
        // being applied.
        if (!guard)
            co_return;
        form->m_sendingCode = false;
        if (*sent) {
            const bool first = !form->m_codeSent;
            form->m_codeSent = true;
            // Cleared before the rebuild, which would otherwise carry the old error into the new
            // frame.
            form->m_frame->setError(std::nullopt);
            // The first code swaps the request button for the code field. A later one keeps the
            // frame, so what is already typed stays.
            if (first)
                form->rebuild();
            // Null when the rebuild found that the account has a password by now, as that layout
            // has no such text.
            if (form->m_codeText) {
                form->m_codeText->setText(
                    QStringLiteral("We sent a %1-digit code to %2. It expires in 15 minutes.")
                        .arg(kDeletionCodeLength)
                        .arg(addressOf(signedInUser(*form->m_container))));
            }
        } else {
            // The watch may have replaced the frame during the wait; m_frame is then the new one,
            // and the explanation appears above the password variant's buttons.
            form->m_frame->setError(QStringLiteral(
                "This account has a password, so no code was sent. Enter your password to "
                "confirm instead."));
        }
        // m_sendingCode went false further up without touching the controls, so this is what stops
        // the spinner and enables them.
        form->syncBusy();
    }

    void deleteAccount()
    {
        if (isBusy() || m_sendingCode)
            return;
        // The proof follows the variant on screen, not the latest auth state, so it is taken from
        // fields the user could see. A field the layout lacks contributes an empty string.
        const DeletionProof proof = collectDeletionCredentials(
            m_builtForPassword, m_password ? m_password->text() : QString(),
            m_code ? m_code->text() : QString(), m_codeSent);
        // The proof is checked before the word and the first problem ends the attempt, so one
        // error is shown at a time and no request goes out until both are in order.
        if (!proof.credentials) {
            m_frame->setError(proof.error);
            return;
        }
        if (const std::optional<QString> wordError = checkDeletionWord(m_word->text())) {
            m_frame->setError(wordError);
            return;
        }
        beginSubmit();
        toolkit::async::runDetached(runDeletion(this, *m_container, *proof.credentials),
                                    QStringLiteral("[ProfileDialogs] account deletion"));
    }

    static QCoro::Task<> runDeletion(DeleteAccountForm *form, ts::Container &container,
                                     DeletionCredentials credentials)
    {
        const auto guard = form->m_lifetime.guard();
        // Closing needs the surface rather than the form, so it has its own pointer, which turns
        // null when the surface is deleted.
        QPointer<Surface> surface(form->m_surface);
        // Taken before the request, since the id is needed after it, when the auth state may no
        // longer hold this user.
        const std::optional<models::User> user = signedInUser(container);
        const std::optional<QString> userId = user ? std::optional<QString>(user->id) : std::nullopt;
        // Both notifiers are held here because the toast and the sign-out come after the wait and
        // do not depend on the dialog still being there.
        auto session = container.notifier(authStateProvider).shared_from_this();
        auto toasts = container.notifier(feedback::currentToastProvider).shared_from_this();
        std::shared_ptr<toolkit::prefs::PreferenceStore> prefs;
        try {
            // Without a store the deletion still goes ahead; it merely skips removing the
            // onboarding flag.
            prefs = container.read(core::sync::sharedPreferencesProvider);
        } catch (...) {
            appLog(QStringLiteral("[ProfileDialogs] no preference store for the onboarding flag (continuing)"));
        }
        std::optional<QString> error;
        try {
            // The code comes first and the password second.
            auto call = container.notifier(accountActionsProvider)
                            .deleteAccount(credentials.code, credentials.password);
            co_await std::move(call);
        } catch (const api::ApiRequestError &failure) {
            error = deletionErrorText(failure, kUnexpectedErrorText);
        } catch (...) {
            error = kUnexpectedErrorText;
        }
        // After a failure nothing below runs: the user stays signed in and the flag stays. The
        // message is shown only if the dialog is still open.
        if (error) {
            if (guard)
                form->showError(*error);
            co_return;
        }
        if (userId && prefs) {
            try {
                // The key ends in the user's id: id "42" gives "onboarding_completed_42". The
                // account is already deleted here, so a failure is logged and must not hold up the
                // sign-out.
                prefs->remove(QStringLiteral("onboarding_completed_") + *userId);
            } catch (...) {
                appLog(QStringLiteral("[ProfileDialogs] onboarding flag not removed (ignored)"));
            }
        }
        // From here on the guard is not consulted: the deletion has succeeded, so the toast and
        // the sign-out follow even if the user closed the dialog in the meantime.
        if (surface)
            surface->close(true);
        toasts->show(QStringLiteral("Account deleted"), feedback::ToastTone::destructive);
        auto signingOut = session->logout();
        co_await std::move(signingOut);
    }

    AccountField *m_password = nullptr;
    AccountField *m_code = nullptr;
    AccountField *m_word = nullptr;
    theme::TextLabel *m_codeText = nullptr;
    BusyButton *m_sendCode = nullptr;
    BusyButton *m_resend = nullptr;
    BusyButton *m_permissions = nullptr;
    bool m_builtForPassword = true;
    // Set by the first code that goes out and not reset while the dialog lives, so a resend that
    // fails leaves the code field in place for the earlier code.
    bool m_codeSent = false;
    bool m_sendingCode = false;
    // Initialised from m_container, which the base constructor has set by then. Declared last, it
    // is destroyed first, before the members its callback reaches.
    ts::Watch m_watch{*m_container};
};

} // namespace

Surface *openAvatarUrlDialog(QWidget *context, const QString &current)
{
    // The address is copied into the builder, so the caller's string need not outlast this call.
    return overlay::openAppDialog(
        context, [current](Surface &surface) { return buildAvatarUrlDialog(surface, current); });
}

QCoro::Task<std::optional<QString>> showAvatarUrlDialog(QWidget *context, QString current)
{
    // `context` is used before the wait and not after it, so the widget may go away while the
    // dialog is open.
    Surface *surface = openAvatarUrlDialog(context, current);
    if (!surface)
        co_return std::nullopt;
    auto waiting = surface->result();
    const overlay::SurfaceResult result = co_await std::move(waiting);
    // nullopt means leave the photo as it is: no dialog was opened, or it ended without a string.
    // An empty string is returned as such and means remove the photo.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    QString answer = result->toString();
    co_return answer;
}

Surface *openChangeEmailDialog(QWidget *context, ts::Container &container)
{
    // The variant is chosen once, when the dialog opens. Unlike the deletion form, it does not
    // switch if the account changes while it is open.
    const std::optional<models::User> user = signedInUser(container);
    const bool hasPassword = !user || user->hasPassword;
    // The form keeps a pointer to the container captured here, so the container must outlive the
    // dialog.
    return overlay::openAppDialog(context, [&container, hasPassword](Surface &surface) -> QWidget * {
        if (!hasPassword)
            return buildSetPasswordFirst(surface);
        return new ChangeEmailForm(surface, container);
    });
}

QCoro::Task<bool> showChangeEmailDialog(QWidget *context, ts::Container &container)
{
    Surface *surface = openChangeEmailDialog(context, container);
    if (!surface)
        co_return false;
    auto waiting = surface->result();
    const overlay::SurfaceResult result = co_await std::move(waiting);
    // True only if the form closed itself after a successful change; a dialog that never opened
    // gives false as well.
    co_return isTrue(result);
}

Surface *openChangePasswordDialog(QWidget *context, ts::Container &container)
{
    const std::optional<models::User> user = signedInUser(container);
    const bool hasPassword = !user || user->hasPassword;
    // Without a password there is no current one to ask for, so the dialog offers the e-mailed
    // link instead of the three fields.
    return overlay::openAppDialog(context, [&container, hasPassword](Surface &surface) -> QWidget * {
        if (!hasPassword)
            return new SetPasswordLink(surface, container);
        return new ChangePasswordForm(surface, container);
    });
}

Surface *openDeleteAccountDialog(QWidget *context, ts::Container &container)
{
    // One form serves both kinds of account: it picks its variant itself and can switch while
    // open, so no user is read here.
    return overlay::openAppDialog(
        context, [&container](Surface &surface) { return new DeleteAccountForm(surface, container); },
        false);
}

} // namespace auth
