#pragma once
// What task writes need of the notification service: schedule one reminder, cancel all of a
// task's reminders, and the permission. Until a service is plugged in, nothing is scheduled.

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

// The same id for scheduling and cancelling: a stable hash of task id, "_" and the offset.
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

class BoolSetting final : public toolkit::state::Notifier<bool> {
public:
    void set(bool value) { setState(value); }

protected:
    bool build() override { return true; }
};

// The user's default reminder offsets: the device's mirror "notif_default_reminder_offsets"
// at once (one reminder at the due time, [0], when there is none), then the server's
// "default_reminder_offsets" whenever the window becomes signed in.
class OffsetsSetting final : public toolkit::state::Notifier<QList<qint64>> {
public:
    static constexpr const char *kMirrorKey = "notif_default_reminder_offsets";
    static constexpr const char *kServerKey = "default_reminder_offsets";

    // Reads the server's value into the state and the mirror; never throws.
    QCoro::Task<> load();
    // Applies, mirrors and sends the value; a refusal puts the previous value back and offers
    // Retry. Never throws.
    QCoro::Task<> set(QList<qint64> value);

protected:
    QList<qint64> build() override;

private:
    void writeMirror(const QList<qint64> &value);
};

// The server's value read as the setting reads it: each number truncated; anything but a list
// gives [0]; an element that is not a number throws.
[[nodiscard]] QList<qint64> defaultReminderOffsetsFromServer(const toolkit::json::Json *value);

extern const toolkit::state::NotifierUnit<TaskReminderServiceNotifier> taskReminderServiceProvider;
// Whether task reminders are on (on unless switched off).
extern const toolkit::state::NotifierUnit<BoolSetting> taskReminderNotificationsProvider;
// Minutes before the due time for tasks without their own offsets.
extern const toolkit::state::NotifierUnit<OffsetsSetting> defaultReminderOffsetsProvider;

} // namespace tasks
