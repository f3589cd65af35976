#pragma once

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class RequestBody;
class RouteTable;
class WriteScope;

using toolkit::json::Json;

// /tasks and below: the caller's tasks, completing and repeating them, order and counts.
void registerTaskRoutes(RouteTable &routes);

// The writes behind POST "/tasks", PUT "/tasks/{id}", POST "/tasks/{id}/complete" and DELETE
// "/tasks/{id}", for callers besides the routes (the assistant's tools): inside a write of the
// caller, with the routes' checks, refusals (RouteError) and effects. `changeSource` names who
// made the versions the history keeps ("user", "ai").
struct CreatedTask final {
    int status = 201; // 200 when the id was made before: what that create made
    Json task;
};
[[nodiscard]] CreatedTask createTaskFrom(WriteScope &write, const RequestBody &body,
                                         std::string_view changeSource = "user");
[[nodiscard]] Json updateTaskFrom(WriteScope &write, const std::string &taskId,
                                  const RequestBody &body, std::string_view changeSource = "user");
// {"task", "completed_instance", "gamification", "has_incomplete_subtasks", "transitioned"}.
[[nodiscard]] Json completeTaskOf(WriteScope &write, const std::string &taskId,
                                  std::optional<std::int64_t> expectedDue = std::nullopt,
                                  bool checkDue = false);
// The task and its subtasks at any depth.
void deleteTaskTree(WriteScope &write, const std::string &taskId);

} // namespace server
