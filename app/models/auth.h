#pragma once
// Sign-in replies and the authentication state. Tokens never appear in a printed form: these
// records end up in log lines and error reports.

#include "app/models/enums/auth_status.h"
#include "app/models/user.h"

namespace models {

// The reply of a sign-in with e-mail and password.
struct AuthResponse {
    User user;
    QString accessToken;
    QString refreshToken;

    static constexpr std::string_view kRecordName = "AuthResponse";
    template<typename Self = AuthResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("user", &Self::user, kRequired),
            field("accessToken", &Self::accessToken, kRequired | kSecret),
            field("refreshToken", &Self::refreshToken, kRequired | kSecret),
        };
    }
    friend bool operator==(const AuthResponse &, const AuthResponse &) = default;
};

// The reply that completes a Google sign-in.
struct GoogleSignInResult {
    User user;
    QString accessToken;
    QString refreshToken;
    QString outcome = QStringLiteral("signed_in"); // how the sign-in ended

    static constexpr std::string_view kRecordName = "GoogleSignInResult";
    template<typename Self = GoogleSignInResult>
    static constexpr auto fields()
    {
        return FieldTable{
            field("user", &Self::user, kRequired),
            field("accessToken", &Self::accessToken, kRequired | kSecret),
            field("refreshToken", &Self::refreshToken, kRequired | kSecret),
            field("outcome", &Self::outcome),
        };
    }
    friend bool operator==(const GoogleSignInResult &, const GoogleSignInResult &) = default;
};

// What copyWith changes: a field left out keeps its current value. The initialisers let callers
// name only the fields they give.
struct AuthStateChange {
    std::optional<User> user{};
    std::optional<QString> accessToken{};
    std::optional<QString> refreshToken{};
};

// The authentication unit's value, replaced on every change. Signed out, only the status is set;
// signed in, all four fields are. It has no JSON form: the stored session keeps the user and the
// tokens itself.
struct AuthState {
    AuthStatus status = AuthStatus::unknown;
    std::optional<User> user{};
    std::optional<QString> accessToken{};
    std::optional<QString> refreshToken{};

    // Keeps the status and cannot unset a field: a change of status, or signing out, builds a
    // new state.
    [[nodiscard]] AuthState copyWith(const AuthStateChange &change) const;

    static constexpr std::string_view kRecordName = "AuthState";
    template<typename Self = AuthState>
    static constexpr auto fields()
    {
        return FieldTable{
            field("status", &Self::status),
            field("user", &Self::user),
            field("accessToken", &Self::accessToken, kSecret),
            field("refreshToken", &Self::refreshToken, kSecret),
        };
    }
    friend bool operator==(const AuthState &, const AuthState &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::AuthResponse);
MODELS_DECLARE_RECORD(models::GoogleSignInResult);
extern template QString models::toString<models::AuthState>(const models::AuthState &);
extern template std::size_t models::hashRecord<models::AuthState>(const models::AuthState &);
