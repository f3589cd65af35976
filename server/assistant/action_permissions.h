#pragma once
// What the assistant may do of each kind without asking: a level per (user, action type), kept
// only for "always_allow" and "always_deny" (no row means ask). "/users/me/action-permissions"
// lists them; a PUT of ".../{action}" sets one, a DELETE (or a PUT of "ask") takes it back to
// ask. Every change is an "action_permissions" change for sync.

#include <string>
#include <string_view>

namespace server {

class Database;
class RouteTable;
class WriteScope;

// "ask", "always_allow" or "always_deny": what the user chose for the action.
[[nodiscard]] std::string actionPermissionLevel(Database &database, const std::string &userId,
                                                std::string_view actionType);

// Inside a write: stores the level ("ask" removes the row). True when something changed.
bool storeActionPermission(WriteScope &write, const std::string &actionType, const std::string &level);

// An action type is a tool name: 1 to 64 of a-z and "_".
[[nodiscard]] bool isActionType(std::string_view text);

void registerActionPermissionRoutes(RouteTable &routes);

} // namespace server
