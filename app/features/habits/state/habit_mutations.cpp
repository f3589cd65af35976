/*
 * Carries out habit writes optimistically: the local list or history changes first, the repository
 * call follows, and the reply or a rollback settles the result. Public methods find the habit
 * through habitOf, build its local version and hand apply, call, commit and undo steps to the
 * optimistic runner. Check-ins, skips and their removal pass through runThenReschedule, so
 * reminders follow the outcome; create, update, archive, remove and reorder call the runner
 * directly. After an await, the lifetime guard is tested before members are touched again, since
 * the notifier may be gone by then. A failed write is undone locally and its exception goes on to
 * the caller.
 */
#include "app/features/habits/state/habit_mutations.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/list_edits.h"
#include "app/core/edits/optimistic_edit.h"
#include "app/core/services/timezone_service.h"
#include "app/features/habits/state/habit_repository.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/xp/xp_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QUuid>

#include <array>

namespace habits {

namespace ts = toolkit::state;

namespace {

// Must stay in ascending order: streakMilestoneCrossed returns the first match.
constexpr std::array<int, 7> kMilestones = {3, 7, 14, 30, 50, 100, 365};

// The write reached the server when its reply cannot be read: as good as answered for the
// local change, which stays.
template<typename R>
QCoro::Task<std::optional<R>> unlessUnreadable(QCoro::Task<R> call)
{
    // Stays empty only when the reply was unreadable. Any other error, including one that is no
    // API error at all, is rethrown so that the edit can be undone.
    std::optional<R> answer;
    try {
        answer.emplace(co_await std::move(call));
    } catch (...) {
        const std::optional<api::ApiRequestError> record = edits::apiRequestErrorOf(std::current_exception());
        if (!record || !record->isUnreadable())
            throw;
    }
    co_return answer;
}

} // namespace

// A milestone counts when the streak was below it and is now at or above it. 6 to 7 gives 7, 7 to
// 8 gives none, and a jump from 2 to 14 gives 3, the lowest one passed. A falling streak gives
// none.
std::optional<int> streakMilestoneCrossed(qint64 before, qint64 after)
{
    for (int milestone : kMilestones)
        if (before < milestone && milestone <= after)
            return milestone;
    return std::nullopt;
}

const ts::NotifierUnit<HabitStreakMilestoneNotifier> habitStreakMilestoneProvider(
    QStringLiteral("habitStreakMilestoneProvider"), ts::Life::Kept);

// The listed habit wins because it holds the latest local changes. `shown` is the fallback for a
// page whose habit the list lacks, and is used only if its id matches.
std::optional<Habit> HabitMutations::habitOf(const QString &id, const std::optional<Habit> &shown) const
{
    if (std::optional<Habit> listed = ref().notifier(habitsProvider).find(id))
        return listed;
    if (shown && shown->id == id)
        return shown;
    return std::nullopt;
}

LocalDate HabitMutations::today() const
{
    return ref().read(services::todayAnchorProvider);
}

// Restores the earlier habit at once, then asks for a background refresh, since `before` may
// itself be out of date by the time the write fails.
void HabitMutations::rollback(const Habit &before)
{
    HabitsNotifier &habits = ref().notifier(habitsProvider);
    habits.replaceHabit(before);
    habits.refreshInBackground();
}

// Detached, so a write's result does not wait for the reminders.
void HabitMutations::rescheduleReminders()
{
    toolkit::async::runDetached(ref().notifier(reminderRescheduleProvider).reschedule(),
                                QStringLiteral("[HabitMutations] reminder reschedule"));
}

// Only units that already exist are invalidated; a list or history nobody has opened is not
// brought to life here. `history` is passed as true when a day other than today may have changed.
void HabitMutations::invalidateChecks(const QString &id, bool history)
{
    ts::Container &container = ref().container();
    if (container.exists(habitCheckinsProvider(id)))
        container.invalidate(habitCheckinsProvider(id));
    if (history && container.exists(habitHistoryProvider(id)))
        container.invalidate(habitHistoryProvider(id));
}

// Ordinary awards are dropped; only a new level or a new achievement reaches the celebration.
void HabitMutations::publishAward(const std::optional<models::XpAwardResult> &award)
{
    if (award && (award->leveledUp || !award->newAchievements.isEmpty()))
        ref().notifier(xp::xpCelebrationProvider).set(award);
}

// A missing streak counts as 0, so a habit going from no streak to 3 reports milestone 3.
void HabitMutations::publishStreakMilestone(const Habit &before, const Habit &after)
{
    const std::optional<int> crossed =
        streakMilestoneCrossed(before.currentStreak.value_or(0), after.currentStreak.value_or(0));
    if (crossed)
        ref().notifier(habitStreakMilestoneProvider)
            .set(HabitStreakMilestone{after.id, after.title, periodWord(after), *crossed});
}

namespace {

// This overload and the next let writeHabit and writePastDay take the habit from either reply type
// with the same code.
const Habit &habitIn(const models::CheckinResponse &reply)
{
    return reply.habit;
}

const Habit &habitIn(const Habit &reply)
{
    return reply;
}

} // namespace

// Runs the edit and reschedules reminders whether it succeeded or failed, because a rollback
// changes what is due just as a success does. If the notifier died meanwhile, it returns none and
// the failure is dropped with it.
template<typename R>
QCoro::Task<std::optional<R>> HabitMutations::runThenReschedule(edits::OptimisticEdit<R> edit, bool reschedule)
{
    const auto guard = lifetime();
    std::optional<R> answered;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<R>> running = edits::runOptimisticEdit(guard, std::move(edit));
        answered = co_await std::move(running);
    } catch (...) {
        // Held back rather than rethrown here, so the reminders are rescheduled before the caller
        // sees the error.
        failure = std::current_exception();
    }
    if (!guard)
        co_return std::nullopt;
    if (reschedule)
        rescheduleReminders();
    if (failure)
        std::rethrow_exception(failure);
    co_return answered;
}

