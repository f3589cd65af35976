/*
 * Turns caught exceptions into log text under one shared prefix; errorWithStack builds on
 * errorText and adds the stack on the next line.
 */
#include "app/features/secondary_windows/state/sec_log.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/method_call_exception.h"
#include "toolkit/log/log.h"

namespace secondary_windows {

void secLog(const QString &text)
{
    appLog(QStringLiteral("[SEC] ") + text);
}

QString errorText(const std::exception_ptr &error)
{
    // Rethrowing a null pointer is undefined, so it is answered first.
    if (!error)
        return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const toolkit::engine::MethodCallException &e) {
        // An empty message falls back to the code.
        return e.message().isEmpty() ? e.code() : e.message();
    } catch (...) {
        return toolkit::async::describeException(std::current_exception());
    }
}

QString errorWithStack(const std::exception_ptr &error)
{
    return errorText(error) + QLatin1Char('\n')
           + toolkit::async::stackOf(error, toolkit::async::captureStackTrace(2));
}

} // namespace secondary_windows
