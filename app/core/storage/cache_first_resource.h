#pragma once
// A list source that serves the cached list at once, fetches when nothing is cached, stores
// every list reply in the entity cache, and revalidates a cached list once it is too old. A list
// fetched in a session that ended before it arrived is neither stored nor handed on.

#include "app/core/session/session_ended.h"
#include "app/core/storage/entity_cache.h"
#include "app/core/storage/fetched_list.h"
#include "app/core/storage/storage_workers.h"
#include "app/models/record_text.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace storage {

// A value that is there now, or a task that gives it later. Small cached lists come back in
// the same frame; large ones are decoded on a worker.
template<typename T>
class Deferred final {
public:
    [[nodiscard]] static Deferred now(T value)
    {
        Deferred d;
        d.m_value.emplace(std::move(value));
        return d;
    }
    [[nodiscard]] static Deferred later(QCoro::Task<T> task)
    {
        Deferred d;
        d.m_task.emplace(std::move(task));
        return d;
    }

    [[nodiscard]] bool isReady() const { return m_value.has_value(); }
    [[nodiscard]] const T &value() const { return *m_value; }

    // A task either way; one made from a ready value has already finished.
    [[nodiscard]] QCoro::Task<T> toTask() &&
    {
        if (m_value)
            return ready(std::move(*m_value));
        return std::move(*m_task);
    }

private:
    Deferred() = default;
    static QCoro::Task<T> ready(T value) { co_return value; }

    std::optional<T> m_value;
    std::optional<QCoro::Task<T>> m_task;
};

inline constexpr std::chrono::seconds kDefaultMaxAge{300};
// Cached texts of this size or more are read into records on a background worker.
inline constexpr qsizetype kBackgroundReadBytes = 256 * 1024;
// A reply read from this size on gives back the memory its reading freed.
inline constexpr qsizetype kGiveBackAfterBytes = 1024 * 1024;

template<typename T>
class CacheFirstResource final : public std::enable_shared_from_this<CacheFirstResource<T>> {
public:
    using Decoder = std::function<T(const Json &)>;
    using Fetch = std::function<QCoro::Task<FetchedList>()>;
    // A fetch that gives rows only.
    using RowFetch = std::function<QCoro::Task<QList<Json>>()>;
    using OnlineTest = std::function<bool()>;

    [[nodiscard]] static std::shared_ptr<CacheFirstResource>
    create(std::shared_ptr<EntityCache> cache, OnlineTest isOnline, QString kind,
           Decoder decoder, Fetch fetch, QString label)
    {
        return std::shared_ptr<CacheFirstResource>(
            new CacheFirstResource(std::move(cache), std::move(isOnline), std::move(kind),
                                   std::move(decoder), std::move(fetch), std::move(label)));
    }
    [[nodiscard]] static std::shared_ptr<CacheFirstResource>
    create(std::shared_ptr<EntityCache> cache, OnlineTest isOnline, QString kind,
           Decoder decoder, RowFetch fetch, QString label)
    {
        return create(std::move(cache), std::move(isOnline), std::move(kind), std::move(decoder),
                      fromRows(std::move(fetch)), std::move(label));
    }
    // A list of records: a reply's text and a cached file's text are read straight into records,
    // and rows, where a fetch gives only those, through the record's field table.
    [[nodiscard]] static std::shared_ptr<CacheFirstResource>
    create(std::shared_ptr<EntityCache> cache, OnlineTest isOnline, QString kind, RowFetch fetch,
           QString label)
        requires models::Record<T>
    {
        return create(std::move(cache), std::move(isOnline), std::move(kind),
                      fromRows(std::move(fetch)), std::move(label));
    }
    [[nodiscard]] static std::shared_ptr<CacheFirstResource>
    create(std::shared_ptr<EntityCache> cache, OnlineTest isOnline, QString kind, Fetch fetch,
           QString label)
        requires models::Record<T>
    {
        auto source = create(std::move(cache), std::move(isOnline), std::move(kind),
                             [](const Json &row) { return models::fromJson<T>(row); },
                             std::move(fetch), std::move(label));
        source->m_readsText = true;
        return source;
    }

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const std::shared_ptr<EntityCache> &cache() const { return m_cache; }

    [[nodiscard]] Deferred<QList<T>> decode(QList<Json> rows) const
    {
        if (rows.size() < EntityCache::kBackgroundCodingRows) {
            QStringList errors;
            QList<T> list = decodeRows(rows, m_decoder, errors);
            logSkipped(m_label, errors);
            return Deferred<QList<T>>::now(std::move(list));
        }
        return Deferred<QList<T>>::later(decodeOnWorker(std::move(rows), m_decoder, m_label));
    }

