/*
 * Sends every request about tasks, reads the replies strictly or leniently as the caller needs,
 * and keeps the cached task list in step. Each method builds a ServerRequest and hands it to a
 * free coroutine together with a copy of the call and, where needed, the cache. The cache holds
 * open tasks only, so each path that stores a task first looks at completedAt and removes a
 * finished one instead. Replies are filed under the session scope read before sending, while
 * cacheTask and uncacheTask, which send nothing, use the session current at the call.
 */
#include "app/core/repositories/task_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/services/timezone_service.h"
#include "app/models/task_changes.h"
#include "toolkit/json/json.h"

namespace repositories {

namespace {

using models::Task;
using storage::ServerRequest;

const QString kKind = QStringLiteral("task");

// For a task that sits inside a larger reply; `context` names the place, so that an error tells
// which part could not be read.
Task readTask(const Json &value, const QString &context)
{
    return api::decodeJsonObject<Task>(
        value, [](const Json &object) { return models::fromJson<Task>(object); }, context);
}

std::string text(const QString &value)
{
    return value.toStdString();
}

// The tail is appended as it stands and brings its own slash: id t1 with "/complete" gives
// "/tasks/t1/complete", and without a tail "/tasks/t1".
QString tasksPath(const QString &id, const char *tail = "")
{
    return QStringLiteral("/tasks/") + id + QString::fromLatin1(tail);
}

// No body at all is nullopt, which differs from a body that is JSON null. The query is not set
// here; callers that need one add it to the result.
ServerRequest request(const char *method, QString path, std::optional<Json> body = std::nullopt)
{
    ServerRequest r;
    r.method = QString::fromLatin1(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

// The scope a reply is cached under: the session the request went out in.
std::optional<session::SessionScope> scopeOf(const std::shared_ptr<storage::EntityCache> &cache)
{
    // Empty exactly when there is no cache, so code that has checked `cache` may dereference the
    // scope.
    return cache ? std::optional(cache->currentScope()) : std::nullopt;
}

// Sends, reads the reply as a task under `context`, and caches it.
QCoro::Task<Task> sendForTask(storage::ServerCall call, std::shared_ptr<storage::EntityCache> cache,
                              ServerRequest sent, QString context, bool cacheReply)
{
    // Must stay ahead of the send: read after the wait, it could name a session that signed in
    // meanwhile, and this task would land in that user's list.
    const std::optional<session::SessionScope> scope = scopeOf(cache);
    QCoro::Task<JsonText> sending = call(std::move(sent));
    const JsonText reply = co_await std::move(sending);
    // Throws on an unreadable reply before the cache is touched.
    Task task = api::decodeReply<Task>(reply, context);
    // getTask passes false for `cacheReply`, so opening one task leaves the cached list alone.
    if (cacheReply && cache) {
        // A finished task leaves the cache, an open one is stored as the server sent it, including
        // fields that Task does not read.
        QCoro::Task<> caching =
            task.completedAt ? cache->removeEntity(*scope, kKind, task.id)
                             : cache->upsertEntity(*scope, kKind, task.id, reply.tree());
        co_await std::move(caching);
    }
    co_return task;
}

QCoro::Task<CompletedTasksPage> fetchCompletedPage(storage::ServerCall call, ServerRequest sent)
{
    QCoro::Task<JsonText> sending = call(std::move(sent));
    const JsonText body = co_await std::move(sending);
    const Json &reply = body.tree();
    if (!reply.is_object())
        api::throwUnreadable(QStringLiteral("TaskRepository.getCompletedTasks"),
                             QStringLiteral("expected an object"));
    CompletedTasksPage page;
    const auto tasks = reply.find("tasks");
    // A missing or null "tasks" is an empty page; a value of another kind goes to the list decoder
    // under the operation's name.
    if (tasks != reply.end() && !tasks->is_null())
        page.tasks = api::decodeJsonList<Task>(
            QStringLiteral("TaskRepository.getCompletedTasks"), *tasks,
            [](const Json &object) { return models::fromJson<Task>(object); });
    const auto total = reply.find("total");
    // Without a numeric total the number of tasks on this page stands in: 20 decoded tasks and no
    // "total" give 20.
    page.total = total != reply.end() && total->is_number() ? qint64(total->get<double>())
                                                            : qint64(page.tasks.size());
    const auto hasMore = reply.find("has_more");
    // Only a real boolean true counts. A missing or odd value reads as false, so a caller paging
    // on this flag stops instead of asking on without end.
    page.hasMore = hasMore != reply.end() && hasMore->is_boolean() && hasMore->get<bool>();
    co_return page;
}

// A count the server sends as a number; anything else, or one out of range, reads as 0.
qint64 countOf(const Json &row, const char *key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_number())
        return 0;
    // Read as a double, so 3 and 3.0 both give 3, and 2.7 is cut to 2.
    const double value = it->get<double>();
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too. The bound lies just under 2^53, where doubles still hold every whole number exactly,
    // and it keeps the cast below within qint64.
    if (!(value >= 0 && value < 9.0e15))
        return 0;
    return qint64(value);
}

QCoro::Task<ProjectProgressMap> fetchProjectCounts(storage::ServerCall call, ServerRequest sent)
{
    QCoro::Task<JsonText> sending = call(std::move(sent));
    const JsonText body = co_await std::move(sending);
    const Json &reply = body.tree();
    ProjectProgressMap counts;
    // A reply without a usable "counts" array gives an empty map rather than an error, so a
    // project missing from the map means no known count, not zero tasks.
    const Json *rows = reply.is_object() ? toolkit::json::member(reply, "counts") : nullptr;
    if (!rows || !rows->is_array())
        co_return counts;
    for (const Json &row : *rows) {
        if (!row.is_object())
            continue;
        // A row without a string id cannot be assigned to a project and is skipped; the other rows
        // still count.
        const Json *id = toolkit::json::member(row, "project_id");
        if (!id || !id->is_string())
            continue;
        // Should a project appear in two rows, the later one replaces the earlier; they are not
        // added up.
        counts.insert(QString::fromStdString(id->get<std::string>()),
                      ProjectProgress{countOf(row, "completed"), countOf(row, "total")});
    }
    co_return counts;
}

// Completing can touch two records. For a repeating task "task" is the series moved on to its next
// date, still open, and "completed_instance" is the finished occurrence; for a plain task "task"
// itself comes back finished. Both are decoded before the cache changes, so an unreadable instance
// leaves no half-applied update.
QCoro::Task<CompleteTaskResult> sendCompletion(storage::ServerCall call,
                                               std::shared_ptr<storage::EntityCache> cache,
                                               ServerRequest sent)
{
    const std::optional<session::SessionScope> scope = scopeOf(cache);
    QCoro::Task<JsonText> sending = call(std::move(sent));
    const JsonText body = co_await std::move(sending);
    const Json &reply = body.tree();
    if (!reply.is_object())
        api::throwUnreadable(QStringLiteral("TaskRepository.completeTask"),
                             QStringLiteral("expected an object"));
    CompleteTaskResult result;
    // Indexing a const Json needs a key that exists, hence the test first. The raw value is kept
    // because it is what gets cached, not the decoded task.
    const Json taskJson = reply.contains("task") ? reply["task"] : Json();
    result.task = readTask(taskJson, QStringLiteral("TaskRepository.completeTask.task"));
    Json instanceJson;
    // Absent and null mean the same: no separate finished occurrence, and completedInstance stays
    // empty.
    if (const auto it = reply.find("completed_instance"); it != reply.end() && !it->is_null()) {
        instanceJson = *it;
        result.completedInstance =
            readTask(instanceJson, QStringLiteral("TaskRepository.completeTask.completedInstance"));
    }
    result.award = models::xpAwardOf(reply);
    if (cache) {
        // The active list's cache keeps open tasks only (the advanced series stays, a finished
        // task leaves).
        QCoro::Task<> caching = result.task.completedAt
            ? cache->removeEntity(*scope, kKind, result.task.id)
            : cache->upsertEntity(*scope, kKind, result.task.id, taskJson);
        co_await std::move(caching);
        // The finished occurrence has an id of its own, so removing or storing the series above
        // does not cover it.
        if (result.completedInstance) {
            QCoro::Task<> removing =
                cache->removeEntity(*scope, kKind, result.completedInstance->id);
            co_await std::move(removing);
        }
    }
    co_return result;
}

// Waiting matters although the reply is dropped: a refusal is thrown from here to the caller.
QCoro::Task<> sendIgnoringReply(storage::ServerCall call, ServerRequest sent)
{
    QCoro::Task<JsonText> sending = call(std::move(sent));
    (void)co_await std::move(sending);
}

QCoro::Task<> sendDelete(storage::ServerCall call, std::shared_ptr<storage::EntityCache> cache,
                         ServerRequest sent, QString id)
{
    const std::optional<session::SessionScope> scope = scopeOf(cache);
    QCoro::Task<JsonText> sending = call(std::move(sent));
    (void)co_await std::move(sending);
    // Only after the server has answered; a failed delete leaves the task in the list.
    if (cache) {
        QCoro::Task<> removing = cache->removeEntity(*scope, kKind, id);
        co_await std::move(removing);
    }
}

// A local change: made in the session that is current now.
QCoro::Task<> writeToCache(std::shared_ptr<storage::EntityCache> cache, Task task)
{
    if (!cache)
        co_return;
    // No request is involved, so there is no earlier session to remember.
    const session::SessionScope scope = cache->currentScope();
    const QString id = task.id;
    // The same rule as for replies: ticking a task off locally takes it out of the cached list.
    if (task.completedAt) {
        QCoro::Task<> removing = cache->removeEntity(scope, kKind, id);
        co_await std::move(removing);
        co_return;
    }
    // There is no server text to keep here, so the record is made from the model and holds what
    // toJson writes.
    const Json record = models::toJson(task);
    QCoro::Task<> writing = cache->upsertEntity(scope, kKind, id, record);
    co_await std::move(writing);
}

QCoro::Task<> removeFromCache(std::shared_ptr<storage::EntityCache> cache, QString id)
{
    if (!cache)
        co_return;
    const session::SessionScope scope = cache->currentScope();
    QCoro::Task<> removing = cache->removeEntity(scope, kKind, id);
    co_await std::move(removing);
}

} // namespace

Json createTaskBody(const models::CreateTaskRequest &request)
{
    return models::toJson(request);
}

Json updateTaskBody(const models::UpdateTaskRequest &request)
{
    // The conversion to the user's time zone is passed in as a function; the create body above is
    // built without one.
    return models::taskUpdateBody(request, &services::toUserTimeZone);
}

// The base class is initialised before m_call, so call() runs when client, cache and connectivity
// are in place.
TaskRepository::TaskRepository(std::shared_ptr<api::HttpClient> client,
                               std::shared_ptr<storage::EntityCache> cache,
                               std::shared_ptr<core::sync::ConnectivityService> connectivity)
    : CachedListRepository(kKind, std::move(client), std::move(cache), std::move(connectivity)),
      m_call(call())
{
}

QCoro::Task<CompletedTasksPage>
TaskRepository::getCompletedTasks(std::optional<Timestamp> completedBefore, qint64 offset,
                                  std::optional<CompletedPageStart> after) const
{
    ServerRequest sent = request("GET", QStringLiteral("/tasks"));
    // Newest completion first. The offset and the optional start after a given task are sent side
    // by side when both are set.
    sent.query = Json{{"status", "completed"}, {"sort", "completed_at"}, {"order", "desc"},
                      {"offset", offset},      {"limit", kCompletedPageSize}};
    // Moments are converted to UTC before they become text, so the server does not depend on the
    // zone of this machine.
    if (completedBefore)
        sent.query["completed_before"] = text(completedBefore->toUtc().toIso8601());
    // Time and id go together, because the time alone cannot tell apart two tasks completed at the
    // same instant.
    if (after) {
        sent.query["after_completed_at"] = text(after->completedAt.toUtc().toIso8601());
        sent.query["after_id"] = text(after->id);
    }
    return fetchCompletedPage(m_call, std::move(sent));
}

QCoro::Task<Task> TaskRepository::getTask(QString id) const
{
    return sendForTask(m_call, cache(), request("GET", tasksPath(id)),
                       QStringLiteral("TaskRepository.getTask"), false);
}

QCoro::Task<Task> TaskRepository::createTask(models::CreateTaskRequest r) const
{
    return sendForTask(m_call, cache(), request("POST", QStringLiteral("/tasks"), createTaskBody(r)),
                       QStringLiteral("TaskRepository.createTask"), true);
}

QCoro::Task<Task> TaskRepository::updateTask(QString id, models::UpdateTaskRequest r) const
{
    return sendForTask(m_call, cache(), request("PUT", tasksPath(id), updateTaskBody(r)),
                       QStringLiteral("TaskRepository.updateTask"), true);
}

QCoro::Task<> TaskRepository::deleteTask(QString id) const
{
    return sendDelete(m_call, cache(), request("DELETE", tasksPath(id)), id);
}

QCoro::Task<CompleteTaskResult> TaskRepository::completeTask(QString id,
                                                             std::optional<Timestamp> dueDate) const
{
    // Without a due date the request has no body at all. With one, 09:00 at +02:00 is sent as
    // 07:00 UTC.
    std::optional<Json> body;
    if (dueDate)
        body = Json{{"expected_due_date", text(dueDate->toUtc().toIso8601())}};
    return sendCompletion(m_call, cache(), request("POST", tasksPath(id, "/complete"), body));
}

QCoro::Task<Task> TaskRepository::uncompleteTask(QString id) const
{
    // Completing took the task out of the cache; an open task in this reply puts it back.
    return sendForTask(m_call, cache(), request("POST", tasksPath(id, "/uncomplete")),
                       QStringLiteral("TaskRepository.uncompleteTask"), true);
}

QCoro::Task<Task> TaskRepository::unAdvanceTask(QString id) const
{
    return sendForTask(m_call, cache(), request("POST", tasksPath(id, "/un-advance")),
                       QStringLiteral("TaskRepository.unAdvanceTask"), true);
}

QCoro::Task<Task> TaskRepository::skipOccurrence(QString id) const
{
    return sendForTask(m_call, cache(), request("POST", tasksPath(id, "/skip")),
                       QStringLiteral("TaskRepository.skipOccurrence"), true);
}

// `moveToProject` has three states: not set leaves "project_id" out, set but empty sends null, and
// set with an id sends that id. Collapsing the two optionals would make a plain reorder look like
// a move out of the project. The cached tasks are not renumbered here.
QCoro::Task<> TaskRepository::reorderTasks(QStringList taskIds,
                                           std::optional<std::optional<QString>> moveToProject) const
{
    Json ids = Json::array();
    for (const QString &id : taskIds)
        ids.push_back(text(id));
    Json body = Json{{"task_ids", ids}};
    if (moveToProject)
        body["project_id"] = *moveToProject ? Json(text(**moveToProject)) : Json(nullptr);
    return sendIgnoringReply(m_call, request("POST", QStringLiteral("/tasks/reorder"), body));
}

QCoro::Task<Task> TaskRepository::setRecurrence(QString id, models::SetRecurrenceRequest r) const
{
    Json body = models::toJson(r);
    // The end date is a date: UTC midnight of its own day, as deadlines travel; a conversion
    // into the user's zone would move it by the zone's offset on every write.
    if (r.endDate)
        body["end_date"] = models::writeAsUtcMidnight(r.endDate);
    else
        body.erase("end_date");
    // Null values of these keys are left out of the body. The contains test comes first because
    // indexing a missing key of a mutable Json would add it.
    for (const char *optional : {"weekdays", "month_day", "month_week", "end_count"})
        if (body.contains(optional) && body[optional].is_null())
            body.erase(optional);
    return sendForTask(m_call, cache(), request("PUT", tasksPath(id, "/recurrence"), body),
                       QStringLiteral("TaskRepository.setRecurrence"), true);
}

QCoro::Task<Task> TaskRepository::clearRecurrence(QString id) const
{
    // This DELETE answers with the task, now without its recurrence, so it goes through
    // sendForTask; sendDelete would drop the task from the cache.
    return sendForTask(m_call, cache(), request("DELETE", tasksPath(id, "/recurrence")),
                       QStringLiteral("TaskRepository.clearRecurrence"), true);
}

QCoro::Task<Task> TaskRepository::restoreTaskVersion(QString id, QString versionId) const
{
    // For task t1 and version v2 the path is "/tasks/t1/versions/v2/restore". The restored task
    // follows the usual rule and is cached only while it is open.
    return sendForTask(m_call, cache(),
                       request("POST", tasksPath(id, "/versions/") + versionId
                                           + QStringLiteral("/restore")),
                       QStringLiteral("TaskRepository.restoreTaskVersion"), true);
}

QCoro::Task<VersionPage> TaskRepository::getTaskVersions(QString id, qint64 offset) const
{
    return fetchVersionPage(m_call, tasksPath(id, "/versions"), offset,
                            QStringLiteral("TaskRepository.getTaskVersions"));
}

QCoro::Task<models::TaskVersionDetail> TaskRepository::getTaskVersion(QString id, QString versionId) const
{
    // A coroutine on the object itself: m_call is used before the first suspension and no member
    // after it. The version is returned without being cached.
    QCoro::Task<JsonText> sending = m_call(request("GET", tasksPath(id, "/versions/") + versionId));
    const JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<models::TaskVersionDetail>(
        reply, QStringLiteral("TaskRepository.getTaskVersion"));
}

namespace {

// One GET "/tasks/count" with one query key.
QCoro::Task<ProjectProgress> fetchTaskCount(storage::ServerCall call, ServerRequest sent, QString context)
{
    QCoro::Task<JsonText> sending = call(std::move(sent));
    const JsonText body = co_await std::move(sending);
    const Json &reply = body.tree();
    // Stricter than the tally over all projects: a reply that is no object throws, so it cannot
    // pass for 0 of 0. A single missing count inside an object still reads as 0.
    if (!reply.is_object())
        api::throwUnreadable(context, QStringLiteral("expected an object"));
    co_return ProjectProgress{countOf(reply, "completed"), countOf(reply, "total")};
}

} // namespace

QCoro::Task<ProjectProgress> TaskRepository::subtaskCounts(QString parentId) const
{
    ServerRequest sent = request("GET", QStringLiteral("/tasks/count"));
    // The same endpoint serves both tallies; the one query key decides whether the children of a
    // task or the tasks of a project are counted.
    sent.query = Json{{"parent_id", text(parentId)}};
    return fetchTaskCount(m_call, std::move(sent), QStringLiteral("TaskRepository.subtaskCounts"));
}

QCoro::Task<ProjectProgress> TaskRepository::projectCounts(QString projectId) const
{
    ServerRequest sent = request("GET", QStringLiteral("/tasks/count"));
    sent.query = Json{{"project_id", text(projectId)}};
    return fetchTaskCount(m_call, std::move(sent), QStringLiteral("TaskRepository.projectCounts"));
}

QCoro::Task<> TaskRepository::cacheTask(Task task) const
{
    return writeToCache(cache(), std::move(task));
}

QCoro::Task<> TaskRepository::uncacheTask(QString id) const
{
    return removeFromCache(cache(), std::move(id));
}

QCoro::Task<ProjectProgressMap> TaskRepository::projectTaskCounts() const
{
    // Asked for again once a write landed: a read still out from before it would answer for it.
    const storage::ServerCall unshared = [client = client()](ServerRequest sent) {
        api::RequestOptions options;
        options.extras.insert(api::flags::skipCoalesce, true);
        // Method, path, body and options are passed on, but not the query of `sent`; the request
        // made below has none.
        return sendRequest(client, std::move(sent.method), std::move(sent.path), std::move(sent.body),
                           std::move(options));
    };
    // The callable is passed by value, and it holds its own pointer to the client, so the
    // coroutine can go on after this method has returned and `unshared` is gone.
    return fetchProjectCounts(unshared, request("GET", QStringLiteral("/tasks/counts/projects")));
}

} // namespace repositories
