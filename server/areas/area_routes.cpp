#include "server/areas/area_routes.h"

#include "server/areas/area_records.h"
#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/store/record_values.h"

#include <QString>

#include <httplib.h>

#include <set>
#include <vector>

namespace server {

namespace {

// ---- reading bodies ----

// A trimmed, non-empty name of at most 200 characters.
std::optional<std::string> readName(const RequestBody &body, bool required)
{
    const std::optional<std::string> name = required ? body.requiredText("name") : body.text("name");
    if (!name)
        return std::nullopt;
    const QString trimmed = QString::fromStdString(*name).trimmed();
    if (trimmed.isEmpty())
        refuseField("name", "must not be empty.");
    if (std::size_t(trimmed.size()) > maximumAreaNameLength)
        refuseField("name", "is too long.");
    return trimmed.toStdString();
}

// ---- checks inside a write ----

// Other resources' rows (tasks, notes) that point at a deleted area, project or section lose
// that reference. Those tables come from other schema steps, so this only touches the columns a
// table actually has. The rows keep their version: a client that moves them back right after
// (the Undo of a section delete) must not meet a conflict.
void detachRows(WriteScope &write, const char *table, const char *matchColumn,
                const std::string &matchValue, std::initializer_list<const char *> clearColumns)
{
    Database &database = write.database();
    for (const char *column : {"id", "user_id", matchColumn})
        if (!hasColumn(database, table, column))
            return;
    std::string assignments;
    for (const char *column : clearColumns)
        if (hasColumn(database, table, column))
            assignments += std::string(assignments.empty() ? "" : ", ") + column + " = NULL";
    if (assignments.empty())
        return;
    const std::string where = std::string(" WHERE user_id = ? AND ") + matchColumn + " = ?";
    std::vector<std::string> ids;
    {
        Statement query(database, std::string("SELECT id FROM ") + table + where);
        query.bind(1, write.userId()).bind(2, matchValue);
        while (query.step())
            ids.push_back(query.text(0));
    }
    if (ids.empty())
        return;
    Statement update(database, std::string("UPDATE ") + table + " SET " + assignments + where);
    update.bind(1, write.userId()).bind(2, matchValue).run();
    // The change-feed keys are the table names.
    for (const std::string &id : ids)
        write.changed(table, id);
}

// findAreaJson, findProjectJson or findSectionJson.
using FindJson = std::optional<Json> (*)(Database &, const std::string &userId,
                                         const std::string &id);

// Logs the saved record for sync and answers with it as it now is.
Json saved(WriteScope &write, const char *changeKey, const std::string &id, FindJson find)
{
    write.changed(changeKey, id);
    return *find(write.database(), write.userId(), id);
}

// A create under a client-made id. A replay (a new Idempotency-Key for the same record) answers
// 200 with the record as it is; otherwise insert(write) adds it and it answers 201.
template<typename Insert>
CreatedRecord createOnce(WriteScope &write, const char *changeKey, const std::string &id,
                         FindJson find, Insert &&insert)
{
    if (std::optional<Json> existing = find(write.database(), write.userId(), id))
        return CreatedRecord{200, std::move(*existing)};
    insert(write);
    return CreatedRecord{201, saved(write, changeKey, id, find)};
}

void replyCreated(const Call &call, CreatedRecord (*create)(WriteScope &, const RequestBody &))
{
    const RequestBody body = call.body();
    const CreatedRecord created = call.write([&](WriteScope &write) { return create(write, body); });
    call.reply(created.record, created.status);
}

// ---- areas ----

void listAreas(const Call &call)
{
    call.replyRead(listAreasJson);
}

void areasWithProjects(const Call &call)
{
    call.replyRead(areasWithProjectsJson);
}

void createArea(const Call &call)
{
    replyCreated(call, createAreaFrom);
}

// The user's journal, made on the first call: a system area named "Journal"; every later call
// answers the same one, renamed or not (the journal is the one system area).
void ensureJournalArea(const Call &call)
{
    int status = 200;
    const Json reply = call.write([&](WriteScope &write) {
        Statement find(write.database(), "SELECT id FROM areas WHERE user_id = ? AND is_system = 1 "
                                         "ORDER BY created_at LIMIT 1");
        find.bind(1, call.userId);
        if (find.step())
            return *findAreaJson(write.database(), call.userId, std::string(find.text(0)));
        const std::string id = newId();
        Statement insert(write.database(),
                         "INSERT INTO areas (user_id, id, name, sort_order, is_system, created_at, "
                         "updated_at) VALUES (?1, ?2, 'Journal', "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM areas WHERE user_id = ?1), "
                         "1, ?3, ?3)");
        insert.bind(1, call.userId).bind(2, id).bind(3, write.now()).run();
        status = 201;
        return saved(write, "areas", id, findAreaJson);
    });
    call.reply(reply, status);
}

void updateArea(const Call &call)
{
    const std::string areaId = call.pathUuid("Area not found");
    const RequestBody body = call.body();
    const std::optional<std::string> name = readName(body, false);
    const TextUpdate color = readColor(body);
    const TextUpdate icon = readIcon(body);
    const std::optional<std::string> defaultTab = body.choice("default_tab", {"tasks", "notes"});
    call.reply(call.write([&](WriteScope &write) {
        requireOwned(write, "area", areaId, RouteError{404, "Area not found"});
        Statement update(write.database(),
                         "UPDATE areas SET name = COALESCE(?, name), "
                         "color = CASE WHEN ? THEN ? ELSE color END, "
                         "icon = CASE WHEN ? THEN ? ELSE icon END, "
                         "default_tab = COALESCE(?, default_tab), updated_at = ? "
                         "WHERE user_id = ? AND id = ?");
        update.bind(1, name).bind(2, color.given).bind(3, color.value).bind(4, icon.given)
            .bind(5, icon.value).bind(6, defaultTab).bind(7, write.now()).bind(8, call.userId)
            .bind(9, areaId).run();
        return saved(write, "areas", areaId, findAreaJson);
    }));
}

// Nothing inside an area is deleted: its projects, tasks and notes only lose the area.
void deleteArea(const Call &call)
{
    const std::string areaId = call.pathUuid("Area not found");
    call.write([&](WriteScope &write) {
        requireOwned(write, "area", areaId, RouteError{404, "Area not found"});
        Database &database = write.database();
        std::vector<std::string> projectIds;
        {
            Statement query(database, "SELECT id FROM projects WHERE user_id = ? AND area_id = ?");
            query.bind(1, call.userId).bind(2, areaId);
            while (query.step())
                projectIds.push_back(query.text(0));
        }
        // The versions stay, as they do for the tasks and notes below: the client detaches the
        // projects itself and keeps the versions it holds.
        Statement detach(database, "UPDATE projects SET area_id = NULL, updated_at = ? "
                                   "WHERE user_id = ? AND area_id = ?");
        detach.bind(1, write.now()).bind(2, call.userId).bind(3, areaId).run();
        for (const std::string &projectId : projectIds)
            write.changed("projects", projectId);
        detachRows(write, "tasks", "area_id", areaId, {"area_id"});
        detachRows(write, "notes", "area_id", areaId, {"area_id"});
        Statement remove(database, "DELETE FROM areas WHERE user_id = ? AND id = ?");
        remove.bind(1, call.userId).bind(2, areaId).run();
        write.removed("areas", areaId);
    });
    call.replyEmpty();
}

void reorderAreas(const Call &call)
{
    const std::vector<std::string> areaIds = call.body().uuidList("area_ids");
    call.write([&](WriteScope &write) {
        // Ids the user no longer has (deleted meanwhile, replayed late) are passed over;
        // system areas keep their place.
        Statement update(write.database(), "UPDATE areas SET sort_order = ?, updated_at = ? "
                                           "WHERE user_id = ? AND id = ? AND is_system = 0");
        for (std::size_t position = 0; position < areaIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position)).bind(2, write.now()).bind(3, call.userId)
                .bind(4, areaIds[position]).run();
            if (write.database().changes() > 0)
                write.changed("areas", areaIds[position]);
        }
    });
    call.replyEmpty();
}

