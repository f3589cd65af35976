#pragma once
// The account endpoints on the shared client. Every failure of the client reaches the caller as
// ApiRequestError; a reply that cannot be read fails with the record reader's own error.

#include "app/core/api/http_client.h"
#include "app/models/auth.h"
#include "app/models/user.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace auth {

// "user" must be an object and both tokens texts; throws models::RecordReadError otherwise.
[[nodiscard]] models::AuthResponse readAuthResponse(const toolkit::json::Json &body);
[[nodiscard]] models::GoogleSignInResult readGoogleSignInResult(const toolkit::json::Json &body);
// A list of objects, each a session; throws models::RecordReadError otherwise.
[[nodiscard]] QList<models::SessionSummary> readSessionList(const toolkit::json::Json &body);

class AuthRepository final {
public:
    explicit AuthRepository(std::shared_ptr<api::HttpClient> client);

    [[nodiscard]] QCoro::Task<models::AuthResponse> login(QString email, QString password);
    // The server opens a session with the account: its reply, or none when the reply holds no
    // session (the caller then signs in).
    [[nodiscard]] QCoro::Task<std::optional<models::AuthResponse>>
    registerAccount(QString displayName, QString email, QString password);
    [[nodiscard]] QCoro::Task<> forgotPassword(QString email);
    [[nodiscard]] QCoro::Task<> resendVerification();
    // The refresh token lets the server mark this device's session; none sends no header.
    [[nodiscard]] QCoro::Task<QList<models::SessionSummary>>
    listSessions(std::optional<QString> refreshToken);
    [[nodiscard]] QCoro::Task<> revokeSession(QString sessionId);
    [[nodiscard]] QCoro::Task<> revokeAllSessions();
    // True only for a reply object whose "enabled" is true.
    [[nodiscard]] QCoro::Task<bool> isGoogleSignInEnabled();
    // The reply's "authorization_url".
    [[nodiscard]] QCoro::Task<QString> startGoogleSignIn(QString clientNonce);
    // Never queued offline: a code that waits for a replay has long expired.
    [[nodiscard]] QCoro::Task<models::GoogleSignInResult>
    completeGoogleSignIn(QString clientNonce, QString code, QString state);
    // Both passwords exactly as typed.
    [[nodiscard]] QCoro::Task<> changePassword(QString newPassword, QString currentPassword);
    // True only for a reply object whose "sent" is true.
    [[nodiscard]] QCoro::Task<bool> requestDeletionCode();
    // Only the keys that are given go into the body.
    [[nodiscard]] QCoro::Task<> deleteAccount(std::optional<QString> code,
                                              std::optional<QString> password);

private:
    std::shared_ptr<api::HttpClient> m_client;
};

// "/users/me": the signed-in user's own record.
class UserRepository final {
public:
    explicit UserRepository(std::shared_ptr<api::HttpClient> client);

    [[nodiscard]] QCoro::Task<models::User> fetchCurrentUser();
    [[nodiscard]] QCoro::Task<models::User> updateDisplayName(QString name);
    // The empty text removes the photo.
    [[nodiscard]] QCoro::Task<models::User> updateAvatarUrl(QString url);
    [[nodiscard]] QCoro::Task<models::User> updateTimezone(QString timezone);
    // The reply is not read.
    [[nodiscard]] QCoro::Task<> requestEmailChange(QString newEmail, QString password);

private:
    [[nodiscard]] QCoro::Task<models::User> patchMe(toolkit::json::Json body);

    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<AuthRepository>> authRepositoryProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<UserRepository>> userRepositoryProvider;

} // namespace auth
