/*
 * Reads and writes the users and sessions rows behind signing in, running each statement on the
 * Database it is handed and leaving the transaction to the caller. Sessions begin in one place:
 * signIn goes through openSession, and both openSession and rotateSession end in createSession,
 * which stores a hash and hands back the plain token. Later calls hash the presented token again
 * and look for that hash, so a token cannot be read back from the table. Ending a session sets
 * revoked_at and keeps the row.
 */
#include "server/users/user_accounts.h"

#include "server/credentials/token_service.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"

namespace server {

namespace {

// 30 days in milliseconds, 2,592,000,000. That is more than 32 bits hold, so the first factor is
// made 64-bit and widens the whole product.
constexpr std::int64_t refreshLifetimeMs = std::int64_t(30) * 24 * 60 * 60 * 1000;

// Returns the new session's refresh token (only the hash is stored).
std::string createSession(Database &database, const std::string &userId,
                          const SessionClient &client, std::int64_t nowMs)
{
    const std::string token = TokenService::newRefreshToken();
    Statement insert(database,
                     "INSERT INTO sessions (id, user_id, token_hash, user_agent, ip_address, "
                     "created_at, last_used_at, expires_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Empty client text is stored as NULL, and longer text is cut to its first 512 bytes so that a
    // client cannot grow the row at will.
    const auto orNull = [](const std::string &text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text.substr(0, 512));
    };
    insert.bind(1, newId())
        .bind(2, userId)
        .bind(3, TokenService::hashRefreshToken(token))
        .bind(4, orNull(client.userAgent))
        .bind(5, orNull(client.ipAddress))
        .bind(6, nowMs)
        .bind(7, nowMs)
        .bind(8, nowMs + refreshLifetimeMs)
        .run();
    return token;
}

} // namespace

std::optional<AccountLogin> accountByEmail(Database &database, const std::string &email)
{
    Statement query(database, "SELECT id, password_hash FROM users WHERE email = ?");
    query.bind(1, email);
    if (!query.step())
        return std::nullopt;
    return AccountLogin{query.text(0), query.optionalText(1)};
}

std::string createAccount(Database &database, const NewAccount &account, std::int64_t nowMs)
{
    std::string id = newId();
    Statement insert(database, "INSERT INTO users (id, email, display_name, password_hash, "
                               "email_verified, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, account.email).bind(3, account.displayName)
        .bind(4, account.passwordHash).bind(5, account.emailVerified).bind(6, nowMs).bind(7, nowMs)
        .run();
    return id;
}

std::optional<SignedInUser> openSession(Database &database, const std::string &userId,
                                        const SessionClient &client, std::int64_t nowMs)
{
    // Read before the insert, so no session is opened for a user that is gone.
    std::optional<Json> user = findUserJson(database, userId);
    if (!user)
        return std::nullopt;
    return SignedInUser{std::move(*user), createSession(database, userId, client, nowMs)};
}

std::optional<SignedInUser> signIn(Database &database, const std::string &userId,
                                   const SessionClient &client, std::int64_t nowMs)
{
    // Runs before openSession so that the returned User JSON already carries the new
    // last_login_at. An unknown id updates no row, and openSession then returns none.
    Statement touch(database, "UPDATE users SET last_login_at = ? WHERE id = ?");
    touch.bind(1, nowMs).bind(2, userId).run();
    return openSession(database, userId, client, nowMs);
}

std::optional<RotatedSession> rotateSession(Database &database, const std::string &refreshToken,
                                            const SessionClient &client, std::int64_t nowMs)
{
    // The comparison is strict: a session whose expires_at equals nowMs has expired.
    Statement query(database, "SELECT id, user_id FROM sessions WHERE token_hash = ? "
                              "AND revoked_at IS NULL AND expires_at > ?");
    query.bind(1, TokenService::hashRefreshToken(refreshToken)).bind(2, nowMs);
    if (!query.step())
        return std::nullopt;
    // Both columns are copied out here because the row can no longer be read after the reset.
    const std::string sessionId = query.text(0);
    std::string userId = query.text(1);
    query.reset();
    // From here the old token matches no live session, so it can be exchanged once. The next
    // session gets a full 30 days from nowMs, not the rest of the old term.
    Statement revoke(database, "UPDATE sessions SET revoked_at = ?, last_used_at = ? WHERE id = ?");
    revoke.bind(1, nowMs).bind(2, nowMs).bind(3, sessionId).run();
    std::string next = createSession(database, userId, client, nowMs);
    return RotatedSession{std::move(userId), std::move(next)};
}

void endSession(Database &database, const std::string &refreshToken, std::int64_t nowMs)
{
    // An unknown or already revoked token matches no row, so a second call keeps the first
    // revoked_at.
    Statement revoke(database, "UPDATE sessions SET revoked_at = ? WHERE token_hash = ? "
                               "AND revoked_at IS NULL");
    revoke.bind(1, nowMs).bind(2, TokenService::hashRefreshToken(refreshToken)).run();
}

bool markEmailVerified(Database &database, const std::string &userId, const std::string &email,
                       std::int64_t nowMs)
{
    // Only the address the link was sent to: after a change the old link verifies nothing.
    Statement update(database, "UPDATE users SET email_verified = 1, updated_at = ? "
                               "WHERE id = ? AND email = ?");
    update.bind(1, nowMs).bind(2, userId).bind(3, email).run();
    // A repeated call still matches the row and returns true again.
    return database.changes() == 1;
}

} // namespace server
