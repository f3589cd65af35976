/*
 * Runs one named step of a chat reply's plan against the user's own tasks, notes and other records
 * and hands back either a JSON result or a sentence for the user. runTool looks the name up in
 * toolTable and calls the matching function, which checks its arguments, does its database work
 * through readAs or writeAs, and shapes the answer with result or listResult. Failures travel as
 * RouteError exceptions and become text only in runTool, so the tool functions don't build error
 * replies themselves. The state shared between them is the ToolContext passed in: the server
 * context, the user id and the caller's current day.
 */
#include "server/chat/chat_tools.h"

#include "server/analytics/analytics_routes.h"
#include "server/areas/area_records.h"
#include "server/chat/chat_connections.h"
#include "server/http/request_body.h"
#include "server/http/route_error.h"
#include "server/http/write_scope.h"
#include "server/notes/note_records.h"
#include "server/notes/note_routes.h"
#include "server/search/search_engine.h"
#include "server/server_context.h"
#include "server/store/database.h"
#include "server/store/record_values.h"
#include "server/tags/tag_records.h"
#include "server/tasks/task_records.h"
#include "server/tasks/task_routes.h"
#include "server/tasks/task_versions.h"
#include "server/users/user_records.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace server {

namespace {

// A list a result carries is cut here; its "count" still tells them all.
constexpr std::size_t kListedItems = 50;
// Goes along with the task creations, task updates and note creations made here, marking where the
// change came from.
constexpr const char *kChangeSource = "ai";

// For arguments a tool can't work without: absent, not a string and empty are all refused alike
// with a 400 that names the key, so callers may use the text without checking it again.
std::string textArgument(const Json &arguments, const char *key)
{
    const Json *value = toolkit::json::member(arguments, key);
    if (!value || !value->is_string() || value->get<std::string>().empty())
        throw RouteError{400, std::string("The ") + key + " is missing."};
    return value->get<std::string>();
}

// A value that isn't a string counts as absent. An empty string is still returned as a value, so
// callers meet it: an empty due_date is refused by dueDateValue, and an empty query matches
// nothing.
std::optional<std::string> optionalText(const Json &arguments, const char *key)
{
    const Json *value = toolkit::json::member(arguments, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->get<std::string>();
}

// The frame of every successful answer. "success" is fixed to true because failures leave by
// exception and never get this far.
Json result(const char *resultType, std::string message)
{
    return Json{{"success", true}, {"result_type", resultType}, {"message", std::move(message)}};
}

// A list result: "count" tells every item, the payload at most kListedItems of them.
Json listResult(const char *resultType, const char *key, const std::string &noun, Json items,
                std::optional<std::size_t> total = std::nullopt, const std::string &nouns = {})
{
    // Read before the list is cut and moved below. A caller that has already shortened its list
    // passes the real number as total: with 120 tasks and 50 items handed in, the message is "120
    // tasks" and "count" is 120.
    const std::size_t count = total.value_or(items.size());
    // Adding "s" does for most nouns; an irregular plural such as "matches" has to be passed in.
    const std::string many = nouns.empty() ? noun + "s" : nouns;
    Json reply = result(resultType, std::to_string(count) + " " + (count == 1 ? noun : many));
    reply["count"] = std::int64_t(count);
    if (items.size() > kListedItems)
        items.erase(items.begin() + std::ptrdiff_t(kListedItems), items.end());
    reply[key] = std::move(items);
    return reply;
}

std::string inQuotes(const std::string &title)
{
    return "\u201c" + title + "\u201d";
}

// "2025-01-03" as the stored form of a date-only due date: that day's UTC midnight.
std::string dueDateValue(const std::string &day)
{
    // Parsing through QDate refuses days that don't exist, such as "2025-02-30", and an empty text
    // as well.
    const QDate date = QDate::fromString(QString::fromStdString(day), Qt::ISODate);
    if (!date.isValid())
        throw RouteError{400, "The due date is not a date."};
    // Callers must send "has_due_time" as false with this value. That flag makes dueDayOf read the
    // day in UTC; in a zone west of UTC, midnight UTC would otherwise fall on the day before.
    return date.toString(Qt::ISODate).toStdString() + "T00:00:00.000Z";
}

// The way every tool here changes data: fn gets the WriteScope that runWrite opens for this user,
// and what fn returns is passed on.
template<typename Fn>
auto writeAs(const ToolContext &tools, Fn &&fn)
{
    return runWrite(tools.context, tools.userId, std::forward<Fn>(fn));
}

// Runs fn inside one database transaction and returns its result, so several reads in one fn
// belong together. Whatever is needed afterwards must be returned by value, not as a reference to
// something local to fn.
template<typename Fn>
auto readAs(const ToolContext &tools, Fn &&fn)
{
    Database &database = tools.context.database;
    return database.transaction([&] { return fn(database); });
}

QStringList titleWordsOf(const std::string &text)
{
    // Splits at each run of characters that are neither letters nor digits, in any script, so "Buy
    // milk, 2 l" gives "buy", "milk", "2" and "l". Static, so the pattern is built once.
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return QString::fromStdString(text).toLower().split(nonWord, Qt::SkipEmptyParts);
}

bool holdsWords(const std::string &title, const QStringList &wanted)
{
    const QStringList words = titleWordsOf(title);
    // Each wanted word must be a whole word of the title, in any order: "milk buy" finds "Buy milk
    // today", "mil" doesn't. The emptiness check is needed because all_of is true for an empty
    // list, which would make a query without words match every title.
    return !wanted.isEmpty()
           && std::all_of(wanted.begin(), wanted.end(), [&](const QString &w) { return words.contains(w); });
}

// ---- tasks ---------------------------------------------------------------------------------

Json createTask(const ToolContext &tools, const Json &arguments)
{
    const std::string title = textArgument(arguments, "title");
    // The body has the fields of a create request, since createTaskFrom reads it through
    // RequestBody. The id is made here because no client supplies one.
    Json body{{"id", newId()}, {"title", title}};
    if (const std::optional<std::string> due = optionalText(arguments, "due_date")) {
        body["due_date"] = dueDateValue(*due);
        body["has_due_time"] = false;
    }
    // Passed on as given; this function doesn't check it against the known priorities.
    if (const std::optional<std::string> priority = optionalText(arguments, "priority"))
        body["priority"] = *priority;
    const CreatedTask created =
        writeAs(tools, [&](WriteScope &write) { return createTaskFrom(write, RequestBody(body), kChangeSource); });
    Json reply = result("task_created", "Created " + inQuotes(title));
    reply["task"] = created.task;
    return reply;
}

// Serves two ends: it gives the title for a message, and it stops a tool with a 404 in plain words
// before any write begins when the user has no such task.
std::string taskTitle(const ToolContext &tools, const std::string &taskId)
{
    return readAs(tools, [&](Database &database) {
        const std::optional<TaskRecord> task = findTask(database, tools.userId, taskId);
        if (!task)
            throw RouteError{404, "That task is not there any more."};
        return task->title;
    });
}

Json updateTask(const ToolContext &tools, const Json &arguments)
{
    const std::string taskId = textArgument(arguments, "task_id");
    // The due date is the one field this tool carries over from the arguments; without it the body
    // stays an empty object.
    Json body = Json::object();
    if (const std::optional<std::string> due = optionalText(arguments, "due_date")) {
        body["due_date"] = dueDateValue(*due);
        body["has_due_time"] = false;
    }
    (void)taskTitle(tools, taskId);
    const Json task = writeAs(tools, [&](WriteScope &write) {
        return updateTaskFrom(write, taskId, RequestBody(body), kChangeSource);
    });
    // The message uses the title from the updated task the write returned, not one read
    // beforehand.
    Json reply = result("task_updated", "Updated " + inQuotes(task.value("title", std::string())));
    reply["task"] = task;
    return reply;
}

Json completeTask(const ToolContext &tools, const Json &arguments)
{
    const std::string taskId = textArgument(arguments, "task_id");
    (void)taskTitle(tools, taskId);
    // Unlike the create and update calls, the answer wraps the task in an object, so it is taken
    // from the "task" key for both the message and the reply.
    const Json done = writeAs(tools, [&](WriteScope &write) { return completeTaskOf(write, taskId); });
    Json reply = result("task_completed", "Completed " + inQuotes(done["task"].value("title", std::string())));
    reply["task"] = done["task"];
    return reply;
}

Json deleteTask(const ToolContext &tools, const Json &arguments)
{
    const std::string taskId = textArgument(arguments, "task_id");
    // The title has to be read before the delete, because the message still names the task once it
    // is gone.
    const std::string title = taskTitle(tools, taskId);
    writeAs(tools, [&](WriteScope &write) { deleteTaskTree(write, taskId); });
    return result("task_deleted", "Deleted " + inQuotes(title));
}

// A task with the calendar day it is due on, worked out once so that filters and sorts compare
// days, not timestamps. The day is empty exactly when the task has no due date.
struct DueTask final {
    TaskRecord task;
    std::optional<QDate> day;
};

Json taskListResult(const std::vector<DueTask> &tasks, const char *filter)
{
    // Only the first kListedItems tasks are turned into JSON, while tasks.size() goes along as the
    // total: 80 tasks give a "count" of 80 and 50 entries. The vector must therefore already be
    // filtered and sorted.
    Json list = Json::array();
    for (std::size_t i = 0; i < tasks.size() && i < kListedItems; ++i)
        list.push_back(taskJson(tasks[i].task));
    Json reply = listResult("task_list", "tasks", "task", std::move(list), tasks.size());
    // A null filter leaves the key out of the reply altogether.
    if (filter)
        reply["filter"] = filter;
    return reply;
}

Json getTasks(const ToolContext &tools, const Json &arguments)
{
    // The query wins: when both are given, the filter is ignored.
    const std::optional<std::string> filter = optionalText(arguments, "filter");
    const std::optional<std::string> query = optionalText(arguments, "query");
    std::vector<DueTask> tasks = readAs(tools, [&](Database &database) {
        const QTimeZone zone = userTimeZone(database, tools.userId);
        std::vector<DueTask> open;
        // This order is what "all" and a title query show, and what the stable sorts below fall
        // back on for tasks that compare equal.
        for (TaskRecord &task :
             findTasks(database, tools.userId, "AND completed_at IS NULL ORDER BY sort_order, created_at, rowid")) {
            // A timed task falls on its day in the user's zone, a date-only task on its stored UTC
            // day.
            const std::optional<QDate> day = dueDayOf(task.dueDate, task.hasDueTime, zone);
            open.push_back({std::move(task), day});
        }
        return open;
    });
    // Taken from the context, not from the clock, so every comparison below uses the same day.
    const QDate today = tools.today;
    // Drops the tasks that don't match, in place. remove_if keeps the order of the rest, so the
    // order from the query survives.
    const auto keep = [&](const std::function<bool(const DueTask &)> &wanted) {
        tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [&](const DueTask &t) { return !wanted(t); }),
                    tasks.end());
    };
    // Higher priority first, then the earlier due time. A date-only task counts as midnight UTC of
    // its day, so it usually comes before timed ones of the same priority on that day.
    const auto byPriorityThenTime = [](const DueTask &a, const DueTask &b) {
        const int pa = priorityRank(a.task.priority);
        const int pb = priorityRank(b.task.priority);
        if (pa != pb)
            return pa > pb;
        return a.task.dueDate.value_or(0) < b.task.dueDate.value_or(0);
    };
    if (query) {
        const QStringList wanted = titleWordsOf(*query);
        keep([&](const DueTask &t) { return holdsWords(t.task.title, wanted); });
        return taskListResult(tasks, nullptr);
    }
    const std::string which = filter.value_or("all");
    if (which == "overdue") {
        keep([&](const DueTask &t) { return t.day && *t.day < today; });
        std::stable_sort(tasks.begin(), tasks.end(), [](const DueTask &a, const DueTask &b) {
            // Reading dueDate without a check is sound only because the filter above kept tasks
            // with a day, and a day exists only where there is a due date.
            return std::tie(*a.task.dueDate, a.task.createdAt) < std::tie(*b.task.dueDate, b.task.createdAt);
        });
        return taskListResult(tasks, "overdue");
    }
    if (which == "today") {
        // Overdue tasks belong here too: the test is "due today or earlier", not "due today".
        keep([&](const DueTask &t) { return t.day && *t.day <= today; });
        std::stable_sort(tasks.begin(), tasks.end(), byPriorityThenTime);
        return taskListResult(tasks, nullptr);
    }
    if (which == "next_7_days") {
        // Seven days counting today: if today is 3 January, the last day included is 9 January.
        keep([&](const DueTask &t) { return t.day && *t.day >= today && *t.day <= today.addDays(6); });
        std::stable_sort(tasks.begin(), tasks.end(), [&](const DueTask &a, const DueTask &b) {
            // Days are compared first, so priority orders tasks only within one day.
            if (*a.day != *b.day)
                return *a.day < *b.day;
            return byPriorityThenTime(a, b);
        });
        Json reply = taskListResult(tasks, nullptr);
        // The day each listed task falls on in the caller's zone, for the words of the week.
        Json days = Json::object();
        // Same bound as in taskListResult, so the map covers exactly the tasks in the list. Each
        // entry maps a task id to a day such as "2025-01-03".
        for (std::size_t i = 0; i < tasks.size() && i < kListedItems; ++i)
            days[tasks[i].task.id] = tasks[i].day->toString(Qt::ISODate).toStdString();
        reply["due_days"] = std::move(days);
        return reply;
    }
    // A missing filter has become "all" by now, so only a name that isn't handled above is
    // refused.
    if (which != "all")
        throw RouteError{400, "That is not a list of tasks I know."};
    return taskListResult(tasks, nullptr);
}

