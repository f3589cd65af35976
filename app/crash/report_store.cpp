/*
 * Keeps reports as JSON files in one folder and limits how many stay. write() puts the time first
 * in the file name, saves the file and then prunes under the same lock. Sorting by name therefore
 * sorts by age, which prune() relies on when it deletes from the front of reports().
 */
#include "app/crash/report_store.h"

#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <atomic>

namespace crash {
namespace {

// Process-wide, so that two stores on one folder (or one after another) never share a name.
std::atomic<quint64> g_counter{0};

const QString kReportSuffix = QStringLiteral(".json");

} // namespace

ReportStore::ReportStore(QString folder, int keep) : m_folder(std::move(folder)), m_keep(keep) {}

QString ReportStore::write(const toolkit::json::Json &item, const QString &kind)
{
    const qint64 millis = toolkit::time::clock().now().millisecondsSinceEpoch();
    // UTC and a fixed width make name order follow time, whatever the time zone or daylight saving
    // does.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz"));
    // The counter is padded so that reports of the same millisecond sort in order too: "000009"
    // comes before "000010".
    const QString name = QStringLiteral("%1-%2-%3-%4%5")
                             .arg(stamp)
                             .arg(++g_counter, 6, 10, QLatin1Char('0'))
                             .arg(QCoreApplication::applicationPid())
                             .arg(kind, kReportSuffix);
    const QString path = m_folder + QLatin1Char('/') + name;
    const QByteArray bytes = toolkit::json::dumpBytes(item, 2);
    QString failure;
    {
        QMutexLocker lock(&m_mutex);
        QDir().mkpath(m_folder);
        // Unbuffered: buffered, a failed write would still commit an empty file.
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on
        // the way leaves no partial report under the final name.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            failure = file.errorString();
        else if (file.write(bytes) != bytes.size())
            failure = file.errorString();
        else if (!file.commit())
            failure = file.errorString();
        // Old reports are given up just when the new one is in place.
        if (failure.isEmpty())
            prune();
    }
    // Logged outside the lock: the log feeds breadcrumbs back into the reporter.
    if (!failure.isEmpty()) {
        appLog(QStringLiteral("[Crash] report not written (ignored): ") + failure);
        return {};
    }
    return path;
}

QStringList ReportStore::reports() const
{
    QStringList names = QDir(m_folder).entryList({QLatin1Char('*') + kReportSuffix}, QDir::Files,
                                                 QDir::Name);
    for (QString &name : names)
        name.prepend(m_folder + QLatin1Char('/'));
    return names;
}

void ReportStore::prune()
{
    const QStringList all = reports();
    // With 12 reports and m_keep at 10, indexes 0 and 1 are removed, and 2 + 10 ends the loop.
    // With m_keep reports or fewer, nothing is removed.
    for (qsizetype i = 0; i + m_keep < all.size(); ++i)
        QFile::remove(all.at(i));
}

} // namespace crash
