// varnoset-server as a program: its first line, its options, its exit codes and its signals.
#include "tests/server/server_client.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace server_tests {
namespace {

using namespace std::chrono_literals;
using testing_support::TestServer;

// The server's environment without the caller's VARNOSET_SERVER_* settings.
QProcessEnvironment cleanEnvironment(const QMap<QString, QString> &extra = {})
{
    // keys() hands back a separate list, so removing entries inside the loop does not disturb the
    // iteration. The rest of the caller's environment stays, such as PATH or a library path that
    // the binary may need to start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys()) {
        if (name.startsWith(QStringLiteral("VARNOSET_SERVER_")))
            environment.remove(name);
    }
    // The extras go in after the sweep. In the other order, the loop above would strip the very
    // VARNOSET_SERVER_* values a test passes.
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

// How one run of the server ended. The exit code and status mean something only when finished is
// true, so callers assert on it first. A run that had to be killed keeps finished at false,
// whatever the other fields hold.
struct Ended final {
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the server with arguments that should make it end by itself.
Ended runToEnd(const QStringList &arguments, const QMap<QString, QString> &environment = {})
{
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment(environment));
    process.start(TestServer::binaryPath(), arguments);
    Ended ended;
    // A server that starts up when it should have refused would run on without end, so the wait is
    // capped at 15 s. False also comes back when the program could not be started at all.
    ended.finished = process.waitForFinished(15000);
    // The second wait collects the killed child and the rest of its output before the fields below
    // are read.
    if (!ended.finished) {
        process.kill();
        process.waitForFinished();
    }
    ended.status = process.exitStatus();
    ended.exitCode = process.exitCode();
    ended.out = QString::fromUtf8(process.readAllStandardOutput());
    ended.err = QString::fromUtf8(process.readAllStandardError());
    return ended;
}

// Reads the first stdout line of a running server, within a bounded time.
QByteArray firstLine(QProcess &process)
{
    // Up to 150 waits of 100 ms, so about 15 s at most. The test for a whole line comes before
    // each wait because one read may deliver only part of it, and because a line already buffered
    // would bring no further signal to wait for.
    for (int attempt = 0; attempt < 150 && !process.canReadLine(); ++attempt) {
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForReadyRead(100);
    }
    // Without a complete line, whatever has arrived is returned, possibly nothing. It then fails
    // the caller's match and shows up in its failure message.
    return process.canReadLine() ? process.readLine() : process.readAllStandardOutput();
}

// Gives the HTTP status of /health, or -1 when no answer came. An empty httplib result must not be
// dereferenced, and -1 can never equal an expected status, so an unreachable server shows up as a
// plain failed comparison.
int healthStatus(int port)
{
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    const httplib::Result result = client.Get("/health");
    return result ? result->status : -1;
}

TEST(ServerProcess, FirstLineIsTheListeningUrlWithTheActualPort)
{
    // Declared before the process, so it is destroyed after it: the folder is removed only once
    // the QProcess is gone, also when an assertion leaves the test early.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcess process;
    process.setProcessEnvironment(cleanEnvironment());
    // No --host: the default is loopback.
    process.start(TestServer::binaryPath(),
                  {"--port", "0", "--data-dir", root.filePath("data")});
    const QByteArray line = firstLine(process);
    // Read while the server still runs: the line was flushed, not left in a buffer until exit.
    EXPECT_EQ(process.state(), QProcess::Running);
    // The first digit must be 1 to 9, so echoing the requested port 0 does not match. A line
    // ending in ":41873" and a newline gives 41873, the port the system picked. The newline is
    // part of the pattern, so a line cut short fails too.
    static const QRegularExpression pattern("^listening on http://127\\.0\\.0\\.1:([1-9][0-9]*)\n$");
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(line));
    ASSERT_TRUE(match.hasMatch()) << line.toStdString()
                                  << process.readAllStandardError().toStdString();
    const int port = match.captured(1).toInt();
    // The pattern allows any number of digits, so the upper end of the port range is checked
    // separately.
    EXPECT_LE(port, 65535);
    EXPECT_EQ(healthStatus(port), 200);
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
}

