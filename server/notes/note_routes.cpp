/*
 * Answers the note requests: handlers take what they need from path, query and body first, then do
 * their database work inside a read or write callback and reply with its result. Edits, deletes
 * and revivals end in noteWritten, which raises the version, logs the change and updates the
 * history once the row is altered; first creates, restores and reorders treat versions differently
 * and go their own way. Failed checks throw RouteError out of the callback, ahead of the
 * statements that change rows. A delete just stamps the row, which lets a later create with the
 * same id bring the note back.
 */
#include "server/notes/note_routes.h"

#include "server/http/ownership.h"
#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/http/version_routes.h"
#include "server/links/link_upkeep.h"
#include "server/notes/note_records.h"
#include "server/text/note_plain_text.h"
#include "server/notes/note_versions.h"
#include "server/store/record_values.h"
#include "server/users/user_records.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <set>
#include <vector>

namespace server {

namespace {

constexpr std::int64_t defaultNotePageSize = 100;
// Each listed note costs a lookup and an update inside one write, so this bounds the work of a
// single request.
constexpr std::size_t maximumReorderedNotes = 10000;
constexpr const char *conflictMessage = "This note was changed elsewhere. Reload it and try again.";

// The plain text that goes with a content delta: derived from a block document, none with no
// delta, and `otherwise` for a delta that holds no document.
std::optional<std::string> contentFor(const std::optional<std::string> &contentDelta,
                                      const std::optional<std::string> &otherwise)
{
    // Clearing the delta therefore clears the plain text too; `otherwise` is not used here.
    if (!contentDelta)
        return std::nullopt;
    std::optional<std::string> text = documentPlainText(*contentDelta);
    if (!text)
        return otherwise;
    // A document without text is stored as NULL content, the same as having no delta.
    if (text->empty())
        return std::nullopt;
    return text;
}

// Every write of a note after its create: one version further, stamped, logged for sync and
// kept in its history.
Json noteWritten(WriteScope &write, const std::string &noteId, bool removed = false,
                 std::string_view changeSource = "user")
{
    Database &database = write.database();
    // Must run before recordNoteVersion, which copies the note's row with its new version number.
    // The condition does not look at deleted_at, so a note deleted a moment ago in the same write
    // is still raised and recorded.
    Statement update(database, "UPDATE notes SET version = version + 1, updated_at = ? "
                               "WHERE user_id = ? AND id = ?");
    update.bind(1, write.now()).bind(2, write.userId()).bind(3, noteId).run();
    if (removed)
        write.removed("notes", noteId);
    else
        write.changed("notes", noteId);
    recordNoteVersion(database, write.userId(), noteId, std::string(changeSource), write.now(),
                      VersionSave::mergeRecent);
    // A deleted note answers nothing.
    return findNoteJson(database, write.userId(), noteId).value_or(Json(nullptr));
}

Json requireNoteJson(Database &database, const std::string &userId, const std::string &noteId)
{
    // The lookup sees neither another user's notes nor deleted ones, so both answer 404 just as an
    // unknown id does.
    std::optional<Json> note = findNoteJson(database, userId, noteId);
    if (!note)
        throw RouteError{404, "Not found"};
    return std::move(*note);
}

// A note made by the server itself (a day's note, the scratch pad), version 1.
Json insertOwnNote(WriteScope &write, const std::optional<std::string> &day, bool scratchPad)
{
    Database &database = write.database();
    const std::string id = newId();
    // ?6 stands twice, so created_at and updated_at start out equal. Title, content and the other
    // columns not named take the table's defaults.
    Statement insert(database, "INSERT INTO notes (user_id, id, is_daily_note, daily_note_date, "
                               "is_scratch_pad, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
    insert.bind(1, write.userId()).bind(2, id).bind(3, day.has_value()).bind(4, day)
        .bind(5, scratchPad).bind(6, write.now()).run();
    write.changed("notes", id);
    recordNoteVersion(database, write.userId(), id, "user", write.now(), VersionSave::mergeRecent);
    return *findNoteJson(database, write.userId(), id);
}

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
    // A limit above the server's maximum is cut down, not refused: with a maximum of 200,
    // limit=500 asks for 200 notes.
    const std::int64_t limit = std::min<std::int64_t>(
        queryCount(request, "limit", defaultNotePageSize, 1), call.context.options.maximumPageSize);
    const std::int64_t offset = queryCount(request, "offset", 0, 0);
    const NotePage page = call.transaction([&](Database &database) {
        return listNotesPage(database, call.userId, archived, limit, offset);
    });
    call.reply(Json{{"notes", page.notes}, {"has_more", page.hasMore}});
}

void createNote(const Call &call)
{
    const RequestBody body = call.body();
    // createNoteFrom picks the status: 201 for a new row, 200 when the caller already had the id,
    // live or deleted.
    const CreatedNote created = call.write([&](WriteScope &write) { return createNoteFrom(write, body); });
    call.reply(created.note, created.status);
}

void getNote(const Call &call)
{
    const std::string noteId = call.pathUuid();
    call.replyRead([&](Database &database, const std::string &userId) {
        return requireNoteJson(database, userId, noteId);
    });
}

// "" for a place is the Inbox, as null is: neither names an area or project.
TextUpdate placeUpdate(const RequestBody &body, const char *key)
{
    // Handled before uuidUpdate, since an empty string is no UUID. The result is given but holds
    // no value, so updateNote sets the column to NULL and skips the ownership check.
    if (const Json *value = body.find(key); value && value->is_string() && value->get<std::string>().empty())
        return TextUpdate{true, std::nullopt};
    return body.uuidUpdate(key);
}

// A text or place field has three states: absent leaves its column alone, null clears it, a value
// replaces it. `given` decides whether the column is written, `value` whether there is an area or
// project to check.
void updateNote(const Call &call)
{
    const std::string noteId = call.pathUuid();
    const RequestBody body = call.body();
    const TextUpdate title = body.textUpdate("title");
    const TextUpdate contentDelta = body.textUpdate("content_delta");
    const TextUpdate areaId = placeUpdate(body, "area_id");
    const TextUpdate projectId = placeUpdate(body, "project_id");
    const std::optional<bool> dailyNote = body.boolean("is_daily_note");
    const std::optional<std::int64_t> expected = body.integer("expected_version");
    try {
        call.reply(call.write([&](WriteScope &write) {
            Database &database = write.database();
            const Json note = requireNoteJson(database, call.userId, noteId);
            // Compared inside the write, against the row just read. If the client expects 4 and
            // the store holds 5, another write came in between and the answer is 409. Without
            // expected_version the save goes in whatever the stored version is.
            if (expected && *expected != note["version"].get<std::int64_t>())
                throw RouteError{409, conflictMessage};
            if (areaId.value)
                requireOwned(write, "area", *areaId.value, unknownReference("area_id", "area"));
            if (projectId.value)
                requireOwned(write, "project", *projectId.value,
                             unknownReference("project_id", "project"));
            // Column names are fixed here; only values come from the body.
            const auto set = [&](const char *column, const auto &value) {
                // One statement for each column given. These leave version and updated_at alone;
                // noteWritten sets them once at the end, so a save of three fields still moves the
                // version by one.
                Statement update(database, std::string("UPDATE notes SET ") + column
                                               + " = ? WHERE user_id = ? AND id = ?");
                update.bind(1, value).bind(2, call.userId).bind(3, noteId).run();
            };
            // A null title is stored as the empty string, the same default that createNoteFrom
            // uses.
            if (title.given)
                set("title", title.value.value_or(std::string()));
            if (contentDelta.given) {
                // `note` was read before the updates, so this is the old text. It is kept when the
                // new delta cannot be read as a document; a null delta clears it all the same.
                const Json &stored = note["content"];
                set("content_delta", contentDelta.value);
                set("content", contentFor(contentDelta.value,
                                          stored.is_string() ? std::optional(stored.get<std::string>())
                                                             : std::nullopt));
            }
            if (areaId.given)
                set("area_id", areaId.value);
            if (projectId.given)
                set("project_id", projectId.value);
            // Only the flag changes; daily_note_date stays as it was. With the flag off,
            // findDailyNote no longer finds the note, so a later request for that day can create a
            // new one.
            if (dailyNote)
                set("is_daily_note", std::int64_t(*dailyNote));
            // Runs even if the body named none of the fields, so such a request still raises the
            // version and the update time.
            return noteWritten(write, noteId);
        }));
    } catch (const RouteError &error) {
        // The overwrite that may follow must not fold into the other device's version.
        if (error.status == 409)
            call.transaction([&](Database &database) {
                // The write has already ended with the exception, so closing the newest version
                // needs a transaction of its own. The 409 is then thrown on to the client.
                noteHistory.closeNewest(database, call.userId, noteId);
            });
        throw;
    }
}

void deleteNote(const Call &call)
{
    const std::string noteId = call.pathUuid();
    call.write([&](WriteScope &write) {
        (void)requireNoteJson(write.database(), call.userId, noteId);
        // The row stays, with its content, for createNoteFrom to revive. A second delete does not
        // get this far: requireNoteJson answers 404, and the first deletion time is kept.
        Statement remove(write.database(),
                         "UPDATE notes SET deleted_at = ? WHERE user_id = ? AND id = ?");
        remove.bind(1, write.now()).bind(2, call.userId).bind(3, noteId).run();
        (void)noteWritten(write, noteId, true);
    });
    call.replyEmpty();
}

// archive, unarchive and pin: one statement over the note, answered with the note.
Handler noteFlagRoute(const char *assignment)
{
    // The lambda keeps the bare pointer, so the text must live as long as the route does;
    // registerNoteRoutes passes literals. The text is joined into the SQL and must never be taken
    // from a request.
    return [assignment](const Call &call) {
        const std::string noteId = call.pathUuid();
        call.reply(call.write([&](WriteScope &write) {
            (void)requireNoteJson(write.database(), call.userId, noteId);
            // The parameters are numbered so that an assignment may use ?1, the current time, or
            // leave it out, as unarchive and pin do, without shifting the user and note ids.
            Statement update(write.database(), std::string("UPDATE notes SET ") + assignment
                                                   + " WHERE user_id = ?2 AND id = ?3");
            update.bind(1, write.now()).bind(2, call.userId).bind(3, noteId).run();
            return noteWritten(write, noteId);
        }));
    };
}

// The notes of one section in their new order take that section's sort orders, sorted and made
// strictly increasing, as the client numbers them. The order is no edit of a note: its version,
// update time and history stay, so a save that read the note before the reorder still goes in.
void reorderNotes(const Call &call)
{
    const std::vector<std::string> noteIds = call.body().uuidList("note_ids");
    if (noteIds.size() > maximumReorderedNotes)
        throw RouteError{400, "note_ids has too many entries."};
    // A note listed twice would take two sort orders, and its second update would undo the first.
    if (std::set<std::string>(noteIds.begin(), noteIds.end()).size() != noteIds.size())
        throw RouteError{400, "note_ids lists a note twice."};
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        std::vector<std::int64_t> orders;
        // All ids are looked up before the first update, so one unknown or deleted note refuses
        // the whole order with nothing changed.
        for (const std::string &id : noteIds) {
            const std::optional<Json> note = findNoteJson(database, call.userId, id);
            if (!note)
                throw unknownReference("note_ids", "note");
            orders.push_back((*note)["sort_order"].get<std::int64_t>());
        }
        std::sort(orders.begin(), orders.end());
        // Equal orders are pushed apart, each against its already raised neighbour: 7, 3, 3 sorts
        // to 3, 3, 7 and becomes 3, 4, 7, while 3, 3, 3 becomes 3, 4, 5. Without this, notes with
        // equal orders would fall back to creation time in the list and ignore the requested
        // order.
        for (std::size_t i = 1; i < orders.size(); ++i)
            orders[i] = std::max(orders[i], orders[i - 1] + 1);
        for (std::size_t i = 0; i < noteIds.size(); ++i) {
            Statement update(database, "UPDATE notes SET sort_order = ? WHERE user_id = ? AND id = ?");
            update.bind(1, orders[i]).bind(2, call.userId).bind(3, noteIds[i]).run();
            // Logged directly, not through noteWritten, which would also raise the version and
            // record history.
            write.changed("notes", noteIds[i]);
        }
    });
    call.replyEmpty();
}

