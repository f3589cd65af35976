#pragma once
// The per-server, per-user cache of list replies and single records: one JSON file per kind
// under <app data>/Varnoset/entity_cache/s_<server scope>/u_<user id>/, with a memory copy in
// front. One instance per window; everything runs on the window's UI thread, only JSON coding
// and warm-up reads go to background workers. Every write names the session scope its data was
// fetched under; one of an ended session is dropped.

#include "app/core/session/session_scope.h"
#include "app/core/storage/completion.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace storage {

using toolkit::json::Json;
using toolkit::time::Timestamp;

// The result of a read: fresh copies of the collection's records, in the collection's order.
struct CachedEntry {
    QList<Json> rows;
};

// A collection as the cache holds it: the text of its file while nothing has changed it since
// it was read (read straight into records, without a tree), its rows otherwise.
struct StoredEntry {
    std::optional<QByteArray> text;
    QList<Json> rows;
};

// The first 32 lower-case hex digits of the SHA-256 of a base URL, which the reader gives
// already normalised: the folder name of one server.
[[nodiscard]] QString serverScopeKey(const QString &normalizedBaseUrl);

class EntityCache final {
public:
    using ScopeCallback = std::function<void(const std::optional<QString> &userId)>;
    using BaseUrlReader = std::function<QString()>;

    struct Options {
        // Told of every user-scope change before it takes effect.
        ScopeCallback onScopeChanged;
        BaseUrlReader baseUrlReader;
        // Replaceable so the API layer's own key function can be used.
        std::function<QString(const QString &)> scopeKeyOf = serverScopeKey;
        std::chrono::microseconds debounceDelay = std::chrono::seconds(1);
        // The application-support folder; empty means the platform's AppDataLocation.
        QString appSupportFolder;
        std::chrono::milliseconds warmUpBudget = std::chrono::milliseconds(400);
        // The window's session scope now. None: the cache's own server and user, with a
        // generation that advances at every setScope and clearScope.
        std::function<session::SessionScope()> sessionScope;
    };

    // The kinds the warm-up loads, in this order.
    static const QStringList &warmUpKinds();
    // Collections of this many members or more are coded on a background worker.
    static constexpr qsizetype kBackgroundCodingRows = 500;

    explicit EntityCache(Options options);
    ~EntityCache();
    EntityCache(const EntityCache &) = delete;
    EntityCache &operator=(const EntityCache &) = delete;

    QCoro::Task<> ensureOpen();
    // Replaces the options' onScopeChanged (the start-up mirrors the scope into a preference).
    void setScopeChangedCallback(ScopeCallback callback)
    {
        m_options.onScopeChanged = std::move(callback);
    }
    void syncServerScope();
    void setScope(const QString &userId);
    void clearScope();

    [[nodiscard]] std::optional<QString> scopeFolder() const;
    [[nodiscard]] std::optional<QString> fileFor(const QString &kind) const;
    [[nodiscard]] QString cacheFolder() const { return m_cacheFolder; }
    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    [[nodiscard]] std::optional<QString> userScope() const { return m_userScope; }
    [[nodiscard]] std::optional<QString> serverScope() const { return m_serverScope; }

    // The scope a fetch started now must name when it writes what it fetched.
    [[nodiscard]] session::SessionScope currentScope();
    // The current scope, and the one the cache folder is in.
    [[nodiscard]] bool isCurrent(const session::SessionScope &scope);

    [[nodiscard]] std::optional<CachedEntry> readEntrySync(const QString &kind);
    [[nodiscard]] bool hasEntry(const QString &kind);
    QCoro::Task<std::optional<CachedEntry>> readEntry(QString kind);
    QCoro::Task<QList<Json>> readList(QString kind);
    // The collection as it is held, for readers that can read its text themselves.
    [[nodiscard]] std::optional<StoredEntry> readStoredSync(const QString &kind);
    QCoro::Task<std::optional<StoredEntry>> readStored(QString kind);
    // A stored text its reader could not read: logged, forgotten unless it has changed since,
    // and its list counted as stale.
    void dropUnreadable(const QString &kind, const QByteArray &text, const QString &error);
    // Writes name the scope their data was fetched (or made) under.
    QCoro::Task<> writeEntry(session::SessionScope scope, QString kind, QList<Json> rows);
    // The same from a collection's text (record id -> record, one member a line), written as it
    // is and held as text until something changes it.
    QCoro::Task<> writeEntryText(session::SessionScope scope, QString kind, QByteArray collection);
    // `records` is a JSON object: record id -> record.
    QCoro::Task<> patchEntry(session::SessionScope scope, QString kind, Json records);
    QCoro::Task<> upsertEntity(session::SessionScope scope, QString kind, QString id, Json record);
    QCoro::Task<std::optional<Json>> readEntity(QString kind, QString id);
    QCoro::Task<> removeEntity(session::SessionScope scope, QString kind, QString id);

