/*
 * Puts together the registration form and carries one attempt from the button to its outcome. The
 * constructor adds the parts to the column from top to bottom through the helpers of the
 * AuthFormScreen base. submit checks the fields and starts registerAccount as a detached task,
 * which hands the outcome to finish if the screen still exists. finish then shows a toast, moves
 * to the sign-in page or leaves the form as it is.
 */
#include "app/features/auth/ui/register_screen.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/logo/ui/logo_artwork.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/ui/auth_form_field.h"
#include "app/components/settings/ui/legal_links_line.h"
#include "toolkit/async/detached.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace auth {

namespace {

constexpr int kLogoSide = 64;
const QString kRegisterTag = QStringLiteral("[Register] ");

// The task owns all it needs: the shared pointer keeps the controller alive during the wait, and
// the strings are copies, so later typing in the fields does not affect the running request. The
// screen is a plain pointer and may be used only after the guard has been checked.
QCoro::Task<> registerAccount(std::shared_ptr<AuthController> controller, RegisterScreen *screen,
                              toolkit::async::Lifetime::Guard guard, QString name, QString email,
                              QString password)
{
    auto running = controller->registerAccount(name, email, password);
    const models::RegistrationOutcome outcome = co_await std::move(running);
    if (guard)
        screen->finish(outcome);
}

} // namespace

RegisterScreen::RegisterScreen(toolkit::state::Container &container, QWidget *parent)
    : AuthFormScreen(container, parent)
{
    setObjectName(QStringLiteral("registerScreen"));
    m_logo = new QLabel;
    m_logo->setObjectName(QStringLiteral("registerLogo"));
    m_logo->setFixedSize(kLogoSide, kLogoSide);
    // The label is created without a parent; adding it to the column's layout gives it one.
    column()->addWidget(m_logo, 0, Qt::AlignHCenter);
    paintLogo();
    addHeading(QStringLiteral("Create account"), QStringLiteral("Free to use. No card needed."));

    AuthFormField *name = addField(QStringLiteral("Display name"), QStringLiteral("person_outline"),
                                   false, QStringLiteral("nameField"));
    name->edit()->setInputMethodHints(Qt::ImhNoPredictiveText);
    AuthFormField *email = addField(QStringLiteral("Email"), QStringLiteral("mail_outline"), false,
                                    QStringLiteral("emailField"));
    // Hints for on-screen keyboards. They do not check the input; validateEmail does that in
    // submit.
    email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    addField(QStringLiteral("Password"), QStringLiteral("lock_outline"), true,
             QStringLiteral("passwordField"));
    addField(QStringLiteral("Confirm password"), QStringLiteral("lock_outline"), true,
             QStringLiteral("confirmationField"));

    addServerNotice();
    addErrorBox();
    m_legal = new settings::LegalLinksLine(container, QStringLiteral("By creating an account, you agree to our"));
    column()->addWidget(m_legal);
    addMainButton(QStringLiteral("Create account"));
    addGoogleSection();
    addSwitchLine(QStringLiteral("Already have an account?"), QStringLiteral("Sign in"),
                  QStringLiteral("/login"));
}

// Nothing is sent unless all four checks pass. The checks are passed as functions that read the
// fields when they are called, and the confirmation is compared with the password as it stands at
// that moment.
void RegisterScreen::submit()
{
    const bool valid = validate({
        [this] { return validateDisplayName(nameField()->text()); },
        [this] { return validateEmail(emailField()->text()); },
        [this] { return validateNewPassword(passwordField()->text()); },
        [this] { return validatePasswordConfirmation(confirmationField()->text(), passwordField()->text()); },
    });
    if (!valid)
        return;
    auto controller = container().notifier(authControllerProvider).shared_from_this();
    toolkit::async::runDetached(registerAccount(std::move(controller), this, guard(),
                                                nameField()->text().trimmed(),
                                                emailField()->text().trimmed(), passwordField()->text()),
                                kRegisterTag);
}

void RegisterScreen::finish(models::RegistrationOutcome outcome)
{
    switch (outcome) {
    case models::RegistrationOutcome::signedIn: {
        // The outcome does not say whether the address is verified, so the state is read again. A
        // state without a user counts as unverified.
        const AuthState state = container().read(authStateProvider);
        const bool verified = state.user && state.user->emailVerified;
        feedback::showToast(container(), verified ? kSignedInVerifiedText : kSignedInUnverifiedText);
        break;
    }
    case models::RegistrationOutcome::needsSignIn:
        feedback::showToast(container(), kFinishSetupText, feedback::ToastTone::success);
        navigate(QStringLiteral("/login"));
        break;
    case models::RegistrationOutcome::failed:
        // The error box shows the controller's text.
        break;
    }
}

void RegisterScreen::changeEvent(QEvent *event)
{
    AuthFormScreen::changeEvent(event);
    // The logo is a finished pixmap with the colours drawn in, so it has to be made again when
    // they change.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        paintLogo();
}

void RegisterScreen::paintLogo()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_logo->setPixmap(logo::restingLogoImage(kLogoSide, devicePixelRatioF(), {colors.brand, colors.green}));
}

} // namespace auth
