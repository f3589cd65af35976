// The releases: what "/api/v1/app/version" answers for each query and publication, the bundle
// downloads over the TLS listener, and the announcement of a new publication on open streams.
#include "tests/server/account_client.h"
#include "tests/server/event_stream_connection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace server_tests {
namespace {

using namespace std::chrono_literals;

// Runs a real server per test and publishes releases to it by writing manifests and bundles into
// its data folder, with no call to the server itself. The tests then read the result back through
// the plain listener, the TLS listener or open event streams. The manifest's "file" ties these
// together: it names the bundle on disk and ends the download address. Announcements depend on
// order, since a stream has to be open before the manifest it should hear about is written.
const char *kBundleName = "varnoset-1.4.0-linux.tar.gz";

class ReleaseRoutesTest : public SignedInServerTest {
protected:
    // The test routes are needed for "/_test/cut-downloads". The one-second watch keeps the waits
    // for announcements short, and the 2500 ms silences checked below span two rounds of it.
    testing_support::TestServer::Options serverOptions() const override
    {
        auto options = SignedInServerTest::serverOptions();
        options.environment.insert("VARNOSET_SERVER_TEST_ROUTES", "1");
        options.environment.insert("VARNOSET_SERVER_RELEASE_WATCH_SECONDS", "1");
        options.tls = true;
        return options;
    }

    // mkpath succeeds on a folder that already exists, so this can be called before each write.
    QString releaseFolder(const char *platform = "linux")
    {
        const QString folder = server().dataDir() + "/releases/" + platform + "/stable";
        QDir().mkpath(folder);
        return folder;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit, so a server watching
    // the folder finds the old content or the whole new one, never half a manifest. A failed
    // ASSERT here leaves only this helper; the test goes on.
    void write(const QString &path, const QByteArray &bytes)
    {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }
    // Writes the manifest alone. A test that downloads has to write the bundle as well.
    void publish(Json manifest, const char *platform = "linux")
    {
        write(releaseFolder(platform) + "/manifest.json", QByteArray::fromStdString(manifest.dump()));
    }
    static Json manifest(const std::string &latest)
    {
        return Json{{"latest_version", latest}, {"min_supported_version", "1.0.0"}, {"file", kBundleName},
                    {"sha256", "ab12"},         {"signature", "c2ln"},             {"notes", "Faster sync"},
                    {"rollout_percentage", 40}};
    }
    Reply version(const std::string &query) { return send(*m_client, "GET", "/api/v1/app/version?" + query, {}, {}); }

    // Needs a server started with TLS, as the port comes from tlsBaseUrl.
    std::unique_ptr<httplib::SSLClient> tlsClient()
    {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server().tlsBaseUrl().port());
        // The certificate is the fixture's own; what is checked here is what the listener serves.
        client->enable_server_certificate_verification(false);
        client->set_read_timeout(10);
        return client;
    }
};

// Checks the refusals first, then both ends of the cohort range on a server without any manifest.
TEST_F(ReleaseRoutesTest, TheVersionQueryNamesAPlatformTheStableChannelAndACohort)
{
    // Each row leaves out or spoils one parameter and keeps the other two valid, so the message
    // shows which check refused it. Cohorts 100 and -1 lie just outside the range; 0 and 99, the
    // last values inside it, are accepted further down.
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"channel=stable&cohort=5", "platform must be linux or windows."},
        {"platform=mac&channel=stable&cohort=5", "platform must be linux or windows."},
        {"platform=linux&cohort=5", "channel must be stable."},
        {"platform=linux&channel=beta&cohort=5", "channel must be stable."},
        {"platform=linux&channel=stable", "cohort must be a whole number from 0 to 99."},
        {"platform=linux&channel=stable&cohort=100", "cohort must be a whole number from 0 to 99."},
        {"platform=linux&channel=stable&cohort=-1", "cohort must be a whole number from 0 to 99."},
        {"platform=linux&channel=stable&cohort=4.5", "cohort must be a whole number from 0 to 99."},
        {"platform=linux&channel=stable&cohort=", "cohort must be a whole number from 0 to 99."},
    };
    for (const auto &[query, text] : refused) {
        const Reply reply = version(query);
        EXPECT_EQ(reply.status, 400) << query;
        EXPECT_EQ(reply.body, message(text)) << query;
    }
    // Nothing published: every client stays as it is.
    for (const char *query : {"platform=linux&channel=stable&cohort=0", "platform=windows&channel=stable&cohort=99"}) {
        const Reply reply = version(query);
        EXPECT_EQ(reply.status, 200) << query;
        EXPECT_EQ(reply.body, (Json{{"latest_version", "0.0.0"},
                                    {"min_supported_version", "0.0.0"},
                                    {"download_url", ""},
                                    {"sha256", nullptr},
                                    {"signature", nullptr},
                                    {"notes", nullptr},
                                    {"rollout_percentage", 100}}))
            << query;
    }
}

