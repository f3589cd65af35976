/*
 * Holds the queued writes in a list and mirrors that list into the preference store. A change
 * edits the list, writes it whole and publishes it, and an operation given up also yields an
 * outcome. enqueue and clear let a failed write reach the caller, while the other changes only log
 * it, so memory may then be ahead of the store. Outcomes and discards wait in memory until
 * somebody listens.
 */
#include "app/core/sync/offline_queue_service.h"

#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <algorithm>

#include <map>
#include <mutex>

namespace core::sync {

namespace {

const QString kQueueKey = QString::fromLatin1(kOfflineQueueKey);

} // namespace

std::shared_ptr<OfflineQueueService> sharedOfflineQueue(toolkit::prefs::PreferenceStore &prefs)
{
    static std::mutex lock;
    // Weak entries let a queue go with its last holder; the next call then finds an expired slot
    // and builds a new queue, which loads the stored list again. The lock spans lookup and
    // creation, so two threads asking at once get the same queue.
    static std::map<const toolkit::prefs::PreferenceStore *, std::weak_ptr<OfflineQueueService>>
        queues;
    const std::lock_guard guard(lock);
    std::weak_ptr<OfflineQueueService> &slot = queues[&prefs];
    std::shared_ptr<OfflineQueueService> queue = slot.lock();
    if (!queue) {
        queue = std::make_shared<OfflineQueueService>(prefs);
        slot = queue;
    }
    return queue;
}

QString newQueuedOperationId()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

OfflineQueueService::OfflineQueueService(toolkit::prefs::PreferenceStore &prefs) : m_prefs(prefs)
{
    load();
}

// Runs inside the constructor, before anybody can listen, so whatever it emits goes to the pending
// outcomes and discards. A missing value just publishes the empty list, a wholly unreadable one is
// removed and reported, and anything else keeps the operations that could be read.
void OfflineQueueService::load()
{
    std::optional<QString> stored;
    DecodedQueue decoded;
    try {
        stored = m_prefs.getString(kQueueKey);
    } catch (const toolkit::prefs::PreferenceTypeError &e) {
        // A stored value of the wrong type is treated like text that does not decode, so both take
        // the discard path below.
        decoded.discarded = true;
        decoded.error = QString::fromUtf8(e.what());
    }
    if (!decoded.discarded) {
        if (!stored) {
            publish();
            return;
        }
        decoded = decodeOfflineQueue(stored->toUtf8(), toolkit::time::clock().now());
    }
    if (decoded.discarded) {
        appLog(QStringLiteral("[OfflineQueue] Discarding unreadable queue: ") + decoded.error);
        // A failed removal is only logged: the service still starts, with an empty queue.
        try {
            m_prefs.remove(kQueueKey);
        } catch (const std::exception &e) {
            appLog(QStringLiteral("[OfflineQueue] Could not remove the queue: ")
                   + QString::fromUtf8(e.what()));
        }
        m_operations.clear();
        publish();
        emitDiscard();
        return;
    }
    m_operations = decoded.kept;
    for (const auto &op : decoded.expired)
        emitOutcome({op, std::nullopt, QStringLiteral("expired: queued offline for over 7 days")});
    if (decoded.unreadable > 0) {
        // Only the damaged entries are lost; the readable ones are still delivered.
        appLog(QStringLiteral("[OfflineQueue] Dropped %1 unreadable queued operation(s): %2")
                   .arg(decoded.unreadable)
                   .arg(decoded.error));
        emitDiscard();
    }
    // Written back only if decoding left something out. Otherwise the dropped entries would stay
    // in the store and be reported again at the next load.
    if (!decoded.expired.isEmpty() || decoded.unreadable > 0)
        persistLogged(QStringLiteral("the loaded queue"));
    publish();
}

QString OfflineQueueService::enqueue(Json data, const QString &endpoint,
                                     const std::optional<QString> &key, const QString &method,
                                     const QString &type)
{
    QueuedOperation op;
    // The caller's key doubles as the id by which remove, bumpRetry and the others find the
    // operation. An empty key counts as none.
    op.id = key && !key->isEmpty() ? *key : newQueuedOperationId();
    op.type = type;
    op.endpoint = endpoint;
    op.method = method;
    op.data = data.is_object() ? std::move(data) : Json(nullptr);
    op.createdAt = toolkit::time::clock().now().toLocal();
    // Tells the handler whether the list has grown. With two writes waiting, a failed dump leaves
    // two, and removeLast would wrongly take the second; a failed persist leaves three, and
    // removeLast brings it back to two.
    bool appended = false;
    try {
        // A body JSON cannot hold fails here, before it reaches the list.
        (void)toolkit::json::dump(op.toJson());
        m_operations.push_back(op);
        appended = true;
        persist();
    } catch (...) {
        // Held and rethrown last, so that listeners get the outcome and the restored list before
        // the caller sees the exception.
        const auto error = std::current_exception();
        if (appended)
            m_operations.removeLast();
        appLog(QStringLiteral("[OfflineQueue] Could not persist ") + type + QStringLiteral(": ")
               + toolkit::async::describeException(error));
        emitOutcome({op, std::nullopt, QStringLiteral("it couldn't be saved for offline sync")});
        publish();
        std::rethrow_exception(error);
    }
    publish();
    return op.id;
}

QString OfflineQueueService::enqueueRequest(const QString &method, const QString &path,
                                            const Json &body,
                                            const std::optional<QString> &idempotencyKey)
{
    // The type is derived from the same trimmed path and upper-cased method that are stored, so a
    // query or a lower-case method does not affect it.
    const QString endpoint = pathBeforeQuery(path);
    const QString upper = method.toUpper();
    const QString type = queuedOperationType(upper, endpoint);
    try {
        QString id = enqueue(body.is_object() ? body : Json(nullptr), endpoint, idempotencyKey,
                             upper, type);
        appLog(QStringLiteral("[Offline] Queued ") + upper + u' ' + endpoint + QStringLiteral(" (")
               + type + u')');
        return id;
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[Offline] Could not queue ") + upper + u' ' + endpoint
               + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        throw;
    }
}

bool OfflineQueueService::holdsWriteOf(const QString &path) const
{
    return std::any_of(m_operations.begin(), m_operations.end(),
                       [&](const QueuedOperation &queued) { return writesSameItem(queued, path); });
}

qsizetype OfflineQueueService::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_operations.size(); ++i)
        if (m_operations[i].id == id)
            return i;
    return -1;
}

