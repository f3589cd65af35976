#pragma once
// Fatal signals (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL). A signal handler may do almost
// nothing, so the file it writes to is opened beforehand; it writes the signal's name and the
// raw stack there, then dies of the signal as it would have. The next start turns the file
// into an event.

#include "app/crash/crash_items.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace crash {

// Opens "signal-<pid>.raw" in the folder and installs the handlers; false (logged) when the
// file cannot be opened, and then nothing is installed. The file goes again at a normal exit.
bool installFatalSignalHandlers(const QString &folder);
// Puts back the handlers that were there before and removes the unused file.
void removeFatalSignalHandlers();
// The terminate handler reports on its own: the abort after it leaves no second report.
void disarmAbortHandler();

// Files left by processes that have ended (this process's pid counts until it opened its own).
[[nodiscard]] QStringList leftoverCrashFiles(const QString &folder);
// The event a left file describes; none for a file the process never wrote to.
[[nodiscard]] std::optional<CrashEvent> crashFileEvent(const QString &path);

} // namespace crash
