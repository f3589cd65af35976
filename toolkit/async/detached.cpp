#include "toolkit/async/detached.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/log/log.h"

namespace toolkit::async {
namespace {

QCoro::Task<> drive(QCoro::Task<> task, QString tag)
{
    try {
        co_await std::move(task);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        appLog(tag + QStringLiteral(" failed (ignored): ") + describeException(error));
        reportUncaughtError(errorDetailsOf(error, captureStackTrace()));
    }
}

} // namespace

void runDetached(QCoro::Task<> task, QString tag)
{
    // The returned task may go: its coroutine frees itself when it ends.
    auto running = drive(std::move(task), std::move(tag));
    Q_UNUSED(running);
}

} // namespace toolkit::async
