// Account deletion for an account without a password (a Google sign-in through the stand-in),
// the deletion codes' store rules, the all-time statistics and the knowledge list.
#include "tests/server/account_client.h"

#include "server/context/server_context.h"
#include "server/store/database.h"
#include "server/users/deletion_codes.h"
#include "tests/support/outbox_reader.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <set>

namespace server_tests {
namespace {

using server::Database;
using server::Statement;

// The caller picks a task's id, so each new task gets a random UUID, written without braces.
std::string newTaskId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Sent both when a Google sign-in starts and when it completes, so the two requests carry the same
// value.
const std::string kGiaNonce = "bm9uY2Utb2YtdGhpcy1hcHAtaW5zdGFuY2UtMzItYnl0ZXM=";
// The one answer for a code that is too short, replaced or spent, so the reply does not tell these
// cases apart.
const std::string kWrongCode = "That code is not right or has expired.";

// Unlike SignedInServerTest this fixture signs nobody up: each test makes the kind of account it
// needs, with a password through signUp or without one through googleAccount.
class AccountExtrasRoutesTest : public testing_support::ServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        return {.environment = {{"VARNOSET_SERVER_GOOGLE_STAND_IN", "1"},
                                {"VARNOSET_SERVER_TEST_ROUTES", "1"},
                                {"VARNOSET_SERVER_AUTH_RATE_LIMIT", "1000"}}};
    }

    void SetUp() override
    {
        ServerTest::SetUp();
        // When the base failed, the client stays null. That does no harm, as GoogleTest skips the
        // test body after a fatal failure in SetUp.
        if (HasFatalFailure())
            return;
        m_client = clientFor(server());
    }

    // A new account made by signing in with Google: it has no password.
    Account googleAccount(const std::string &email)
    {
        // Walks the sign-in by hand in three requests: start returns an authorization URL, a GET
        // on that URL answers with a Location header, and complete trades the code and state found
        // there for the account and its tokens.
        const Reply started =
            sendJson(*m_client, "POST", "/auth/google/start", Json{{"client_nonce", kGiaNonce}});
        EXPECT_EQ(started.status, 200) << started.body;
        const QUrl url(QString::fromStdString(started.body.value("authorization_url", "")));
        const std::string path = url.path(QUrl::FullyEncoded).toStdString() + "?"
                                 + url.query(QUrl::FullyEncoded).toStdString() + "&email="
                                 + QUrl::toPercentEncoding(QString::fromStdString(email)).toStdString()
                                 + "&name=Gia";
        const Reply consent = send(*m_client, "GET", path);
        const auto location = consent.headers.find("Location");
        EXPECT_NE(location, consent.headers.end());
        // The check above does not stop the function, so a missing header is replaced by an empty
        // URL instead of reading past the end. The code and state are then empty and the status
        // check on complete reports the failure.
        const QUrlQuery back(QUrl(QString::fromStdString(
            location == consent.headers.end() ? std::string() : location->second)));
        const Reply done = sendJson(
            *m_client, "POST", "/auth/google/complete",
            Json{{"code", back.queryItemValue("code").toStdString()},
                 {"state", back.queryItemValue("state").toStdString()},
                 {"client_nonce", kGiaNonce}});
        EXPECT_EQ(done.status, 200) << done.body;
        // The deletion tests rest on this: only an account without a password is mailed a code.
        EXPECT_EQ(done.body["user"]["has_password"], false);
        return accountFrom(done.body, email);
    }

    // Leaving body out sends none at all, since a null Json is turned into the empty text that
    // send treats as no body.
    Reply call(const Account &as, const std::string &method, const std::string &path,
               const Json &body = nullptr)
    {
        return send(*m_client, method, path, body.is_null() ? std::string() : body.dump(),
                    as.auth());
    }

    std::unique_ptr<httplib::Client> m_client;
};

TEST_F(AccountExtrasRoutesTest, NewRoutesNeedAValidAccessToken)
{
    for (const char *path :
         {"/analytics/stats?range=all", "/knowledge/entities", "/knowledge/patches/stats"}) {
        SCOPED_TRACE(path);
        // Sent without an Authorization header, so the 401 shows that the route exists but wants a
        // token.
        EXPECT_EQ(send(*m_client, "GET", path).status, 401);
    }
}

