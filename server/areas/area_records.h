#pragma once
// Areas, projects and sections as stored, and their JSON shapes (keys in the order clients
// read them). Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

using toolkit::json::Json;

inline constexpr std::size_t maximumAreaNameLength = 200;


// Area: id, name, color, icon, sort_order, default_tab, archived_at, is_system, created_at,
// updated_at.
[[nodiscard]] std::optional<Json> findAreaJson(Database &database, const std::string &userId,
                                               const std::string &areaId);
// Every area of the user in display order.
[[nodiscard]] Json listAreasJson(Database &database, const std::string &userId);
// The sidebar tree: each area with its top-level projects and their sub-projects, in display
// order; archived projects are left out.
[[nodiscard]] Json areasWithProjectsJson(Database &database, const std::string &userId);

// Project: id, name, color, area_id, parent_project_id, view_mode, sort_order, default_tab,
// archived_at, created_at, updated_at, version.
[[nodiscard]] std::optional<Json> findProjectJson(Database &database, const std::string &userId,
                                                  const std::string &projectId);
[[nodiscard]] Json listProjectsJson(Database &database, const std::string &userId,
                                    bool includeArchived);

// Section: id, project_id, name, sort_order, is_collapsed, archived_at, created_at, updated_at.
[[nodiscard]] std::optional<Json> findSectionJson(Database &database, const std::string &userId,
                                                  const std::string &sectionId);
[[nodiscard]] Json listSectionsJson(Database &database, const std::string &userId);

} // namespace server
