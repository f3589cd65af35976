#pragma once
// Notes as stored, and their JSON shape: the sixteen keys of the client's note record, in its
// order. Callers hold a transaction.

#include "toolkit/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;

using toolkit::json::Json;

// Reads see only notes that are not deleted.

// id, title, content, content_delta, area_id, project_id, is_pinned, sort_order, created_at,
// updated_at, archived_at, is_daily_note, daily_note_date, is_scratch_pad, version,
// google_event_id.
[[nodiscard]] std::optional<Json> findNoteJson(Database &database, const std::string &userId,
                                               const std::string &noteId);

// Whether the caller has the note, deleted.
[[nodiscard]] bool hasDeletedNote(Database &database, const std::string &userId,
                                  const std::string &noteId);

// The caller's daily note of the day ("2024-03-10"), and the caller's scratch pad.
[[nodiscard]] std::optional<Json> findDailyNote(Database &database, const std::string &userId,
                                                const std::string &day);
[[nodiscard]] std::optional<Json> findScratchPad(Database &database, const std::string &userId);

// The notes still flagged daily of a day before `today` that hold text, oldest day first.
[[nodiscard]] Json oldDailyNotes(Database &database, const std::string &userId,
                                 const std::string &today);

struct NotePage final {
    Json notes; // a list
    bool hasMore = false;
};

// The archived notes or the others (the scratch pad is in neither), in a stable order (sort order, then age, then id) so that
// pages neither skip nor repeat a note.
[[nodiscard]] NotePage listNotesPage(Database &database, const std::string &userId,
                                     bool archived, std::int64_t limit, std::int64_t offset);

} // namespace server
