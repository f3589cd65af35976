#pragma once
// Deadline reminders as one record kept under three keys of the server's preference map and
// mirrored on the device as one JSON text; a change sends only the keys it changed.

#include "app/components/preferences/state/mirrored_setting.h"

#include <QList>
#include <QString>

namespace reminders {

struct TimeOfDay {
    int hour = 9;
    int minute = 0;
    friend bool operator==(const TimeOfDay &, const TimeOfDay &) = default;
};

// "7:5" is 7:05; each part clamped (hour 0..23, minute 0..59), a part without digits read as 0.
[[nodiscard]] TimeOfDay parseTimeOfDay(const QString &text);
// "07:05:00".
[[nodiscard]] QString formatTimeOfDayHms(TimeOfDay time);
// 0..7 only, the first of repeats, ascending, at most four.
[[nodiscard]] QList<qint64> normalizeDaysBefore(const QList<qint64> &days);

struct DeadlineReminderSettings {
    bool notify = true;
    TimeOfDay time;
    QList<qint64> daysBefore{0, 1};

    // Absent keys give their defaults; a value of the wrong type throws.
    [[nodiscard]] static DeadlineReminderSettings fromJson(const toolkit::json::Json &map);
    [[nodiscard]] toolkit::json::Json toJson() const;
    friend bool operator==(const DeadlineReminderSettings &, const DeadlineReminderSettings &) = default;
};

struct DeadlineReminderCodec {
    using Value = DeadlineReminderSettings;
    // A text that is not such a record logs "Mirror parse failed" and gives the fallback.
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback);
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value);
    static Value fromEntries(const toolkit::json::Json &map) { return Value::fromJson(map); }
    static toolkit::json::Json entriesOf(const Value &value) { return value.toJson(); }
};

struct DeadlineReminderSettingsRow {
    using Codec = DeadlineReminderCodec;
    static constexpr const char *kLocalKey = "notif_deadline_reminder_settings";
    static constexpr const char *kServerKey = "notify_deadline_reminders";
    static constexpr const char *kTag = "DeadlineReminderSettings";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static DeadlineReminderSettings defaultValue() { return {}; }
};

using DeadlineReminderSettingsNotifier = preferences::MirroredSetting<DeadlineReminderSettingsRow>;
extern const toolkit::state::NotifierUnit<DeadlineReminderSettingsNotifier> deadlineReminderSettingsProvider;

} // namespace reminders
