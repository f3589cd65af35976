#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_repository.h"

#include "app/models/record.h"

#include <gtest/gtest.h>

using namespace auth;
using toolkit::json::Json;

namespace {

using Rule = std::optional<QString> (*)(const std::optional<QString> &);

struct RuleCase {
    const char *name;
    Rule rule;
    std::optional<QString> input;
    std::optional<QString> expected;
};

std::optional<QString> text(const char *value)
{
    return QString::fromUtf8(value);
}

const std::optional<QString> kPasses;

TEST(SignInFieldRules, MessagesInOrder)
{
    const RuleCase cases[] = {
        {"email absent", validateEmail, std::nullopt, text("Enter your email")},
        {"email empty", validateEmail, text(""), text("Enter your email")},
        {"shortest address", validateEmail, text("a@b.c"), kPasses},
        {"further points after @", validateEmail, text("first.last@mail.example.org"), kPasses},
        {"no point after @", validateEmail, text("a@bc"), text("Enter a valid email address")},
        {"point only before @", validateEmail, text("a.b@c"), text("Enter a valid email address")},
        {"leading blank", validateEmail, text(" a@b.c"), text("Enter a valid email address")},
        {"trailing blank", validateEmail, text("a@b.c "), text("Enter a valid email address")},
        {"trailing line break", validateEmail, text("a@b.c\n"), text("Enter a valid email address")},
        {"non-breaking space", validateEmail, QStringLiteral("a@b.c\u00a0d"),
         text("Enter a valid email address")},
        {"two @", validateEmail, text("a@b@c.d"), text("Enter a valid email address")},
        {"nothing before @", validateEmail, text("@b.c"), text("Enter a valid email address")},
        {"nothing after point", validateEmail, text("a@b."), text("Enter a valid email address")},

        {"sign-in password absent", validateSignInPassword, std::nullopt, text("Enter your password")},
        {"sign-in password empty", validateSignInPassword, text(""), text("Enter your password")},
        {"sign-in password blank kept", validateSignInPassword, text(" "), kPasses},

        {"name absent", validateDisplayName, std::nullopt, text("Enter your name")},
        {"name empty", validateDisplayName, text(""), text("Enter your name")},
        {"name one character", validateDisplayName, text("A"),
         text("Name must be at least 2 characters")},
        {"name two characters", validateDisplayName, text("Al"), kPasses},
        {"name of one emoji (two code units)", validateDisplayName, QStringLiteral("\U0001F600"),
         kPasses},

        {"new password absent", validateNewPassword, std::nullopt, text("Enter a password")},
        {"new password empty", validateNewPassword, text(""), text("Enter a password")},
        {"seven letters and a digit", validateNewPassword, text("abcdefg1"), kPasses},
        {"eight letters", validateNewPassword, text("abcdefgh"),
         text("Password must include at least one number")},
        {"seven digits", validateNewPassword, text("1234567"),
         text("Password must be at least 8 characters")},
        {"eight digits", validateNewPassword, text("12345678"),
         text("Password must include at least one letter")},
        {"accented letters are not letters", validateNewPassword, QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e91"),
         text("Password must include at least one letter")},
        {"upper case counts", validateNewPassword, text("ABCDEFG1"), kPasses},
    };
    for (const RuleCase &c : cases)
        EXPECT_EQ(c.rule(c.input), c.expected) << c.name;
}

TEST(SignInFieldRules, ConfirmationComparesUntrimmedTexts)
{
    const QString password = QStringLiteral("secret 42 ");
    EXPECT_EQ(validatePasswordConfirmation(std::nullopt, password), text("Confirm your password"));
    EXPECT_EQ(validatePasswordConfirmation(text(""), password), text("Confirm your password"));
    EXPECT_EQ(validatePasswordConfirmation(text("secret 42"), password),
              text("Passwords do not match"));
    EXPECT_EQ(validatePasswordConfirmation(text("secret 42 "), password), kPasses);
}

Json userJson()
{
    return Json{{"id", "u1"},
                {"email", "a@b.c"},
                {"display_name", "A"},
                {"timezone", "UTC"},
                {"created_at", "2026-01-01T00:00:00Z"},
                {"updated_at", "2026-01-01T00:00:00Z"}};
}

TEST(AuthResponseReader, RefusesMissingOrWrongParts)
{
    const Json good = {{"user", userJson()}, {"access_token", "a"}, {"refresh_token", "r"}};
    const models::AuthResponse read = readAuthResponse(good);
    EXPECT_EQ(read.user.id, QStringLiteral("u1"));
    EXPECT_EQ(read.accessToken, QStringLiteral("a"));
    EXPECT_EQ(read.refreshToken, QStringLiteral("r"));

    struct Broken {
        const char *name;
        Json body;
    };
    Json noRefresh = good;
    noRefresh.erase("refresh_token");
    Json numericAccess = good;
    numericAccess["access_token"] = 7;
    Json nullRefresh = good;
    nullRefresh["refresh_token"] = nullptr;
    Json userText = good;
    userText["user"] = "u1";
    const Broken cases[] = {{"no refresh token", noRefresh},
                            {"access token not text", numericAccess},
                            {"refresh token null", nullRefresh},
                            {"user not an object", userText},
                            {"not an object", Json::array()}};
    for (const Broken &c : cases)
        EXPECT_THROW((void)readAuthResponse(c.body), models::RecordReadError) << c.name;
}

TEST(SessionListReader, OneBadElementFailsTheList)
{
    const Json session = {{"id", "s1"},
                          {"user_agent", nullptr},
                          {"created_at", "2026-01-01T00:00:00Z"},
                          {"expires_at", "2026-02-01T00:00:00Z"}};
    const QList<models::SessionSummary> read = readSessionList(Json::array({session}));
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read[0].userAgent.has_value());
    EXPECT_FALSE(read[0].isCurrent);

    Json badDate = session;
    badDate["created_at"] = "yesterday";
    EXPECT_THROW((void)readSessionList(Json::array({session, 3})), models::RecordReadError);
    EXPECT_THROW((void)readSessionList(Json::array({session, badDate})), std::exception);
    EXPECT_THROW((void)readSessionList(Json::object()), models::RecordReadError);
}

} // namespace
