#pragma once
// Goals and their progress entries as stored, and their JSON shapes. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <optional>
#include <string>

namespace server {

class Database;

using toolkit::json::Json;

// Goal: id, user_id, title, description, goal_type, status, current_value, target_value, unit,
// target_date, start_date, parent_goal_id, color, cover_image_url, sort_order, completed_at,
// archived_at, version, created_at, updated_at. Dates are written as the day's midnight without
// a zone ("2026-03-01T00:00:00.000"), so every client reads the same day wherever it is.
[[nodiscard]] std::optional<Json> findGoalJson(Database &database, const std::string &userId,
                                               const std::string &goalId);
// The user's goals not deleted, in their order.
[[nodiscard]] Json listGoalsJson(Database &database, const std::string &userId);
// A deleted goal of the user kept for its revival.
[[nodiscard]] bool hasDeletedGoal(Database &database, const std::string &userId,
                                  const std::string &goalId);

// The goal's progress entries, oldest first: id, goal_id, user_id, value, note, recorded_at.
[[nodiscard]] Json goalProgressJson(Database &database, const std::string &userId,
                                    const std::string &goalId);

// "2026-03-01" from "2026-03-01" or "2026-03-01T00:00:00.000" (a time, but no zone); none when
// the text is neither or names no day.
[[nodiscard]] std::optional<std::string> calendarDay(const std::string &text);

} // namespace server
