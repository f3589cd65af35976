/*
 * Carries out what the user does with a notification and holds the state of the push session.
 * attach hands the service two callbacks: a tap goes through openTarget and notificationRoute to
 * the navigate function, a button through handleAction to completeTask or snooze. Failures in
 * those paths are logged and go no further, since no caller waits for the result.
 * PushMessagingService stands apart from this: it moves between its states under a generation
 * number that lets a start step notice it has been overtaken.
 */
#include "app/features/reminders/state/notification_handler.h"

#include "app/core/services/mention_text.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace reminders {

namespace ts = toolkit::state;

namespace {

// One flag for the whole process, so that pushActive can be static and asked without a container.
bool g_pushActive = false;

QString failureOf(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error) + QLatin1Char('\n')
        + toolkit::async::stackOf(error, toolkit::async::captureStackTrace());
}

} // namespace

const ts::NotifierUnit<PushMessagingService> pushMessagingProvider(QStringLiteral("pushMessagingProvider"), ts::Life::Kept);
const ts::NotifierUnit<NotificationServiceNotifier> notificationServiceProvider(QStringLiteral("notificationServiceProvider"),
                                                                              ts::Life::Kept);

// An event opens the calendar as a whole, so its id is not used. An unknown kind is treated as a
// task.
QString pushMessageRoute(const QString &kind, const QString &id)
{
    if (kind == QLatin1String("habit"))
        return QStringLiteral("/habits/") + id;
    if (kind == QLatin1String("event"))
        return QStringLiteral("/calendar");
    return QStringLiteral("/tasks/") + id;
}

QString notificationRoute(const QString &payload)
{
    // The search starts at index 1, so a leading colon is not taken for an empty kind. "habit:7"
    // gives "/habits/7", "abc" gives "/tasks/abc", and in "habit:a:b" only the first colon splits,
    // leaving the id "a:b".
    const qsizetype colon = payload.indexOf(QLatin1Char(':'), 1);
    if (colon < 0)
        return QStringLiteral("/tasks/") + payload;
    return pushMessageRoute(payload.left(colon), payload.mid(colon + 1));
}

NotificationHandler::NotificationHandler(ts::Container &container, desktop::NotificationService &service, Navigate navigate)
    : m_container(container), m_service(service), m_navigate(std::move(navigate))
{
}

// The service keeps these callbacks and may hold them longer than this handler lives. Each one
// therefore carries a guard and checks it before touching `this`.
void NotificationHandler::attach()
{
    const auto guard = m_lifetime.guard();
    m_service.setHandlers(
        [this, guard](const desktop::NotificationResponse &response) {
            if (guard)
                openTarget(response);
        },
        [this, guard](const desktop::NotificationResponse &response) {
            // The callback cannot wait, so the action runs detached under a name for the log.
            if (guard)
                toolkit::async::runDetached(handleAction(response), QStringLiteral("NotificationHandler: action"));
        });
}

// The response is taken by value because the coroutine goes on after the callback that lent it has
// returned. An action without a bar works on the payload as its id; an action name not listed
// below does nothing.
QCoro::Task<> NotificationHandler::handleAction(desktop::NotificationResponse response)
{
    QString action = response.actionId;
    QString id = response.payload;
    // Only the first bar separates: a task id may hold one itself.
    if (const qsizetype bar = action.indexOf(QLatin1Char('|')); bar >= 0) {
        // The id is cut out before `action` is shortened, as both come from the same text.
        // "SNOOZE_15_MIN|a|b" gives the id "a|b" and the action "SNOOZE_15_MIN".
        id = action.mid(bar + 1);
        action = action.left(bar);
    }
    if (id.isEmpty())
        co_return;
    if (action == QLatin1String("COMPLETE_TASK")) {
        co_await completeTask(id);
    } else if (action == QLatin1String("SNOOZE_15_MIN")) {
        co_await snooze(id, std::chrono::minutes(15));
    } else if (action == QLatin1String("SNOOZE_30_MIN")) {
        co_await snooze(id, std::chrono::minutes(30));
    } else if (action == QLatin1String("SNOOZE_1_HOUR")) {
        co_await snooze(id, std::chrono::minutes(60));
    }
}

QCoro::Task<> NotificationHandler::completeTask(QString taskId)
{
    try {
        QCoro::Task<> completing = m_container.notifier(tasks::taskMutationsProvider).completeTask(taskId);
        co_await std::move(completing);
    } catch (...) {
        appLog(QStringLiteral("NotificationHandler: complete action failed (") + taskId + QStringLiteral("): ")
               + failureOf(std::current_exception()));
    }
}

// Looks the task up in the loaded list, so the new reminder carries its present title and
// description, not those of the notification that was clicked. If the task is not found there,
// nothing is scheduled.
QCoro::Task<> NotificationHandler::snooze(QString taskId, std::chrono::minutes delay)
{
    try {
        // Holds a copy of the task, independent of the list it was found in.
        std::optional<models::Task> found;
        const auto listed = m_container.read(tasks::tasksProvider);
        if (const QList<models::Task> *list = listed.valueOrNull())
            for (const models::Task &task : *list)
                if (task.id == taskId)
                    found = task;
        if (!found) {
            appLog(QStringLiteral("NotificationHandler: snooze skipped, task ") + taskId + QStringLiteral(" no longer exists"));
            co_return;
        }
        // An empty description is passed on as no body at all, so the service can tell the two
        // cases apart.
        const std::optional<QString> body =
            found->description && !found->description->isEmpty()
                ? std::optional<QString>(services::mentionLinksToPlainText(*found->description))
                : std::nullopt;
        QCoro::Task<> scheduling = m_service.rescheduleTaskReminder(taskId, services::mentionPlainText(found->title), body,
                                                                    std::chrono::duration_cast<std::chrono::seconds>(delay));
        co_await std::move(scheduling);
    } catch (...) {
        appLog(QStringLiteral("NotificationHandler: snooze action failed (") + taskId + QStringLiteral("): ")
               + failureOf(std::current_exception()));
    }
}

// An empty payload names no item, so the tap opens nothing. Exceptions stop here because the call
// comes straight from the service's callback.
void NotificationHandler::openTarget(const desktop::NotificationResponse &response)
{
    if (response.payload.isEmpty())
        return;
    try {
        if (m_navigate)
            m_navigate(notificationRoute(response.payload), response.activationToken);
    } catch (...) {
        appLog(QStringLiteral("NotificationHandler: tap navigation failed (") + response.payload + QStringLiteral("): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

// The wish is stored before start runs, since start returns at once while m_enabled is false.
void PushMessagingService::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (enabled)
        toolkit::async::runDetached(start(), QStringLiteral("[PushMessaging] start"));
    else
        setStatus(PushStatus::none);
}

// Going back to none raises the generation, so a start step still under way finds its number
// outdated and leaves the state alone.
void PushMessagingService::setStatus(PushStatus status)
{
    if (status == PushStatus::none)
        ++m_generation;
    g_pushActive = false;
    setState(status);
}

// Runs only from none, so a second call while pending does nothing. From generation 0, this sets 1
// and remembers it; the check below still finds 1, and setStatus(none) then raises it to 2.
QCoro::Task<> PushMessagingService::start()
{
    if (state() != PushStatus::none || !m_enabled)
        co_return;
    ++m_generation;
    const int mine = m_generation;
    setState(PushStatus::pending);
    // This desktop has no push platform: the start step ends at once without a session.
    const PushStatus result = PushStatus::none;
    if (m_generation == mine)
        setStatus(result);
    co_return;
}

bool PushMessagingService::pushActive()
{
    return g_pushActive;
}

} // namespace reminders
