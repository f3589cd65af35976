/*
 * Serves goals: their create, read, update, reorder and delete, their state changes, progress
 * entries and tasks. A create or update body becomes a list of checked column values in
 * goalFieldWrites, before any database work, and applyGoalFields stores them one column at a time
 * inside call.write. Changes to an existing goal end in goalWritten, which steps the version and
 * reads the goal back. That version is what updateGoal compares with the client's
 * expected_version. Goals form a tree through parent_goal_id, so create, update and delete each
 * take care of the links between them.
 */
#include "server/goals/goal_routes.h"

#include "server/goals/goal_records.h"
#include "server/http/ownership.h"
#include "server/http/request_body.h"
#include "server/http/route_table.h"
#include "server/links/link_upkeep.h"
#include "server/store/record_values.h"
#include "server/tasks/task_records.h"

#include <httplib.h>

#include <cmath>
#include <array>
#include <set>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

namespace {

constexpr qsizetype maximumGoalTitleLength = 255;
constexpr std::size_t maximumReorderedGoals = 10000;
constexpr const char *goalConflictMessage = "This goal was changed elsewhere. Reload it and try again.";
constexpr std::array<std::string_view, 5> goalTypes = {"binary", "currency", "numeric",
                                                      "percentage", "deadline"};
constexpr std::array<std::string_view, 5> goalStatuses = {"not_started", "active", "on_hold",
                                                         "abandoned", "completed"};

// A column value as the body gives it, checked: null clears.
using GoalValue = std::variant<std::nullptr_t, std::string, double>;

// Ties a body key to the check its value needs: goalValue switches on kind, and applyGoalFields
// puts key into its SQL as it stands.
struct GoalField final {
    std::string_view key; // the body's key and the column's name
    enum Kind { Title, Text, Choice, Number, Day, GoalId } kind;
    // Read only for Choice. The span does not own its texts, so they must outlive it, as the
    // constant arrays above do.
    std::span<const std::string_view> choices = {};
};

// The columns a create or an update sets; names are this program's own, never input.
constexpr GoalField goalFields[] = {
    {"title", GoalField::Title},
    {"description", GoalField::Text},
    {"goal_type", GoalField::Choice, goalTypes},
    {"status", GoalField::Choice, goalStatuses},
    {"current_value", GoalField::Number},
    {"target_value", GoalField::Number},
    {"unit", GoalField::Text},
    {"target_date", GoalField::Day},
    {"start_date", GoalField::Day},
    {"parent_goal_id", GoalField::GoalId},
    {"color", GoalField::Text},
    {"cover_image_url", GoalField::Text},
};

// Turns one body value into what its column stores, or refuses it. The checks count on refuseValue
// not returning, since the code behind them uses the value as a good one.
GoalValue goalValue(const GoalField &column, const Json &value)
{
    const std::string_view key = column.key;
    // A title and the two choices cannot be cleared, so null is refused for them. A title missing
    // from a create arrives here as null and is refused the same way.
    if (value.is_null()) {
        if (column.kind == GoalField::Title)
            refuseValue(key, "must not be empty.");
        if (column.kind == GoalField::Choice)
            refuseValue(key, "must be one of " + joinedChoices(column.choices) + ".");
        return nullptr;
    }
    // Numbers are settled first because the other kinds all arrive as JSON text, which is then
    // checked once for them together.
    switch (column.kind) {
    case GoalField::Number:
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            refuseValue(key, "must be a finite number.");
        return value.get<double>();
    default:
        break;
    }
    if (!value.is_string())
        refuseValue(key, "must be text.");
    const std::string text = value.get<std::string>();
    switch (column.kind) {
    case GoalField::Title:
        return checkedTitle(key, text, maximumGoalTitleLength);
    case GoalField::Choice:
        return checkedChoice(key, text, column.choices);
    case GoalField::Day:
        // A time of day is accepted and dropped: "2026-03-01T00:00:00.000" is stored as
        // "2026-03-01".
        if (std::optional<std::string> day = calendarDay(text))
            return *day;
        refuseValue(key, "must be a calendar date (YYYY-MM-DD).");
    case GoalField::GoalId: {
        const std::optional<std::string> id = uuidValue(value, key);
        if (!id)
            refuseValue(key, "must be a goal id.");
        return *id;
    }
    default:
        // Reached by the Text kind, which is taken as it comes, an empty text included.
        return text;
    }
}

struct GoalFieldWrite final {
    // Points into the constant goalFields table, so it stays valid for as long as the list is
    // kept.
    const GoalField *column;
    GoalValue value;
};

// The body's goal keys in table order, each read and checked; a create reads every key (a
// missing one as null), an update only those present.
std::vector<GoalFieldWrite> goalFieldWrites(const RequestBody &body, bool everyKey)
{
    std::vector<GoalFieldWrite> writes;
    for (const GoalField &column : goalFields) {
        const Json *value = body.find(column.key);
        if (!value && !everyKey)
            continue;
        if (!value && column.kind == GoalField::Choice)
            continue; // the column's default
        // A create with only a title gives ten writes: the title, nine nulls and none for
        // goal_type and status. An update with the same body gives one.
        writes.push_back({&column, goalValue(column, value ? *value : Json(nullptr))});
    }
    return writes;
}

// None means either no parent or no such live goal; the walk in requireParent ends on both.
std::optional<std::string> parentGoalOf(Database &database, const std::string &userId,
                                    const std::string &goalId)
{
    Statement query(database, "SELECT parent_goal_id FROM goals WHERE user_id = ? AND id = ? "
                              "AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, goalId);
    return query.step() ? query.optionalText(0) : std::nullopt;
}

// A parent must be a goal of the caller's that is neither the goal itself nor one below it.
void requireParent(WriteScope &write, const std::string &goalId, const std::string &parentId)
{
    requireOwned(write, "goal", parentId, unknownReference("parent_goal_id", "goal"));
    std::set<std::string> seen;
    // Walks up from the new parent. With A above B above C, giving A the parent C visits C, B and
    // then A, and is refused. seen ends the walk if stored parents already form a loop, which
    // would otherwise go round forever.
    for (std::optional<std::string> at = parentId; at && seen.insert(*at).second;
         at = parentGoalOf(write.database(), write.userId(), *at))
        if (*at == goalId)
            refuseValue("parent_goal_id", "must not be the goal itself or one of its sub-goals.");
}

// The goal's row must exist before this runs, since each field is an UPDATE. The version,
// updated_at and the log are left to the caller, so several fields count as one change.
void applyGoalFields(WriteScope &write, const std::string &goalId,
                  const std::vector<GoalFieldWrite> &writes)
{
    Database &database = write.database();
    for (const GoalFieldWrite &entry : writes) {
        if (entry.column->kind == GoalField::GoalId) {
            // A null parent needs no check, as it only detaches the goal.
            if (const auto *parentId = std::get_if<std::string>(&entry.value))
                requireParent(write, goalId, *parentId);
        }
        // SQL takes no bound parameter for a column name, so the key goes into the text and only
        // the value is bound.
        Statement update(database, "UPDATE goals SET " + std::string(entry.column->key)
                                       + " = ? WHERE user_id = ? AND id = ?");
        // Binds null, text or a number, whichever the variant holds.
        std::visit([&](const auto &value) { update.bind(1, value); }, entry.value);
        update.bind(2, write.userId()).bind(3, goalId).run();
        if (entry.column->key == "status") {
            // Completion is completed_at; the status follows it and clears it.
            Statement completion(database,
                                 "UPDATE goals SET completed_at = CASE WHEN status = 'completed' "
                                 "THEN COALESCE(completed_at, ?) ELSE NULL END "
                                 "WHERE user_id = ? AND id = ?");
            completion.bind(1, write.now()).bind(2, write.userId()).bind(3, goalId).run();
        }
    }
}

// Every write of a goal after its create: one version further, stamped and logged for sync.
Json goalWritten(WriteScope &write, const std::string &goalId, bool removed = false)
{
    // Callers make their own change first and call this once at the end, so the goal read back
    // below holds both that change and the new version.
    Statement update(write.database(), "UPDATE goals SET version = version + 1, updated_at = ? "
                                       "WHERE user_id = ? AND id = ?");
    update.bind(1, write.now()).bind(2, write.userId()).bind(3, goalId).run();
    if (removed)
        write.removed("goals", goalId);
    else
        write.changed("goals", goalId);
    // After a delete the goal is no longer found, so the result is null, which deleteGoal ignores.
    return findGoalJson(write.database(), write.userId(), goalId).value_or(Json(nullptr));
}

// An unknown goal, a deleted one and another user's all get the same 404. Several handlers call
// this for the refusal alone and drop the result.
Json requireGoalJson(Database &database, const std::string &userId, const std::string &goalId)
{
    std::optional<Json> goal = findGoalJson(database, userId, goalId);
    if (!goal)
        throw RouteError{404, "Not found"};
    return std::move(*goal);
}

void listGoals(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) {
        return Json{{"goals", listGoalsJson(database, userId)}};
    });
}