    [[nodiscard]] session::SessionScope currentScope() const { return m_cache->currentScope(); }
    [[nodiscard]] bool isCurrent(const session::SessionScope &scope) const
    {
        return m_cache->isCurrent(scope);
    }

    // Throws session::SessionEnded, whatever else happened, when the session the fetch started
    // in ended before its list was ready.
    QCoro::Task<std::optional<QList<T>>> fetchAndStore()
    {
        auto self = this->shared_from_this();
        if (!isOnline())
            co_return std::nullopt;
        const session::SessionScope scope = m_cache->currentScope();
        FetchedList fetched;
        std::exception_ptr failure;
        try {
            QCoro::Task<FetchedList> fetching = m_fetch();
            fetched = co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self->isCurrent(scope))
            throw self->ended(!failure); // a failed fetch had no list to drop
        if (failure)
            std::rethrow_exception(failure);
        if (self->m_readsText && fetched.reply && fetched.reply->body.isText()) {
            QCoro::Task<std::optional<models::ListCollection<T>>> reading =
                readReply(std::move(*fetched.reply));
            std::optional<models::ListCollection<T>> read = co_await std::move(reading);
            if (!self->isCurrent(scope))
                throw self->ended(true);
            if (read) {
                toolkit::async::runDetached(
                    self->m_cache->writeEntryText(scope, self->m_kind, std::move(read->collection)),
                    QStringLiteral("[") + self->m_label + QStringLiteral("] Cache write"));
                co_return std::move(read->records);
            }
        }
        QList<Json> rows = fetched.rows();
        toolkit::async::runDetached(self->m_cache->writeEntry(scope, self->m_kind, rows),
                                    QStringLiteral("[") + self->m_label
                                        + QStringLiteral("] Cache write"));
        // Named tasks, not temporaries: GCC 12 mishandles temporaries in co_await expressions.
        QCoro::Task<QList<T>> decoding = self->decode(std::move(rows)).toTask();
        QList<T> list = co_await std::move(decoding);
        if (!self->isCurrent(scope))
            throw self->ended(true);
        co_return list;
    }

    // Logs a dropped list and gives the error it ends with.
    [[nodiscard]] session::SessionEnded ended(bool log) const
    {
        if (log)
            appLog(QStringLiteral("[Session] list of an ended session dropped: ") + m_kind);
        return session::SessionEnded(QStringLiteral("the list ") + m_kind);
    }

    QCoro::Task<QList<T>> load()
    {
        auto self = this->shared_from_this();
        if (isOnline()) {
            try {
                QCoro::Task<std::optional<QList<T>>> fetching = fetchAndStore();
                std::optional<QList<T>> fetched = co_await std::move(fetching);
                co_return fetched ? std::move(*fetched) : QList<T>();
            } catch (const session::SessionEnded &) {
                throw; // the cache now is another session's
            } catch (...) {
                appLog(QStringLiteral("[") + m_label
                       + QStringLiteral("] Fetch failed, falling back to cache: ")
                       + toolkit::async::describeException(std::current_exception()));
            }
        }
        QCoro::Task<QList<T>> reading = readAndDecode(self);
        co_return co_await std::move(reading);
    }

    // The cached list without a request: now when it is in memory, later when only its file
    // is there, none when nothing is cached.
    [[nodiscard]] std::optional<Deferred<QList<T>>> readCached()
    {
        if (m_readsText) {
            if (std::optional<StoredEntry> stored = m_cache->readStoredSync(m_kind))
                return decodeStored(std::move(*stored));
        } else if (std::optional<CachedEntry> entry = m_cache->readEntrySync(m_kind)) {
            return decode(std::move(entry->rows));
        }
        if (m_cache->hasEntry(m_kind))
            return Deferred<QList<T>>::later(readAndDecode(this->shared_from_this()));
        return std::nullopt;
    }

    [[nodiscard]] bool isStale(std::chrono::microseconds maxAge)
    {
        return m_cache->isStale(m_kind, maxAge);
    }

private:
    CacheFirstResource(std::shared_ptr<EntityCache> cache, OnlineTest isOnline, QString kind,
                       Decoder decoder, Fetch fetch, QString label)
        : m_cache(std::move(cache)), m_isOnline(std::move(isOnline)), m_kind(std::move(kind)),
          m_decoder(std::move(decoder)), m_fetch(std::move(fetch)), m_label(std::move(label))
    {
    }

    [[nodiscard]] bool isOnline() const { return !m_isOnline || m_isOnline(); }

