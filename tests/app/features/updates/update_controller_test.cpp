// The controller against the real server over its TLS listener, trusted only by this window's
// downloads: an optional update downloads by itself and waits for the restart, one download at a
// time; a download without a length; downloads refused for their address, digest, signature or a
// cut body, leaving nothing behind; a failed forced download stays forced; a ready bundle is
// checked again before the helper starts on it and the program quits.
#include "tests/app/features/updates/updates_on_server.h"
#include "app/features/updates/updates_module.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace updates_test {
namespace {

using models::UpdatePhase;
using models::UpdateStatus;

// Keeps every state the controller announces in m_seen and counts quits in m_quits, so a test can
// check the way to a state as well as the state it ends in. The helper is a shell script that does
// nothing but write down its arguments.
class UpdateControllerTest : public UpdatesOnServer {
protected:
    void SetUp() override
    {
        UpdatesOnServer::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function. Without this check the
        // lines below would go on with a window or server that may not be there.
        if (HasFatalFailure())
            return;
        // The script writes each argument on a line of its own into "<its path>.args", where
        // helperArguments() looks: "--pid 7" becomes the two lines "--pid" and "7". The base
        // fixture has already set this path as the environment's helper.
        write(helperPath(), "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        // write() sets no execute permission, and the script cannot be started without it.
        QFile::setPermissions(helperPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The quit is only counted: a real one would end the test program.
        window().notifier(updates::updateHostProvider).set({[this] { ++m_quits; }, nullptr});
        // publish() gives a rollout of 100, which takes in cohort 3, so no test here depends on a
        // cohort drawn at random.
        storeCohort(3);
        m_states = window().listen(updates::updateControllerProvider,
                                   [this](const updates::UpdateState *, const updates::UpdateState &next) {
                                       m_seen.push_back(next);
                                   });
    }
    QString helperPath() const { return m_dir.filePath(QStringLiteral("helper.sh")); }
    // An empty list means the helper has written nothing yet, whether the file is missing or still
    // empty; tests wait on that. SkipEmptyParts drops the empty piece after the last newline.
    QStringList helperArguments() const
    {
        QFile file(helperPath() + QStringLiteral(".args"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    }
    // The task ends only when the download that an optional update starts is over too, so state()
    // read right after it is the outcome. No value means that no check was made. It is forced by
    // default, as a second check in the same test would otherwise fall under the daily limit.
    std::optional<UpdateStatus> check(bool force = true) { return runTask(controller().checkForUpdates(force)); }
    // The server's running count, so tests compare it with an earlier reading.
    std::int64_t downloads() { return releaseRequests()["downloads"].get<std::int64_t>(); }
    std::vector<double> progressSeen() const
    {
        std::vector<double> seen;
        for (const updates::UpdateState &state : m_seen)
            if (state.phase == UpdatePhase::downloading && state.progress)
                seen.push_back(*state.progress);
        return seen;
    }

    int m_quits = 0;
    std::vector<updates::UpdateState> m_seen;
    // Declared after m_seen and so destroyed before it: the callback writes into that vector.
    toolkit::state::Subscription m_states;
};

TEST_F(UpdateControllerTest, AnOptionalUpdateDownloadsByItselfAndWaitsForTheRestart)
{
    // 2 MiB are 32 pieces of 64 KiB; with a pause of 25 ms before each, the download takes at
    // least 800 ms. That leaves room for about five reports 150 ms apart, above the three asked
    // for below.
    const Published published = publish("1.5.0", "1.0.0", 2 * 1024 * 1024);
    // A slow line: the progress is reported at most every 150 ms.
    shapeDownloads(std::nullopt, false, 25);
    // Not forced, yet it goes through: no earlier check is stored for the daily limit to count
    // from.
    EXPECT_EQ(check(false), UpdateStatus::optional);
    ASSERT_EQ(state().phase, UpdatePhase::readyToInstall) << (state().message ? state().message->toStdString() : "");
    EXPECT_EQ(state().info->latestVersion, "1.5.0");
    EXPECT_FALSE(state().message);

    const std::vector<double> progress = progressSeen();
    ASSERT_GE(progress.size(), 3u) << "the length is known: the progress moves";
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // A value strictly between the ends is needed: a jump from 0 straight to 1 would also be
    // sorted.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](double p) { return p > 0 && p < 1; }));

    // In a private folder of its own, under a fixed name.
    const QFileInfo bundle(*state().installerPath);
    EXPECT_EQ(bundle.fileName(), QString::fromLatin1(updates::kBundleFileName));
    // Exactly one folder lies between the temporary root and the bundle.
    EXPECT_EQ(QFileInfo(bundle.absolutePath()).absolutePath(), QDir(temporaryRoot()).absolutePath());
    struct stat folder {};
    ASSERT_EQ(::stat(QFile::encodeName(bundle.absolutePath()).constData(), &folder), 0);
    // The mask leaves the permission bits without the file type: the owner has full access, group
    // and others none.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(readFile(bundle.absoluteFilePath()), published.bytes);

    // One download at a time: a later check changes nothing until the restart or "Later".
    const std::int64_t checks = releaseRequests()["version_checks"].get<std::int64_t>();
    // Three things show that the forced check did nothing: it returns no value, the whole state is
    // equal to this copy, and the server has counted no further request.
    const updates::UpdateState ready = state();
    EXPECT_EQ(check(true), std::nullopt);
    EXPECT_EQ(state(), ready);
    EXPECT_EQ(releaseRequests()["version_checks"].get<std::int64_t>(), checks);

    controller().dismiss();
    EXPECT_EQ(state(), updates::UpdateState{});
    EXPECT_TRUE(bundle.exists()) << "Later leaves the bundle where it is";
    // Dismissing has put the state back to its default, so the kept bundle is not picked up again:
    // the next check has to fetch the whole file once more.
    const std::int64_t before = downloads();
    EXPECT_EQ(check(true), UpdateStatus::optional);
    EXPECT_EQ(state().phase, UpdatePhase::readyToInstall);
    EXPECT_EQ(downloads(), before + 1) << "the next check downloads anew";
    EXPECT_EQ(temporaryEntries().size(), 1) << "into a new folder, the last one gone";
}

TEST_F(UpdateControllerTest, WithoutALengthTheProgressStaysAtZeroUntilTheEnd)
{
    publish("1.5.0", "1.0.0", 1024 * 1024);
    // Sent in chunks, the body has no announced length to work out a share from. The 16 pieces
    // still take some 400 ms, so there is time for reports in between.
    shapeDownloads(std::nullopt, true, 25);
    EXPECT_EQ(check(), UpdateStatus::optional);
    EXPECT_EQ(state().phase, UpdatePhase::readyToInstall);
    // The whole length is known once the last byte is in.
    std::vector<double> progress = progressSeen();
    ASSERT_FALSE(progress.empty());
    // One closing 1.0 is allowed, but only after another report. If it were the only value it
    // would stay in the list and fail the check below, since the download has to start at 0.
    if (progress.size() > 1 && progress.back() == 1.0)
        progress.pop_back();
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](double p) { return p == 0; }));
}

TEST_F(UpdateControllerTest, ARefusedDownloadSaysWhyAndLeavesNothingBehind)
{
    // A real digest and signature, made with the same key but for other bytes. They are well
    // formed, so only the comparison with the downloaded bundle can refuse them.
    const Published other = bundleOf(1000, 'o');
    // Without "file" the manifest's own "download_url" counts, and this one leads past the TLS
    // listener.
    const std::string plainUrl = server().baseUrlText().toStdString() + "/api/v1/app/download/varnoset-1.5.0.tar.gz";
    const struct {
        const char *name;
        // Changes the manifest before it is stored; an empty function leaves it as publish() made
        // it.
        std::function<void(Json &)> change;
        // The number of bytes after which the server cuts the body, here 4096 of 307200; no value
        // sends all of it.
        std::optional<std::int64_t> cut;
        // What the log has to contain. The first three cases name their own reason; the cut body
        // is known only by the general prefix.
        QString logged;
    } cases[] = {
        {"over plain http", [&](Json &m) { m.erase("file"); m["download_url"] = plainUrl; }, std::nullopt,
         QString::fromLatin1(updates::kNonHttpsRefusal)},
        {"a wrong digest", [&](Json &m) { m["sha256"] = other.sha256.toStdString(); }, std::nullopt,
         QString::fromLatin1(updates::kDigestMismatch)},
        {"a wrong signature", [&](Json &m) { m["signature"] = other.signature.toStdString(); }, std::nullopt,
         QString::fromLatin1(updates::kSignatureMismatch)},
        {"a cut body", {}, 4096, QStringLiteral("[UpdateController] background download failed: ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        publish("1.5.0", "1.0.0", 300 * 1024, c.change);
        shapeDownloads(c.cut);
        // A new capture each round, so that a line logged by an earlier case cannot satisfy this
        // one.
        const toolkit::log::Capture log;
        EXPECT_EQ(check(), UpdateStatus::optional);
        // The check itself succeeded and only the download failed, so the update stays on offer:
        // the release's details are kept and no installer path is set.
        EXPECT_EQ(state().phase, UpdatePhase::available);
        EXPECT_EQ(state().message, QString::fromLatin1(updates::kBackgroundDownloadFailed));
        EXPECT_TRUE(state().info);
        EXPECT_FALSE(state().installerPath);
        EXPECT_TRUE(log.contains(QStringLiteral("[UpdateController] background download failed: ")));
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join(u'\n').toStdString();
        // Waits, as the folder need not be gone at the moment the check's task ends.
        EXPECT_TRUE(waitUntil([&] { return temporaryEntries().isEmpty(); })) << temporaryEntries().join(u' ').toStdString();
        // Lifts the cut of the last case; the download after the loop needs its whole body.
        shapeDownloads(std::nullopt);
    }
    // A digest written in capitals is the same digest.
    (void)publish("1.5.0", "1.0.0", 300 * 1024, [](Json &m) {
        m["sha256"] = QString::fromStdString(m["sha256"].get<std::string>()).toUpper().toStdString();
    });
    EXPECT_EQ(check(), UpdateStatus::optional);
    EXPECT_EQ(state().phase, UpdatePhase::readyToInstall);
}

TEST_F(UpdateControllerTest, AFailedForcedDownloadStaysForced)
{
    const Published other = bundleOf(1000, 'o');
    // The minimum 1.4.1 is above the running 1.4.0, which makes the update forced; the digest
    // belongs to other bytes, so its download must fail.
    publish("1.5.0", "1.4.1", 300 * 1024, [&](Json &m) { m["sha256"] = other.sha256.toStdString(); });
    // A forced update does not download by itself: the check ends in the forced phase, and the
    // download waits for startUpdate().
    EXPECT_EQ(check(false), UpdateStatus::forced);
    EXPECT_EQ(state().phase, UpdatePhase::forced);
    EXPECT_TRUE(state().required);

    // Leaves only the states of startUpdate(), so that front() below is the first one it
    // announces.
    m_seen.clear();
    runTask(controller().startUpdate());
    ASSERT_FALSE(m_seen.empty());
    EXPECT_EQ(m_seen.front().phase, UpdatePhase::downloading);
    EXPECT_TRUE(m_seen.front().required) << "the download serves the forced update";
    EXPECT_EQ(state().phase, UpdatePhase::forced);
    // A download the user started fails with a message of its own, not the one for background
    // downloads.
    EXPECT_EQ(state().message, QString::fromLatin1(updates::kDownloadFailed));
    EXPECT_EQ(m_quits, 0);
}

TEST_F(UpdateControllerTest, AReadyBundleIsCheckedAgainBeforeTheHelperStartsOnIt)
{
    const Published published = publish("1.5.0");
    EXPECT_EQ(check(), UpdateStatus::optional);
    ASSERT_EQ(state().phase, UpdatePhase::readyToInstall);
    {
        // The block closes the file, so the added byte is on disk before installReady() reads the
        // bundle again.
        QFile bundle(*state().installerPath);
        ASSERT_TRUE(bundle.open(QIODevice::Append));
        bundle.write("x");
    }
    runTask(controller().installReady());
    // The refused bundle is given up and the state falls back to the offer, from which
    // startUpdate() can begin afresh.
    EXPECT_EQ(state().phase, UpdatePhase::available);
    EXPECT_EQ(state().message, QString::fromLatin1(updates::kDownloadFailed));
    EXPECT_EQ(m_quits, 0);
    EXPECT_TRUE(helperArguments().isEmpty()) << "a changed bundle never reaches the helper";

    // "Update now" downloads it again and hands it over.
    runTask(controller().startUpdate());
    // The helper is a process of its own and may write its file after the task has ended.
    ASSERT_TRUE(waitUntil([&] { return !helperArguments().isEmpty(); }));
    EXPECT_EQ(m_quits, 1) << "then the program quits, as the tray's Quit does";
    const QStringList arguments = helperArguments();
    // Gives the argument that follows an option. For a missing option indexOf() is -1, so this
    // returns the first argument, which then fails the comparison; past the end value() gives an
    // empty string.
    const auto value = [&](const char *option) { return arguments.value(arguments.indexOf(QString::fromLatin1(option)) + 1); };
    EXPECT_EQ(QFileInfo(value("--bundle")).fileName(), QString::fromLatin1(updates::kBundleFileName));
    EXPECT_EQ(readFile(value("--bundle")), published.bytes);
    EXPECT_EQ(value("--install"), installFolder());
    EXPECT_EQ(value("--program"), "varnoset");
    EXPECT_EQ(value("--pid"), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(value("--signature"), published.signature);
    EXPECT_EQ(value("--public-key"), QString::fromLatin1(m_keys.publicKey.toHex()));
    EXPECT_EQ(value("--data-dir"), m_dir.filePath(QStringLiteral("data")));
}

TEST_F(UpdateControllerTest, AnAnnouncedReleaseIsCheckedAtOnceAndWithoutAnUpdaterNothingHappens)
{
    // Nothing is published yet, but the check counts for the daily limit. An unforced one would
    // now be turned away, so the update found below shows that checkForUpdatesNow() passes over
    // the limit.
    EXPECT_EQ(check(false), UpdateStatus::upToDate);
    publish("1.5.0");
    updates::checkForUpdatesNow(window());
    EXPECT_TRUE(waitUntil([&] { return state().phase == UpdatePhase::readyToInstall; })) << "the daily limit aside";

    // No key in the build: no check, no timer.
    auto bare = openWindow();
    // The same store as the first window's; what differs is the environment below, which sets no
    // public key.
    bare->notifier(core::sync::sharedPreferencesProvider).set(m_store);
    updates::UpdateEnvironment environment;
    environment.programPath = installFolder() + QStringLiteral("/varnoset");
    environment.currentVersion = QStringLiteral("1.4.0");
    bare->notifier(updates::updateEnvironmentProvider).set(environment);
    EXPECT_EQ(bare->read(updates::updateMechanismProvider), models::UpdateMechanism::none);
    const std::int64_t checks = releaseRequests()["version_checks"].get<std::int64_t>();
    // Even a forced check returns no value and sends no request when there is no mechanism.
    EXPECT_EQ(runTask(bare->notifier(updates::updateControllerProvider).checkForUpdates(true)), std::nullopt);
    EXPECT_EQ(releaseRequests()["version_checks"].get<std::int64_t>(), checks);

    // A folder that is not the user's own to write is no user install.
    EXPECT_TRUE(updates::isUserInstall(installFolder()));
    EXPECT_FALSE(updates::isUserInstall(QStringLiteral("/")));
    EXPECT_FALSE(updates::isUserInstall(m_dir.filePath(QStringLiteral("missing"))));
    const QString others = m_dir.filePath(QStringLiteral("others/varnoset"));
    QDir().mkpath(others);
    // Root can write whatever the permission bits say, so for root the folder is given to another
    // user id; for anyone else it is enough to take away the write permission.
    if (::geteuid() == 0)
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    else
        QFile::setPermissions(others, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(updates::isUserInstall(others));
}

} // namespace
} // namespace updates_test
