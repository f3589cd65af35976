#include "server/notes/note_routes.h"

#include "server/http/ownership.h"
#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/notes/note_records.h"
#include "server/notes/note_versions.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <algorithm>

namespace server {

namespace {

constexpr std::int64_t defaultPageSize = 100;

void listNotes(const Call &call)
{
    const httplib::Request &request = call.request;
    bool archived = false;
    if (request.has_param("archived")) {
        const std::string value = request.get_param_value("archived");
        if (value != "true" && value != "false")
            throw RouteError{400, "archived must be true or false."};
        archived = value == "true";
    }
    const std::int64_t limit = std::min<std::int64_t>(
        queryCount(request, "limit", defaultPageSize, 1), call.context.options.maximumPageSize);
    const std::int64_t offset = queryCount(request, "offset", 0, 0);
    const NotePage page = call.transaction([&](Database &database) {
        return listNotesPage(database, call.userId, archived, limit, offset);
    });
    call.reply(Json{{"notes", page.notes}, {"has_more", page.hasMore}});
}

void createNote(const Call &call)
{
    const RequestBody body = call.body();
    // Null lets the server choose.
    const std::string id = body.uuid("id").value_or(newId());
    const std::string title = body.text("title").value_or(std::string());
    const std::optional<std::string> content = body.text("content");
    const std::optional<std::string> contentDelta = body.text("content_delta");
    const std::optional<std::string> areaId = body.uuid("area_id");
    const std::optional<std::string> projectId = body.uuid("project_id");
    const bool pinned = body.boolean("is_pinned").value_or(false);
    const std::optional<std::string> googleEventId = body.text("google_event_id");
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // A replay under a new Idempotency-Key answers with what the first create made.
        if (std::optional<Json> existing = findNoteJson(database, call.userId, id)) {
            status = 200;
            return std::move(*existing);
        }
        if (areaId)
            requireOwned(write, "area", *areaId, unknownReference("area_id", "area"));
        if (projectId)
            requireOwned(write, "project", *projectId, unknownReference("project_id", "project"));
        Statement insert(database,
                         "INSERT INTO notes (user_id, id, title, content, content_delta, area_id, "
                         "project_id, is_pinned, google_event_id, created_at, updated_at) "
                         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)");
        insert.bind(1, call.userId).bind(2, id).bind(3, title).bind(4, content)
            .bind(5, contentDelta).bind(6, areaId).bind(7, projectId).bind(8, pinned)
            .bind(9, googleEventId).bind(10, write.now()).run();
        write.changed("notes", id);
        recordNoteVersion(database, call.userId, id, "user", write.now(),
                          VersionSave::mergeRecent);
        return *findNoteJson(database, call.userId, id);
    });
    call.reply(reply, status);
}

void requireNote(Database &database, const std::string &userId, const std::string &noteId)
{
    if (!findNoteJson(database, userId, noteId))
        throw RouteError{404, "Not found"};
}

void listNoteVersions(const Call &call)
{
    const std::string noteId = call.pathUuid();
    const std::int64_t limit = std::min(
        queryCount(call.request, "limit", defaultVersionPageSize, 1), maximumVersionPageSize);
    const std::int64_t offset = queryCount(call.request, "offset", 0, 0);
    call.reply(call.transaction([&](Database &database) {
        requireNote(database, call.userId, noteId);
        const VersionPage<NoteVersion> page =
            noteVersions(database, call.userId, noteId, limit, offset);
        Json list = Json::array();
        for (const NoteVersion &version : page.versions)
            list.push_back(noteVersionSummaryJson(version));
        return Json{{"versions", std::move(list)}, {"has_more", page.hasMore}};
    }));
}

void getNoteVersion(const Call &call)
{
    const std::string noteId = call.pathUuid();
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(call.transaction([&](Database &database) {
        const std::optional<NoteVersion> version =
            findNoteVersion(database, call.userId, noteId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        return noteVersionDetailJson(*version);
    }));
}

// The restored content is itself a write of the note, so it becomes the newest version: the
// content it replaced stays in the history one version below.
void restoreVersion(const Call &call)
{
    const std::string noteId = call.pathUuid();
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireNote(database, call.userId, noteId);
        const std::optional<NoteVersion> version =
            findNoteVersion(database, call.userId, noteId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        restoreNoteVersion(database, call.userId, *version, write.now());
        write.changed("notes", noteId);
        recordNoteVersion(database, call.userId, noteId, "user", write.now(),
                          VersionSave::separate);
        return *findNoteJson(database, call.userId, noteId);
    }));
}

} // namespace

void registerNoteRoutes(RouteTable &routes)
{
    routes.get("/notes", listNotes);
    routes.post("/notes", createNote);
    routes.get(R"(/notes/([^/]+)/versions)", listNoteVersions);
    routes.get(R"(/notes/([^/]+)/versions/([^/]+))", getNoteVersion);
    routes.post(R"(/notes/([^/]+)/versions/([^/]+)/restore)", restoreVersion);
}

} // namespace server
