#pragma once
// What the sign-in and registration forms run: their busy flag and error text, the field rules,
// and the account operations that the account screens call.

#include "app/features/auth/state/auth_repository.h"
#include "app/models/enums/registration_outcome.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace auth {

using models::RegistrationOutcome;

struct AuthFormState final {
    bool isLoading = false;
    // Shown above the form's main button.
    std::optional<QString> error;

    friend bool operator==(const AuthFormState &, const AuthFormState &) = default;
};

inline const QString kUnexpectedErrorText = QStringLiteral("An unexpected error occurred");

// Never throws: a failure becomes the error text and a false result or the failed outcome.
class AuthController final : public toolkit::state::Notifier<AuthFormState>,
                             public std::enable_shared_from_this<AuthController> {
public:
    // Handed the e-mail and password as the screen passes them.
    [[nodiscard]] QCoro::Task<bool> login(QString email, QString password);
    [[nodiscard]] QCoro::Task<RegistrationOutcome> registerAccount(QString displayName,
                                                                   QString email,
                                                                   QString password);
    void signOut();

    // A submit while another runs (the done key still works while the button is disabled)
    // would race a second request; it is refused with a false result or the failed outcome.
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }

protected:
    AuthFormState build() override;

private:
    QCoro::Task<bool> signIn(QString email, QString password);

    bool m_submitting = false;
};

extern const toolkit::state::NotifierUnit<AuthController> authControllerProvider;

// Field rules: the message under the field, or none when the text passes. The text is tested as
// typed, without trimming; lengths count UTF-16 code units.
[[nodiscard]] std::optional<QString> validateEmail(const std::optional<QString> &value);
[[nodiscard]] std::optional<QString> validateSignInPassword(const std::optional<QString> &value);
[[nodiscard]] std::optional<QString> validateDisplayName(const std::optional<QString> &value);
[[nodiscard]] std::optional<QString> validateNewPassword(const std::optional<QString> &value);
// Compared with the password field's text at validation time.
[[nodiscard]] std::optional<QString>
validatePasswordConfirmation(const std::optional<QString> &value, const QString &password);

struct AccountActionsState final {
    friend bool operator==(const AccountActionsState &, const AccountActionsState &) = default;
};

// Stateless: each operation forwards to the repository and throws what it throws. Operations
// may run concurrently.
class AccountActions final : public toolkit::state::Notifier<AccountActionsState> {
public:
    [[nodiscard]] QCoro::Task<> forgotPassword(QString email);
    [[nodiscard]] QCoro::Task<> resendVerification();
    // With the current refresh token, so that the server marks this device's session.
    [[nodiscard]] QCoro::Task<QList<models::SessionSummary>> listSessions();
    [[nodiscard]] QCoro::Task<> revokeSession(QString sessionId);
    [[nodiscard]] QCoro::Task<> revokeAllSessions();
    [[nodiscard]] QCoro::Task<> changePassword(QString newPassword, QString currentPassword);
    [[nodiscard]] QCoro::Task<bool> requestDeletionCode();
    [[nodiscard]] QCoro::Task<> deleteAccount(std::optional<QString> code,
                                              std::optional<QString> password);

protected:
    AccountActionsState build() override { return {}; }

private:
    [[nodiscard]] std::shared_ptr<AuthRepository> repository() const;
};

extern const toolkit::state::NotifierUnit<AccountActions> accountActionsProvider;

} // namespace auth