TEST(ServerProcess, TwoServersRunSideBySide)
{
    TestServer first;
    TestServer second;
    ASSERT_TRUE(first.start()) << first.errorText().toStdString();
    ASSERT_TRUE(second.start()) << second.errorText().toStdString();
    // Neither server was told a port or a folder here, so both must come out different without any
    // help from the caller.
    EXPECT_NE(first.port(), second.port());
    EXPECT_NE(first.dataDir(), second.dataDir());
    EXPECT_TRUE(QFileInfo(first.dataDir()).isDir());
    EXPECT_TRUE(QFileInfo(second.dataDir()).isDir());
    EXPECT_EQ(healthStatus(first.port()), 200);
    EXPECT_EQ(healthStatus(second.port()), 200);

    // Stopping one server must leave the other untouched, which the last health check shows.
    first.stop();
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(healthStatus(second.port()), 200);
}

TEST(ServerProcess, StopSignalsEndItWithExitCodeZero)
{
    // With afterRequest set, a full request is answered before the signal goes out, so the server
    // is known to be serving. Without it, the signal follows directly on start().
    struct SignalCase {
        const char *name;
        int signal;
        bool afterRequest;
    };
    const SignalCase cases[] = {
        {"SIGTERM at once", SIGTERM, false}, // may land before the server loop has started
        {"SIGINT at once", SIGINT, false},
        {"SIGTERM after a request", SIGTERM, true},
        {"SIGINT after a request", SIGINT, true},
    };
    for (const SignalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh server, because the signal ends it.
        TestServer server;
        ASSERT_TRUE(server.start()) << server.errorText().toStdString();
        if (c.afterRequest) {
            EXPECT_EQ(healthStatus(server.port()), 200);
        }
        // A return of 0 means the signal was sent to an existing process. If the server had
        // already died by itself, the test would stop here instead of crediting its end to the
        // signal.
        ASSERT_EQ(::kill(pid_t(server.processId()), c.signal), 0);
        ASSERT_TRUE(server.waitForExit(5s)) << "still running after " << c.name;
        EXPECT_EQ(server.exitCode(), 0) << server.stderrText().toStdString();
    }
}

TEST(ServerProcess, OpenConnectionDoesNotHoldUpTheStop)
{
    TestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    // A client that keeps its connection, as an application's HTTP stack does.
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    // The request has to come first: httplib connects only when it sends something, so until then
    // there would be no open connection to hold up the stop. The client lives to the end of the
    // test and does not hang up by itself.
    const httplib::Result result = client.Get("/health");
    ASSERT_TRUE(result);
    ASSERT_EQ(::kill(pid_t(server.processId()), SIGTERM), 0);
    // Well under httplib's 5 s keep-alive wait, with room for a loaded machine.
    ASSERT_TRUE(server.waitForExit(3s));
    EXPECT_EQ(server.exitCode(), 0);
}

TEST(ServerProcess, HelpPrintsUsageAndExitsZero)
{
    const Ended ended = runToEnd({"--help"});
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.status, QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_TRUE(ended.out.startsWith("Usage: varnoset-server [--host H] [--port N] [--data-dir DIR]"))
        << ended.out.toStdString();
    // Help that was asked for is normal output, so all of it belongs on stdout and nothing on
    // stderr.
    EXPECT_EQ(ended.err, "");
}

TEST(ServerProcess, BadSettingsExitWithCodeOneAndAMessage)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString dataDir = root.filePath("data");
    const QString aFile = root.filePath("file");
    {
        // The inner scope closes the file before any server runs. It leaves an empty regular file
        // where some of the cases below expect a folder.
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct FailureCase {
        QStringList arguments;
        QMap<QString, QString> environment;
        QString message;
    };
    // 65536 is one above the highest port, and "80x" shows that a number with trailing text is not
    // cut down to 80. A path below a regular file cannot be created even by root, so these cases
    // need no permission tricks. The rows about folders use port 0, which leaves the folder as the
    // only thing that can fail.
    const FailureCase cases[] = {
        {{"--port", "abc", "--data-dir", dataDir}, {}, "invalid port \"abc\" in --port"},
        {{"--port", "65536", "--data-dir", dataDir}, {}, "invalid port \"65536\""},
        {{"--port", "-1", "--data-dir", dataDir}, {}, "invalid port \"-1\""},
        {{"--data-dir", dataDir}, {{"VARNOSET_SERVER_PORT", "80x"}},
         "invalid port \"80x\" in VARNOSET_SERVER_PORT"},
        {{"--bogus", "--data-dir", dataDir}, {}, "Unknown option 'bogus'"},
        {{"--data-dir", dataDir, "--port"}, {}, "Missing value after '--port'"},
        {{"--data-dir", dataDir, "extra"}, {}, "unexpected argument \"extra\""},
        {{"--port", "0", "--data-dir", aFile + "/sub"}, {}, "cannot create data folder"},
        {{"--port", "0", "--data-dir", aFile}, {}, "is not a folder"},
        {{"--port", "0"}, {{"VARNOSET_SERVER_DATA_DIR", aFile + "/sub"}},
         "cannot create data folder"},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ended ended = runToEnd(c.arguments, c.environment);
        ASSERT_TRUE(ended.finished);
        EXPECT_EQ(ended.status, QProcess::NormalExit);
        EXPECT_EQ(ended.exitCode, 1);
        // No "listening on" line may appear: a caller that waits for it would take the failed
        // start for a running server.
        EXPECT_EQ(ended.out, "");
        EXPECT_TRUE(ended.err.startsWith("varnoset-server: ")) << ended.err.toStdString();
        EXPECT_TRUE(ended.err.contains(c.message)) << ended.err.toStdString();
    }
    // The port and option cases share dataDir, so one check after the loop covers them all. It
    // holds only if the settings are checked before the folder is made.
    EXPECT_FALSE(QFileInfo::exists(dataDir)) << "a failed start still created the data folder";
}

