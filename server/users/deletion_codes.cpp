/*
 * Makes, stores and checks the short codes that confirm an account deletion, with one row per user
 * in deletion_codes. The row holds a hash of the code, its expiry and the tries left. Storing a
 * code and consuming one both change that row, and the try limit depends on how the two treat a
 * row that has not yet expired.
 */
#include "server/users/deletion_codes.h"

#include "server/credentials/token_service.h"

#include <sodium.h>

#include <cstdio>

namespace server {

namespace {

// Salted with the user: the same code of two users never hashes alike.
std::string codeHash(const std::string &userId, std::string_view code)
{
    return TokenService::hashRefreshToken(userId + ":" + std::string(code));
}

} // namespace

std::string newDeletionCode()
{
    // The bound is exclusive, so values run from 0 to 999999 and are padded: 42 becomes "000042".
    // Six digits and the terminator fit the buffer.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06u", unsigned(randombytes_uniform(1000000)));
    return digits;
}

void storeDeletionCode(Database &database, const std::string &userId, std::string_view code,
                       std::int64_t nowMs)
{
    // Inside the update, the bare expires_at and tries_left are the values of the existing row. A
    // live row with 2 tries left keeps 2 under the new code, while an expired one starts again at
    // 5.
    Statement store(database,
                    "INSERT INTO deletion_codes (user_id, code_hash, expires_at, tries_left) "
                    "VALUES (?, ?, ?, ?) ON CONFLICT(user_id) DO UPDATE SET "
                    "code_hash = excluded.code_hash, expires_at = excluded.expires_at, "
                    "tries_left = CASE WHEN expires_at > ? THEN tries_left "
                    "ELSE excluded.tries_left END");
    store.bind(1, userId).bind(2, codeHash(userId, code)).bind(3, nowMs + kDeletionCodeLifetimeMs)
        .bind(4, kDeletionCodeTries).bind(5, nowMs).run();
}

std::optional<std::int64_t> spentDeletionCodeExpiry(Database &database, const std::string &userId,
                                                    std::int64_t nowMs)
{
    Statement query(database, "SELECT expires_at FROM deletion_codes WHERE user_id = ? "
                              "AND tries_left <= 0 AND expires_at > ?");
    query.bind(1, userId).bind(2, nowMs);
    if (!query.step())
        return std::nullopt;
    return query.int64(0);
}

// The caller must commit after false as well, because a rollback would give the lost try back.
bool consumeDeletionCode(Database &database, const std::string &userId, std::string_view code,
                         std::int64_t nowMs)
{
    Statement query(database,
                    "SELECT code_hash, expires_at, tries_left FROM deletion_codes WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.step())
        return false;
    const std::string hash = query.text(0);
    const std::int64_t expiresAt = query.int64(1);
    const std::int64_t triesLeft = query.int64(2);
    const std::string given = codeHash(userId, code);
    // sodium_memcmp needs equal lengths, so the sizes are compared first; its running time does
    // not depend on where the hashes differ.
    const bool matches = code.size() == 6 && hash.size() == given.size()
                         && sodium_memcmp(hash.data(), given.data(), hash.size()) == 0;
    if (matches && expiresAt > nowMs && triesLeft > 0) {
        Statement spend(database, "DELETE FROM deletion_codes WHERE user_id = ?");
        spend.bind(1, userId).run();
        return true;
    }
    // An expired row is removed whatever code was given. A right code with no tries left reaches
    // this point too, and leaves a live row as it is.
    if (expiresAt <= nowMs) {
        Statement spend(database, "DELETE FROM deletion_codes WHERE user_id = ?");
        spend.bind(1, userId).run();
    } else if (triesLeft > 0) {
        // Kept at none left until it expires, so that a new code cannot bring the tries back.
        Statement costTry(database,
                          "UPDATE deletion_codes SET tries_left = tries_left - 1 WHERE user_id = ?");
        costTry.bind(1, userId).run();
    }
    return false;
}

} // namespace server
