#include "server/areas/area_routes.h"

#include "server/areas/area_records.h"
#include "server/http/idempotency.h"
#include "server/http/request_body.h"
#include "server/server_context.h"
#include "server/store/change_log.h"

#include <QString>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace server {

namespace {

// Thrown inside a write's transaction to refuse it: the transaction rolls back, so nothing of
// the write remains, and the route answers status {"message"}.
struct Refusal final {
    int status;
    std::string message;
};

// What a write answers once its transaction has committed.
struct Outcome final {
    int status = 200;
    Json body;                      // none: an empty reply
    std::set<std::string> changed; // entity keys to publish
};

// A body field that may be missing, null or a value.
struct Field final {
    bool present = false;
    std::optional<std::string> value; // none when null
};

// ---- reading bodies; each reader writes 400 and returns false on bad input ----

bool readOptionalText(const Json &body, const char *key, Field &out, httplib::Response &response)
{
    out = {};
    const auto it = body.find(key);
    if (it == body.end())
        return true;
    out.present = true;
    if (it->is_null())
        return true;
    if (!it->is_string()) {
        writeError(response, 400, std::string(key) + " must be a string or null.");
        return false;
    }
    out.value = it->get<std::string>();
    return true;
}

// A trimmed, non-empty name of at most 200 characters.
bool readName(const Json &body, bool required, std::optional<std::string> &out,
              httplib::Response &response)
{
    if (!readText(body, "name", required, out, response))
        return false;
    if (!out)
        return true;
    const QString trimmed = QString::fromStdString(*out).trimmed();
    if (trimmed.isEmpty()) {
        writeError(response, 400, "name must not be empty.");
        return false;
    }
    if (std::size_t(trimmed.size()) > maximumAreaNameLength) {
        writeError(response, 400, "name is too long.");
        return false;
    }
    out = trimmed.toStdString();
    return true;
}

bool isHexColor(const std::string &text)
{
    return text.size() == 7 && text[0] == '#'
           && std::all_of(text.begin() + 1, text.end(),
                          [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// "#RRGGBB"; null or "" clears it.
bool readColor(const Json &body, Field &out, httplib::Response &response)
{
    if (!readOptionalText(body, "color", out, response))
        return false;
    if (out.value && out.value->empty())
        out.value.reset();
    if (out.value && !isHexColor(*out.value)) {
        writeError(response, 400, "color must look like \"#RRGGBB\".");
        return false;
    }
    return true;
}

// A code point as decimal text; null or "" clears it.
bool readIcon(const Json &body, Field &out, httplib::Response &response)
{
    if (!readOptionalText(body, "icon", out, response))
        return false;
    if (out.value && out.value->empty())
        out.value.reset();
    if (out.value
        && (out.value->size() > 7
            || !std::all_of(out.value->begin(), out.value->end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))) {
        writeError(response, 400, "icon must be a code point in decimal digits.");
        return false;
    }
    return true;
}

// An id field: required and never null, or optional and nullable.
bool readId(const Json &body, const char *key, bool required, Field &out,
            httplib::Response &response)
{
    if (!readOptionalText(body, key, out, response))
        return false;
    if (required && !out.value) {
        writeError(response, 400, std::string(key) + " is required.");
        return false;
    }
    if (out.value && !isUuid(*out.value)) {
        writeError(response, 400, std::string(key) + " must be a UUID.");
        return false;
    }
    return true;
}

bool readChoice(const Json &body, const char *key, std::initializer_list<const char *> choices,
                std::optional<std::string> &out, httplib::Response &response)
{
    if (!readText(body, key, false, out, response))
        return false;
    if (out && std::none_of(choices.begin(), choices.end(),
                            [&](const char *choice) { return *out == choice; })) {
        std::string allowed;
        for (const char *choice : choices)
            allowed += std::string(allowed.empty() ? "" : ", ") + '"' + choice + '"';
        writeError(response, 400, std::string(key) + " must be one of " + allowed + ".");
        return false;
    }
    return true;
}

bool readBool(const Json &body, const char *key, std::optional<bool> &out,
              httplib::Response &response)
{
    out.reset();
    const Json *value = toolkit::json::member(body, key);
    if (!value)
        return true;
    if (!value->is_boolean()) {
        writeError(response, 400, std::string(key) + " must be true or false.");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool readExpectedVersion(const Json &body, std::optional<std::int64_t> &out,
                         httplib::Response &response)
{
    out.reset();
    const Json *value = toolkit::json::member(body, "expected_version");
    if (!value)
        return true;
    if (!value->is_number_integer()) {
        writeError(response, 400, "expected_version must be an integer.");
        return false;
    }
    out = value->get<std::int64_t>();
    return true;
}

// A required list of ids.
bool readIdList(const Json &body, const char *key, std::vector<std::string> &out,
                httplib::Response &response)
{
    out.clear();
    const Json *value = toolkit::json::member(body, key);
    if (!value || !value->is_array()) {
        writeError(response, 400, std::string(key) + " must be a list of ids.");
        return false;
    }
    for (const Json &item : *value) {
        if (!item.is_string() || !isUuid(item.get<std::string>())) {
            writeError(response, 400, std::string(key) + " must hold UUIDs only.");
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// The "{id}" of the path; writes 400 when it is not a UUID.
std::optional<std::string> pathId(const httplib::Request &request, httplib::Response &response)
{
    std::string id = request.matches[1];
    if (!isUuid(id)) {
        writeError(response, 400, "The id in the path is not a UUID.");
        return std::nullopt;
    }
    return id;
}

// ---- running writes ----

template<typename Fn>
void runWrite(ServerContext &context, httplib::Response &response, const std::string &userId,
              Fn &&write)
{
    Outcome outcome;
    try {
        outcome = context.database.transaction([&] { return write(context.database); });
    } catch (const Refusal &refusal) {
        return writeError(response, refusal.status, refusal.message);
    }
    context.changes.publish(userId, outcome.changed);
    if (outcome.body.is_null())
        response.status = outcome.status;
    else
        writeJson(response, outcome.body, outcome.status);
}

void record(Database &database, Outcome &outcome, const std::string &userId, const char *key,
            const std::string &id, bool deleted, std::int64_t now)
{
    recordChange(database, userId, key, id, deleted, now);
    outcome.changed.insert(key);
}

bool exists(Database &database, const char *table, const std::string &userId,
            const std::string &id)
{
    Statement query(database, std::string("SELECT 1 FROM ") + table + " WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, id);
    return query.step();
}

bool hasColumn(Database &database, const char *table, const char *column)
{
    Statement query(database, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    query.bind(1, table).bind(2, column);
    return query.step();
}

// Other areas' rows (tasks, notes) that point at a deleted area, project or section lose that
// reference. Those tables come from other schema steps, so this only touches the columns a
// table actually has. The rows keep their version: a client that moves them back right after
// (the Undo of a section delete) must not meet a conflict.
void detachRows(Database &database, Outcome &outcome, const std::string &userId,
                const char *table, const char *changeKey, const char *matchColumn,
                const std::string &matchValue, std::initializer_list<const char *> clearColumns,
                std::int64_t now)
{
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
        query.bind(1, userId).bind(2, matchValue);
        while (query.step())
            ids.push_back(query.text(0));
    }
    if (ids.empty())
        return;
    Statement update(database, std::string("UPDATE ") + table + " SET " + assignments + where);
    update.bind(1, userId).bind(2, matchValue).run();
    for (const std::string &id : ids)
        record(database, outcome, userId, changeKey, id, false, now);
}

// ---- areas ----

void listAreas(ServerContext &context, const httplib::Request &, httplib::Response &response,
               const std::string &userId)
{
    writeJson(response, context.database.transaction(
                            [&] { return listAreasJson(context.database, userId); }));
}

void areasWithProjects(ServerContext &context, const httplib::Request &,
                       httplib::Response &response, const std::string &userId)
{
    writeJson(response, context.database.transaction(
                            [&] { return areasWithProjectsJson(context.database, userId); }));
}

void createArea(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    Field id, color, icon;
    std::optional<std::string> name;
    if (!readId(*body, "id", true, id, response) || !readName(*body, true, name, response)
        || !readColor(*body, color, response) || !readIcon(*body, icon, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        // A replayed create (a new Idempotency-Key for the same area) gets the area as it is.
        if (std::optional<Json> existing = findAreaJson(database, userId, *id.value))
            return Outcome{200, std::move(*existing), {}};
        const std::int64_t now = nowMilliseconds();
        Statement insert(database,
                         "INSERT INTO areas (user_id, id, name, color, icon, sort_order, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM areas WHERE user_id = ?1), "
                         "?6, ?6)");
        insert.bind(1, userId).bind(2, *id.value).bind(3, *name).bind(4, color.value)
            .bind(5, icon.value).bind(6, now).run();
        Outcome outcome{201, Json(), {}};
        record(database, outcome, userId, "areas", *id.value, false, now);
        outcome.body = *findAreaJson(database, userId, *id.value);
        return outcome;
    });
}

void updateArea(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> areaId = pathId(request, response);
    if (!areaId)
        return;
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> name, defaultTab;
    Field color, icon;
    if (!readName(*body, false, name, response) || !readColor(*body, color, response)
        || !readIcon(*body, icon, response)
        || !readChoice(*body, "default_tab", {"tasks", "notes"}, defaultTab, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "areas", userId, *areaId))
            throw Refusal{404, "Area not found"};
        const std::int64_t now = nowMilliseconds();
        Statement update(database,
                         "UPDATE areas SET name = COALESCE(?, name), "
                         "color = CASE WHEN ? THEN ? ELSE color END, "
                         "icon = CASE WHEN ? THEN ? ELSE icon END, "
                         "default_tab = COALESCE(?, default_tab), updated_at = ? "
                         "WHERE user_id = ? AND id = ?");
        update.bind(1, name).bind(2, color.present).bind(3, color.value).bind(4, icon.present)
            .bind(5, icon.value).bind(6, defaultTab).bind(7, now).bind(8, userId)
            .bind(9, *areaId).run();
        Outcome outcome;
        record(database, outcome, userId, "areas", *areaId, false, now);
        outcome.body = *findAreaJson(database, userId, *areaId);
        return outcome;
    });
}

// Nothing inside an area is deleted: its projects, tasks and notes only lose the area.
void deleteArea(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> areaId = pathId(request, response);
    if (!areaId)
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "areas", userId, *areaId))
            throw Refusal{404, "Area not found"};
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        std::vector<std::string> projectIds;
        {
            Statement query(database, "SELECT id FROM projects WHERE user_id = ? AND area_id = ?");
            query.bind(1, userId).bind(2, *areaId);
            while (query.step())
                projectIds.push_back(query.text(0));
        }
        Statement detach(database, "UPDATE projects SET area_id = NULL, version = version + 1, "
                                   "updated_at = ? WHERE user_id = ? AND area_id = ?");
        detach.bind(1, now).bind(2, userId).bind(3, *areaId).run();
        for (const std::string &projectId : projectIds)
            record(database, outcome, userId, "projects", projectId, false, now);
        detachRows(database, outcome, userId, "tasks", "tasks", "area_id", *areaId, {"area_id"}, now);
        detachRows(database, outcome, userId, "notes", "notes", "area_id", *areaId, {"area_id"}, now);
        Statement remove(database, "DELETE FROM areas WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, *areaId).run();
        record(database, outcome, userId, "areas", *areaId, true, now);
        return outcome;
    });
}

void reorderAreas(ServerContext &context, const httplib::Request &request,
                  httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::vector<std::string> areaIds;
    if (!readIdList(*body, "area_ids", areaIds, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        // Ids the user no longer has (deleted meanwhile, replayed late) are passed over;
        // system areas keep their place.
        Statement update(database, "UPDATE areas SET sort_order = ?, updated_at = ? "
                                   "WHERE user_id = ? AND id = ? AND is_system = 0");
        for (std::size_t position = 0; position < areaIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position)).bind(2, now).bind(3, userId)
                .bind(4, areaIds[position]).run();
            if (database.changes() > 0)
                record(database, outcome, userId, "areas", areaIds[position], false, now);
        }
        return outcome;
    });
}

// ---- projects ----

void listProjects(ServerContext &context, const httplib::Request &request,
                  httplib::Response &response, const std::string &userId)
{
    const bool includeArchived = request.get_param_value("include_archived") == "true";
    writeJson(response, Json{{"projects", context.database.transaction([&] {
                                  return listProjectsJson(context.database, userId, includeArchived);
                              })}});
}

void getProject(ServerContext &context, const httplib::Request &request,
                httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> projectId = pathId(request, response);
    if (!projectId)
        return;
    const std::optional<Json> project = context.database.transaction(
        [&] { return findProjectJson(context.database, userId, *projectId); });
    if (!project)
        return writeError(response, 404, "Project not found");
    writeJson(response, *project);
}

void requireArea(Database &database, const std::string &userId, const Field &areaId)
{
    if (areaId.value && !exists(database, "areas", userId, *areaId.value))
        throw Refusal{404, "Area not found"};
}

void requireParent(Database &database, const std::string &userId, const Field &parentId)
{
    if (parentId.value && !exists(database, "projects", userId, *parentId.value))
        throw Refusal{404, "Parent project not found"};
}

void createProject(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    Field id, color, areaId, parentId;
    std::optional<std::string> name;
    if (!readId(*body, "id", true, id, response) || !readName(*body, true, name, response)
        || !readColor(*body, color, response) || !readId(*body, "area_id", false, areaId, response)
        || !readId(*body, "parent_project_id", false, parentId, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (std::optional<Json> existing = findProjectJson(database, userId, *id.value))
            return Outcome{200, std::move(*existing), {}};
        requireArea(database, userId, areaId);
        requireParent(database, userId, parentId);
        const std::int64_t now = nowMilliseconds();
        // Last among its siblings: the projects with the same area and parent.
        Statement insert(database,
                         "INSERT INTO projects (user_id, id, name, color, area_id, "
                         "parent_project_id, sort_order, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM projects WHERE user_id = ?1 "
                         "AND area_id IS ?5 AND parent_project_id IS ?6), ?7, ?7)");
        insert.bind(1, userId).bind(2, *id.value).bind(3, *name).bind(4, color.value)
            .bind(5, areaId.value).bind(6, parentId.value).bind(7, now).run();
        Outcome outcome{201, Json(), {}};
        record(database, outcome, userId, "projects", *id.value, false, now);
        outcome.body = *findProjectJson(database, userId, *id.value);
        return outcome;
    });
}

void updateProject(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> projectId = pathId(request, response);
    if (!projectId)
        return;
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> name, viewMode, defaultTab;
    Field color;
    std::optional<bool> archived;
    std::optional<std::int64_t> expectedVersion;
    if (!readName(*body, false, name, response) || !readColor(*body, color, response)
        || !readChoice(*body, "view_mode", {"list", "board"}, viewMode, response)
        || !readChoice(*body, "default_tab", {"tasks", "notes"}, defaultTab, response)
        || !readBool(*body, "archived", archived, response)
        || !readExpectedVersion(*body, expectedVersion, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        Statement current(database, "SELECT version FROM projects WHERE user_id = ? AND id = ?");
        current.bind(1, userId).bind(2, *projectId);
        if (!current.step())
            throw Refusal{404, "Project not found"};
        if (expectedVersion && *expectedVersion != current.int64(0))
            throw Refusal{409, "The project was changed elsewhere; reload it and try again."};
        const std::int64_t now = nowMilliseconds();
        // archived: true keeps the first archiving time when it is archived already.
        Statement update(database,
                         "UPDATE projects SET name = COALESCE(?1, name), "
                         "color = CASE WHEN ?2 THEN ?3 ELSE color END, "
                         "view_mode = COALESCE(?4, view_mode), "
                         "default_tab = COALESCE(?5, default_tab), "
                         "archived_at = CASE ?6 WHEN 1 THEN COALESCE(archived_at, ?7) "
                         "WHEN 0 THEN NULL ELSE archived_at END, "
                         "version = version + 1, updated_at = ?7 WHERE user_id = ?8 AND id = ?9");
        update.bind(1, name).bind(2, color.present).bind(3, color.value).bind(4, viewMode)
            .bind(5, defaultTab)
            .bind(6, archived ? std::optional<std::int64_t>(*archived ? 1 : 0) : std::nullopt)
            .bind(7, now).bind(8, userId).bind(9, *projectId).run();
        Outcome outcome;
        record(database, outcome, userId, "projects", *projectId, false, now);
        outcome.body = *findProjectJson(database, userId, *projectId);
        return outcome;
    });
}

// A project goes with its sub-projects (at any depth) and their sections; their tasks move to
// the Inbox and their notes only lose the project.
void deleteProject(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> projectId = pathId(request, response);
    if (!projectId)
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "projects", userId, *projectId))
            throw Refusal{404, "Project not found"};
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        std::vector<std::string> projectIds;
        {
            // UNION drops repeats, so a parent loop in old data still ends.
            Statement tree(database,
                           "WITH RECURSIVE tree(id) AS (SELECT ?2 UNION "
                           "SELECT p.id FROM projects p JOIN tree t ON p.parent_project_id = t.id "
                           "WHERE p.user_id = ?1) SELECT id FROM tree");
            tree.bind(1, userId).bind(2, *projectId);
            while (tree.step())
                projectIds.push_back(tree.text(0));
        }
        for (const std::string &id : projectIds) {
            std::vector<std::string> sectionIds;
            {
                Statement sections(database,
                                   "SELECT id FROM sections WHERE user_id = ? AND project_id = ?");
                sections.bind(1, userId).bind(2, id);
                while (sections.step())
                    sectionIds.push_back(sections.text(0));
            }
            Statement removeSections(database,
                                     "DELETE FROM sections WHERE user_id = ? AND project_id = ?");
            removeSections.bind(1, userId).bind(2, id).run();
            for (const std::string &sectionId : sectionIds)
                record(database, outcome, userId, "sections", sectionId, true, now);
            detachRows(database, outcome, userId, "tasks", "tasks", "project_id", id,
                       {"project_id", "section_id"}, now);
            detachRows(database, outcome, userId, "notes", "notes", "project_id", id,
                       {"project_id"}, now);
            Statement remove(database, "DELETE FROM projects WHERE user_id = ? AND id = ?");
            remove.bind(1, userId).bind(2, id).run();
            record(database, outcome, userId, "projects", id, true, now);
        }
        return outcome;
    });
}

