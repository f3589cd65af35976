/*
 * Reads notes from the store and turns their rows into the JSON that the routes answer with. The
 * lookups that return notes share one column list, one row converter and one filter on owner and
 * deletion, so a query adds just its own condition and order. Nothing here writes. A missing note
 * comes back as an empty optional or an empty list, and the caller decides what that means.
 */
#include "server/notes/note_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <vector>

namespace server {

namespace {

// The order is tied to noteOf, which reads by position: id is column 0, google_event_id column 15.
// A column added or moved here must change the indices there too.
constexpr const char *noteColumns =
    "id, title, content, content_delta, area_id, project_id, is_pinned, sort_order, created_at, "
    "updated_at, archived_at, is_daily_note, daily_note_date, is_scratch_pad, version, "
    "google_event_id";

Json noteOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"title", row.text(1)},
                {"content", textOrNull(row.optionalText(2))},
                {"content_delta", textOrNull(row.optionalText(3))},
                {"area_id", textOrNull(row.optionalText(4))},
                {"project_id", textOrNull(row.optionalText(5))},
                {"is_pinned", row.boolean(6)},
                {"sort_order", row.int64(7)},
                {"created_at", isoTimestamp(row.int64(8))},
                {"updated_at", isoTimestamp(row.int64(9))},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(10))},
                {"is_daily_note", row.boolean(11)},
                {"daily_note_date", textOrNull(row.optionalText(12))},
                {"is_scratch_pad", row.boolean(13)},
                {"version", row.int64(14)},
                {"google_event_id", textOrNull(row.optionalText(15))}};
}

// The caller's notes that are not deleted; the scratch pad is one of them.
constexpr const char *liveNotes = " FROM notes WHERE user_id = ? AND deleted_at IS NULL ";

// `condition` is joined into the SQL as it stands, so it must be fixed text with one ? for each
// entry of `values`; input travels through `values`.
std::optional<Json> firstNote(Database &database, const std::string &userId,
                              const std::string &condition, const std::vector<std::string> &values)
{
    Statement query(database, std::string("SELECT ") + noteColumns + liveNotes + condition
                                  + " LIMIT 1");
    query.bind(1, userId);
    // Parameter 1 is the user id in liveNotes, so values[0] goes to parameter 2 and values[1]
    // would go to 3.
    for (std::size_t i = 0; i < values.size(); ++i)
        query.bind(int(i) + 2, values[i]);
    if (!query.step())
        return std::nullopt;
    return noteOf(query);
}

} // namespace

std::optional<Json> findNoteJson(Database &database, const std::string &userId,
                                 const std::string &noteId)
{
    return firstNote(database, userId, "AND id = ?", {noteId});
}

// Looks past the liveNotes filter: a live note and an unknown id both give false.
bool hasDeletedNote(Database &database, const std::string &userId, const std::string &noteId)
{
    Statement query(database, "SELECT 1 FROM notes WHERE user_id = ? AND id = ? "
                              "AND deleted_at IS NOT NULL");
    query.bind(1, userId).bind(2, noteId);
    return query.step();
}

// Should a day have several notes, the earliest created wins and the id settles equal times, so
// repeated calls pick the same note.
std::optional<Json> findDailyNote(Database &database, const std::string &userId,
                                  const std::string &day)
{
    return firstNote(database, userId,
                     "AND is_daily_note = 1 AND is_scratch_pad = 0 AND daily_note_date = ? "
                     "ORDER BY created_at, id",
                     {day});
}

std::optional<Json> findScratchPad(Database &database, const std::string &userId)
{
    return firstNote(database, userId, "AND is_scratch_pad = 1", {});
}

Json oldDailyNotes(Database &database, const std::string &userId, const std::string &today)
{
    // Dates compare as text, which is calendar order in the YYYY-MM-DD form: "2024-03-09" <
    // "2024-03-10". Content that is NULL, or just spaces, tabs and line breaks, fails the trim
    // test and drops out. Archived notes are not filtered.
    Statement query(database, std::string("SELECT ") + noteColumns + liveNotes
                                  + " AND is_daily_note = 1 AND is_scratch_pad = 0 "
                                    "AND daily_note_date < ? AND trim(content, ' ' || char(9, 10, 13)) <> '' "
                                    "ORDER BY daily_note_date, created_at, id");
    query.bind(1, userId).bind(2, today);
    Json notes = Json::array();
    while (query.step())
        notes.push_back(noteOf(query));
    return notes;
}

NotePage listNotesPage(Database &database, const std::string &userId, bool archived,
                       std::int64_t limit, std::int64_t offset)
{
    // One row past the page tells whether another page follows.
    Statement query(database, std::string("SELECT ") + noteColumns
                                  + liveNotes
                                  + "AND is_scratch_pad = 0 AND (archived_at IS NOT NULL) = ?"
                                    " ORDER BY sort_order, created_at, id LIMIT ? OFFSET ?");
    query.bind(1, userId).bind(2, archived).bind(3, limit + 1).bind(4, offset);
    NotePage page{Json::array(), false};
    while (query.step()) {
        // With limit 2 and three matching rows, the third row finds two notes held, sets hasMore
        // and stays out of the page.
        if (std::int64_t(page.notes.size()) == limit) {
            page.hasMore = true;
            break;
        }
        page.notes.push_back(noteOf(query));
    }
    return page;
}

} // namespace server