TEST_F(AccountExtrasRoutesTest, AccountWithoutPasswordGetsACodeAndMayNotUseAPassword)
{
    const Account gia = googleAccount("gia@example.com");
    const Reply sent = call(gia, "POST", "/users/me/delete/code");
    EXPECT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body, Json({{"sent", true}}));

    // An empty message means that only the status is checked. The bodies are raw text so that a
    // case can hold exactly the JSON it is about, such as a number where text is expected.
    struct Case {
        const char *name;
        std::string body;
        std::string message;
    };
    const Case refused[] = {
        {"a password instead of the code", R"({"password":"anything at all"})", ""},
        {"no code", "{}", ""},
        {"a code that is not text", R"({"code":123456})", ""},
        {"five digits", R"({"code":"12345"})", kWrongCode},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        const Reply reply = send(*m_client, "DELETE", "/users/me", c.body, gia.auth());
        EXPECT_EQ(reply.status, 400) << reply.body;
        if (!c.message.empty())
            EXPECT_EQ(reply.body, message(c.message));
        // The token still works after each refusal, which shows that the account was not deleted.
        EXPECT_EQ(call(gia, "GET", "/users/me").status, 200);
    }
}

TEST_F(AccountExtrasRoutesTest, AccountWithoutPasswordDeletesItselfWithTheMailedCode)
{
    const Account gia = googleAccount("gia@example.com");
    ASSERT_EQ(call(gia, "POST", "/users/me/delete/code").body, Json({{"sent", true}}));
    // Reads the code from the server's outbox, the place where a test can see what was mailed.
    const QString first = testing_support::latestOutboxSecret(server(), "gia@example.com",
                                                              "account_deletion_code");
    ASSERT_EQ(first.size(), 6);
    // A new request replaces the code.
    ASSERT_EQ(call(gia, "POST", "/users/me/delete/code").body, Json({{"sent", true}}));
    const QString second = testing_support::latestOutboxSecret(server(), "gia@example.com",
                                                               "account_deletion_code");
    ASSERT_EQ(second.size(), 6);
    // Two random codes can turn out equal. The old code would then be the right one, and trying it
    // would delete the account too early.
    if (first != second) {
        EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", first.toStdString()}}).body,
                  message(kWrongCode));
    }

    EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", second.toStdString()}}).status, 204);
    // Deletion must end the session as well: the access token stops working and the refresh token
    // cannot buy a new one.
    EXPECT_EQ(call(gia, "GET", "/users/me").status, 401);
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/refresh",
                       Json{{"refresh_token", gia.refreshToken}})
                  .status,
              401);
}

TEST_F(AccountExtrasRoutesTest, FiveWrongCodesSpendTheRightOne)
{
    const Account gia = googleAccount("gia@example.com");
    ASSERT_EQ(call(gia, "POST", "/users/me/delete/code").body, Json({{"sent", true}}));
    const std::string code = testing_support::latestOutboxSecret(server(), "gia@example.com",
                                                                 "account_deletion_code")
                                 .toStdString();
    ASSERT_EQ(code.size(), 6u);
    // Picks a guess that is certain to differ from the real code: 000000, or 111111 if the code
    // happens to be 000000.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", wrong}}).body, message(kWrongCode));
    // The right code now gets the same answer as a wrong one, and the account is still there
    // afterwards.
    EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", code}}).body, message(kWrongCode));
    EXPECT_EQ(call(gia, "GET", "/users/me").status, 200);
}

TEST_F(AccountExtrasRoutesTest, PasswordAccountIsSentNoCodeAndMayNotUseOne)
{
    const Account ann = signUp(*m_client, "ann@example.com");
    // The request is answered with sent set to false rather than refused. A code is then no way
    // around the password: deleting with one gives 400 and the account stays.
    EXPECT_EQ(call(ann, "POST", "/users/me/delete/code").body, Json({{"sent", false}}));
    EXPECT_EQ(call(ann, "DELETE", "/users/me", Json{{"code", "123456"}}).status, 400);
    EXPECT_EQ(call(ann, "GET", "/users/me").status, 200);
}