// For writes that change the listed habit. The edit's value is an optional reply: an unreadable
// one arrives empty, leaves the local habit standing and makes this return none. Callers then
// answer with their own local version.
template<typename R>
QCoro::Task<std::optional<R>> HabitMutations::writeHabit(Habit before, Habit local,
                                                         std::function<QCoro::Task<R>()> call, bool reschedule)
{
    const auto guard = lifetime();
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    std::optional<R> answered;
    edits::OptimisticEdit<std::optional<R>> edit;
    edit.apply = [habits, local] { habits->replaceHabit(local); };
    edit.call = [call] { return unlessUnreadable(call()); };
    // `answered` is captured by reference and lives in this coroutine's frame, so the edit must be
    // awaited before the function returns, as it is below.
    edit.commit = [habits, &answered](std::optional<R> reply) -> QCoro::Task<> {
        if (reply) {
            habits->replaceHabit(habitIn(*reply));
            answered = std::move(reply);
        }
        co_return;
    };
    edit.undo = [this, before] { rollback(before); };
    QCoro::Task<std::optional<std::optional<R>>> running = runThenReschedule(std::move(edit), reschedule);
    (void)co_await std::move(running);
    if (!guard)
        co_return std::nullopt;
    co_return answered;
}

// For writes to another day. The listed habit is not guessed at in advance, as the effect of a
// past day on streaks and totals comes with the reply; only the history is changed early, through
// `apply`.
template<typename R>
QCoro::Task<std::optional<R>> HabitMutations::writePastDay(QString id, std::function<void()> apply,
                                                           std::function<QCoro::Task<R>()> call)
{
    ts::Container *container = &ref().container();
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    edits::OptimisticEdit<R> edit;
    edit.apply = std::move(apply);
    edit.call = std::move(call);
    edit.commit = [this, habits, id](R reply) -> QCoro::Task<> {
        habits->replaceHabit(habitIn(reply));
        invalidateChecks(id, true);
        co_return;
    };
    edit.keepUnread = [] {};
    // Reloads the history instead of reversing the early change, so `apply` need not record what
    // it overwrote.
    edit.undo = [container, id] {
        if (container->exists(habitHistoryProvider(id)))
            container->invalidate(habitHistoryProvider(id));
    };
    QCoro::Task<std::optional<R>> running = runThenReschedule(std::move(edit));
    co_return co_await std::move(running);
}

