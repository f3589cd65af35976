#pragma once
// Every change of a habit or its check-ins: the habit list changes at once, the write goes to the
// server, then the server's copy is shown. A write queued offline, or one whose reply could not
// be read (the server has it), keeps the local change; any other failure takes it back, reloads
// the list and reaches the caller. "Today" is todayAnchorProvider's date when the call is made,
// for the local change and the request alike. A habit the list lacks (a page showing the
// server's copy while the list loads) is written from the caller's copy.

#include "app/models/habit.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>

#include <optional>

namespace edits {
template<typename R>
struct OptimisticEdit;
} // namespace edits

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

// The first milestone crossed from `before` up to `after`: 3, 7, 14, 30, 50, 100, 365.
[[nodiscard]] std::optional<int> streakMilestoneCrossed(qint64 before, qint64 after);

struct HabitStreakMilestone {
    QString habitId;
    QString title;
    QString periodWord;
    int milestone = 0;
    friend bool operator==(const HabitStreakMilestone &, const HabitStreakMilestone &) = default;
};

class HabitStreakMilestoneNotifier final : public toolkit::state::Notifier<std::optional<HabitStreakMilestone>> {
public:
    void set(std::optional<HabitStreakMilestone> milestone) { setState(std::move(milestone)); }

protected:
    std::optional<HabitStreakMilestone> build() override { return std::nullopt; }
};
extern const toolkit::state::NotifierUnit<HabitStreakMilestoneNotifier> habitStreakMilestoneProvider;

// What a skip answers: the habit, and the id of the skip's own record, which its Undo deletes
// (none when the skip was queued offline or its reply could not be read).
struct SkipResult {
    Habit habit;
    std::optional<QString> skipId; // none while the skip is queued offline
    LocalDate day;
};

class HabitMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // None when the habit is neither listed nor given, or a simple habit is already done today.
    QCoro::Task<std::optional<Habit>> checkIn(QString id, std::optional<LocalDate> day = {},
                                              std::optional<double> amount = {},
                                              std::optional<Habit> shown = {});
    QCoro::Task<std::optional<Habit>> checkInOnDay(QString id, LocalDate day, std::optional<double> amount = {},
                                                   std::optional<Habit> shown = {});
    QCoro::Task<std::optional<SkipResult>> skip(QString id, std::optional<Habit> shown = {});
    // The Undo of one skip: its record alone, so the day's check-ins stay.
    QCoro::Task<std::optional<Habit>> undoSkip(QString id, QString skipId, std::optional<Habit> shown = {});
    // The same for a skip without its record id (queued offline): the day's skip alone, queued
    // like the skip.
    QCoro::Task<std::optional<Habit>> undoSkipOn(QString id, LocalDate day, std::optional<Habit> shown = {});
    // Every check-in and the skip of today.
    QCoro::Task<std::optional<Habit>> undoCheckIn(QString id, std::optional<Habit> shown = {});
    QCoro::Task<std::optional<Habit>> clearDay(QString id, LocalDate day, std::optional<Habit> shown = {});
    // None when queued offline.
    QCoro::Task<std::optional<Habit>> deleteCheckin(QString id, QString checkinId);
    // The server's habit, or the local one when queued offline or its reply unreadable.
    QCoro::Task<Habit> create(models::CreateHabitRequest request);
    QCoro::Task<std::optional<Habit>> update(QString id, models::UpdateHabitRequest request,
                                             std::optional<Habit> shown = {});
    QCoro::Task<> setArchived(QString id, bool archived);
    QCoro::Task<> remove(QString id);
    QCoro::Task<> reorder(QStringList ids);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    // One optimistic write of a listed habit: `local` shown at once, the call, the reply's habit
    // in its place. Queued offline or with an unreadable reply the local habit stays; any other
    // failure puts `before` back and is thrown. The reply, or none when the local habit stands.
    template<typename R>
    QCoro::Task<std::optional<R>> writeHabit(Habit before, Habit local, std::function<QCoro::Task<R>()> call,
                                             bool reschedule);
    // Runs `edit`, then reschedules the reminders (when asked) whatever came of it, unless the
    // notifier is gone; its failure is thrown after that.
    template<typename R>
    QCoro::Task<std::optional<R>> runThenReschedule(edits::OptimisticEdit<R> edit, bool reschedule = true);
    // A past day's write: `apply` changes its history in place, a refusal reloads the history,
    // the reply's habit replaces the listed one. Queued offline or with an unreadable reply the
    // change stands and there is no reply; any other failure is thrown.
    template<typename R>
    QCoro::Task<std::optional<R>> writePastDay(QString id, std::function<void()> apply,
                                               std::function<QCoro::Task<R>()> call);
    // The delete of one check-in: it leaves the habit's check-ins at once and comes back where it
    // was when refused; the reply is the habit.
    [[nodiscard]] edits::OptimisticEdit<Habit> checkinDelete(const QString &id, const QString &checkinId);
    // What the server's habit after a check-in's delete changes: the list, the kept fold, the checks.
    void showCheckinDeleted(const QString &id, const Habit &answered);
    [[nodiscard]] std::optional<Habit> habitOf(const QString &id, const std::optional<Habit> &shown) const;
    [[nodiscard]] LocalDate today() const;
    void rollback(const Habit &before);
    void rescheduleReminders();
    void invalidateChecks(const QString &id, bool history);
    void publishAward(const std::optional<models::XpAwardResult> &award);
    void publishStreakMilestone(const Habit &before, const Habit &after);
};

extern const toolkit::state::NotifierUnit<HabitMutations> habitMutationsProvider;

} // namespace habits
