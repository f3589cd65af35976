/*
 * Turns queued writes into stored JSON text and back, and decides which requests may be queued and
 * which item they touch. Decoding reads the list element by element through fromJson and sorts the
 * results by age, so one damaged entry does not cost the others. The path helpers build on each
 * other: a request is reduced to its path, then compared with prefixes at a slash boundary. Both
 * the exemption list and the check for writes to the same item rest on that comparison.
 */
#include "app/core/sync/queued_operation.h"

#include <QUrl>

#include <algorithm>

namespace core::sync {

namespace {

std::optional<QString> textMember(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return toolkit::json::toQString(it->get_ref<const std::string &>());
}

} // namespace

Json QueuedOperation::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["type"] = type;
    json["endpoint"] = endpoint;
    json["method"] = method;
    // Anything but an object is stored as null, which fromJson in turn reads as no data.
    json["data"] = data.is_object() ? data : Json(nullptr);
    json["createdAt"] = createdAt.toLocal().toIso8601();
    json["retryCount"] = retryCount;
    json["versionRestamped"] = versionRestamped;
    return json;
}

// The five texts are required, and the first one missing or of another type ends the reading with
// its name in `error`. The remaining members are optional: if absent or of the wrong type they
// keep their defaults of no data, 0 retries and not re-stamped. `error` may be null and is left
// alone on success.
std::optional<QueuedOperation> QueuedOperation::fromJson(const Json &json, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<QueuedOperation> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!json.is_object())
        return fail(QStringLiteral("not an object but %1").arg(toolkit::json::typeName(json)));
    QueuedOperation op;
    struct Text {
        const char *key;
        QString *into;
    };
    QString createdAt;
    for (const Text &t : {Text{"id", &op.id}, Text{"type", &op.type},
                          Text{"endpoint", &op.endpoint}, Text{"method", &op.method},
                          Text{"createdAt", &createdAt}}) {
        auto value = textMember(json, t.key);
        if (!value)
            return fail(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(t.key)));
        *t.into = *value;
    }
    // A date that cannot be read rejects the entry, because its age could not be judged when the
    // queue is loaded.
    const auto created = toolkit::time::Timestamp::parse(createdAt);
    if (!created)
        return fail(QStringLiteral("\"createdAt\" is not a date-time: ") + createdAt);
    // Kept as local wall time, the form it is written in.
    op.createdAt = created->toLocal();
    if (const auto it = json.find("data"); it != json.end() && it->is_object())
        op.data = *it;
    if (const auto it = json.find("retryCount"); it != json.end() && it->is_number_integer()) {
        // The replay never counts past 3; anything else is a damaged entry read as its bound.
        const auto count = it->get<std::int64_t>();
        op.retryCount = int(std::clamp<std::int64_t>(count, 0, 3));
    }
    if (const auto it = json.find("versionRestamped"); it != json.end() && it->is_boolean())
        op.versionRestamped = it->get<bool>();
    return op;
}

QString pathBeforeQuery(const QString &path)
{
    const qsizetype q = path.indexOf(u'?');
    return q < 0 ? path : path.left(q);
}

// For a queued POST to "/tasks" with id "a1" the item is "/tasks/a1", so a request to
// "/tasks/a1/notes" matches and "/tasks/b2" does not. A create without a text id is compared by
// its list path, and then matches every path below that list. The method is compared as stored, so
// it must be upper case.
bool writesSameItem(const QueuedOperation &queued, const QString &path)
{
    // A create names its item by the id it carries, not by the list it posts to.
    QString item = queued.endpoint;
    if (queued.method == u"POST" && queued.data.is_object()) {
        const auto id = queued.data.find("id");
        if (id != queued.data.end() && id->is_string())
            item += u'/' + QString::fromStdString(id->get<std::string>());
    }
    return matchesPathPrefix(pathBeforeQuery(path), {item});
}

QString queuedOperationType(const QString &method, const QString &path)
{
    QString rest = pathBeforeQuery(path);
    // With the slash left in, the first section of "/tasks/1" would be empty and the type would
    // lose its name.
    if (rest.startsWith(u'/'))
        rest.remove(0, 1);
    const QString segment = rest.section(u'/', 0, 0);
    const QString upper = method.toUpper();
    if (upper == u"POST")
        return QStringLiteral("create_") + segment;
    if (upper == u"PUT")
        return QStringLiteral("update_") + segment;
    if (upper == u"DELETE")
        return QStringLiteral("delete_") + segment;
    if (upper == u"PATCH")
        return QStringLiteral("patch_") + segment;
    return method.toLower() + u'_' + segment;
}