// Returns the habit as answered, or the local version when no reply came. None means there was
// nothing to do: the habit is unknown, or it is a yes/no habit already done today.
QCoro::Task<std::optional<Habit>> HabitMutations::checkIn(QString id, std::optional<LocalDate> day,
                                                          std::optional<double> amount,
                                                          std::optional<Habit> shown)
{
    const auto guard = lifetime();
    // Read once and captured by the call, so a write begun before midnight still names the day it
    // was made for.
    const LocalDate now = today();
    if (day && *day != now) {
        QCoro::Task<std::optional<Habit>> past = checkInOnDay(id, *day, amount, shown);
        co_return co_await std::move(past);
    }
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    // Stops a second tap from logging a simple yes/no habit twice. Measurable habits go on and add
    // another amount.
    if (isSimpleYesNo(*before) && before->todayValue.value_or(0) > 0)
        co_return std::nullopt;
    const Habit local = withCheckin(*before, amount);
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<models::CheckinResponse>> writing = writeHabit<models::CheckinResponse>(
        *before, local,
        [repo, id, amount, now] { return repo->checkIn(id, models::CheckinRequest{amount, std::nullopt}, now); },
        true);
    const std::optional<models::CheckinResponse> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    if (!answered)
        co_return local;
    // Today's check-in changes the record list; the history unit is not reloaded for it.
    invalidateChecks(id, false);
    publishAward(answered->gamification);
    // Compares with the streak held before the tap, not with the local guess, so the milestone
    // rests on the server's count.
    publishStreakMilestone(*before, answered->habit);
    co_return answered->habit;
}

// Without an amount the history moves by 1, while the request still carries no amount. With no
// reply the unchanged habit is returned, since only its history was altered locally.
QCoro::Task<std::optional<Habit>> HabitMutations::checkInOnDay(QString id, LocalDate day,
                                                               std::optional<double> amount,
                                                               std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    ts::Container *container = &ref().container();
    const Habit was = *before;
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<models::CheckinResponse>> writing = writePastDay<models::CheckinResponse>(
        id, [container, was, day, amount] { applyHistoryDelta(*container, was, day, amount.value_or(1)); },
        [repo, id, amount, day] { return repo->checkIn(id, models::CheckinRequest{amount, std::nullopt}, day); });
    const std::optional<models::CheckinResponse> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    if (!answered)
        co_return before;
    publishAward(answered->gamification);
    publishStreakMilestone(*before, answered->habit);
    co_return answered->habit;
}

// Today is marked skipped and no longer expected, while its logged value stays as it is.
QCoro::Task<std::optional<SkipResult>> HabitMutations::skip(QString id, std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    Habit local = *before;
    local.todaySkipped = true;
    local.isExpectedToday = false;
    const LocalDate now = today();
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<models::CheckinResponse>> writing = writeHabit<models::CheckinResponse>(
        *before, local, [repo, id, now] { return repo->skip(id, now); }, true);
    const std::optional<models::CheckinResponse> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    // Without a reply the skip's record id is unknown. The result then carries only the day, which
    // is what undoSkipOn needs; with an id, undoSkip can delete that one record.
    if (!answered)
        co_return SkipResult{local, std::nullopt, now};
    invalidateChecks(id, false);
    co_return SkipResult{answered->habit, answered->checkin.id, now};
}

// Extends checkinDelete with a change to the habit, so the record and today's state move together
// and are put back together.
QCoro::Task<std::optional<Habit>> HabitMutations::undoSkip(QString id, QString skipId, std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    Habit local = *before;
    local.todaySkipped = false;
    // Today is due again only if the habit is not one to avoid, its period is not yet complete and
    // its schedule includes today. A weekly goal already met stays not due.
    local.isExpectedToday =
        !isQuit(local) && !local.periodComplete.value_or(false) && isScheduledOn(local, today());
    // The skip's record goes: the habit shows today open again at once, and as it was if refused.
    edits::OptimisticEdit<Habit> edit = checkinDelete(id, skipId);
    // The old step is moved into the capture before the new one is assigned, so it can be wrapped
    // without being lost. The undo below does the same.
    edit.apply = [this, local, removing = std::move(edit.apply)] {
        ref().notifier(habitsProvider).replaceHabit(local);
        removing();
    };
    edit.undo = [this, before = *before, putBack = std::move(edit.undo)] {
        putBack();
        rollback(before);
    };
    QCoro::Task<std::optional<Habit>> running = runThenReschedule(std::move(edit));
    const std::optional<Habit> answered = co_await std::move(running);
    if (!guard)
        co_return std::nullopt;
    if (answered)
        showCheckinDeleted(id, *answered);
    co_return answered.value_or(local);
}