Json getTaskVersions(const ToolContext &tools, const Json &arguments)
{
    const std::string taskId = textArgument(arguments, "task_id");
    return readAs(tools, [&](Database &database) {
        // Checked first so that a task the user doesn't have gives a 404 and not an empty list of
        // versions.
        if (!findTask(database, tools.userId, taskId))
            throw RouteError{404, "That task is not there any more."};
        const VersionPage<TaskVersion> page = taskVersions(database, tools.userId, taskId, 20, 0);
        Json versions = Json::array();
        for (const TaskVersion &version : page.versions)
            versions.push_back(taskVersionSummaryJson(version));
        return listResult("task_versions", "versions", "version", std::move(versions));
    });
}

// ---- notes ---------------------------------------------------------------------------------

Json createNote(const ToolContext &tools, const Json &arguments)
{
    const std::optional<std::string> title = optionalText(arguments, "title");
    const std::optional<std::string> content = optionalText(arguments, "content");
    // The title is always sent, as an empty text when none was given, while empty content is left
    // out of the body entirely.
    Json body{{"id", newId()}, {"title", title.value_or(std::string())}};
    if (content && !content->empty())
        body["content"] = *content;
    const CreatedNote created =
        writeAs(tools, [&](WriteScope &write) { return createNoteFrom(write, RequestBody(body), kChangeSource); });
    Json reply = result("note_created", "Created " + inQuotes(title.value_or(std::string())));
    reply["note"] = created.note;
    return reply;
}

