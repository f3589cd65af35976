#include "server/habits/habit_records.h"

#include "server/server_context.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"

#include <QTimeZone>

#include <map>
#include <utility>
#include <vector>

namespace server {

namespace {

constexpr const char *habitColumns =
    "id, user_id, title, description, habit_kind, schedule_type, schedule_interval, "
    "scheduled_weekdays, period, period_target, goal_direction, allow_multiple_per_day, unit, "
    "week_start, color, icon, sort_order, archived_at, version, created_at, updated_at, "
    "created_local_date";

// Every date of each habit that holds a record, in one pass over the habits' index: the
// non-skipped total, whether it holds a check-in or a skip, and the latest check-in time.
constexpr const char *dayTotalsSelect =
    "SELECT habit_id, local_date, SUM(CASE WHEN skipped = 0 THEN value ELSE 0 END), "
    "MAX(skipped = 0), MAX(skipped), MAX(CASE WHEN skipped = 0 THEN checked_at END) "
    "FROM habit_checkins WHERE user_id = ?1 ";

struct HabitDays final {
    std::vector<habits::DayTotals> days;
    std::optional<std::int64_t> lastCheckedAt;
};

void addDayRow(HabitDays &into, const Statement &row)
{
    const std::optional<habits::Day> day = habits::parseDay(row.text(1));
    if (!day)
        return;
    into.days.push_back(habits::DayTotals{*day, row.optionalReal(2).value_or(0), row.boolean(3),
                                          row.boolean(4)});
    if (const std::optional<std::int64_t> at = row.optionalInt64(5))
        into.lastCheckedAt = std::max(into.lastCheckedAt.value_or(*at), *at);
}

Json weekdaysJson(const std::optional<std::string> &stored)
{
    if (!stored)
        return nullptr;
    return toolkit::json::tryParse(std::string_view(*stored)).value_or(Json(nullptr));
}

habits::HabitRule ruleOf(const Statement &row)
{
    habits::HabitRule rule;
    rule.measurable = row.text(4) == "measurable";
    rule.scheduleType = row.text(5);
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

Json habitOf(const Statement &row, const HabitDays &days, Json reminders, habits::Day today)
{
    const habits::HabitState state = habits::evaluate(ruleOf(row), days.days, today);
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
    HabitDays days;
    Statement totals(database, std::string(dayTotalsSelect)
                                   + "AND habit_id = ?2 GROUP BY local_date ORDER BY local_date");
    totals.bind(1, userId).bind(2, habitId);
    while (totals.step())
        addDayRow(days, totals);
    return habitOf(query, days, habitRemindersJson(database, userId, habitId), today);
}

Json listHabitsJson(Database &database, const std::string &userId, habits::Day today)
{
    std::map<std::string, HabitDays> daysByHabit;
    {
        Statement totals(database, std::string(dayTotalsSelect)
                                       + "GROUP BY habit_id, local_date ORDER BY habit_id, local_date");
        totals.bind(1, userId);
        HabitDays *current = nullptr;
        std::string currentId;
        while (totals.step()) {
            std::string id = totals.text(0);
            if (!current || id != currentId) {
                currentId = std::move(id);
                current = &daysByHabit[currentId];
            }
            addDayRow(*current, totals);
        }
    }
    std::map<std::string, Json> remindersByHabit;
    {
        Statement reminders(database, "SELECT id, habit_id, remind_at FROM habit_reminders "
                                      "WHERE user_id = ? ORDER BY remind_at, id");
        reminders.bind(1, userId);
        while (reminders.step()) {
            Json &list = remindersByHabit.try_emplace(reminders.text(1), Json::array()).first->second;
            list.push_back(reminderOf(reminders));
        }
    }
    Statement query(database, std::string("SELECT ") + habitColumns
                                  + " FROM habits WHERE user_id = ? ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    const HabitDays none;
    while (query.step()) {
        const std::string id = query.text(0);
        const auto days = daysByHabit.find(id);
        auto reminders = remindersByHabit.find(id);
        list.push_back(habitOf(query, days == daysByHabit.end() ? none : days->second,
                               reminders == remindersByHabit.end() ? Json::array()
                                                                   : std::move(reminders->second),
                               today));
    }
    return list;
}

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
