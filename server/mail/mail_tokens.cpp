/*
 * Issues and redeems the one-use mail tokens. Issuing stores a row under the token's hash and
 * returns the plain token, which cannot be read back later; redeeming hashes the given token,
 * looks for a live row and stamps it used.
 */
#include "server/mail/mail_tokens.h"

#include "server/credentials/token_service.h"
#include "server/store/database.h"

namespace server {

std::string issueMailToken(Database &database, const std::string &userId, const std::string &purpose,
                           const std::string &email, std::int64_t now,
                           std::chrono::milliseconds lifetime)
{
    std::string token = TokenService::newRefreshToken();
    Statement insert(database, "INSERT INTO mail_tokens (token_hash, user_id, purpose, email, "
                               "created_at, expires_at) VALUES (?, ?, ?, ?, ?, ?)");
    // Times are in milliseconds: issued at 1000 for one hour, a token expires at 3601000.
    insert.bind(1, TokenService::hashRefreshToken(token)).bind(2, userId).bind(3, purpose)
        .bind(4, email).bind(5, now).bind(6, now + lifetime.count()).run();
    return token;
}

std::optional<MailTokenOwner> consumeMailToken(Database &database, const std::string &token,
                                               const std::string &purpose, std::int64_t now)
{
    if (token.empty())
        return std::nullopt;
    const std::string hash = TokenService::hashRefreshToken(token);
    // The comparison is strict, so a token is already refused at the very millisecond it expires.
    Statement query(database, "SELECT user_id, email FROM mail_tokens WHERE token_hash = ? "
                              "AND purpose = ? AND used_at IS NULL AND expires_at > ?");
    query.bind(1, hash).bind(2, purpose).bind(3, now);
    if (!query.step())
        return std::nullopt;
    MailTokenOwner owner{query.text(0), query.text(1)};
    Statement use(database, "UPDATE mail_tokens SET used_at = ? WHERE token_hash = ?");
    use.bind(1, now).bind(2, hash).run();
    return owner;
}

} // namespace server
