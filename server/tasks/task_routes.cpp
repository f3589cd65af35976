/*
 * Answers the HTTP requests on tasks, from listing and editing to completing, skipping, reordering
 * and restoring; registerTaskRoutes ties the paths to their handlers. A handler reads path and
 * body first, does its database work inside call.write or call.transaction, and replies once that
 * has returned. A change to an existing task loads a TaskRecord, alters it in memory, raises its
 * version and hands it to a TaskWrite, which stamps the time, stores the row and logs it for sync.
 * The functions that take a WriteScope instead of a Call run inside a write that is already open.
 * A repeating task stays one row whose due date moves on; a completion that moves it leaves a
 * finished copy linked by recurringParentId, which un-advance looks for to go back.
 */
#include "server/tasks/task_routes.h"

#include "server/calendar/day_routes.h"

#include "server/http/ownership.h"
#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/store/record_values.h"
#include "server/tags/tag_records.h"
#include "server/tasks/task_records.h"
#include "server/tasks/task_versions.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <set>

namespace server {

namespace {

// Bounds the work of one reorder: every listed id costs a lookup and a save inside the same write.
constexpr std::size_t maximumReorderedTasks = 10000;
// Sent with the 409 of updateTaskFrom. updateTask recognises the conflict by its status, not by
// this text.
constexpr const char *conflictMessage = "This task was changed elsewhere. Reload it and try again.";

// Saving and removing tasks inside one write; each is logged for sync.
struct TaskWrite final {
    // Reads the time once, so all rows saved through one TaskWrite carry the same instant, even
    // when a completion stores both the series and its finished copy.
    explicit TaskWrite(WriteScope &writeScope)
        : scope(writeScope)
        , database(writeScope.database())
        , userId(writeScope.userId())
        , now(writeScope.now())
    {
    }

    // Held by reference, like the database and the user id, so a TaskWrite must not outlive the
    // scope it was made from.
    WriteScope &scope;
    Database &database;
    const std::string &userId;
    std::int64_t now;
    // Used by saveEdit alone. createTaskFrom and updateTaskFrom replace it with the source their
    // caller names.
    std::string changeSource = "user";

    // Takes the task by reference because it sets updatedAt on the caller's object: the JSON built
    // from it afterwards then agrees with the stored row. The version is not raised here; callers
    // do that before saving.
    void save(TaskRecord &task)
    {
        task.updatedAt = now;
        saveTask(database, userId, task);
        scope.changed("tasks", task.id);
    }

    // A save after an edit a person made: it also becomes a version in the task's history.
    void saveEdit(TaskRecord &task, VersionSave version = VersionSave::mergeRecent)
    {
        // Completing, skipping, reordering and changing the repeat rule call save directly and so
        // add nothing to the history. Creating, updating and restoring come through here.
        save(task);
        recordTaskVersion(database, userId, task, changeSource, now, version);
    }

