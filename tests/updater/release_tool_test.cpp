// varnoset-release: a signing pair whose secret half only its owner reads, a bundle of an install
// folder, its signature, and a publication the server's layout holds with a digest and signature
// that check out.
#include "tests/updater/bundle_fixtures.h"
#include "tools/release/release_tool.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sys/stat.h>

namespace updater_test {
namespace {

// Runs the tool inside the test process, with the program name put first as on a command line. The
// result is 0 on success and something else on a refusal.
int release(const QStringList &arguments)
{
    return release_tool::run(QStringList{QStringLiteral("varnoset-release")} + arguments, stdout, stderr);
}

TEST(ReleaseTool, KeysBundlesSignaturesAndAPublicationThatChecksOut)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString secret = root.filePath(QStringLiteral("release.key"));
    const QString publicKey = root.filePath(QStringLiteral("release.pub"));
    // The order of the steps matters from here on: the keys sign the bundle, and publishing comes
    // after signing, because the manifest checked below carries the signature.
    ASSERT_EQ(release({"keygen", "--secret-key", secret, "--public-key", publicKey}), 0);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the secret key is its owner's alone";
    // The key file is hex text. Trimming drops a line end, which is not part of the key.
    const QByteArray keyHex = readAll(publicKey).trimmed();
    const std::optional<QByteArray> key = update_bundle::publicKeyFromHex(QString::fromLatin1(keyHex));
    ASSERT_TRUE(key) << keyHex.constData();
    EXPECT_NE(release({"keygen", "--secret-key", secret, "--public-key", publicKey}), 0) << "an existing key stays";

    const QString install = root.filePath(QStringLiteral("install"));
    writeProgram(install, QStringLiteral("1.5.0"));
    // The link's target is relative, so it is resolved from the folder that holds the link and
    // still works once the install is unpacked elsewhere.
    ASSERT_TRUE(QFile::link(QStringLiteral("data/version.txt"), install + QStringLiteral("/version")));
    const QString bundle = root.filePath(QStringLiteral("varnoset.tar.gz"));
    ASSERT_EQ(release({"bundle", "--from", install, "--out", bundle}), 0);
    ASSERT_EQ(release({"sign", "--secret-key", secret, "--bundle", bundle}), 0);
    const QString data = root.filePath(QStringLiteral("server-data"));
    // No platform or channel is named, and the publication is then expected under linux/stable.
    ASSERT_EQ(release({"publish", "--data-dir", data, "--bundle", bundle, "--version", "1.5.0", "--min-version", "1.2.0",
                       "--notes", "Faster sync", "--rollout", "30"}),
              0);

    const QString folder = data + QStringLiteral("/releases/linux/stable");
    const auto manifest = nlohmann::ordered_json::parse(readAll(folder + QStringLiteral("/manifest.json")).toStdString());
    EXPECT_EQ(manifest["latest_version"], "1.5.0");
    EXPECT_EQ(manifest["min_supported_version"], "1.2.0");
    EXPECT_EQ(manifest["notes"], "Faster sync");
    // The argument was the text "30", but the manifest must hold a number: a JSON string would not
    // equal 30.
    EXPECT_EQ(manifest["rollout_percentage"], 30);
    // The manifest names the file relative to its own folder.
    const QString published = folder + u'/' + QString::fromStdString(manifest["file"].get<std::string>());
    EXPECT_EQ(readAll(published), readAll(bundle));
    // Reads the published copy, not the bundle it came from, so digest and signature are checked
    // on what a client would download.
    const update_bundle::BundleReading reading = update_bundle::readBundle(
        published, QString::fromStdString(manifest["signature"].get<std::string>()), *key);
    EXPECT_EQ(reading.sha256.toStdString(), manifest["sha256"].get<std::string>());
    EXPECT_TRUE(reading.signatureValid);

    // The bundle holds the install as it was, its link a link.
    const QString unpacked = root.filePath(QStringLiteral("unpacked"));
    // Extraction works on the open descriptor, so this file must stay open until it returns.
    QFile file(bundle);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    ASSERT_TRUE(update_bundle::extractBundle(file.handle(), unpacked, &error)) << error.toStdString();
    EXPECT_EQ(readAll(unpacked + QStringLiteral("/data/version.txt")), "1.5.0");
    EXPECT_TRUE(QFileInfo(unpacked + QStringLiteral("/varnoset")).isExecutable());
    // symLinkTarget() gives an absolute path, resolved from the link's folder. A link rewritten to
    // point back at the source install would show that folder here.
    EXPECT_EQ(QFileInfo(unpacked + QStringLiteral("/version")).symLinkTarget(), unpacked + QStringLiteral("/data/version.txt"));

    // Each row spoils one thing: a rollout above 100, a platform that is not accepted, a public
    // key in place of the secret one, an unknown command. The version is 1.5.1, so the one already
    // published cannot be the reason for a refusal.
    for (const QStringList &refused :
         {QStringList{"publish", "--data-dir", data, "--bundle", bundle, "--version", "1.5.1", "--rollout", "101"},
          QStringList{"publish", "--data-dir", data, "--bundle", bundle, "--version", "1.5.1", "--platform", "mac"},
          QStringList{"sign", "--secret-key", publicKey, "--bundle", bundle}, QStringList{"launch"}})
        EXPECT_NE(release(refused), 0) << refused.join(u' ').toStdString();
}

} // namespace
} // namespace updater_test
