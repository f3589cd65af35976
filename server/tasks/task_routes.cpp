#include "server/tasks/task_routes.h"

#include "server/http/idempotency.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/store/change_log.h"
#include "server/tasks/task_records.h"
#include "server/tasks/task_versions.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <algorithm>
#include <functional>
#include <set>

namespace server {

namespace {

constexpr std::size_t maximumReorderedTasks = 10000;
constexpr const char *conflictMessage = "This task was changed elsewhere. Reload it and try again.";

using TaskHandler = void (*)(ServerContext &, const httplib::Request &, httplib::Response &,
                             const std::string &);

// One write: every saved or removed task is logged for sync inside the transaction.
struct TaskWrite final {
    Database &database;
    const std::string &userId;
    std::int64_t now;
    bool changed = false;

    void save(TaskRecord &task)
    {
        task.updatedAt = now;
        saveTask(database, userId, task);
        recordChange(database, userId, "tasks", task.id, false, now);
        changed = true;
    }

    // A save after an edit a person made: it also becomes a version in the task's history.
    void saveEdit(TaskRecord &task)
    {
        save(task);
        recordTaskVersion(database, userId, task, "user", now);
    }

    void remove(const std::string &taskId)
    {
        Statement remove(database, "DELETE FROM tasks WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, taskId).run();
        removeTaskVersions(database, userId, taskId);
        recordChange(database, userId, "tasks", taskId, true, now);
        changed = true;
    }
};

// Runs fn in one transaction and, once it has committed, wakes the user's streams.
template<typename Fn>
auto runWrite(ServerContext &context, const std::string &userId, Fn &&fn)
{
    bool changed = false;
    auto result = context.database.transaction([&] {
        TaskWrite write{context.database, userId, nowMilliseconds()};
        auto value = fn(write);
        changed = write.changed;
        return value;
    });
    if (changed)
        context.changes.publish(userId, {"tasks"});
    return result;
}

std::string pathId(const httplib::Request &request)
{
    const std::string id = request.matches[1];
    if (!isUuid(id))
        throw TaskRouteError{404, "Not found"};
    return id;
}

TaskRecord requireTask(Database &database, const std::string &userId, const std::string &taskId)
{
    std::optional<TaskRecord> task = findTask(database, userId, taskId);
    if (!task)
        throw TaskRouteError{404, "Not found"};
    return std::move(*task);
}

const Json *bodyMember(const Json &body, std::string_view key)
{
    return toolkit::json::member(body, key);
}

// A non-negative whole number from a query parameter.
std::optional<std::int64_t> parseCount(const std::string &text)
{
    if (text.empty() || text.size() > 15
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoll(text);
}

std::int64_t countParam(const httplib::Request &request, const char *name, std::int64_t fallback,
                        std::int64_t minimum)
{
    if (!request.has_param(name))
        return fallback;
    const std::optional<std::int64_t> value = parseCount(request.get_param_value(name));
    if (!value || *value < minimum)
        throw TaskRouteError{400, std::string(name) + " must be a whole number of at least "
                                      + std::to_string(minimum) + "."};
    return *value;
}

bool hasIncompleteSubtasks(Database &database, const std::string &userId, const std::string &taskId)
{
    Statement query(database, "SELECT 1 FROM tasks WHERE user_id = ? AND parent_id = ? "
                              "AND completed_at IS NULL LIMIT 1");
    query.bind(1, userId).bind(2, taskId);
    return query.step();
}

// Whether the series is over once the task has moved on to `next`.
bool seriesEnded(const TaskRecord &task, std::int64_t next)
{
    const Recurrence &rule = *task.recurrence;
    return (rule.endCount && task.completedCount + task.skippedCount >= *rule.endCount)
           || (rule.endDate && next > *rule.endDate);
}

void createTask(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    TaskRecord task;
    const Json *id = bodyMember(*body, "id");
    if (!id || !id->is_string() || !isUuid(id->get<std::string>()))
        return writeError(response, 400, "id must be a UUID.");
    task.id = id->get<std::string>();
    if (!bodyMember(*body, "title"))
        return writeError(response, 400, "title is required.");
    for (const auto &[key, value] : body->items()) {
        if (key == "completed_at") {
            task.completedAt = parseTime(value, key);
        } else if (key == "parent_id") {
            if (!value.is_null() && (!value.is_string() || !isUuid(value.get<std::string>())))
                return writeError(response, 400, "parent_id must be a UUID.");
            if (!value.is_null())
                task.parentId = value.get<std::string>();
        } else if (key == "recurrence") {
            if (!value.is_null())
                task.recurrence = parseRecurrence(value);
        } else {
            // "tag_names" and unknown keys are accepted and left alone.
            applyTaskField(task, key, value);
        }
    }
    if (task.parentId == task.id)
        return writeError(response, 400, "A task cannot be its own subtask.");
    const std::pair<int, Json> reply = runWrite(context, userId, [&](TaskWrite &write) {
        // A replayed create answers with what the first one made.
        if (const std::optional<TaskRecord> existing = findTask(write.database, userId, task.id))
            return std::pair<int, Json>{200, taskJson(*existing)};
        if (task.parentId && !findTask(write.database, userId, *task.parentId))
            throw TaskRouteError{400, "parent_id does not name a task."};
        task.createdAt = write.now;
        write.saveEdit(task);
        return std::pair<int, Json>{201, taskJson(task)};
    });
    writeJson(response, reply.second, reply.first);
}

void getTask(ServerContext &context, const httplib::Request &request, httplib::Response &response,
             const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, context.database.transaction(
                            [&] { return taskJson(requireTask(context.database, userId, taskId)); }));
}

std::optional<std::int64_t> expectedVersion(const Json &body)
{
    const Json *expected = bodyMember(body, "expected_version");
    if (!expected || expected->is_null())
        return std::nullopt;
    if (!expected->is_number_integer())
        throw TaskRouteError{400, "expected_version must be an integer."};
    return expected->get<std::int64_t>();
}

void updateTask(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    const std::optional<std::int64_t> expected = expectedVersion(*body);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
                  TaskRecord task = requireTask(write.database, userId, taskId);
                  if (expected && *expected != task.version)
                      throw TaskRouteError{409, conflictMessage};
                  for (const auto &[key, value] : body->items())
                      applyTaskField(task, key, value);
                  ++task.version;
                  write.saveEdit(task);
                  return taskJson(task);
              }));
}

