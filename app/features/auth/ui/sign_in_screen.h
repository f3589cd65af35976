#pragma once
// "/login": the animated logo, "Varnoset" and "Welcome back", e-mail and password, "Forgot
// Password?", the server notice, the error box, "Sign in", the Google block and the way to
// "/register".

#include "app/features/auth/ui/auth_form_screen.h"

class QPushButton;

namespace logo {
class AnimatedLogo;
class PointerTracker;
}

namespace auth {

inline const QString kEnterEmailFirstText = QStringLiteral("Enter your email first");

class SignInScreen final : public AuthFormScreen {
public:
    explicit SignInScreen(toolkit::state::Container &container, QWidget *parent = nullptr);

    [[nodiscard]] AuthFormField *emailField() const { return fields()[0]; }
    [[nodiscard]] AuthFormField *passwordField() const { return fields()[1]; }
    [[nodiscard]] QPushButton *forgotButton() const { return m_forgot; }

    void submit() override;
    // "Forgot Password?".
    void requestPasswordReset();

protected:
    void showEvent(QShowEvent *event) override;

private:
    logo::AnimatedLogo *m_logo = nullptr;
    logo::PointerTracker *m_pointer = nullptr;
    QPushButton *m_forgot = nullptr;
};

} // namespace auth
