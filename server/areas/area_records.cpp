/*
 * Reads areas, projects and sections from the store and shapes them as JSON; nothing here writes.
 * Each reader builds its SELECT from a shared column list and passes the rows to the matching row
 * builder, which reads columns by position. Every query is limited to the given user, so another
 * user's id behaves like an unknown one. Single lookups give nullopt when no row matches, while
 * lists give an empty array.
 */
#include "server/areas/area_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <cctype>

namespace server {

namespace {

// The order is a contract with areaOf, which reads by index: id is 0 and updated_at is 9. A column
// added in the middle shifts every index after it, so append new ones or renumber the builder.
constexpr const char *areaColumns = "id, name, color, icon, sort_order, default_tab, archived_at, "
                                    "is_system, created_at, updated_at";
// Read by index in projectOf, from id at 0 to version at 11; treeProjectOf also relies on id being
// column 0.
constexpr const char *projectColumns = "id, name, color, area_id, parent_project_id, view_mode, "
                                       "sort_order, default_tab, archived_at, created_at, "
                                       "updated_at, version";
// Read by index in sectionOf, from id at 0 to updated_at at 7.
constexpr const char *sectionColumns = "id, project_id, name, sort_order, is_collapsed, "
                                       "archived_at, created_at, updated_at";
// Display order everywhere: the stored position, then age, then id so ties stay stable.
constexpr const char *displayOrder = " ORDER BY sort_order, created_at, id";

// The statement must stand on a row, after a step that returned true. Missing colors, icons and
// archive times become JSON null, so the keys are present in every reply.
Json areaOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"name", row.text(1)},
                {"color", textOrNull(row.optionalText(2))},
                {"icon", textOrNull(row.optionalText(3))},
                {"sort_order", row.int64(4)},
                {"default_tab", row.text(5)},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(6))},
                {"is_system", row.boolean(7)},
                {"created_at", isoTimestamp(row.int64(8))},
                {"updated_at", isoTimestamp(row.int64(9))}};
}

// Shared by the single lookup, the flat list and the tree. The version is what a client sends back
// as expected_version when it updates the project.
Json projectOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"name", row.text(1)},
                {"color", textOrNull(row.optionalText(2))},
                {"area_id", textOrNull(row.optionalText(3))},
                {"parent_project_id", textOrNull(row.optionalText(4))},
                {"view_mode", row.text(5)},
                {"sort_order", row.int64(6)},
                {"default_tab", row.text(7)},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(8))},
                {"created_at", isoTimestamp(row.int64(9))},
                {"updated_at", isoTimestamp(row.int64(10))},
                {"version", row.int64(11)}};
}

Json sectionOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"project_id", row.text(1)},
                {"name", row.text(2)},
                {"sort_order", row.int64(3)},
                {"is_collapsed", row.boolean(4)},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(5))},
                {"created_at", isoTimestamp(row.int64(6))},
                {"updated_at", isoTimestamp(row.int64(7))}};
}

// Joins its parts as they are, so pass only constants as columns, table and condition, and bind
// user values to the placeholders. There is no ORDER BY in the result; lists append their own.
std::string select(const char *columns, const char *table, const char *where)
{
    return std::string("SELECT ") + columns + " FROM " + table + " WHERE " + where;
}

// The tree's own project form: the Project fields it needs plus the sub-projects.
Json treeProjectOf(Database &database, const std::string &userId, const Statement &row)
{
    // Built in full first and then cut down: view_mode, archived_at, the timestamps and the
    // version do not reach the tree node. The sub-projects below keep the full project form.
    const Json project = projectOf(row);
    Json node = Json::object();
    for (const char *key : {"id", "name", "color", "area_id", "parent_project_id", "sort_order",
                            "default_tab"})
        node[key] = project[key];
    // Goes one level down only; the children of a sub-project are not looked up. Children are
    // matched by parent, not by area.
    Statement children(database, select(projectColumns, "projects",
                                        "user_id = ? AND parent_project_id = ? "
                                        "AND archived_at IS NULL")
                                     + displayOrder);
    children.bind(1, userId).bind(2, row.text(0));
    // Set before the loop, so a project without sub-projects has an empty array and not a missing
    // key.
    node["subprojects"] = Json::array();
    while (children.step())
        node["subprojects"].push_back(projectOf(children));
    return node;
}

} // namespace


