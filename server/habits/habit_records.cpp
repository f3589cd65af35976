/*
 * Reads habits, check-ins and reminders from the store and builds their JSON, joining each habit
 * row with the state habits::evaluate derives from its day totals. Single and list reads both go
 * through habitOf, which asks evaluated for the state; that looks in a process-wide memo first and
 * queries the check-ins only when the row's checkins_version no longer matches. A check-in write
 * must therefore end in markCheckinsWritten, which changes that mark and, for a single added
 * record, carries the memoized totals forward. The memo is shared between threads and touched
 * under its mutex, while the day lists it hands out are immutable.
 */
#include "server/habits/habit_records.h"

#include "server/context/server_context.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"

#include <QTimeZone>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace server {

namespace {

// ruleOf, evaluated and habitOf read these columns by position, from 0 for id to 22 for
// checkins_version. A column inserted anywhere but at the end shifts their indexes without a
// compile error.
constexpr const char *habitColumns =
    "id, user_id, title, description, habit_kind, schedule_type, schedule_interval, "
    "scheduled_weekdays, period, period_target, goal_direction, allow_multiple_per_day, unit, "
    "week_start, color, icon, sort_order, archived_at, version, created_at, updated_at, "
    "created_local_date, checkins_version";

// Every date of a habit that holds a record, read off the covering index: the non-skipped
// total, whether it holds a check-in or a skip, and the latest check-in time.
constexpr const char *dayTotalsSelect =
    "SELECT local_date, SUM(CASE WHEN skipped = 0 THEN value ELSE 0 END), MAX(skipped = 0), "
    "MAX(skipped), MAX(CASE WHEN skipped = 0 THEN checked_at END) FROM habit_checkins "
    "WHERE user_id = ? AND habit_id = ? GROUP BY local_date ORDER BY local_date";

// One entry per date in ascending order, which both habits::evaluate and the binary search in
// markCheckinsWritten depend on.
struct HabitDays final {
    std::vector<habits::DayTotals> days;
    // Empty while the habit has no check-in, even if it has skips.
    std::optional<std::int64_t> lastCheckedAt;
};

// What the engine made of a habit on a day, for as long as neither its fields (version) nor its
// check-ins (checkins_version) change: years of history are read once, not on every list.
struct Memo final {
    // Two levels of validity: checkinsVersion alone vouches for days, while state also needs
    // version and today to match. A new calendar day or an edited rule thus recomputes the state
    // but keeps the loaded history.
    std::int64_t checkinsVersion = -1;
    std::shared_ptr<const HabitDays> days;
    std::int64_t version = -1;
    habits::Day today{};
    habits::HabitState state;
};

// Hold the mutex for any access to byHabit. The store's address is part of the key, so the same
// habit id in two Database objects has two entries.
struct MemoTable final {
    std::mutex mutex;
    std::map<std::pair<const Database *, std::string>, Memo> byHabit; // by store and habit id
};

MemoTable &memos()
{
    // A function-local static is built on first use, and the language makes that first use
    // thread-safe.
    static MemoTable table;
    return table;
}

std::shared_ptr<const HabitDays> loadDays(Database &database, const std::string &userId,
                                          const std::string &habitId)
{
    auto loaded = std::make_shared<HabitDays>();
    // The local_date text sorts in calendar order because it is zero-padded from year to day, so
    // ORDER BY delivers the days oldest first.
    Statement totals(database, dayTotalsSelect);
    totals.bind(1, userId).bind(2, habitId);
    while (totals.step()) {
        // A stored date that does not parse drops that whole day from the totals, and with it the
        // day's check-in time.
        const std::optional<habits::Day> day = habits::parseDay(totals.text(0));
        if (!day)
            continue;
        loaded->days.push_back(habits::DayTotals{*day, totals.optionalReal(1).value_or(0), totals.boolean(2),
                                                 totals.boolean(3)});
        // The maximum is taken over all days instead of from the last one, because a check-in for
        // an earlier date can have been recorded later. A day with skips only yields NULL here and
        // leaves the value alone.
        if (const std::optional<std::int64_t> at = totals.optionalInt64(4))
            loaded->lastCheckedAt = std::max(loaded->lastCheckedAt.value_or(*at), *at);
    }
    return loaded;
}

Json weekdaysJson(const std::optional<std::string> &stored)
{
    // Both a NULL column and text that is not valid JSON come out as JSON null, which ruleOf then
    // treats as no weekdays.
    if (!stored)
        return nullptr;
    return toolkit::json::tryParse(std::string_view(*stored)).value_or(Json(nullptr));
}

habits::HabitRule ruleOf(const Statement &row)
{
    habits::HabitRule rule;
    rule.measurable = row.text(4) == "measurable";
    rule.scheduleType = row.text(5);
    // A NULL or non-positive interval becomes 1, keeping the engine's lower bound: a stored 0
    // gives max(1, 0) = 1. The JSON in habitOf shows the stored value instead, null included.
    rule.interval = int(std::max<std::int64_t>(1, row.optionalInt64(6).value_or(1)));
    const Json weekdays = weekdaysJson(row.optionalText(7));
    if (weekdays.is_array())
        for (const Json &weekday : weekdays)
            if (weekday.is_number_integer())
                rule.weekdays.push_back(weekday.get<int>());
    rule.period = row.text(8);
    rule.periodTarget = row.optionalReal(9).value_or(1);
    rule.quit = row.text(10) == "at_most";
    rule.allowMultiplePerDay = row.boolean(11);
    rule.weekStartsSunday = row.text(13) == "sunday";
    rule.archived = row.optionalInt64(17).has_value();
    rule.created = habits::parseDay(row.text(21)).value_or(habits::Day{});
    return rule;
}

// Holds a shared reference to the days, so they stay alive for the caller even if another thread
// replaces the memo entry meanwhile.
struct Evaluated final {
    std::shared_ptr<const HabitDays> days;
    habits::HabitState state;
};

// The habit's days and state on `today`, from the memo while it holds.
Evaluated evaluated(Database &database, const std::string &userId, const Statement &row, habits::Day today)
{
    const std::string habitId = row.text(0);
    const std::int64_t version = row.int64(18);
    const std::int64_t checkinsVersion = row.int64(22);
    MemoTable &table = memos();
    const auto key = std::pair<const Database *, std::string>(&database, habitId);
    std::shared_ptr<const HabitDays> days;
    {
        // The lock covers the lookup only. Reading the history and evaluating happen outside it,
        // so a slow load for one habit does not hold up requests for others; two threads may then
        // do the same work, and the later one's entry stands.
        std::lock_guard lock(table.mutex);
        const auto found = table.byHabit.find(key);
        if (found != table.byHabit.end() && found->second.checkinsVersion == checkinsVersion) {
            if (found->second.version == version && found->second.today == today)
                return {found->second.days, found->second.state};
            // The check-ins are unchanged but the habit's fields or the date are not: reuse the
            // days and evaluate again.
            days = found->second.days;
        }
    }
    if (!days)
        days = loadDays(database, userId, habitId);
    const habits::HabitState state = habits::evaluate(ruleOf(row), days->days, today);
    std::lock_guard lock(table.mutex);
    // The entry carries the marks from the row that was read, not the latest ones. If a write has
    // moved the habit on in the meantime, the next reader sees the mismatch and loads afresh.
    table.byHabit[key] = Memo{checkinsVersion, days, version, today, state};
    return {days, state};
}

// Takes the reminders ready-made, so that the list can fetch them for all habits in one query. The
// row must come from a SELECT of habitColumns and be positioned on a habit.
Json habitOf(Database &database, const std::string &userId, const Statement &row, Json reminders,
             habits::Day today)
{
    const Evaluated made = evaluated(database, userId, row, today);
    const habits::HabitState &state = made.state;
    const HabitDays &days = *made.days;
    const std::optional<std::int64_t> interval = row.optionalInt64(6);
    return Json{{"id", row.text(0)},
                {"user_id", row.text(1)},
                {"title", row.text(2)},
                {"description", textOrNull(row.optionalText(3))},
                {"habit_kind", row.text(4)},
                {"schedule_type", row.text(5)},
                {"schedule_interval", interval ? Json(*interval) : Json(nullptr)},
                {"scheduled_weekdays", weekdaysJson(row.optionalText(7))},
                {"period", row.text(8)},
                {"period_target", row.optionalReal(9).value_or(1)},
                {"goal_direction", row.text(10)},
                {"allow_multiple_per_day", row.boolean(11)},
                {"unit", textOrNull(row.optionalText(12))},
                {"week_start", row.text(13)},
                {"color", textOrNull(row.optionalText(14))},
                {"icon", textOrNull(row.optionalText(15))},
                {"sort_order", row.int64(16)},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(17))},
                {"version", row.int64(18)},
                {"created_at", isoTimestamp(row.int64(19))},
                {"updated_at", isoTimestamp(row.int64(20))},
                {"created_local_date", row.text(21)},
                {"today_value", state.todayValue},
                {"today_skipped", state.todaySkipped},
                {"period_value", state.periodValue},
                {"period_complete", state.periodComplete},
                {"is_expected_today", state.expectedToday},
                {"last_checkin_at", isoTimestampOrNull(days.lastCheckedAt)},
                {"current_streak", state.currentStreak},
                {"longest_streak", state.longestStreak},
                {"reminders", std::move(reminders)}};
}

