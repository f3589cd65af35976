/*
 * Serves the per-user permission levels of assistant actions over HTTP and to other server code.
 * The route handlers check the action type and level first, then pass every change through one
 * store function inside a write. That function deletes the row for "ask" and upserts for the other
 * two levels, and it records a change only when a row really changed. Reads treat a missing row as
 * "ask", so the list shows only the choices that differ from it.
 */
#include "server/assistant/action_permissions.h"

#include "server/http/route_table.h"

#include <httplib.h>

#include <algorithm>
#include <array>

namespace server {

namespace {

constexpr std::string_view kAsk = "ask";
constexpr std::array<std::string_view, 3> kLevels{"ask", "always_allow", "always_deny"};

Json entryJson(const std::string &actionType, const std::string &level)
{
    return Json{{"action_type", actionType}, {"permission", level}};
}

// The route pattern takes any path segment without a slash, so the narrower rule is enforced here,
// before the value reaches a query.
std::string pathActionType(const Call &call)
{
    const std::string actionType = call.request.matches[1].str();
    if (!isActionType(actionType))
        throw RouteError{400, "The action type must be 1 to 64 of a-z and _."};
    return actionType;
}

void listPermissions(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) {
        Statement query(database, "SELECT action_type, permission FROM action_permissions WHERE user_id = ? "
                                  "ORDER BY action_type");
        query.bind(1, userId);
        // Starts as an explicit array so that a user with no rows gets [] and not null.
        Json list = Json::array();
        while (query.step())
            list.push_back(entryJson(query.text(0), query.text(1)));
        return list;
    });
}

void putPermission(const Call &call)
{
    const std::string actionType = pathActionType(call);
    const RequestBody body = call.body();
    const Json &permission = body.value("permission");
    // The type is checked before get, which throws its own JSON error on a value that is not a
    // string.
    if (!permission.is_string())
        refuseField("permission", "must be one of ask, always_allow, always_deny.");
    const std::string level = permission.get<std::string>();
    if (std::find(kLevels.begin(), kLevels.end(), level) == kLevels.end())
        refuseField("permission", "must be one of ask, always_allow, always_deny.");
    call.write([&](WriteScope &write) { storeActionPermission(write, actionType, level); });
    call.reply(entryJson(actionType, level));
}

// Goes through the same store call as a PUT of "ask". Deleting a level that was never set also
// succeeds with an empty reply.
void deletePermission(const Call &call)
{
    const std::string actionType = pathActionType(call);
    call.write([&](WriteScope &write) { storeActionPermission(write, actionType, std::string(kAsk)); });
    call.replyEmpty();
}

} // namespace

bool isActionType(std::string_view text)
{
    // 64 characters pass and 65 do not. "delete_task" is accepted; "Delete" and "task2" are
    // refused.
    if (text.empty() || text.size() > 64)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || c == '_'))
            return false;
    return true;
}

std::string actionPermissionLevel(Database &database, const std::string &userId, std::string_view actionType)
{
    Statement query(database, "SELECT permission FROM action_permissions WHERE user_id = ? AND action_type = ?");
    query.bind(1, userId).bind(2, actionType);
    return query.step() ? query.text(0) : std::string(kAsk);
}

bool storeActionPermission(WriteScope &write, const std::string &actionType, const std::string &level)
{
    Database &database = write.database();
    if (level == kAsk) {
        Statement remove(database, "DELETE FROM action_permissions WHERE user_id = ? AND action_type = ?");
        remove.bind(1, write.userId()).bind(2, actionType).run();
        // The count belongs to the statement just run, so read it before running another one.
        if (database.changes() == 0)
            return false;
        write.removed("action_permissions", actionType);
        return true;
    }
    // The WHERE on the conflict branch turns a repeated level into no change at all: storing
    // "always_deny" twice leaves updated_at as it was, gives a count of 0 the second time, and
    // records nothing for sync.
    Statement upsert(database, "INSERT INTO action_permissions (user_id, action_type, permission, updated_at) "
                               "VALUES (?, ?, ?, ?) ON CONFLICT (user_id, action_type) DO UPDATE SET "
                               "permission = excluded.permission, updated_at = excluded.updated_at "
                               "WHERE permission <> excluded.permission");
    upsert.bind(1, write.userId()).bind(2, actionType).bind(3, level).bind(4, write.now()).run();
    if (database.changes() == 0)
        return false;
    write.changed("action_permissions", actionType);
    return true;
}

void registerActionPermissionRoutes(RouteTable &routes)
{
    routes.get("/users/me/action-permissions", listPermissions);
    routes.put(R"(/users/me/action-permissions/([^/]+))", putPermission);
    routes.remove(R"(/users/me/action-permissions/([^/]+))", deletePermission);
}

} // namespace server
