/*
 * Reads goals and their progress entries from the database and shapes them as JSON for the goal
 * routes. Both goal reads share one column list, which goalOf turns into an object. Each query is
 * limited to one user, and a goal with deleted_at set is left out by both reads and seen by
 * hasDeletedGoal alone. For dates, calendarDay is the way in and dayOrNull the way out, with the
 * bare day as the form between them.
 */
#include "server/goals/goal_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

namespace server {

namespace {

// goalOf reads these by position, from 0 for id to 19 for updated_at. A column added in the middle
// shifts all those after it, so change both together.
constexpr const char *goalColumns =
    "id, user_id, title, description, goal_type, status, current_value, target_value, unit, "
    "target_date, start_date, parent_goal_id, color, cover_image_url, sort_order, completed_at, "
    "archived_at, version, created_at, updated_at";

Json numberOrNull(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// calendarDay accepts the form written here, so a client can send a date back just as it read it.
Json dayOrNull(const std::optional<std::string> &day)
{
    return day ? Json(*day + "T00:00:00.000") : Json(nullptr);
}

Json goalOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"user_id", row.text(1)},
                {"title", row.text(2)},
                {"description", textOrNull(row.optionalText(3))},
                {"goal_type", row.text(4)},
                {"status", row.text(5)},
                {"current_value", numberOrNull(row.optionalReal(6))},
                {"target_value", numberOrNull(row.optionalReal(7))},
                {"unit", textOrNull(row.optionalText(8))},
                {"target_date", dayOrNull(row.optionalText(9))},
                {"start_date", dayOrNull(row.optionalText(10))},
                {"parent_goal_id", textOrNull(row.optionalText(11))},
                {"color", textOrNull(row.optionalText(12))},
                {"cover_image_url", textOrNull(row.optionalText(13))},
                {"sort_order", row.int64(14)},
                {"completed_at", isoTimestampOrNull(row.optionalInt64(15))},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(16))},
                {"version", row.int64(17)},
                {"created_at", isoTimestamp(row.int64(18))},
                {"updated_at", isoTimestamp(row.int64(19))}};
}

} // namespace

std::optional<Json> findGoalJson(Database &database, const std::string &userId,
                                 const std::string &goalId)
{
    Statement query(database, std::string("SELECT ") + goalColumns
                                  + " FROM goals WHERE user_id = ? AND id = ? AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, goalId);
    if (!query.step())
        return std::nullopt;
    return goalOf(query);
}

Json listGoalsJson(Database &database, const std::string &userId)
{
    Statement query(database, std::string("SELECT ") + goalColumns
                                  + " FROM goals WHERE user_id = ? AND deleted_at IS NULL "
                                    "ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json goals = Json::array();
    while (query.step())
        goals.push_back(goalOf(query));
    return goals;
}

// Lets createGoal tell a deleted goal from an id never used, which findGoalJson answers alike.
bool hasDeletedGoal(Database &database, const std::string &userId, const std::string &goalId)
{
    Statement query(database, "SELECT 1 FROM goals WHERE user_id = ? AND id = ? "
                              "AND deleted_at IS NOT NULL");
    query.bind(1, userId).bind(2, goalId);
    return query.step();
}

// Does not look at the goal itself: an unknown one gives an empty list, so a caller that wants a
// refusal checks the goal first.
Json goalProgressJson(Database &database, const std::string &userId, const std::string &goalId)
{
    // rowid settles entries with the same recorded_at, normally in the order they were inserted.
    Statement query(database, "SELECT id, goal_id, user_id, value, note, recorded_at "
                              "FROM goal_progress WHERE user_id = ? AND goal_id = ? "
                              "ORDER BY recorded_at, rowid");
    query.bind(1, userId).bind(2, goalId);
    Json entries = Json::array();
    while (query.step())
        entries.push_back(Json{{"id", query.text(0)},
                               {"goal_id", query.text(1)},
                               {"user_id", query.text(2)},
                               {"value", query.optionalReal(3).value_or(0.0)},
                               {"note", textOrNull(query.optionalText(4))},
                               {"recorded_at", isoTimestamp(query.int64(5))}});
    return entries;
}

std::optional<std::string> calendarDay(const std::string &text)
{
    // Static, so the pattern is built once. A time is matched but not used, and a zone such as "Z"
    // at the end makes the match fail.
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})(T\d{2}:\d{2}(:\d{2}(\.\d{1,3})?)?)?$)"));
    const QRegularExpressionMatch match = form.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QString day = match.captured(1);
    // The pattern looks at digits only, so "2026-02-30" gets this far and is refused here.
    if (!QDate::fromString(day, Qt::ISODate).isValid())
        return std::nullopt;
    return day.toStdString();
}

} // namespace server