// Removes a skip by its day, for when no record id is known. Only today's fields are shown in the
// list, so for another day the local habit equals the old one and just the write matters.
QCoro::Task<std::optional<Habit>> HabitMutations::undoSkipOn(QString id, LocalDate day, std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    Habit local = *before;
    if (day == today()) {
        local.todaySkipped = false;
        local.isExpectedToday =
            !isQuit(local) && !local.periodComplete.value_or(false) && isScheduledOn(local, day);
    }
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<Habit>> writing =
        writeHabit<Habit>(*before, local, [repo, id, day] { return repo->unskipDay(id, day); }, true);
    const std::optional<Habit> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    if (!answered)
        co_return local;
    invalidateChecks(id, false);
    co_return answered;
}

// Clears today's check-ins. The habit also leaves the kept-today set before the write, so the list
// no longer holds it there on the strength of the removed check-in.
QCoro::Task<std::optional<Habit>> HabitMutations::undoCheckIn(QString id, std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    const LocalDate now = today();
    const Habit local = withTodayReset(*before, now);
    ref().notifier(habitsKeptTodayProvider).remove(id);
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<Habit>> writing =
        writeHabit<Habit>(*before, local, [repo, id, now] { return repo->undoCheckIn(id, now); }, true);
    const std::optional<Habit> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    if (!answered)
        co_return local;
    invalidateChecks(id, false);
    co_return answered;
}

// Today goes through undoCheckIn because the listed habit carries today's values. A past day shows
// only in the history, so that is changed instead, and without a reply the habit comes back
// unchanged.
QCoro::Task<std::optional<Habit>> HabitMutations::clearDay(QString id, LocalDate day, std::optional<Habit> shown)
{
    const auto guard = lifetime();
    if (day == today()) {
        QCoro::Task<std::optional<Habit>> undoing = undoCheckIn(id, shown);
        co_return co_await std::move(undoing);
    }
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    ts::Container *container = &ref().container();
    auto repo = ref().read(habitRepositoryProvider);
    QCoro::Task<std::optional<Habit>> writing = writePastDay<Habit>(
        id,
        [container, id, day] {
            if (container->exists(habitHistoryProvider(id)))
                container->notifier(habitHistoryProvider(id)).setDay(day, false, 0);
        },
        [repo, id, day] { return repo->undoCheckIn(id, day); });
    const std::optional<Habit> answered = co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    if (!answered)
        co_return before;
    co_return answered;
}

// Builds the edit without running it, so that deleteCheckin can use it as it is and undoSkip can
// wrap it.
edits::OptimisticEdit<Habit> HabitMutations::checkinDelete(const QString &id, const QString &checkinId)
{
    ts::Container *container = &ref().container();
    auto repo = ref().read(habitRepositoryProvider);
    // Shared between apply and undo: one stores the removed record with its index, the other reads
    // it. A record taken from index 2 goes back to index 2. It stays empty when the record list is
    // not open, and undo then does nothing.
    const auto removed = std::make_shared<std::optional<std::pair<qsizetype, models::HabitCheckin>>>();
    edits::OptimisticEdit<Habit> edit;
    edit.apply = [container, id, checkinId, removed] {
        if (container->exists(habitCheckinsProvider(id)))
            *removed = container->notifier(habitCheckinsProvider(id)).removeCheckin(checkinId);
    };
    edit.call = [repo, id, checkinId] { return repo->deleteCheckin(id, checkinId); };
    // What the reply changes is shown once the reminders are rescheduled (showCheckinDeleted).
    edit.commit = [](Habit) -> QCoro::Task<> { co_return; };
    edit.undo = [container, id, removed] {
        if (*removed && container->exists(habitCheckinsProvider(id)))
            container->notifier(habitCheckinsProvider(id)).insertCheckinAt((*removed)->second, (*removed)->first);
    };
    return edit;
}

// The deleted record may belong to any day, so the history is reloaded as well as the record list.
void HabitMutations::showCheckinDeleted(const QString &id, const Habit &answered)
{
    ref().notifier(habitsProvider).replaceHabit(answered);
    ref().notifier(habitsKeptTodayProvider).remove(id);
    invalidateChecks(id, true);
}

// The habit itself is not changed in advance; its new totals come with the reply. No lookup is
// made, so it also works for a habit the list lacks.
QCoro::Task<std::optional<Habit>> HabitMutations::deleteCheckin(QString id, QString checkinId)
{
    const auto guard = lifetime();
    QCoro::Task<std::optional<Habit>> running = runThenReschedule(checkinDelete(id, checkinId));
    const std::optional<Habit> answered = co_await std::move(running);
    if (!guard)
        co_return std::nullopt;
    if (answered)
        showCheckinDeleted(id, *answered);
    co_return answered;
}