// ---- projects ----

void listProjects(const Call &call)
{
    const bool includeArchived = call.request.get_param_value("include_archived") == "true";
    call.reply(Json{{"projects", call.transaction([&](Database &database) {
                         return listProjectsJson(database, call.userId, includeArchived);
                     })}});
}

void getProject(const Call &call)
{
    const std::string projectId = call.pathUuid("Project not found");
    call.reply(call.transaction([&](Database &database) {
        std::optional<Json> project = findProjectJson(database, call.userId, projectId);
        if (!project)
            throw RouteError{404, "Project not found"};
        return std::move(*project);
    }));
}

void requireArea(const WriteScope &write, const TextUpdate &areaId)
{
    if (areaId.value)
        requireOwned(write, "area", *areaId.value, RouteError{404, "Area not found"});
}

void requireParent(const WriteScope &write, const TextUpdate &parentId)
{
    if (parentId.value)
        requireOwned(write, "project", *parentId.value,
                     RouteError{404, "Parent project not found"});
}

// The tree has three levels and no more: areas, their projects, and those projects'
// sub-projects. So a parent must be a top-level project, and a project that becomes a
// sub-project must not keep sub-projects of its own (the ones moving along with it excepted).
void requireRoomUnder(const WriteScope &write, const std::string &parentId,
                      const std::set<std::string> &moved)
{
    Database &database = write.database();
    Statement parent(database, "SELECT parent_project_id FROM projects WHERE user_id = ? AND id = ?");
    parent.bind(1, write.userId()).bind(2, parentId);
    if (parent.step() && !parent.isNull(0))
        throw RouteError{422, "A sub-project cannot have sub-projects of its own."};
    Statement children(database, "SELECT id FROM projects WHERE user_id = ? AND parent_project_id = ?");
    for (const std::string &id : moved) {
        children.reset();
        children.bind(1, write.userId()).bind(2, id);
        while (children.step())
            if (!moved.count(children.text(0)))
                throw RouteError{422, "A project with sub-projects cannot become a sub-project."};
    }
}