// Sets the order of the named projects; "area_id" and "parent_project_id", when given, move
// them there too.
void reorderProjects(ServerContext &context, const httplib::Request &request,
                     httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    Field areaId, parentId;
    std::vector<std::string> projectIds;
    if (!readId(*body, "area_id", false, areaId, response)
        || !readId(*body, "parent_project_id", false, parentId, response)
        || !readIdList(*body, "project_ids", projectIds, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        requireArea(database, userId, areaId);
        requireParent(database, userId, parentId);
        if (parentId.value) {
            // The new parent must not be one of the moved projects or inside one of them.
            const std::set<std::string> moved(projectIds.begin(), projectIds.end());
            std::optional<std::string> ancestor = parentId.value;
            for (int depth = 0; ancestor && depth < 1000; ++depth) {
                if (moved.count(*ancestor))
                    throw Refusal{422, "A project cannot be moved into itself."};
                Statement up(database, "SELECT parent_project_id FROM projects "
                                       "WHERE user_id = ? AND id = ?");
                up.bind(1, userId).bind(2, *ancestor);
                ancestor = up.step() ? up.optionalText(0) : std::nullopt;
            }
        }
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        Statement update(database,
                         "UPDATE projects SET sort_order = ?1, "
                         "area_id = CASE WHEN ?2 THEN ?3 ELSE area_id END, "
                         "parent_project_id = CASE WHEN ?4 THEN ?5 ELSE parent_project_id END, "
                         "version = version + 1, updated_at = ?6 WHERE user_id = ?7 AND id = ?8");
        for (std::size_t position = 0; position < projectIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position)).bind(2, areaId.present).bind(3, areaId.value)
                .bind(4, parentId.present).bind(5, parentId.value).bind(6, now).bind(7, userId)
                .bind(8, projectIds[position]).run();
            if (database.changes() > 0)
                record(database, outcome, userId, "projects", projectIds[position], false, now);
        }
        return outcome;
    });
}

