/*
 * Turns the JSON text of a server event into one of three typed events: a reminder, a list of
 * entities to refresh or an available update. realtimeEventFromData parses the text and logs what
 * is not a JSON object; realtimeEventFromJson then picks the reader by "type". Unknown types and
 * events lacking a required member yield none without a log line.
 */
#include "app/core/sync/realtime_event.h"

#include "toolkit/log/log.h"

namespace core::sync {

namespace {

using toolkit::json::Json;

std::optional<QString> text(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return toolkit::json::toQString(it->get_ref<const std::string &>());
}

// Type, id and a readable time are required, since reminderKey is built from them. A missing title
// or body becomes an empty text.
std::optional<RealtimeEvent> reminderFrom(const Json &object)
{
    const auto entityType = text(object, "entity_type");
    const auto entityId = text(object, "entity_id");
    const auto fireAtText = text(object, "fire_at");
    if (!entityType || !entityId || !fireAtText)
        return std::nullopt;
    const auto fireAt = toolkit::time::Timestamp::parse(*fireAtText);
    if (!fireAt)
        return std::nullopt;
    return ReminderEvent{*entityType, *entityId, *fireAt, text(object, "title").value_or(QString()),
                         text(object, "body").value_or(QString())};
}

// A missing or malformed list still yields an event, with an empty set, so receivers must handle
// that case. Elements that are not texts are skipped.
SyncInvalidateEvent invalidationFrom(const Json &object)
{
    SyncInvalidateEvent event;
    const auto it = object.find("entities");
    if (it == object.end() || !it->is_array())
        return event;
    for (const auto &key : *it)
        if (key.is_string())
            event.entities.insert(toolkit::json::toQString(key.get_ref<const std::string &>()));
    return event;
}

} // namespace

std::optional<RealtimeEvent> realtimeEventFromJson(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto type = text(object, "type");
    if (!type)
        return std::nullopt;
    if (*type == u"reminder")
        return reminderFrom(object);
    if (*type == u"sync_invalidate")
        return invalidationFrom(object);
    if (*type == u"update_available") {
        if (auto platform = text(object, "platform"))
            return UpdateAvailableEvent{*platform};
        return std::nullopt;
    }
    return std::nullopt;
}

// The time is converted to UTC so that one instant gives one key: 10:00+02:00 and 08:00Z produce
// the same text.
QString reminderKey(const QString &entityType, const QString &entityId,
                    const toolkit::time::Timestamp &fireAt)
{
    return entityType + u':' + entityId + u'|' + fireAt.toUtc().toIso8601();
}

QString reminderKey(const ReminderEvent &event)
{
    return reminderKey(event.entityType, event.entityId, event.fireAt);
}

std::optional<RealtimeEvent> realtimeEventFromData(const QString &data)
{
    QString error;
    const auto json = toolkit::json::tryParse(data.toUtf8(), &error);
    if (!json) {
        appLog(QStringLiteral("[Realtime] SSE parse error: ") + error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        appLog(QStringLiteral("[Realtime] SSE parse error: expected an object, got ")
               + toolkit::json::typeName(*json));
        return std::nullopt;
    }
    return realtimeEventFromJson(*json);
}

} // namespace core::sync