// Each code is a mail: an account is sent a few an hour. A refusal says why, for the dialog to
// show, and leaves the last code good.
TEST_F(AccountExtrasRoutesTest, CodesPastTheHourlyLimitAreRefusedAndTheLastOneStaysGood)
{
    const Account gia = googleAccount("gia@example.com");
    for (int i = 0; i < server::kMailsPerHour; ++i)
        ASSERT_EQ(call(gia, "POST", "/users/me/delete/code").body, Json({{"sent", true}}));
    // Read before the refused request, so this is the code from the last mail that was really
    // sent.
    const std::string last = testing_support::latestOutboxSecret(server(), "gia@example.com",
                                                                 "account_deletion_code")
                                 .toStdString();

    const Reply refused = call(gia, "POST", "/users/me/delete/code");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, message("Too many codes were sent. Try again in 60 minutes."));
    // The lower-case name is enough because httplib compares header names without regard to case.
    const auto retry = refused.headers.find("retry-after");
    ASSERT_NE(retry, refused.headers.end());
    // The wait is in seconds and should be close to an hour, 3600. The margin of 100 leaves room
    // for the time the earlier requests took.
    EXPECT_GT(std::stoi(retry->second), 3500);
    // The number of mails equals the limit exactly, so the refused request queued none.
    EXPECT_EQ(testing_support::outboxMails(server(), "gia@example.com").size(),
              std::size_t(server::kMailsPerHour));

    EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", last}}).status, 204);
}

// A new code comes without new tries: five wrong ones in all spend it, and no code is sent that
// could not be used.
TEST_F(AccountExtrasRoutesTest, ANewCodeKeepsTheTriesLeft)
{
    const Account gia = googleAccount("gia@example.com");
    const auto newCode = [&] {
        EXPECT_EQ(call(gia, "POST", "/users/me/delete/code").body, Json({{"sent", true}}));
        return testing_support::latestOutboxSecret(server(), "gia@example.com",
                                                   "account_deletion_code")
            .toStdString();
    };
    const auto wrongFor = [](const std::string &code) {
        return code == "000000" ? "111111" : "000000";
    };
    const std::string first = newCode();
    // Starts at 1 to leave one try: with five tries this makes four wrong guesses. The single
    // wrong guess at the second code is then the fifth, and the second code is refused even when
    // typed correctly.
    for (int i = 1; i < server::kDeletionCodeTries; ++i)
        EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", wrongFor(first)}}).body,
                  message(kWrongCode));
    const std::string second = newCode();
    EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", wrongFor(second)}}).body,
              message(kWrongCode));
    EXPECT_EQ(call(gia, "DELETE", "/users/me", Json{{"code", second}}).body, message(kWrongCode));
    EXPECT_EQ(call(gia, "GET", "/users/me").status, 200);

    const Reply refused = call(gia, "POST", "/users/me/delete/code");
    EXPECT_EQ(refused.status, 429);
    // The wording tells this refusal from the hourly mail limit, which names 60 minutes. Two mails
    // in the outbox show that the third request sent nothing.
    EXPECT_EQ(refused.body, message("Too many wrong codes. Try again in 15 minutes."));
    EXPECT_EQ(testing_support::outboxMails(server(), "gia@example.com").size(), 2u);
}

// The store's rules directly: a server has no clock to move on by 15 minutes.
class DeletionCodes : public ::testing::Test {
protected:
    // The folder is declared before the database, so the path exists when the database opens and
    // the folder is removed only after the database has closed.
    DeletionCodes() : m_database(m_folder.filePath("varnoset.db"))
    {
        m_database.transaction([&] {
            Statement user(m_database, "INSERT INTO users (id, email, display_name, created_at, "
                                       "updated_at) VALUES ('u1', 'u@example.com', 'U', 0, 0)");
            user.run();
            // The transaction hands back what its function returns. Nothing is needed here, so a
            // plain 0 fills the place.
            return 0;
        });
    }