// Shows a provisional habit at once under a client-made id, or the id the request already has.
// Callers get the server's habit if a reply was read, otherwise the provisional one.
QCoro::Task<Habit> HabitMutations::create(models::CreateHabitRequest request)
{
    const auto guard = lifetime();
    const QString clientId = request.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
    request.id = clientId;
    Habit local;
    local.id = clientId;
    local.title = request.title;
    local.habitKind = request.habitKind;
    local.scheduleType = request.scheduleType;
    local.scheduleInterval = request.scheduleInterval;
    local.scheduledWeekdays = request.scheduledWeekdays;
    local.period = request.period;
    local.periodTarget = request.periodTarget;
    local.goalDirection = request.goalDirection;
    local.allowMultiplePerDay = request.allowMultiplePerDay;
    local.unit = request.unit;
    local.color = request.color;
    local.icon = request.icon;
    local.sortOrder = 999;
    local.createdAt = toolkit::time::clock().now();
    local.updatedAt = local.createdAt;
    local.todayValue = 0;
    local.todaySkipped = false;
    local.periodValue = 0;
    local.periodComplete = false;
    // Assumed due today so that it appears without delay; the check after the write handles a
    // reply that says otherwise.
    local.isExpectedToday = true;
    auto repo = ref().read(habitRepositoryProvider);
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    std::optional<Habit> answered;
    edits::OptimisticEdit<std::optional<Habit>> edit;
    edit.apply = [habits, local] { habits->appendHabit(local); };
    // The same id every time: a queued create and its replay, or a create whose reply was
    // lost, make one habit.
    edit.call = [repo, request] { return unlessUnreadable(repo->createHabit(request)); };
    // The provisional entry is removed by its client id before the reply is added, so the list
    // does not hold both. If the reply is unreadable the provisional habit stays.
    edit.commit = [habits, clientId, &answered](std::optional<Habit> reply) -> QCoro::Task<> {
        if (reply) {
            habits->removeHabit(clientId);
            habits->appendHabit(*reply);
            answered = std::move(reply);
        }
        co_return;
    };
    edit.undo = [habits, clientId] { habits->removeHabit(clientId); };
    QCoro::Task<std::optional<std::optional<Habit>>> running = edits::runOptimisticEdit(guard, std::move(edit));
    (void)co_await std::move(running);
    if (!answered)
        co_return local;
    // The habit was shown as due but the server says it is not, so the list is refreshed.
    if (guard && !answered->isExpectedToday)
        habits->refreshInBackground();
    co_return *answered;
}

// Applies the request to a copy of the habit in the way the server is asked to, so the list shows
// the edit before the reply.
QCoro::Task<std::optional<Habit>> HabitMutations::update(QString id, models::UpdateHabitRequest request,
                                                         std::optional<Habit> shown)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, shown);
    if (!before)
        co_return std::nullopt;
    Habit local = *before;
    // An empty title keeps the old name locally.
    local.title = request.title.isEmpty() ? before->title : request.title;
    local.habitKind = request.habitKind;
    local.scheduleType = request.scheduleType;
    // A patch can set a value, clear it or leave it alone, so it is applied to the old value
    // instead of being copied.
    local.scheduleInterval = request.scheduleInterval.appliedTo(before->scheduleInterval);
    local.scheduledWeekdays = request.scheduledWeekdays.appliedTo(before->scheduledWeekdays);
    local.period = request.period;
    local.periodTarget = request.periodTarget;
    local.goalDirection = request.goalDirection;
    local.allowMultiplePerDay = request.allowMultiplePerDay;
    local.unit = request.unit.appliedTo(before->unit);
    local.color = request.color.appliedTo(before->color);
    local.icon = request.icon.appliedTo(before->icon);
    local.updatedAt = toolkit::time::clock().now();
    auto repo = ref().read(habitRepositoryProvider);
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    std::optional<Habit> answered;
    edits::OptimisticEdit<std::optional<Habit>> edit;
    edit.apply = [habits, local] { habits->replaceHabit(local); };
    edit.call = [repo, id, request] { return unlessUnreadable(repo->updateHabit(id, request)); };
    edit.commit = [habits, &answered](std::optional<Habit> reply) -> QCoro::Task<> {
        if (reply) {
            habits->replaceHabit(*reply);
            answered = std::move(reply);
        }
        co_return;
    };
    // Gives the runner a way to fetch the habit as the server now has it; showCurrent then puts
    // that version in the list in place of the local edit.
    edit.refetch = [repo, id]() -> QCoro::Task<std::optional<Habit>> {
        QCoro::Task<Habit> fetching = repo->getHabit(id);
        co_return co_await std::move(fetching);
    };
    edit.showCurrent = [habits](std::optional<Habit> current) {
        if (current)
            habits->replaceHabit(*current);
    };
    edit.undo = [this, before] { rollback(*before); };
    QCoro::Task<std::optional<std::optional<Habit>>> running = edits::runOptimisticEdit(guard, std::move(edit));
    (void)co_await std::move(running);
    co_return answered ? answered : std::optional<Habit>(local);
}

