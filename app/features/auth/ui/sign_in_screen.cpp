/*
 * Builds the sign-in form and runs its two requests, signing in and asking for a password reset.
 * Each starts from a button or the form's submit, reads the fields at that moment and goes on in a
 * detached coroutine with its own copies of the values. When the answer arrives, the coroutine
 * tests the screen's guard before it navigates, shows an error or opens a dialog.
 */
#include "app/features/auth/ui/sign_in_screen.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/logo/ui/animated_logo.h"
#include "app/components/logo/ui/pointer_tracker.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/ui/auth_form_field.h"
#include "app/features/auth/ui/check_email_dialog.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace auth {

namespace {

const QString kSignInTag = QStringLiteral("[SignIn] ");

// The shared pointer is held by value, so the controller outlives the wait even if the screen
// closes. A login that returns false leads to no navigation, and the form stays where it is.
QCoro::Task<> signIn(std::shared_ptr<AuthController> controller, SignInScreen *screen,
                     toolkit::async::Lifetime::Guard guard, QString email, QString password)
{
    auto login = controller->login(email, password);
    const bool signedIn = co_await std::move(login);
    // The router leaves the sign-in screens by itself; "/home" sends it on.
    if (signedIn && guard)
        screen->navigate(QStringLiteral("/home"));
}

// Takes the request as a task that has already been made and waits for it here. The outcome is
// stored first, so the guard is checked once before either the error or the dialog is shown.
QCoro::Task<> resetPassword(QCoro::Task<> request, QWidget *screen,
                            toolkit::state::Container *container, toolkit::async::Lifetime::Guard guard,
                            QString email)
{
    std::exception_ptr failure;
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure)
        feedback::showOperationError(*container, failure);
    else
        openCheckEmailDialog(screen, email);
}

} // namespace

SignInScreen::SignInScreen(toolkit::state::Container &container, QWidget *parent)
    : AuthFormScreen(container, parent)
{
    setObjectName(QStringLiteral("signInScreen"));
    m_logo = new logo::AnimatedLogo;
    m_logo->setObjectName(QStringLiteral("signInLogo"));
    // Fixed at its preferred size, so the column cannot stretch or squeeze the logo.
    m_logo->setFixedSize(m_logo->sizeHint());
    column()->addWidget(m_logo, 0, Qt::AlignHCenter);
    addHeading(QStringLiteral("Varnoset"), QStringLiteral("Welcome back"));

    AuthFormField *email = addField(QStringLiteral("Email"), QStringLiteral("mail_outline"), false,
                                    QStringLiteral("emailField"));
    // Only hints for an on-screen keyboard. They do not check the input, which submit() does.
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    AuthFormField *password = addField(QStringLiteral("Password"), QStringLiteral("lock_outline"), true,
                                       QStringLiteral("passwordField"));
    (void)password;

    // "Forgot Password?" sits at the right, close under the password field.
    auto *forgotRow = new QHBoxLayout;
    forgotRow->addStretch(1);
    m_forgot = new QPushButton(QStringLiteral("Forgot Password?"));
    m_forgot->setObjectName(QStringLiteral("forgotPassword"));
    theme::setButtonVariant(m_forgot, theme::ButtonVariant::text);
    connect(m_forgot, &QPushButton::clicked, this, [this] { requestPasswordReset(); });
    forgotRow->addWidget(m_forgot);
    // A negative space pulls the row up towards the password field against the column's own
    // spacing.
    column()->addSpacing(-theme::tokensOf(this).spacing.md);
    column()->addLayout(forgotRow);

    // These calls add to the column in turn, so their order is the order on screen.
    addServerNotice();
    addErrorBox();
    addMainButton(QStringLiteral("Sign in"));
    addGoogleSection();
    addSwitchLine(QStringLiteral("Don't have an account?"), QStringLiteral("Sign up"),
                  QStringLiteral("/register"));
}

void SignInScreen::showEvent(QShowEvent *event)
{
    AuthFormScreen::showEvent(event);
    // The window exists once the screen is shown; the tracker follows the pointer over it.
    if (!m_pointer) {
        // Made on the first show only. Later shows find m_pointer set and keep the same tracker.
        m_pointer = new logo::PointerTracker(this, this);
        m_logo->setPointerSource(m_pointer);
    }
}

// Nothing is sent unless both fields pass. The validators read the fields when they are called, so
// they see the current text.
void SignInScreen::submit()
{
    const bool valid = validate({
        [this] { return validateEmail(emailField()->text()); },
        [this] { return validateSignInPassword(passwordField()->text()); },
    });
    if (!valid)
        return;
    auto controller = container().notifier(authControllerProvider).shared_from_this();
    // The e-mail is trimmed, but the password goes out as typed, since spaces may be part of it.
    toolkit::async::runDetached(signIn(std::move(controller), this, guard(),
                                       emailField()->text().trimmed(), passwordField()->text()),
                                kSignInTag);
}

void SignInScreen::requestPasswordReset()
{
    // Trimmed, and not held to the e-mail rule: any text is sent.
    const QString email = emailField()->text().trimmed();
    // Checked after trimming, so a field holding only spaces also gets the warning and no request
    // is made.
    if (email.isEmpty()) {
        feedback::showToast(container(), kEnterEmailFirstText, feedback::ToastTone::warning);
        return;
    }
    // The request keeps what it needs in its own frame.
    QCoro::Task<> request = container().notifier(accountActionsProvider).forgotPassword(email);
    toolkit::async::runDetached(resetPassword(std::move(request), this, &container(), guard(), email),
                                kSignInTag);
}

} // namespace auth