    // The time is passed in, so a test can move past a code's expiry without waiting.
    void store(const std::string &code, std::int64_t now)
    {
        m_database.transaction([&] {
            server::storeDeletionCode(m_database, "u1", code, now);
            return 0;
        });
    }
    bool consume(const std::string &code, std::int64_t now)
    {
        return m_database.transaction(
            [&] { return server::consumeDeletionCode(m_database, "u1", code, now); });
    }
    // Gives the time until which a spent code blocks new ones, or nothing when no such block holds
    // at now.
    std::optional<std::int64_t> spentUntil(std::int64_t now)
    {
        return m_database.transaction(
            [&] { return server::spentDeletionCodeExpiry(m_database, "u1", now); });
    }

    QTemporaryDir m_folder;
    Database m_database;
    const std::int64_t t0 = 1'000'000;
};

TEST_F(DeletionCodes, AreGoodOnceUntilExpiryAndFiveWrongTriesSpendThem)
{
    store("123456", t0);
    EXPECT_FALSE(consume("654321", t0));
    // One wrong guess before it does not spoil the code. Success uses it up, so the same code
    // fails a second later.
    EXPECT_TRUE(consume("123456", t0 + 1000));
    EXPECT_FALSE(consume("123456", t0 + 2000)) << "used once";

    store("123456", t0);
    // The end is exclusive: at exactly the lifetime after storing, the code is already too old.
    EXPECT_FALSE(consume("123456", t0 + server::kDeletionCodeLifetimeMs)) << "expired";

    store("111111", t0);
    store("222222", t0);
    // Trying the replaced code counts as a wrong guess against the new one, which still has tries
    // left and works on the next line.
    EXPECT_FALSE(consume("111111", t0)) << "a new code replaces the one before";
    EXPECT_TRUE(consume("222222", t0));

    store("333333", t0);
    for (int i = 0; i < server::kDeletionCodeTries; ++i)
        EXPECT_FALSE(consume("000000", t0));
    EXPECT_FALSE(consume("333333", t0)) << "five wrong tries spend the code";

    std::set<std::string> codes;
    for (int i = 0; i < 50; ++i) {
        const std::string code = server::newDeletionCode();
        // Codes keep their leading zeros: a drawn number 42 has to come out as 000042 to pass both
        // checks.
        EXPECT_EQ(code.size(), 6u);
        EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
        codes.insert(code);
    }
    // With a million possible codes, 50 draws should hardly repeat. Asking for more than 40
    // distinct ones tolerates a few repeats but catches a generator that is stuck.
    EXPECT_GT(codes.size(), 40u);
}

// Asking again must buy no new guesses: a code asked for while the last one is good carries its
// tries over, and a spent code blocks new ones until its 15 minutes are over.
TEST_F(DeletionCodes, TriesCarryOverToACodeAskedForWithinTheLastOnesFifteenMinutes)
{
    const std::int64_t t1 = t0 + 60'000;
    store("111111", t0);
    // Uses up all tries but one on the first code, so the code stored a minute later starts with a
    // single try.
    for (int i = 1; i < server::kDeletionCodeTries; ++i)
        EXPECT_FALSE(consume("000000", t0));
    store("222222", t1);
    EXPECT_EQ(spentUntil(t1), std::nullopt) << "one try is left";
    EXPECT_FALSE(consume("000000", t1));
    EXPECT_FALSE(consume("222222", t1)) << "the new code had only the last try";
    // The block runs from when the second code was stored, not the first. With 15 minutes as
    // 900,000 ms that is 1,060,000 + 900,000 = 1,960,000, where counting from t0 would give
    // 1,900,000.
    EXPECT_EQ(spentUntil(t1), t1 + server::kDeletionCodeLifetimeMs);

    const std::int64_t t2 = t1 + server::kDeletionCodeLifetimeMs;
    // At the very moment of expiry the block is already gone, so a code stored at t2 starts
    // afresh.
    EXPECT_EQ(spentUntil(t2), std::nullopt);
    store("333333", t2);
    // Leaves one try again, and this time the right code passes on it. Had any earlier tries been
    // carried over, it would have been spent by now.
    for (int i = 1; i < server::kDeletionCodeTries; ++i)
        EXPECT_FALSE(consume("000000", t2));
    EXPECT_TRUE(consume("333333", t2)) << "a code after the 15 minutes has all its tries";
}