Json reminderOf(const Statement &row)
{
    return Json{{"id", row.text(0)}, {"habit_id", row.text(1)}, {"remind_at", row.text(2)}};
}

} // namespace

// Call this in the same transaction as the check-in write. Without `added` only the stored mark
// changes, and the memo's old mark then makes the next read load every day again; deletions take
// that path.
void markCheckinsWritten(Database &database, const std::string &userId, const std::string &habitId,
                         const std::optional<AddedRecord> &added)
{
    // Read before the UPDATE below: the memo may be extended by one record only if it describes
    // the check-ins exactly as they stood before this write.
    std::int64_t before = -1;
    {
        Statement query(database, "SELECT checkins_version FROM habits WHERE user_id = ? AND id = ?");
        query.bind(1, userId).bind(2, habitId);
        if (query.step())
            before = query.int64(0);
    }
    // A fresh random mark rather than a count: a write rolled back cannot leave a mark that a
    // later write takes again with other check-ins.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // Dropping 11 of 64 bits leaves 53, so the mark lies between 0 and 2^53 - 1 and cannot equal
    // the -1 that stands for no mark in Memo.
    const std::int64_t after = std::int64_t(random() >> 11);
    Statement mark(database, "UPDATE habits SET checkins_version = ? WHERE user_id = ? AND id = ?");
    mark.bind(1, after).bind(2, userId).bind(3, habitId).run();
    if (!added)
        return;
    MemoTable &table = memos();
    std::lock_guard lock(table.mutex);
    const auto found = table.byHabit.find({&database, habitId});
    // With no memo, or one from another state of the check-ins, adding the record would give wrong
    // totals; the next read loads them from the store instead.
    if (found == table.byHabit.end() || found->second.checkinsVersion != before)
        return;
    // Works on a copy, since readers may still hold the old list outside the lock.
    auto days = std::make_shared<HabitDays>(*found->second.days);
    // Finds the first day not before the added one, so an insertion keeps the dates ascending and
    // unique. With days 3 and 7 stored, day 5 goes in before 7, while day 7 itself updates the
    // existing entry.
    auto at = std::lower_bound(days->days.begin(), days->days.end(), added->day,
                               [](const habits::DayTotals &d, habits::Day day) {
                                   return std::chrono::sys_days(d.day) < std::chrono::sys_days(day);
                               });
    if (at == days->days.end() || at->day != added->day)
        at = days->days.insert(at, habits::DayTotals{added->day});
    // The total stays as it is, matching dayTotalsSelect, where skipped rows count 0.
    if (added->skipped) {
        at->skipped = true;
    } else {
        at->total += added->value;
        at->checked = true;
        // A skip survives a check-in unless the write removed it, so the flag agrees with what
        // MAX(skipped) would now return.
        at->skipped = at->skipped && !added->liftedSkip;
        days->lastCheckedAt = std::max(days->lastCheckedAt.value_or(added->checkedAt), added->checkedAt);
    }
    // Only the mark and the days are set. version falls back to -1 and today to an empty date, so
    // the next evaluated call recomputes the state from these days without querying the check-ins.
    found->second = Memo{after, std::move(days)};
}