// ---- sections ----

void listSections(ServerContext &context, const httplib::Request &, httplib::Response &response,
                  const std::string &userId)
{
    writeJson(response, context.database.transaction(
                            [&] { return listSectionsJson(context.database, userId); }));
}

void createSection(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    Field id, projectId;
    std::optional<std::string> name;
    if (!readId(*body, "id", true, id, response) || !readName(*body, true, name, response)
        || !readId(*body, "project_id", true, projectId, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (std::optional<Json> existing = findSectionJson(database, userId, *id.value))
            return Outcome{200, std::move(*existing), {}};
        if (!exists(database, "projects", userId, *projectId.value))
            throw Refusal{404, "Project not found"};
        const std::int64_t now = nowMilliseconds();
        // Positions are steps of 1000, as the reorder stores them; a new section comes last.
        Statement insert(database,
                         "INSERT INTO sections (user_id, id, project_id, name, sort_order, "
                         "created_at, updated_at) VALUES (?1, ?2, ?3, ?4, "
                         "(SELECT COALESCE(MAX(sort_order) + 1000, 0) FROM sections "
                         "WHERE user_id = ?1 AND project_id = ?3), ?5, ?5)");
        insert.bind(1, userId).bind(2, *id.value).bind(3, *projectId.value).bind(4, *name)
            .bind(5, now).run();
        Outcome outcome{201, Json(), {}};
        record(database, outcome, userId, "sections", *id.value, false, now);
        outcome.body = *findSectionJson(database, userId, *id.value);
        return outcome;
    });
}