void getGoal(const Call &call)
{
    const std::string goalId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        return requireGoalJson(database, userId, goalId);
    });
}

// Looks at the goals of all other users, deleted ones included, so that a create answers 409 for
// an id found there.
bool goalIdTakenElsewhere(Database &database, const std::string &userId, const std::string &goalId)
{
    Statement query(database, "SELECT 1 FROM goals WHERE id = ? AND user_id <> ?");
    query.bind(1, goalId).bind(2, userId);
    return query.step();
}

// The same client id again is a replay (answered with the stored goal) or, for a deleted goal,
// the undo of its delete: it comes back as it was, with its log.
void createGoal(const Call &call)
{
    const RequestBody body = call.body();
    const std::string id = body.uuid("id").value_or(newId());
    // Read before any stored goal is looked for, so a replay or revival with a bad body is refused
    // too. With a good body, these values are used only when a new goal is inserted.
    const std::vector<GoalFieldWrite> writes = goalFieldWrites(body, true);
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // The checks go from the caller's live goal to a deleted one and then to other users'
        // goals; an id that passes all three is inserted.
        if (std::optional<Json> existing = findGoalJson(database, call.userId, id)) {
            status = 200;
            return std::move(*existing);
        }
        if (hasDeletedGoal(database, call.userId, id)) {
            status = 200;
            // deleted_at is cleared first because parentGoalOf sees live goals only: asked
            // earlier, it would report no parent, and a link to a deleted one would stay. Such
            // links occur because deleteGoal detaches only sub-goals that are live at the time.
            Statement revive(database, "UPDATE goals SET deleted_at = NULL WHERE user_id = ? AND id = ?");
            revive.bind(1, call.userId).bind(2, id).run();
            restoreMentionsOf(write, "goals", id);
            // A parent deleted meanwhile is no parent.
            if (const std::optional<std::string> parent = parentGoalOf(database, call.userId, id);
                parent && !owns(write, "goal", *parent)) {
                Statement detach(database, "UPDATE goals SET parent_goal_id = NULL "
                                           "WHERE user_id = ? AND id = ?");
                detach.bind(1, call.userId).bind(2, id).run();
            }
            return goalWritten(write, id);
        }
        if (goalIdTakenElsewhere(database, call.userId, id))
            throw RouteError{409, "That id is already in use."};
        // The empty title is a placeholder: the writes of a create always hold the title, which is
        // set next. The goal goes last, at 0 for a first one and otherwise at the highest plus
        // one, with deleted goals counted in that maximum.
        Statement insert(database,
                         "INSERT INTO goals (user_id, id, title, sort_order, created_at, updated_at) "
                         "VALUES (?1, ?2, '', "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM goals WHERE user_id = ?1), "
                         "?3, ?3)");
        insert.bind(1, call.userId).bind(2, id).bind(3, write.now()).run();
        applyGoalFields(write, id, writes);
        // Logged here and not through goalWritten, so a new goal keeps the version it got on
        // insert.
        write.changed("goals", id);
        return *findGoalJson(database, call.userId, id);
    });
    call.reply(reply, status);
}