void OfflineQueueService::remove(const QString &id)
{
    // Takes out every operation with this id, whereas indexOf stops at the first. An unknown id
    // changes nothing but still persists and publishes.
    m_operations.removeIf([&](const QueuedOperation &op) { return op.id == id; });
    persistLogged(QStringLiteral("remove"));
    publish();
}

// False also comes back for an unknown id, and then without an outcome, so false alone does not
// prove that this call dropped something.
bool OfflineQueueService::bumpRetry(const QString &id, const QString &message,
                                    std::optional<int> status)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return false;
    // From a retryCount of 0, three calls raise it to 1, 2 and 3 and return true; the fourth finds
    // 3, takes the operation out and emits the outcome.
    if (m_operations[i].retryCount < 3) {
        QueuedOperation next = m_operations[i];
        ++next.retryCount;
        m_operations[i] = std::move(next);
        persistLogged(QStringLiteral("retry"));
        publish();
        return true;
    }
    const QueuedOperation op = m_operations.takeAt(i);
    persistLogged(QStringLiteral("retry"));
    publish();
    emitOutcome({op, status, message});
    return false;
}

// Overwrites the version the stored body expects and marks the operation as restamped; its place
// in the queue and its retry count stay. A body that is not an object is first replaced by an
// empty one, so that the field has somewhere to go.
void OfflineQueueService::restampVersion(const QString &id, std::int64_t version)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    QueuedOperation next = m_operations[i];
    if (!next.data.is_object())
        next.data = Json::object();
    next.data["expected_version"] = version;
    next.versionRestamped = true;
    m_operations[i] = std::move(next);
    persistLogged(QStringLiteral("restamp"));
    publish();
}