// The caller's notes a list shows (no scratch pad, none archived), most recently changed first.
Json noteListResult(const ToolContext &tools, const std::string &where, const std::vector<Json> &parameters,
                    std::int64_t limit, const std::optional<QStringList> &wanted = std::nullopt)
{
    return readAs(tools, [&](Database &database) {
        // The where text becomes part of the SQL itself, so it must be fixed text from this code,
        // beginning with "AND" or empty. Values go through parameters: one "?" for each, in the
        // same order.
        Statement query(database, "SELECT id, title FROM notes WHERE user_id = ? AND deleted_at IS NULL "
                                  "AND archived_at IS NULL AND is_scratch_pad = 0 "
                                  + where + " ORDER BY updated_at DESC, rowid DESC");
        query.bind(1, tools.userId);
        // Place 1 is taken by the user id. The parameters follow from 2 and must be integers.
        int index = 2;
        for (const Json &parameter : parameters)
            query.bind(index++, parameter.get<std::int64_t>());
        std::vector<std::string> ids;
        // The limit is applied here and not in the SQL, because the title words are checked row by
        // row. A LIMIT in the query would count rows before that check and could miss older
        // matching notes.
        while (query.step() && std::int64_t(ids.size()) < limit) {
            if (wanted && !holdsWords(query.text(1), *wanted))
                continue;
            ids.push_back(query.text(0));
        }
        Json notes = Json::array();
        // The full notes are read only for the ids that were chosen, in the same order; an id that
        // yields no note is passed over.
        for (const std::string &id : ids)
            if (std::optional<Json> note = findNoteJson(database, tools.userId, id))
                notes.push_back(std::move(*note));
        return listResult("note_list", "notes", "note", std::move(notes));
    });
}