// A stale expected_version is answered 409 with the goal as it is now, so the client can show
// it without another read.
void updateGoal(const Call &call)
{
    const std::string goalId = call.pathUuid();
    const RequestBody body = call.body();
    const std::vector<GoalFieldWrite> writes = goalFieldWrites(body, false);
    const std::optional<std::int64_t> expected = body.integer("expected_version");
    // Filled only on a conflict; it carries the goal out of the write so that the 409 can be sent
    // afterwards.
    std::optional<Json> current;
    const Json reply = call.write([&](WriteScope &write) {
        const Json goal = requireGoalJson(write.database(), call.userId, goalId);
        // Compared inside the write that applies the fields, so the version checked is the one
        // that gets changed. With 4 stored, an expected 3 is a conflict, while 4 goes through, as
        // does a body without expected_version.
        if (expected && *expected != goal["version"].get<std::int64_t>()) {
            current = goal;
            // This null is not sent: current is set, and it decides the reply below.
            return Json(nullptr);
        }
        applyGoalFields(write, goalId, writes);
        return goalWritten(write, goalId);
    });
    if (current) {
        call.reply(Json{{"message", goalConflictMessage}, {"goal", std::move(*current)}}, 409);
        return;
    }
    call.reply(reply);
}

// complete, uncomplete, archive and unarchive: one statement over the goal, answered with it.
Handler goalStateRoute(const char *assignment, bool completion = false)
{
    // The handler keeps only the pointer to assignment, so the text must live as long as the route
    // does. The string literals passed at registration do.
    return [assignment, completion](const Call &call) {
        const std::string goalId = call.pathUuid();
        Json reply = call.write([&](WriteScope &write) {
            (void)requireGoalJson(write.database(), call.userId, goalId);
            // assignment may use ?1 for the time. Since parameters are numbered up to ?3, SQLite
            // accepts the bind of 1 even for uncomplete and unarchive, whose text leaves it out.
            Statement update(write.database(), std::string("UPDATE goals SET ") + assignment
                                                   + " WHERE user_id = ?2 AND id = ?3");
            update.bind(1, write.now()).bind(2, call.userId).bind(3, goalId).run();
            return goalWritten(write, goalId);
        });
        // No experience points are awarded by this server yet.
        if (completion)
            reply["gamification"] = nullptr;
        call.reply(reply);
    };
}

