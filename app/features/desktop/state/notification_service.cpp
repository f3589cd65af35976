/*
 * Sends notifications to the desktop's notification plug-in over one channel and receives clicks,
 * wake-ups and availability changes over another. start opens the plug-in, then builds and loads
 * the schedule; until that has succeeded, scheduling and cancelling calls return without touching
 * a schedule. Reminders are stored with a payload naming what they belong to, and cancelling finds
 * them by payload or by id. When an entry comes due, the schedule calls fire, which shows it and
 * tells the listeners. Two small adapters at the end offer the service through the permission and
 * task-reminder interfaces.
 */
#include "app/features/desktop/state/notification_service.h"
#include "app/features/tasks/tasks_module.h"
#include "plugins/notifications/notifications_channel.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_result.h"
#include "toolkit/log/log.h"

#include <QStandardPaths>

namespace desktop {

using tasks::notificationIdOf;
using toolkit::engine::EncodableList;
using toolkit::engine::EncodableMap;
using toolkit::engine::EncodableValue;
using toolkit::engine::MethodCall;
using toolkit::engine::MethodResult;
using toolkit::time::Timestamp;

namespace {

constexpr int kSnoozeOffsets[] = {0, 15, 30, 60, 1440};

QString describe(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error);
}

// Each key carries the task's id after the bar, as in COMPLETE_TASK|42, so the key alone tells the
// action handler which task was meant.
QList<std::pair<QString, QString>> taskButtons(const QString &taskId)
{
    return {{QStringLiteral("COMPLETE_TASK|") + taskId, QStringLiteral("✓ Complete")},
            {QStringLiteral("SNOOZE_15_MIN|") + taskId, QStringLiteral("Snooze 15m")},
            {QStringLiteral("SNOOZE_1_HOUR|") + taskId, QStringLiteral("Snooze 1h")}};
}

// A task's payload is its bare id, so it is recognised by having neither of the prefixes that
// habit and event reminders add.
bool isTaskPayload(const QString &payload)
{
    return !payload.startsWith(QLatin1String("habit:")) && !payload.startsWith(QLatin1String("event:"));
}

} // namespace

// Builds a key in the shape task:42|time. The time is turned to UTC so that the same moment
// written in two time zones yields the same key. cancelReminder depends on the kind, colon, id and
// bar standing first, in this order.
QString reminderKey(const QString &kind, const QString &id, const Timestamp &time)
{
    return kind + QLatin1Char(':') + id + QLatin1Char('|') + time.toUtc().toIso8601();
}

NotificationService::NotificationService(toolkit::engine::BinaryMessenger *messenger, QString dataFolder)
    : m_channel(messenger, QString::fromLatin1(plugins::notifications::kChannel)),
      m_events(messenger, QString::fromLatin1(plugins::notifications::kEventChannel)),
      m_dataFolder(dataFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                        : std::move(dataFolder))
{
    m_events.setMethodCallHandler([this](const MethodCall &call, MethodResult result) {
        const EncodableMap &map = call.arguments.toMap();
        // A missing argument reads as empty text, so an onResponse without an actionId is taken as
        // a plain click.
        const auto text = [&map](const char *key) {
            const auto it = map.find(EncodableValue(key));
            return it == map.end() ? QString() : it->second.toString();
        };
        if (call.method == QLatin1String("onResponse")) {
            respond(NotificationResponse{text("actionId"), text("payload"), text("activationToken")});
        } else if (call.method == QLatin1String("onWake")) {
            wake();
        } else if (call.method == QLatin1String("onAvailability")) {
            const auto it = map.find(EncodableValue("available"));
            // A call without the flag counts as unreachable. The value is stored before the
            // listener runs, so a listener that asks for permissionState gets the new answer.
            m_reachable = it != map.end() && it->second.toBool();
            if (m_reachabilityListener)
                m_reachabilityListener(m_reachable);
        }
        result.success();
    });
}

NotificationService::~NotificationService() = default;

