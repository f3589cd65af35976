/*
 * Checks the crash reporter end to end by reading the files it leaves in a temporary folder. The
 * first fixture runs the reporter inside the test process and feeds it detached task failures,
 * HTTP requests, log lines and hand-written crash files. The second runs a helper process that
 * dies or throws, then inspects its folder and, for the fatal cases, starts the reporter here as
 * the next run would. Reports are .json files; the .raw files hold what a fatal signal leaves,
 * named by process id, and are turned into reports at a later start. The reporter is shared by the
 * whole process, so both fixtures stop it after each test.
 */
#include "app/crash/crash_reporting.h"

#include "app/core/api/api_client.h"
#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "app/core/api/request_observer.h"
#include "tests/app/crash/crash_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace crash;
using crash_test::apiError;
using crash_test::crashFiles;
using crash_test::kId;
using crash_test::exceptionValue;
using crash_test::fileBytes;
using crash_test::localOptions;
using crash_test::readReports;
using crash_test::reportFiles;

namespace {

// The co_return after the throw is never reached, but it makes this a coroutine: the error is then
// raised inside the task, where runDetached handles it, instead of in the caller. The error is
// taken by value so that it lives in the coroutine's own frame.
QCoro::Task<> failWith(api::ApiRequestError error)
{
    throw error;
    co_return;
}

// The pid of a process that has ended.
qint64 endedPid()
{
    QProcess shell;
    // The shell prints its own pid, and waiting for its end means the number belongs to a finished
    // process by the time it is returned.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    shell.waitForFinished();
    return shell.readAllStandardOutput().trimmed().toLongLong();
}

class CrashReportingTest : public ::testing::Test {
protected:
    // Runs before the temporary folder member is destroyed, so the reporter can still remove its
    // crash file there.
    void TearDown() override { stopCrashReporting(); }

    void start() { startCrashReporting(localOptions(folder())); }
    [[nodiscard]] QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

TEST_F(CrashReportingTest, DetachedTaskFailuresReachTheReporterUnlessExpected)
{
    start();
    // The 409 counts as an expected failure and the 500 does not, so of the two tasks only the
    // second may leave a report.
    toolkit::async::runDetached(failWith(apiError(409, QStringLiteral("Conflict"))),
                                QStringLiteral("[Test] conflict"));
    toolkit::async::runDetached(
        failWith(apiError(500, QStringLiteral("failed on /tasks/") + kId + QStringLiteral("?x=1"))),
        QStringLiteral("[Test] server"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return !reportFiles(folder()).isEmpty(); }));
    // Gives a wrongly reported 409 a chance to be written as well, before the reports are counted.
    testing_support::processEvents();

    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "api::ApiRequestError");
    // The id becomes ":id" and the query is dropped, so the path keeps its shape without naming
    // the task.
    EXPECT_EQ(exception["value"], "failed on /tasks/:id");
    EXPECT_EQ(exception["mechanism"]["type"], "uncaught");
    // The detached task's own log line went before it, scrubbed.
    const Json &last = reports[0]["breadcrumbs"]["values"].back();
    EXPECT_EQ(last["category"], "log");
    EXPECT_EQ(last["message"], "[Test] server failed (ignored): failed on /tasks/:id");
}

TEST_F(CrashReportingTest, AFilterPutInFrontKeepsTheReporterBehindIt)
{
    start();
    // What the boot's filter does: read the handler in place, set its own, pass on the rest.
    const toolkit::async::UncaughtErrorHandler reporter = toolkit::async::uncaughtErrorHandler();
    ASSERT_TRUE(reporter);
    toolkit::async::setUncaughtErrorHandler([reporter](const toolkit::async::ErrorDetails &details) {
        if (!details.error.contains(QStringLiteral("stuck key")))
            reporter(details);
    });
    // Stopped by the filter, so the single report below has to come from the second error.
    toolkit::async::reportUncaughtError({QStringLiteral("stuck key assertion"), {}, nullptr});
    toolkit::async::reportUncaughtError({QStringLiteral("real failure"), QStringLiteral("#0 f"), nullptr});

    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(exceptionValue(reports[0]), "real failure");
}

