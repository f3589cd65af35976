// varnoset-update-helper on fixture installs: a good bundle replaces the install and the new
// program runs; a bundle with a path or link outside the install, another kind of entry, a bad
// signature or no program leaves the install as it was and the old program runs; a helper killed
// before or after the swap leaves a program that starts; nothing is touched before the program
// that started the helper has ended.
#include "tests/updater/bundle_fixtures.h"
#include "updater/helper/helper_request.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace updater_test {
namespace {

// Gives each test a temporary root with an install at version 1.0.0, a fresh key pair and room for
// bundles and logs. The helper and the installed program run as processes of their own, so the
// tests judge them by exit codes and by the files they leave: the version file in the install, the
// update log, and the list of versions that ran.
class UpdateHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_keys = update_bundle::generateKeyPair();
        m_versionOut = m_root.filePath(QStringLiteral("versions.out"));
        // Must be set before a helper starts: startHelper copies this environment, and the fixture
        // program needs the variable to know where to write.
        qputenv("VARNOSET_TEST_VERSION_OUT", QFile::encodeName(m_versionOut));
        writeProgram(install(), QStringLiteral("1.0.0"));
    }
    void TearDown() override { qunsetenv("VARNOSET_TEST_VERSION_OUT"); }

    // The install sits one level below the root, so the .new and .old folders beside it stay
    // inside the temporary root too.
    QString install() const { return m_root.filePath(QStringLiteral("apps/varnoset")); }
    QString path(const QString &name) const { return m_root.filePath(name); }
    // A bundle in a folder of its own, as the application leaves it for the helper.
    QString bundlePath(const QString &name)
    {
        // The folder must hold nothing else, because after a successful update the helper removes
        // the bundle's folder along with the bundle.
        const QString folder = m_root.filePath(QStringLiteral("download-") + name);
        QDir().mkpath(folder);
        return QDir(folder).filePath(QStringLiteral("update.tar.gz"));
    }
    // Builds a source folder for the version and packs it. It can be called again for the same
    // version, which is needed once an update has removed the earlier bundle.
    QString goodBundle(const QString &version)
    {
        const QString source = m_root.filePath(QStringLiteral("build-") + version);
        writeProgram(source, version);
        const QString bundle = bundlePath(version);
        QString error;
        EXPECT_TRUE(update_bundle::writeBundle(source, bundle, &error)) << error.toStdString();
        return bundle;
    }
    // The id of a process that has ended.
    static qint64 endedPid()
    {
        QProcess done;
        done.start(QStringLiteral("true"));
        done.waitForFinished();
        // QProcess reports 0 when no process is running, and a request with pid 0 is refused, so 0
        // gives way to another number.
        return done.processId() > 0 ? done.processId() : 999999;
    }
    // The default pid is worked out anew at each call that leaves it out, so such a request names
    // a program that is not running and the helper need not wait for it.
    update_helper::Request request(const QString &bundle, const QString &signature, qint64 pid = endedPid()) const
    {
        update_helper::Request request;
        request.bundle = bundle;
        request.installFolder = install();
        request.program = QStringLiteral("varnoset");
        request.pid = pid;
        request.signature = signature;
        request.publicKey = m_keys.publicKey;
        request.dataFolder = m_root.filePath(QStringLiteral("data"));
        return request;
    }
    // Starts the helper and returns while it runs. A non-empty stopAt names the step at which the
    // helper is to halt itself, so that a test can find it there. ASSERT_TRUE returns without a
    // value, so this has to be a void function, and the caller owns the process.
    void startHelper(QProcess &helper, const update_helper::Request &request, const QString &stopAt = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!stopAt.isEmpty())
            environment.insert(QStringLiteral("VARNOSET_UPDATE_HELPER_STOP_AT"), stopAt);
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(VARNOSET_UPDATE_HELPER), update_helper::argumentsFor(request));
        ASSERT_TRUE(helper.waitForStarted());
    }
    // Waits for the helper's end and gives its exit code: 0 when the update went in, 1 when the
    // bundle was refused.
    int runHelper(const update_helper::Request &request)
    {
        QProcess helper;
        startHelper(helper, request);
        EXPECT_TRUE(helper.waitForFinished(30000));
        return helper.exitCode();
    }
    // The versions the install's program wrote when it ran, once `count` have.
    QStringList versionsRun(int count = 1)
    {
        QElapsedTimer timer;
        timer.start();
        QStringList lines;
        // The program may still be starting when the helper has exited, so the file is polled for
        // up to five seconds. The program appends to it, so count is the total over the runs so
        // far and not the number of new lines. On a timeout the lines found are returned, and the
        // caller's comparison fails on them.
        while (timer.elapsed() < 5000) {
            lines = QString::fromUtf8(readAll(m_versionOut)).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QThread::msleep(20);
        }
        return lines;
    }
    QString installedVersion() const { return QString::fromUtf8(readAll(install() + QStringLiteral("/data/version.txt"))); }
    QString log() const { return QString::fromUtf8(readAll(m_root.filePath(QStringLiteral("data/logs/update.log")))); }
    // Tells whether a process is halted by a signal. It reads the state letter from /proc, where a
    // line looks like "4242 (name) T ...".
    static bool stopped(qint64 pid)
    {
        const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
        // The name in parentheses may itself hold spaces or a ")", so the search goes from the
        // end. The state letter stands two characters after the last ")". For a process that is
        // gone the text is empty, lastIndexOf gives -1 and the answer is false.
        const qsizetype close = stat.lastIndexOf(')');
        return close > 0 && close + 2 < stat.size() && stat.at(close + 2) == 'T';
    }

    QTemporaryDir m_root;
    update_bundle::KeyPair m_keys;
    QString m_versionOut;
};

