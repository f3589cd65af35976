#pragma once
// The events the server pushes on its realtime stream, read from one frame's JSON object.

#include "toolkit/json/json.h"
#include "toolkit/time/timestamp.h"

#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace core::sync {

struct ReminderEvent {
    QString entityType;
    QString entityId;
    toolkit::time::Timestamp fireAt;
    QString title; // empty when absent
    QString body;  // empty when absent
    friend bool operator==(const ReminderEvent &, const ReminderEvent &) = default;
};

struct SyncInvalidateEvent {
    // Change keys; empty means everything changed.
    QSet<QString> entities;
    friend bool operator==(const SyncInvalidateEvent &, const SyncInvalidateEvent &) = default;
};

struct UpdateAvailableEvent {
    QString platform;
    friend bool operator==(const UpdateAvailableEvent &, const UpdateAvailableEvent &) = default;
};

using RealtimeEvent = std::variant<ReminderEvent, SyncInvalidateEvent, UpdateAvailableEvent>;

// None for an unknown type or a reminder that lacks a required field.
[[nodiscard]] std::optional<RealtimeEvent> realtimeEventFromJson(const toolkit::json::Json &object);
// The event of one block's data (see SseParser); none for data that is not an event object,
// logged as "[Realtime] SSE parse error: ".
[[nodiscard]] std::optional<RealtimeEvent> realtimeEventFromData(const QString &data);

// Entity type + ":" + entity id + "|" + the fire time in UTC ISO 8601; the same key names local
// reminder notifications.
[[nodiscard]] QString reminderKey(const QString &entityType, const QString &entityId,
                                  const toolkit::time::Timestamp &fireAt);
[[nodiscard]] QString reminderKey(const ReminderEvent &event);

} // namespace core::sync