void updateSection(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> sectionId = pathId(request, response);
    if (!sectionId)
        return;
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    std::optional<std::string> name;
    std::optional<bool> collapsed;
    if (!readName(*body, false, name, response)
        || !readBool(*body, "is_collapsed", collapsed, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "sections", userId, *sectionId))
            throw Refusal{404, "Section not found"};
        const std::int64_t now = nowMilliseconds();
        Statement update(database, "UPDATE sections SET name = COALESCE(?, name), "
                                   "is_collapsed = COALESCE(?, is_collapsed), updated_at = ? "
                                   "WHERE user_id = ? AND id = ?");
        update.bind(1, name)
            .bind(2, collapsed ? std::optional<std::int64_t>(*collapsed ? 1 : 0) : std::nullopt)
            .bind(3, now).bind(4, userId).bind(5, *sectionId).run();
        Outcome outcome;
        record(database, outcome, userId, "sections", *sectionId, false, now);
        outcome.body = *findSectionJson(database, userId, *sectionId);
        return outcome;
    });
}

// The rows are removed, not archived, so an Undo can create the section again under its id.
void deleteSection(ServerContext &context, const httplib::Request &request,
                   httplib::Response &response, const std::string &userId)
{
    const std::optional<std::string> sectionId = pathId(request, response);
    if (!sectionId)
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "sections", userId, *sectionId))
            throw Refusal{404, "Section not found"};
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        detachRows(database, outcome, userId, "tasks", "tasks", "section_id", *sectionId,
                   {"section_id"}, now);
        Statement remove(database, "DELETE FROM sections WHERE user_id = ? AND id = ?");
        remove.bind(1, userId).bind(2, *sectionId).run();
        record(database, outcome, userId, "sections", *sectionId, true, now);
        return outcome;
    });
}

