#include "app/features/auth/state/jwt.h"
#include "auth_test_support.h"

#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

using namespace auth;
using auth_testing::tokenFor;
using auth_testing::tokenWithPayload;
using toolkit::time::FakeTime;
using toolkit::time::Timestamp;

namespace {

const Timestamp kTokenNow = Timestamp::utc(2026, 3, 1, 12);
std::int64_t nowSeconds()
{
    return kTokenNow.microsecondsSinceEpoch() / 1'000'000;
}

TEST(JwtExpiry, UnreadableTokensHaveNoExpiryAndCountAsExpiring)
{
    FakeTime time(kTokenNow);
    struct Case {
        const char *name;
        QString token;
    };
    const Case cases[] = {
        {"two parts", QStringLiteral("aGVsbG8.eyJleHAiOjF9")},
        {"four parts", tokenFor("u1", nowSeconds() + 3600) + QStringLiteral(".x")},
        {"payload not JSON", tokenWithPayload("not json")},
        {"payload an array", tokenWithPayload("[1,2]")},
        {"exp a fraction", tokenWithPayload(R"({"sub":"u1","exp":1790000000.5})")},
        {"exp a string", tokenWithPayload(R"({"sub":"u1","exp":"1790000000"})")},
        {"no exp", tokenWithPayload(R"({"sub":"u1"})")},
        {"malformed UTF-8", tokenWithPayload("{\"sub\":\"\xff\xfe\",\"exp\":1790000000}")},
        {"not base64url", QStringLiteral("a.%%%%.c")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(jwtExpiry(c.token).has_value());
        EXPECT_TRUE(expiresWithin(c.token, std::chrono::seconds(0)));
    }
}

TEST(JwtExpiry, ReadsExpAndComparesStrictly)
{
    FakeTime time(kTokenNow);
    // Unpadded payloads of every length remainder must decode.
    for (const QString &sub : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")}) {
        const auto expiry = jwtExpiry(tokenFor(sub, nowSeconds() + 10));
        ASSERT_TRUE(expiry.has_value()) << sub.toStdString();
        EXPECT_EQ(*expiry, kTokenNow.addSeconds(10));
    }
    const QString token = tokenFor("u1", nowSeconds() + 300);
    EXPECT_FALSE(expiresWithin(token, std::chrono::seconds(300))); // now + 300 == exp: not later
    EXPECT_TRUE(expiresWithin(token, std::chrono::seconds(301)));
    EXPECT_FALSE(expiresWithin(token, std::chrono::seconds(120)));
}

TEST(JwtSubjectExpiry, NeedsBothTokensAndTheSameSubject)
{
    const QString access = tokenFor("u1", 2000000000);
    EXPECT_TRUE(jwtSubjectExpiry({access, "r"}, QStringLiteral("u1")).has_value());
    EXPECT_FALSE(jwtSubjectExpiry({access, "r"}, QStringLiteral("u2")).has_value());
    EXPECT_FALSE(jwtSubjectExpiry({access, ""}, QStringLiteral("u1")).has_value());
    EXPECT_FALSE(jwtSubjectExpiry({"", "r"}, QStringLiteral("u1")).has_value());
    EXPECT_FALSE(jwtSubjectExpiry({access, "r"}, std::nullopt).has_value());
    EXPECT_FALSE(jwtSubjectExpiry({access, "r"}, QString()).has_value());
}

TEST(AdoptNewerRotation, OnlyALaterPairOfTheSameUser)
{
    const TokenPair current{tokenFor("u1", 1000), "r1"};
    struct Case {
        const char *name;
        std::optional<TokenPair> other;
        bool adopted;
    };
    const Case cases[] = {
        {"none", std::nullopt, false},
        {"later pair", TokenPair{tokenFor("u1", 2000), "r2"}, true},
        {"same refresh token", TokenPair{tokenFor("u1", 2000), "r1"}, false},
        {"other user", TokenPair{tokenFor("u2", 2000), "r2"}, false},
        {"same expiry", TokenPair{tokenFor("u1", 1000), "r2"}, false},
        {"older", TokenPair{tokenFor("u1", 500), "r2"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(adoptNewerRotation(current, QStringLiteral("u1"), c.other).has_value(), c.adopted);
    }
    // The current token's expiry must be readable too.
    EXPECT_FALSE(adoptNewerRotation({"garbage", "r1"}, QStringLiteral("u1"),
                                    TokenPair{tokenFor("u1", 2000), "r2"}));
}

} // namespace