TEST_F(CrashReportingTest, HttpRequestsAndLogLinesBecomeScrubbedBreadcrumbs)
{
    testing_support::TestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    start();
    api::HttpClient client(api::apiClientOptions(server.baseUrlText()));
    (void)testing_support::runTask(client.get(QStringLiteral("/health?token=s3cret")));
    EXPECT_THROW((void)testing_support::runTask(client.get(QStringLiteral("/tasks/") + kId + QStringLiteral("?x=1"))),
                 api::HttpError);
    // A request that got no reply at all.
    api::HttpClient unreachable(api::apiClientOptions(QStringLiteral("http://127.0.0.1:1")));
    // With no reply there is no status, so the expected breadcrumb has no status_code at all and
    // its level is still "error".
    EXPECT_THROW((void)testing_support::runTask(unreachable.del(QStringLiteral("/tasks/") + kId)),
                 api::HttpError);
    appLog(QStringLiteral("[Test] opened https://example.com/a?token=s3cret"));
    // Breadcrumbs reach the disk only as part of a report, so this capture comes after everything
    // that should be in it.
    captureException(QStringLiteral("boom"), QString());

    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    std::vector<Json> http;
    std::vector<std::string> levels;
    std::vector<std::string> logLines;
    for (const Json &crumb : reports[0]["breadcrumbs"]["values"]) {
        if (crumb["category"] == "http") {
            http.push_back(crumb["data"]);
            levels.push_back(crumb["level"].get<std::string>());
        }
        else if (crumb["category"] == "log")
            logLines.push_back(crumb["message"].get<std::string>());
    }
    const std::string base = server.baseUrlText().toStdString();
    EXPECT_EQ(http, (std::vector<Json>{
                        Json{{"method", "GET"}, {"url", base + "/health"}, {"status_code", 200}},
                        Json{{"method", "GET"}, {"url", base + "/tasks/:id"}, {"status_code", 401}},
                        Json{{"method", "DELETE"}, {"url", "http://127.0.0.1:1/tasks/:id"}},
                    }));
    EXPECT_EQ(levels, (std::vector<std::string>{"info", "error", "error"}));
    // Searched for rather than compared as a whole list, since other log lines may have been
    // recorded too.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "[Test] opened https://example.com/a"),
              logLines.end());
    crash_test::expectNothingIdentifying(folder());
}

TEST_F(CrashReportingTest, StartsOnceAndStopPutsBackWhatWasThere)
{
    // The handler below holds a reference to this local, which is why the test clears the handler
    // before it returns.
    int earlierCalls = 0;
    (void)toolkit::async::setUncaughtErrorHandler(
        [&earlierCalls](const toolkit::async::ErrorDetails &) { ++earlierCalls; });
    start();
    const std::shared_ptr<CrashClient> first = crashClient();
    ASSERT_TRUE(first);
    // A second start changes nothing: the client stays the same, and the first folder still holds
    // its one crash file.
    startCrashReporting(localOptions(folder() + QStringLiteral("/other")));
    EXPECT_EQ(crashClient(), first);
    EXPECT_EQ(crashFiles(folder()).size(), 1);

    stopCrashReporting();
    EXPECT_FALSE(crashClient());
    // The file kept ready for a fatal signal goes with the reporter.
    EXPECT_TRUE(crashFiles(folder()).isEmpty());
    // Goes to the handler installed before start(), which proves that stopping restored it; the
    // reporter writes nothing.
    toolkit::async::reportUncaughtError({QStringLiteral("after"), {}, nullptr});
    EXPECT_EQ(earlierCalls, 1);
    EXPECT_TRUE(reportFiles(folder()).isEmpty());
    (void)toolkit::async::setUncaughtErrorHandler({});
}

TEST_F(CrashReportingTest, CrashFilesOfEndedRunsOnlyAreTurnedIntoEvents)
{
    const auto write = [&](qint64 pid, const QByteArray &text) {
        QFile file(folder() + QStringLiteral("/signal-%1.raw").arg(pid));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Ended by a signal; ended without a signal but before it could remove its file; running.
    write(endedPid(), "signal SIGBUS\n/usr/lib/libx.so(_ZN3foo3barEv+0x10) [0x1]\n/opt/v/varnoset(+0x2) [0x2]\n");
    // An empty file means no signal was recorded. It yields no report, but it is removed like the
    // other ended run's file.
    write(endedPid(), "");
    // The parent process is alive while the test runs, so its file must be left alone even though
    // it records a signal.
    const qint64 running = getppid();
    write(running, "signal SIGSEGV\n");

    start();
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "SIGBUS");
    EXPECT_EQ(exception["value"], "Bus error");
    EXPECT_EQ(exception["mechanism"]["type"], "signal");
    EXPECT_EQ(reports[0]["level"], "fatal");
    // Frames name the module without its folder, outermost first.
    EXPECT_EQ(exception["stacktrace"]["frames"],
              Json::parse(R"([{"function": "varnoset +0x2"}, {"function": "libx.so foo::bar()+0x10"}])"));
    // An old run's breadcrumbs are not this run's.
    EXPECT_FALSE(reports[0].contains("breadcrumbs"));

    // Two files remain: the running parent's, and the one this process's own reporter opened at
    // start.
    QStringList kept{QStringLiteral("signal-%1.raw").arg(running),
                     QStringLiteral("signal-%1.raw").arg(QCoreApplication::applicationPid())};
    // The folder listing is sorted by name, not by number: signal-1000.raw comes before
    // signal-999.raw.
    kept.sort();
    EXPECT_EQ(crashFiles(folder()), kept);
}

