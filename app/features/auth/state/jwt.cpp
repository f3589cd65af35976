/*
 * Splits a JWT, decodes its middle part to a JSON object and reads the expiry and user id from it.
 * The functions that take a token all go through decodeJwtPayload, where anything malformed gives
 * none, and each caller decides what none means: expiresWithin reads it as "expiring",
 * adoptNewerRotation as "keep the current pair". Nothing is cached, so every question decodes its
 * token afresh.
 */
#include "app/features/auth/state/jwt.h"

#include "toolkit/time/clock.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

namespace auth {

using toolkit::json::Json;
using toolkit::time::Timestamp;

std::optional<Json> decodeJwtPayload(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    QByteArray middle = parts[1].toLatin1();
    // JWT parts come without base64 padding: a 10-character part gets two '=' to reach 12.
    while (middle.size() % 4 != 0)
        middle.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(
        middle, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    // Stateless, so that a character cut off at the end counts as an error instead of waiting for
    // more input.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;
    std::optional<Json> payload = toolkit::json::tryParse(text.toUtf8());
    if (!payload || !payload->is_object())
        return std::nullopt;
    return payload;
}

namespace {
std::optional<Timestamp> expiryOf(const Json &payload)
{
    const Json *exp = toolkit::json::member(payload, "exp");
    // An "exp" written as text or as 1700000000.0 counts as missing.
    if (!exp || !exp->is_number_integer())
        return std::nullopt;
    const std::int64_t seconds = exp->get<std::int64_t>();
    // Far outside any real expiry; also keeps the microsecond product in range.
    if (seconds > 253402300799 || seconds < -62135596800)
        return std::nullopt;
    // The largest accepted value gives about 2.5e17 microseconds, against an int64 limit of about
    // 9.2e18.
    return Timestamp::fromMicrosecondsSinceEpoch(seconds * 1'000'000, true);
}
} // namespace

std::optional<Timestamp> jwtExpiry(const QString &accessToken)
{
    const std::optional<Json> payload = decodeJwtPayload(accessToken);
    return payload ? expiryOf(*payload) : std::nullopt;
}

std::optional<QString> jwtSubject(const QString &accessToken)
{
    const std::optional<Json> payload = decodeJwtPayload(accessToken);
    if (!payload)
        return std::nullopt;
    const Json *sub = toolkit::json::member(*payload, "sub");
    if (!sub || !sub->is_string())
        return std::nullopt;
    return toolkit::json::toQString(sub->get<std::string>());
}

std::optional<Timestamp> jwtSubjectExpiry(const TokenPair &pair,
                                          const std::optional<QString> &userId)
{
    // An empty user id is refused here, so it can't match a token whose "sub" is empty too.
    if (pair.accessToken.isEmpty() || pair.refreshToken.isEmpty() || !userId || userId->isEmpty())
        return std::nullopt;
    const std::optional<Json> payload = decodeJwtPayload(pair.accessToken);
    if (!payload)
        return std::nullopt;
    const Json *sub = toolkit::json::member(*payload, "sub");
    if (!sub || !sub->is_string() || toolkit::json::toQString(sub->get<std::string>()) != *userId)
        return std::nullopt;
    return expiryOf(*payload);
}

bool expiresWithin(const QString &accessToken, std::chrono::seconds within)
{
    // With 60 s asked at 12:00:00, an expiry of 12:00:30 gives true and one of 12:02:00 gives
    // false.
    const std::optional<Timestamp> expiry = jwtExpiry(accessToken);
    if (!expiry)
        return true;
    return toolkit::time::clock().now().addSeconds(within.count()).isAfter(*expiry);
}

std::optional<TokenPair> adoptNewerRotation(const TokenPair &current,
                                            const std::optional<QString> &userId,
                                            const std::optional<TokenPair> &other)
{
    // An equal refresh token means that no rotation took place, whatever the access tokens say.
    if (!other || other->refreshToken == current.refreshToken)
        return std::nullopt;
    const std::optional<Timestamp> otherExpiry = jwtSubjectExpiry(*other, userId);
    const std::optional<Timestamp> currentExpiry = jwtExpiry(current.accessToken);
    // With a current "exp" of 1000, another pair at 1600 is taken and one at 900 is not. An
    // unreadable expiry on either side leaves the order unknown, so the current pair stays.
    if (!otherExpiry || !currentExpiry || !otherExpiry->isAfter(*currentExpiry))
        return std::nullopt;
    return other;
}

} // namespace auth