void deleteTask(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    runWrite(context, userId, [&](TaskWrite &write) {
        (void)requireTask(write.database, userId, taskId);
        // The task and its subtasks, at any depth.
        Statement tree(write.database,
                       "WITH RECURSIVE tree(id) AS (SELECT ? UNION SELECT t.id FROM tasks t "
                       "JOIN tree ON t.parent_id = tree.id WHERE t.user_id = ?) SELECT id FROM tree");
        tree.bind(1, taskId).bind(2, userId);
        std::vector<std::string> ids;
        while (tree.step())
            ids.push_back(tree.text(0));
        for (const std::string &id : ids)
            write.remove(id);
        return true;
    });
    response.status = 204;
}

Json taskList(const std::vector<TaskRecord> &tasks)
{
    Json list = Json::array();
    for (const TaskRecord &task : tasks)
        list.push_back(taskJson(task));
    return list;
}

void listTasks(ServerContext &context, const httplib::Request &request,
               httplib::Response &response, const std::string &userId)
{
    const std::string status = request.has_param("status") ? request.get_param_value("status")
                                                           : "active";
    Database &database = context.database;
    if (status == "active") {
        const std::int64_t limit = countParam(request, "limit", -1, 1);
        const std::vector<TaskRecord> tasks = database.transaction([&] {
            return findTasks(database, userId,
                             "AND completed_at IS NULL ORDER BY sort_order, created_at, id LIMIT ?",
                             {Json(limit)});
        });
        return writeJson(response, Json{{"tasks", taskList(tasks)}});
    }
    if (status != "completed")
        return writeError(response, 400, "status must be active or completed.");
    if (request.has_param("sort") && request.get_param_value("sort") != "completed_at")
        return writeError(response, 400, "sort must be completed_at.");
    const std::string order = request.has_param("order") ? request.get_param_value("order") : "desc";
    if (order != "asc" && order != "desc")
        return writeError(response, 400, "order must be asc or desc.");
    const std::int64_t offset = countParam(request, "offset", 0, 0);
    const std::int64_t limit = countParam(request, "limit", 50, 1);
    std::optional<std::int64_t> before;
    if (request.has_param("completed_before"))
        before = parseTime(Json(request.get_param_value("completed_before")), "completed_before");
    const std::string where = before ? "AND completed_at IS NOT NULL AND completed_at < ? "
                                     : "AND completed_at IS NOT NULL ";
    const std::vector<Json> parameters = before ? std::vector<Json>{Json(*before)}
                                                : std::vector<Json>{};
    const Json reply = database.transaction([&] {
        std::vector<Json> paged = parameters;
        paged.emplace_back(limit);
        paged.emplace_back(offset);
        const std::vector<TaskRecord> tasks = findTasks(
            database, userId,
            where + (order == "desc" ? "ORDER BY completed_at DESC, id DESC"
                                     : "ORDER BY completed_at ASC, id ASC")
                + " LIMIT ? OFFSET ?",
            paged);
        Statement count(database, "SELECT COUNT(*) FROM tasks WHERE user_id = ? " + where);
        count.bind(1, userId);
        if (before)
            count.bind(2, *before);
        const std::int64_t total = count.step() ? count.int64(0) : 0;
        return Json{{"tasks", taskList(tasks)},
                    {"total", total},
                    {"has_more", offset + std::int64_t(tasks.size()) < total}};
    });
    writeJson(response, reply);
}

