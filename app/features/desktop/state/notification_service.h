#pragma once
// The one way to the desktop's notifications: shown now through the notifications plug-in, or
// kept in our own schedule until their time. Every operation is logged and swallowed on failure;
// before the service started, or after its start failed, each does nothing.

#include "app/features/desktop/state/local_notification_schedule.h"
#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/state/state.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tasks {
class TaskReminderService;
}

namespace desktop {

struct NotificationResponse {
    QString actionId;
    QString payload;
    // What lets the window the action opens come forward; empty when the server sent none.
    QString activationToken;
};

struct PendingNotification {
    int id = 0;
    QString payload;
};

enum class NotificationPermissionStatus { granted, denied, unavailable };

// "task:" + id + "|" + the instant in UTC with milliseconds.
[[nodiscard]] QString reminderKey(const QString &kind, const QString &id, const toolkit::time::Timestamp &time);

class NotificationService final {
public:
    using Handler = std::function<void(const NotificationResponse &)>;
    static constexpr char kTaskDefaultBody[] = "Click to view task";
    static constexpr char kHabitBody[] = "Time to check in";

    // `dataFolder` holds the schedule; empty: the platform's application data folder.
    explicit NotificationService(toolkit::engine::BinaryMessenger *messenger, QString dataFolder = {});
    ~NotificationService();

    // The file shown beside each notification; set before start.
    void setIconPath(QString path) { m_iconPath = std::move(path); }
    // Once; a failure leaves it initialised without a plug-in, inert for the process.
    QCoro::Task<> start();
    [[nodiscard]] bool isInitialized() const { return m_hasPlugin; }
    [[nodiscard]] bool hasPlugin() const { return m_hasPlugin; }
    [[nodiscard]] bool startAttempted() const { return m_initialized; }
    // A notification server answers on the session bus.
    [[nodiscard]] bool serverReachable() const { return m_reachable; }
    void onReachabilityChanged(std::function<void(bool)> listener) { m_reachabilityListener = std::move(listener); }
    void setHandlers(Handler tap, Handler action);
    using FiredListener = std::function<void(const ScheduledNotification &)>;
    // Told after a scheduled notification was shown, for as long as the handle is kept; the
    // service holds it weakly, so either may go first.
    [[nodiscard]] std::shared_ptr<FiredListener> listenFired(FiredListener listener);

    QCoro::Task<> show(QString title, QString body, QString idKey = {}, QString payload = {});
    QCoro::Task<> scheduleTaskReminder(QString title, std::optional<QString> body, toolkit::time::Timestamp time,
                                       QString taskId, std::optional<int> id = std::nullopt);
    QCoro::Task<> scheduleHabitReminder(QString title, QString habitId, toolkit::time::Timestamp time, int id);
    QCoro::Task<> scheduleEventReminder(QString title, QString body, QString eventId, toolkit::time::Timestamp time,
                                        int id);
    // A snooze: the task's reminders go, one comes back after `delay`, kept apart from the task pass.
    QCoro::Task<> rescheduleTaskReminder(QString taskId, QString title, std::optional<QString> body,
                                         std::chrono::seconds delay);
    QCoro::Task<> cancelWhere(std::function<bool(const QString &payload)> test);
    // The task pass's reminders; snoozes, habit and event reminders stay.
    QCoro::Task<> cancelTaskReminders();
    QCoro::Task<> cancelHabitReminders();
    QCoro::Task<> cancelEventReminders();
    QCoro::Task<> cancelId(int id);
    // Sign-out: every reminder of the one who leaves goes, snoozes and event reminders too.
    QCoro::Task<> cancelForSignOut();
    [[nodiscard]] QList<PendingNotification> pendingNotificationRequests() const;
    [[nodiscard]] const QSet<QString> &scheduledTaskKeys() const { return m_scheduledTaskKeys; }
    [[nodiscard]] NotificationPermissionStatus permissionState() const;
    // This desktop has no notification settings page to open.
    [[nodiscard]] bool openSystemSettings() const { return false; }
    // After a suspend or a clock change.
    void wake();
    [[nodiscard]] LocalNotificationSchedule *schedule() { return m_schedule.get(); }

    // Every pending entry of the task, whatever its offset, its snooze too.
    QCoro::Task<> cancelReminder(QString taskId);
    [[nodiscard]] bool permissionDenied() const;
    QCoro::Task<bool> requestPermission();

private:
    void fire(const ScheduledNotification &entry);
    void add(ScheduledNotification entry);
    void respond(const NotificationResponse &response);

    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    QString m_dataFolder;
    QString m_iconPath;
    std::unique_ptr<LocalNotificationSchedule> m_schedule;
    QSet<QString> m_scheduledTaskKeys;
    Handler m_tap;
    Handler m_action;
    std::function<void(bool)> m_reachabilityListener;
    std::vector<std::weak_ptr<FiredListener>> m_firedListeners;
    bool m_initialized = false;
    bool m_hasPlugin = false;
    bool m_reachable = false;
};

// What screens read of the permission: usable only once the service started and a notification
// server answers.
class NotificationPermissions {
public:
    virtual ~NotificationPermissions() = default;
    [[nodiscard]] virtual NotificationPermissionStatus readNotificationPermission() const = 0;
    [[nodiscard]] virtual bool notificationsInitialized() const = 0;
    // Asks the desktop again; true when a notification server answers now.
    virtual QCoro::Task<bool> recheck() = 0;
};

class NotificationPermissionsNotifier final
    : public toolkit::state::Notifier<std::shared_ptr<NotificationPermissions>> {
public:
    void use(std::shared_ptr<NotificationPermissions> permissions) { setState(std::move(permissions)); }

protected:
    std::shared_ptr<NotificationPermissions> build() override { return nullptr; }
};

extern const toolkit::state::NotifierUnit<NotificationPermissionsNotifier> notificationPermissionsProvider;

// The permissions as the service answers them.
[[nodiscard]] std::shared_ptr<NotificationPermissions> permissionsOf(NotificationService &service);
// The service as the task mutations see it; it must outlive what it gives.
[[nodiscard]] std::shared_ptr<tasks::TaskReminderService> taskRemindersOf(NotificationService &service);

} // namespace desktop