Json getNotes(const ToolContext &tools, const Json &arguments)
{
    // The first argument present decides: query, then since, then limit. No test for blank notes
    // is needed here, as an empty title can't hold a wanted word.
    if (const std::optional<std::string> query = optionalText(arguments, "query"))
        return noteListResult(tools, "", {}, 20, titleWordsOf(*query));
    if (const std::optional<std::string> since = optionalText(arguments, "since")) {
        const QDate day = QDate::fromString(QString::fromStdString(*since), Qt::ISODate);
        if (!day.isValid())
            throw RouteError{400, "The first day is not a date."};
        const std::int64_t from = readAs(tools, [&](Database &database) {
            // Midnight at the start of that day in the user's own zone: for "2025-01-03" at UTC+1
            // this is 23:00 UTC on 2 January.
            return QDateTime(day, QTime(0, 0), userTimeZone(database, tools.userId)).toMSecsSinceEpoch();
        });
        // Notes with neither title nor content are left out, so blank ones don't use up the 20
        // places.
        return noteListResult(tools, "AND updated_at >= ? AND (title != '' OR content IS NOT NULL)", {Json(from)}, 20);
    }
    std::int64_t limit = 20;
    // Only a whole number is accepted, and it is brought into 1 to 50: 0 becomes 1 and 500 becomes
    // 50. Anything else leaves the default of 20.
    if (const Json *given = toolkit::json::member(arguments, "limit"); given && given->is_number_integer())
        limit = std::clamp<std::int64_t>(given->get<std::int64_t>(), 1, std::int64_t(kListedItems));
    return noteListResult(tools, "AND (title != '' OR content IS NOT NULL)", {}, limit);
}

