#pragma once
// The one-use tokens that links sent by mail carry. The store keeps only their hash, so a copy
// of the database opens no account.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;

inline constexpr const char *kVerifyEmailPurpose = "verify_email";
inline constexpr const char *kPasswordResetPurpose = "password_reset";
inline constexpr std::chrono::hours kVerifyEmailLifetime{24};
inline constexpr std::chrono::hours kPasswordResetLifetime{1};

// A new token for the user and address; the caller puts it into a mail.
[[nodiscard]] std::string issueMailToken(Database &database, const std::string &userId,
                                         const std::string &purpose, const std::string &email,
                                         std::int64_t now, std::chrono::milliseconds lifetime);

struct MailTokenOwner final {
    std::string userId;
    std::string email; // the address the token was sent to
};

// Marks the token used and answers whom it was sent to; none when it is unknown, of another
// purpose, expired or already used.
[[nodiscard]] std::optional<MailTokenOwner> consumeMailToken(Database &database,
                                                             const std::string &token,
                                                             const std::string &purpose,
                                                             std::int64_t now);

} // namespace server