habits::Day habitToday(Database &database, const std::string &userId)
{
    return habits::localDateAt(nowMilliseconds(), userTimeZone(database, userId));
}

std::optional<Json> findHabitJson(Database &database, const std::string &userId,
                                  const std::string &habitId, habits::Day today)
{
    Statement query(database, std::string("SELECT ") + habitColumns
                                  + " FROM habits WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, habitId);
    if (!query.step())
        return std::nullopt;
    return habitOf(database, userId, query, habitRemindersJson(database, userId, habitId), today);
}

Json listHabitsJson(Database &database, const std::string &userId, habits::Day today)
{
    std::map<std::string, Json> remindersByHabit;
    {
        Statement reminders(database, "SELECT id, habit_id, remind_at FROM habit_reminders "
                                      "WHERE user_id = ? ORDER BY remind_at, id");
        reminders.bind(1, userId);
        while (reminders.step()) {
            // Creates the habit's array at its first reminder and returns the existing one
            // afterwards. The query's order by time thus carries over into each habit's list.
            Json &list = remindersByHabit.try_emplace(reminders.text(1), Json::array()).first->second;
            list.push_back(reminderOf(reminders));
        }
    }
    Statement query(database, std::string("SELECT ") + habitColumns
                                  + " FROM habits WHERE user_id = ? ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step()) {
        auto reminders = remindersByHabit.find(query.text(0));
        // Moving the reminders out is fine because a habit appears once in this result, so its map
        // entry is not read again.
        list.push_back(habitOf(database, userId, query,
                               reminders == remindersByHabit.end() ? Json::array() : std::move(reminders->second),
                               today));
    }
    return list;
}

// Reads the row alone, with no day totals and no memo, which makes it the cheaper way to check
// that the user has the habit.
std::optional<habits::HabitRule> findHabitRule(Database &database, const std::string &userId,
                                               const std::string &habitId)
{
    Statement query(database, std::string("SELECT ") + habitColumns
                                  + " FROM habits WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, habitId);
    if (!query.step())
        return std::nullopt;
    return ruleOf(query);
}

// Looks up by user as well as id, so another user's check-in id gives none, just like an unknown
// one.
std::optional<Json> findCheckinJson(Database &database, const std::string &userId,
                                    const std::string &checkinId)
{
    Statement query(database, "SELECT id, habit_id, value, note, skipped, local_date, checked_at "
                              "FROM habit_checkins WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, checkinId);
    if (!query.step())
        return std::nullopt;
    return Json{{"id", query.text(0)},
                {"habit_id", query.text(1)},
                {"value", query.optionalReal(2).value_or(1)},
                {"note", textOrNull(query.optionalText(3))},
                {"skipped", query.boolean(4)},
                {"local_date", query.text(5)},
                {"checked_at", isoTimestamp(query.int64(6))}};
}

// Times are compared as text, which gives time order because reminders are stored as zero-padded
// HH:MM:00.
Json habitRemindersJson(Database &database, const std::string &userId, const std::string &habitId)
{
    Statement query(database, "SELECT id, habit_id, remind_at FROM habit_reminders "
                              "WHERE user_id = ? AND habit_id = ? ORDER BY remind_at, id");
    query.bind(1, userId).bind(2, habitId);
    Json list = Json::array();
    while (query.step())
        list.push_back(reminderOf(query));
    return list;
}

} // namespace server
