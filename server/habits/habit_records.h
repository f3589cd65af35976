#pragma once
// Habits, their check-ins and reminders as stored, and their JSON shapes. Callers hold a
// transaction and pass the user's today (habits::localDateAt of one now), read once per request.

#include "server/habits/habit_engine.h"
#include "toolkit/json/json.h"

#include <optional>
#include <string>

namespace server {

class Database;

using toolkit::json::Json;

// The caller's today in their zone (UTC when they have none the store knows).
[[nodiscard]] habits::Day habitToday(Database &database, const std::string &userId);

// A habit with what the day engine makes of its check-ins on `today` (today_value,
// today_skipped, period_value, period_complete, is_expected_today, last_checkin_at,
// current_streak, longest_streak) and its reminders by time.
[[nodiscard]] std::optional<Json> findHabitJson(Database &database, const std::string &userId,
                                                const std::string &habitId, habits::Day today);
// The user's habits in their order, archived ones included.
[[nodiscard]] Json listHabitsJson(Database &database, const std::string &userId, habits::Day today);
// The rule the engine reads (created_local_date and archive included).
[[nodiscard]] std::optional<habits::HabitRule> findHabitRule(Database &database,
                                                             const std::string &userId,
                                                             const std::string &habitId);

// A habit's check-ins were written: marks them anew (checkins_version). Given the one record a
// write added, the memo of the habit's day totals takes it in place of reading them all again.
struct AddedRecord final {
    habits::Day day;
    double value = 1;
    bool skipped = false;
    std::int64_t checkedAt = 0;
    bool liftedSkip = false; // the day's skip was removed with it
};
void markCheckinsWritten(Database &database, const std::string &userId, const std::string &habitId,
                         const std::optional<AddedRecord> &added = std::nullopt);

// {"id", "habit_id", "value", "note", "skipped", "local_date", "checked_at"}.
[[nodiscard]] std::optional<Json> findCheckinJson(Database &database, const std::string &userId,
                                                  const std::string &checkinId);
// {"id", "habit_id", "remind_at"}, by time.
[[nodiscard]] Json habitRemindersJson(Database &database, const std::string &userId,
                                      const std::string &habitId);

} // namespace server