TEST_F(UpdateHelperTest, AGoodBundleReplacesTheInstallAndTheNewProgramRuns)
{
    const QString bundle = goodBundle(QStringLiteral("2.0.0"));
    EXPECT_EQ(runHelper(request(bundle, signFile(bundle, m_keys.secretKey))), 0) << log().toStdString();
    EXPECT_EQ(installedVersion(), "2.0.0");
    EXPECT_EQ(QString::fromUtf8(readAll(install() + QStringLiteral(".old/data/version.txt"))), "1.0.0")
        << "the previous install is kept beside it";
    EXPECT_FALSE(QFileInfo::exists(install() + QStringLiteral(".new")));
    // Comparing the whole list also shows that the old program was not started before the new one.
    EXPECT_EQ(versionsRun(), QStringList{QStringLiteral("2.0.0")});
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(bundle).absolutePath())) << "the bundle and its folder are removed";
    EXPECT_TRUE(log().contains(QStringLiteral("updated; the previous install is kept as"))) << log().toStdString();
}

TEST_F(UpdateHelperTest, ARefusedBundleLeavesTheInstallAndStartsTheOldProgram)
{
    const std::string outside = path(QStringLiteral("outside")).toStdString();
    const RawEntry program{"varnoset", RawEntry::file, kScriptV2};
    // Apart from the last, the bundles start with a valid program entry, so the entry after it is
    // what gets them refused. The reason is a piece of text that the helper must write to its log.
    const struct {
        const char *name;
        std::vector<RawEntry> entries;
        const char *reason;
    } cases[] = {
        {"a step up", {program, {"../outside", RawEntry::file, "x"}}, "a path outside the install"},
        {"a step up inside a path", {program, {"data/../../outside", RawEntry::file, "x"}}, "a path outside the install"},
        {"an absolute path", {program, {outside, RawEntry::file, "x"}}, "a path outside the install"},
        {"an absolute link", {program, {"data", RawEntry::folder, ""}, {"data/lnk", RawEntry::symlink, outside}},
         "a link outside the install"},
        {"a relative link leading out", {program, {"data", RawEntry::folder, ""}, {"data/lnk", RawEntry::symlink, "../../outside"}},
         "a link outside the install"},
        {"a hard link to a file outside", {program, {"h", RawEntry::hardlink, "../outside"}}, "a link outside the install"},
        {"a named pipe", {program, {"pipe", RawEntry::fifo, ""}}, "no file, folder or link"},
        {"no program", {{"data", RawEntry::folder, ""}, {"data/version.txt", RawEntry::file, "2.0.0"}}, "holds no varnoset"},
    };
    // Counts the refused runs so far, because the list of versions grows by one line with each.
    int started = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bundle = bundlePath(QString::fromLatin1(c.name).replace(u' ', u'-'));
        writeRawBundle(bundle, c.entries);
        // The signature is genuine, so the refusal has to come from the contents.
        EXPECT_EQ(runHelper(request(bundle, signFile(bundle, m_keys.secretKey))), 1);
        EXPECT_EQ(installedVersion(), "1.0.0");
        EXPECT_FALSE(QFileInfo::exists(install() + QStringLiteral(".new")));
        EXPECT_FALSE(QFileInfo::exists(install() + QStringLiteral(".old")));
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("outside"))) || QFileInfo(path(QStringLiteral("outside"))).isSymLink());
        EXPECT_TRUE(log().contains(QString::fromLatin1(c.reason))) << log().toStdString();
        // In the third case this waits for three lines and looks at index 2. value() gives an
        // empty string when the line has not come, so a program that did not start fails the check
        // without an out-of-range access.
        EXPECT_EQ(versionsRun(++started).value(started - 1), "1.0.0") << "the old program runs again";
    }
    // A link that stays inside is fine.
    const QString inside = bundlePath(QStringLiteral("inside"));
    // A symlink's target is resolved from the link's own folder, so "../varnoset" in data is the
    // program at the top of the install, while "../../outside" above goes one level too far. A
    // hard link's target is named from the top of the bundle, hence "data/version.txt" for h.
    writeRawBundle(inside, {program, {"data", RawEntry::folder, ""}, {"data/version.txt", RawEntry::file, "2.0.0"},
                            {"data/lnk", RawEntry::symlink, "../varnoset"}, {"h", RawEntry::hardlink, "data/version.txt"}});
    EXPECT_EQ(runHelper(request(inside, signFile(inside, m_keys.secretKey))), 0) << log().toStdString();
    EXPECT_EQ(installedVersion(), "2.0.0");
    EXPECT_EQ(QFileInfo(install() + QStringLiteral("/data/lnk")).symLinkTarget(), install() + QStringLiteral("/varnoset"));
}