TEST(ServerProcess, ReadOnlyDataFolderExitsWithCodeOne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString locked = root.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // Mode 0500 lets the owner list and enter the folder but not write in it. So the folder itself
    // fails on writing, and a new folder below it fails on creation.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    struct FolderCase {
        QString dataDir;
        QString message;
    };
    const FolderCase cases[] = {
        {locked, "cannot write in data folder"},
        {locked + "/sub", "cannot create data folder"},
    };
    for (const FolderCase &c : cases) {
        SCOPED_TRACE(c.dataDir.toStdString());
        const Ended ended = runToEnd({"--port", "0", "--data-dir", c.dataDir});
        ASSERT_TRUE(ended.finished);
        EXPECT_EQ(ended.exitCode, 1);
        EXPECT_TRUE(ended.err.contains(c.message)) << ended.err.toStdString();
    }
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

TEST(ServerProcess, TakenPortExitsWithCodeOneAndLeavesTheHolderServing)
{
    TestServer holder;
    ASSERT_TRUE(holder.start()) << holder.errorText().toStdString();
    // The second server gets a folder of its own, so the port is the only thing the two compete
    // for.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString port = QString::number(holder.port());
    const Ended ended =
        runToEnd({"--host", "127.0.0.1", "--port", port, "--data-dir", root.filePath("data")});
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.status, QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_TRUE(ended.err.contains("cannot listen on 127.0.0.1:" + port + ": Address already in use"))
        << ended.err.toStdString();
    // The failed start must not have disturbed the server that already holds the port.
    EXPECT_EQ(healthStatus(holder.port()), 200);
}

TEST(ServerProcess, EnvironmentGivesDefaultsAndOptionsOverrideThem)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // None of the three levels exists yet, so the server has to create the whole chain and not
    // just the last folder.
    const QString fromEnvironment = root.filePath("env/nested/data");
    const QString fromOption = root.filePath("option");
    struct EnvironmentCase {
        const char *name;
        QStringList arguments;
        QString expectedDataDir;
    };
    const EnvironmentCase cases[] = {
        {"environment only", {}, fromEnvironment},
        {"options win", {"--port", "0", "--data-dir", fromOption}, fromOption},
    };
    for (const EnvironmentCase &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        // With options given, the environment's port would fail: it must not be looked at.
        const QString port = c.arguments.isEmpty() ? "0" : "not-a-port";
        process.setProcessEnvironment(cleanEnvironment(
            {{"VARNOSET_SERVER_PORT", port}, {"VARNOSET_SERVER_DATA_DIR", fromEnvironment}}));
        process.start(TestServer::binaryPath(), c.arguments);
        const QString line = QString::fromUtf8(firstLine(process));
        EXPECT_TRUE(line.startsWith("listening on http://127.0.0.1:"))
            << line.toStdString() << process.readAllStandardError().toStdString();
        // Checked only after the first line has come, since before that the server may not have
        // reached the point of creating its folder.
        EXPECT_TRUE(QFileInfo(c.expectedDataDir).isDir());
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0);
    }
}

} // namespace
} // namespace server_tests
