/*
 * Keeps one handler for the process and passes error details to it from any thread. The mutex
 * guards only the handler pointer: a report copies the pointer under the lock and calls the
 * handler after releasing it.
 */
#include "toolkit/async/uncaught_error.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

#include <QMutex>

#include <memory>
#include <utility>

namespace toolkit::async {
namespace {

// Set from the UI thread, read from any thread that reports.
struct Slot {
    QMutex mutex;
    std::shared_ptr<const UncaughtErrorHandler> handler;
};

Slot &slot()
{
    // Built on first use, and C++ makes that initialisation thread-safe.
    static Slot instance;
    return instance;
}

} // namespace

UncaughtErrorHandler uncaughtErrorHandler()
{
    Slot &s = slot();
    QMutexLocker lock(&s.mutex);
    return s.handler ? *s.handler : UncaughtErrorHandler();
}

UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler)
{
    Slot &s = slot();
    // An empty function is stored as a null pointer, so a non-null slot can be called without a
    // further check.
    auto next = handler ? std::make_shared<const UncaughtErrorHandler>(std::move(handler)) : nullptr;
    QMutexLocker lock(&s.mutex);
    auto previous = std::exchange(s.handler, std::move(next));
    return previous ? *previous : UncaughtErrorHandler();
}

void reportUncaughtError(const ErrorDetails &details)
{
    std::shared_ptr<const UncaughtErrorHandler> handler;
    {
        Slot &s = slot();
        QMutexLocker lock(&s.mutex);
        // The copy keeps the handler alive if another thread replaces it during the call. With the
        // lock released, the handler may itself get or set the handler; QMutex is not recursive,
        // so doing that under the lock would deadlock.
        handler = s.handler;
    }
    if (!handler) {
        if (!details.logLine.isEmpty())
            appLog(details.logLine);
        return;
    }
    try {
        (*handler)(details);
    } catch (...) {
        appLog(QStringLiteral("[Async] uncaught-error handler failed (ignored): ")
               + describeException(std::current_exception()));
    }
}

ErrorDetails errorDetailsOf(const std::exception_ptr &error, const QString &stack)
{
    // logLine is left empty here, so without a handler such details write no line.
    return ErrorDetails{describeException(error), stackOf(error, stack), error};
}

} // namespace toolkit::async
