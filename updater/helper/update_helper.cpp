#include "updater/helper/update_helper.h"

#include "updater/bundle/bundle_archive.h"
#include "updater/bundle/bundle_signature.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace update_helper {

namespace {

// How long the program may take to quit before the helper gives up (and touches nothing).
constexpr int kExitWaitSeconds = 120;

class Log final {
public:
    explicit Log(const QString &dataFolder)
    {
        if (dataFolder.isEmpty())
            return;
        const QString folder = QDir(dataFolder).filePath(QStringLiteral("logs"));
        QDir().mkpath(folder);
        m_file.setFileName(QDir(folder).filePath(QStringLiteral("update.log")));
        (void)m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    void line(const QString &text)
    {
        const QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
                                + text.toUtf8() + '\n';
        if (m_file.isOpen()) {
            m_file.write(line);
            m_file.flush();
        }
        std::fputs(line.constData(), stderr);
    }

private:
    QFile m_file;
};

// Whether the process has ended: gone, or a zombie its parent has not reaped yet.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // "pid (name) S ...": the name may hold blanks and parentheses, the state follows the last ")".
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return true;
    const char state = text.at(close + 2);
    return state == 'Z' || state == 'X';
}

bool waitForExit(qint64 pid)
{
    for (int tick = 0; tick < kExitWaitSeconds * 20; ++tick) {
        if (processEnded(pid))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Lets a test catch the helper at a step (and kill it there).
void stopHereForTests(const char *step)
{
    if (qEnvironmentVariable("VARNOSET_UPDATE_HELPER_STOP_AT") == QLatin1String(step))
        std::raise(SIGSTOP);
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        return QFile::remove(path);
    return !info.exists() || QDir(path).removeRecursively();
}

bool exchange(const QString &a, const QString &b)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                       RENAME_EXCHANGE)
           == 0;
}

bool moveTo(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool startProgram(const Request &request, Log &log)
{
    const QString program = QDir(request.installFolder).filePath(request.program);
    if (QProcess::startDetached(program, {}, request.installFolder))
        return true;
    log.line(QStringLiteral("could not start ") + program);
    return false;
}

// The new install is in place and the old one lies in `.old`: puts the old one back.
void rollBack(const Request &request, Log &log)
{
    const QString old = oldFolderOf(request.installFolder);
    const QString fresh = newFolderOf(request.installFolder);
    if (exchange(old, request.installFolder)) {
        if (!removeTree(old))
            log.line(QStringLiteral("could not remove the refused install (continuing)"));
    } else if (moveTo(request.installFolder, fresh) && moveTo(old, request.installFolder)) {
        (void)removeTree(fresh);
    } else {
        log.line(QStringLiteral("rolling back failed: ") + systemError());
        return;
    }
    log.line(QStringLiteral("rolled back to the previous install"));
}

// Gives up before the swap: the install was never touched.
int giveUp(const Request &request, Log &log, const QString &reason)
{
    log.line(QStringLiteral("update failed: ") + reason);
    (void)removeTree(newFolderOf(request.installFolder));
    (void)startProgram(request, log);
    return 1;
}

} // namespace

int run(const Request &request)
{
    Log log(request.dataFolder);
    log.line(QStringLiteral("updating ") + request.installFolder + QStringLiteral(" from ") + request.bundle);
    if (!waitForExit(request.pid)) {
        // The program still runs: nothing may be replaced under it, and it needs no restart.
        log.line(QStringLiteral("update failed: the program did not quit"));
        return 1;
    }
    const QString fresh = newFolderOf(request.installFolder);
    const QString old = oldFolderOf(request.installFolder);

    // Checked on the open file that is unpacked next: a file swapped in after the check is never read.
    QFile bundle(request.bundle);
    if (!bundle.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return giveUp(request, log, QStringLiteral("could not open the bundle: ") + bundle.errorString());
    const update_bundle::BundleReading reading =
        update_bundle::readBundle(bundle, request.signature, request.publicKey);
    if (!reading.readError.isEmpty())
        return giveUp(request, log, QStringLiteral("could not read the bundle: ") + reading.readError);
    if (!reading.signatureValid)
        return giveUp(request, log, QStringLiteral("the bundle's signature does not hold"));
    if (::lseek(bundle.handle(), 0, SEEK_SET) != 0)
        return giveUp(request, log, QStringLiteral("could not read the bundle again: ") + systemError());

    if (!removeTree(fresh))
        return giveUp(request, log, QStringLiteral("could not clear ") + fresh);
    QString error;
    if (!update_bundle::extractBundle(bundle.handle(), fresh, &error))
        return giveUp(request, log, error);
    const QFileInfo program(QDir(fresh).filePath(request.program));
    if (!program.isFile() || !program.isExecutable())
        return giveUp(request, log, QStringLiteral("the bundle holds no ") + request.program);
    if (!removeTree(old))
        return giveUp(request, log, QStringLiteral("could not clear ") + old);

    stopHereForTests("before-swap");
    if (exchange(fresh, request.installFolder)) {
        stopHereForTests("after-swap");
        // The old install now lies under the new one's name.
        if (!moveTo(fresh, old))
            log.line(QStringLiteral("could not keep the previous install as ") + old + QStringLiteral(" (continuing)"));
    } else if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
        // A file system without the exchange: two renames, the second undone by the first's reverse.
        if (!moveTo(request.installFolder, old))
            return giveUp(request, log, QStringLiteral("could not move the install aside: ") + systemError());
        if (!moveTo(fresh, request.installFolder)) {
            const QString reason = systemError();
            (void)moveTo(old, request.installFolder);
            return giveUp(request, log, QStringLiteral("could not move the new install in: ") + reason);
        }
        stopHereForTests("after-swap");
    } else {
        return giveUp(request, log, QStringLiteral("could not swap the installs: ") + systemError());
    }

    if (!startProgram(request, log)) {
        rollBack(request, log);
        (void)startProgram(request, log);
        return 1;
    }
    // The bundle's private folder was left for this run.
    bundle.close();
    QFile::remove(request.bundle);
    QDir().rmdir(QFileInfo(request.bundle).absolutePath());
    log.line(QStringLiteral("updated; the previous install is kept as ") + old);
    return 0;
}

} // namespace update_helper