Json taskBody(const std::string &id, const std::string &title, Json extra = Json::object())
{
    // Lists the task's fields with neutral values, so a test names only what matters to it. Each
    // entry is a pair that starts with text, which makes the JSON library build an object rather
    // than an array.
    Json body = {{"id", id},
                 {"title", title},
                 {"description", nullptr},
                 {"description_delta", nullptr},
                 {"due_date", nullptr},
                 {"has_due_time", false},
                 {"duration_minutes", nullptr},
                 {"start_date", nullptr},
                 {"priority", "none"},
                 {"area_id", nullptr},
                 {"project_id", nullptr},
                 {"section_id", nullptr},
                 {"reminder_offsets", Json::array()},
                 {"deadline", nullptr},
                 {"parent_id", nullptr},
                 {"recurrence", nullptr}};
    // Entries in extra replace the defaults of the same name and add the others: {"priority":
    // "high"} would change just the priority.
    for (const auto &[key, value] : extra.items())
        body[key] = value;
    return body;
}

TEST_F(AccountExtrasRoutesTest, AllTimeStatsCountTheCallersOwnTasks)
{
    const Account ann = signUp(*m_client, "ann@example.com");
    const Account bob = signUp(*m_client, "bob@example.com");
    std::vector<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        ids.push_back(newTaskId());
        ASSERT_EQ(call(ann, "POST", "/tasks", taskBody(ids.back(), "t")).status, 201);
    }
    // Bob's task is there to be left out: if the statistics mixed users, Ann's created count would
    // be 4 instead of 3.
    ASSERT_EQ(call(bob, "POST", "/tasks", taskBody(newTaskId(), "bob's")).status, 201);
    ASSERT_EQ(call(ann, "POST", "/tasks/" + ids[0] + "/complete").status, 200);

    const Reply stats = call(ann, "GET", "/analytics/stats?range=all");
    ASSERT_EQ(stats.status, 200) << stats.body;
    EXPECT_EQ(stats.body["tasks"]["created"], 3);
    EXPECT_EQ(stats.body["tasks"]["completed"], 1);
    // One of Ann's three tasks is completed, so the rate is a fraction of 1, not a percentage.
    EXPECT_DOUBLE_EQ(stats.body["tasks"]["completion_rate"].get<double>(), 1.0 / 3.0);
    EXPECT_EQ(stats.body["notes"], Json({{"created", 0}, {"updated", 0}}));
    EXPECT_EQ(stats.body["engagement"]["active_days"], 1);
    EXPECT_EQ(stats.body["engagement"]["pages_viewed"], 0);
    EXPECT_TRUE(stats.body["period"]["start"].is_string());
    EXPECT_TRUE(stats.body["period"]["end"].is_string());
    // These are checked only for being numbers, so the test does not fix how they are worked out.
    for (const char *key : {"on_time_rate", "avg_per_day"})
        EXPECT_TRUE(stats.body["tasks"][key].is_number()) << key;

    EXPECT_EQ(call(bob, "GET", "/analytics/stats?range=week").body["tasks"]["created"], 1);
    // An unknown range is refused rather than replaced by a default.
    EXPECT_EQ(call(ann, "GET", "/analytics/stats?range=decade").status, 400);
}

TEST_F(AccountExtrasRoutesTest, KnowledgeListIsEmpty)
{
    const Account ann = signUp(*m_client, "ann@example.com");
    const Reply reply = call(ann, "GET", "/knowledge/entities");
    EXPECT_EQ(reply.status, 200);
    // With nothing to list, the answer is an empty array, not null and not an object around one.
    EXPECT_EQ(reply.body, Json::array());
}

TEST_F(AccountExtrasRoutesTest, NoKnowledgePatchesWaitForReview)
{
    const Account ann = signUp(*m_client, "ann@example.com");
    const Reply reply = call(ann, "GET", "/knowledge/patches/stats");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, Json({{"pending_count", 0}}));
}

} // namespace
} // namespace server_tests