// "area_id" of an update: null or "" takes the project out of its area ("No area").
TextUpdate readAreaMove(const RequestBody &body)
{
    const Json *value = body.find("area_id");
    if (value && value->is_string() && value->get_ref<const std::string &>().empty())
        return TextUpdate{true, std::nullopt};
    return body.uuidUpdate("area_id");
}

// A project moved to another area (or to none) comes last among its new siblings, and its
// sub-projects follow it. Theirs keep their versions, as after a reorder: the client holds them.
void moveToArea(WriteScope &write, const std::string &projectId,
                const std::optional<std::string> &areaId)
{
    if (areaId)
        requireOwned(write, "area", *areaId, unknownReference("area_id", "area"));
    Database &database = write.database();
    Statement place(database,
                    "UPDATE projects SET area_id = ?2, sort_order = "
                    "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM projects WHERE user_id = ?1 "
                    "AND area_id IS ?2 AND parent_project_id IS NULL AND id != ?3) "
                    "WHERE user_id = ?1 AND id = ?3");
    place.bind(1, write.userId()).bind(2, areaId).bind(3, projectId).run();
    std::vector<std::string> children;
    {
        Statement query(database,
                        "SELECT id FROM projects WHERE user_id = ? AND parent_project_id = ?");
        query.bind(1, write.userId()).bind(2, projectId);
        while (query.step())
            children.push_back(query.text(0));
    }
    Statement follow(database, "UPDATE projects SET area_id = ?, updated_at = ? "
                               "WHERE user_id = ? AND parent_project_id = ?");
    follow.bind(1, areaId).bind(2, write.now()).bind(3, write.userId()).bind(4, projectId).run();
    for (const std::string &child : children)
        write.changed("projects", child);
}

void createProject(const Call &call)
{
    replyCreated(call, createProjectFrom);
}

