// The links the server mails: password reset, address verification (also after an e-mail
// change), and the one-use verify route they lead to; the site's two legal pages.
#include "server/context/server_context.h"
#include "server/store/database.h"
#include "tests/server/account_client.h"
#include "tests/support/outbox_reader.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace server_tests {
namespace {

using testing_support::latestOutboxSecret;
using testing_support::outboxMails;
using testing_support::TestServer;

// The tests take the mailed secrets from the server's outbox and then use them as the receiver of
// the mail would.
class MailLinksTest : public SignedInServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        // The base class's options are the starting point, so its own settings stay in force and
        // one environment entry is added to them.
        TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        return options;
    }

    // The verify route answers with an HTML page, so the body is wrapped as a JSON string and not
    // parsed. A request that got no response becomes status 0, which fails the comparison in the
    // test instead of dereferencing an empty result.
    Reply verify(const std::string &token)
    {
        httplib::Params query = {{"token", token}};
        const httplib::Result result = m_client->Get("/auth/verify-email", query, httplib::Headers());
        return result ? Reply{result->status, Json(result->body), result->headers}
                      : Reply{0, Json("no reply"), {}};
    }
    bool annVerified()
    {
        // An absent key counts as not verified, so a reply without the field cannot pass for a
        // verified address.
        return callAs(m_ann, "GET", "/users/me").body.value("email_verified", false);
    }
    QString annToken()
    {
        // The search goes by m_ann.email and the kind of mail. After an address change the new
        // link lies under the new address, and the test for that looks it up itself.
        return latestOutboxSecret(server(), QString::fromStdString(m_ann.email),
                                  QStringLiteral("verify_email"));
    }
    // Moves every mail link's expiry into the past, as if a day had gone by.
    void expireLinks()
    {
        // The server's own database file is opened beside the running server, since the test would
        // otherwise have to wait for a link to expire.
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        // Without a WHERE every stored link expires. The time is one millisecond before now; the
        // tokens themselves stay as they were mailed.
        server::Statement(database, "UPDATE mail_tokens SET expires_at = ?")
            .bind(1, QDateTime::currentMSecsSinceEpoch() - 1)
            .run();
    }
};