    static Fetch fromRows(RowFetch fetch)
    {
        return [fetch = std::move(fetch)]() -> QCoro::Task<FetchedList> {
            QCoro::Task<QList<Json>> fetching = fetch();
            QList<Json> rows = co_await std::move(fetching);
            co_return FetchedList(std::move(rows));
        };
    }

    // The records of a reply read from its text, with the collection the cache keeps; none when
    // the text reader does not vouch for it, and the tree then decides. Large replies are read
    // on a worker.
    static QCoro::Task<std::optional<models::ListCollection<T>>> readReply(FetchedList::Reply reply)
    {
        if constexpr (models::Record<T>) {
            if (reply.body.text().size() < kBackgroundReadBytes)
                co_return readReplyText(reply);
            QFuture<std::optional<models::ListCollection<T>>> reading =
                QtConcurrent::run(&storageWorkers(), [reply = std::move(reply)]() mutable {
                    std::optional<models::ListCollection<T>> read = readReplyText(reply);
                    // Reading a whole list takes some times its text for a moment; what of it
                    // the allocator would keep for reuse goes back to the system.
                    if (reply.body.text().size() >= kGiveBackAfterBytes) {
                        reply = {};
                        toolkit::memory::giveBackFreeMemory();
                    }
                    return read;
                });
            co_return co_await reading;
        } else {
            co_return std::nullopt;
        }
    }
    static std::optional<models::ListCollection<T>> readReplyText(const FetchedList::Reply &reply)
        requires models::Record<T>
    {
        if (!reply.whole)
            return models::readers::onDemandListCollection<T>(reply.body.view(), reply.member);
        std::optional<T> record = models::readers::onDemand<T>(reply.body.view());
        if (!record)
            return std::nullopt;
        models::ListCollection<T> read;
        read.records.push_back(std::move(*record));
        const std::string_view text = reply.body.view();
        read.collection = QByteArrayLiteral("{\"null\":") + QByteArray(text.data(), qsizetype(text.size()))
                          + QByteArrayLiteral("}");
        return read;
    }

    static QList<T> decodeRows(const QList<Json> &rows, const Decoder &decoder,
                               QStringList &errors)
    {
        QList<T> list;
        list.reserve(rows.size());
        for (const Json &row : rows) {
            try {
                list.push_back(decoder(row));
            } catch (...) {
                errors << toolkit::async::describeException(std::current_exception());
            }
        }
        return list;
    }
    static void logSkipped(const QString &label, const QStringList &errors)
    {
        for (const QString &error : errors)
            appLog(QStringLiteral("[") + label + QStringLiteral("] Skipping undecodable row: ")
                   + error);
    }
    static QCoro::Task<QList<T>> decodeOnWorker(QList<Json> rows, Decoder decoder, QString label)
    {
        struct Result {
            QList<T> list;
            QStringList errors;
        };
        QFuture<Result> decoding = QtConcurrent::run([rows = std::move(rows), decoder] {
            Result r;
            r.list = decodeRows(rows, decoder, r.errors);
            return r;
        });
        Result result = co_await decoding;
        logSkipped(label, result.errors); // logged here, on the caller's thread
        co_return std::move(result.list);
    }
    static QCoro::Task<QList<T>> readAndDecode(std::shared_ptr<CacheFirstResource> self)
    {
        if (self->m_readsText) {
            QCoro::Task<std::optional<StoredEntry>> reading = self->m_cache->readStored(self->m_kind);
            std::optional<StoredEntry> stored = co_await std::move(reading);
            if (!stored)
                co_return QList<T>();
            QCoro::Task<QList<T>> decoding = self->decodeStored(std::move(*stored)).toTask();
            co_return co_await std::move(decoding);
        }
        QCoro::Task<std::optional<CachedEntry>> reading = self->m_cache->readEntry(self->m_kind);
        std::optional<CachedEntry> entry = co_await std::move(reading);
        if (!entry)
            co_return QList<T>();
        QCoro::Task<QList<T>> decoding = self->decode(std::move(entry->rows)).toTask();
        co_return co_await std::move(decoding);
    }

