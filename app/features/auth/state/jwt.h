#pragma once
// What the client reads of a JWT without checking its signature: the payload, "exp" and "sub".

#include "toolkit/json/json.h"
#include "toolkit/time/timestamp.h"

#include <QString>

#include <chrono>
#include <optional>

namespace auth {

struct TokenPair {
    QString accessToken;
    QString refreshToken;
    friend bool operator==(const TokenPair &, const TokenPair &) = default;
};

[[nodiscard]] std::optional<toolkit::json::Json> decodeJwtPayload(const QString &token);
// "exp" as a UTC instant; none when it is missing or not a whole number.
[[nodiscard]] std::optional<toolkit::time::Timestamp> jwtExpiry(const QString &accessToken);
// The access token's expiry when both tokens are set and its "sub" is the user id.
[[nodiscard]] std::optional<toolkit::time::Timestamp>
jwtSubjectExpiry(const TokenPair &pair, const std::optional<QString> &userId);
// True when the expiry is unknown or falls before now + within.
[[nodiscard]] bool expiresWithin(const QString &accessToken, std::chrono::seconds within);
// The other pair when it is a later rotation of the same user's session.
[[nodiscard]] std::optional<TokenPair> adoptNewerRotation(const TokenPair &current,
                                                          const std::optional<QString> &userId,
                                                          const std::optional<TokenPair> &other);
// The "sub" claim, when it is text.
[[nodiscard]] std::optional<QString> jwtSubject(const QString &accessToken);

} // namespace auth
