/*
 * Checks that a second start gives way to a running instance, at two levels. The process tests run
 * the real host binary and watch it from outside, through its socket file, its exit code and its
 * logs. They wait for the first instance's socket file before starting a second, because that file
 * is the sign that the first is ready. The remaining tests use SingleInstance directly on a folder
 * to check which role it hands out.
 */
#include "runner/single_instance.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

namespace runner {
namespace {

using testing_support::waitUntil;

// Each start of the real program gets private runtime, data and config folders and no
// session bus, so it meets neither the user's running instance nor the desktop.
class SingleInstanceProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        for (const char *folder : {"runtime", "data", "config"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(folder)));
        // A runtime folder is expected to be accessible to its owner alone, and Qt checks this for
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
    }

    // Also runs when a failed ASSERT ends a test early, so a process still running is stopped
    // here. This happens before root, the first member and so the last one destroyed, removes the
    // folders in use.
    void TearDown() override
    {
        for (QProcess *process : {&first, &second})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
    }

    QString runtime() const { return root.filePath(QStringLiteral("runtime")); }

    void start(QProcess &process, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process.setProcessEnvironment(environment);
        // Error output joins standard output, so the readAll() in a failure message shows both.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VARNOSET_HOST_BINARY), arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Joins every .log file found at any depth under the data folder, so the tests need not know
    // its name or place. Both processes share that folder, so the text may come from either. The
    // files are read afresh on each call, which makes it usable for polling.
    QString logText() const
    {
        QString text;
        QDirIterator files(root.filePath(QStringLiteral("data")), {QStringLiteral("*.log")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    QTemporaryDir root;
    QProcess first;
    QProcess second;
};

TEST_F(SingleInstanceProcessTest, SecondStartHandsItsLinkToTheRunningOneAndExitsZero)
{
    start(first, {});
    // This object serves only to work out the socket path. acquire() is not called on it, so it
    // does not compete for the lock.
    const QString socket = SingleInstance(runtime()).socketPath();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket); }))
        << first.readAll().toStdString();

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString link = QStringLiteral("varnoset://tasks/") + id;
    // The link is sent with a query but looked for in the log without it: the part up to the id
    // must be logged, and the part after the question mark must not.
    start(second, {link + QStringLiteral("?code=secret-code")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The second process may exit before the first has written its log line, so the log is polled.
    EXPECT_TRUE(waitUntil([&] {
        return logText().contains(QStringLiteral("[Varnoset] launch link received: ") + link);
    })) << logText().toStdString();
    // What follows the path may be a sign-in code: never in the log.
    EXPECT_FALSE(logText().contains(QStringLiteral("secret-code")));
    // The first instance runs on.
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SingleInstanceProcessTest, SecondStartExitsZeroWhenTheRunningOneNeverAnswers)
{
    // A live holder of the lock that never opens its socket.
    start(first, {});
    const QString socket = SingleInstance(runtime()).socketPath();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket); }));
    // The first process keeps the lock, but its socket can no longer be reached by path. The
    // second start therefore knows that it is not the first, yet cannot hand over its link.
    ASSERT_TRUE(QFile::remove(socket));

    // Started before the process, so its launch time counts as well. 100 tries 50 ms apart take
    // about 5000 ms; the lower bound of 4500 leaves some slack, and the 20000 ms wait stops a
    // process that never gives up from hanging the test.
    QElapsedTimer elapsed;
    elapsed.start();
    start(second, {QStringLiteral("varnoset://tasks/x")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    // It kept trying, 100 times 50 ms apart, before it gave up.
    EXPECT_GE(elapsed.elapsed(), 4500);
    // The link was not delivered, so no log may claim to have received it.
    EXPECT_FALSE(logText().contains(QStringLiteral("varnoset://tasks/x")));
}

TEST_F(SingleInstanceProcessTest, EndsWithOneWhenTheApplicationLibraryIsMissing)
{
    // The program alone, without the "data" folder beside it.
    const QString lonely = root.filePath(QStringLiteral("varnoset"));
    // QFile::copy keeps the permissions, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VARNOSET_HOST_BINARY), lonely));
    // The environment is built here because start() runs the binary from its usual place, not the
    // copy.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(environment);
    first.start(lonely, {});
    ASSERT_TRUE(first.waitForFinished(10000));
    // 1 tells this failure apart from the 0 of a second start that gives way.
    EXPECT_EQ(first.exitCode(), 1);
}

TEST(SingleInstanceTest, FirstTakesTheLockAndALaterOneIsSecond)
{
    QTemporaryDir folder;
    SingleInstance one(folder.path());
    EXPECT_EQ(one.acquire(), SingleInstance::Role::First);
    EXPECT_TRUE(one.lockPath().endsWith(QStringLiteral("/VarnosetSingleInstanceMutex.lock")));
    // The first object is still in scope and holds the lock, which counts between two objects in
    // one process as well.
    SingleInstance two(folder.path());
    EXPECT_EQ(two.acquire(), SingleInstance::Role::Second);
}

TEST(SingleInstanceTest, RunsAsFirstWhenTheLockCannotBeMade)
{
    // No folder can be made under /proc, so creating the lock file fails. The result must then be
    // First: taking the failure for a running instance would keep the program from starting at
    // all.
    SingleInstance instance(QStringLiteral("/proc/no-such-folder"));
    EXPECT_EQ(instance.acquire(), SingleInstance::Role::First);
}

} // namespace
} // namespace runner