void listOldDailyNotes(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) {
        // The day is the user's, not the server's: at 23:30 UTC on 2024-03-10 it is already
        // 2024-03-11 in Berlin, and the note of the 10th counts as old there.
        const QDate today =
            QDateTime::currentDateTimeUtc().toTimeZone(userTimeZone(database, userId)).date();
        return oldDailyNotes(database, userId, today.toString(Qt::ISODate).toStdString());
    });
}

void getDailyNote(const Call &call)
{
    const std::string day = call.request.matches[1].str();
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString text = QString::fromStdString(day);
    // The two tests complement each other: the pattern holds the text to the fixed-width form that
    // the stored dates are compared in, and QDate refuses days that do not exist, such as
    // 2024-02-30.
    if (!form.match(text).hasMatch() || !QDate::fromString(text, Qt::ISODate).isValid())
        throw RouteError{400, "The date must be a calendar date (YYYY-MM-DD)."};
    // Without the parameter a missing day's note is created, so this GET can write;
    // create_if_missing=false makes it a plain read that may answer 404.
    bool create = true;
    if (call.request.has_param("create_if_missing")) {
        const std::string value = call.request.get_param_value("create_if_missing");
        if (value != "true" && value != "false")
            throw RouteError{400, "create_if_missing must be true or false."};
        create = value == "true";
    }
    if (!create) {
        call.replyRead([&](Database &database, const std::string &userId) {
            std::optional<Json> note = findDailyNote(database, userId, day);
            if (!note)
                throw RouteError{404, "Not found"};
            return std::move(*note);
        });
        return;
    }
    // Lookup and insert share one write, so that two requests for the same new day do not both
    // find it missing and create it twice.
    call.reply(call.write([&](WriteScope &write) {
        if (std::optional<Json> note = findDailyNote(write.database(), call.userId, day))
            return std::move(*note);
        return insertOwnNote(write, day, false);
    }));
}