void updateProject(const Call &call)
{
    const std::string projectId = call.pathUuid("Project not found");
    const RequestBody body = call.body();
    const std::optional<std::string> name = readName(body, false);
    const TextUpdate color = readColor(body);
    const std::optional<std::string> viewMode = body.choice("view_mode", {"list", "board"});
    const std::optional<std::string> defaultTab = body.choice("default_tab", {"tasks", "notes"});
    const std::optional<bool> archived = body.boolean("archived");
    const std::optional<std::int64_t> expectedVersion = body.integer("expected_version");
    const TextUpdate areaId = readAreaMove(body);
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        Statement current(database,
                          "SELECT version, area_id FROM projects WHERE user_id = ? AND id = ?");
        current.bind(1, call.userId).bind(2, projectId);
        if (!current.step())
            throw RouteError{404, "Project not found"};
        if (expectedVersion && *expectedVersion != current.int64(0))
            throw RouteError{409, "The project was changed elsewhere; reload it and try again."};
        if (areaId.given && areaId.value != current.optionalText(1))
            moveToArea(write, projectId, areaId.value);
        // archived: true keeps the first archiving time when it is archived already.
        Statement update(database,
                         "UPDATE projects SET name = COALESCE(?1, name), "
                         "color = CASE WHEN ?2 THEN ?3 ELSE color END, "
                         "view_mode = COALESCE(?4, view_mode), "
                         "default_tab = COALESCE(?5, default_tab), "
                         "archived_at = CASE ?6 WHEN 1 THEN COALESCE(archived_at, ?7) "
                         "WHEN 0 THEN NULL ELSE archived_at END, "
                         "version = version + 1, updated_at = ?7 WHERE user_id = ?8 AND id = ?9");
        update.bind(1, name).bind(2, color.given).bind(3, color.value).bind(4, viewMode)
            .bind(5, defaultTab)
            .bind(6, archived ? std::optional<std::int64_t>(*archived ? 1 : 0) : std::nullopt)
            .bind(7, write.now()).bind(8, call.userId).bind(9, projectId).run();
        return saved(write, "projects", projectId, findProjectJson);
    }));
}

// A project goes with its sub-projects (at any depth: a store from before the three-level rule
// may hold deeper ones) and their sections; their tasks move to the Inbox and their notes only
// lose the project.
void deleteProject(const Call &call)
{
    const std::string projectId = call.pathUuid("Project not found");
    call.write([&](WriteScope &write) {
        requireOwned(write, "project", projectId, RouteError{404, "Project not found"});
        Database &database = write.database();
        std::vector<std::string> projectIds;
        {
            // UNION drops repeats, so a parent loop in old data still ends.
            Statement tree(database,
                           "WITH RECURSIVE tree(id) AS (SELECT ?2 UNION "
                           "SELECT p.id FROM projects p JOIN tree t ON p.parent_project_id = t.id "
                           "WHERE p.user_id = ?1) SELECT id FROM tree");
            tree.bind(1, call.userId).bind(2, projectId);
            while (tree.step())
                projectIds.push_back(tree.text(0));
        }
        for (const std::string &id : projectIds) {
            std::vector<std::string> sectionIds;
            {
                Statement sections(database,
                                   "SELECT id FROM sections WHERE user_id = ? AND project_id = ?");
                sections.bind(1, call.userId).bind(2, id);
                while (sections.step())
                    sectionIds.push_back(sections.text(0));
            }
            Statement removeSections(database,
                                     "DELETE FROM sections WHERE user_id = ? AND project_id = ?");
            removeSections.bind(1, call.userId).bind(2, id).run();
            for (const std::string &sectionId : sectionIds)
                write.removed("sections", sectionId);
            detachRows(write, "tasks", "project_id", id, {"project_id", "section_id"});
            detachRows(write, "notes", "project_id", id, {"project_id"});
            Statement remove(database, "DELETE FROM projects WHERE user_id = ? AND id = ?");
            remove.bind(1, call.userId).bind(2, id).run();
            write.removed("projects", id);
        }
    });
    call.replyEmpty();
}

