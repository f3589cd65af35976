#pragma once
// "/register": the logo, "Create account", name, e-mail, password and its confirmation, the
// server notice, the error box, the legal line, "Create account", the Google block and the way
// to "/login".

#include "app/features/auth/ui/auth_form_screen.h"

#include "app/models/enums/registration_outcome.h"

class QLabel;

namespace settings {
class LegalLinksLine;
}

namespace auth {


inline const QString kSignedInVerifiedText = QStringLiteral("You are signed in.");
inline const QString kSignedInUnverifiedText =
    QStringLiteral("You are signed in. Check your email to verify your address.");
inline const QString kFinishSetupText = QStringLiteral("Sign in to finish setting up.");

class RegisterScreen final : public AuthFormScreen {
public:
    explicit RegisterScreen(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] AuthFormField *nameField() const { return fields()[0]; }
    [[nodiscard]] AuthFormField *emailField() const { return fields()[1]; }
    [[nodiscard]] AuthFormField *passwordField() const { return fields()[2]; }
    [[nodiscard]] AuthFormField *confirmationField() const { return fields()[3]; }
    [[nodiscard]] settings::LegalLinksLine *legalLine() const { return m_legal; }

    void submit() override;
    // What the screen does with the registration's outcome while it is still shown.
    void finish(models::RegistrationOutcome outcome);

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintLogo();

    QLabel *m_logo = nullptr;
    settings::LegalLinksLine *m_legal = nullptr;
};

} // namespace auth
