/*
 * Turns the current call stack and caught exceptions into text for logs and error reports.
 * captureStackTrace gathers raw frames and passes each through frameText, while the other two
 * functions rethrow a stored exception to learn its type.
 */
#include "toolkit/async/stack_trace.h"

#include <QStringList>

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>

namespace toolkit::async {
namespace {

// "binary(mangled+0x12) [0xaddr]" becomes "demangled+0x12".
QString frameText(const char *raw)
{
    const QString line = QString::fromLocal8Bit(raw);
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
    // A frame without a symbol name, such as "binary(+0x12)", has the plus right after the bracket
    // and is returned whole.
    if (open < 0 || plus < 0 || plus == open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    // Names that are not mangled C++, such as "main", give a nonzero status and are kept as they
    // are.
    QString name = status == 0 && demangled ? QString::fromLocal8Bit(demangled)
                                            : QString::fromLocal8Bit(mangled);
    std::free(demangled);
    return name;
}

} // namespace

QString captureStackTrace(int skip)
{
    void *frames[48];
    // At most the 48 innermost frames are recorded; deeper callers are cut off.
    const int count = backtrace(frames, 48);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // Numbering restarts at #0 after the skipped frames; a skip of count or more gives an empty
    // string.
    for (int i = skip; i < count; ++i)
        lines << QStringLiteral("#%1 %2").arg(i - skip).arg(frameText(symbols[i]));
    // The strings live in the same allocation as the array, so this one free releases them too.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

QString describeException(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

QString stackOf(const std::exception_ptr &error, const QString &fallback)
{
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const TracedError &e) {
        return e.stackTrace();
    } catch (...) {
        return fallback;
    }
}

} // namespace toolkit::async