// Runs the helper executable against a fresh folder. Tests look at what the dead process left, and
// may then start the reporter in this process on the same folder.
class CrashHelperTest : public ::testing::Test {
protected:
    // Runs the helper to its end; false when it could not be run.
    bool run(const QString &mode)
    {
        m_process.setProgram(QStringLiteral(CRASH_HELPER));
        m_process.setArguments({mode, folder()});
        // Lets the helper's error output show up in the test's own, which helps when it fails
        // early.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted())
            return false;
        // Saved now because QProcess gives 0 once the process has ended, and the crash file's name
        // needs the pid.
        m_pid = m_process.processId();
        // Also false when the helper is still running after 30 seconds.
        return m_process.waitForFinished(30'000);
    }
    [[nodiscard]] qint64 pid() const { return m_pid; }
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] const QProcess &process() const { return m_process; }

    void TearDown() override { stopCrashReporting(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    qint64 m_pid = 0;
};

TEST_F(CrashHelperTest, SegmentationFaultLeavesAFileThatTheNextStartReports)
{
    ASSERT_TRUE(run(QStringLiteral("segv")));
    EXPECT_EQ(process().exitStatus(), QProcess::CrashExit);
    // The dying process writes only the raw file; making a report from it is left to the next
    // start.
    EXPECT_TRUE(reportFiles(folder()).isEmpty());
    const QString raw = folder() + QStringLiteral("/signal-%1.raw").arg(pid());
    ASSERT_TRUE(QFile::exists(raw)) << crashFiles(folder()).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(fileBytes(raw).startsWith("signal SIGSEGV\n"));

    startCrashReporting(localOptions(folder()));
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "SIGSEGV");
    EXPECT_EQ(exception["value"], "Segmentation fault");
    // The exact frames depend on the build and platform, so only a minimum depth is checked.
    EXPECT_GE(exception["stacktrace"]["frames"].size(), 2u);
    EXPECT_FALSE(QFile::exists(raw));
}

TEST_F(CrashHelperTest, TerminateIsReportedOnceAndScrubbed)
{
    ASSERT_TRUE(run(QStringLiteral("terminate")));
    // std::terminate ends in an abort, which QProcess sees as a crash even though the report was
    // already written.
    EXPECT_EQ(process().exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(crashFiles(folder()).isEmpty());
    std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "std::logic_error");
    EXPECT_EQ(exception["value"], "fatal at https://example.com/x");
    EXPECT_EQ(exception["mechanism"]["type"], "terminate");

    // The abort after it left nothing for the next start.
    startCrashReporting(localOptions(folder()));
    // Still the one report from the helper: a raw file left by the abort would have added a second
    // here.
    EXPECT_EQ(readReports(folder()).size(), 1u);
}

TEST_F(CrashHelperTest, ExceptionFromAnEventHandlerReachesTheReporter)
{
    ASSERT_TRUE(run(QStringLiteral("notify")));
    // The exception thrown in the event handler did not end the helper, which went on to return 0
    // from main.
    EXPECT_EQ(process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process().exitCode(), 0);
    const std::vector<Json> reports = readReports(folder());
    ASSERT_EQ(reports.size(), 1u);
    const Json &exception = reports[0]["exception"]["values"][0];
    EXPECT_EQ(exception["type"], "std::runtime_error");
    EXPECT_EQ(exception["value"], "handler failed for /tasks/:id");
    EXPECT_EQ(exception["mechanism"]["type"], "uncaught");
    // A normal exit removes the file kept ready for a fatal signal.
    EXPECT_TRUE(crashFiles(folder()).isEmpty());
    crash_test::expectNothingIdentifying(folder());
}

} // namespace
