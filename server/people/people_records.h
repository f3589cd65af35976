#pragma once
// Organizations and people as stored, and their JSON shapes. A deleted row is kept for its
// revival and read by nothing here but hasDeleted. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

using toolkit::json::Json;

// The two tables the people routes keep; names come from here, never from a request.
enum class PeopleTable { organizations, people };

// Organization: id, name, domain, logo_url, color, icon, notes, parent_organization_id,
// created_at, updated_at, archived_at, version.
[[nodiscard]] std::optional<Json> findOrganizationJson(Database &database, const std::string &userId,
                                                       const std::string &id);
// Person: id, name, email, phone, avatar_url, organization_id, role, notes, created_at, updated_at,
// archived_at, version; the list's form adds organization_name after organization_id, the name
// of the organization when it is not deleted.
[[nodiscard]] std::optional<Json> findPersonJson(Database &database, const std::string &userId,
                                                 const std::string &id, bool withOrganizationName);

// {"organizations": [...]} and {"people": [...]} as text: the user's rows not deleted, newest
// first, archived ones only when asked for.
[[nodiscard]] std::string listOrganizationsText(Database &database, const std::string &userId,
                                                bool includeArchived);
[[nodiscard]] std::string listPeopleText(Database &database, const std::string &userId, bool includeArchived);

// A row of the user's that was deleted, kept for its revival.
[[nodiscard]] bool hasDeleted(Database &database, PeopleTable table, const std::string &userId,
                              const std::string &id);
// Whether another user's row has the id.
[[nodiscard]] bool idTakenElsewhere(Database &database, PeopleTable table, const std::string &userId,
                                    const std::string &id);

// The organization's parent, read over archived ones too (none for a deleted one).
[[nodiscard]] std::optional<std::string> parentOrganizationOf(Database &database, const std::string &userId,
                                                              const std::string &id);
// The ids of the people (archived ones too) whose organization it is.
[[nodiscard]] std::vector<std::string> peopleOfOrganization(Database &database, const std::string &userId,
                                                            const std::string &organizationId);

[[nodiscard]] std::string_view tableName(PeopleTable table);

} // namespace server
