#pragma once
// What task writes need of the notification service: schedule one reminder, cancel all of a
// task's reminders, and the permission. Until a service is plugged in, nothing is scheduled.

#include "app/components/preferences/state/mirrored_setting.h"
#include "toolkit/json/json.h"
#include "toolkit/state/state.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace tasks {

struct TaskReminder {
    int notificationId = 0;
    QString taskId;
    QString title;
    QString body;
    toolkit::time::Timestamp fireAt;
    friend bool operator==(const TaskReminder &, const TaskReminder &) = default;
};

class TaskReminderService {
public:
    virtual ~TaskReminderService() = default;
    virtual QCoro::Task<> scheduleTaskReminder(TaskReminder reminder) = 0;
    // Every pending reminder of the task, whatever its offset.
    virtual QCoro::Task<> cancelReminder(QString taskId) = 0;
    [[nodiscard]] virtual bool permissionDenied() const = 0;
    // Asks for permission where needed; true when reminders can fire.
    virtual QCoro::Task<bool> requestPermission() = 0;
};

// The stable notification id of a key text: the one hash every reminder's id comes from.
[[nodiscard]] int notificationIdOf(const QString &text);
// The same id for scheduling and cancelling: the id of task id, "_" and the offset.
[[nodiscard]] int reminderNotificationId(const QString &taskId, qint64 offsetMinutes);
// "Due now", "Due tomorrow", "Due in 1 hour 30 minutes".
[[nodiscard]] QString reminderOffsetLabel(qint64 offsetMinutes);

class TaskReminderServiceNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<TaskReminderService>> {
public:
    void use(std::shared_ptr<TaskReminderService> service) { setState(std::move(service)); }

protected:
    std::shared_ptr<TaskReminderService> build() override { return nullptr; }
};

// The default reminder offsets as the mirror keeps them (decimal texts) and the server sends
// them (numbers, each truncated).
struct OffsetsCodec {
    using Value = QList<qint64>;
    // A text that is not a whole number logs "Mirror parse failed" and gives the fallback.
    static Value readMirror(toolkit::prefs::PreferenceStore *store, const QString &key, const Value &fallback);
    static void writeMirror(toolkit::prefs::PreferenceStore &store, const QString &key, const Value &value);
    static Value fromServer(const toolkit::json::Json *value, const Value &fallback);
    static toolkit::json::Json toServer(const Value &value);
};

// Task reminders on or off; a change that stands runs the task pass, which cancels every task
// reminder while they are off.
struct TaskReminderNotificationsRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "notif_task_reminders";
    static constexpr const char *kServerKey = "notify_task_reminders";
    static constexpr const char *kTag = "TaskReminderNotifications";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static bool defaultValue() { return true; }
    static void accepted(const toolkit::state::Ref &ref, bool before, bool now);
};

// Minutes before the due time for tasks without their own offsets; one reminder at the due
// time, [0], when none is stored.
struct DefaultReminderOffsetsRow {
    using Codec = OffsetsCodec;
    static constexpr const char *kLocalKey = "notif_default_reminder_offsets";
    static constexpr const char *kServerKey = "default_reminder_offsets";
    static constexpr const char *kTag = "DefaultReminderOffsets";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::confirmed;
    static QList<qint64> defaultValue() { return {0}; }
    static void accepted(const toolkit::state::Ref &ref, const QList<qint64> &before, const QList<qint64> &now);
};

using TaskReminderNotificationsSetting = preferences::MirroredSetting<TaskReminderNotificationsRow>;
using OffsetsSetting = preferences::MirroredSetting<DefaultReminderOffsetsRow>;

// The server's value read as the setting reads it: each number truncated; anything but a list
// gives [0]; an element that is not a number throws.
[[nodiscard]] QList<qint64> defaultReminderOffsetsFromServer(const toolkit::json::Json *value);

extern const toolkit::state::NotifierUnit<TaskReminderServiceNotifier> taskReminderServiceProvider;
// Whether task reminders are on (on unless switched off).
extern const toolkit::state::NotifierUnit<TaskReminderNotificationsSetting> taskReminderNotificationsProvider;
// Minutes before the due time for tasks without their own offsets.
extern const toolkit::state::NotifierUnit<OffsetsSetting> defaultReminderOffsetsProvider;

} // namespace tasks
