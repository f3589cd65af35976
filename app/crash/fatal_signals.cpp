/*
 * Records a fatal signal in a file opened in advance and, at a later start, turns that file back
 * into an event. Installing prepares the path, descriptor, alternate stack and saved actions in
 * globals; the handler works from those and then lets the signal take its default course. A normal
 * exit, a removal or disarmAbortHandler() closes and deletes the file. On the reading side
 * leftoverCrashFiles() picks the files and crashFileEvent() parses the text that the handler
 * wrote.
 */
#include "app/crash/fatal_signals.h"

#include "toolkit/log/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace crash {
namespace {

// The order matters to g_previous, which keeps the earlier action of kSignals[i] at the same index
// i.
constexpr std::array<int, 5> kSignals{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxFrames = 64;

const QString kCrashFilePrefix = QStringLiteral("signal-");
const QString kCrashFileSuffix = QStringLiteral(".raw");

// Everything the handler touches is set up before it can run.
std::array<struct sigaction, kSignals.size()> g_previous{};
stack_t g_previousAltStack{};
alignas(16) char g_altStack[64 * 1024];
char g_path[4096] = {};
// -1 means that no file is open; the handler then skips the writing and closeAndRemoveFile() has
// nothing to do.
volatile int g_fd = -1;
// Set by the first signal handled. A second one, such as a crash inside backtrace(), skips the
// writing and goes straight to the default action.
volatile sig_atomic_t g_handling = 0;
bool g_installed = false;

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGNAL";
    }
}

QString signalDescription(const QString &name)
{
    if (name == QLatin1String("SIGSEGV"))
        return QStringLiteral("Segmentation fault");
    if (name == QLatin1String("SIGABRT"))
        return QStringLiteral("Aborted");
    if (name == QLatin1String("SIGBUS"))
        return QStringLiteral("Bus error");
    if (name == QLatin1String("SIGFPE"))
        return QStringLiteral("Floating-point exception");
    if (name == QLatin1String("SIGILL"))
        return QStringLiteral("Illegal instruction");
    return QStringLiteral("Fatal signal");
}