QCoro::Task<> NotificationService::start()
{
    if (m_initialized)
        co_return;
    // Set before the first wait, so a second call made meanwhile returns at once and does not
    // build a second schedule. It stays set after a failure, so calling start again does not
    // retry.
    m_initialized = true;
    try {
        EncodableValue settings = EncodableMap{{EncodableValue("appName"), EncodableValue("Varnoset")},
                                               {EncodableValue("icon"), EncodableValue(m_iconPath)}};
        QString method = QStringLiteral("initialize");
        const EncodableValue answer = co_await m_channel.invokeMethod(std::move(method), std::move(settings));
        const auto it = answer.toMap().find(EncodableValue("available"));
        m_reachable = it != answer.toMap().end() && it->second.toBool();
        // The flag and the schedule must both be in place before load, because load fires overdue
        // entries right away and a listener told of one may schedule or cancel.
        m_hasPlugin = true;
        m_schedule = std::make_unique<LocalNotificationSchedule>(
            m_dataFolder, [this](const ScheduledNotification &entry) { fire(entry); });
        m_schedule->load();
    } catch (...) {
        // The failure ends here as a log line. With m_hasPlugin false, later scheduling calls
        // return early and permissionState reports unavailable.
        appLog(QStringLiteral("NotificationService: initialization failed: ") + describe(std::current_exception()));
        m_hasPlugin = false;
    }
}

void NotificationService::setHandlers(Handler tap, Handler action)
{
    m_tap = std::move(tap);
    m_action = std::move(action);
}

void NotificationService::respond(const NotificationResponse &response)
{
    // An empty action id means the notification itself was clicked and not one of its buttons.
    // With no handler set, the response is dropped.
    const Handler &handler = response.actionId.isEmpty() ? m_tap : m_action;
    if (handler)
        handler(response);
}

void NotificationService::fire(const ScheduledNotification &entry)
{
    EncodableList actions;
    for (const auto &[key, label] : entry.buttons)
        actions.emplace_back(EncodableList{EncodableValue(key), EncodableValue(label)});
    // The answer is not waited for: the listeners below are told whether or not the entry could be
    // shown, and a failure is only logged.
    m_channel.invokeMethod(QStringLiteral("show"),
                           EncodableMap{{EncodableValue("id"), EncodableValue(entry.id)},
                                        {EncodableValue("title"), EncodableValue(entry.title)},
                                        {EncodableValue("body"), EncodableValue(entry.body)},
                                        {EncodableValue("payload"), EncodableValue(entry.payload)},
                                        {EncodableValue("actions"), EncodableValue(std::move(actions))}},
                           [title = entry.title](const toolkit::engine::MethodResponse &response) {
                               if (response.status != toolkit::engine::MethodResponse::Status::Success)
                                   appLog(QStringLiteral("NotificationService: failed to show notification: ")
                                          + response.errorMessage);
                           });
    std::erase_if(m_firedListeners, [](const std::weak_ptr<FiredListener> &held) { return held.expired(); });
    // Locked first: a listener may drop its own handle or another's while it is told.
    std::vector<std::shared_ptr<FiredListener>> listeners;
    for (const std::weak_ptr<FiredListener> &held : m_firedListeners)
        if (std::shared_ptr<FiredListener> listener = held.lock())
            listeners.push_back(std::move(listener));
    // The strong pointers last for the whole round, so a listener whose handle is dropped midway
    // is still told this time.
    for (const std::shared_ptr<FiredListener> &listener : listeners)
        (*listener)(entry);
}

// The service keeps only a weak pointer, so the returned handle is the subscription: the caller
// must hold on to it, and letting it go ends the calls.
std::shared_ptr<NotificationService::FiredListener> NotificationService::listenFired(FiredListener listener)
{
    auto held = std::make_shared<FiredListener>(std::move(listener));
    m_firedListeners.push_back(held);
    return held;
}

// Shows at once and bypasses the schedule, so nothing is stored and the fired listeners are not
// told.
QCoro::Task<> NotificationService::show(QString title, QString body, QString idKey, QString payload)
{
    if (!m_hasPlugin)
        co_return;
    try {
        QString method = QStringLiteral("show");
        co_await m_channel.invokeMethod(std::move(method),
                                        EncodableMap{{EncodableValue("id"), EncodableValue(notificationIdOf(idKey))},
                                                     {EncodableValue("title"), EncodableValue(title)},
                                                     {EncodableValue("body"), EncodableValue(body)},
                                                     {EncodableValue("payload"), EncodableValue(payload)},
                                                     {EncodableValue("actions"), EncodableValue(EncodableList{})}});
    } catch (...) {
        appLog(QStringLiteral("NotificationService: failed to show notification: ") + describe(std::current_exception()));
    }
}

