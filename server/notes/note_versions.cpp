/*
 * Describes how a note's versions are stored for the shared history code, and copies notes into
 * that history and back. Both directions work on the note's row in the store: a save reads it, so
 * the note must be changed first, and a restore overwrites it without adding a history row, which
 * is left to the caller.
 */
#include "server/notes/note_versions.h"

#include "server/store/record_values.h"

namespace server {

const VersionHistory<NoteVersion> noteHistory{
    "note_versions",
    "note_id",
    "content, content_delta",
    [](const Statement &row, int first, NoteVersion &version) {
        // `first` is where this type's own columns begin in the row; the offsets follow the order
        // of "content, content_delta" above.
        version.content = row.optionalText(first);
        version.contentDelta = row.optionalText(first + 1);
    },
    [](const NoteVersion &version, Json &detail) {
        detail["content_delta"] = textOrNull(version.contentDelta);
    },
};

void recordNoteVersion(Database &database, const std::string &userId, const std::string &noteId,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save)
{
    const std::optional<std::string> replaced =
        noteHistory.toReplace(database, userId, noteId, changeSource, nowMs, save);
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
    // The values come from the notes row itself, so a note that does not exist adds nothing, while
    // a deleted one is still recorded.
    Statement insert(database,
                     "INSERT INTO note_versions (user_id, id, note_id, version, title, content, "
                     "content_delta, change_source, created_at) "
                     "SELECT user_id, ?, id, version, title, content, content_delta, ?, ? "
                     "FROM notes WHERE user_id = ? AND id = ?");
    insert.bind(1, newId()).bind(2, changeSource).bind(3, nowMs).bind(4, userId).bind(5, noteId).run();
}

void restoreNoteVersion(Database &database, const std::string &userId, const NoteVersion &version,
                        std::int64_t nowMs)
{
    // The number moves on and does not go back: restoring version 3 of a note at version 7 gives
    // version 8. Places, pin and archive state stay as they are.
    Statement update(database, "UPDATE notes SET title = ?, content = ?, content_delta = ?, "
                               "version = version + 1, updated_at = ? WHERE user_id = ? AND id = ?");
    update.bind(1, version.title).bind(2, version.content).bind(3, version.contentDelta)
        .bind(4, nowMs).bind(5, userId).bind(6, version.itemId).run();
}

} // namespace server
