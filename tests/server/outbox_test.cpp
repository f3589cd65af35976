// The mail outbox: what it keeps, who may read the file, and GET /_test/outbox.
#include "server/mail/outbox.h"
#include "tests/server/account_client.h"
#include "tests/support/outbox_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace server_tests {
namespace {

using server::Mail;
using server::Outbox;
using testing_support::TestServer;

Mail mailTo(const std::string &to, const std::string &secret)
{
    return Mail{to, "verify_email", "Verify your email", "Open the link: http://x/?t=" + secret, secret,
                "http://x/?t=" + secret};
}

// The mask drops the file type bits, leaving a value that compares directly with 0600. A failed
// stat gives -1, which equals no real mode, so a missing file fails the check.
int modeOf(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

TEST(OutboxTest, KeepsEachMailAsOneOwnerOnlyLineAndReadsThemBackByAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Outbox outbox(dir.path());
    outbox.send(mailTo("ann@example.com", "s1"));
    outbox.send(mailTo("bob@example.com", "s2"));
    {
        // A line torn by a crash mid-write, between two good ones.
        QFile file(QString::fromStdString(outbox.path()));
        // Append keeps the two mails already in the file, and the end of the block closes the
        // file, so the fragment is on disk before the next send.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"to\":\"ann@exa");
        file.write("\n");
    }
    outbox.send(mailTo("ann@example.com", "s3"));

    EXPECT_EQ(modeOf(outbox.path()), 0600);
    const Json ann = outbox.mailsTo("ann@example.com");
    // The fragment holds the start of ann's address but is skipped, and the mail after it is still
    // read. The size is asserted because the lines below index into the array, in the order of
    // sending.
    ASSERT_EQ(ann.size(), 2u) << ann;
    EXPECT_EQ(ann[0]["secret"], "s1");
    EXPECT_EQ(ann[1]["secret"], "s3");
    EXPECT_EQ(ann[1]["link"], "http://x/?t=s3");
    EXPECT_EQ(ann[1]["kind"], "verify_email");
    EXPECT_TRUE(ann[1]["sent_at"].is_string());
    // An empty address filters nothing: two mails to ann and one to bob make three, with the torn
    // line not counted.
    EXPECT_EQ(outbox.mailsTo("").size(), 3u);
    EXPECT_TRUE(outbox.mailsTo("nobody@example.com").empty());
}

TEST(OutboxTest, TightensAFileOthersCouldReadAndRefusesWhenItCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Outbox outbox(dir.path());
    {
        QFile file(QString::fromStdString(outbox.path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The mode is set explicitly because the one a new file gets depends on the process umask.
    ASSERT_EQ(::chmod(outbox.path().c_str(), 0644), 0);
    outbox.send(mailTo("ann@example.com", "s1"));
    EXPECT_EQ(modeOf(outbox.path()), 0600);

    // The folder does not exist, so the mail cannot be stored, and send must throw instead of
    // losing it silently.
    Outbox nowhere(dir.path() + QStringLiteral("/missing/folder"));
    EXPECT_THROW(nowhere.send(mailTo("ann@example.com", "s2")), std::runtime_error);
}

class OutboxRouteTest : public testing_support::ServerTest {
protected:
    TestServer::Options serverOptions() const override
    {
        // This variable turns the route on. OutboxRouteAbsenceTest starts a server without it and
        // gets 404 for the same path.
        return {.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}}};
    }
};

TEST_F(OutboxRouteTest, AnswersTheMailsOfOneAddressWhateverItsCase)
{
    // The server reads the file itself, so mails appended beside it show up.
    Outbox outbox(server().dataDir());
    outbox.send(mailTo("ann@example.com", "s1"));
    outbox.send(mailTo("bob@example.com", "s2"));

    // The address asked for differs from the stored one by a leading space as well as by its
    // capitals, and still matches.
    const Json ann = testing_support::outboxMails(server(), QStringLiteral(" Ann@Example.com"));
    ASSERT_EQ(ann.size(), 1u) << ann;
    EXPECT_EQ(ann[0]["secret"], "s1");
    EXPECT_EQ(testing_support::outboxMails(server()).size(), 2u);
    EXPECT_EQ(testing_support::latestOutboxSecret(server(), QStringLiteral("bob@example.com"),
                                                  QStringLiteral("verify_email")),
              QStringLiteral("s2"));
}

TEST(OutboxRouteAbsenceTest, IsNotThereWithoutTestRoutes)
{
    TestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    auto client = clientFor(server);
    EXPECT_EQ(send(*client, "GET", "/_test/outbox").status, 404);
}

} // namespace
} // namespace server_tests
