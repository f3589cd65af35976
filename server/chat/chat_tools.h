#pragma once
// The tools the assistant's replies call. Writes go through the routes' own store functions
// inside a write of the caller, so a task the assistant makes is a task like any other (its
// version, change log entry, search row and links); reads answer what the matching GET answers.
// A result is {"success", "result_type", "message", the payload}.

#include "server/chat/chat_planner.h"

#include <QDate>

#include <cstdint>
#include <optional>
#include <string>

class QTimeZone;

namespace server {

struct ServerContext;

struct ToolOutcome final {
    Json result = nullptr;            // when the tool ran
    std::optional<std::string> error; // when it failed: what went wrong, in words
};

struct ToolContext final {
    ServerContext &context;
    std::string userId;
    QDate today; // in the caller's zone
};

[[nodiscard]] ToolOutcome runTool(const ToolContext &tools, const ToolStep &step);

// The calendar day a task is due: a date-only due date by its UTC day, a timed one by its day
// in the zone.
[[nodiscard]] std::optional<QDate> dueDayOf(std::optional<std::int64_t> dueMs, bool hasDueTime,
                                            const QTimeZone &zone);

// "high" 3, "medium" 2, "low" 1, anything else 0.
[[nodiscard]] int priorityRank(const std::string &priority);

} // namespace server