// Only write(2): the handler may run while the allocator or stdio hold their locks.
void writeText(int fd, const char *text)
{
    std::size_t size = 0;
    while (text[size] != '\0')
        ++size;
    while (size > 0) {
        // write() may take less than it was given: if 3 of the 7 bytes of "signal " are accepted,
        // the loop goes on with the other 4. An interrupted call is repeated; on another error the
        // text is given up, as there is nowhere left to report it.
        const ssize_t written = ::write(fd, text, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        size -= std::size_t(written);
    }
}

void onFatalSignal(int signal, siginfo_t *, void *)
{
    const int fd = g_fd;
    if (!g_handling && fd >= 0) {
        g_handling = 1;
        // crashFileEvent() reads this format back: the first line names the signal, and the lines
        // after it are frames.
        writeText(fd, "signal ");
        writeText(fd, signalName(signal));
        writeText(fd, "\n");
        void *frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        // Writes straight to the descriptor. backtrace_symbols() would allocate its result, and
        // the interrupted thread may hold the allocator's lock.
        backtrace_symbols_fd(frames, count, fd);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // With the default action back, the raised signal ends the process as if it had never been
    // handled, so the parent sees the true cause. The signal is blocked while its own handler
    // runs, so it takes effect when the handler returns.
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

void closeAndRemoveFile()
{
    const int fd = g_fd;
    if (fd < 0)
        return;
    // Cleared before the close, so that a signal arriving after this line does not write to a
    // closed or reused descriptor. It also makes a second call return early.
    g_fd = -1;
    ::close(fd);
    ::unlink(g_path);
}

// "/usr/lib/libfoo.so(_ZN3fooEv+0x12) [0x7f...]" becomes "libfoo.so foo()+0x12": no folders
// (they name the user), names readable.
QString frameText(const QString &line)
{
    const qsizetype open = line.indexOf(QLatin1Char('('));
    const qsizetype close = line.indexOf(QLatin1Char(')'), open);
    // Without parentheses just the folders are cut: "/opt/app/tool [0x1]" becomes "tool [0x1]".
    if (open < 0 || close < 0)
        return line.mid(line.lastIndexOf(QLatin1Char('/')) + 1);
    QString module = line.left(open);
    module = module.mid(module.lastIndexOf(QLatin1Char('/')) + 1);
    const QString inner = line.mid(open + 1, close - open - 1);
    // The symbol may be missing: "/opt/app/tool(+0x1a2b) [0x1]" has an empty symbol and the offset
    // "+0x1a2b", which gives "tool +0x1a2b".
    const qsizetype plus = inner.indexOf(QLatin1Char('+'));
    const QString symbol = plus < 0 ? inner : inner.left(plus);
    const QString offset = plus < 0 ? QString() : inner.mid(plus);
    QString name = symbol;
    if (!symbol.isEmpty()) {
        int status = 0;
        char *demangled =
            abi::__cxa_demangle(symbol.toUtf8().constData(), nullptr, nullptr, &status);
        // A name that is not a mangled C++ one, such as "main", fails to demangle and stays as it
        // is; free() accepts the null that comes back then.
        if (status == 0 && demangled)
            name = QString::fromUtf8(demangled);
        std::free(demangled);
    }
    return module + QLatin1Char(' ') + name + offset;
}

bool processRunning(qint64 pid)
{
    // Signal 0 is not delivered, it just tests for the process; EPERM means that it exists but
    // belongs to another user. Zero and negative values are ruled out first because kill() takes
    // them for process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

bool installFatalSignalHandlers(const QString &folder)
{
    if (g_installed)
        return true;
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + kCrashFilePrefix
                                              + QString::number(QCoreApplication::applicationPid())
                                              + kCrashFileSuffix);
    // The terminating null needs room too, so the longest path that fits the 4096 bytes has 4095.
    if (std::size_t(path.size()) >= sizeof g_path) {
        appLog(QStringLiteral("[Crash] crash file path too long, fatal signals not reported"));
        return false;
    }
    // O_TRUNC empties a file left under a reused pid, O_CLOEXEC keeps the descriptor from programs
    // this process starts, and 0600 limits the file to its owner.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        appLog(QStringLiteral("[Crash] cannot open the crash file, fatal signals not reported: ")
               + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    std::memcpy(g_path, path.constData(), std::size_t(path.size()) + 1);
    // Set after the path, because closeAndRemoveFile() takes an open descriptor to mean that
    // g_path names its file.
    g_fd = fd;
    g_handling = 0;

    // backtrace() loads its unwinder on first use, which must not happen inside the handler.
    void *warmUp[2];
    (void)backtrace(warmUp, 2);
    // A stack overflow leaves no stack for the handler: it runs on one of its own.
    stack_t altStack{};
    altStack.ss_sp = g_altStack;
    altStack.ss_size = sizeof g_altStack;
    sigaltstack(&altStack, &g_previousAltStack);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);

    static std::once_flag atExit;
    // An atexit() entry cannot be withdrawn, so it is registered once however often the handlers
    // are installed. After a removal it finds no open file; a death by signal does not run it, so
    // the file stays.
    std::call_once(atExit, [] { std::atexit(closeAndRemoveFile); });
    g_installed = true;
    return true;
}

void removeFatalSignalHandlers()
{
    if (!g_installed)
        return;
    // The handlers go first, since they use the alternate stack and the file released below.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    sigaltstack(&g_previousAltStack, nullptr);
    closeAndRemoveFile();
    g_installed = false;
}

void disarmAbortHandler()
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGABRT, &fallback, nullptr);
    // The other signals keep their handler, but with the file gone it just passes them on to the
    // default action.
    closeAndRemoveFile();
}

QStringList leftoverCrashFiles(const QString &folder)
{
    const QString own = QString::fromLocal8Bit(g_path);
    QStringList found;
    const QStringList names = QDir(folder).entryList({kCrashFilePrefix + QLatin1Char('*') + kCrashFileSuffix},
                                                     QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (g_installed && QFileInfo(path) == QFileInfo(own))
            continue;
        bool numeric = false;
        // "signal-1234.raw" has 15 characters; without the 7 in front and the 4 at the end, "1234"
        // is left. A name with no number there is listed as a leftover.
        const qint64 pid = name.mid(kCrashFilePrefix.size(), name.size() - kCrashFilePrefix.size() - kCrashFileSuffix.size())
                               .toLongLong(&numeric);
        // Another instance still running owns its file.
        if (numeric && pid != QCoreApplication::applicationPid() && processRunning(pid))
            continue;
        found << path;
    }
    return found;
}

std::optional<CrashEvent> crashFileEvent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines =
        QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A process ended by SIGKILL, for example, leaves its file empty, which gives no event.
    if (lines.isEmpty() || !lines.front().startsWith(QLatin1String("signal ")))
        return std::nullopt;
    const QString name = lines.front().mid(7).trimmed();
    QStringList frames;
    for (qsizetype i = 1; i < lines.size(); ++i)
        frames << frameText(lines.at(i));

    CrashEvent event;
    event.level = QStringLiteral("fatal");
    // The file's last modification stands for the moment of the crash; milliseconds times 1000
    // give the microseconds.
    event.timestamp = Timestamp::fromMicrosecondsSinceEpoch(
        QFileInfo(file).lastModified().toMSecsSinceEpoch() * 1000, true);
    event.exception =
        ExceptionRecord{name, signalDescription(name), QStringLiteral("signal"), false,
                        frames.join(QLatin1Char('\n'))};
    return event;
}

} // namespace crash
