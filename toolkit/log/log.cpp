/*
 * Sends each log line to standard error, a log file and any registered sinks. One process-wide
 * logger holds the settings, the open file and the sinks, and every access to them takes its
 * mutex. The file is opened by the first write that needs it, and sinks are called after the mutex
 * is released. Captures are sinks that store lines, and diagnostic records are flattened to one
 * line before they are written.
 */
#include "toolkit/log/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <map>

namespace toolkit::log {
namespace {

// Compared only when the file is opened, so a file may grow past this while it stays open.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

struct Logger {
    QMutex mutex;
    bool echo = true;
    // Tells "nothing chosen yet" from an empty path chosen on purpose, which means no file.
    bool pathChosen = false;
    QString path;
    QFile file;
    int nextSinkId = 1;
    std::map<int, Sink> sinks;

    // Called with the mutex held, before each file write; returns early once the file is open.
    void openFile()
    {
        if (!pathChosen) {
            pathChosen = true;
            const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            if (!dir.isEmpty())
                path = dir + QStringLiteral("/logs/varnoset.log");
        }
        if (path.isEmpty() || file.isOpen())
            return;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (QFileInfo(path).size() > kMaxFileBytes) {
            // QFile::rename does not overwrite, so the older ".1" must go first. One previous file
            // is kept.
            QFile::remove(path + QStringLiteral(".1"));
            QFile::rename(path, path + QStringLiteral(".1"));
        }
        file.setFileName(path);
        if (!file.open(QIODevice::Append | QIODevice::Text)) {
            // Goes straight to stderr because write() would wait for the mutex this thread already
            // holds. Clearing the path keeps later lines from trying again until setLogFile gives
            // a new one.
            std::fprintf(stderr, "[Log] cannot open %s (continuing without a log file)\n",
                         qPrintable(path));
            path.clear();
        }
    }
};

Logger &logger()
{
    static Logger instance;
    return instance;
}

} // namespace

void write(const QString &line)
{
    Logger &l = logger();
    std::map<int, Sink> sinks;
    {
        QMutexLocker lock(&l.mutex);
        const QByteArray utf8 = line.toUtf8();
        if (l.echo) {
            std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
            std::fputc('\n', stderr);
        }
        l.openFile();
        if (l.file.isOpen()) {
            const QByteArray stamp =
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
            l.file.write(stamp + ' ' + utf8 + '\n');
            // Flushed per line so that lines already written survive a crash of the process.
            l.file.flush();
        }
        // The copy lets sinks be added or removed while lines are delivered; a sink removed just
        // now may still receive this line.
        sinks = l.sinks;
    }
    // Outside the lock, so that a sink may log.
    for (const auto &[id, sink] : sinks)
        sink(line);
}

void setLogFile(const QString &path)
{
    Logger &l = logger();
    QMutexLocker lock(&l.mutex);
    // Closing makes the next write open the new path.
    l.file.close();
    l.pathChosen = true;
    l.path = path;
}

QString logFile()
{
    Logger &l = logger();
    QMutexLocker lock(&l.mutex);
    return l.path;
}

void setEchoToStderr(bool echo)
{
    Logger &l = logger();
    QMutexLocker lock(&l.mutex);
    l.echo = echo;
}

int addSink(Sink sink)
{
    Logger &l = logger();
    QMutexLocker lock(&l.mutex);
    const int id = l.nextSinkId++;
    l.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id)
{
    Logger &l = logger();
    QMutexLocker lock(&l.mutex);
    l.sinks.erase(id);
}

struct Capture::Lines {
    mutable QMutex mutex;
    QStringList lines;
};

Capture::Capture() : m_lines(std::make_shared<Lines>())
{
    // The sink owns a share of the lines instead of pointing to the Capture, since a write that
    // copied the sink may call it after the Capture is gone.
    m_id = addSink([lines = m_lines](const QString &line) {
        QMutexLocker lock(&lines->mutex);
        lines->lines.push_back(line);
    });
}

Capture::~Capture()
{
    removeSink(m_id);
}

QStringList Capture::lines() const
{
    QMutexLocker lock(&m_lines->mutex);
    return m_lines->lines;
}

bool Capture::contains(const QString &fragment) const
{
    QMutexLocker lock(&m_lines->mutex);
    for (const QString &line : m_lines->lines)
        if (line.contains(fragment))
            return true;
    return false;
}

void record(const QString &name, int level, const QString &text, const QString &error,
            const QString &stack)
{
    // For example, name "graph", level 900, text "late" and error "timeout" give "[graph] late
    // (level 900): timeout".
    QString line = QLatin1Char('[') + name + QStringLiteral("] ") + text;
    if (level != 0)
        line += QStringLiteral(" (level ") + QString::number(level) + QLatin1Char(')');
    if (!error.isEmpty())
        line += QStringLiteral(": ") + error;
    if (!stack.isEmpty()) {
        QStringList frames = stack.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &frame : frames)
            frame = frame.trimmed();
        line += QStringLiteral(" | stack: ") + frames.join(QStringLiteral(" | "));
    }
    write(line);
}

} // namespace toolkit::log
