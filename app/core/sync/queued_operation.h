#pragma once
// A write kept for later delivery, the rules of which writes may be kept, and the reading and
// writing of the stored queue text. Needs Qt Core and the toolkit's json, time and log only, so
// that the fuzz build can compile it as it is.

#include "toolkit/json/json.h"
#include "toolkit/time/timestamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace core::sync {

using Json = toolkit::json::Json;

struct QueuedOperation {
    QString id;       // the write's Idempotency-Key
    QString type;     // queuedOperationType of method and path
    QString endpoint; // the path without its query
    QString method;   // upper case
    Json data;        // a JSON object, or null
    toolkit::time::Timestamp createdAt; // local wall time
    int retryCount = 0;
    bool versionRestamped = false;

    [[nodiscard]] Json toJson() const;
    // None when a required text is missing or unreadable.
    [[nodiscard]] static std::optional<QueuedOperation> fromJson(const Json &json,
                                                                 QString *error = nullptr);

    friend bool operator==(const QueuedOperation &, const QueuedOperation &) = default;
};

// "create_tasks" for POST "/tasks/1?x=2", "update_" for PUT, "delete_" for DELETE, "patch_" for
// PATCH, the lower-case method otherwise.
[[nodiscard]] QString queuedOperationType(const QString &method, const QString &path);

// The text before the first "?", or all of it.
[[nodiscard]] QString pathBeforeQuery(const QString &path);

// The path part of a request path (the text before "?" when it is not a readable URI).
[[nodiscard]] QString requestPathOf(const QString &path);

// A request to `path` writes the item the queued write wrote: the same path or one below it, or
// the item that a queued create posted under its own id.
[[nodiscard]] bool writesSameItem(const QueuedOperation &queued, const QString &path);

// True when the path equals a prefix or lies below one ("/chat" matches "/chat/x", not "/chats").
[[nodiscard]] bool matchesPathPrefix(const QString &path, const QStringList &prefixes);

// Paths whose writes are never kept for later.
[[nodiscard]] const QStringList &offlineQueueExemptPrefixes();

// A write with one of these methods, not flagged "neverOfflineQueue", to a path that is not exempt.
[[nodiscard]] bool isOfflineQueueable(const QString &method, const QString &path,
                                      bool neverOfflineQueue);

// Operations older than this are dropped when the queue is loaded.
inline constexpr std::int64_t kMaxQueuedAgeMicros = 604'799'999'999;

struct DecodedQueue {
    QList<QueuedOperation> kept;
    QList<QueuedOperation> expired;
    // Elements that could not be read; the others are kept.
    int unreadable = 0;
    // The text was not a JSON list at all: nothing could be kept.
    bool discarded = false;
    QString error;
};

// Reads the stored queue text as of now (a local or UTC instant).
[[nodiscard]] DecodedQueue decodeOfflineQueue(const QByteArray &text,
                                              const toolkit::time::Timestamp &now);
[[nodiscard]] QByteArray encodeOfflineQueue(const QList<QueuedOperation> &operations);

} // namespace core::sync
