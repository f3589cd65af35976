/*
 * Feeds JSON replies through the account records and back, and checks defaults, required keys,
 * printed forms, equality with hashing, and copying. The samples below are complete replies;
 * signInReply wraps the user in a token reply, and the tests then erase or overwrite single keys
 * to see how the readers react. A missing or null optional key gives a default, whereas a value of
 * the wrong kind fails the whole read.
 */
#include "app/models/auth.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRequired;
using record_checks::keysOf;
using record_checks::expectRoundTrip;

namespace {


// Each flag is the opposite of its default, so a key the reader skipped would come back from the
// round trip with the wrong value.
const char *kUser = R"({"id": "u1", "email": "ann@example.org", "display_name": "Ann",
  "avatar_url": "https://example.org/a.png", "timezone": "Europe/Berlin", "email_verified": true,
  "has_password": false, "ai_include_tasks": false, "ai_include_notes": false,
  "ai_include_knowledge": false, "ai_include_people": true, "ai_include_calendar": false,
  "created_at": "2023-05-01T10:00:00.000Z", "updated_at": "2024-05-01T10:00:00.000Z",
  "last_login_at": "2024-05-02T07:15:00.000Z"})";

// The js delimiter is needed because the user agent ends in a bracket followed by a quote, which
// would close a plain raw string there.
const char *kSession = R"js({"id": "s1", "user_agent": "Varnoset/1.4 (Linux)",
  "ip_address": "192.0.2.7", "created_at": "2024-05-01T10:00:00.000Z",
  "last_used_at": "2024-05-03T10:00:00.000Z", "expires_at": "2024-06-01T10:00:00.000Z",
  "is_current": true})js";

// Neither token text occurs elsewhere in the samples, so a printed form that contains one has
// printed the token itself.
const char *kAccessToken = "eyJhbGciOiJIUzI1NiJ9.access-secret";
const char *kRefreshToken = "refresh-secret-8c1f";

// The Google form only adds the outcome. "linked" is not the default, so the tests can tell a
// value that was read from one that was filled in.
Json signInReply(bool google)
{
    Json reply = Json::object();
    reply["user"] = Json::parse(kUser);
    reply["access_token"] = kAccessToken;
    reply["refresh_token"] = kRefreshToken;
    if (google)
        reply["outcome"] = "linked";
    return reply;
}


TEST(AccountRecords, ReadTheServerFormAndWriteItBackKeyForKey)
{
    expectRoundTrip<User>(Json::parse(kUser));
    expectRoundTrip<SessionSummary>(Json::parse(kSession));
    expectRoundTrip<AuthResponse>(signInReply(false));
    expectRoundTrip<GoogleSignInResult>(signInReply(true));
    // kUser has 15 keys, so the writer neither drops one nor adds one.
    EXPECT_EQ(toJson(readBoth<User>(Json::parse(kUser))).size(), 15u);
}

// The server leaves out what it has no value for; missing and null read alike.
TEST(AccountRecords, UserDefaultsWhenTheServerIsSilent)
{
    // The object is left open on purpose: one variant closes it at once, the other first adds the
    // optional keys as null.
    const char *required = R"({"id": "u1", "email": "e@example.org", "display_name": "E",
      "timezone": "UTC", "created_at": "2024-01-01T00:00:00Z",
      "updated_at": "2024-01-01T00:00:00Z")";
    const std::string missing = std::string(required) + "}";
    const std::string nulls = std::string(required)
                              + R"(, "avatar_url": null, "email_verified": null,
      "has_password": null, "ai_include_tasks": null, "ai_include_notes": null,
      "ai_include_knowledge": null, "ai_include_people": null, "ai_include_calendar": null,
      "last_login_at": null})";
    for (const std::string &text : {missing, nulls}) {
        const User u = readBoth<User>(Json::parse(text));
        EXPECT_EQ(u.avatarUrl, std::nullopt);
        EXPECT_FALSE(u.emailVerified);
        // Silence does not mean false for every flag: hasPassword and four of the five ai flags
        // start as true, so a reader that fell back to plain false would switch them off.
        EXPECT_TRUE(u.hasPassword);
        EXPECT_TRUE(u.aiIncludeTasks);
        EXPECT_TRUE(u.aiIncludeNotes);
        EXPECT_TRUE(u.aiIncludeKnowledge);
        EXPECT_FALSE(u.aiIncludePeople) << "people stay private unless allowed";
        EXPECT_TRUE(u.aiIncludeCalendar);
        EXPECT_EQ(u.lastLoginAt, std::nullopt);
        const Json written = toJson(u);
        // A value that is not there is written as an explicit null, not left out, so the presence
        // of the key is checked as well.
        EXPECT_TRUE(written.contains("last_login_at"));
        EXPECT_TRUE(written["last_login_at"].is_null());
        EXPECT_TRUE(written["avatar_url"].is_null());
    }
}