Json getNoteDetail(const ToolContext &tools, const Json &arguments)
{
    const std::string noteId = textArgument(arguments, "note_id");
    return readAs(tools, [&](Database &database) {
        std::optional<Json> note = findNoteJson(database, tools.userId, noteId);
        if (!note)
            throw RouteError{404, "That note is not there any more."};
        // The title serves as the message and is read before the note is moved into the reply.
        Json reply = result("note_detail", (*note).value("title", std::string()));
        reply["note"] = std::move(*note);
        return reply;
    });
}

// ---- everything else -----------------------------------------------------------------------

Json searchEntities(const ToolContext &tools, const Json &arguments)
{
    const std::string query = textArgument(arguments, "query");
    return readAs(tools, [&](Database &database) {
        SearchScope scope;
        scope.userId = tools.userId;
        scope.limit = 20;
        Json results = Json::array();
        for (const SearchHit &hit : keywordSearch(database, scope, query).hits)
            results.push_back(hit.result);
        // The plural is spelled out because the default would give "matchs".
        return listResult("entity_search", "results", "match", std::move(results), std::nullopt, "matches");
    });
}

// One body for two tools: established picks connectedItems, otherwise relatedItems is asked. For
// the latter the result type "related_entities" and the payload key "related" differ, so a reader
// of the reply can't use one for the other.
Json linkedResult(const ToolContext &tools, const Json &arguments, bool established)
{
    const std::string kind = textArgument(arguments, "entity_type");
    const std::string id = textArgument(arguments, "entity_id");
    return readAs(tools, [&](Database &database) {
        Json items = established ? connectedItems(database, tools.userId, kind, id)
                                 : relatedItems(database, tools.userId, kind, id);
        return listResult(established ? "connections" : "related_entities", established ? "connections" : "related",
                          "item", std::move(items));
    });
}