    // Removes one row together with its history and logs the removal. It neither checks that the
    // task exists nor looks for subtasks; deleteTaskTree does both before calling it.
    void remove(const std::string &taskId)
    {
        Statement remove(database, "DELETE FROM tasks WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, taskId).run();
        removeTaskVersions(database, userId, taskId);
        scope.removed("tasks", taskId);
    }
};

// Runs fn with a TaskWrite that lives only as long as the call. Whatever fn returns is passed on
// by value, so it must not refer to the TaskWrite; fn may also return nothing, as in reorderTasks.
template<typename Fn>
auto writeTasks(const Call &call, Fn &&fn)
{
    return call.write([&](WriteScope &scope) {
        TaskWrite write(scope);
        return fn(write);
    });
}

// Turns an empty lookup into a 404, so callers can use the record without a check. Call it in the
// same transaction as the change that follows, or the record may be out of date by the time it is
// saved.
TaskRecord requireTask(Database &database, const std::string &userId, const std::string &taskId)
{
    std::optional<TaskRecord> task = findTask(database, userId, taskId);
    if (!task)
        throw RouteError{404, "Not found"};
    // The value inside the optional would be copied by a plain return; the move spares copying its
    // strings and lists.
    return std::move(*task);
}

// The references a create or update body names must be the caller's own, and a section must lie
// in the task's project: a task filed under anything else shows in no list.
void requireOwnedReferences(const WriteScope &write, const TaskRecord &task, const Json &body)
{
    // Looks at the body, not at the task: references the request leaves out are not checked again,
    // and null clears a field and so has no owner to check. The dereferences below rely on the
    // body's keys having been applied to the task first.
    const auto named = [&](const char *key) {
        const Json *value = toolkit::json::member(body, key);
        return value && !value->is_null();
    };
    if (named("area_id"))
        requireOwned(write, "area", *task.areaId, unknownReference("area_id", "area"));
    if (named("project_id"))
        requireOwned(write, "project", *task.projectId, unknownReference("project_id", "project"));
    // The project is the one the task has after the body was applied: a body naming both keys is
    // checked against the new project, one naming only the section against the stored one.
    if (named("section_id"))
        requireOwnedSection(
            write, *task.sectionId, task.projectId,
            RouteError{422, "section_id does not name a section of the task's project."});
    if (named("goal_id"))
        requireOwned(write, "goal", *task.goalId, unknownReference("goal_id", "goal"));
}

// After the parent's other subtasks, spaced as a reorder spaces them.
std::int64_t sortOrderAfterSubtasksOf(Database &database, const std::string &userId,
                                      const std::string &parentId)
{
    // MAX over no rows still gives one row, holding NULL, so the emptiness of the value decides
    // and not step(). With 2000 as the highest order the new subtask gets 3000; the first subtask
    // gets 0.
    Statement query(database, "SELECT MAX(sort_order) FROM tasks WHERE user_id = ? AND parent_id = ?");
    query.bind(1, userId).bind(2, parentId);
    const std::optional<std::int64_t> last = query.step() ? query.optionalInt64(0) : std::nullopt;
    return last ? *last + 1000 : 0;
}

// Looks at direct subtasks only, not at theirs, and stops at the first open one because existence
// is all that is asked.
bool hasIncompleteSubtasks(Database &database, const std::string &userId, const std::string &taskId)
{
    Statement query(database, "SELECT 1 FROM tasks WHERE user_id = ? AND parent_id = ? "
                              "AND completed_at IS NULL LIMIT 1");
    query.bind(1, userId).bind(2, taskId);
    return query.step();
}

// The calendar day of an instant as days since 1970: a date-only due date by its UTC day, a
// timed one by its day in the user's zone.
std::int64_t dayOf(std::int64_t millis, bool timed, const QTimeZone &zone)
{
    // The zone matters near midnight: 86400000 is day 1 in UTC, but for a timed task of a user
    // five hours behind UTC it is still 19:00 on day 0.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(millis, timed ? zone : QTimeZone::utc());
    return QDate(1970, 1, 1).daysTo(at.date());
}

// Whether the series is over once the task has moved on to `next`. The end date is a day: the
// series ends when the next occurrence falls on a later day, whatever its time.
bool seriesEnded(const TaskRecord &task, std::int64_t next, const QTimeZone &zone)
{
    // The task must have a repeat rule; both callers test that first.
    const Recurrence &rule = *task.recurrence;
    // Skips use up the count as completions do, and the caller has already added the current one.
    // With an end count of 3, two completions and one skip end the series.
    if (rule.endCount && task.completedCount + task.skippedCount >= *rule.endCount)
        return true;
    // The end date is read as a UTC day even for a timed task. With an end on 10 January, a next
    // occurrence at 23:00 that day in the user's zone still belongs to the series, though in UTC
    // it may already be the 11th.
    return rule.endDate && dayOf(next, task.hasDueTime, zone) > dayOf(*rule.endDate, false, zone);
}

void createTask(const Call &call)
{
    const RequestBody body = call.body();
    // The status comes from createTaskFrom: 201 for a new task, 200 when the id already existed.
    const CreatedTask created = call.write([&](WriteScope &write) { return createTaskFrom(write, body); });
    call.reply(created.task, created.status);
}

void getTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    call.reply(call.transaction([&](Database &database) {
        return taskJson(requireTask(database, call.userId, taskId));
    }));
}

void updateTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    const RequestBody body = call.body();
    // By the time the catch block runs, the exception has left call.write, so the version is
    // closed in a transaction of its own and not as part of the failed update.
    try {
        call.reply(call.write([&](WriteScope &write) { return updateTaskFrom(write, taskId, body); }));
    } catch (const RouteError &error) {
        // The overwrite that may follow must not fold into the other device's version.
        if (error.status == 409)
            call.transaction([&](Database &database) {
                closeNewestVersion(database, "task_versions", "task_id", call.userId, taskId);
            });
        // Thrown on unchanged, so the client still gets the 409 or whatever other error stopped
        // the update.
        throw;
    }
}

void deleteTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    // Subtasks at any depth go with the task, each logged as its own removal.
    call.write([&](WriteScope &write) { deleteTaskTree(write, taskId); });
    call.replyEmpty();
}