TEST_F(MailLinksTest, ForgotPasswordMailsAResetLinkOnlyToAnExistingAccount)
{
    const Reply known = sendJson(*m_client, "POST", "/auth/forgot-password",
                                 Json{{"email", " Ann@Example.com "}});
    const Reply unknown = sendJson(*m_client, "POST", "/auth/forgot-password",
                                   Json{{"email", "nobody@example.com"}});
    EXPECT_EQ(known.status, 200);
    // Equal bodies keep the answer from telling which of the two addresses has an account.
    EXPECT_EQ(unknown.body, known.body);

    const Json mails = outboxMails(server(), QStringLiteral("ann@example.com"));
    ASSERT_EQ(mails.size(), 1u) << mails;
    EXPECT_EQ(mails[0]["kind"], "password_reset");
    const std::string secret = mails[0]["secret"].get<std::string>();
    EXPECT_GE(secret.size(), 40u);
    // The link is the server's base URL, the path and the secret from the outbox entry, so all
    // three have to agree.
    EXPECT_EQ(mails[0]["link"], server().baseUrlText().toStdString()
                                    + "/auth/reset-password?token=" + secret);
    EXPECT_NE(mails[0]["text"].get<std::string>().find(secret), std::string::npos);
    EXPECT_TRUE(outboxMails(server(), QStringLiteral("nobody@example.com")).empty());

    // The log names the mail, never its secret.
    const QString log = server().stderrText();
    EXPECT_TRUE(log.contains(QStringLiteral("mail \"password_reset\" to ann@example.com"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QString::fromStdString(secret)));
}

// A link for every request would let anyone fill a mailbox: an address is mailed a few an hour.
// Past that the answer stays the same, so it still tells nobody whether the account exists.
TEST_F(MailLinksTest, ResetLinksToOneAddressAreLimitedWithoutTellingWhetherItHasAnAccount)
{
    // Two rounds more than the limit are run, and a round asks for Ann's address twice. If
    // kMailsPerHour were 5, that would make 14 requests for her and still 5 mails.
    for (int i = 0; i < server::kMailsPerHour + 2; ++i) {
        // The two spellings of Ann's address must share one count; otherwise a change of case
        // would get past the limit.
        for (const char *email : {"ann@example.com", "ANN@example.com", "nobody@example.com"}) {
            SCOPED_TRACE(std::to_string(i) + " " + email);
            const Reply reply =
                sendJson(*m_client, "POST", "/auth/forgot-password", Json{{"email", email}});
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(reply.body, message("If the account exists, we sent a link."));
        }
    }
    EXPECT_EQ(outboxMails(server(), QStringLiteral("ann@example.com")).size(),
              std::size_t(server::kMailsPerHour));

    // Each address has a count of its own.
    signUp(*m_client, "cy@example.com");
    // Ann's limit is used up by now, so a mail to Cy shows that the limit is not shared between
    // addresses. The single mail found below also means that signing up put none into Cy's outbox.
    EXPECT_EQ(sendJson(*m_client, "POST", "/auth/forgot-password", Json{{"email", "cy@example.com"}})
                  .status,
              200);
    EXPECT_EQ(outboxMails(server(), QStringLiteral("cy@example.com")).size(), 1u);
}

TEST_F(MailLinksTest, AVerificationLinkVerifiesTheAddressOnceWithin24Hours)
{
    EXPECT_FALSE(annVerified());
    ASSERT_EQ(callAs(m_ann, "POST", "/users/me/resend-verification").status, 204);
    const QString token = annToken();
    // An empty token would only lead to a 400 further down, so the test stops here, where the
    // cause is still visible.
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(outboxMails(server(), QStringLiteral("ann@example.com"))[0]["link"],
              server().baseUrlText().toStdString() + "/auth/verify-email?token=" + token.toStdString());

    const Reply first = verify(token.toStdString());
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.headers.find("Content-Type")->second, "text/html; charset=utf-8");
    EXPECT_TRUE(annVerified());
    // The second use fails although the address is verified by then: the token is spent, and the
    // route does not answer 200 just because there is nothing left to do.
    EXPECT_EQ(verify(token.toStdString()).status, 400) << "a link works once";
    EXPECT_EQ(verify("").status, 400);
    EXPECT_EQ(verify("not-a-token").status, 400);

    // A verified address gets no more mails.
    ASSERT_EQ(callAs(m_ann, "POST", "/users/me/resend-verification").status, 204);
    // The request above still answers 204, so the caller sees no difference; the count staying at
    // one is what shows that no mail was added.
    EXPECT_EQ(outboxMails(server(), QStringLiteral("ann@example.com")).size(), 1u);
}

TEST_F(MailLinksTest, AnExpiredVerificationLinkVerifiesNothing)
{
    ASSERT_EQ(callAs(m_ann, "POST", "/users/me/resend-verification").status, 204);
    const QString token = annToken();
    // The token is read first and then expires, so the request below carries a real secret and is
    // refused for its age alone.
    expireLinks();
    EXPECT_EQ(verify(token.toStdString()).status, 400);
    EXPECT_FALSE(annVerified());
}

TEST_F(MailLinksTest, AnEmailChangeMailsALinkToTheNewAddressAndVoidsTheOldOne)
{
    ASSERT_EQ(callAs(m_ann, "POST", "/users/me/resend-verification").status, 204);
    // The old token has to be taken before the change, and it stays unused so that the change is
    // what makes it void.
    const QString oldToken = annToken();

    const Reply changed = callAs(m_ann, "POST", "/users/me/email",
                                 Json{{"password", defaultPassword}, {"new_email", "ann@new.example"}});
    ASSERT_EQ(changed.status, 200) << changed.body;
    const QString newToken = latestOutboxSecret(server(), QStringLiteral("ann@new.example"),
                                                QStringLiteral("verify_email"));
    ASSERT_FALSE(newToken.isEmpty());

    // The old link was for the old address: it must not vouch for the new one.
    EXPECT_EQ(verify(oldToken.toStdString()).status, 400);
    // This is read between the two links, so the verified state at the end is clearly the work of
    // the new link.
    EXPECT_FALSE(annVerified());
    EXPECT_EQ(verify(newToken.toStdString()).status, 200);
    EXPECT_TRUE(annVerified());
}

TEST_F(MailLinksTest, TheLegalPagesAreServedAsHtml)
{
    for (const char *path : {"/terms.html", "/privacy.html"}) {
        const httplib::Result page = m_client->Get(path);
        // A result without a response must not be dereferenced, so a failed request ends the test
        // before the page is read.
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
        EXPECT_NE(page->body.find("<h1>"), std::string::npos) << path;
    }
}

} // namespace
} // namespace server_tests
