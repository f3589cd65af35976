// The token keys and formats on their own: the secret's file, the exact expiry edge, and
// base64url that accepts one spelling only.
#include "server/credentials/token_service.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace server_tests {
namespace {

using server::TokenService;

TEST(TokenService, SecretIsMadeOnceAndKeptPrivate)
{
    QTemporaryDir folder;
    // Constructing the service is what writes the secret file, as nothing else here creates it.
    const TokenService first(folder.path(), 900);
    const QString path = folder.filePath("token_secret");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 32);
    // The mask holds only group and other bits, so the owner's own permissions are not checked;
    // none of the masked bits may be set.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());

    // A later start reads the same secret: earlier tokens stay valid; another folder's don't.
    const TokenService again(folder.path(), 900);
    const std::string token = first.issueAccessToken("user-1", 1000);
    EXPECT_EQ(again.verifyAccessToken(token, 1000), "user-1");
    QTemporaryDir elsewhere;
    const TokenService stranger(elsewhere.path(), 900);
    EXPECT_EQ(stranger.verifyAccessToken(token, 1000), std::nullopt);
}

TEST(TokenService, DamagedSecretFileStopsTheStart)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("token_secret"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("too short");
    // Closing flushes the nine bytes to disk before the service reads them. The file must be
    // refused, not replaced by a new secret.
    file.close();
    EXPECT_THROW(TokenService(folder.path(), 900), std::runtime_error);
}

TEST(TokenService, AccessTokenIsValidUntilItsExpirySecond)
{
    QTemporaryDir folder;
    // Time is passed in, so no clock is involved: issued at 5000 with a lifetime of 60, the token
    // expires at 5060. 5059 is the last second accepted, and 5060 itself is already too late.
    const TokenService tokens(folder.path(), 60);
    const std::string token = tokens.issueAccessToken("user-1", 5000);
    EXPECT_EQ(tokens.verifyAccessToken(token, 5000), "user-1");
    EXPECT_EQ(tokens.verifyAccessToken(token, 5059), "user-1");
    EXPECT_EQ(tokens.verifyAccessToken(token, 5060), std::nullopt);
    // Checked at the issue time, so expiry cannot be the reason for the refusal: one extra
    // character or separator is enough.
    EXPECT_EQ(tokens.verifyAccessToken(token + "A", 5000), std::nullopt);
    EXPECT_EQ(tokens.verifyAccessToken(token + ".", 5000), std::nullopt);
    EXPECT_EQ(tokens.verifyAccessToken("", 5000), std::nullopt);
}

TEST(TokenService, RefreshTokensAreRandomAndStoredAsHashes)
{
    const std::string a = TokenService::newRefreshToken();
    const std::string b = TokenService::newRefreshToken();
    EXPECT_NE(a, b);
    // A failed decode becomes an empty string, so the size check reports it as 0 instead of 32.
    EXPECT_EQ(server::base64UrlDecode(a).value_or("").size(), 32u);
    const std::string hash = TokenService::hashRefreshToken(a);
    // A SHA-256 digest is 32 bytes, written as two lowercase hex digits each.
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Hashing the same token twice must agree, otherwise a presented token could not be matched to
    // its stored hash.
    EXPECT_EQ(hash, TokenService::hashRefreshToken(a));
    EXPECT_NE(hash, TokenService::hashRefreshToken(b));
    // Known SHA-256 of "abc".
    EXPECT_EQ(TokenService::hashRefreshToken("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(TokenService, Base64UrlDecodingAcceptsOnlyTheCanonicalForm)
{
    struct Case {
        const char *text;
        std::optional<std::string> decoded;
    };
    // Three characters carry 18 bits, two bytes plus two spare bits that must be zero. "YWI" ends
    // in 001000 and leaves 00, while "YWJ" ends in 001001 and leaves 01, so it is refused. "_-8"
    // covers both characters that differ from the standard alphabet, and a lone "Y" has only six
    // bits, less than one byte.
    const Case cases[] = {
        {"YWJj", "abc"},
        {"YWI", "ab"},
        {"_-8", "\xff\xef"},
        {"YWI=", std::nullopt},  // padding
        {"YWJ", std::nullopt},   // stray low bits: another spelling of "ab"
        {"YW+j", std::nullopt},  // standard alphabet
        {"YW/j", std::nullopt},
        {"YW j", std::nullopt},
        {"", std::nullopt},
        {"Y", std::nullopt},
    };
    for (const Case &c : cases) {
        // All cases share one check, so the trace adds the failing text to the message.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(server::base64UrlDecode(c.text), c.decoded);
    }
}

} // namespace
} // namespace server_tests
