#pragma once
// Access and refresh tokens. Access tokens are HS256 JWTs signed with a secret that is made at
// first start and kept in the data folder; refresh tokens are random and only their SHA-256
// hash is stored.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class TokenService final {
public:
    // Reads the secret from dataDir, creating it (mode 0600) when missing. Throws
    // std::runtime_error when the file cannot be made or read; the message never holds the secret.
    TokenService(const QString &dataDir, int accessTtlSeconds);

    // A JWT for userId, valid for the configured time from nowSeconds.
    [[nodiscard]] std::string issueAccessToken(const std::string &userId,
                                               std::int64_t nowSeconds) const;
    // The "sub" of a token whose header, signature and "exp" all check out; none otherwise.
    [[nodiscard]] std::optional<std::string> verifyAccessToken(std::string_view token,
                                                               std::int64_t nowSeconds) const;

    // 32 random bytes, base64url without padding.
    [[nodiscard]] static std::string newRefreshToken();
    // Lower-case hex SHA-256 of the token: what the sessions table holds.
    [[nodiscard]] static std::string hashRefreshToken(std::string_view token);

private:
    [[nodiscard]] std::string sign(std::string_view signingInput) const;

    std::array<unsigned char, 32> m_secret{};
    int m_accessTtlSeconds;
};

// base64url without padding, and its strict reverse (none for anything else).
[[nodiscard]] std::string base64UrlEncode(std::string_view bytes);
[[nodiscard]] std::optional<std::string> base64UrlDecode(std::string_view text);

} // namespace server