void reorderSections(ServerContext &context, const httplib::Request &request,
                     httplib::Response &response, const std::string &userId)
{
    const std::optional<Json> body = readJsonObject(request, response);
    if (!body)
        return;
    Field projectId;
    std::vector<std::string> sectionIds;
    if (!readId(*body, "project_id", true, projectId, response)
        || !readIdList(*body, "section_ids", sectionIds, response))
        return;
    runWrite(context, response, userId, [&](Database &database) {
        if (!exists(database, "projects", userId, *projectId.value))
            throw Refusal{404, "Project not found"};
        const std::int64_t now = nowMilliseconds();
        Outcome outcome{204, Json(), {}};
        // Sections of other projects, or gone meanwhile, are passed over.
        Statement update(database, "UPDATE sections SET sort_order = ?, updated_at = ? "
                                   "WHERE user_id = ? AND id = ? AND project_id = ?");
        for (std::size_t position = 0; position < sectionIds.size(); ++position) {
            update.reset();
            update.bind(1, std::int64_t(position) * 1000).bind(2, now).bind(3, userId)
                .bind(4, sectionIds[position]).bind(5, *projectId.value).run();
            if (database.changes() > 0)
                record(database, outcome, userId, "sections", sectionIds[position], false, now);
        }
        return outcome;
    });
}

} // namespace