// Has no filter on archived_at. The write routes dereference the result right after saving, so a
// row they just wrote must be found here.
std::optional<Json> findAreaJson(Database &database, const std::string &userId,
                                 const std::string &areaId)
{
    Statement query(database, select(areaColumns, "areas", "user_id = ? AND id = ?"));
    query.bind(1, userId).bind(2, areaId);
    if (!query.step())
        return std::nullopt;
    return areaOf(query);
}

Json listAreasJson(Database &database, const std::string &userId)
{
    // Archived areas are part of the list; clients tell them apart by archived_at.
    Statement query(database, select(areaColumns, "areas", "user_id = ?") + displayOrder);
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(areaOf(query));
    return list;
}

// Runs one query for the areas, one per area for its projects and one per top-level project for
// its children: 3 areas with 4 such projects each take 1 + 3 + 12 = 16 queries.
Json areasWithProjectsJson(Database &database, const std::string &userId)
{
    Statement query(database, select(areaColumns, "areas", "user_id = ?") + displayOrder);
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step()) {
        // Archived areas are not filtered out, and the node has no archived_at key to mark them.
        const Json area = areaOf(query);
        Json node = Json::object();
        for (const char *key : {"id", "name", "color", "icon", "sort_order", "default_tab",
                                "is_system"})
            node[key] = area[key];
        // Projects without an area match no area here and so are absent from the tree;
        // listProjectsJson does return them. A live sub-project of an archived project is left out
        // too, because its parent is never visited.
        Statement projects(database, select(projectColumns, "projects",
                                            "user_id = ? AND area_id = ? "
                                            "AND parent_project_id IS NULL "
                                            "AND archived_at IS NULL")
                                         + displayOrder);
        projects.bind(1, userId).bind(2, area["id"].get<std::string>());
        node["projects"] = Json::array();
        while (projects.step())
            node["projects"].push_back(treeProjectOf(database, userId, projects));
        list.push_back(std::move(node));
    }
    return list;
}

// Finds archived projects as well, which lets an update that archives a project answer with the
// saved record.
std::optional<Json> findProjectJson(Database &database, const std::string &userId,
                                    const std::string &projectId)
{
    Statement query(database, select(projectColumns, "projects", "user_id = ? AND id = ?"));
    query.bind(1, userId).bind(2, projectId);
    if (!query.step())
        return std::nullopt;
    return projectOf(query);
}

Json listProjectsJson(Database &database, const std::string &userId, bool includeArchived)
{
    // The bound flag switches the filter: when it is true the condition holds for every row of the
    // user, otherwise only for rows without an archive time.
    Statement query(database,
                    select(projectColumns, "projects",
                           "user_id = ? AND (? OR archived_at IS NULL)")
                        + displayOrder);
    query.bind(1, userId).bind(2, includeArchived);
    Json list = Json::array();
    while (query.step())
        list.push_back(projectOf(query));
    return list;
}

std::optional<Json> findSectionJson(Database &database, const std::string &userId,
                                    const std::string &sectionId)
{
    Statement query(database, select(sectionColumns, "sections", "user_id = ? AND id = ?"));
    query.bind(1, userId).bind(2, sectionId);
    if (!query.step())
        return std::nullopt;
    return sectionOf(query);
}

// Returns the sections of all projects in one list, archived ones included.
Json listSectionsJson(Database &database, const std::string &userId)
{
    // Positions only have meaning within a project, since each project numbers its sections from
    // 0. Sorting by project_id first keeps a project's sections together; the groups follow the
    // ids, not the display order of the projects.
    Statement query(database, select(sectionColumns, "sections", "user_id = ?")
                                  + " ORDER BY project_id, sort_order, created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(sectionOf(query));
    return list;
}

} // namespace server