TEST_F(UpdateHelperTest, ABundleWhoseSignatureFailsIsNeverUnpacked)
{
    const QString bundle = goodBundle(QStringLiteral("2.0.0"));
    const QString other = goodBundle(QStringLiteral("3.0.0"));
    const update_bundle::KeyPair stranger = update_bundle::generateKeyPair();
    // Three ways to fail: the right key over another bundle, a stranger's key over the right
    // bundle, and a text that signFile did not make.
    for (const QString &signature : {signFile(other, m_keys.secretKey), signFile(bundle, stranger.secretKey),
                                     QStringLiteral("bm90IGEgc2lnbmF0dXJl")}) {
        EXPECT_EQ(runHelper(request(bundle, signature)), 1);
        EXPECT_EQ(installedVersion(), "1.0.0");
        EXPECT_FALSE(QFileInfo::exists(install() + QStringLiteral(".new")));
        EXPECT_TRUE(log().contains(QStringLiteral("the bundle's signature does not hold")));
    }
    // The three refused runs each started the old program once, so three lines are awaited.
    EXPECT_EQ(versionsRun(3), (QStringList{QStringLiteral("1.0.0"), QStringLiteral("1.0.0"), QStringLiteral("1.0.0")}));
}

TEST_F(UpdateHelperTest, AHelperKilledBeforeOrAfterTheSwapLeavesAProgramThatStarts)
{
    for (const auto &[step, expected] : {std::pair{"before-swap", "1.0.0"}, std::pair{"after-swap", "2.0.0"}}) {
        SCOPED_TRACE(step);
        // The first round ends with 2.0.0 installed, so the second needs the old version put back.
        // The version list is emptied too, so that one line is expected in either round.
        writeProgram(install(), QStringLiteral("1.0.0"));
        QFile::remove(m_versionOut);
        const QString bundle = goodBundle(QStringLiteral("2.0.0"));
        QProcess helper;
        startHelper(helper, request(bundle, signFile(bundle, m_keys.secretKey)), QString::fromLatin1(step));
        QElapsedTimer timer;
        timer.start();
        // The helper halts itself at the step, so the test waits for the stopped state and does
        // not rely on a delay to hit the right moment.
        while (!stopped(helper.processId()) && timer.elapsed() < 10000)
            QThread::msleep(10);
        // SIGKILL also ends a stopped process and does not let it run on first, so the install
        // stays just as it was at that step.
        ASSERT_TRUE(stopped(helper.processId())) << "the helper never reached " << step;
        ::kill(pid_t(helper.processId()), SIGKILL);
        helper.waitForFinished();

        QProcess program;
        // The test starts the program itself, as a user would after a crash. The single line
        // expected below also shows that the killed helper had not started one.
        program.start(install() + QStringLiteral("/varnoset"));
        ASSERT_TRUE(program.waitForFinished());
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(versionsRun(), QStringList{QString::fromLatin1(expected)});

        // The next update clears what the killed one left.
        const QString again = goodBundle(QStringLiteral("2.0.0"));
        EXPECT_EQ(runHelper(request(again, signFile(again, m_keys.secretKey))), 0) << log().toStdString();
        EXPECT_EQ(installedVersion(), "2.0.0");
        // Clears both side folders, so the next round finds no leftovers of this one.
        QDir(install() + QStringLiteral(".old")).removeRecursively();
        QDir(install() + QStringLiteral(".new")).removeRecursively();
    }
}

