#include "app/features/calendar/state/event_cache.h"

#include "app/core/storage/whole_file.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/log/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using toolkit::json::Json;

const QString kFilePrefix = QStringLiteral("gcal_event_cache_v1");
// Never a range's key, which is two numbers.
const char kAccountsKey[] = "accounts";

// One thread, so writes and clears reach the disk in the order they were handed over.
QThreadPool &writer()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// What a flush hands the worker: each range's entry, the events still as records where they
// were written in this run, so nothing is encoded on the UI thread.
struct Snapshot {
    QString path;
    std::vector<std::pair<QString, qint64>> keys;
    std::vector<std::shared_ptr<const Json>> stored;
    std::vector<std::optional<QList<GoogleCalendarEvent>>> events;
    std::optional<Json> accounts;
};

void writeSnapshot(const Snapshot &snapshot)
{
    try {
        Json object = Json::object();
        for (std::size_t i = 0; i < snapshot.keys.size(); ++i) {
            Json entry = Json::object();
            entry["ts"] = snapshot.keys[i].second;
            if (snapshot.events[i]) {
                Json list = Json::array();
                for (const GoogleCalendarEvent &event : *snapshot.events[i])
                    list.push_back(models::toJson(event));
                entry["events"] = std::move(list);
            } else {
                entry["events"] = *snapshot.stored[i];
            }
            object[snapshot.keys[i].first.toStdString()] = std::move(entry);
        }
        if (snapshot.accounts)
            object[kAccountsKey] = *snapshot.accounts;
        const QString error = storage::writeWholeFile(snapshot.path, toolkit::json::dumpBytes(object));
        if (!error.isEmpty())
            appLog(QStringLiteral("[CalendarEventCache] write failed: ") + error);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[CalendarEventCache] write failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

CalendarEventCache::CalendarEventCache(QString folder, std::optional<QString> userId)
    : m_folder(std::move(folder))
    , m_userId(userId && !userId->isEmpty() ? userId : std::nullopt)
{
}

QString CalendarEventCache::fileNameFor(const QString &userId)
{
    return kFilePrefix + QStringLiteral("_u_") + userId + QStringLiteral(".json");
}

std::optional<QString> CalendarEventCache::filePath() const
{
    if (!m_userId)
        return std::nullopt;
    return m_folder + QLatin1Char('/') + fileNameFor(*m_userId);
}

QString CalendarEventCache::rangeKey(const Timestamp &start, const Timestamp &end)
{
    return QString::number(start.millisecondsSinceEpoch()) + QLatin1Char('_') + QString::number(end.millisecondsSinceEpoch());
}

void CalendarEventCache::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    const std::optional<QString> path = filePath();
    if (!path)
        return;
    QFile file(*path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    try {
        QString parseError;
        const std::optional<Json> parsed = toolkit::json::tryParse(file.readAll(), &parseError);
        if (!parsed)
            throw std::runtime_error(parseError.toStdString());
        const Json &object = *parsed;
        if (!object.is_object())
            throw std::runtime_error("the cache is not a JSON object");
        for (const auto &[key, entry] : object.items()) {
            if (key == kAccountsKey) {
                m_accounts = entry;
                continue;
            }
            if (!entry.is_object())
                continue;
            Entry kept;
            if (const Json *ts = toolkit::json::member(entry, "ts"); ts && ts->is_number_integer())
                kept.ts = ts->get<qint64>();
            if (const Json *events = toolkit::json::member(entry, "events"))
                kept.stored = std::make_shared<const Json>(*events);
            else
                kept.stored = std::make_shared<const Json>(Json(nullptr));
            m_entries.emplace(QString::fromStdString(key), std::move(kept));
        }
    } catch (const std::exception &error) {
        m_entries.clear();
        m_accounts.reset();
        appLog(QStringLiteral("[CalendarEventCache] read failed: ") + QString::fromUtf8(error.what()));
    }
}

std::optional<QList<GoogleCalendarEvent>> CalendarEventCache::read(const Timestamp &start, const Timestamp &end)
{
    if (!m_userId)
        return std::nullopt;
    load();
    const auto found = m_entries.find(rangeKey(start, end));
    if (found == m_entries.end())
        return std::nullopt;
    Entry &entry = found->second;
    if (entry.events)
        return entry.events;
    try {
        if (!entry.stored || !entry.stored->is_array())
            throw std::runtime_error("\"events\" is not a list");
        QList<GoogleCalendarEvent> events;
        events.reserve(qsizetype(entry.stored->size()));
        for (const Json &row : *entry.stored)
            events.append(models::fromJson<GoogleCalendarEvent>(row));
        entry.events = events;
        return events;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[CalendarEventCache] read failed: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void CalendarEventCache::write(const Timestamp &start, const Timestamp &end, QList<GoogleCalendarEvent> events)
{
    if (!m_userId)
        return;
    load();
    Entry entry;
    entry.ts = QDateTime::currentMSecsSinceEpoch();
    entry.events = std::move(events);
    m_entries[rangeKey(start, end)] = std::move(entry);
    while (m_entries.size() > std::size_t(kCachedRangesPerUser)) {
        const auto oldest = std::min_element(m_entries.begin(), m_entries.end(),
                                             [](const auto &a, const auto &b) { return a.second.ts < b.second.ts; });
        m_entries.erase(oldest);
    }
    scheduleFlush();
}

std::optional<QList<models::GoogleAccount>> CalendarEventCache::accounts()
{
    if (!m_userId)
        return std::nullopt;
    load();
    if (!m_accounts)
        return std::nullopt;
    try {
        if (!m_accounts->is_array())
            throw std::runtime_error("\"accounts\" is not a list");
        QList<models::GoogleAccount> accounts;
        for (const Json &row : *m_accounts)
            accounts.append(models::fromJson<models::GoogleAccount>(row));
        return accounts;
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[CalendarEventCache] read failed: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

void CalendarEventCache::writeAccounts(QList<models::GoogleAccount> accounts)
{
    if (!m_userId)
        return;
    load();
    Json list = Json::array();
    for (const models::GoogleAccount &account : accounts)
        list.push_back(models::toJson(account));
    if (m_accounts == list)
        return;
    m_accounts = std::move(list);
    scheduleFlush();
}

void CalendarEventCache::scheduleFlush()
{
    if (m_flushScheduled)
        return;
    m_flushScheduled = true;
    QTimer::singleShot(0, [this, alive = m_lifetime.guard()] {
        if (alive)
            flush();
    });
}

void CalendarEventCache::flush()
{
    if (!m_flushScheduled)
        return;
    m_flushScheduled = false;
    const std::optional<QString> path = filePath();
    if (!path)
        return;
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->path = *path;
    for (const auto &[key, entry] : m_entries) {
        snapshot->keys.emplace_back(key, entry.ts);
        snapshot->stored.push_back(entry.stored);
        snapshot->events.push_back(entry.events);
    }
    snapshot->accounts = m_accounts;
    writer().start([snapshot] { writeSnapshot(*snapshot); });
}

void CalendarEventCache::clear()
{
    m_entries.clear();
    m_accounts.reset();
    m_loaded = true;
    m_flushScheduled = false;
    writer().start([folder = m_folder] {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({kFilePrefix + QLatin1Char('*')}, QDir::Files))
            if (!QFile::remove(dir.filePath(name)))
                appLog(QStringLiteral("[CalendarEventCache] clear failed: cannot remove ") + name);
    });
}

std::shared_ptr<CalendarEventCache> sharedEventCache(const QString &folder, const std::optional<QString> &userId)
{
    // The windows' containers are apart, their file is not: one cache each, and each flush
    // would drop the ranges only the other had read.
    static std::map<std::pair<QString, QString>, std::weak_ptr<CalendarEventCache>> caches;
    const std::pair<QString, QString> key{folder, userId.value_or(QString())};
    std::erase_if(caches, [](const auto &entry) { return entry.second.expired(); });
    if (std::shared_ptr<CalendarEventCache> held = caches[key].lock())
        return held;
    auto made = std::make_shared<CalendarEventCache>(folder, userId);
    caches[key] = made;
    return made;
}

void CalendarEventCache::waitForWorker()
{
    writer().waitForDone();
}

const ts::ComputedUnit<QString> calendarDataFolderProvider(QStringLiteral("calendarDataFolderProvider"), ts::Life::Kept,
                                                           [](ts::Ref) {
                                                               return QStandardPaths::writableLocation(
                                                                   QStandardPaths::AppDataLocation);
                                                           });

const ts::ComputedUnit<std::shared_ptr<CalendarEventCache>> calendarEventCacheProvider(
    QStringLiteral("calendarEventCacheProvider"), ts::Life::Kept, [](ts::Ref ref) {
        const task_views::PreferenceScope scope = ref.watch(task_views::preferenceScopeProvider);
        return sharedEventCache(ref.watch(calendarDataFolderProvider), scope.userId);
    });

} // namespace calendar