// The pad comes into being on its first read. The request is a write even when the pad exists,
// since that is known only after the lookup.
void getScratchPad(const Call &call)
{
    call.reply(call.write([&](WriteScope &write) {
        if (std::optional<Json> pad = findScratchPad(write.database(), call.userId))
            return std::move(*pad);
        return insertOwnNote(write, std::nullopt, true);
    }));
}

// The check without the JSON, in the form that replyVersionList takes as its callback;
// restoreVersion uses it too.
void requireNote(Database &database, const std::string &userId, const std::string &noteId)
{
    if (!findNoteJson(database, userId, noteId))
        throw RouteError{404, "Not found"};
}

// The restored content is itself a write of the note, so it becomes the newest version: the
// content it replaced stays in the history one version below.
void restoreVersion(const Call &call)
{
    const std::string noteId = call.pathUuid();
    // The second capture of the route's pattern; the first is the note's id.
    const std::string versionId = call.pathUuid("Not found", 2);
    call.reply(call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireNote(database, call.userId, noteId);
        const std::optional<NoteVersion> version =
            noteHistory.find(database, call.userId, noteId, versionId);
        if (!version)
            throw RouteError{404, "Not found"};
        // Raises the version itself, so noteWritten must not follow: it would count the restore
        // twice and could fold it into a recent version.
        restoreNoteVersion(database, call.userId, *version, write.now());
        write.changed("notes", noteId);
        // Comes after the restore because it copies the note's row as it then stands. `separate`
        // asks for a row of its own, where mergeRecent could overwrite the version being replaced.
        recordNoteVersion(database, call.userId, noteId, "user", write.now(),
                          VersionSave::separate);
        return *findNoteJson(database, call.userId, noteId);
    }));
}

} // namespace