double percent(const Json &fraction)
{
    // Turns a fraction into a percentage with one decimal: 0.8567 becomes 856.7, rounds to 857 and
    // gives 85.7. A value that isn't a number, such as null, counts as 0.
    return fraction.is_number() ? std::round(fraction.get<double>() * 1000.0) / 10.0 : 0.0;
}

Json productivity(const ToolContext &tools, const Json &arguments)
{
    const std::string range = optionalText(arguments, "range").value_or("week");
    // Checked before the database is touched, so productivityStats is only called with one of
    // these four names.
    if (range != "week" && range != "month" && range != "year" && range != "all")
        throw RouteError{400, "That is not a stretch of time I know."};
    const Json stats = readAs(tools, [&](Database &database) { return productivityStats(database, tools.userId, range); });
    // These are references into stats, which must stay alive and unchanged until the figures are
    // built.
    const Json &tasks = stats["tasks"];
    const Json &notes = stats["notes"];
    const Json &engagement = stats["engagement"];
    Json figures = Json::array();
    Json taskFigures = Json::object();
    taskFigures["title"] = "Tasks";
    taskFigures["completed"] = tasks["completed"];
    taskFigures["created"] = tasks["created"];
    taskFigures["completion_rate_percent"] = percent(tasks["completion_rate"]);
    taskFigures["on_time_rate_percent"] = percent(tasks["on_time_rate"]);
    // One decimal as well: 2.34 becomes 23.4, rounds to 23 and gives 2.3. Unlike the two rates,
    // this value has to be a number, since get<double> throws on null.
    taskFigures["per_day"] = std::round(tasks["avg_per_day"].get<double>() * 10.0) / 10.0;
    figures.push_back(std::move(taskFigures));
    Json noteFigures = Json::object();
    noteFigures["title"] = "Notes";
    noteFigures["created"] = notes["created"];
    noteFigures["updated"] = notes["updated"];
    figures.push_back(std::move(noteFigures));
    Json activity = Json::object();
    activity["title"] = "Activity";
    activity["active_days"] = engagement["active_days"];
    activity["assistant_messages"] = engagement["ai_messages_sent"];
    figures.push_back(std::move(activity));
    Json reply = result("productivity_stats", "Your numbers");
    reply["range"] = range;
    reply["stats"] = std::move(figures);
    return reply;
}

// Shared by the tools that list a whole kind of record without arguments. The read function runs
// before this returns, so the lambdas passed in may capture their parameters by reference.
Json listOf(const ToolContext &tools, const char *resultType, const char *key, const char *noun,
            const std::function<Json(Database &)> &read)
{
    Json items = readAs(tools, read);
    // Anything but an array is treated as an empty list, which keeps "count" at 0 and the payload
    // an array.
    return listResult(resultType, key, noun, items.is_array() ? std::move(items) : Json::array());
}