// Works only on a listed habit and does nothing for an unknown id. The habit stays in the list and
// only its archivedAt changes: set to now, or emptied on restore.
QCoro::Task<> HabitMutations::setArchived(QString id, bool archived)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, std::nullopt);
    if (!before)
        co_return;
    Habit local = *before;
    local.archivedAt = archived ? std::optional(toolkit::time::clock().now()) : std::nullopt;
    auto repo = ref().read(habitRepositoryProvider);
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [habits, local] { habits->replaceHabit(local); };
    // The repository calls return no value, but an edit needs one to pass to commit, so Nothing
    // stands in. remove and reorder do the same.
    edit.call = [repo, id, archived]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> writing = archived ? repo->archiveHabit(id) : repo->unarchiveHabit(id);
        co_await std::move(writing);
        co_return ts::Nothing{};
    };
    // The reply is not read: the local habit stands until the next list load.
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    edit.undo = [this, before] { rollback(*before); };
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit(guard, std::move(edit));
    (void)co_await std::move(running);
}

// The delete is sent even when the list lacks the habit; there is then nothing to put back on
// failure.
QCoro::Task<> HabitMutations::remove(QString id)
{
    const auto guard = lifetime();
    const std::optional<Habit> before = habitOf(id, std::nullopt);
    auto repo = ref().read(habitRepositoryProvider);
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [habits, id] { habits->removeHabit(id); };
    edit.call = [repo, id]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> deleting = repo->deleteHabit(id);
        co_await std::move(deleting);
        co_return ts::Nothing{};
    };
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    edit.undo = [habits, before] {
        if (!before)
            return;
        // The habit returns at the end of the list, not at its old place; the refresh follows to
        // reload the list.
        habits->appendHabit(*before);
        habits->refreshInBackground();
    };
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit(guard, std::move(edit));
    (void)co_await std::move(running);
}

// Each habit's sortOrder becomes its position in `ids`: for ids b, a, c they get 0, 1 and 2. Ids
// the list does not know are skipped locally but still sent.
QCoro::Task<> HabitMutations::reorder(QStringList ids)
{
    const auto guard = lifetime();
    HabitsNotifier *habits = &ref().notifier(habitsProvider);
    // The whole list is copied before the change, because one move can alter the sortOrder of many
    // habits.
    const QList<Habit> kept = habits->current();
    auto repo = ref().read(habitRepositoryProvider);
    edits::OptimisticEdit<ts::Nothing> edit;
    edit.apply = [habits, ids] {
        for (qsizetype i = 0; i < ids.size(); ++i)
            if (std::optional<Habit> habit = habits->find(ids[i])) {
                habit->sortOrder = i;
                habits->replaceHabit(*habit);
            }
    };
    edit.call = [repo, ids]() -> QCoro::Task<ts::Nothing> {
        QCoro::Task<> sending = repo->reorder(ids);
        co_await std::move(sending);
        co_return ts::Nothing{};
    };
    edit.commit = [](ts::Nothing) -> QCoro::Task<> { co_return; };
    edit.undo = [habits, kept] {
        // The old list is restored only while the list is loaded, so a list that is loading is not
        // overwritten with the copy; the refresh is requested either way.
        if (habits->isLoaded())
            habits->setList(kept);
        habits->refreshInBackground();
    };
    QCoro::Task<std::optional<ts::Nothing>> running = edits::runOptimisticEdit(guard, std::move(edit));
    (void)co_await std::move(running);
}

const ts::NotifierUnit<HabitMutations> habitMutationsProvider(QStringLiteral("habitMutationsProvider"),
                                                              ts::Life::Kept);

} // namespace habits
