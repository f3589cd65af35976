/*
 * Holds the habit list, the check-ins, history and reminders of single habits, and the values the
 * screens derive from them. HabitsNotifier owns the one list; the active, archived, due and detail
 * units watch it and are recomputed from it, so an edit through replaceHabit, appendHabit or
 * removeHabit reaches them all. The per-habit notifiers load from the repository and let callers
 * patch their lists in place. Methods that wait take a lifetime guard first and test it before
 * touching the notifier again. Reminder changes follow a fixed course: set the own list, copy it
 * into the habit, then reschedule.
 */
#include "app/features/habits/state/habit_units.h"

#include "app/core/api/api_error.h"
#include "app/core/api/not_found.h"
#include "app/core/edits/list_edits.h"
#include "app/core/services/timezone_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/habits/state/habit_repository.h"
#include "app/features/habits/state/habit_rules.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <algorithm>

namespace habits {

namespace ts = toolkit::state;

namespace {

// Empty while nothing is loaded, so units built on it see no habits instead of a loading or error
// state. The pointer leads into the local value, which therefore has to live until the copy is
// made.
QList<Habit> listOf(ts::Ref &ref)
{
    const ts::AsyncValue<QList<Habit>> habits = ref.watch(habitsProvider);
    const QList<Habit> *list = habits.valueOrNull();
    return list ? *list : QList<Habit>();
}

QList<Habit> activeOf(QList<Habit> habits)
{
    habits.removeIf([](const Habit &habit) { return !models::habitIsActive(habit); });
    // A stable sort, so that habits with equal sortOrder keep the list's order and do not swap
    // places between updates.
    std::stable_sort(habits.begin(), habits.end(),
                     [](const Habit &a, const Habit &b) { return a.sortOrder < b.sortOrder; });
    return habits;
}

// Wraps a value already at hand in a task, for a function that must return a task on both of its
// branches.
QCoro::Task<std::optional<Habit>> alreadyHeld(std::optional<Habit> habit)
{
    co_return habit;
}

} // namespace

const ts::NotifierUnit<HabitTrackingNotifier> habitTrackingProvider(QStringLiteral("habitTrackingProvider"),
                                                                    ts::Life::Kept);

QCoro::Task<QList<Habit>> HabitsNotifier::build()
{
    QCoro::Task<QList<Habit>> loading = storage::loadCacheFirst(*this, ref().watch(habitRepositoryProvider)->habits());
    QList<Habit> loaded = co_await std::move(loading);
    // The end of a load counts as a refresh, so refreshHabitsIfStale holds off for a while after
    // it.
    m_lastRefresh = toolkit::time::clock().now();
    co_return loaded;
}

QCoro::Task<bool> HabitsNotifier::refreshSilently()
{
    // One refresh at a time. A second caller gets false at once and does not wait for the running
    // one.
    if (m_refreshing)
        co_return false;
    m_refreshing = true;
    // Taken before the wait: the notifier may be gone when the fetch ends, and its members must
    // not be touched then.
    const auto guard = lifetime();
    bool refreshed = false;
    try {
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(ref().read(habitRepositoryProvider)->habits());
        FreshList habits = co_await std::move(fetching);
        // The fetch may also come back without a list. The held habits and the refresh time then
        // stay as they are, and the result is false.
        if (guard && habits.list) {
            replaceIfChanged(std::move(*habits.list));
            m_lastRefresh = toolkit::time::clock().now();
            refreshed = true;
        }
    } catch (...) {
        // A failed refresh is logged and not thrown, so the list on screen stays and callers learn
        // of it only through the false result.
        appLog(QStringLiteral("[HabitsNotifier] Refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    // Reached on success and on failure alike. If the flag stayed set, each later refresh would be
    // turned away.
    if (guard)
        m_refreshing = false;
    co_return refreshed;
}

void HabitsNotifier::refreshInBackground()
{
    toolkit::async::runDetached(
        [](HabitsNotifier *self) -> QCoro::Task<> {
            QCoro::Task<bool> refreshing = self->refreshSilently();
            (void)co_await std::move(refreshing);
        }(this),
        QStringLiteral("[HabitsNotifier] background refresh"));
}

bool HabitsNotifier::isLoaded() const
{
    return state().valueOrNull() != nullptr;
}

// Looks through the whole held list, archived habits included.
std::optional<Habit> HabitsNotifier::find(const QString &id) const
{
    return edits::findById(current(), id);
}

void HabitsNotifier::replaceHabit(const Habit &habit)
{
    // Edits need a loaded list. The same test in appendHabit keeps one new habit from passing for
    // the complete list while the load is still running.
    if (isLoaded())
        setList(edits::replacedById(current(), habit));
}

void HabitsNotifier::appendHabit(const Habit &habit)
{
    if (isLoaded())
        setList(edits::appended(current(), habit));
}

void HabitsNotifier::removeHabit(const QString &id)
{
    if (isLoaded())
        setList(edits::removedById(current(), id));
}

const ts::AsyncNotifierUnit<HabitsNotifier> habitsProvider{QStringLiteral("habitsProvider"), ts::Life::Kept};

QCoro::Task<> refreshHabitsIfStale(ts::Container &container)
{
    HabitsNotifier &habits = container.notifier(habitsProvider);
    if (habits.isRefreshing())
        co_return;
    const std::optional<toolkit::time::Timestamp> last = habits.lastRefreshEnded();
    // Without an earlier refresh it goes ahead. Both sides are in microseconds, and an age of
    // exactly kHabitsFreshFor already counts as stale.
    if (last && toolkit::time::clock().now().microsecondsSinceEpoch() - last->microsecondsSinceEpoch()
                    < std::chrono::duration_cast<std::chrono::microseconds>(kHabitsFreshFor).count())
        co_return;
    QCoro::Task<bool> refreshing = habits.refreshSilently();
    (void)co_await std::move(refreshing);
}

// A check-in can clear isExpectedToday, which would make the habit vanish from the list at that
// moment. An id in keptToday holds it there; a habit that is no longer active is left out either
// way.
QList<Habit> habitsDueToday(const QList<Habit> &habits, const QSet<QString> &keptToday)
{
    QList<Habit> due;
    for (const Habit &habit : habits)
        if (models::habitIsActive(habit) && (habit.isExpectedToday.value_or(false) || keptToday.contains(habit.id)))
            due.append(habit);
    return due;
}

bool showHabitsInToday(bool tracking, const QList<Habit> &dueToday)
{
    return tracking && !dueToday.isEmpty();
}

const ts::ComputedUnit<QList<Habit>> activeHabitsProvider(
    QStringLiteral("activeHabitsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return activeOf(listOf(ref)); });

const ts::ComputedUnit<QList<Habit>> archivedHabitsProvider(
    QStringLiteral("archivedHabitsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        QList<Habit> archived = listOf(ref);
        archived.removeIf([](const Habit &habit) { return !habit.archivedAt; });
        // Latest archived first, with ties left in the order of the list.
        std::stable_sort(archived.begin(), archived.end(), [](const Habit &a, const Habit &b) {
            return a.archivedAt.value_or(a.updatedAt).microsecondsSinceEpoch()
                   > b.archivedAt.value_or(b.updatedAt).microsecondsSinceEpoch();
        });
        return archived;
    });

const ts::ComputedUnit<int> completedTodayCountProvider(
    QStringLiteral("completedTodayCountProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const QList<Habit> active = ref.watch(activeHabitsProvider);
        // The flag belongs to the habit's period, so a weekly habit counts once its week's target
        // is met, on whichever day that was.
        return int(std::count_if(active.begin(), active.end(),
                                 [](const Habit &habit) { return habit.periodComplete.value_or(false); }));
    });

const ts::ComputedUnit<QList<Habit>> habitsDueTodayProvider(
    QStringLiteral("habitsDueTodayProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        return habitsDueToday(ref.watch(activeHabitsProvider), ref.watch(habitsKeptTodayProvider));
    });

const ts::ComputedUnit<bool> showHabitsInTodayProvider(
    QStringLiteral("showHabitsInTodayProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        // The habits are fetched only while tracking is on.
        if (!ref.watch(habitTrackingProvider))
            return false;
        return showHabitsInToday(true, ref.watch(habitsDueTodayProvider));
    });

void HabitsKeptTodayNotifier::add(const QString &id)
{
    // Changes a copy and sets it as the new state. Adding an id twice leaves a single entry, as
    // does remove for an id that is not there leave the set as it was.
    QSet<QString> next = state();
    next.insert(id);
    setState(std::move(next));
}

void HabitsKeptTodayNotifier::remove(const QString &id)
{
    QSet<QString> next = state();
    next.remove(id);
    setState(std::move(next));
}

const ts::NotifierUnit<HabitsKeptTodayNotifier> habitsKeptTodayProvider(QStringLiteral("habitsKeptTodayProvider"),
                                                                        ts::Life::Kept);

QCoro::Task<> ReminderRescheduleNotifier::reschedule()
{
    // An action held as the state takes the place of the sync service. The local copy keeps it
    // alive until its task has ended, even if the state is replaced meanwhile.
    if (const ReminderReschedule action = state()) {
        QCoro::Task<> running = action();
        co_await std::move(running);
        co_return;
    }
    // The sync service runs the reminder passes; without one there is nothing to schedule.
    ts::Container &container = ref().container();
    // Asked first so that merely changing a reminder does not create the sync service.
    if (!container.exists(core::sync::syncServiceProvider))
        co_return;
    const std::shared_ptr<core::sync::SyncService> service = container.read(core::sync::syncServiceProvider);
    if (!service)
        co_return;
    QCoro::Task<> running = service->rescheduleAllReminders(false);
    co_await std::move(running);
}

const ts::NotifierUnit<ReminderRescheduleNotifier> reminderRescheduleProvider(
    QStringLiteral("reminderRescheduleProvider"), ts::Life::Kept);

const ts::ComputedFamily<std::optional<Habit>, QString> habitDetailProvider{
    QStringLiteral("habitDetailProvider"), [](ts::Ref ref, const QString &id) -> std::optional<Habit> {
        // Empty for an unknown id and also while the list has not loaded, which makes the fallback
        // unit below ask the server in both cases.
        return edits::findById(listOf(ref), id);
    }};

const ts::AsyncFamily<std::optional<Habit>, QString> habitDetailFallbackProvider{
    QStringLiteral("habitDetailFallbackProvider"),
    [](ts::Ref ref, const QString &id) -> QCoro::Task<std::optional<Habit>> {
        // Watching the list: the unit follows it gaining or losing the habit.
        if (std::optional<Habit> listed = ref.watch(habitDetailProvider(id)))
            return alreadyHeld(std::move(listed));
        // A habit the server does not know becomes an empty value; other failures stay errors. The
        // fetched habit is not added to the list.
        return api::fetchOrNullOnNotFound(ref.watch(habitRepositoryProvider)->getHabit(id));
    }};

QCoro::Task<QList<models::HabitCheckin>> HabitCheckinsNotifier::build()
{
    // The anchor is watched, so when today moves on the check-ins are loaded again for the shifted
    // window. The notifier's argument is the habit's id.
    const models::HabitDayWindow window =
        models::habitDayWindow(ref().watch(services::todayAnchorProvider), models::kHabitCheckinDays);
    return ref().watch(habitRepositoryProvider)->getCheckinRecords(argument<QString>(), window.from, window.to);
}

void HabitCheckinsNotifier::insertCheckinAt(const models::HabitCheckin &checkin, qsizetype index)
{
    // state() answers a copy: keep it while its list is read.
    const auto current = state();
    const QList<models::HabitCheckin> *list = current.valueOrNull();
    // A value can be held in a state that is not data, such as during a reload, and such a list is
    // not edited.
    if (!list || !current.isData())
        return;
    setData(edits::restored(*list, checkin, index));
}

// Takes a check-in out and returns it with its place, which is what insertCheckinAt needs to undo
// the removal. Removing b from a, b, c returns 1 and b.
std::optional<std::pair<qsizetype, models::HabitCheckin>> HabitCheckinsNotifier::removeCheckin(const QString &checkinId)
{
    if (!state().isData())
        return std::nullopt;
    const QList<models::HabitCheckin> list = state().value();
    const qsizetype index = edits::indexById(list, checkinId);
    if (index < 0)
        return std::nullopt;
    // The removal is done on a copy, so that the index still finds the removed check-in in the old
    // list for the return value.
    QList<models::HabitCheckin> next = list;
    next.removeAt(index);
    setData(std::move(next));
    return std::pair{index, list[index]};
}

const ts::AsyncNotifierFamily<HabitCheckinsNotifier, QString> habitCheckinsProvider{
    QStringLiteral("habitCheckinsProvider")};

QCoro::Task<QList<models::HabitDaySummary>> HabitHistoryNotifier::build()
{
    const models::HabitDayWindow window =
        models::habitDayWindow(ref().watch(services::todayAnchorProvider), models::kHabitHistoryDays);
    return ref().watch(habitRepositoryProvider)->getCheckins(argument<QString>(), window.from, window.to);
}

// Sets the day's total outright and adds nothing to the old one; applyHistoryDelta does the adding
// beforehand. A day not yet in the list goes to its end, whatever its date.
void HabitHistoryNotifier::setDay(const LocalDate &day, bool complete, double total)
{
    if (!state().isData())
        return;
    QList<models::HabitDaySummary> days = state().value();
    const models::HabitDaySummary entry{day, total, complete};
    bool matched = false;
    for (models::HabitDaySummary &held : days)
        if (held.day == day) {
            held = entry;
            matched = true;
        }
    if (!matched)
        days.append(entry);
    setData(std::move(days));
}

const ts::AsyncNotifierFamily<HabitHistoryNotifier, QString> habitHistoryProvider{
    QStringLiteral("habitHistoryProvider")};

void applyHistoryDelta(ts::Container &container, const Habit &habit, const LocalDate &day, double amount)
{
    const auto unit = habitHistoryProvider(habit.id);
    // A history that was never opened is not created just to be patched. It gets the right numbers
    // when it loads.
    if (!container.exists(unit))
        return;
    const ts::AsyncValue<QList<models::HabitDaySummary>> held = container.read(unit);
    // Starts from the change and adds what the day already holds. A measurable habit with a target
    // of 8 that has 5 and gains 3 reaches 8 and is complete; a negative amount takes back.
    double total = amount;
    if (const QList<models::HabitDaySummary> *days = held.valueOrNull())
        for (const models::HabitDaySummary &entry : *days)
            if (entry.day == day)
                total += entry.total;
    // Habits that are not measurable need just one check-in for the day to count, whatever their
    // period target is.
    const double target = isMeasurable(habit) ? habit.periodTarget : 1.0;
    container.notifier(unit).setDay(day, total >= target, total);
}

} // namespace habits

namespace habits {

QList<models::HabitReminder> sortedReminders(QList<models::HabitReminder> reminders)
{
    // Plain text order is time order here, because the times are zero-padded: "08:30:00" sorts
    // before "19:00:00".
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const models::HabitReminder &a, const models::HabitReminder &b) {
                         return a.remindAt < b.remindAt;
                     });
    return reminders;
}

QCoro::Task<QList<models::HabitReminder>> HabitRemindersNotifier::build()
{
    return ref().watch(habitRepositoryProvider)->getReminders(argument<QString>());
}

QList<models::HabitReminder> HabitRemindersNotifier::held() const
{
    // Keeps the state's copy alive while the pointer into it is read. With nothing loaded the
    // result is an empty list.
    const auto current = state();
    const QList<models::HabitReminder> *list = current.valueOrNull();
    return list ? *list : QList<models::HabitReminder>();
}

void HabitRemindersNotifier::syncIntoHabit(const QList<models::HabitReminder> &reminders)
{
    ts::Container &container = ref().container();
    // The habit carries its own list of reminders, which must match this one. If the habit list
    // does not exist or lacks this habit there is nothing to match, and it is not created for that
    // purpose.
    if (!container.exists(habitsProvider))
        return;
    HabitsNotifier &habits = container.notifier(habitsProvider);
    std::optional<Habit> habit = habits.find(argument<QString>());
    if (!habit)
        return;
    habit->reminders = reminders;
    habits.replaceHabit(*habit);
}

QCoro::Task<> HabitRemindersNotifier::rescheduled()
{
    QCoro::Task<> running = ref().notifier(reminderRescheduleProvider).reschedule();
    co_await std::move(running);
}

// Adds a reminder on the server, then shows and arms it. A request queued for later is shown as
// well but still ends in its exception, so the caller can tell the user it is waiting; other
// errors leave the list unchanged.
QCoro::Task<> HabitRemindersNotifier::add(QString time)
{
    const auto guard = lifetime();
    const QString habitId = argument<QString>();
    auto repo = ref().read(habitRepositoryProvider);
    // Remembered from before the wait, as it decides whether the new reminder can be merged into a
    // list or the full list must be fetched.
    const bool hadList = state().isData();
    models::HabitReminder added;
    // C++ allows no co_await inside a catch block, so the exception is kept here and dealt with
    // after it.
    std::exception_ptr queued;
    try {
        QCoro::Task<models::HabitReminder> adding = repo->addReminder(habitId, time);
        added = co_await std::move(adding);
    } catch (...) {
        if (!api::isOfflineQueuedError(std::current_exception()))
            throw;
        queued = std::current_exception();
    }
    if (!guard)
        co_return;
    if (queued) {
        // The server adds it on replay; until then it shows and rings under a local id.
        added = models::HabitReminder{QStringLiteral("local-") + QUuid::createUuid().toString(QUuid::WithoutBraces),
                                      habitId, time};
        QList<models::HabitReminder> shown = held();
        // A reminder already held for this time gives way to the new one, so a time added twice is
        // listed once.
        shown.removeIf([&time](const models::HabitReminder &r) { return r.remindAt == time; });
        shown = sortedReminders(edits::appended(std::move(shown), added));
        setData(shown);
        syncIntoHabit(shown);
        QCoro::Task<> arming = rescheduled();
        co_await std::move(arming);
        // Thrown last, when the list, the habit and the alarms already include the local reminder.
        std::rethrow_exception(queued);
    }
    if (!guard)
        co_return;
    QList<models::HabitReminder> next;
    if (hadList) {
        // Uses the list as it is now, not as it was before the wait. Removing the id first avoids
        // a double entry if a load has brought the new reminder in the meantime.
        next = edits::appended(edits::removedById(held(), added.id), added);
    } else {
        // No list was held, so the server's is fetched. It would be wrong to present the new
        // reminder as the only one.
        QCoro::Task<QList<models::HabitReminder>> loading = repo->getReminders(habitId);
        next = co_await std::move(loading);
        if (!guard)
            co_return;
    }
    next = sortedReminders(std::move(next));
    setData(next);
    syncIntoHabit(next);
    QCoro::Task<> arming = rescheduled();
    co_await std::move(arming);
}

namespace {

// A reminder added offline carries a local id until a load brings the server's: its queued
// create is dropped instead (true), as a DELETE of the local id would answer 404 on replay while
// the create still made it.
bool droppedQueuedAdd(const ts::Ref &ref, const QString &habitId, const QString &time)
{
    std::shared_ptr<core::sync::OfflineQueueService> queue;
    try {
        queue = ref.read(core::sync::offlineQueueServiceProvider);
    } catch (const core::sync::ServiceNotReady &) {
        // With no queue available nothing can be dropped, and the caller goes on to look for the
        // reminder on the server.
        return false;
    }
    // Must be spelled exactly like the path addReminder posts to, because queued requests are
    // found by comparing this text.
    const QString endpoint = QStringLiteral("/habits/") + api::pathSegment(habitId) + QStringLiteral("/reminders");
    // The local id is unknown to the queue, so the request is recognised by its method, path and
    // time. The body is checked to be an object before a field is read from it.
    for (const core::sync::QueuedOperation &operation : queue->operations()) {
        if (operation.method == QLatin1String("POST") && operation.endpoint == endpoint
            && operation.data.is_object()
            && operation.data.value("remind_at", std::string()) == time.toStdString()) {
            queue->remove(operation.id);
            // Returns right after the removal, so the loop never goes on over a changed queue.
            return true;
        }
    }
    return false;
}

} // namespace

// Takes the reminder out of the list at once and talks to the server afterwards. If the server
// refuses, the list is loaded again to bring it back and the error goes to the caller.
QCoro::Task<> HabitRemindersNotifier::remove(QString reminderId)
{
    const auto guard = lifetime();
    const QString habitId = argument<QString>();
    auto repo = ref().read(habitRepositoryProvider);
    // Kept from before the removal, since the time of a local reminder is looked up in it below.
    const QList<models::HabitReminder> before = held();
    const QList<models::HabitReminder> without = edits::removedById(before, reminderId);
    setData(without);
    syncIntoHabit(without);
    // Failures from both requests are collected here, because the steps that follow have to wait
    // and cannot do so inside a catch block.
    std::exception_ptr failure;
    if (reminderId.startsWith(QLatin1String("local-"))) {
        const auto local = std::find_if(before.begin(), before.end(),
                                        [&](const models::HabitReminder &r) { return r.id == reminderId; });
        const QString time = local != before.end() ? local->remindAt : QString();
        if (droppedQueuedAdd(ref(), habitId, time)) {
            QCoro::Task<> disarming = rescheduled();
            co_await std::move(disarming);
            co_return;
        }
        // Replayed meanwhile: the server's reminder of that time goes.
        try {
            QCoro::Task<QList<models::HabitReminder>> loading = repo->getReminders(habitId);
            const QList<models::HabitReminder> onServer = co_await std::move(loading);
            if (!guard)
                co_return;
            const auto same = std::find_if(onServer.begin(), onServer.end(),
                                           [&](const models::HabitReminder &r) { return r.remindAt == time; });
            // The server has no reminder at this time, so nothing is left to delete; only the
            // alarms have to be brought up to date.
            if (same == onServer.end()) {
                QCoro::Task<> disarming = rescheduled();
                co_await std::move(disarming);
                co_return;
            }
            // From here on the server's id is used, as the local one means nothing in a DELETE.
            reminderId = same->id;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Skipped when the lookup above failed, as reminderId is then still the local one.
    if (!failure) {
        try {
            QCoro::Task<> removing = repo->removeReminder(habitId, reminderId);
            co_await std::move(removing);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!guard)
        co_return;
    // A queued removal is handled like a successful one, except that its exception is still passed
    // on after the alarms are updated.
    if (!failure || api::isOfflineQueuedError(failure)) {
        // Queued: the server removes it on replay, so it must neither show nor ring meanwhile.
        QCoro::Task<> disarming = rescheduled();
        co_await std::move(disarming);
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    appLog(QStringLiteral("[HabitRemindersNotifier] remove reminder failed: ")
           + toolkit::async::describeException(failure));
    try {
        QCoro::Task<QList<models::HabitReminder>> loading = repo->getReminders(habitId);
        QList<models::HabitReminder> reloaded = co_await std::move(loading);
        // The notifier may have gone during the reload as well. The habit is updated along with
        // the list, since the reminder was taken out of both at the start.
        if (guard) {
            setData(reloaded);
            syncIntoHabit(reloaded);
        }
    } catch (...) {
        // With neither the old list nor a new one to rely on, the state becomes the reload's
        // error.
        if (guard)
            setState(ts::AsyncValue<QList<models::HabitReminder>>::error(
                ts::AsyncError::of(std::current_exception())));
    }
    // The caller gets the error of the removal itself, not one from the reload.
    std::rethrow_exception(failure);
}

const ts::AsyncNotifierFamily<HabitRemindersNotifier, QString> habitRemindersProvider{
    QStringLiteral("habitRemindersProvider")};

} // namespace habits