Json weather(const ToolContext &, const Json &)
{
    // The tool stays in the table so that a step naming it gets this sentence and not the general
    // reply for unknown tools.
    throw RouteError{503, "Weather is not available on this server."};
}

using Tool = Json (*)(const ToolContext &, const Json &);

// Maps the tool names used in a plan to their functions. A new tool needs an entry here to be
// reachable; its function must have the Tool signature, and a lambda fits only if it captures
// nothing.
const std::map<std::string, Tool, std::less<>> &toolTable()
{
    static const std::map<std::string, Tool, std::less<>> table = {
        {"create_task", createTask},
        {"update_task", updateTask},
        {"complete_task", completeTask},
        {"delete_task", deleteTask},
        {"get_tasks", getTasks},
        {"get_task_versions", getTaskVersions},
        {"create_note", createNote},
        {"get_notes", getNotes},
        {"get_note_detail", getNoteDetail},
        {"search_entities", searchEntities},
        {"find_related_entities", [](const ToolContext &t, const Json &a) { return linkedResult(t, a, false); }},
        {"explore_connections", [](const ToolContext &t, const Json &a) { return linkedResult(t, a, true); }},
        {"get_productivity_stats", productivity},
        {"get_projects",
         [](const ToolContext &t, const Json &) {
             return listOf(t, "project_list", "projects", "project",
                           [&](Database &d) { return listProjectsJson(d, t.userId, false); });
         }},
        {"get_areas",
         [](const ToolContext &t, const Json &) {
             return listOf(t, "area_list", "areas", "area", [&](Database &d) { return listAreasJson(d, t.userId); });
         }},
        {"get_tags",
         [](const ToolContext &t, const Json &) {
             return listOf(t, "tag_list", "tags", "tag", [&](Database &d) { return listTagsJson(d, t.userId); });
         }},
        {"get_weather", weather},
    };
    return table;
}

} // namespace

// The day a due time stands for. Date-only values are stored as midnight UTC and must be read in
// UTC: 2025-01-03T00:00Z is 3 January. With a due time the same instant at UTC-5 is 19:00 on 2
// January, so that day is returned.
std::optional<QDate> dueDayOf(std::optional<std::int64_t> dueMs, bool hasDueTime, const QTimeZone &zone)
{
    if (!dueMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*dueMs, hasDueTime ? zone : QTimeZone::utc()).date();
}

// Larger means more urgent. Any other text, an empty one included, ranks 0 and so sorts after
// "low".
int priorityRank(const std::string &priority)
{
    if (priority == "high")
        return 3;
    if (priority == "medium")
        return 2;
    if (priority == "low")
        return 1;
    return 0;
}

// Turns every outcome into a ToolOutcome: a result without an error text, or a null result with
// one. Exceptions derived from std::exception end here, so a failing tool doesn't break off the
// reply through them.
ToolOutcome runTool(const ToolContext &tools, const ToolStep &step)
{
    const auto found = toolTable().find(step.tool);
    if (found == toolTable().end())
        return {nullptr, "That is not something I can do here."};
    try {
        return {found->second(tools, step.arguments), std::nullopt};
    } catch (const RouteError &error) {
        // Only the bare 404 "Not found" is reworded. The tools' own 404 messages, such as "That
        // task is not there any more.", already suit the user and pass unchanged, as do the other
        // RouteError messages.
        return {nullptr, error.status == 404 && error.message == "Not found" ? "That item is not there any more."
                                                                             : error.message};
    } catch (const std::exception &error) {
        // The details go to the server's error output only; the user gets a general sentence
        // without the internal message.
        std::fprintf(stderr, "varnoset-server: the %s tool failed: %s\n", step.tool.c_str(), error.what());
        return {nullptr, "Something went wrong on the server."};
    }
}

} // namespace server
