/*
 * Fills the empty fields of an item, runs the matching hook through applyHook and hands what
 * passes to deliver, which stores its JSON and posts it when the sender is enabled. Breadcrumbs
 * take the same hook step but end in a bounded queue, which captureEvent copies into later events.
 * The mutex guards that queue alone, while the two counters are atomic.
 */
#include "app/crash/crash_client.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace crash {

QString defaultReportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/crash_reports");
}

// Works for thrown objects of any C++ type, since the type is taken from the exception being
// handled: a thrown int gives "int".
QString exceptionTypeName(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("Error");
    try {
        std::rethrow_exception(error);
    } catch (...) {
        // Has an answer only while an exception is being handled, hence the rethrow above.
        const std::type_info *type = abi::__cxa_current_exception_type();
        if (!type)
            return QStringLiteral("Error");
        int status = 0;
        char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        // The demangled name is a malloc'ed buffer, so the text is copied out before the free. On
        // failure the mangled name is used and free gets a null, which does nothing.
        QString text = QString::fromUtf8(status == 0 && name ? name : type->name());
        std::free(name);
        return text;
    }
}

CrashClient::CrashClient(CrashOptions options)
    : m_options(std::move(options)),
      m_store(m_options.reportFolder.isEmpty() ? defaultReportFolder() : m_options.reportFolder,
              m_options.maxReports),
      m_sender(m_options.dsn)
{
    // captureTransaction calls the generator without testing it, so it must be set here.
    if (!m_options.random)
        m_options.random = [] { return QRandomGenerator::global()->generateDouble(); };
}

// Returns the item unchanged when no hook is set. A hook that returns none and one that throws
// both give an empty result, and each adds one to the discarded count.
template<typename Hook, typename Item>
auto CrashClient::applyHook(const Hook &hook, Item item, const CrashHint &hint)
    -> decltype(hook(std::move(item), hint))
{
    if (!hook)
        return item;
    decltype(hook(std::move(item), hint)) result;
    bool failed = false;
    QString failure;
    try {
        result = hook(std::move(item), hint);
    } catch (...) {
        // Neither sent unscrubbed nor lost without a word.
        failed = true;
        // The text has to be taken inside the handler, where the exception is still the current
        // one.
        failure = toolkit::async::describeException(std::current_exception());
        result.reset();
    }
    if (!result)
        ++m_discarded;
    if (failed)
        appLog(QStringLiteral("[Crash] hook failed, item dropped: ") + failure);
    return result;
}

// The result of the write is ignored, so posting does not depend on it.
void CrashClient::deliver(const Json &item, const QString &kind)
{
    (void)m_store.write(item, kind);
    if (m_sender.enabled())
        m_sender.send(toolkit::json::dumpBytes(item));
}

void CrashClient::captureEvent(CrashEvent event, const CrashHint &hint, bool withBreadcrumbs)
{
    if (event.eventId.isEmpty())
        event.eventId = newEventId();
    // A time of zero microseconds since the epoch counts as unset.
    if (event.timestamp.microsecondsSinceEpoch() == 0)
        event.timestamp = toolkit::time::clock().now();
    if (event.environment.isEmpty())
        event.environment = m_options.environment;
    if (withBreadcrumbs) {
        const std::vector<Breadcrumb> current = breadcrumbs();
        // The recorded breadcrumbs go in front of those the event brought along. This happens
        // before the hook runs, so the hook sees them too.
        event.breadcrumbs.insert(event.breadcrumbs.begin(), current.begin(), current.end());
    }
    std::optional<CrashEvent> passed = applyHook(m_options.beforeSend, std::move(event), hint);
    if (passed)
        deliver(toJson(*passed), QStringLiteral("event"));
}

void CrashClient::captureException(const std::exception_ptr &error, const QString &mechanism,
                                   const QString &stack)
{
    CrashEvent event;
    event.exception = ExceptionRecord{exceptionTypeName(error),
                                      toolkit::async::describeException(error), mechanism, false,
                                      toolkit::async::stackOf(error, stack)};
    // The wrapper keeps the original exception for the event filter, which unwraps it again. With
    // a null error the throwable stays null.
    if (error)
        event.throwable = std::make_exception_ptr(ThrowableMechanism(mechanism, error));
    captureEvent(std::move(event), CrashHint{mechanism});
}

void CrashClient::captureError(const QString &error, const QString &stack,
                               const QString &mechanism)
{
    // Only text is known here, so the throwable stays null and a filter that judges by thrown type
    // finds nothing to match.
    CrashEvent event;
    event.exception = ExceptionRecord{QStringLiteral("Error"), error, mechanism, false, stack};
    captureEvent(std::move(event), CrashHint{mechanism});
}

void CrashClient::captureTransaction(CrashTransaction transaction, const CrashHint &hint)
{
    // With a rate of 0.25 a draw of 0.2 is kept and one of 0.25 is left out. As draws stay below
    // 1, a rate of 1.0 keeps all and 0.0 keeps none.
    if (m_options.random() >= m_options.transactionSampleRate) {
        ++m_sampledOut;
        return;
    }
    if (transaction.eventId.isEmpty())
        transaction.eventId = newEventId();
    if (transaction.environment.isEmpty())
        transaction.environment = m_options.environment;
    const Timestamp now = toolkit::time::clock().now();
    if (transaction.timestamp.microsecondsSinceEpoch() == 0)
        transaction.timestamp = now;
    // Needs the end time filled in above: a transaction with neither time gets equal start and
    // end.
    if (transaction.start.microsecondsSinceEpoch() == 0)
        transaction.start = transaction.timestamp;
    // Replaces the "error" level that a transaction inherits from CrashEvent.
    transaction.level = QStringLiteral("info");
    std::optional<CrashTransaction> passed =
        applyHook(m_options.beforeSendTransaction, std::move(transaction), hint);
    if (passed)
        deliver(toJson(*passed), QStringLiteral("transaction"));
}

void CrashClient::captureSpan(StreamedSpan span, const CrashHint &hint)
{
    if (span.spanId.isEmpty())
        span.spanId = newSpanId();
    if (span.traceId.isEmpty())
        span.traceId = newEventId();
    std::optional<StreamedSpan> passed = applyHook(m_options.beforeSendSpan, std::move(span), hint);
    if (passed)
        deliver(toJson(*passed), QStringLiteral("span"));
}

void CrashClient::addBreadcrumb(Breadcrumb breadcrumb, const CrashHint &hint)
{
    if (breadcrumb.timestamp.microsecondsSinceEpoch() == 0)
        breadcrumb.timestamp = toolkit::time::clock().now();
    std::optional<Breadcrumb> passed =
        applyHook(m_options.beforeBreadcrumb, std::optional<Breadcrumb>(std::move(breadcrumb)), hint);
    if (!passed)
        return;
    // Locked only after the hook has run, so a hook may call breadcrumbs() without a deadlock.
    QMutexLocker lock(&m_mutex);
    m_breadcrumbs.push_back(std::move(*passed));
    // With a limit of 100 the 101st breadcrumb pushes out the oldest. A negative limit counts as
    // 0, since the cast would otherwise make it huge; at 0 the new one is removed at once.
    while (m_breadcrumbs.size() > std::size_t(std::max(0, m_options.maxBreadcrumbs)))
        m_breadcrumbs.pop_front();
}

std::vector<Breadcrumb> CrashClient::breadcrumbs() const
{
    QMutexLocker lock(&m_mutex);
    return {m_breadcrumbs.begin(), m_breadcrumbs.end()};
}

} // namespace crash
