#pragma once
// The process-wide crash reporter that the entry point starts first. Once started it receives
// what detached tasks catch and what escapes an event handler (toolkit/async/uncaught_error.h),
// uncaught exceptions (std::terminate) and fatal signals, and keeps breadcrumbs of navigation,
// HTTP requests and log lines.

#include "app/crash/crash_client.h"

#include <QString>

#include <exception>
#include <memory>

namespace crash {

// The build's DSN (VARNOSET_CRASH_DSN; empty: reports stay in local files), environment
// "production", one transaction in ten, and the four hooks.
[[nodiscard]] CrashOptions defaultCrashOptions();

// Once per process; a second call while started does nothing. Turns a crash file left by an
// earlier run into an event first, then installs the sources.
void startCrashReporting();
void startCrashReporting(CrashOptions options);
// Takes the sources away again and puts back the handlers that were there before.
void stopCrashReporting();
// Null while not started.
[[nodiscard]] std::shared_ptr<CrashClient> crashClient();

// These do nothing while not started.
void captureException(const std::exception_ptr &error, const QString &stack = QString());
void captureException(const QString &error, const QString &stack);
void captureTransaction(CrashTransaction transaction, const CrashHint &hint = {});
void addBreadcrumb(Breadcrumb breadcrumb, const CrashHint &hint = {});

} // namespace crash