TEST(AccountRecords, SessionAndGoogleDefaults)
{
    const SessionSummary s = readBoth<SessionSummary>(Json::parse(R"({"id": "s",
      "created_at": "2024-01-01T00:00:00Z", "expires_at": "2024-02-01T00:00:00Z"})"));
    EXPECT_FALSE(s.isCurrent);
    EXPECT_EQ(s.lastUsedAt, std::nullopt);
    EXPECT_EQ(s.userAgent, std::nullopt);

    // Starts from a reply that says "linked", so "signed_in" can only come from the default, first
    // with the key gone and then with it null.
    Json reply = signInReply(true);
    reply.erase("outcome");
    EXPECT_EQ(readBoth<GoogleSignInResult>(reply).outcome, QStringLiteral("signed_in"));
    reply["outcome"] = nullptr;
    EXPECT_EQ(readBoth<GoogleSignInResult>(reply).outcome, QStringLiteral("signed_in"));
}

TEST(AccountRecords, RequiredFieldsMissingNullOrMistypedFailTheRead)
{
    // These lists name the keys that have no default; the other keys of each record may be missing
    // or null.
    expectRequired<User>(Json::parse(kUser), {"id", "email", "display_name", "timezone",
                                              "created_at", "updated_at"});
    expectRequired<SessionSummary>(Json::parse(kSession), {"id", "created_at", "expires_at"});
    expectRequired<AuthResponse>(signInReply(false), {"user", "access_token", "refresh_token"});
    expectRequired<GoogleSignInResult>(signInReply(true),
                                       {"user", "access_token", "refresh_token"});

    // A value of the wrong kind under any key fails the user, and with it the whole reply.
    for (const char *key : {"email_verified", "ai_include_people", "avatar_url", "last_login_at"}) {
        Json reply = signInReply(false);
        // The number is wrong for a text field and "yes" is wrong for a flag. For last_login_at
        // "yes" has the right JSON type but is no date, and that fails too. All four keys are
        // optional, but this excuses only a missing or null value.
        reply["user"][key] = key == std::string("avatar_url") ? Json(1) : Json("yes");
        EXPECT_FALSE(tryReadBoth<AuthResponse>(reply)) << key;
    }
}