    struct TextRead {
        QList<T> list;
        QStringList skipped;
        std::optional<QString> error;
    };
    static TextRead readText(const QByteArray &text)
    {
        TextRead r;
        if constexpr (models::Record<T>) {
            try {
                r.list = models::decodeMembers<T>(
                    std::string_view(text.constData(), std::size_t(text.size())), r.skipped);
            } catch (const models::RecordReadError &e) {
                r.error = e.message();
            }
        }
        return r;
    }
    // Logged on the caller's thread; a text that did not read at all leaves the cache.
    QList<T> settle(const QByteArray &text, TextRead read) const
    {
        logSkipped(m_label, read.skipped);
        if (read.error)
            m_cache->dropUnreadable(m_kind, text, *read.error);
        return std::move(read.list);
    }
    [[nodiscard]] Deferred<QList<T>> decodeStored(StoredEntry stored) const
    {
        if (!stored.text)
            return decode(std::move(stored.rows));
        QByteArray text = std::move(*stored.text);
        if (text.size() < kBackgroundReadBytes)
            return Deferred<QList<T>>::now(settle(text, readText(text)));
        return Deferred<QList<T>>::later(readTextOnWorker(this->shared_from_this(), std::move(text)));
    }
    static QCoro::Task<QList<T>> readTextOnWorker(std::shared_ptr<const CacheFirstResource> self,
                                                  QByteArray text)
    {
        QFuture<TextRead> reading =
            QtConcurrent::run(&storageWorkers(), [text] { return readText(text); });
        TextRead read = co_await reading;
        co_return self->settle(text, std::move(read));
    }

    std::shared_ptr<EntityCache> m_cache;
    OnlineTest m_isOnline;
    QString m_kind;
    Decoder m_decoder;
    Fetch m_fetch;
    QString m_label;
    bool m_readsText = false;
};

// The list a unit's build took. Handing that same list to the unit later (the first load's
// late copy, or a revalidation that found nothing new) carries no news, so it must not undo a
// change the unit has made since. Copies share one record, so a callback can hold one.
template<typename T>
class TakenList final {
public:
    void take(const QList<T> &list) { *m_list = list; }
    [[nodiscard]] bool isTaken(const QList<T> &list) const
    {
        return m_list->has_value() && **m_list == list;
    }

private:
    std::shared_ptr<std::optional<QList<T>>> m_list = std::make_shared<std::optional<QList<T>>>();
};

namespace detail {

template<typename T>
QCoro::Task<QList<T>> firstLoad(std::shared_ptr<CacheFirstResource<T>> source,
                                std::function<void(QList<T>)> callback)
{
    const session::SessionScope scope = source->currentScope();
    QCoro::Task<std::optional<QList<T>>> fetching = source->fetchAndStore();
    std::optional<QList<T>> fetched = co_await std::move(fetching);
    QList<T> list = fetched ? std::move(*fetched) : QList<T>();
    // An empty list made without the server (offline) is no news from it.
    if (!fetched)
        co_return list;
    // After the caller has taken the value, never inside its build; by then the session may
    // have ended, and its unit be another session's.
    QTimer::singleShot(0, [source, scope, callback, list] {
        if (source->isCurrent(scope))
            callback(list);
        else
            (void)source->ended(true);
    });
    co_return list;
}

template<typename T>
QCoro::Task<> revalidate(std::shared_ptr<CacheFirstResource<T>> source,
                         std::function<void(QList<T>)> callback, std::chrono::microseconds maxAge,
                         session::SessionScope scope)
{
    try {
        // The build that asked belongs to a session that ended meanwhile.
        if (!source->isCurrent(scope) || !source->isStale(maxAge))
            co_return;
        QCoro::Task<std::optional<QList<T>>> fetching = source->fetchAndStore();
        std::optional<QList<T>> fetched = co_await std::move(fetching);
        if (fetched)
            callback(std::move(*fetched));
    } catch (const session::SessionEnded &) {
        // Logged where it was dropped.
    } catch (...) {
        appLog(QStringLiteral("[cacheFirst] Revalidation failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

} // namespace detail

// Cache first, then revalidation: the cached list when there is one (and a request afterwards
// only when it is older than maxAge), otherwise the fetched list. Fresh lists reach `callback`,
// only while the session of this call is current.
template<typename T>
Deferred<QList<T>> cachedFetch(std::shared_ptr<CacheFirstResource<T>> source,
                               std::function<void(QList<T>)> callback,
                               std::chrono::microseconds maxAge = kDefaultMaxAge)
{
    std::optional<Deferred<QList<T>>> cached = source->readCached();
    if (!cached)
        return Deferred<QList<T>>::later(detail::firstLoad(std::move(source), std::move(callback)));
    QTimer::singleShot(0, [source, callback, maxAge, scope = source->currentScope()] {
        toolkit::async::runDetached(detail::revalidate(source, callback, maxAge, scope),
                                    QStringLiteral("[cacheFirst] Revalidation"));
    });
    return std::move(*cached);
}

} // namespace storage