// Sets the order of the named projects; "area_id" and "parent_project_id", when given, move
// them there too.
void reorderProjects(const Call &call)
{
    const RequestBody body = call.body();
    const TextUpdate areaId = body.uuidUpdate("area_id");
    const TextUpdate parentId = body.uuidUpdate("parent_project_id");
    const std::vector<std::string> projectIds = body.uuidList("project_ids");
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireArea(write, areaId);
        requireParent(write, parentId);
        if (parentId.value) {
            // The new parent must not be one of the moved projects or inside one of them.
            const std::set<std::string> moved(projectIds.begin(), projectIds.end());
            std::optional<std::string> ancestor = parentId.value;
            for (int depth = 0; ancestor && depth < 1000; ++depth) {
                if (moved.count(*ancestor))
                    throw RouteError{422, "A project cannot be moved into itself."};
                Statement up(database, "SELECT parent_project_id FROM projects "
                                       "WHERE user_id = ? AND id = ?");
                up.bind(1, call.userId).bind(2, *ancestor);
                ancestor = up.step() ? up.optionalText(0) : std::nullopt;
            }
            requireRoomUnder(write, *parentId.value, moved);
        }
        // The versions stay: the client neither reads this reply nor guesses new versions (as it
        // does after a task reorder), so a bump would turn its next update into a false conflict.
        Statement update(database,
                         "UPDATE projects SET sort_order = ?1, "
                         "area_id = CASE WHEN ?2 THEN ?3 ELSE area_id END, "
                         "parent_project_id = CASE WHEN ?4 THEN ?5 ELSE parent_project_id END, "
                         "updated_at = ?6 WHERE user_id = ?7 AND id = ?8");
        for (std::size_t position = 0; position < projectIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position)).bind(2, areaId.given).bind(3, areaId.value)
                .bind(4, parentId.given).bind(5, parentId.value).bind(6, write.now())
                .bind(7, call.userId).bind(8, projectIds[position]).run();
            if (database.changes() > 0)
                write.changed("projects", projectIds[position]);
        }
    });
    call.replyEmpty();
}

// ---- sections ----

void listSections(const Call &call)
{
    call.replyRead(listSectionsJson);
}

void createSection(const Call &call)
{
    replyCreated(call, createSectionFrom);
}

void updateSection(const Call &call)
{
    const std::string sectionId = call.pathUuid("Section not found");
    const RequestBody body = call.body();
    const std::optional<std::string> name = readName(body, false);
    const std::optional<bool> collapsed = body.boolean("is_collapsed");
    call.reply(call.write([&](WriteScope &write) {
        requireOwned(write, "section", sectionId, RouteError{404, "Section not found"});
        Statement update(write.database(), "UPDATE sections SET name = COALESCE(?, name), "
                                           "is_collapsed = COALESCE(?, is_collapsed), "
                                           "updated_at = ? WHERE user_id = ? AND id = ?");
        update.bind(1, name)
            .bind(2, collapsed ? std::optional<std::int64_t>(*collapsed ? 1 : 0) : std::nullopt)
            .bind(3, write.now()).bind(4, call.userId).bind(5, sectionId).run();
        return saved(write, "sections", sectionId, findSectionJson);
    }));
}

// The rows are removed, not archived, so an Undo can create the section again under its id.
void deleteSection(const Call &call)
{
    const std::string sectionId = call.pathUuid("Section not found");
    call.write([&](WriteScope &write) {
        requireOwned(write, "section", sectionId, RouteError{404, "Section not found"});
        detachRows(write, "tasks", "section_id", sectionId, {"section_id"});
        Statement remove(write.database(), "DELETE FROM sections WHERE user_id = ? AND id = ?");
        remove.bind(1, call.userId).bind(2, sectionId).run();
        write.removed("sections", sectionId);
    });
    call.replyEmpty();
}

void reorderSections(const Call &call)
{
    const RequestBody body = call.body();
    const std::string projectId = body.requiredUuid("project_id");
    const std::vector<std::string> sectionIds = body.uuidList("section_ids");
    call.write([&](WriteScope &write) {
        requireOwned(write, "project", projectId, RouteError{404, "Project not found"});
        // Sections of other projects, or gone meanwhile, are passed over.
        Statement update(write.database(), "UPDATE sections SET sort_order = ?, updated_at = ? "
                                           "WHERE user_id = ? AND id = ? AND project_id = ?");
        for (std::size_t position = 0; position < sectionIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position) * 1000).bind(2, write.now())
                .bind(3, call.userId).bind(4, sectionIds[position]).bind(5, projectId).run();
            if (write.database().changes() > 0)
                write.changed("sections", sectionIds[position]);
        }
    });
    call.replyEmpty();
}

} // namespace