TEST(AccountRecords, PrintedFormsNeverShowTokens)
{
    const AuthResponse response = readBoth<AuthResponse>(signInReply(false));
    const GoogleSignInResult google = readBoth<GoogleSignInResult>(signInReply(true));
    const AuthState state{AuthStatus::authenticated, response.user, response.accessToken,
                          response.refreshToken};
    // The same two rules hold for each type that carries tokens: the values never appear, and the
    // field names stay with a fixed placeholder.
    for (const QString &printed : {toString(response), toString(google), toString(state)}) {
        EXPECT_FALSE(printed.contains(QLatin1String(kAccessToken))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(QLatin1String(kRefreshToken))) << printed.toStdString();
        EXPECT_TRUE(printed.contains(QStringLiteral(
            "accessToken: <redacted>, refreshToken: <redacted>")))
            << printed.toStdString();
        // The nested user is still printed field by field; only the tokens are replaced.
        EXPECT_TRUE(
            printed.contains(QStringLiteral("user: User(id: u1, email: ann@example.org, ")));
    }
    EXPECT_TRUE(toString(google).endsWith(QStringLiteral("<redacted>, outcome: linked)")));
    EXPECT_TRUE(toString(state).startsWith(
        QStringLiteral("AuthState(status: AuthStatus.authenticated, user: User(id: u1, ")));
    // A state without tokens prints the same placeholder, so the text does not tell whether a
    // token is set.
    EXPECT_EQ(toString(AuthState{AuthStatus::unauthenticated}),
              QStringLiteral("AuthState(status: AuthStatus.unauthenticated, user: null, "
                             "accessToken: <redacted>, refreshToken: <redacted>)"));
    EXPECT_TRUE(toString(readBoth<SessionSummary>(Json::parse(kSession)))
                    .startsWith(QStringLiteral("SessionSummary(id: s1, userAgent: Varnoset/1.4 "
                                               "(Linux), ipAddress: 192.0.2.7, ")));
}

// Hidden from the printed form, the tokens still count for equality and hash.
TEST(AccountRecords, EqualityAndHashCoverTheTokens)
{
    const AuthResponse a = readBoth<AuthResponse>(signInReply(false));
    AuthResponse b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    // Only this field changes, so the inequality below rests on the refresh token alone.
    b.refreshToken = QStringLiteral("rotated");
    EXPECT_NE(a, b);
    // Unequal records may share a hash in general; for these fixed values a difference shows that
    // the token goes into it.
    EXPECT_NE(hashRecord(a), hashRecord(b));

    const AuthState signedIn{AuthStatus::authenticated, a.user, a.accessToken, a.refreshToken};
    AuthState other = signedIn;
    EXPECT_EQ(hashRecord(signedIn), hashRecord(other));
    other.accessToken = QStringLiteral("new");
    EXPECT_NE(signedIn, other);
    EXPECT_NE(hashRecord(signedIn), hashRecord(other));
    // User and tokens are empty on both sides, so the status alone tells the two apart.
    EXPECT_NE(AuthState{AuthStatus::unknown}, AuthState{AuthStatus::unauthenticated});
}

// copyWith takes a struct of optional fields. One that is not named stays empty and means "keep",
// so it does not clear anything.
TEST(AuthState, CopyTakesWhatIsGivenAndKeepsTheRest)
{
    const User user = readBoth<User>(Json::parse(kUser));
    const AuthState signedIn{AuthStatus::authenticated, user, QStringLiteral("a1"),
                             QStringLiteral("r1")};

    // This is what a token refresh needs: a1 becomes a2, while r1, the user and the status stay.
    const AuthState refreshed = signedIn.copyWith({.accessToken = QStringLiteral("a2")});
    EXPECT_EQ(refreshed.status, AuthStatus::authenticated);
    EXPECT_EQ(refreshed.user, user);
    EXPECT_EQ(refreshed.accessToken, QStringLiteral("a2"));
    EXPECT_EQ(refreshed.refreshToken, QStringLiteral("r1"));

    EXPECT_EQ(signedIn.copyWith({}), signedIn) << "nothing given, nothing changes";
    User renamed = user;
    renamed.displayName = QStringLiteral("Ann L.");
    // Designated initialisers have to follow the order in which the fields are declared: user,
    // access token, refresh token.
    const AuthState both = signedIn.copyWith({.user = renamed,
                                              .accessToken = QStringLiteral("a3"),
                                              .refreshToken = QStringLiteral("r3")});
    // The extra brackets keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(both, (AuthState{AuthStatus::authenticated, renamed, QStringLiteral("a3"),
                               QStringLiteral("r3")}));

    // The status is not derived from the tokens, so adding one to a signed-out state does not sign
    // it in.
    const AuthState signedOut{AuthStatus::unauthenticated};
    EXPECT_EQ(signedOut.copyWith({.accessToken = QStringLiteral("x")}).status,
              AuthStatus::unauthenticated)
        << "the copy keeps the status";
}

} // namespace
