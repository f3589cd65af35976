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
                       const std::string &changeSource, std::int64_t nowMs)
{
    Statement insert(database,
                     "INSERT INTO note_versions (user_id, id, note_id, version, title, content, "
                     "content_delta, change_source, created_at) "
                     "SELECT user_id, ?, id, version, title, content, content_delta, ?, ? "
                     "FROM notes WHERE user_id = ? AND id = ?");
    insert.bind(1, newId()).bind(2, changeSource).bind(3, nowMs).bind(4, userId).bind(5, noteId).run();
}

std::vector<NoteVersion> noteVersions(Database &database, const std::string &userId,
                                      const std::string &noteId)
{
    Statement query(database, std::string("SELECT ") + columns
                                  + " FROM note_versions WHERE user_id = ? AND note_id = ? "
                                    "ORDER BY version DESC, created_at DESC, rowid DESC");
    query.bind(1, userId).bind(2, noteId);
    std::vector<NoteVersion> versions;
    while (query.step())
        versions.push_back(readVersion(query));
    return versions;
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