void registerAreaRoutes(httplib::Server &http, ServerContext &context)
{
    using Handler = void (*)(ServerContext &, const httplib::Request &, httplib::Response &,
                             const std::string &);
    const auto bind = [&context](Handler handler) {
        return [&context, handler](const httplib::Request &request, httplib::Response &response,
                                   const std::string &userId) {
            handler(context, request, response, userId);
        };
    };
    const auto read = [&](Handler handler) { return authenticated(context, bind(handler)); };
    const auto write = [&](Handler handler) { return idempotentWrite(context, bind(handler)); };
    const char *byId = R"(/([^/]+))";

    http.Get("/areas", read(listAreas));
    http.Get("/areas/with-projects", read(areasWithProjects));
    http.Post("/areas", write(createArea));
    http.Post("/areas/reorder", write(reorderAreas));
    http.Put(std::string("/areas") + byId, write(updateArea));
    http.Delete(std::string("/areas") + byId, write(deleteArea));

    http.Get("/projects", read(listProjects));
    http.Post("/projects", write(createProject));
    http.Post("/projects/reorder", write(reorderProjects));
    http.Get(std::string("/projects") + byId, read(getProject));
    http.Put(std::string("/projects") + byId, write(updateProject));
    http.Delete(std::string("/projects") + byId, write(deleteProject));

    http.Get("/sections", read(listSections));
    http.Post("/sections", write(createSection));
    http.Post("/sections/reorder", write(reorderSections));
    http.Put(std::string("/sections") + byId, write(updateSection));
    http.Delete(std::string("/sections") + byId, write(deleteSection));
}

} // namespace server