// Uses the default of taskJson, so the listed tasks carry every key, null ones included.
Json taskList(const std::vector<TaskRecord> &tasks)
{
    Json list = Json::array();
    for (const TaskRecord &task : tasks)
        list.push_back(taskJson(task));
    return list;
}

// A page is read with one row more than it holds: that row tells whether another page follows,
// and is dropped.
bool trimToPage(std::vector<TaskRecord> &tasks, std::int64_t limit)
{
    // With a limit of 50, up to 51 rows were read: 51 are cut to 50 and give true, 50 or fewer
    // stay as they are and give false.
    if (std::int64_t(tasks.size()) <= limit)
        return false;
    tasks.resize(std::size_t(limit));
    return true;
}

// Active and completed tasks are listed by separate queries with different parameters. The active
// branch returns early and ignores sort, order and the completed_before and after parameters; its
// reply has no total.
void listTasks(const Call &call)
{
    const httplib::Request &request = call.request;
    const std::string status = request.has_param("status") ? request.get_param_value("status")
                                                           : "active";
    const std::int64_t maximum = call.context.options.maximumPageSize;
    const std::int64_t offset = queryCount(request, "offset", 0, 0);
    if (status == "active") {
        // A limit above the server's maximum is lowered to it, not refused. Callers must go by
        // has_more, not by getting as many rows as they asked for.
        const std::int64_t limit = std::min(queryCount(request, "limit", maximum, 1), maximum);
        std::vector<TaskRecord> tasks = call.transaction([&](Database &database) {
            // Ties, as tasks made within one instant, keep the order they were made in.
            return findTasks(database, call.userId,
                             "AND completed_at IS NULL ORDER BY sort_order, created_at, rowid "
                             "LIMIT ? OFFSET ?",
                             {Json(limit + 1), Json(offset)});
        });
        const bool hasMore = trimToPage(tasks, limit);
        return call.reply(Json{{"tasks", taskList(tasks)}, {"has_more", hasMore}});
    }
    if (status != "completed")
        throw RouteError{400, "status must be active or completed."};
    // Completion time is the one sort there is, so the parameter is checked and then not used
    // again.
    if (request.has_param("sort") && request.get_param_value("sort") != "completed_at")
        throw RouteError{400, "sort must be completed_at."};
    const std::string order = request.has_param("order") ? request.get_param_value("order") : "desc";
    // The word only chooses between fixed pieces of SQL below, so anything but the two known
    // values has to be refused here.
    if (order != "asc" && order != "desc")
        throw RouteError{400, "order must be asc or desc."};
    const std::int64_t limit = std::min(queryCount(request, "limit", 50, 1), maximum);
    std::optional<std::int64_t> before;
    if (request.has_param("completed_before"))
        before = parseTime(Json(request.get_param_value("completed_before")), "completed_before");
    // A page may start after a task instead of at an offset: rows that another device completes
    // or reopens meanwhile then move no row into or out of the next page.
    if (request.has_param("after_completed_at") != request.has_param("after_id"))
        throw RouteError{400, "Give after_completed_at and after_id together."};
    // The position of the last task already seen, as completion time and id. Both are needed
    // because several tasks can share a completion time.
    std::optional<std::pair<std::int64_t, std::string>> after;
    if (request.has_param("after_id"))
        after.emplace(*parseTime(Json(request.get_param_value("after_completed_at")),
                                 "after_completed_at"),
                      *uuidValue(Json(request.get_param_value("after_id")), "after_id"));
    // Shared by the page and the count below, so the total respects completed_before. The starting
    // position is added to the page's query alone and leaves the total as it is.
    const std::string where = before ? "AND completed_at IS NOT NULL AND completed_at < ? "
                                     : "AND completed_at IS NOT NULL ";
    const std::vector<Json> parameters = before ? std::vector<Json>{Json(*before)}
                                                : std::vector<Json>{};
    call.reply(call.transaction([&](Database &database) {
        std::string paging = where;
        std::vector<Json> paged = parameters;
        if (after) {
            // The id settles ties in the same direction as the ORDER BY; if the two disagreed,
            // rows would repeat or go missing between pages. Going down after (1000, "b"), a task
            // at 1000 with id "a" comes next, then those completed before 1000.
            paging += order == "desc" ? "AND (completed_at < ? OR (completed_at = ? AND id < ?)) "
                                      : "AND (completed_at > ? OR (completed_at = ? AND id > ?)) ";
            // The time is bound twice, once for each comparison. Parameters are bound by position,
            // so they must be appended in the order of their question marks: completed_before, the
            // starting position, limit, offset.
            paged.insert(paged.end(),
                         {Json(after->first), Json(after->first), Json(after->second)});
        }
        paged.emplace_back(limit + 1);
        // The offset also applies behind a starting position, counted from there.
        paged.emplace_back(offset);
        std::vector<TaskRecord> tasks = findTasks(
            database, call.userId,
            paging + (order == "desc" ? "ORDER BY completed_at DESC, id DESC"
                                      : "ORDER BY completed_at ASC, id ASC")
                + " LIMIT ? OFFSET ?",
            paged);
        const bool hasMore = trimToPage(tasks, limit);
        // The whole list's count, whatever page this is.
        Statement count(database, "SELECT COUNT(*) FROM tasks WHERE user_id = ? " + where);
        count.bind(1, call.userId);
        if (before)
            count.bind(2, *before);
        const std::int64_t total = count.step() ? count.int64(0) : 0;
        return Json{{"tasks", taskList(tasks)}, {"total", total}, {"has_more", hasMore}};
    }));
}

