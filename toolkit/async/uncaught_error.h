#pragma once
// The process-wide receiver of errors that nothing else handled: what detached tasks catch and
// what escapes an event handler. The crash reporter installs itself here; a filter in front of
// it reads the current handler, keeps it and sets its own.

#include <QString>

#include <exception>
#include <functional>

namespace toolkit::async {

struct ErrorDetails {
    QString error;
    QString stack;
    // The thrown object when there is one, so that a receiver can tell kinds of failure apart.
    std::exception_ptr exception;
    // The line the receiver logs when it keeps the error; empty when the source logged it. A
    // filter that drops an error so keeps it out of the log too.
    QString logLine;
};

using UncaughtErrorHandler = std::function<void(const ErrorDetails &details)>;

// Empty until someone sets one.
[[nodiscard]] UncaughtErrorHandler uncaughtErrorHandler();
// Returns the handler it replaces.
UncaughtErrorHandler setUncaughtErrorHandler(UncaughtErrorHandler handler);
// Hands the details to the current handler; without one, only their log line is written. A
// handler that throws is logged, never passed on.
void reportUncaughtError(const ErrorDetails &details);
// The details of a caught exception, with the stack it kept or the given one.
[[nodiscard]] ErrorDetails errorDetailsOf(const std::exception_ptr &error, const QString &stack);

} // namespace toolkit::async