TEST_F(ReleaseRoutesTest, APublishedManifestPointsItsDownloadAtTheTlsListener)
{
    publish(manifest("1.4.0"));
    // 307,207 bytes: the odd 7 keeps the size from being a whole number of kilobytes, so a lost
    // last piece would show.
    const QByteArray bundle(300 * 1024 + 7, 'b');
    write(releaseFolder() + "/" + kBundleName, bundle);

    // The expected reply is derived from the manifest: "file" turns into "download_url" with the
    // full address, and each other key keeps its value.
    Json expected = Json::object();
    const Json published = manifest("1.4.0");
    for (auto it = published.begin(); it != published.end(); ++it)
        expected[it.key() == "file" ? "download_url" : it.key()] =
            it.key() == "file" ? Json(server().tlsBaseUrl().toString().toStdString() + "/api/v1/app/download/" + kBundleName)
                               : it.value();
    // Asked over the plain listener, the address still has to be the TLS one.
    const Reply plain = version("platform=linux&channel=stable&cohort=3");
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, expected) << "the manifest's keys in their order, the address in place of the file";
    auto tls = tlsClient();
    const auto overTls = tls->Get("/api/v1/app/version?platform=linux&channel=stable&cohort=3");
    ASSERT_TRUE(overTls) << httplib::to_string(overTls.error());
    // A body that does not parse becomes a null Json and fails the comparison instead of ending
    // the test with an exception.
    EXPECT_EQ(toolkit::json::tryParse(std::string_view(overTls->body)).value_or(Json()), expected);
    // The other platform has its own folder.
    EXPECT_EQ(version("platform=windows&channel=stable&cohort=3").body["latest_version"], "0.0.0");

    const auto download = tls->Get(std::string("/api/v1/app/download/") + kBundleName);
    ASSERT_TRUE(download) << httplib::to_string(download.error());
    EXPECT_EQ(download->status, 200);
    EXPECT_EQ(download->get_header_value("Content-Length"), std::to_string(bundle.size()));
    EXPECT_EQ(download->body, bundle.toStdString());

    // Only a file a manifest names, by its plain name.
    write(releaseFolder() + "/other.tar.gz", "x");
    // The first two exist in the folder, yet no manifest names them. The last two decode to
    // "../stable/manifest.json" and "..", which would step out of the folder if joined to it.
    for (const std::string path : {"other.tar.gz", "manifest.json", "..%2Fstable%2Fmanifest.json", "%2E%2E"}) {
        const auto refused = tls->Get("/api/v1/app/download/" + path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
}

// A broken manifest must not look like an empty folder: that would answer 200 with version 0.0.0,
// while this is a 503.
TEST_F(ReleaseRoutesTest, AManifestThatCannotBeReadIsNoAnswer)
{
    write(releaseFolder() + "/manifest.json", "[1, 2");
    const Reply reply = version("platform=linux&channel=stable&cohort=3");
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body, message("The published release cannot be read."));
}