// The body is optional. Without an expected due date the task is completed whatever its due date
// is now.
void completeTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    std::optional<std::int64_t> expectedDue;
    // Kept apart from expectedDue, because an empty expected date would otherwise mean "the task
    // has no due date" and not "do not check".
    bool checkDue = false;
    if (!call.request.body.empty()) {
        const RequestBody body = call.body();
        if (const Json &due = body.value("expected_due_date"); !due.is_null()) {
            expectedDue = parseTime(due, "expected_due_date");
            checkDue = true;
        }
    }
    call.reply(call.write([&](WriteScope &write) { return completeTaskOf(write, taskId, expectedDue, checkDue); }));
}

// Reopens the task and leaves its due date alone: the completion that ends a series does not move
// the date, so there is none to put back.
void uncompleteTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        if (task.completedAt) {
            task.completedAt.reset();
            // A finished series counted its last completion.
            if (task.recurrence && task.completedCount > 0)
                --task.completedCount;
            // Raised only when something changed, so repeating the request on an open task returns
            // it with the same version.
            ++task.version;
            write.save(task);
        }
        return taskJson(task);
    }));
}

void skipTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        if (!task.recurrence)
            throw RouteError{400, "Only a repeating task can be skipped."};
        if (task.completedAt)
            throw RouteError{400, "A completed task cannot be skipped."};
        // Counted before the end is tested, since seriesEnded adds up completions and skips
        // including this one.
        ++task.skippedCount;
        const std::int64_t next = nextOccurrence(task, write.now);
        // A skip that ends the series marks the task itself completed and keeps its last due date.
        // Otherwise only the due date moves on; unlike a completion, a skip leaves no finished
        // copy.
        if (seriesEnded(task, next, userTimeZone(write.database, write.userId)))
            task.completedAt = write.now;
        else
            task.dueDate = next;
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