// Three outcomes, tried in order: a live note with the id is returned untouched, a deleted one is
// revived, and otherwise a new row is inserted. In the first two the title, content and places
// sent in the body are not applied.
CreatedNote createNoteFrom(WriteScope &write, const RequestBody &body, std::string_view changeSource)
{
    // Null lets the server choose.
    const std::string id = body.uuid("id").value_or(newId());
    const std::string title = body.text("title").value_or(std::string());
    const std::optional<std::string> contentDelta = body.text("content_delta");
    // A client that sends the text keeps it; without, it is read from the document.
    const std::optional<std::string> sentContent = body.text("content");
    // There is no earlier text to fall back on here, so a delta that holds no document leaves the
    // content NULL.
    const std::optional<std::string> content =
        sentContent ? sentContent : contentFor(contentDelta, std::nullopt);
    const std::optional<std::string> areaId = body.uuid("area_id");
    const std::optional<std::string> projectId = body.uuid("project_id");
    const bool pinned = body.boolean("is_pinned").value_or(false);
    const std::optional<std::string> googleEventId = body.text("google_event_id");
    Database &database = write.database();
    const std::string &userId = write.userId();
    // A replay under a new Idempotency-Key answers with what the first create made.
    if (std::optional<Json> existing = findNoteJson(database, userId, id))
        return CreatedNote{200, std::move(*existing)};
    // The undo of a delete: the note comes back as it was, with its versions and tags.
    if (hasDeletedNote(database, userId, id)) {
        // Has to come before noteWritten, whose closing lookup sees live notes alone and would
        // otherwise answer null.
        Statement revive(database, "UPDATE notes SET deleted_at = NULL WHERE user_id = ? AND id = ?");
        revive.bind(1, userId).bind(2, id).run();
        restoreMentionsOf(write, "notes", id);
        // A revival counts as a write: a note deleted at version 6 comes back as version 7, under
        // the caller's change source.
        return CreatedNote{200, noteWritten(write, id, false, changeSource)};
    }
    // Checked just for a new row; a replay or revival keeps the places already stored, even if the
    // body names others.
    if (areaId)
        requireOwned(write, "area", *areaId, unknownReference("area_id", "area"));
    if (projectId)
        requireOwned(write, "project", *projectId, unknownReference("project_id", "project"));
    Statement insert(database,
                     "INSERT INTO notes (user_id, id, title, content, content_delta, area_id, "
                     "project_id, is_pinned, google_event_id, created_at, updated_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)");
    insert.bind(1, userId).bind(2, id).bind(3, title).bind(4, content)
        .bind(5, contentDelta).bind(6, areaId).bind(7, projectId).bind(8, pinned)
        .bind(9, googleEventId).bind(10, write.now()).run();
    write.changed("notes", id);
    // Follows the insert because the first history entry is copied from the stored row.
    recordNoteVersion(database, userId, id, std::string(changeSource), write.now(),
                      VersionSave::mergeRecent);
    return CreatedNote{201, *findNoteJson(database, userId, id)};
}