// The listed goals take their index as sort order; ids the caller has no goal for are passed
// over, and the goals not listed keep theirs.
void reorderGoals(const Call &call)
{
    const std::vector<std::string> goalIds = call.body().uuidList("goal_ids");
    if (goalIds.size() > maximumReorderedGoals)
        throw RouteError{400, "goal_ids has too many entries."};
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        // The index also counts ids that are passed over: when the middle one of three is unknown,
        // the others get 0 and 2. A goal listed twice ends with its later index.
        for (std::size_t i = 0; i < goalIds.size(); ++i) {
            if (!findGoalJson(database, call.userId, goalIds[i]))
                continue;
            Statement update(database, "UPDATE goals SET sort_order = ? WHERE user_id = ? AND id = ?");
            update.bind(1, std::int64_t(i)).bind(2, call.userId).bind(3, goalIds[i]).run();
            (void)goalWritten(write, goalIds[i]);
        }
    });
    call.replyEmpty();
}

void addProgress(const Call &call)
{
    const std::string goalId = call.pathUuid();
    const RequestBody body = call.body();
    const Json &value = body.value("value");
    if (!value.is_number() || !std::isfinite(value.get<double>()))
        refuseValue("value", "must be a number.");
    const std::optional<std::string> note = body.text("note");
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        (void)requireGoalJson(database, call.userId, goalId);
        // The entry's id is made here and not by the client, so a request sent twice adds two
        // entries.
        Statement insert(database, "INSERT INTO goal_progress (user_id, id, goal_id, value, note, "
                                   "recorded_at) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, call.userId).bind(2, newId()).bind(3, goalId).bind(4, value.get<double>())
            .bind(5, note).bind(6, write.now()).run();
        // The newest entry replaces current_value and nothing is summed: entries of 5 and then 8
        // leave 8.
        Statement update(database, "UPDATE goals SET current_value = ? WHERE user_id = ? AND id = ?");
        update.bind(1, value.get<double>()).bind(2, call.userId).bind(3, goalId).run();
        return goalWritten(write, goalId);
    }));
}

// The goal is checked first so that an unknown one is answered 404, where the entries alone would
// read as an empty list.
void listProgress(const Call &call)
{
    const std::string goalId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        (void)requireGoalJson(database, userId, goalId);
        return goalProgressJson(database, userId, goalId);
    });
}

