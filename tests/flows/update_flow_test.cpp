// An update in the real main window: a release published while the program runs is announced on
// the event stream, downloaded over the server's TLS listener and offered as ready on the banner;
// "Later" puts the banner away and the bundle stays where it was downloaded, asked for once.

#include "tests/flows/flow_test.h"

#include "app/boot/boot.h"
#include "tests/server/server_client.h"
#include "updater/bundle/bundle_signature.h"

#include <QAbstractButton>
#include <QDir>
#include <QSaveFile>

namespace flows {
namespace {

class UpdateFlow : public FlowTest {
protected:
    void adjustServer(testing_support::TestServer::Options &options) override { options.tls = true; }
    void adjustBoot(boot::BootEnvironment &environment) override
    {
        environment.updatePublicKey = m_keys.publicKey;
        environment.updateTrustedCertificates = server().tlsCertificate();
    }

    // As varnoset-release publishes it: the bundle beside the manifest that names it.
    void publish(const std::string &version)
    {
        const QString folder = server().dataDir() + QStringLiteral("/releases/linux/stable");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString bundle = folder + QStringLiteral("/varnoset-") + QString::fromStdString(version)
                               + QStringLiteral(".tar.gz");
        write(bundle, QByteArray(200 * 1024, 'u'));
        QFile file(bundle);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QString> signature = update_bundle::signBundle(file, m_keys.secretKey);
        ASSERT_TRUE(signature);
        const update_bundle::BundleReading reading = update_bundle::readBundle(bundle, *signature, m_keys.publicKey);
        ASSERT_TRUE(reading.signatureValid);
        const Json manifest = {{"latest_version", version},
                               {"min_supported_version", "0.0.1"},
                               {"file", "varnoset-" + version + ".tar.gz"},
                               {"sha256", reading.sha256.toStdString()},
                               {"signature", signature->toStdString()},
                               {"notes", "- Faster sync\n- Fewer clicks"},
                               {"rollout_percentage", 100}};
        write(folder + QStringLiteral("/manifest.json"), QByteArray::fromStdString(manifest.dump()));
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QSaveFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        ASSERT_TRUE(file.commit());
    }
    std::int64_t downloads()
    {
        const httplib::Result reply = server_tests::clientFor(server())->Get("/_test/release-requests");
        EXPECT_TRUE(reply && reply->status == 200);
        return reply ? Json::parse(reply->body)["downloads"].get<std::int64_t>() : -1;
    }

    update_bundle::KeyPair m_keys = update_bundle::generateKeyPair();
};

TEST_P(UpdateFlow, AnAnnouncedReleaseIsDownloadedOfferedAndPutOff)
{
    signInThroughApi();
    ASSERT_FALSE(showsText(QStringLiteral("Restart now")));
    publish("99.0.0");
    // The server looks at its releases every 5 s; then the check, the download, the banner.
    QWidget *later = waitFor(QStringLiteral("Later"), nullptr, std::chrono::seconds(30));
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("Update to 99.0.0 ready")));
    EXPECT_TRUE(showsText(QStringLiteral("Restart Varnoset to finish updating.")));
    EXPECT_NE(find(QStringLiteral("Restart now")), nullptr);
    EXPECT_EQ(downloads(), 1);

    // The banner sits at the bottom, centred, inside the window at every width.
    QWidget *card = find(QStringLiteral("updatePromptCard"));
    ASSERT_NE(card, nullptr);
    const QRect shown(card->mapTo(card->window(), QPoint(0, 0)), card->size());
    EXPECT_TRUE(card->window()->rect().contains(shown));
    EXPECT_LE(shown.width(), 440);
    EXPECT_NEAR(shown.center().x(), card->window()->width() / 2, 2);
    EXPECT_GT(shown.top(), card->window()->height() / 2);

    click(later);
    EXPECT_TRUE(waitUntil([&] { return !showsText(QStringLiteral("Update to 99.0.0 ready")); }));
    settle(std::chrono::milliseconds(300));
    EXPECT_EQ(find(QStringLiteral("Restart now")), nullptr);
    EXPECT_EQ(downloads(), 1) << "put off, not downloaded again";
}

// With "Automatic updates" switched off in the settings, a release is offered before anything is
// downloaded; "Later" leaves it undownloaded.
TEST_P(UpdateFlow, WithAutomaticUpdatesOffAReleaseIsOfferedFirst)
{
    signInThroughApi();
    go(QStringLiteral("/settings"));
    ASSERT_NE(waitFor(QStringLiteral("checkForUpdatesRow")), nullptr);
    QAbstractButton *automatic = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget *row = find(QStringLiteral("autoUpdateRow"));
        automatic = row ? row->findChild<QAbstractButton *>() : nullptr;
        return automatic != nullptr;
    }));
    ASSERT_TRUE(automatic->isChecked());
    click(automatic);
    EXPECT_FALSE(automatic->isChecked());

    publish("99.0.0");
    QWidget *later = waitFor(QStringLiteral("Later"), nullptr, std::chrono::seconds(30));
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("Update to 99.0.0")));
    EXPECT_TRUE(showsText(QStringLiteral("A new version of Varnoset is ready to install.")));
    EXPECT_NE(find(QStringLiteral("Update now")), nullptr);
    EXPECT_EQ(downloads(), 0);
    click(later);
    EXPECT_TRUE(waitUntil([&] { return find(QStringLiteral("Update now")) == nullptr; }));
    EXPECT_EQ(downloads(), 0);
}

VARNOSET_FLOW_WIDTHS(UpdateFlow);

} // namespace
} // namespace flows
