/*
 * Plans the local notifications for tasks, habits and calendar events, and alerts about overdue
 * tasks. The planning passes share one pattern: note the session in a PassContext, read the data,
 * cancel the old notifications of that kind, then schedule the soonest ones up to a cap. Each wait
 * may see a sign-out, another account or the end of this object, so a guard and current() are
 * checked before work goes on. Task and habit passes queue in runSerially; event passes and
 * overdue alerts run outside that queue. The overdue check drives itself with a timer and
 * remembers in the preferences what it has told.
 */
#include "app/features/reminders/state/reminder_passes.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/habits/habits_module.h"
#include "app/features/reminders/state/reminder_times.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"

#include <QTimer>

#include <algorithm>

namespace reminders {

namespace ts = toolkit::state;
using tasks::notificationIdOf;

const ts::NotifierUnit<OverdueTaskAlertsSetting> overdueTaskAlertsProvider(QStringLiteral("overdueTaskAlertsProvider"),
                                                                     ts::Life::Kept);
const ts::NotifierUnit<EventReminderNotificationsSetting> eventReminderNotificationsProvider(
    QStringLiteral("eventReminderNotificationsProvider"), ts::Life::Kept);
const ts::NotifierUnit<EventReminderOffsetSetting> eventReminderOffsetProvider(QStringLiteral("eventReminderOffsetProvider"),
                                                                   ts::Life::Kept);

namespace {

QString describe(const std::exception_ptr &error)
{
    return toolkit::async::describeException(error);
}

Timestamp now()
{
    return toolkit::time::clock().now();
}

} // namespace

// Works only on its arguments. With an offset of 10, an event at 09:00 gives 08:50; if `at` is
// already 08:50 the event is left out, because the time must lie strictly after it. Events without
// a start time of day have no dateTime and are skipped.
QList<EventReminderTime> eventReminderTimes(const QList<models::GoogleCalendarEvent> &events, qint64 offset,
                                            const Timestamp &at)
{
    QList<EventReminderTime> times;
    for (const models::GoogleCalendarEvent &event : events) {
        if (!event.start || !event.start->dateTime)
            continue;
        bool declined = false;
        // Only the user's own answer counts; another guest who declined does not silence the
        // reminder.
        for (const models::GoogleEventAttendee &attendee : event.attendees.value_or(QList<models::GoogleEventAttendee>()))
            declined = declined || (attendee.isSelf.value_or(false) && attendee.responseStatus == QStringLiteral("declined"));
        if (declined)
            continue;
        const std::optional<Timestamp> start = Timestamp::parse(*event.start->dateTime);
        if (!start)
            continue;
        const Timestamp time = start->addSeconds(-offset * 60);
        if (time.isAfter(at))
            times.push_back({event.id, event.summary.value_or(QString()).trimmed(), event.location.value_or(QString()), time});
    }
    // Sorted before the cut, so the cap drops the latest reminders. Equal times keep the order of
    // the input.
    std::stable_sort(times.begin(), times.end(),
                     [](const EventReminderTime &a, const EventReminderTime &b) { return a.time.isBefore(b.time); });
    if (times.size() > kEventReminderCap)
        times.resize(kEventReminderCap);
    return times;
}

// The service may be null: nothing is then listened to, and each pass checks for it before using
// it. The listeners and the timer capture `this`, and dispose ends them.
ReminderScheduler::ReminderScheduler(core::sync::ContainerAccess access, desktop::NotificationService *service,
                                     toolkit::prefs::PreferenceStore *prefs, ZoneSource zone, EventSource events)
    : m_access(std::move(access)), m_service(service), m_prefs(prefs), m_zone(std::move(zone)), m_events(std::move(events))
{
    if (m_service)
        m_fired = m_service->listenFired([this](const desktop::ScheduledNotification &entry) {
            if (entry.kind == desktop::ScheduledKind::habit)
                habitPassSoon();
        });
    // The habit plan depends on the current day, so a new day calls for a new plan even if no
    // reminder rang.
    if (ts::Container *container = m_access ? m_access() : nullptr)
        m_today = container->listen(services::todayAnchorProvider,
                                    [this](const toolkit::time::LocalDate *, const toolkit::time::LocalDate &) { habitPassSoon(); });
    // Overdue tasks are told soon after sign-in or a start, not only once something syncs.
    m_overdueTimer.start(kFirstOverduePass, [this] {
        toolkit::async::runDetached(runOverdueAlerts(), QStringLiteral("[Sync] overdue alerts"));
    });
}

ReminderScheduler::~ReminderScheduler() = default;

// Raising the generation outdates each PassContext handed out so far, so a pass that is waiting
// stops at its next current() check. The timers and listeners are ended so that they start no new
// pass.
void ReminderScheduler::dispose()
{
    ++m_generation;
    m_habitPassSoon.cancel();
    m_overdueTimer.cancel();
    m_today.cancel();
    m_fired.reset();
}

void ReminderScheduler::habitPassSoon()
{
    // A turn later: the entry that rang has left the schedule, so the pass plans the next one.
    m_habitPassSoon.start(std::chrono::microseconds(0), [this] {
        toolkit::async::runDetached(rescheduleAll(false), QStringLiteral("[Sync] habit reminders"));
    });
}

// A zone source given at construction wins. Without one, a timezone service that throws leaves the
// system zone, so planning can go on.
QTimeZone ReminderScheduler::zone() const
{
    if (m_zone)
        return m_zone();
    try {
        return services::TimezoneService::instance().location();
    } catch (...) {
        return QTimeZone::systemTimeZone();
    }
}

// Empty when there is no container or nobody is signed in. A missing owner becomes an empty text,
// so it can still be compared later.
std::optional<ReminderScheduler::PassContext> ReminderScheduler::passContext() const
{
    ts::Container *container = m_access ? m_access() : nullptr;
    if (!container || !container->read(core::sync::signedInProvider))
        return std::nullopt;
    return PassContext{m_generation, container->read(core::sync::cursorOwnerProvider).value_or(QString())};
}

// Builds a fresh context and compares it with the one taken at the start of the pass. Sign-out, a
// change of owner and dispose all make it false, and so does a failure while reading, as the pass
// then cannot know whose data it holds.
bool ReminderScheduler::current(const PassContext &context) const
{
    try {
        const std::optional<PassContext> now = passContext();
        return now && now->generation == context.generation && now->owner == context.owner;
    } catch (...) {
        return false;
    }
}

// Lets one job run at a time, in order of arrival. Without this, two passes could mix their cancel
// and schedule steps, and one would wipe what the other had just planned.
QCoro::Task<> ReminderScheduler::runSerially(std::function<QCoro::Task<>()> job)
{
    const auto guard = m_lifetime.guard();
    // A later caller parks a wake-up in the queue and sleeps. The zero timer resumes it in a turn
    // of its own, not inside the call of the job that is just finishing.
    if (m_chainBusy) {
        auto turn = std::make_shared<api::detail::Wake>();
        api::detail::WakeGuard turnGuard{turn};
        m_chainWaiting.push_back([turn] { QTimer::singleShot(0, [turn] { turn->fire(); }); });
        co_await turn;
        if (!guard)
            co_return;
    }
    m_chainBusy = true;
    // The failure is kept until the queue has moved on. If it left at once, m_chainBusy would stay
    // true and later callers would wait forever.
    std::exception_ptr failure;
    try {
        QCoro::Task<> running = job();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
        appLog(QStringLiteral("[Sync] reschedule failed: ") + describe(failure));
    }
    // The scheduler may have gone while the job waited; its members must not be touched then, and
    // the failure ends with the log line.
    if (!guard)
        co_return;
    m_chainBusy = false;
    if (!m_chainWaiting.empty()) {
        std::function<void()> next = std::move(m_chainWaiting.front());
        m_chainWaiting.pop_front();
        // Taken again on behalf of the job being woken. It resumes only in a later turn, and a
        // call arriving before that would otherwise find the queue idle and run alongside it.
        m_chainBusy = true;
        next();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ReminderScheduler::rescheduleTaskReminders()
{
    QCoro::Task<> running = runSerially([this] { return taskPass(); });
    co_await std::move(running);
}

QCoro::Task<> ReminderScheduler::rescheduleAll(bool force)
{
    QCoro::Task<> running = runSerially([this, force] { return habitPass(force); });
    co_await std::move(running);
}

// Replaces all task reminders with a new plan. Signed out or switched off, it only cancels; with
// no task list loaded it returns before the cancel, so the existing reminders stay.
QCoro::Task<> ReminderScheduler::taskPass()
{
    const auto guard = m_lifetime.guard();
    if (!m_service)
        co_return;
    const std::optional<PassContext> context = passContext();
    if (!context) {
        co_await m_service->cancelTaskReminders();
        co_return;
    }
    ts::Container *container = m_access();
    // The account's reminder settings come from the server once per sign-in before anything is
    // planned: a new device's mirror holds only the defaults (reminders on).
    if (m_settingsLoadedFor != context->owner) {
        QCoro::Task<> switchLoad = container->notifier(tasks::taskReminderNotificationsProvider).load();
        co_await std::move(switchLoad);
        if (!guard || !current(*context))
            co_return;
        // The container is asked for again after a wait instead of reusing the pointer from before
        // it.
        QCoro::Task<> offsetsLoad = m_access()->notifier(tasks::defaultReminderOffsetsProvider).load();
        co_await std::move(offsetsLoad);
        if (!guard || !current(*context))
            co_return;
        // Set only after both loads have returned for the same owner. A pass that stops in between
        // leaves it unset, so the next one loads again.
        m_settingsLoadedFor = context->owner;
        container = m_access();
    }
    if (!container->read(tasks::taskReminderNotificationsProvider)) {
        co_await m_service->cancelTaskReminders();
        co_return;
    }
    const auto listed = container->read(tasks::tasksProvider);
    const QList<models::Task> *list = listed.valueOrNull();
    if (!list)
        co_return;
    // The entries below point into this list, so it must stay alive and unchanged until the last
    // one is scheduled, across all the waits.
    const QList<models::Task> tasksNow = *list;
    const Timestamp at = now();
    const QList<qint64> defaults = container->read(tasks::defaultReminderOffsetsProvider);
    if (!current(*context))
        co_return;
    // From here on the old plan is gone, which is why everything that could end the pass early for
    // lack of data is checked above.
    co_await m_service->cancelTaskReminders();
    if (!guard)
        co_return;
    struct Entry {
        Timestamp time;
        qint64 offset;
        const models::Task *task;
    };
    std::vector<Entry> entries;
    for (const models::Task &task : tasksNow) {
        if (task.completedAt || !task.hasDueTime || !task.dueDate)
            continue;
        // A task's own offsets replace the defaults and are not added to them. Due at 12:00 with
        // offsets 10 and 60, a task gives 11:50 and 11:00; at 11:30 only 11:50 is still ahead and
        // kept.
        for (const qint64 offset : task.reminderOffsets.isEmpty() ? defaults : task.reminderOffsets) {
            const Timestamp time = task.dueDate->addSeconds(-offset * 60);
            if (time.isAfter(at))
                entries.push_back({time, offset, &task});
        }
    }
    // The cap counts reminders, not tasks, so a task with several offsets can keep its sooner ones
    // and lose the later. Sorting first makes sure the soonest survive.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.time.isBefore(b.time); });
    if (entries.size() > std::size_t(kTaskReminderCap))
        entries.resize(kTaskReminderCap);
    QHash<QString, QString> names;
    const auto projects = container->read(repositories::projectsProvider);
    if (const QList<models::Project> *all = projects.valueOrNull())
        for (const models::Project &project : *all)
            names.insert(project.id, project.name);
    for (const Entry &entry : entries) {
        if (!guard || !current(*context))
            co_return;
        const QString title = services::mentionPlainText(entry.task->title);
        // The id comes from task and offset together, so several reminders of one task do not
        // replace each other.
        const int id = tasks::reminderNotificationId(entry.task->id, entry.offset);
        // One reminder that cannot be scheduled is logged, and the rest still get their turn.
        try {
            co_await m_service->scheduleTaskReminder(title, taskReminderBody(*entry.task, entry.offset, names),
                                                     entry.time, entry.task->id, id);
        } catch (...) {
            appLog(QStringLiteral("[Sync] Failed to schedule reminder for \"") + title + QStringLiteral("\" (offset=")
                   + QString::number(entry.offset) + QStringLiteral("): ") + describe(std::current_exception()));
        }
        if (!guard)
            co_return;
        // The session changed while this one was being scheduled. It may have landed after another
        // pass had cleared the old reminders, so it is taken back by its id.
        if (!current(*context)) {
            co_await m_service->cancelId(id);
            co_return;
        }
    }
}

// Plans the habit reminders anew. `force` fetches the list even if one is loaded; without it, a
// fetch happens only when there is no data to plan from.
QCoro::Task<> ReminderScheduler::habitPass(bool force)
{
    const auto guard = m_lifetime.guard();
    if (!m_service)
        co_return;
    const std::optional<PassContext> context = passContext();
    if (!context) {
        co_await m_service->cancelHabitReminders();
        co_return;
    }
    ts::Container *container = m_access();
    if (!container->read(habits::habitTrackingProvider)) {
        co_await m_service->cancelHabitReminders();
        co_return;
    }
    // Asks whether the provider exists before reading it, so the second half is reached only when
    // there is something to read.
    const bool alive = container->exists(habits::habitsProvider) && container->read(habits::habitsProvider).isData();
    if (force || !alive) {
        try {
            QCoro::Task<bool> loading = container->notifier(habits::habitsProvider).refreshSilently();
            (void)co_await std::move(loading);
        } catch (...) {
            appLog((force ? QStringLiteral("[Sync] habit reminder refresh failed: ")
                          : QStringLiteral("[Sync] habit reminder reschedule fetch failed: "))
                   + describe(std::current_exception()));
            // A failed fetch ends the pass before the cancel, so the reminders already planned
            // keep ringing.
            co_return;
        }
        if (!guard)
            co_return;
        container = m_access ? m_access() : nullptr;
        if (!container || !container->read(habits::habitsProvider).isData())
            co_return;
    }
    QList<models::Habit> active = container->notifier(habits::habitsProvider).current();
    // Works on a local copy of the list, so archived habits drop out of the plan but stay in the
    // provider.
    active.removeIf([](const models::Habit &h) { return h.archivedAt.has_value(); });
    if (!current(*context))
        co_return;
    co_await m_service->cancelHabitReminders();
    if (!guard || !current(*context))
        co_return;
    int scheduled = 0;
    int deferred = 0;
    // The plan is computed once, after the cancel has finished, with the time and zone of that
    // moment; the loop then walks that fixed result.
    for (const HabitReminderEntry &entry : habitReminderPlan(active, now(), zone())) {
        // The two caps act differently: a full total ends the pass, while too many deferred
        // entries are only passed over, so ordinary entries further down still get a place.
        if (!guard || !current(*context) || scheduled >= kHabitReminderCap)
            co_return;
        if (entry.deferred && deferred >= kDeferredHabitCap)
            continue;
        const int id = notificationIdOf(entry.idText);
        co_await m_service->scheduleHabitReminder(entry.title, entry.habitId, entry.time, id);
        if (!guard)
            co_return;
        if (!current(*context)) {
            co_await m_service->cancelId(id);
            co_return;
        }
        ++scheduled;
        if (entry.deferred)
            ++deferred;
    }
}

// Plans the event reminders anew from a fresh fetch. Unforced calls that come too soon after the
// last pass return without doing anything.
QCoro::Task<> ReminderScheduler::rescheduleEventReminders(bool force)
{
    const auto guard = m_lifetime.guard();
    ts::Container *container = m_access ? m_access() : nullptr;
    if (!container || !m_service)
        co_return;
    if (!container->read(eventReminderNotificationsProvider)) {
        // With the setting off, the cancel is sent only if an earlier pass left something planned,
        // so repeated calls cost nothing.
        if (m_eventRemindersPending) {
            co_await m_service->cancelEventReminders();
            m_eventRemindersPending = false;
        }
        co_return;
    }
    // Measured on the monotonic clock, so setting the wall clock does not stretch or shorten the
    // interval.
    const std::int64_t at = toolkit::time::monotonicMicros();
    if (!force && m_lastEventPass && at - *m_lastEventPass < kEventPassSeconds * 1'000'000)
        co_return;
    // Stamped before the fetch, so calls arriving during it are turned away, and a fetch that
    // fails also holds off the next unforced pass.
    m_lastEventPass = at;
    // Sign-out during the wait must not leave the events of the last account behind.
    const std::optional<PassContext> context = passContext();
    if (!context)
        co_return;
    QList<models::GoogleCalendarEvent> events;
    // Without an event source the list stays empty, and the pass goes on to clear what was
    // planned. A failed fetch returns instead and leaves the old reminders alone.
    if (m_events) {
        try {
            QCoro::Task<QList<models::GoogleCalendarEvent>> fetching = m_events(*container);
            events = co_await std::move(fetching);
        } catch (...) {
            appLog(QStringLiteral("[Sync] event reminder reschedule fetch failed: ") + describe(std::current_exception()));
            co_return;
        }
    }
    if (!guard || !current(*context))
        co_return;
    container = m_access();
    const qint64 offset = container->read(eventReminderOffsetProvider);
    co_await m_service->cancelEventReminders();
    const QList<EventReminderTime> entries = eventReminderTimes(events, offset, now());
    // Set before the loop, so a pass that stops halfway still counts as having something to
    // cancel.
    m_eventRemindersPending = !entries.isEmpty();
    for (const EventReminderTime &entry : entries) {
        if (!guard || !current(*context))
            co_return;
        const QString title = entry.summary.isEmpty() ? QStringLiteral("Untitled event") : entry.summary;
        // The offset is part of the id's text, so the same event planned with another offset gets
        // a text of its own.
        const int id = notificationIdOf(entry.eventId + QLatin1Char('_') + QString::number(offset));
        co_await m_service->scheduleEventReminder(title, eventReminderBody(entry.location, offset), entry.eventId,
                                                  entry.time, id);
        if (!guard)
            co_return;
        if (!current(*context)) {
            co_await m_service->cancelId(id);
            co_return;
        }
    }
}

// Reads the stored keys once and adds them to the set in memory. The flag is raised before the
// read, so a store that fails is not asked again on each pass; the set then starts out empty.
void ReminderScheduler::loadAlertedKeys()
{
    if (m_alertedKeysLoaded)
        return;
    m_alertedKeysLoaded = true;
    try {
        if (m_prefs)
            for (const QString &key : m_prefs->getStringList(QString::fromLatin1(kAlertedOverdueKey)).value_or(QStringList()))
                m_alertedKeys.insert(key);
    } catch (...) {
        appLog(QStringLiteral("[Sync] Failed to load alerted overdue keys: ") + describe(std::current_exception()));
    }
}

void ReminderScheduler::persistAlertedKeys()
{
    try {
        if (m_prefs)
            m_prefs->setStringList(QString::fromLatin1(kAlertedOverdueKey), QStringList(m_alertedKeys.begin(), m_alertedKeys.end()));
    } catch (...) {
        appLog(QStringLiteral("[Sync] Failed to persist alerted overdue keys: ") + describe(std::current_exception()));
    }
}

// Forgets the copy in memory but leaves the stored list untouched; the next pass reads it back
// through loadAlertedKeys.
void ReminderScheduler::resetOverdueAlerts()
{
    m_alertedKeys.clear();
    m_alertedKeysLoaded = false;
}

// Starts the timer for the next task that will become overdue. Open tasks with a due time are
// considered, and those already past the limit are left out because the current pass deals with
// them.
void ReminderScheduler::armOverdue(const QList<models::Task> &tasks, const Timestamp &at)
{
    std::optional<Timestamp> next;
    for (const models::Task &task : tasks) {
        if (task.completedAt || !task.dueDate || !task.hasDueTime)
            continue;
        const Timestamp overdueAt = task.dueDate->addSeconds(kOverdueSeconds);
        if (!overdueAt.isBefore(at) && (!next || overdueAt.isBefore(*next)))
            next = overdueAt;
    }
    if (!next)
        return;
    // A millisecond past the moment, since a task is overdue only once it lies before the cutoff.
    const std::int64_t wait = at.microsecondsUntil(*next) + 1000;
    // A moment 5 seconds away gives a wait of 5,001,000 microseconds. A distant one is cut to
    // kOverdueLookAgain; the pass that runs then finds nothing due and arms the timer again.
    const std::int64_t longest = std::chrono::duration_cast<std::chrono::microseconds>(kOverdueLookAgain).count();
    m_overdueTimer.start(std::chrono::microseconds(std::clamp<std::int64_t>(wait, 0, longest)), [this] {
        toolkit::async::runDetached(runOverdueAlerts(), QStringLiteral("[Sync] overdue alerts"));
    });
}

// Alerts once for each task and due time that has been overdue long enough. It first stops the
// waiting timer, as this run takes its place, and arms a new one while there is something to wait
// for. With the setting off no timer is left, and another call has to start the checks again.
QCoro::Task<> ReminderScheduler::runOverdueAlerts()
{
    m_overdueTimer.cancel();
    ts::Container *container = m_access ? m_access() : nullptr;
    if (!container || !m_service || !container->read(overdueTaskAlertsProvider))
        co_return;
    const auto listed = container->read(tasks::tasksProvider);
    if (!listed.valueOrNull()) {
        // Before the list is in, an empty one would prune every alerted key and alert them again.
        m_overdueTimer.start(kOverdueLookAgain, [this] {
            toolkit::async::runDetached(runOverdueAlerts(), QStringLiteral("[Sync] overdue alerts"));
        });
        co_return;
    }
    // Must come before the keys are pruned and compared, or tasks alerted in an earlier run of the
    // program would look new.
    loadAlertedKeys();
    const QList<models::Task> list = *listed.valueOrNull();
    const qsizetype before = m_alertedKeys.size();
    const Timestamp cutoff = now().addSeconds(-kOverdueSeconds);
    // The due instant is part of the key, so moving a due date allows a new alert. It is written
    // in UTC, so the same instant given in another zone makes the same key.
    const auto keyOf = [](const models::Task &t) { return t.id + QLatin1Char('|') + t.dueDate->toUtc().toIso8601(); };
    QSet<QString> currentKeys;
    // Completed tasks count here too, so completing a task and reopening it with the same due time
    // does not alert again.
    for (const models::Task &task : list)
        if (task.dueDate && task.hasDueTime)
            currentKeys.insert(keyOf(task));
    // Drops the keys of tasks that were deleted or given another due time, which keeps the stored
    // list from growing without end.
    m_alertedKeys.intersect(currentKeys);
    QList<models::Task> overdue;
    for (const models::Task &task : list)
        if (!task.completedAt && task.dueDate && task.hasDueTime && task.dueDate->isBefore(cutoff)
            && !m_alertedKeys.contains(keyOf(task)))
            overdue.push_back(task);
    // Armed before the return below, so the next check is set whether or not there is something to
    // tell now.
    armOverdue(list, now());
    if (overdue.isEmpty()) {
        // Intersecting can only remove keys, so an equal size means an unchanged set and the write
        // can be skipped.
        if (m_alertedKeys.size() != before)
            persistAlertedKeys();
        co_return;
    }
    // Nothing above waits, so two passes close together never alert one task twice.
    for (const models::Task &task : overdue)
        m_alertedKeys.insert(keyOf(task));
    // Stored before the alert is shown: if showing it fails or the program ends meanwhile, these
    // tasks are not announced again.
    persistAlertedKeys();
    const auto [title, body] = overdueAlertText(overdue);
    // The task's id goes along only if the alert is about a single task; with several there is no
    // one item to name.
    co_await m_service->show(title, body, QStringLiteral("overdue_alert"),
                             overdue.size() == 1 ? overdue.front().id : QString());
}

} // namespace reminders