TEST_F(UpdateHelperTest, NothingIsTouchedBeforeTheProgramHasEnded)
{
    QProcess application;
    application.start(QStringLiteral("sleep"), {QStringLiteral("1")});
    ASSERT_TRUE(application.waitForStarted());
    const QString bundle = goodBundle(QStringLiteral("2.0.0"));
    QProcess helper;
    // Passes the pid of a running process in place of the default ended one, so the helper has
    // something to wait for.
    startHelper(helper, request(bundle, signFile(bundle, m_keys.secretKey), application.processId()));
    // Shorter than the one second that sleep runs, yet long enough for a helper that did not wait
    // to have changed something. The install must be untouched and the helper still running.
    QThread::msleep(400);
    EXPECT_EQ(installedVersion(), "1.0.0");
    EXPECT_EQ(helper.state(), QProcess::Running);
    // Ended, not yet reaped by its parent: the helper goes on all the same.
    ASSERT_TRUE(helper.waitForFinished(10000));
    EXPECT_EQ(helper.exitCode(), 0) << log().toStdString();
    EXPECT_EQ(installedVersion(), "2.0.0");
    // Lets QProcess notice that its child has ended before the object is destroyed.
    application.waitForFinished();
}

// Needs no fixture: no helper is started here, and the paths are only passed through as text.
TEST(UpdateHelperArguments, TheCommandLineGoesBothWaysAndRefusesWhatCannotBeRight)
{
    update_helper::Request request;
    request.bundle = QStringLiteral("/tmp/x/update.tar.gz");
    request.installFolder = QStringLiteral("/home/u/.local/lib/varnoset");
    request.program = QStringLiteral("varnoset");
    request.pid = 4242;
    request.signature = QStringLiteral("c2ln");
    request.publicKey = update_bundle::generateKeyPair().publicKey;
    request.dataFolder = QStringLiteral("/home/u/.local/share/varnoset");
    QString error;
    // argumentsFor gives the options without a program name, as QProcess wants them, while
    // parseArguments expects the name first, as in argv.
    const auto parsed = update_helper::parseArguments(
        QStringList{QStringLiteral("varnoset-update-helper")} + update_helper::argumentsFor(request), &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->bundle, request.bundle);
    EXPECT_EQ(parsed->installFolder, request.installFolder);
    EXPECT_EQ(parsed->pid, 4242);
    EXPECT_EQ(parsed->publicKey, request.publicKey);

    // Replaces the value after one option in an otherwise valid command line, so a refusal can be
    // put down to that value. The option must be one that argumentsFor writes: for another,
    // indexOf gives -1 and the program name at index 0 would be overwritten.
    const auto with = [&](const QString &option, const QString &value) {
        QStringList arguments = QStringList{QStringLiteral("helper")} + update_helper::argumentsFor(request);
        arguments[arguments.indexOf(option) + 1] = value;
        return update_helper::parseArguments(arguments, &error).has_value();
    };
    // The root folder is absolute and still refused, so an absolute path alone is not enough for
    // an install folder.
    EXPECT_FALSE(with(QStringLiteral("--install"), QStringLiteral("/")));
    EXPECT_FALSE(with(QStringLiteral("--install"), QStringLiteral("relative/folder")));
    // The program must be a plain name within the install. A path that climbs out or starts at the
    // root would have the helper start something else.
    EXPECT_FALSE(with(QStringLiteral("--program"), QStringLiteral("../elsewhere")));
    EXPECT_FALSE(with(QStringLiteral("--program"), QStringLiteral("/bin/sh")));
    EXPECT_FALSE(with(QStringLiteral("--pid"), QStringLiteral("0")));
    EXPECT_FALSE(with(QStringLiteral("--public-key"), QStringLiteral("abc")));
    // An option at the end with no value after it must give a refusal, not a read past the list.
    EXPECT_FALSE(update_helper::parseArguments({QStringLiteral("helper"), QStringLiteral("--bundle")}, &error));
}

} // namespace
} // namespace updater_test