// Undoes the latest completion of a repeating task. Either the series ended on it, and reopening
// is enough, or the series moved on, and the due date goes back while the finished copy is
// deleted.
void unadvanceTask(const Call &call)
{
    const std::string taskId = call.pathUuid();
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        if (!task.recurrence)
            throw RouteError{400, "Only a repeating task can be moved back."};
        if (task.completedAt) {
            // The series ended on its last completion without moving on: reopen it.
            task.completedAt.reset();
            task.completedCount = std::max<std::int64_t>(0, task.completedCount - 1);
        } else {
            // Fetches the newest finished copy. The further sort keys settle which one it is when
            // two were completed at the same instant.
            std::vector<TaskRecord> instances = findTasks(
                write.database, write.userId,
                "AND recurring_parent_id = ? AND completed_at IS NOT NULL "
                "ORDER BY completed_at DESC, created_at DESC, id DESC LIMIT 1",
                {Json(task.id)});
            // No copy and no counted completion means there is nothing to undo; the task is
            // returned without a new version.
            if (instances.empty() && task.completedCount == 0)
                return taskJson(task);
            // The date kept in the copy is preferred to stepping back by the rule, which need not
            // lead to the old date. A daily task due on the 1st, repeating from completion and
            // done on the 5th, moves to the 6th; one step back gives the 5th, the copy gives the
            // 1st.
            if (!instances.empty() && instances.front().originalDueDate)
                task.dueDate = instances.front().originalDueDate;
            else if (task.dueDate)
                task.dueDate = stepOccurrence(*task.recurrence, *task.dueDate, true);
            // The copy stands for the completion being undone; left in place, it would still be
            // listed as completed and be found again by the next un-advance.
            if (!instances.empty())
                write.remove(instances.front().id);
            task.completedCount = std::max<std::int64_t>(0, task.completedCount - 1);
        }
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

// Gives the tasks the order of the list. With a project they are renumbered from 0 and moved
// there, taking their subtasks along; without one they share out the sort orders they already
// have.
void reorderTasks(const Call &call)
{
    const RequestBody body = call.body();
    const std::vector<std::string> taskIds = body.uuidList("task_ids");
    if (taskIds.size() > maximumReorderedTasks)
        throw RouteError{400, "task_ids has too many entries."};
    // A set drops repeats, so a smaller size reveals one. A repeated task would be loaded as two
    // separate copies and saved twice, the later position winning.
    if (std::set<std::string>(taskIds.begin(), taskIds.end()).size() != taskIds.size())
        throw RouteError{400, "task_ids lists a task twice."};
    // With "project_id" (null is the inbox) the tasks move there; without, only their order changes.
    const TextUpdate project = body.uuidUpdate("project_id");
    // Null and absent both leave this empty; project.given tells them apart below.
    const std::optional<std::string> &projectId = project.value;
    writeTasks(call, [&](TaskWrite &write) {
        if (projectId)
            requireOwned(write.scope, "project", *projectId,
                         unknownReference("project_id", "project"));
        // Tasks the caller does not have (deleted meanwhile) keep their place in the count.
        std::vector<std::optional<TaskRecord>> tasks;
        // A missing task leaves an empty slot, so tasks[index] stays in step with taskIds[index].
        for (const std::string &id : taskIds)
            tasks.push_back(findTask(write.database, write.userId, id));
        // Tells subtasks that are listed themselves from those that merely follow a listed parent.
        const std::set<std::string> listed(taskIds.begin(), taskIds.end());
        if (project.given) {
            for (std::size_t index = 0; index < tasks.size(); ++index) {
                if (!tasks[index])
                    continue;
                TaskRecord &task = *tasks[index];
                // Empty slots count too: with the second of three ids missing, the others get 0
                // and 2000.
                task.sortOrder = std::int64_t(index) * 1000;
                task.areaId.reset();
                // A section belongs to one project, so it is kept only if the project stays the
                // same. The comparison has to come before the assignment below.
                if (task.projectId != projectId)
                    task.sectionId.reset();
                task.projectId = projectId;
                // A subtask listed together with its parent rises by two in this one save, from 4
                // to 6 for instance, because the second loop, which raises the subtasks of listed
                // parents, passes over it.
                task.version += task.parentId && listed.count(*task.parentId) ? 2 : 1;
                write.save(task);
            }
            // Direct subtasks that were not listed follow their parent into the project. They keep
            // their own sort order; section and area are treated as for the listed tasks.
            for (const std::optional<TaskRecord> &parent : tasks) {
                if (!parent)
                    continue;
                for (TaskRecord &child : findTasks(write.database, write.userId, "AND parent_id = ?",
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
            // Reusing the orders the tasks already hold keeps the group in the range it occupied
            // among tasks not listed. Tasks listed with 3000, 1000 and 2000 end up with 1000, 2000
            // and 3000.
            std::vector<std::int64_t> values;
            for (const std::optional<TaskRecord> &task : tasks)
                if (task)
                    values.push_back(task->sortOrder);
            std::sort(values.begin(), values.end());
            // Equal orders are pushed apart, or the list would fall back to creation time and not
            // show the requested order: 0, 0, 0 becomes 0, 1, 2, and 5, 5, 6 becomes 5, 6, 7.
            for (std::size_t i = 1; i < values.size(); ++i)
                values[i] = std::max(values[i], values[i - 1] + 1);
            // Advances for found tasks only, as values was filled, so it cannot run past the end.
            std::size_t next = 0;
            for (std::optional<TaskRecord> &task : tasks) {
                if (!task)
                    continue;
                task->sortOrder = values[next++];
                ++task->version;
                write.save(*task);
            }
        }
    });
    call.replyEmpty();
}

void setRecurrence(const Call &call)
{
    const std::string taskId = call.pathUuid();
    const Recurrence rule = parseRecurrence(call.body().json());
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        // Replaces the rule as a whole but leaves the completion and skip counts. A new end count
        // therefore includes what was done before: with 4 completions behind it, a series given an
        // end count of 5 ends on the next one.
        task.recurrence = rule;
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

void removeRecurrence(const Call &call)
{
    const std::string taskId = call.pathUuid();
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        // Counts and due date stay, leaving an ordinary task. The version rises even if there was
        // no rule to remove.
        task.recurrence.reset();
        ++task.version;
        write.save(task);
        return taskJson(task);
    }));
}

// The IS NOT NULL test yields 1 or 0, so its sum is the number of completed tasks. A project
// without top-level tasks has no group and is absent from the list, which readers must take as
// zero.
void projectCounts(const Call &call)
{
    const Json counts = call.transaction([&](Database &database) {
        // Subtasks are not tallied.
        Statement query(database, "SELECT project_id, SUM(completed_at IS NOT NULL), COUNT(*) "
                                  "FROM tasks WHERE user_id = ? AND project_id IS NOT NULL "
                                  "AND parent_id IS NULL GROUP BY project_id ORDER BY project_id");
        query.bind(1, call.userId);
        Json list = Json::array();
        while (query.step())
            list.push_back(Json{{"project_id", query.text(0)},
                                {"completed", query.int64(1)},
                                {"total", query.int64(2)}});
        return list;
    });
    call.reply(Json{{"counts", counts}});
}

void taskCount(const Call &call)
{
    const httplib::Request &request = call.request;
    const bool byProject = request.has_param("project_id");
    const char *key = byProject ? "project_id" : "parent_id";
    // True when both parameters are given as well as when neither is, so one test refuses both
    // cases.
    if (byProject == request.has_param("parent_id"))
        throw RouteError{400, "Give either project_id or parent_id."};
    const std::string id = *uuidValue(Json(request.get_param_value(key)), key);
    const std::pair<std::int64_t, std::int64_t> counts = call.transaction([&](Database &database) {
        // Unlike COUNT, SUM over no rows gives NULL, which COALESCE turns into 0. By project, only
        // top-level tasks count; by parent, its direct subtasks do.
        Statement query(database,
                        byProject ? "SELECT COALESCE(SUM(completed_at IS NOT NULL), 0), COUNT(*) "
                                    "FROM tasks WHERE user_id = ? AND project_id = ? "
                                    "AND parent_id IS NULL"
                                  : "SELECT COALESCE(SUM(completed_at IS NOT NULL), 0), COUNT(*) "
                                    "FROM tasks WHERE user_id = ? AND parent_id = ?");
        query.bind(1, call.userId).bind(2, id);
        return query.step() ? std::pair(query.int64(0), query.int64(1))
                            : std::pair<std::int64_t, std::int64_t>(0, 0);
    });
    call.reply(Json{{"completed", counts.first}, {"total", counts.second}});
}

// Requires the task first, so an unknown id gives a 404 and not an empty history. Entries are
// summaries; getTaskVersion returns the detail of one.
void listTaskVersions(const Call &call)
{
    const std::string taskId = call.pathUuid();
    const std::int64_t limit = std::min(
        queryCount(call.request, "limit", defaultVersionPageSize, 1), maximumVersionPageSize);
    const std::int64_t offset = queryCount(call.request, "offset", 0, 0);
    call.reply(call.transaction([&](Database &database) {
        (void)requireTask(database, call.userId, taskId);
        const VersionPage<TaskVersion> page =
            taskVersions(database, call.userId, taskId, limit, offset);
        Json list = Json::array();
        for (const TaskVersion &version : page.versions)
            list.push_back(taskVersionSummaryJson(version));
        return Json{{"versions", std::move(list)}, {"has_more", page.hasMore}};
    }));
}

void getTaskVersion(const Call &call)
{
    const std::string taskId = call.pathUuid();
    // The 2 selects the second id in the path. A version is looked up together with its task, so
    // both ids have to fit.
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(call.transaction([&](Database &database) {
        const std::optional<TaskVersion> version =
            findTaskVersion(database, call.userId, taskId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        return taskVersionDetailJson(*version);
    }));
}

void restoreVersion(const Call &call)
{
    const std::string taskId = call.pathUuid();
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(writeTasks(call, [&](TaskWrite &write) {
        TaskRecord task = requireTask(write.database, write.userId, taskId);
        const std::optional<TaskVersion> version =
            findTaskVersion(write.database, write.userId, taskId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        // Changes the loaded record in memory; the usual version increase and save follow, so a
        // restore counts as a new edit to clients holding the earlier version.
        restoreTaskVersion(task, *version);
        ++task.version;
        // Asks for a separate version instead of the default merge with a recent one, so the
        // restore gets its own entry in the history.
        write.saveEdit(task, VersionSave::separate);
        return taskJson(task);
    }));
}

} // namespace

// Reads and checks the body into a record before touching the database, then answers a known id
// with the stored task, and only for a new one checks references, saves and attaches tags.
CreatedTask createTaskFrom(WriteScope &scope, const RequestBody &body, std::string_view changeSource)
{
    TaskRecord task;
    // The id comes from the client, which is what lets a repeated request be recognised below.
    task.id = body.requiredUuid("id");
    if (body.value("title").is_null())
        refuseField("title", "is required.");
    // Given (a list, maybe empty), the new task's tags are exactly the named ones: the undo of a
    // delete makes the task again under its old id with the names of its tags.
    std::optional<std::vector<std::string>> tagNames;
    // Completion, parent, repeat rule and tag names are read here; other keys go to
    // applyTaskField, whose result is not looked at.
    for (const auto &[key, value] : body.json().items()) {
        if (key == "completed_at") {
            task.completedAt = parseTime(value, key);
        } else if (key == "parent_id") {
            task.parentId = uuidValue(value, key);
        } else if (key == "recurrence") {
            if (!value.is_null())
                task.recurrence = parseRecurrence(value);
        } else if (key == "tag_names") {
            // Null counts as not given and leaves the tags alone, whereas an empty list counts as
            // given and means no tags.
            if (value.is_null())
                continue;
            if (!value.is_array())
                refuseField(key, "must be a list of tag names.");
            tagNames.emplace();
            for (const Json &name : value) {
                if (!name.is_string())
                    refuseField(key, "must be a list of tag names.");
                tagNames->push_back(name.get<std::string>());
            }
        } else {
            // Unknown keys are accepted and left alone.
            applyTaskField(task, key, value);
        }
    }
    // Tested before the parent lookup, which would otherwise report a parent that does not exist
    // yet. An absent parent never equals the id.
    if (task.parentId == task.id)
        throw RouteError{400, "A task cannot be its own subtask."};
    TaskWrite write(scope);
    write.changeSource = std::string(changeSource);
    // A replayed create answers with what the first one made.
    if (const std::optional<TaskRecord> existing = findTask(write.database, write.userId, task.id))
        return CreatedTask{200, taskJson(*existing)};
    // The parent's ownership is settled before its subtasks are read for the sort order. An order
    // given in the body is kept.
    if (task.parentId) {
        requireOwned(write.scope, "task", *task.parentId,
                     RouteError{400, "parent_id does not name a task."});
        // Added one after another, subtasks keep the order they were added in.
        if (!body.json().contains("sort_order"))
            task.sortOrder = sortOrderAfterSubtasksOf(write.database, write.userId, *task.parentId);
    }
    requireOwnedReferences(write.scope, task, body.json());
    // Set after the body was applied, so the creation time is that of this write whatever the
    // request held.
    task.createdAt = write.now;
    // The task is stored before its tags are attached to its id.
    write.saveEdit(task);
    if (tagNames) {
        // Names are turned into tag ids first; the ids that replaceEntityTags returns are then
        // logged as changed, so that sync covers the tags as well as the task.
        const std::vector<std::string> tagIds = tagIdsNamed(write.database, write.userId, *tagNames);
        for (const std::string &tagId :
             replaceEntityTags(write.database, write.userId, "task", task.id, tagIds))
            write.scope.changed("tags", tagId);
    }
    return CreatedTask{201, taskJson(task)};
}

Json updateTaskFrom(WriteScope &scope, const std::string &taskId, const RequestBody &body,
                    std::string_view changeSource)
{
    // Optional: without it the update overwrites whatever version is stored.
    const std::optional<std::int64_t> expected = body.integer("expected_version");
    TaskWrite write(scope);
    write.changeSource = std::string(changeSource);
    TaskRecord task = requireTask(write.database, write.userId, taskId);
    // Compared in the same write that saves the result. Two clients both holding version 4 cannot
    // both succeed: the first save makes it 5 and the second gets a 409.
    if (expected && *expected != task.version)
        throw RouteError{409, conflictMessage};
    // Keys that are not task fields, expected_version among them, are passed over because the
    // returned false is ignored.
    for (const auto &[key, value] : body.json().items())
        applyTaskField(task, key, value);
    requireOwnedReferences(write.scope, task, body.json());
    ++task.version;
    write.saveEdit(task);
    return taskJson(task);
}

// Completes a task once and reports whether anything happened. A plain task is marked done; a
// repeating one moves to its next date and leaves a finished copy, unless this completion ends the
// series.
Json completeTaskOf(WriteScope &scope, const std::string &taskId, std::optional<std::int64_t> expectedDue,
                    bool checkDue)
{
    TaskWrite write(scope);
    TaskRecord task = requireTask(write.database, write.userId, taskId);
    Json instanceJson = nullptr;
    // Already done, or another device moved the series on: nothing happens again.
    const bool transitioned = !task.completedAt && (!checkDue || task.dueDate == expectedDue);
    // Skipped for a repeated request. If two devices complete the occurrence due Monday, the first
    // moves the task to Tuesday; the second, expecting Monday, gets the current task with
    // transitioned false and no second completion.
    if (transitioned) {
        if (!task.recurrence) {
            task.completedAt = write.now;
        } else {
            // Raised before the end is tested, so an end count of 1 is reached by the first
            // completion.
            ++task.completedCount;
            const std::int64_t next = nextOccurrence(task, write.now);
            if (seriesEnded(task, next, userTimeZone(write.database, write.userId))) {
                // The last completion marks the series row itself and makes no copy.
                // uncompleteTask and unadvanceTask rely on this when they reopen it.
                task.completedAt = write.now;
            } else {
                // Copied before the due date moves, so the finished copy keeps the date of the
                // occurrence that was done.
                TaskRecord instance = task;
                instance.id = newId();
                // Without a rule the copy is an ordinary completed task that cannot be skipped or
                // moved on.
                instance.recurrence.reset();
                instance.completedCount = 0;
                instance.skippedCount = 0;
                // These two fields are what unadvanceTask needs: the parent id to find the copy,
                // the original date to put the series back.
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
                {"has_incomplete_subtasks",
                 hasIncompleteSubtasks(write.database, write.userId, task.id)},
                {"transitioned", transitioned}};
}

// Fails with a 404 before deleting anything if the task is missing. The recursive query starts at
// the task and adds the subtasks of what it has found; UNION drops ids already seen, so it ends
// even if parents formed a loop.
void deleteTaskTree(WriteScope &scope, const std::string &taskId)
{
    TaskWrite write(scope);
    (void)requireTask(write.database, write.userId, taskId);
    // The task and its subtasks, at any depth.
    Statement tree(write.database,
                   "WITH RECURSIVE tree(id) AS (SELECT ? UNION SELECT t.id FROM tasks t "
                   "JOIN tree ON t.parent_id = tree.id WHERE t.user_id = ?) SELECT id FROM tree");
    tree.bind(1, taskId).bind(2, write.userId);
    // The ids are gathered before the first delete, so no row is removed while the query is still
    // walking the same table.
    std::vector<std::string> ids;
    while (tree.step())
        ids.push_back(tree.text(0));
    // Deleted one by one because each task has its own history to remove and its own removal to
    // log.
    for (const std::string &id : ids)
        write.remove(id);
}

void registerTaskRoutes(RouteTable &routes)
{
    // The fixed paths first: "/tasks/count" must not be read as a task id.
    routes.get("/tasks", listTasks);
    routes.get("/tasks/count", taskCount);
    routes.get("/tasks/counts/projects", projectCounts);
    // Before the one-task route, which would take "completion-counts" for an id.
    routes.get("/tasks/completion-counts", completionCounts);
    // The pattern takes a single path segment, so longer paths such as the versions of a task do
    // not end up here.
    routes.get(R"(/tasks/([^/]+))", getTask);
    routes.post("/tasks", createTask);
    // Shares its shape with the one-task path, but no POST route is registered for that, so the
    // order does not matter here.
    routes.post("/tasks/reorder", reorderTasks);
    routes.put(R"(/tasks/([^/]+))", updateTask);
    routes.remove(R"(/tasks/([^/]+))", deleteTask);
    routes.post(R"(/tasks/([^/]+)/complete)", completeTask);
    routes.post(R"(/tasks/([^/]+)/uncomplete)", uncompleteTask);
    routes.post(R"(/tasks/([^/]+)/skip)", skipTask);
    routes.post(R"(/tasks/([^/]+)/un-advance)", unadvanceTask);
    routes.put(R"(/tasks/([^/]+)/recurrence)", setRecurrence);
    routes.remove(R"(/tasks/([^/]+)/recurrence)", removeRecurrence);
    routes.get(R"(/tasks/([^/]+)/versions)", listTaskVersions);
    // Two groups: the task id comes first and the version id second, the order in which the
    // handlers ask for them.
    routes.get(R"(/tasks/([^/]+)/versions/([^/]+))", getTaskVersion);
    routes.post(R"(/tasks/([^/]+)/versions/([^/]+)/restore)", restoreVersion);
}

} // namespace server
