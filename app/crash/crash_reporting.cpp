/*
 * Holds the one shared crash client and leads the process's failures and activity into it.
 * Starting creates the client, converts leftover crash files, publishes the client and then
 * installs the hooks, keeping the handlers they replace; stopping withdraws the client first and
 * then restores those handlers. The hooks and capture functions fetch the client through
 * crashClient() and report nothing when it is null. The shared_ptr they get keeps the client alive
 * through a call that overlaps a stop.
 */
#include "app/crash/crash_reporting.h"

#include "app/core/api/request_observer.h"
#include "app/crash/crash_hooks.h"
#include "app/crash/fatal_signals.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/log/log.h"

#include <QFile>
#include <QMutex>

#include <atomic>
#include <cstdlib>

#ifndef VARNOSET_CRASH_DSN
#define VARNOSET_CRASH_DSN ""
#endif

namespace crash {
namespace {

constexpr double kTransactionSampleRate = 0.1;

// client is read and swapped under the mutex. The previous handlers are what starting replaced,
// kept so that stopping can put them back, and logSink is what removeSink() needs to find the sink
// again.
struct Reporting {
    QMutex mutex;
    std::shared_ptr<CrashClient> client;
    toolkit::async::UncaughtErrorHandler previousUncaught;
    api::RequestObserver previousRequestObserver;
    std::terminate_handler previousTerminate = nullptr;
    int logSink = 0;
};

// Never destroyed: handlers may still run while the process ends.
Reporting &reporting()
{
    static auto *instance = new Reporting;
    return *instance;
}

// A line logged while a log line is turned into a breadcrumb is not turned into another.
thread_local bool t_inLogSink = false;

[[noreturn]] void onTerminate()
{
    static std::atomic<bool> entered{false};
    // Just the first entry reports. A second thread that terminates meanwhile goes straight on to
    // the previous handler.
    if (!entered.exchange(true)) {
        // Nothing may escape a terminate handler, so a failure while reporting is dropped and the
        // process still goes on to end.
        try {
            if (auto client = crashClient()) {
                const QString stack = toolkit::async::captureStackTrace();
                // The pointer is null when terminate was called with no exception being handled,
                // for example on destroying a joinable std::thread; that case gets a fixed text.
                if (const std::exception_ptr error = std::current_exception())
                    client->captureException(error, QStringLiteral("terminate"), stack);
                else
                    client->captureError(QStringLiteral("terminate called without an exception"),
                                         stack, QStringLiteral("terminate"));
            }
        } catch (...) {
        }
        // Has to come before the previous handler, which usually ends in abort(): SIGABRT would
        // otherwise reach the signal handler and leave a crash file for the next start to report
        // again.
        disarmAbortHandler();
    }
    // A terminate handler must not return; if the previous one does, abort() still ends the
    // process.
    if (std::terminate_handler previous = reporting().previousTerminate)
        previous();
    std::abort();
}

void onUncaughtError(const toolkit::async::ErrorDetails &details)
{
    // Logged before the client is looked up, so the line appears even if reporting was stopped in
    // the meantime.
    if (!details.logLine.isEmpty())
        appLog(details.logLine);
    auto client = crashClient();
    if (!client)
        return;
    if (details.exception)
        client->captureException(details.exception, QStringLiteral("uncaught"), details.stack);
    else
        client->captureError(details.error, details.stack, QStringLiteral("uncaught"));
}

void onRequestFinished(const api::FinishedRequest &request)
{
    Breadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("http");
    breadcrumb.category = QStringLiteral("http");
    breadcrumb.data = Json::object();
    breadcrumb.data["method"] = request.method.toStdString();
    breadcrumb.data["url"] = request.url.toString(QUrl::RemoveUserInfo).toStdString();
    if (request.statusCode)
        breadcrumb.data["status_code"] = *request.statusCode;
    // A request without a status code counts as an error, as does 400 and above: 404 is marked,
    // 302 keeps the breadcrumb's default level.
    if (!request.statusCode || *request.statusCode >= 400)
        breadcrumb.level = QStringLiteral("error");
    addBreadcrumb(std::move(breadcrumb), CrashHint{QStringLiteral("http")});
}

void onLogLine(const QString &line)
{
    if (t_inLogSink)
        return;
    t_inLogSink = true;
    // Clears the flag on every way out, an exception included. Left set, it would silence this
    // thread's log breadcrumbs for good.
    struct Reset {
        ~Reset() { t_inLogSink = false; }
    } reset;
    Breadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("debug");
    breadcrumb.category = QStringLiteral("log");
    breadcrumb.message = line;
    addBreadcrumb(std::move(breadcrumb), CrashHint{QStringLiteral("log")});
}

// Crash files of earlier runs, before this run opens its own (which may carry an old pid).
void convertLeftovers(CrashClient &client)
{
    for (const QString &path : leftoverCrashFiles(client.store().folder())) {
        if (std::optional<CrashEvent> event = crashFileEvent(path))
            client.captureEvent(std::move(*event), CrashHint{QStringLiteral("signal")}, false);
        // Removed whether or not it held an event, so a crash is converted once and empty files do
        // not pile up.
        QFile::remove(path);
    }
}

} // namespace

CrashOptions defaultCrashOptions()
{
    CrashOptions options;
    options.dsn = QStringLiteral(VARNOSET_CRASH_DSN);
    options.environment = QStringLiteral("production");
    options.transactionSampleRate = kTransactionSampleRate;
    options.beforeSend = filterAndScrubEvent;
    options.beforeSendTransaction = scrubTransaction;
    options.beforeBreadcrumb = scrubBreadcrumbHook;
    options.beforeSendSpan = scrubCrashEvent;
    return options;
}

void startCrashReporting()
{
    startCrashReporting(defaultCrashOptions());
}

void startCrashReporting(CrashOptions options)
{
    Reporting &r = reporting();
    if (crashClient())
        return;
    auto client = std::make_shared<CrashClient>(std::move(options));
    // A leftover may carry this process's pid, and installFatalSignalHandlers() truncates the file
    // of that name, so converting later would lose its report.
    convertLeftovers(*client);
    {
        QMutexLocker lock(&r.mutex);
        // Published before the hooks go in, since they look the client up and would drop whatever
        // arrived earlier.
        r.client = client;
    }
    r.previousUncaught = toolkit::async::setUncaughtErrorHandler(onUncaughtError);
    r.previousRequestObserver = api::setRequestObserver(onRequestFinished);
    r.logSink = toolkit::log::addSink(onLogLine);
    r.previousTerminate = std::set_terminate(onTerminate);
    installFatalSignalHandlers(client->store().folder());
    appLog(QStringLiteral("[Crash] reporting started")
           + (client->sends() ? QString() : QStringLiteral(" (local files only)")));
}

void stopCrashReporting()
{
    Reporting &r = reporting();
    std::shared_ptr<CrashClient> client;
    {
        QMutexLocker lock(&r.mutex);
        // The exchange under the lock gives the client to one caller; a second stop gets null and
        // leaves the restored handlers alone.
        client = std::exchange(r.client, nullptr);
    }
    if (!client)
        return;
    // From here the sources are undone in the reverse order of their installation.
    removeFatalSignalHandlers();
    std::set_terminate(r.previousTerminate);
    toolkit::log::removeSink(r.logSink);
    (void)api::setRequestObserver(std::move(r.previousRequestObserver));
    (void)toolkit::async::setUncaughtErrorHandler(std::move(r.previousUncaught));
}

std::shared_ptr<CrashClient> crashClient()
{
    Reporting &r = reporting();
    QMutexLocker lock(&r.mutex);
    return r.client;
}

void captureException(const std::exception_ptr &error, const QString &stack)
{
    if (auto client = crashClient())
        client->captureException(error, QStringLiteral("captured"), stack);
}

void captureException(const QString &error, const QString &stack)
{
    if (auto client = crashClient())
        client->captureError(error, stack, QStringLiteral("captured"));
}

void captureTransaction(CrashTransaction transaction, const CrashHint &hint)
{
    if (auto client = crashClient())
        client->captureTransaction(std::move(transaction), hint);
}

void addBreadcrumb(Breadcrumb breadcrumb, const CrashHint &hint)
{
    if (auto client = crashClient())
        client->addBreadcrumb(std::move(breadcrumb), hint);
}

} // namespace crash
