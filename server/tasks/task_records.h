#pragma once
// Tasks as stored, their JSON shape and the repeat rules. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

using toolkit::json::Json;

struct Recurrence final {
    std::string frequency;    // daily, weekly, monthly, yearly
    std::int64_t interval = 1;
    std::string scheduleType; // fixed, relative
    std::optional<std::vector<int>> weekdays; // 0 = Monday ... 6 = Sunday
    std::optional<std::int64_t> monthDay;
    std::optional<std::int64_t> monthWeek;    // 1..4, -1 = the last
    std::optional<std::int64_t> endDate;
    std::optional<std::int64_t> endCount;
};

struct TaskRecord final {
    std::string id;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> descriptionDelta;
    std::optional<std::int64_t> dueDate;
    bool hasDueTime = false;
    std::optional<std::int64_t> durationMinutes;
    std::optional<std::int64_t> startDate;
    std::string priority = "none";
    std::optional<std::string> areaId;
    std::optional<std::string> projectId;
    std::optional<std::string> sectionId;
    std::int64_t sortOrder = 0;
    std::int64_t createdAt = 0;
    std::int64_t updatedAt = 0;
    std::optional<std::int64_t> completedAt;
    std::vector<std::int64_t> reminderOffsets;
    std::optional<Recurrence> recurrence;
    std::int64_t completedCount = 0;
    std::int64_t skippedCount = 0;
    std::optional<std::int64_t> originalDueDate;
    std::optional<std::string> recurringParentId;
    std::optional<std::int64_t> deadline;
    std::optional<std::string> parentId;
    std::optional<std::string> goalId;
    std::int64_t version = 1;
};


[[nodiscard]] std::optional<TaskRecord> findTask(Database &database, const std::string &userId,
                                                 const std::string &taskId);
// Tasks of the user matching `where` (SQL over the tasks columns, parameters bound by bindFrom
// starting at 2; parameter 1 is the user id).
[[nodiscard]] std::vector<TaskRecord> findTasks(Database &database, const std::string &userId,
                                                const std::string &whereAndOrder,
                                                const std::vector<Json> &parameters = {});
// Inserts or overwrites the row of task.id.
void saveTask(Database &database, const std::string &userId, const TaskRecord &task);

// The Task JSON: all 34 keys in their fixed order.
// Every key a task has, or only those not null: a client reads a key that is left out as null,
// and most of a list's keys are, so the whole active list is less than half as long without.
enum class TaskKeys { every, set };
[[nodiscard]] Json taskJson(const TaskRecord &task, TaskKeys keys = TaskKeys::every);

// Reading request values; each throws RouteError 400 naming the key.
[[nodiscard]] Recurrence parseRecurrence(const Json &value);
// Applies one key of a create or update body. Returns false for keys that are not task fields.
bool applyTaskField(TaskRecord &task, const std::string &key, const Json &value);
[[nodiscard]] std::optional<std::int64_t> parseTime(const Json &value, std::string_view key);

// The due date after `from` by the rule, or before it when backwards.
[[nodiscard]] std::int64_t stepOccurrence(const Recurrence &rule, std::int64_t from, bool backwards);
// Where the next occurrence of a repeating task falls when it is done (or skipped) at nowMs:
// fixed rules count from the due date, relative ones from the day of completion.
[[nodiscard]] std::int64_t nextOccurrence(const TaskRecord &task, std::int64_t nowMs);

} // namespace server
