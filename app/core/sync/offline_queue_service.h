#pragma once
// The writes made while offline, in order, stored whole under the preference "offline_queue"
// after every change. The interceptor fills it; the replay empties it.

#include "app/core/sync/queued_operation.h"

#include "toolkit/async/stream.h"
#include "toolkit/prefs/preference_store.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <optional>

namespace core::sync {

inline constexpr auto kOfflineQueueKey = "offline_queue";

// What became of an operation that will not be delivered.
struct ReplayOutcome {
    QueuedOperation operation;
    std::optional<int> status;
    QString message;
    friend bool operator==(const ReplayOutcome &, const ReplayOutcome &) = default;
};

// The stored queue, or part of it, could not be read and was thrown away.
struct QueueDiscard {
    friend constexpr bool operator==(QueueDiscard, QueueDiscard) { return true; }
};

class OfflineQueueService final {
public:
    // Loads the stored queue at once.
    explicit OfflineQueueService(toolkit::prefs::PreferenceStore &prefs);
    OfflineQueueService(const OfflineQueueService &) = delete;
    OfflineQueueService &operator=(const OfflineQueueService &) = delete;

    [[nodiscard]] const QList<QueuedOperation> &operations() const { return m_operations; }
    [[nodiscard]] bool isEmpty() const { return m_operations.isEmpty(); }

    // Stores the operation and only then returns its id (the key, or a new one). Throws when it
    // could not be stored; the operation is then not kept, and an outcome says so.
    QString enqueue(Json data, const QString &endpoint, const std::optional<QString> &key,
                    const QString &method, const QString &type);

    // The fields of a request as they are kept: the path without its query, the upper-cased
    // method, the body when it is a JSON object. Logs under "[Offline] ".
    QString enqueueRequest(const QString &method, const QString &path, const Json &body,
                           const std::optional<QString> &idempotencyKey);

    // A write to the item at `path` waits here: a later one must go behind it, not past it.
    [[nodiscard]] bool holdsWriteOf(const QString &path) const;

    // For the replay: each persists and republishes.
    void remove(const QString &id);
    // Kept with one more retry while below 3 (true); otherwise dropped with an outcome (false).
    bool bumpRetry(const QString &id, const QString &message, std::optional<int> status);
    void restampVersion(const QString &id, std::int64_t version);
    void dropWithOutcome(const QString &id, const QString &message, std::optional<int> status);

    // Drops operations queued more than 7 days ago, each with an outcome (loading does this too).
    void expireOld();

    // Empties the queue and its stored form; throws when the store could not be written.
    void clear();

    // Current list on each change.
    [[nodiscard]] toolkit::async::Stream<QList<QueuedOperation>> changes() const
    {
        return m_changes.stream();
    }
    // Outcomes and discards emitted while nobody listened are handed, in order, to the first
    // listener.
    [[nodiscard]] toolkit::async::StreamSubscription
    listenOutcomes(std::function<void(const ReplayOutcome &)> onOutcome);
    [[nodiscard]] toolkit::async::StreamSubscription
    listenDiscards(std::function<void(const QueueDiscard &)> onDiscard);

private:
    void load();
    // Throws when the store could not be written.
    void persist();
    void persistLogged(const QString &what);
    void publish();
    void emitOutcome(ReplayOutcome outcome);
    void emitDiscard();
    [[nodiscard]] qsizetype indexOf(const QString &id) const;

    toolkit::prefs::PreferenceStore &m_prefs;
    QList<QueuedOperation> m_operations;
    toolkit::async::StreamController<QList<QueuedOperation>> m_changes;
    toolkit::async::StreamController<ReplayOutcome> m_outcomes;
    toolkit::async::StreamController<QueueDiscard> m_discards;
    std::deque<ReplayOutcome> m_pendingOutcomes;
    int m_pendingDiscards = 0;
};

// The process's one queue over a store, made at the first call and kept while somebody holds
// it. Every window of the process takes its queue here: two queues over one store would each
// write their whole list under "offline_queue", losing and replaying each other's writes.
[[nodiscard]] std::shared_ptr<OfflineQueueService>
sharedOfflineQueue(toolkit::prefs::PreferenceStore &prefs);

// Thirty-two hexadecimal digits: a version-4 UUID without its dashes.
[[nodiscard]] QString newQueuedOperationId();

} // namespace core::sync
