#include "toolkit/engine/guarded_application.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/async/uncaught_error.h"
#include "toolkit/log/log.h"

namespace toolkit::engine {

GuardedApplication::GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        async::ErrorDetails details = async::errorDetailsOf(error, async::captureStackTrace());
        details.logLine = QStringLiteral("[Engine] event handler failed (ignored): ") + details.error;
        async::reportUncaughtError(details);
        return false;
    }
}

} // namespace toolkit::engine