    [[nodiscard]] bool isStale(const QString &kind, std::chrono::microseconds maxAge);
    [[nodiscard]] std::optional<Timestamp> newestStoredAt();

    void scheduleFlush(const QString &kind);
    void flushPendingWrites();
    QCoro::Task<> flush();
    QCoro::Task<> wipeAll();
    QCoro::Task<> warmUp();

    [[nodiscard]] bool hasPendingWrite(const QString &kind) const
    {
        return m_pendingWrites.count(kind) != 0;
    }

private:
    struct PendingWrite {
        QString file;
        std::unique_ptr<toolkit::time::Timer> timer;
    };
    struct ScopeMark {
        std::optional<QString> server;
        std::optional<QString> user;
        std::uint64_t wipes = 0;
        friend bool operator==(const ScopeMark &, const ScopeMark &) = default;
    };

    [[nodiscard]] ScopeMark mark() const { return {m_serverScope, m_userScope, m_wipes}; }
    // False, logged, for a write whose scope is not the current one.
    [[nodiscard]] bool mayWrite(const session::SessionScope &scope, const QString &kind);
    // Reads the kind's file into memory unless it is there; false when the cache went away or
    // its scope changed meanwhile, so the caller must not go on.
    QCoro::Task<bool> loadKind(QString kind);
    [[nodiscard]] bool inMemory(const QString &kind) const
    {
        return m_memoryCopy.count(kind) != 0 || m_memoryText.count(kind) != 0;
    }
    // Reads the file into memory unless the kind is there; none when there is nothing to read,
    // it did not read, or the scope changed meanwhile.
    QCoro::Task<bool> loadStored(QString kind, bool keepText);
    // Opens, follows the scope and loads the kind; false when there is nothing to read or the
    // cache went away meanwhile.
    QCoro::Task<bool> prepareRead(QString kind, bool keepText);
    // The kind's rows parsed from its held text, in place; false when the text does not parse.
    bool parseHeldText(const QString &kind);
    void resetScopeState();
    void loadMeta();
    void writeMeta();
    void startWrite(const QString &kind, const QString &file, Json collection);
    // Opens, follows the scope and loads the stamps; false for a list write that must not go on.
    QCoro::Task<bool> prepareListWrite(session::SessionScope scope, QString kind);
    // Replaces the kind's file by what `action` writes, and stamps it once written.
    QCoro::Task<> replaceEntry(QString kind, std::function<QCoro::Task<bool>(QString file)> action);
    QCoro::Task<bool> enqueueWrite(QString kind, std::function<QCoro::Task<bool>()> action);
    QCoro::Task<> sweepLegacy();
    // A change from its start until it is in memory (it may wait for its collection's read):
    // flush waits for it, so that a change made just before a close still reaches the disk.
    class ChangeInFlight;
    QCoro::Task<> warmUpBody(std::shared_ptr<std::optional<QString>> error);

    Options m_options;
    std::map<QString, PendingWrite> m_pendingWrites;
    std::map<QString, Completion> m_writesInFlight;
    std::map<std::uint64_t, Completion> m_changesInFlight;
    std::uint64_t m_nextChange = 0;
    QString m_cacheFolder;
    bool m_isOpen = false;
    std::optional<QString> m_lastBaseUrl;
    std::optional<QString> m_serverScope;
    std::optional<QString> m_userScope;
    std::map<QString, Json> m_memoryCopy;
    // Kinds read from their files and not changed since: their text, not yet parsed. A kind is
    // in at most one of the two.
    std::map<QString, QByteArray> m_memoryText;
    std::map<QString, Timestamp> m_storedAt;
    std::optional<QString> m_metaLoadedFor;
    QSet<QString> m_warmedKinds;
    std::uint64_t m_wipes = 0;
    std::uint64_t m_scopeChanges = 0;
    // Last, so it ends first: coroutines check its guard after every suspension.
    toolkit::async::Lifetime m_lifetime;
};

// The member name of a row in its collection: the text of its "id" (a string as it stands,
// another value as JSON text).
[[nodiscard]] std::optional<QString> rowIdText(const Json &row);

} // namespace storage
