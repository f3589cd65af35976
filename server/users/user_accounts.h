#pragma once
// What signing in needs of the users, and all that auth/ reaches of them: an account by its
// address, a new account, the sessions a refresh token opens, the verified address, and the User
// JSON a sign-in answers with. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;

using toolkit::json::Json;

inline constexpr std::size_t maximumDisplayNameLength = 200;

struct AccountLogin final {
    std::string id;
    std::optional<std::string> passwordHash; // none: the account signs in with Google only
};

// The account of a normalised address.
[[nodiscard]] std::optional<AccountLogin> accountByEmail(Database &database, const std::string &email);

struct NewAccount final {
    std::string email; // normalised, not taken
    std::string displayName;
    std::optional<std::string> passwordHash;
    bool emailVerified = false;
};

// Returns the new account's id.
[[nodiscard]] std::string createAccount(Database &database, const NewAccount &account,
                                        std::int64_t nowMs);

// The client a session is opened for, as its request says.
struct SessionClient final {
    std::string userAgent;
    std::string ipAddress;
};

// A user as a sign-in answers: the User JSON and the new session's refresh token.
struct SignedInUser final {
    Json user;
    std::string refreshToken;
};

// A new session for the user; none when the user is gone.
[[nodiscard]] std::optional<SignedInUser> openSession(Database &database, const std::string &userId,
                                                      const SessionClient &client, std::int64_t nowMs);
// openSession, with the sign-in's time stamped on the account.
[[nodiscard]] std::optional<SignedInUser> signIn(Database &database, const std::string &userId,
                                                 const SessionClient &client, std::int64_t nowMs);

struct RotatedSession final {
    std::string userId;
    std::string refreshToken;
};

// Ends the live session the refresh token belongs to and opens the next one in its place; none
// when the token opens no live session.
[[nodiscard]] std::optional<RotatedSession> rotateSession(Database &database,
                                                          const std::string &refreshToken,
                                                          const SessionClient &client,
                                                          std::int64_t nowMs);
// Ends the refresh token's session, if it is live.
void endSession(Database &database, const std::string &refreshToken, std::int64_t nowMs);

// Marks the address verified while the account still has it; false when it no longer does.
[[nodiscard]] bool markEmailVerified(Database &database, const std::string &userId,
                                     const std::string &email, std::int64_t nowMs);

} // namespace server