CreatedRecord createAreaFrom(WriteScope &scope, const RequestBody &body)
{
    const std::string id = body.requiredUuid("id");
    const std::string name = *readName(body, true);
    const TextUpdate color = readColor(body);
    const TextUpdate icon = readIcon(body);
    return createOnce(scope, "areas", id, findAreaJson, [&](WriteScope &write) {
        Statement insert(write.database(),
                         "INSERT INTO areas (user_id, id, name, color, icon, sort_order, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM areas WHERE user_id = ?1), "
                         "?6, ?6)");
        insert.bind(1, write.userId()).bind(2, id).bind(3, name).bind(4, color.value)
            .bind(5, icon.value).bind(6, write.now()).run();
    });
}

CreatedRecord createProjectFrom(WriteScope &scope, const RequestBody &body)
{
    const std::string id = body.requiredUuid("id");
    const std::string name = *readName(body, true);
    const TextUpdate color = readColor(body);
    const TextUpdate areaId = body.uuidUpdate("area_id");
    const TextUpdate parentId = body.uuidUpdate("parent_project_id");
    return createOnce(scope, "projects", id, findProjectJson, [&](WriteScope &write) {
        requireArea(write, areaId);
        requireParent(write, parentId);
        if (parentId.value)
            requireRoomUnder(write, *parentId.value, {});
        // Last among its siblings: the projects with the same area and parent.
        Statement insert(write.database(),
                         "INSERT INTO projects (user_id, id, name, color, area_id, "
                         "parent_project_id, sort_order, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM projects WHERE user_id = ?1 "
                         "AND area_id IS ?5 AND parent_project_id IS ?6), ?7, ?7)");
        insert.bind(1, write.userId()).bind(2, id).bind(3, name).bind(4, color.value)
            .bind(5, areaId.value).bind(6, parentId.value).bind(7, write.now()).run();
    });
}

CreatedRecord createSectionFrom(WriteScope &scope, const RequestBody &body)
{
    const std::string id = body.requiredUuid("id");
    const std::string name = *readName(body, true);
    const std::string projectId = body.requiredUuid("project_id");
    return createOnce(scope, "sections", id, findSectionJson, [&](WriteScope &write) {
        requireOwned(write, "project", projectId, RouteError{404, "Project not found"});
        // Positions are steps of 1000, as the reorder stores them; a new section comes last.
        Statement insert(write.database(),
                         "INSERT INTO sections (user_id, id, project_id, name, sort_order, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, "
                         "(SELECT COALESCE(MAX(sort_order) + 1000, 0) FROM sections "
                         "WHERE user_id = ?1 AND project_id = ?3), ?5, ?5)");
        insert.bind(1, write.userId()).bind(2, id).bind(3, projectId).bind(4, name)
            .bind(5, write.now()).run();
    });
}

void registerAreaRoutes(RouteTable &routes)
{
    const std::string byId = R"(/([^/]+))";

    routes.get("/areas", listAreas);
    routes.get("/areas/with-projects", areasWithProjects);
    routes.post("/areas", createArea);
    routes.post("/areas/reorder", reorderAreas);
    routes.post("/areas/journal", ensureJournalArea);
    routes.put("/areas" + byId, updateArea);
    routes.remove("/areas" + byId, deleteArea);

    routes.get("/projects", listProjects);
    routes.post("/projects", createProject);
    routes.post("/projects/reorder", reorderProjects);
    routes.get("/projects" + byId, getProject);
    routes.put("/projects" + byId, updateProject);
    routes.remove("/projects" + byId, deleteProject);

    routes.get("/sections", listSections);
    routes.post("/sections", createSection);
    routes.post("/sections/reorder", reorderSections);
    routes.put("/sections" + byId, updateSection);
    routes.remove("/sections" + byId, deleteSection);
}

} // namespace server
