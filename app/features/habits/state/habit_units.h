#pragma once
// The one list of the user's habits (cached list "HabitRepository.habits", kind "habit") with the
// edits the habit writes make before the server answers, what is derived from it, one habit's
// check-in records, day history and reminders, and the small units the writes share.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/core/storage/list_units.h"
#include "app/models/habit.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"
#include "toolkit/time/timestamp.h"

#include <QCoroTask>
#include <QSet>

#include <functional>
#include <optional>

namespace habits {

using models::Habit;
using toolkit::time::LocalDate;

inline constexpr char kHabitTrackingKey[] = "habit_tracking_enabled";
struct HabitTrackingRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kHabitTrackingKey;
    static constexpr const char *kServerKey = "habit_tracking_enabled";
    static constexpr const char *kTag = "HabitTracking";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::shared;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return false; }
};
using HabitTrackingNotifier = preferences::MirroredSetting<HabitTrackingRow>;
extern const toolkit::state::NotifierUnit<HabitTrackingNotifier> habitTrackingProvider;

// A refresh younger than this is fresh enough for a view that opens.
inline constexpr std::chrono::seconds kHabitsFreshFor{30};

class HabitsNotifier final : public edits::ListNotifier<Habit> {
public:
    // Fetches again without a loading state: false at once while one runs; a failure is logged
    // ("[HabitsNotifier] Refresh failed: ") and keeps the list. True when a list came.
    QCoro::Task<bool> refreshSilently();
    // The same, started without waiting for it.
    void refreshInBackground();
    // The edits below change a loaded list only: while the list is loading or failed they
    // publish nothing, so no screen takes a one-item list for the user's habits.
    // Each habit with the given one's id becomes it; a habit the list lacks is not added.
    void replaceHabit(const Habit &habit);
    void appendHabit(const Habit &habit);
    void removeHabit(const QString &id);
    [[nodiscard]] bool isLoaded() const;
    [[nodiscard]] std::optional<Habit> find(const QString &id) const;
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    // When the last refresh that brought a list ended; none before the first.
    [[nodiscard]] std::optional<toolkit::time::Timestamp> lastRefreshEnded() const { return m_lastRefresh; }

protected:
    QCoro::Task<QList<Habit>> build() override;

private:
    bool m_refreshing = false;
    std::optional<toolkit::time::Timestamp> m_lastRefresh;
};
extern const toolkit::state::AsyncNotifierUnit<HabitsNotifier> habitsProvider;

// Nothing while a refresh runs or the last one ended under 30 seconds ago; else a silent
// refresh.
QCoro::Task<> refreshHabitsIfStale(toolkit::state::Container &container);

// The habits not archived that the server expects today.
[[nodiscard]] QList<Habit> habitsDueToday(const QList<Habit> &habits, const QSet<QString> &keptToday = {});
// The habits part of Today: tracking on and some habit due.
[[nodiscard]] bool showHabitsInToday(bool tracking, const QList<Habit> &dueToday);

// Not archived, by sort order; empty while the list is not loaded.
extern const toolkit::state::ComputedUnit<QList<Habit>> activeHabitsProvider;
// Archived, newest archive first.
extern const toolkit::state::ComputedUnit<QList<Habit>> archivedHabitsProvider;
extern const toolkit::state::ComputedUnit<int> completedTodayCountProvider;
// The active habits expected today and those kept while their row leaves.
extern const toolkit::state::ComputedUnit<QList<Habit>> habitsDueTodayProvider;
extern const toolkit::state::ComputedUnit<bool> showHabitsInTodayProvider;

// Habits kept in the due list after a check-in completed them, while their row leaves.
class HabitsKeptTodayNotifier final : public toolkit::state::Notifier<QSet<QString>> {
public:
    void add(const QString &id);
    void remove(const QString &id);

protected:
    QSet<QString> build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<HabitsKeptTodayNotifier> habitsKeptTodayProvider;

// Asks for every local reminder to be scheduled again (the sync service's reminder passes,
// when it runs); completes when that is done. A test may use its own action.
using ReminderReschedule = std::function<QCoro::Task<>()>;
class ReminderRescheduleNotifier final : public toolkit::state::Notifier<ReminderReschedule> {
public:
    void use(ReminderReschedule action) { setState(std::move(action)); }
    QCoro::Task<> reschedule();

protected:
    ReminderReschedule build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<ReminderRescheduleNotifier> reminderRescheduleProvider;

// One habit: the first of the list with that id, or none.
extern const toolkit::state::ComputedFamily<std::optional<Habit>, QString> habitDetailProvider;
// The habit of the list, else the server's; a 404 gives none.
extern const toolkit::state::AsyncFamily<std::optional<Habit>, QString> habitDetailFallbackProvider;

// The habit's records from 90 days before today up to today, newest first.
class HabitCheckinsNotifier final : public toolkit::state::AsyncNotifier<QList<models::HabitCheckin>> {
public:
    // When loaded and holding no record with its id: inserted at the index clamped to the list.
    void insertCheckinAt(const models::HabitCheckin &checkin, qsizetype index);
    // When loaded and holding it: the first record with the id is removed; its index and the
    // record are returned.
    std::optional<std::pair<qsizetype, models::HabitCheckin>> removeCheckin(const QString &checkinId);

protected:
    QCoro::Task<QList<models::HabitCheckin>> build() override;
};
extern const toolkit::state::AsyncNotifierFamily<HabitCheckinsNotifier, QString> habitCheckinsProvider;

// The habit's day totals from 181 days before today up to today.
class HabitHistoryNotifier final : public toolkit::state::AsyncNotifier<QList<models::HabitDaySummary>> {
public:
    // Nothing without a loaded list; else the day's entry becomes the given one (appended when
    // there is none).
    void setDay(const LocalDate &day, bool complete, double total);

protected:
    QCoro::Task<QList<models::HabitDaySummary>> build() override;
};
extern const toolkit::state::AsyncNotifierFamily<HabitHistoryNotifier, QString> habitHistoryProvider;

// The day's total of the loaded history plus `amount`, complete at the target of a measurable
// habit, else at 1.
void applyHistoryDelta(toolkit::state::Container &container, const Habit &habit, const LocalDate &day,
                       double amount);

} // namespace habits

namespace habits {

// The reminders of one habit, kept in the habit's record of the list after every change, with
// the local notifications scheduled again each time.
class HabitRemindersNotifier final : public toolkit::state::AsyncNotifier<QList<models::HabitReminder>> {
public:
    // time "HH:MM:00". Shown once the server has answered, by time; a write queued offline
    // shows (and arms) the time at once, under a local id until the list comes again.
    QCoro::Task<> add(QString time);
    // Gone at once; a refusal puts the server's list back and is thrown. A removal queued
    // offline stays removed.
    QCoro::Task<> remove(QString reminderId);
    void syncIntoHabit(const QList<models::HabitReminder> &reminders);

protected:
    QCoro::Task<QList<models::HabitReminder>> build() override;

private:
    [[nodiscard]] QList<models::HabitReminder> held() const;
    QCoro::Task<> rescheduled();
};
extern const toolkit::state::AsyncNotifierFamily<HabitRemindersNotifier, QString> habitRemindersProvider;

// Reminders by time of day, as text.
[[nodiscard]] QList<models::HabitReminder> sortedReminders(QList<models::HabitReminder> reminders);

} // namespace habits