void OfflineQueueService::dropWithOutcome(const QString &id, const QString &message,
                                          std::optional<int> status)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    // Taken out whole because the outcome carries the operation. The outcome goes last, so a
    // listener that looks at the queue no longer finds it there.
    const QueuedOperation op = m_operations.takeAt(i);
    persistLogged(QStringLiteral("drop"));
    publish();
    emitOutcome({op, status, message});
}

void OfflineQueueService::expireOld()
{
    const auto now = toolkit::time::clock().now();
    // Collected here and reported only after the list is stored and published, so no listener runs
    // while removeIf is still working on the list.
    QList<QueuedOperation> expired;
    m_operations.removeIf([&](const QueuedOperation &op) {
        // An age exactly at the limit is kept; one microsecond more expires. A createdAt later
        // than now gives a negative age and is kept too.
        if (op.createdAt.microsecondsUntil(now) <= kMaxQueuedAgeMicros)
            return false;
        expired.push_back(op);
        return true;
    });
    if (expired.isEmpty())
        return;
    persistLogged(QStringLiteral("expiry"));
    publish();
    for (const auto &op : expired)
        emitOutcome({op, std::nullopt, QStringLiteral("expired: queued offline for over 7 days")});
}

void OfflineQueueService::clear()
{
    m_operations.clear();
    // If the write fails, the list in memory stays empty and is published before the exception
    // goes on, but the store may still hold the old queue.
    try {
        persist();
    } catch (...) {
        publish();
        throw;
    }
    publish();
}

void OfflineQueueService::persist()
{
    m_prefs.setString(kQueueKey, QString::fromUtf8(encodeOfflineQueue(m_operations)));
}

// For changes that must stand even when the store fails. Since persist writes the whole list, the
// next successful one also saves what this one could not.
void OfflineQueueService::persistLogged(const QString &what)
{
    try {
        persist();
    } catch (const std::exception &e) {
        appLog(QStringLiteral("[OfflineQueue] Could not persist ") + what + QStringLiteral(": ")
               + QString::fromUtf8(e.what()));
    }
}

void OfflineQueueService::publish()
{
    m_changes.add(m_operations);
}

void OfflineQueueService::emitOutcome(ReplayOutcome outcome)
{
    if (m_outcomes.hasListener())
        m_outcomes.add(outcome);
    else
        m_pendingOutcomes.push_back(std::move(outcome));
}

void OfflineQueueService::emitDiscard()
{
    if (m_discards.hasListener())
        m_discards.add(QueueDiscard{});
    else
        ++m_pendingDiscards;
}

toolkit::async::StreamSubscription
OfflineQueueService::listenOutcomes(std::function<void(const ReplayOutcome &)> onOutcome)
{
    // Subscribed before the backlog is handed over, so an outcome emitted by the callback goes to
    // the stream instead of back into the deque.
    auto subscription = m_outcomes.stream().listen(onOutcome);
    while (!m_pendingOutcomes.empty()) {
        // Moved out and popped before the call, so a callback that changes the deque cannot
        // disturb or repeat this one.
        const ReplayOutcome outcome = std::move(m_pendingOutcomes.front());
        m_pendingOutcomes.pop_front();
        onOutcome(outcome);
    }
    return subscription;
}

toolkit::async::StreamSubscription
OfflineQueueService::listenDiscards(std::function<void(const QueueDiscard &)> onDiscard)
{
    auto subscription = m_discards.stream().listen(onDiscard);
    // A discard carries no data, so a count is the whole backlog: two pending discards mean two
    // calls.
    for (; m_pendingDiscards > 0; --m_pendingDiscards)
        onDiscard(QueueDiscard{});
    return subscription;
}

} // namespace core::sync
