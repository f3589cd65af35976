#pragma once
// The events of the last ranges asked for, kept per user in their own file
// ("gcal_event_cache_v1_u_<id>.json" in the data folder) so every calendar screen draws from
// local data before the server answers. The file holds one JSON object: range key
// ("<start ms>_<end ms>") -> {"ts": written at, ms, "events": [...]}; at most 32 ranges, the
// oldest written dropped first; beside them "accounts": the last list of connected accounts the
// server gave, so that a start without the server still knows whose events these are. The
// object stays in memory; the writes of one event-loop turn
// become one, and its encoding and the file's atomic replacement run on a worker.

#include "app/models/calendar.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/json/json.h"
#include "toolkit/state/state.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace calendar {

using models::GoogleCalendarEvent;
using toolkit::time::Timestamp;

inline constexpr int kCachedRangesPerUser = 32;

class CalendarEventCache final {
public:
    // No user id, or an empty one: nothing is read or written.
    CalendarEventCache(QString folder, std::optional<QString> userId);

    [[nodiscard]] static QString fileNameFor(const QString &userId);
    [[nodiscard]] std::optional<QString> filePath() const;
    [[nodiscard]] static QString rangeKey(const Timestamp &start, const Timestamp &end);

    // The events stored for exactly this range; none when absent or unreadable (logged).
    [[nodiscard]] std::optional<QList<GoogleCalendarEvent>> read(const Timestamp &start, const Timestamp &end);
    void write(const Timestamp &start, const Timestamp &end, QList<GoogleCalendarEvent> events);
    // The last account list written; none when never written or unreadable (logged).
    [[nodiscard]] std::optional<QList<models::GoogleAccount>> accounts();
    void writeAccounts(QList<models::GoogleAccount> accounts);
    // Removes every user's stored events in the folder, after the writes handed over before.
    void clear();

    // Waits until every write and clear handed to the worker is done (tests, benchmarks).
    static void waitForWorker();

private:
    struct Entry {
        qint64 ts = 0;
        std::shared_ptr<const toolkit::json::Json> stored; // as read from the file
        std::optional<QList<GoogleCalendarEvent>> events;  // decoded or written
    };

    void load();
    void scheduleFlush();
    void flush();

    QString m_folder;
    std::optional<QString> m_userId;
    bool m_loaded = false;
    std::map<QString, Entry> m_entries;
    std::optional<toolkit::json::Json> m_accounts; // as stored
    bool m_flushScheduled = false;
    toolkit::async::Lifetime m_lifetime;
};

// The one cache of a folder and user in this process, shared by every window that shows them.
[[nodiscard]] std::shared_ptr<CalendarEventCache> sharedEventCache(const QString &folder,
                                                                   const std::optional<QString> &userId);

// The data folder the caches live in (the application's data location); tests override it.
extern const toolkit::state::ComputedUnit<QString> calendarDataFolderProvider;
// The cache of the preference scope's user, made again when that user changes.
extern const toolkit::state::ComputedUnit<std::shared_ptr<CalendarEventCache>> calendarEventCacheProvider;

} // namespace calendar