void NotificationService::add(ScheduledNotification entry)
{
    // Needs the schedule that start builds, so callers check m_hasPlugin first.
    m_schedule->add(std::move(entry));
}

QCoro::Task<> NotificationService::scheduleTaskReminder(QString title, std::optional<QString> body, Timestamp time,
                                                        QString taskId, std::optional<int> id)
{
    // A time already past is skipped without a log line; a time equal to now is accepted and fires
    // when the timer next runs.
    if (!m_hasPlugin || time.isBefore(toolkit::time::clock().now()))
        co_return;
    // The id decides what is replaced. Several reminders for one task need ids of their own;
    // without one, the id derived from the task id is used and a later reminder takes the earlier
    // one's place.
    add(ScheduledNotification{id.value_or(notificationIdOf(taskId)), time, title,
                              body.value_or(QString::fromLatin1(kTaskDefaultBody)), taskId, ScheduledKind::task,
                              taskButtons(taskId)});
    m_scheduledTaskKeys.insert(reminderKey(QStringLiteral("task"), taskId, time));
}

QCoro::Task<> NotificationService::scheduleHabitReminder(QString title, QString habitId, Timestamp time, int id)
{
    if (!m_hasPlugin || time.isBefore(toolkit::time::clock().now()))
        co_return;
    // The caller must supply the id, and it has to differ from those of tasks and events as well:
    // the schedule compares ids only, so an equal one replaces an entry of another kind.
    add(ScheduledNotification{id, time, title, QString::fromLatin1(kHabitBody), QStringLiteral("habit:") + habitId,
                              ScheduledKind::habit, {}});
}

QCoro::Task<> NotificationService::scheduleEventReminder(QString title, QString body, QString eventId, Timestamp time,
                                                         int id)
{
    if (!m_hasPlugin || time.isBefore(toolkit::time::clock().now()))
        co_return;
    // cancelEventReminders looks for this prefix; without it the payload would pass for a task's.
    add(ScheduledNotification{id, time, title, body, QStringLiteral("event:") + eventId, ScheduledKind::event, {}});
}

QCoro::Task<> NotificationService::rescheduleTaskReminder(QString taskId, QString title, std::optional<QString> body,
                                                          std::chrono::seconds delay)
{
    if (!m_hasPlugin)
        co_return;
    // All waiting reminders of the task go first, an earlier snooze included, so a single one
    // remains.
    QCoro::Task<> cancelling = cancelReminder(taskId);
    co_await std::move(cancelling);
    // Counted from now and not from the old time: 900 seconds asked for at 10:00 gives 10:15. The
    // snooze kind below lets the entry survive cancelTaskReminders.
    const Timestamp at = toolkit::time::clock().now().addSeconds(delay.count());
    add(ScheduledNotification{notificationIdOf(taskId), at, title,
                              body.value_or(QString::fromLatin1(kTaskDefaultBody)), taskId, ScheduledKind::snooze,
                              taskButtons(taskId)});
}

QCoro::Task<> NotificationService::cancelWhere(std::function<bool(const QString &payload)> test)
{
    if (!m_hasPlugin)
        co_return;
    m_schedule->removeIf([&test](const ScheduledNotification &e) { return test(e.payload); });
}

QCoro::Task<> NotificationService::cancelTaskReminders()
{
    if (!m_hasPlugin)
        co_return;
    // Snoozed reminders have a kind of their own and stay.
    m_schedule->removeIf(
        [](const ScheduledNotification &e) { return e.kind == ScheduledKind::task && isTaskPayload(e.payload); });
    m_scheduledTaskKeys.clear();
}

QCoro::Task<> NotificationService::cancelHabitReminders()
{
    QCoro::Task<> cancelling = cancelWhere([](const QString &payload) { return payload.startsWith(QLatin1String("habit:")); });
    co_await std::move(cancelling);
}

QCoro::Task<> NotificationService::cancelEventReminders()
{
    QCoro::Task<> cancelling = cancelWhere([](const QString &payload) { return payload.startsWith(QLatin1String("event:")); });
    co_await std::move(cancelling);
}

QCoro::Task<> NotificationService::cancelForSignOut()
{
    QCoro::Task<> cancelling = cancelWhere([](const QString &) { return true; });
    co_await std::move(cancelling);
    // Runs even without a plug-in: cancelWhere then returns early, but the keys are still
    // forgotten.
    m_scheduledTaskKeys.clear();
}