void completeTask(ServerContext &context, const httplib::Request &request,
                  httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    std::optional<std::int64_t> expectedDue;
    bool checkDue = false;
    if (!request.body.empty()) {
        const std::optional<Json> body = readJsonObject(request, response);
        if (!body)
            return;
        if (const Json *due = bodyMember(*body, "expected_due_date"); due && !due->is_null()) {
            expectedDue = parseTime(*due, "expected_due_date");
            checkDue = true;
        }
    }
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        Json instanceJson = nullptr;
        // Already done, or another device moved the series on: nothing happens again.
        const bool transitioned = !task.completedAt && (!checkDue || task.dueDate == expectedDue);
        if (transitioned) {
            if (!task.recurrence) {
                task.completedAt = write.now;
            } else {
                ++task.completedCount;
                const std::int64_t next = nextOccurrence(task, write.now);
                if (seriesEnded(task, next)) {
                    task.completedAt = write.now;
                } else {
                    TaskRecord instance = task;
                    instance.id = newId();
                    instance.recurrence.reset();
                    instance.completedCount = 0;
                    instance.skippedCount = 0;
                    instance.originalDueDate = task.dueDate;
                    instance.recurringParentId = task.id;
                    instance.completedAt = write.now;
                    instance.createdAt = write.now;
                    instance.version = 1;
                    write.save(instance);
                    instanceJson = taskJson(instance);
                    task.dueDate = next;
                }
            }
            ++task.version;
            write.save(task);
        }
        return Json{{"task", taskJson(task)},
                    {"completed_instance", instanceJson},
                    {"gamification", nullptr},
                    {"has_incomplete_subtasks", hasIncompleteSubtasks(write.database, userId, task.id)},
                    {"transitioned", transitioned}};
    }));
}

void uncompleteTask(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        if (task.completedAt) {
            task.completedAt.reset();
            // A finished series counted its last completion.
            if (task.recurrence && task.completedCount > 0)
                --task.completedCount;
            ++task.version;
            write.save(task);
        }
        return taskJson(task);
    }));
}