void listGoalTasks(const Call &call)
{
    const std::string goalId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        (void)requireGoalJson(database, userId, goalId);
        Json tasks = Json::array();
        std::int64_t completed = 0;
        for (const TaskRecord &task : findTasks(database, userId,
                                                "AND goal_id = ? ORDER BY sort_order, created_at, id",
                                                {Json(goalId)})) {
            completed += task.completedAt ? 1 : 0;
            tasks.push_back(taskJson(task));
        }
        // Taken before tasks is moved into the reply, after which its size can no longer be relied
        // on. Three tasks with one completed give completed 1 and total 3.
        const auto total = std::int64_t(tasks.size());
        return Json{{"tasks", std::move(tasks)},
                    {"progress", Json{{"completed", completed}, {"total", total}}}};
    });
}

// Soft: the goal keeps its fields and log for a revival by its id. What pointed at it lets go,
// each a write of its own that other clients follow.
void deleteGoal(const Call &call)
{
    const std::string goalId = call.pathUuid();
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        (void)requireGoalJson(database, call.userId, goalId);
        // The ids are gathered in a block of their own, so the query is finished before the rows
        // it reads are updated.
        std::vector<std::string> subGoals;
        {
            Statement query(database, "SELECT id FROM goals WHERE user_id = ? AND parent_goal_id = ? "
                                      "AND deleted_at IS NULL");
            query.bind(1, call.userId).bind(2, goalId);
            while (query.step())
                subGoals.push_back(query.text(0));
        }
        for (const std::string &subGoal : subGoals) {
            // A sub-goal becomes a goal without a parent; it does not move up to the deleted
            // goal's own parent.
            Statement detach(database, "UPDATE goals SET parent_goal_id = NULL WHERE user_id = ? AND id = ?");
            detach.bind(1, call.userId).bind(2, subGoal).run();
            (void)goalWritten(write, subGoal);
        }
        // goalWritten serves goals only, so the version step, the time and the log entry of each
        // task are written out here.
        for (const TaskRecord &task : findTasks(database, call.userId, "AND goal_id = ?", {Json(goalId)})) {
            Statement unlink(database, "UPDATE tasks SET goal_id = NULL, version = version + 1, "
                                       "updated_at = ? WHERE user_id = ? AND id = ?");
            unlink.bind(1, write.now()).bind(2, call.userId).bind(3, task.id).run();
            write.changed("tasks", task.id);
        }
        // Must come before goalWritten, whose read back then finds no goal. The goal's own
        // parent_goal_id stays, and createGoal checks it again on a revival.
        Statement remove(database, "UPDATE goals SET deleted_at = ? WHERE user_id = ? AND id = ?");
        remove.bind(1, write.now()).bind(2, call.userId).bind(3, goalId).run();
        (void)goalWritten(write, goalId, true);
    });
    call.replyEmpty();
}

} // namespace

void registerGoalRoutes(RouteTable &routes)
{
    routes.get("/goals", listGoals);
    routes.post("/goals", createGoal);
    // Fixed paths before the goal's own.
    routes.post("/goals/reorder", reorderGoals);
    // The pattern takes one path segment, which pathUuid in the handlers reads as the goal's id.
    routes.get(R"(/goals/([^/]+))", getGoal);
    routes.put(R"(/goals/([^/]+))", updateGoal);
    routes.remove(R"(/goals/([^/]+))", deleteGoal);
    // COALESCE keeps the first completion time when a goal is completed twice; archive treats
    // archived_at the same way.
    routes.post(R"(/goals/([^/]+)/complete)",
                goalStateRoute("completed_at = COALESCE(completed_at, ?1), status = 'completed'", true));
    // The status before completion is not stored, so the goal goes to active whatever it was.
    routes.post(R"(/goals/([^/]+)/uncomplete)",
                goalStateRoute("completed_at = NULL, status = 'active'"));
    routes.post(R"(/goals/([^/]+)/archive)", goalStateRoute("archived_at = COALESCE(archived_at, ?1)"));
    routes.post(R"(/goals/([^/]+)/unarchive)", goalStateRoute("archived_at = NULL"));
    routes.get(R"(/goals/([^/]+)/progress)", listProgress);
    routes.post(R"(/goals/([^/]+)/progress)", addProgress);
    routes.get(R"(/goals/([^/]+)/tasks)", listGoalTasks);
}

} // namespace server