QCoro::Task<> NotificationService::cancelId(int id)
{
    if (!m_hasPlugin)
        co_return;
    m_schedule->removeId(id);
}

QCoro::Task<> NotificationService::cancelReminder(QString taskId)
{
    if (!m_hasPlugin)
        co_return;
    // By payload rather than by the ids of the usual offsets: a reminder at any offset goes.
    m_schedule->removeIf([&taskId](const ScheduledNotification &e) {
        return (e.kind == ScheduledKind::task || e.kind == ScheduledKind::snooze) && e.payload == taskId;
    });
    // The closing bar keeps ids apart: for task 4 the prefix is task:4| and does not match a key
    // that begins with task:42|.
    const QString prefix = QStringLiteral("task:") + taskId + QLatin1Char('|');
    m_scheduledTaskKeys.removeIf([&prefix](const QString &key) { return key.startsWith(prefix); });
}

QList<PendingNotification> NotificationService::pendingNotificationRequests() const
{
    QList<PendingNotification> pending;
    if (m_schedule)
        for (const ScheduledNotification &e : m_schedule->pending())
            pending.push_back({e.id, e.payload});
    return pending;
}

NotificationPermissionStatus NotificationService::permissionState() const
{
    // Needs both a plug-in that started and a server last reported as available. The second can
    // change at run time through onAvailability.
    return m_hasPlugin && m_reachable ? NotificationPermissionStatus::granted : NotificationPermissionStatus::unavailable;
}

// Called after a suspend, so overdue entries are handled now and not when the timer next runs out.
// Before start has built the schedule there is nothing to do.
void NotificationService::wake()
{
    if (m_schedule)
        m_schedule->catchUp();
}

bool NotificationService::permissionDenied() const
{
    // Nobody refuses notifications on this desktop; an absent server is not a refusal, and
    // reminders stay scheduled for when one answers.
    return permissionState() == NotificationPermissionStatus::denied;
}

QCoro::Task<bool> NotificationService::requestPermission()
{
    co_return isInitialized();
}

const toolkit::state::NotifierUnit<NotificationPermissionsNotifier> notificationPermissionsProvider(
    QStringLiteral("notificationPermissionsProvider"), toolkit::state::Life::Kept);

namespace {

class ServicePermissions final : public NotificationPermissions {
public:
    // Holds a plain reference, so the service must outlive this object and every shared pointer to
    // it.
    explicit ServicePermissions(NotificationService &service) : m_service(service) {}
    NotificationPermissionStatus readNotificationPermission() const override { return m_service.permissionState(); }
    bool notificationsInitialized() const override
    {
        return m_service.isInitialized() && m_service.serverReachable();
    }
    // Repeats the flags already held and sends no new question to the plug-in.
    QCoro::Task<bool> recheck() override { co_return notificationsInitialized(); }

private:
    NotificationService &m_service;
};

} // namespace

std::shared_ptr<NotificationPermissions> permissionsOf(NotificationService &service)
{
    return std::make_shared<ServicePermissions>(service);
}

namespace {

// Lets the task feature use the service through its own interface. The service is not owned and
// must outlive the adapter.
class ServiceTaskReminders final : public tasks::TaskReminderService {
public:
    explicit ServiceTaskReminders(NotificationService &service) : m_service(service) {}
    QCoro::Task<> scheduleTaskReminder(tasks::TaskReminder reminder) override
    {
        // The reminder was taken by value, so it belongs to this coroutine and stays alive across
        // the wait.
        QCoro::Task<> scheduling = m_service.scheduleTaskReminder(reminder.title, reminder.body, reminder.fireAt,
                                                                  reminder.taskId, reminder.notificationId);
        co_await std::move(scheduling);
    }
    QCoro::Task<> cancelReminder(QString taskId) override
    {
        QCoro::Task<> cancelling = m_service.cancelReminder(std::move(taskId));
        co_await std::move(cancelling);
    }
    bool permissionDenied() const override { return m_service.permissionDenied(); }
    QCoro::Task<bool> requestPermission() override
    {
        QCoro::Task<bool> asking = m_service.requestPermission();
        co_return co_await std::move(asking);
    }

private:
    NotificationService &m_service;
};

} // namespace

std::shared_ptr<tasks::TaskReminderService> taskRemindersOf(NotificationService &service)
{
    return std::make_shared<ServiceTaskReminders>(service);
}

} // namespace desktop
