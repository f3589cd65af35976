#include "server/analytics/analytics_routes.h"

#include "server/http/route_table.h"
#include "server/server_context.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <algorithm>
#include <set>

namespace server {

namespace {

constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;

// The range's start: "all" starts when the account was made.
std::int64_t rangeStart(Database &database, const std::string &userId, const std::string &range,
                        std::int64_t now)
{
    if (range == "week")
        return now - 7 * kDayMs;
    if (range == "month")
        return now - 30 * kDayMs;
    if (range == "year")
        return now - 365 * kDayMs;
    Statement query(database, "SELECT created_at FROM users WHERE id = ?");
    query.bind(1, userId);
    return query.step() ? std::min(query.int64(0), now) : now;
}

std::int64_t countOf(Database &database, const char *sql, const std::string &userId,
                     std::int64_t start, std::int64_t end)
{
    Statement query(database, sql);
    query.bind(1, userId).bind(2, start).bind(3, end);
    return query.step() ? query.int64(0) : 0;
}

// Days (UTC) on which something was created or completed.
std::int64_t activeDays(Database &database, const std::string &userId, std::int64_t start,
                        std::int64_t end)
{
    Statement query(database,
                    "SELECT created_at FROM tasks WHERE user_id = ?1 AND created_at BETWEEN ?2 AND ?3 "
                    "UNION ALL SELECT completed_at FROM tasks WHERE user_id = ?1 "
                    "AND completed_at BETWEEN ?2 AND ?3 "
                    "UNION ALL SELECT created_at FROM notes WHERE user_id = ?1 "
                    "AND created_at BETWEEN ?2 AND ?3");
    query.bind(1, userId).bind(2, start).bind(3, end);
    std::set<std::int64_t> days;
    while (query.step())
        days.insert(query.int64(0) / kDayMs);
    return std::int64_t(days.size());
}

} // namespace

Json productivityStats(Database &database, const std::string &userId, const std::string &range)
{
    const std::int64_t end = nowMilliseconds();
    const std::int64_t start = rangeStart(database, userId, range, end);
    const std::int64_t created = countOf(
        database, "SELECT COUNT(*) FROM tasks WHERE user_id = ? AND created_at BETWEEN ? AND ?",
        userId, start, end);
    const std::int64_t completed = countOf(
        database, "SELECT COUNT(*) FROM tasks WHERE user_id = ? AND completed_at BETWEEN ? AND ?",
        userId, start, end);
    const std::int64_t createdAndDone =
        countOf(database,
                "SELECT COUNT(*) FROM tasks WHERE user_id = ? AND created_at BETWEEN ? AND ? "
                "AND completed_at IS NOT NULL",
                userId, start, end);
    const std::int64_t dueAndDone =
        countOf(database,
                "SELECT COUNT(*) FROM tasks WHERE user_id = ? AND completed_at BETWEEN ? AND ? "
                "AND due_date IS NOT NULL",
                userId, start, end);
    const std::int64_t onTime =
        countOf(database,
                "SELECT COUNT(*) FROM tasks WHERE user_id = ? AND completed_at BETWEEN ? AND ? "
                "AND due_date IS NOT NULL AND completed_at <= due_date + 86400000",
                userId, start, end);
    const std::int64_t notesCreated = countOf(
        database, "SELECT COUNT(*) FROM notes WHERE user_id = ? AND created_at BETWEEN ? AND ?",
        userId, start, end);
    const std::int64_t notesUpdated =
        countOf(database,
                "SELECT COUNT(*) FROM notes WHERE user_id = ? AND updated_at BETWEEN ? AND ? "
                "AND updated_at > created_at",
                userId, start, end);
    const std::int64_t days = std::max<std::int64_t>(1, (end - start + kDayMs - 1) / kDayMs);
    // Rates are fractions of one; a range without tasks has none to rate.
    const double completionRate = created > 0 ? double(createdAndDone) / double(created) : 0.0;
    const double onTimeRate = dueAndDone > 0 ? double(onTime) / double(dueAndDone) : 0.0;
    Json tasks = Json::object();
    tasks["created"] = created;
    tasks["completed"] = completed;
    tasks["completion_rate"] = completionRate;
    tasks["on_time_rate"] = onTimeRate;
    tasks["avg_per_day"] = double(completed) / double(days);
    Json notes = Json::object();
    notes["created"] = notesCreated;
    notes["updated"] = notesUpdated;
    // Nothing records page views yet.
    Json engagement = Json::object();
    engagement["active_days"] = activeDays(database, userId, start, end);
    engagement["pages_viewed"] = 0;
    engagement["ai_messages_sent"] = countOf(
        database,
        "SELECT COUNT(*) FROM chat_messages WHERE user_id = ? AND role = 'user' AND created_at BETWEEN ? AND ?",
        userId, start, end);
    Json period = Json::object();
    period["start"] = isoTimestamp(start);
    period["end"] = isoTimestamp(end);
    Json stats = Json::object();
    stats["period"] = std::move(period);
    stats["tasks"] = std::move(tasks);
    stats["notes"] = std::move(notes);
    stats["engagement"] = std::move(engagement);
    return stats;
}

namespace {

void getStats(const Call &call)
{
    const std::string range =
        call.request.has_param("range") ? call.request.get_param_value("range") : "all";
    if (range != "week" && range != "month" && range != "year" && range != "all")
        throw RouteError{400, "range must be one of week, month, year or all."};
    call.replyRead([&](Database &database, const std::string &userId) {
        return productivityStats(database, userId, range);
    });
}

} // namespace

void registerAnalyticsRoutes(RouteTable &routes)
{
    routes.get("/analytics/stats", getStats);
}

} // namespace server
