/*
 * Issues and checks the two kinds of token. The constructor loads or makes the secret that sign
 * uses for every access token, so tokens stay valid across restarts as long as the secret file
 * does. verifyAccessToken takes a token apart in a fixed order: shape, signature, header, then
 * claims, and each failure gives the same empty answer. Refresh tokens carry no claims and do not
 * use the secret; a caller compares their hashes.
 */
#include "server/credentials/token_service.h"

#include "toolkit/json/json.h"

#include <QByteArray>
#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

using toolkit::json::Json;

constexpr const char *secretFileName = "token_secret";

// Fills secret from the file, or makes both when the file does not exist. Another error on
// opening, such as a denied permission, throws instead of making a new secret, which would
// invalidate every access token issued so far.
void readOrCreateSecret(const std::string &path, std::array<unsigned char, 32> &secret)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL makes the creation fail if another process made the file in the meantime, so its
        // secret is not overwritten.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
        randombytes_buf(secret.data(), secret.size());
        const ssize_t written = ::write(fd, secret.data(), secret.size());
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        // A partial file must not stay behind: the next start would find it and refuse it for its
        // length instead of making a new one.
        if (written != ssize_t(secret.size()) || !synced) {
            ::unlink(path.c_str());
            throw std::runtime_error("cannot write " + path);
        }
        return;
    }
    if (fd < 0)
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(fd, 0600); // someone loosened it: the secret is only ever for this user
    // One more byte is asked for to notice a file that is too long; exactly 32 bytes followed by
    // the end of the file are accepted.
    unsigned char extra = 0;
    const ssize_t got = ::read(fd, secret.data(), secret.size());
    const ssize_t more = ::read(fd, &extra, 1);
    ::close(fd);
    if (got != ssize_t(secret.size()) || more != 0)
        throw std::runtime_error(path + " is not a 32-byte secret");
}

} // namespace

std::string base64UrlEncode(std::string_view bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

// Encodes the result again and compares, so each byte string has one accepted text: "QQ" is the
// byte "A", while "QR", which differs only in unused bits, gives none. Padding and empty text are
// refused up front.
std::optional<std::string> base64UrlDecode(std::string_view text)
{
    if (text.empty() || text.find('=') != std::string_view::npos)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray(text.data(), qsizetype(text.size())),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    std::string bytes = decoded.decoded.toStdString();
    // Only the canonical form: stray low bits in the last character would let one signature
    // have several spellings.
    if (base64UrlEncode(bytes) != text)
        return std::nullopt;
    return bytes;
}

TokenService::TokenService(const QString &dataDir, int accessTtlSeconds)
    : m_accessTtlSeconds(accessTtlSeconds)
{
    // Must come before the secret is made, which draws random bytes from libsodium. A positive
    // result only means it was already initialised, so just a negative one is an error.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium failed to start");
    readOrCreateSecret(QFile::encodeName(dataDir + u'/' + QLatin1StringView(secretFileName))
                           .toStdString(),
                       m_secret);
}

// The tag is computed over the encoded text, not the JSON behind it, so a verifier needs no
// particular key order or spacing.
std::string TokenService::sign(std::string_view signingInput) const
{
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char *>(signingInput.data()),
                           signingInput.size(), m_secret.data());
    return base64UrlEncode(std::string_view(reinterpret_cast<const char *>(mac.data()), mac.size()));
}

std::string TokenService::issueAccessToken(const std::string &userId, std::int64_t nowSeconds) const
{
    const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const Json payload = {{"sub", userId}, {"iat", nowSeconds},
                          {"exp", nowSeconds + m_accessTtlSeconds}};
    // The signature covers the header, the dot and the payload, exactly the part verifyAccessToken
    // cuts off before the second dot.
    const std::string signingInput = base64UrlEncode(toolkit::json::dump(header)) + '.'
                                     + base64UrlEncode(toolkit::json::dump(payload));
    return signingInput + '.' + sign(signingInput);
}

std::optional<std::string> TokenService::verifyAccessToken(std::string_view token,
                                                           std::int64_t nowSeconds) const
{
    // Bounds the decoding and hashing that one request can cause.
    if (token.size() > 4096)
        return std::nullopt;
    const std::size_t first = token.find('.');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = token.find('.', first + 1);
    // Exactly two dots: a third would otherwise end up in the signature part.
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view signingInput = token.substr(0, second);
    const auto signature = base64UrlDecode(token.substr(second + 1));
    // The verify call below reads a fixed number of bytes, so a shorter signature must not reach
    // it.
    if (!signature || signature->size() != crypto_auth_hmacsha256_BYTES)
        return std::nullopt;
    // Signature first, so nothing from an unsigned header or payload is trusted or even parsed.
    if (crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char *>(signature->data()),
                                      reinterpret_cast<const unsigned char *>(signingInput.data()),
                                      signingInput.size(), m_secret.data())
        != 0)
        return std::nullopt;

    const auto headerText = base64UrlDecode(token.substr(0, first));
    const auto payloadText = base64UrlDecode(token.substr(first + 1, second - first - 1));
    if (!headerText || !payloadText)
        return std::nullopt;
    const std::optional<Json> header = toolkit::json::tryParse(std::string_view(*headerText));
    const std::optional<Json> payload = toolkit::json::tryParse(std::string_view(*payloadText));
    if (!header || !header->is_object() || !payload || !payload->is_object())
        return std::nullopt;
    const auto alg = header->find("alg");
    // The check above is HMAC-SHA256 whatever the header says; a signed token that names another
    // algorithm is still refused.
    if (alg == header->end() || !alg->is_string() || alg->get<std::string>() != "HS256")
        return std::nullopt;
    const auto exp = payload->find("exp");
    const auto sub = payload->find("sub");
    if (exp == payload->end() || !exp->is_number_integer() || sub == payload->end()
        || !sub->is_string() || sub->get<std::string>().empty())
        return std::nullopt;
    // The expiry second itself is already too late: issued at 1000 with 900 s to live, a token
    // passes at 1899 and fails at 1900.
    if (exp->get<std::int64_t>() <= nowSeconds)
        return std::nullopt;
    return sub->get<std::string>();
}

std::string TokenService::newRefreshToken()
{
    // 32 bytes become 43 characters once encoded.
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return base64UrlEncode(std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
}

// Unsalted, so the same token always gives the same hash and can be looked up by it. A fast hash
// is enough because the token is 32 random bytes, not a guessable password.
std::string TokenService::hashRefreshToken(std::string_view token)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char *>(token.data()),
                       token.size());
    // sodium_bin2hex also writes a terminating zero, hence the extra char; the returned string
    // leaves it out and has 64 characters.
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), crypto_hash_sha256_BYTES * 2);
}

} // namespace server