void registerNoteRoutes(RouteTable &routes)
{
    routes.get("/notes", listNotes);
    routes.post("/notes", createNote);
    // Fixed paths before the note's own.
    routes.post("/notes/reorder", reorderNotes);
    // The pattern for a single note further down would also match "daily-old" and "scratch-pad"
    // and take them for ids.
    routes.get("/notes/daily-old", listOldDailyNotes);
    routes.get(R"(/notes/daily/([^/]+))", getDailyNote);
    routes.get("/notes/scratch-pad", getScratchPad);
    routes.get(R"(/notes/([^/]+))", getNote);
    routes.put(R"(/notes/([^/]+))", updateNote);
    routes.remove(R"(/notes/([^/]+))", deleteNote);
    // COALESCE keeps the first archive time when an archived note is archived again, though the
    // version still rises.
    routes.post(R"(/notes/([^/]+)/archive)", noteFlagRoute("archived_at = COALESCE(archived_at, ?1)"));
    routes.post(R"(/notes/([^/]+)/unarchive)", noteFlagRoute("archived_at = NULL"));
    // A toggle, not a set: an unpinned note is pinned by one call and unpinned by the next.
    routes.post(R"(/notes/([^/]+)/pin)", noteFlagRoute("is_pinned = NOT is_pinned"));
    routes.get(R"(/notes/([^/]+)/versions)",
               [](const Call &call) { replyVersionList(call, noteHistory, requireNote); });
    routes.get(R"(/notes/([^/]+)/versions/([^/]+))",
               [](const Call &call) { replyVersion(call, noteHistory); });
    routes.post(R"(/notes/([^/]+)/versions/([^/]+)/restore)", restoreVersion);
}

} // namespace server
