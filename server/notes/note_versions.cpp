#include "server/notes/note_versions.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

namespace server {

namespace {

constexpr const char *columns =
    "id, note_id, version, title, content, content_delta, change_source, created_at";

NoteVersion readVersion(Statement &row)
{
    NoteVersion version;
    version.id = row.text(0);
    version.noteId = row.text(1);
    version.version = row.int64(2);
    version.title = row.text(3);
    version.content = row.optionalText(4);
    version.contentDelta = row.optionalText(5);
    version.changeSource = row.text(6);
    version.createdAt = row.int64(7);
    return version;
}

} // namespace

void recordNoteVersion(Database &database, const std::string &userId, const std::string &noteId,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save)
{
    const std::optional<std::string> replaced = versionToReplace(
        database, "note_versions", "note_id", userId, noteId, changeSource, nowMs, save);
    if (replaced) {
        // The replaced version keeps its id, so a preview open on it still finds it.
        Statement update(database,
                         "UPDATE note_versions SET (version, title, content, content_delta, "
                         "change_source, created_at) = (SELECT version, title, content, "
                         "content_delta, ?1, ?2 FROM notes WHERE user_id = ?3 AND id = ?4) "
                         "WHERE user_id = ?3 AND id = ?5 AND note_id = ?4");
        update.bind(1, changeSource).bind(2, nowMs).bind(3, userId).bind(4, noteId)
            .bind(5, *replaced).run();
        return;
    }
    Statement insert(database,
                     "INSERT INTO note_versions (user_id, id, note_id, version, title, content, "
                     "content_delta, change_source, created_at) "
                     "SELECT user_id, ?, id, version, title, content, content_delta, ?, ? "
                     "FROM notes WHERE user_id = ? AND id = ?");
    insert.bind(1, newId()).bind(2, changeSource).bind(3, nowMs).bind(4, userId).bind(5, noteId).run();
}

VersionPage<NoteVersion> noteVersions(Database &database, const std::string &userId,
                                      const std::string &noteId, std::int64_t limit,
                                      std::int64_t offset)
{
    return versionPage<NoteVersion>(database, "note_versions", "note_id", columns, userId, noteId,
                                   limit, offset, &readVersion);
}

std::optional<NoteVersion> findNoteVersion(Database &database, const std::string &userId,
                                           const std::string &noteId, const std::string &versionId)
{
    Statement query(database, std::string("SELECT ") + columns
                                  + " FROM note_versions WHERE user_id = ? AND note_id = ? AND id = ?");
    query.bind(1, userId).bind(2, noteId).bind(3, versionId);
    if (!query.step())
        return std::nullopt;
    return readVersion(query);
}

Json noteVersionSummaryJson(const NoteVersion &version)
{
    return Json{
        {"id", version.id},
        {"version", version.version},
        {"title", version.title},
        {"change_source", version.changeSource},
        {"created_at", isoTimestamp(version.createdAt)},
    };
}

Json noteVersionDetailJson(const NoteVersion &version)
{
    return Json{
        {"id", version.id},
        {"version", version.version},
        {"title", version.title},
        {"content_delta", textOrNull(version.contentDelta)},
        {"change_source", version.changeSource},
        {"created_at", isoTimestamp(version.createdAt)},
    };
}

void restoreNoteVersion(Database &database, const std::string &userId, const NoteVersion &version,
                        std::int64_t nowMs)
{
    Statement update(database, "UPDATE notes SET title = ?, content = ?, content_delta = ?, "
                               "version = version + 1, updated_at = ? WHERE user_id = ? AND id = ?");
    update.bind(1, version.title).bind(2, version.content).bind(3, version.contentDelta)
        .bind(4, nowMs).bind(5, userId).bind(6, version.noteId).run();
}

} // namespace server