void skipTask(ServerContext &context, const httplib::Request &request, httplib::Response &response,
              const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        if (!task.recurrence)
            throw TaskRouteError{400, "Only a repeating task can be skipped."};
        if (task.completedAt)
            throw TaskRouteError{400, "A completed task cannot be skipped."};
        ++task.skippedCount;
        const std::int64_t next = nextOccurrence(task, write.now);
        if (seriesEnded(task, next))
            task.completedAt = write.now;
        else
            task.dueDate = next;
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

void unadvanceTask(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        if (!task.recurrence)
            throw TaskRouteError{400, "Only a repeating task can be moved back."};
        if (task.completedAt) {
            // The series ended on its last completion without moving on: reopen it.
            task.completedAt.reset();
            task.completedCount = std::max<std::int64_t>(0, task.completedCount - 1);
        } else {
            std::vector<TaskRecord> instances = findTasks(
                write.database, userId,
                "AND recurring_parent_id = ? AND completed_at IS NOT NULL "
                "ORDER BY completed_at DESC, created_at DESC, id DESC LIMIT 1",
                {Json(task.id)});
            if (instances.empty() && task.completedCount == 0)
                return taskJson(task);
            if (!instances.empty() && instances.front().originalDueDate)
                task.dueDate = instances.front().originalDueDate;
            else if (task.dueDate)
                task.dueDate = stepOccurrence(*task.recurrence, *task.dueDate, true);
            if (!instances.empty())
                write.remove(instances.front().id);
            task.completedCount = std::max<std::int64_t>(0, task.completedCount - 1);
        }
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

void reorderTasks(ServerContext &context, const httplib::Request &request,
                  httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    const Json *ids = bodyMember(*body, "task_ids");
    if (!ids || !ids->is_array())
        return writeError(response, 400, "task_ids must be a list of task ids.");
    if (ids->size() > maximumReorderedTasks)
        return writeError(response, 400, "task_ids has too many entries.");
    std::vector<std::string> taskIds;
    for (const Json &id : *ids) {
        if (!id.is_string() || !isUuid(id.get<std::string>()))
            return writeError(response, 400, "task_ids must be a list of task ids.");
        if (std::find(taskIds.begin(), taskIds.end(), id.get<std::string>()) != taskIds.end())
            return writeError(response, 400, "task_ids lists a task twice.");
        taskIds.push_back(id.get<std::string>());
    }
    // With "project_id" (null is the inbox) the tasks move there; without, only their order changes.
    const auto projectIt = body->find("project_id");
    const Json *project = projectIt == body->end() ? nullptr : &*projectIt;
    std::optional<std::string> projectId;
    if (project && !project->is_null()) {
        if (!project->is_string() || !isUuid(project->get<std::string>()))
            return writeError(response, 400, "project_id must be a UUID.");
        projectId = project->get<std::string>();
    }
    runWrite(context, userId, [&](TaskWrite &write) {
        // Tasks the caller does not have (deleted meanwhile) keep their place in the count.
        std::vector<std::optional<TaskRecord>> tasks;
        for (const std::string &id : taskIds)
            tasks.push_back(findTask(write.database, userId, id));
        const std::set<std::string> listed(taskIds.begin(), taskIds.end());
        if (project) {
            for (std::size_t index = 0; index < tasks.size(); ++index) {
                if (!tasks[index])
                    continue;
                TaskRecord &task = *tasks[index];
                task.sortOrder = std::int64_t(index) * 1000;
                task.areaId.reset();
                if (task.projectId != projectId)
                    task.sectionId.reset();
                task.projectId = projectId;
                task.version += task.parentId && listed.count(*task.parentId) ? 2 : 1;
                write.save(task);
            }
            for (const std::optional<TaskRecord> &parent : tasks) {
                if (!parent)
                    continue;
                for (TaskRecord &child : findTasks(write.database, userId, "AND parent_id = ?",
                                                   {Json(parent->id)})) {
                    if (listed.count(child.id))
                        continue;
                    if (child.projectId != projectId)
                        child.sectionId.reset();
                    child.projectId = projectId;
                    child.areaId.reset();
                    ++child.version;
                    write.save(child);
                }
            }
        } else {
            std::vector<std::int64_t> values;
            for (const std::optional<TaskRecord> &task : tasks)
                if (task)
                    values.push_back(task->sortOrder);
            std::sort(values.begin(), values.end());
            for (std::size_t i = 1; i < values.size(); ++i)
                values[i] = std::max(values[i], values[i - 1] + 1);
            std::size_t next = 0;
            for (std::optional<TaskRecord> &task : tasks) {
                if (!task)
                    continue;
                task->sortOrder = values[next++];
                ++task->version;
                write.save(*task);
            }
        }
        return true;
    });
    response.status = 204;
}

void setRecurrence(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    const Recurrence rule = parseRecurrence(*body);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        task.recurrence = rule;
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

void removeRecurrence(ServerContext &context, const httplib::Request &request,
                      httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, userId, taskId);
        task.recurrence.reset();
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

void projectCounts(ServerContext &context, const httplib::Request &, httplib::Response &response,
                   const std::string &userId)
{
    Database &database = context.database;
    const Json counts = database.transaction([&] {
        // Subtasks are not tallied.
        Statement query(database, "SELECT project_id, SUM(completed_at IS NOT NULL), COUNT(*) "
                                  "FROM tasks WHERE user_id = ? AND project_id IS NOT NULL "
                                  "AND parent_id IS NULL GROUP BY project_id ORDER BY project_id");
        query.bind(1, userId);
        Json list = Json::array();
        while (query.step())
            list.push_back(Json{{"project_id", query.text(0)},
                                {"completed", query.int64(1)},
                                {"total", query.int64(2)}});
        return list;
    });
    writeJson(response, Json{{"counts", counts}});
}

void taskCount(ServerContext &context, const httplib::Request &request, httplib::Response &response,
               const std::string &userId)
{
    const bool byProject = request.has_param("project_id");
    const std::string id = request.get_param_value(byProject ? "project_id" : "parent_id");
    if (byProject == request.has_param("parent_id"))
        return writeError(response, 400, "Give either project_id or parent_id.");
    if (!isUuid(id))
        return writeError(response, 400, std::string(byProject ? "project_id" : "parent_id")
                                             + " must be a UUID.");
    Database &database = context.database;
    const std::pair<std::int64_t, std::int64_t> counts = database.transaction([&] {
        Statement query(database,
                        byProject ? "SELECT COALESCE(SUM(completed_at IS NOT NULL), 0), COUNT(*) "
                                    "FROM tasks WHERE user_id = ? AND project_id = ? "
                                    "AND parent_id IS NULL"
                                  : "SELECT COALESCE(SUM(completed_at IS NOT NULL), 0), COUNT(*) "
                                    "FROM tasks WHERE user_id = ? AND parent_id = ?");
        query.bind(1, userId).bind(2, id);
        return query.step() ? std::pair(query.int64(0), query.int64(1))
                            : std::pair<std::int64_t, std::int64_t>(0, 0);
    });
    writeJson(response, Json{{"completed", counts.first}, {"total", counts.second}});
}

} // namespace

std::string pathVersionId(const httplib::Request &request)
{
    const std::string id = request.matches[2];
    if (!isUuid(id))
        throw TaskRouteError{404, "Not found"};
    return id;
}

void listTaskVersions(ServerContext &context, const httplib::Request &request,
                      httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    writeJson(response, context.database.transaction([&] {
        (void)requireTask(context.database, userId, taskId);
        Json list = Json::array();
        for (const TaskVersion &version : taskVersions(context.database, userId, taskId))
            list.push_back(taskVersionSummaryJson(version));
        return list;
    }));
}

void getTaskVersion(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    const std::string versionId = pathVersionId(request);
    writeJson(response, context.database.transaction([&] {
        const std::optional<TaskVersion> version =
            findTaskVersion(context.database, userId, taskId, versionId);
        if (!version)
            throw TaskRouteError{404, "Not found"};
        return taskVersionDetailJson(*version);
    }));
}

void restoreVersion(ServerContext &context, const httplib::Request &request,
                    httplib::Response &response, const std::string &userId)
{
    const std::string taskId = pathId(request);
    const std::string versionId = pathVersionId(request);
    writeJson(response, runWrite(context, userId, [&](TaskWrite &write) {
                  TaskRecord task = requireTask(write.database, userId, taskId);
                  const std::optional<TaskVersion> version =
                      findTaskVersion(write.database, userId, taskId, versionId);
                  if (!version)
                      throw TaskRouteError{404, "Not found"};
                  restoreTaskVersion(task, *version);
                  ++task.version;
                  write.saveEdit(task);
                  return taskJson(task);
              }));
}

void registerTaskRoutes(httplib::Server &http, ServerContext &context)
{
    const auto bind = [&context](TaskHandler handler) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response,
                                   const std::string &userId) {
            try {
                handler(context, request, response, userId);
            } catch (const TaskRouteError &error) {
                writeError(response, error.status, error.message);
            }
        };
    };
    const auto read = [&](TaskHandler handler) { return authenticated(context, bind(handler)); };
    const auto write = [&](TaskHandler handler) { return idempotentWrite(context, bind(handler)); };

    // The fixed paths first: "/tasks/count" must not be read as a task id.
    http.Get("/tasks", read(listTasks));
    http.Get("/tasks/count", read(taskCount));
    http.Get("/tasks/counts/projects", read(projectCounts));
    http.Get(R"(/tasks/([^/]+))", read(getTask));
    http.Post("/tasks", write(createTask));
    http.Post("/tasks/reorder", write(reorderTasks));
    http.Put(R"(/tasks/([^/]+))", write(updateTask));
    http.Delete(R"(/tasks/([^/]+))", write(deleteTask));
    http.Post(R"(/tasks/([^/]+)/complete)", write(completeTask));
    http.Post(R"(/tasks/([^/]+)/uncomplete)", write(uncompleteTask));
    http.Post(R"(/tasks/([^/]+)/skip)", write(skipTask));
    http.Post(R"(/tasks/([^/]+)/un-advance)", write(unadvanceTask));
    http.Put(R"(/tasks/([^/]+)/recurrence)", write(setRecurrence));
    http.Delete(R"(/tasks/([^/]+)/recurrence)", write(removeRecurrence));
    http.Get(R"(/tasks/([^/]+)/versions)", read(listTaskVersions));
    http.Get(R"(/tasks/([^/]+)/versions/([^/]+))", read(getTaskVersion));
    http.Post(R"(/tasks/([^/]+)/versions/([^/]+)/restore)", write(restoreVersion));
}

} // namespace server