// An absolute URL is cut down to its path as well, so it compares with the prefixes like a
// relative one.
QString requestPathOf(const QString &path)
{
    const QUrl url(path);
    if (url.isValid())
        return url.path();
    return pathBeforeQuery(path);
}

bool matchesPathPrefix(const QString &path, const QStringList &prefixes)
{
    const QString p = requestPathOf(path);
    for (const QString &prefix : prefixes) {
        // The character after the prefix has to be a slash; a plain startsWith would also catch
        // longer names that merely begin alike.
        if (p == prefix || (p.startsWith(prefix) && p.mid(prefix.size(), 1) == u"/"))
            return true;
    }
    return false;
}

// Each entry covers everything below it too, so adding a short prefix exempts a whole subtree.
// "/users/me/email" leaves writes to "/users/me" itself queueable. The list is built once and the
// returned reference stays valid.
const QStringList &offlineQueueExemptPrefixes()
{
    static const QStringList prefixes = {
        QStringLiteral("/auth/login"),
        QStringLiteral("/auth/register"),
        QStringLiteral("/auth/refresh"),
        QStringLiteral("/auth/logout"),
        QStringLiteral("/auth/forgot-password"),
        QStringLiteral("/auth/google"),
        QStringLiteral("/health"),
        QStringLiteral("/chat"),
        QStringLiteral("/attachments"),
        QStringLiteral("/users/me/import"),
        QStringLiteral("/graph/clicks/batch"),
        QStringLiteral("/graph/relationships"),
        QStringLiteral("/imports"),
        // Their bodies carry passwords, which must never rest on disk in the queue file.
        QStringLiteral("/users/me/password"),
        QStringLiteral("/users/me/email"),
    };
    return prefixes;
}

bool isOfflineQueueable(const QString &method, const QString &path, bool neverOfflineQueue)
{
    const QString upper = method.toUpper();
    if (upper != u"POST" && upper != u"PUT" && upper != u"DELETE" && upper != u"PATCH")
        return false;
    if (neverOfflineQueue)
        return false;
    return !matchesPathPrefix(path, offlineQueueExemptPrefixes());
}

// Text that is not a JSON list is discarded as a whole. Within a list, each element ends up kept,
// expired or counted as unreadable, and the order of the stored queue is preserved in both lists.
DecodedQueue decodeOfflineQueue(const QByteArray &text, const toolkit::time::Timestamp &now)
{
    DecodedQueue result;
    QString parseError;
    const auto json = toolkit::json::tryParse(text, &parseError);
    if (!json) {
        result.discarded = true;
        result.error = QStringLiteral("not JSON: ") + parseError;
        return result;
    }
    if (!json->is_array()) {
        result.discarded = true;
        result.error = QStringLiteral("not a list but ") + toolkit::json::typeName(*json);
        return result;
    }
    int index = 0;
    for (const auto &element : *json) {
        QString why;
        auto op = QueuedOperation::fromJson(element, &why);
        if (!op) {
            ++result.unreadable;
            // Only the first unreadable entry is described; `unreadable` tells how many there
            // were.
            if (result.error.isEmpty())
                result.error = QStringLiteral("entry %1: %2").arg(index).arg(why);
        } else if (op->createdAt.microsecondsUntil(now) > kMaxQueuedAgeMicros) {
            // At exactly seven days the age is 604,800,000,000 microseconds, one more than the
            // limit, so the entry has expired; one microsecond younger and it is kept.
            result.expired.push_back(std::move(*op));
        } else {
            result.kept.push_back(std::move(*op));
        }
        // Counts unreadable elements as well, so the number in the error is the zero-based
        // position in the stored list.
        ++index;
    }
    return result;
}

QByteArray encodeOfflineQueue(const QList<QueuedOperation> &operations)
{
    Json list = Json::array();
    for (const auto &op : operations)
        list.push_back(op.toJson());
    return toolkit::json::dumpBytes(list);
}

} // namespace core::sync
