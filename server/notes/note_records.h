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

// id, title, content, content_delta, area_id, project_id, is_pinned, sort_order, created_at,
// updated_at, archived_at, is_daily_note, daily_note_date, is_scratch_pad, version,
// google_event_id.
[[nodiscard]] std::optional<Json> findNoteJson(Database &database, const std::string &userId,
                                               const std::string &noteId);

struct NotePage final {
    Json notes; // a list
    bool hasMore = false;
};

// The archived notes or the others, in a stable order (sort order, then age, then id) so that
// pages neither skip nor repeat a note.
[[nodiscard]] NotePage listNotesPage(Database &database, const std::string &userId,
                                     bool archived, std::int64_t limit, std::int64_t offset);

} // namespace server