TEST_F(ReleaseRoutesTest, ACutDownloadEndsShortOfItsLength)
{
    publish(manifest("1.4.0"));
    write(releaseFolder() + "/" + kBundleName, QByteArray(200 * 1024, 'b'));
    // The limit stays in force on the server until it is set to null, so the second download below
    // needs the reset before it.
    ASSERT_EQ(sendJson(*m_client, "POST", "/_test/cut-downloads", Json{{"after_bytes", 1000}}, {}).status, 200);
    auto tls = tlsClient();
    const auto cut = tls->Get(std::string("/api/v1/app/download/") + kBundleName);
    // A cut connection may reach the client as an error or as a short body; either one passes.
    EXPECT_TRUE(!cut || cut->body.size() < 200 * 1024) << "the body must not arrive whole";
    ASSERT_EQ(sendJson(*m_client, "POST", "/_test/cut-downloads", Json{{"after_bytes", nullptr}}, {}).status, 200);
    const auto whole = tls->Get(std::string("/api/v1/app/download/") + kBundleName);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->body.size(), std::size_t(200 * 1024));
}

// Ann and Bob each hold a stream, to show that the news goes to all accounts and not to one.
TEST_F(ReleaseRoutesTest, ANewPublicationIsAnnouncedOnEveryOpenStream)
{
    EventStreamConnection ann(server().port(), m_ann.accessToken);
    const Account bob = signUp(*m_client, "bob@example.com", "Bob");
    EventStreamConnection bobs(server().port(), bob.accessToken);
    // Both streams must have been answered before the manifest is written, or a missing event
    // could simply mean a late connection.
    ASSERT_EQ(ann.status(), 200);
    ASSERT_EQ(bobs.status(), 200);

    publish(manifest("1.4.0"), "windows");
    const Json announced = {{"type", "update_available"}, {"platform", "windows"}};
    for (EventStreamConnection *stream : {&ann, &bobs}) {
        const std::vector<Json> events = EventStreamConnection::events(stream->frames(1, 5s));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events.front(), announced);
    }
    // The same manifest again is no news; a later one is.
    publish(manifest("1.4.0"), "windows");
    // The file was written anew with the same content, so a changed file time alone must not count
    // as a publication.
    EXPECT_TRUE(EventStreamConnection::events(ann.frames(1, 2500ms)).empty());
    // Version and platform both change here; the event names the platform whose folder was
    // written.
    publish(manifest("1.5.0"), "linux");
    const std::vector<Json> next = EventStreamConnection::events(ann.frames(1, 5s));
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.front(), (Json{{"type", "update_available"}, {"platform", "linux"}}));
}

// The same fixture without the TLS listener, so tlsClient cannot be used in its tests.
class ReleasesPublishedBeforeTheStart : public ReleaseRoutesTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        auto options = ReleaseRoutesTest::serverOptions();
        options.tls = false;
        return options;
    }
};

// The manifest is written while the first server runs, then a second server starts on the same
// data and finds it already there.
TEST_F(ReleasesPublishedBeforeTheStart, AreNoNewsAndWithoutTlsPointAtThePlainListener)
{
    publish(manifest("1.4.0"));
    server().stop();
    testing_support::TestServer::Options again = serverOptions();
    // serverOptions returns fresh options, so the folder has to be carried over by hand; it holds
    // the manifest and Ann's account, which the login below needs.
    again.dataDir = server().dataDir();
    ASSERT_TRUE(server().start(again)) << server().errorText().toStdString();
    // The client from the set-up belongs to the stopped server, so a new one is made for the
    // restarted one.
    m_client = clientFor(server());
    const Account ann = logIn(*m_client, "ann@example.com");
    EventStreamConnection stream(server().port(), ann.accessToken);
    ASSERT_EQ(stream.status(), 200);
    // Two rounds of the watch pass without an event: what was published before the start counts as
    // known.
    EXPECT_TRUE(EventStreamConnection::events(stream.frames(1, 2500ms)).empty());
    EXPECT_EQ(version("platform=linux&channel=stable&cohort=3").body["download_url"],
              server().baseUrlText().toStdString() + "/api/v1/app/download/" + kBundleName)
        << "an address the client refuses (not https)";
}

} // namespace
} // namespace server_tests
