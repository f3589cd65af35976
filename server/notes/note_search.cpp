// Notes in the search index: the title and the plain text; a deleted note is not findable. A
// day's note left untitled is named by its day, as the journal names it ("Wednesday, Dec 30,
// 2026"), so its hits and mentions have a name.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

namespace {

constexpr const char *noteName =
    "CASE WHEN TRIM(n.title) <> '' OR n.is_daily_note = 0 OR date(n.daily_note_date) IS NULL THEN n.title "
    "ELSE RTRIM(SUBSTR('Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ', "
    "1 + 9 * CAST(strftime('%w', date(n.daily_note_date)) AS INTEGER), 9)) || ', ' || "
    "SUBSTR('JanFebMarAprMayJunJulAugSepOctNovDec', "
    "1 + 3 * (CAST(strftime('%m', date(n.daily_note_date)) AS INTEGER) - 1), 3) || ' ' || "
    "CAST(strftime('%d', date(n.daily_note_date)) AS INTEGER) || ', ' || strftime('%Y', date(n.daily_note_date)) END";

} // namespace

void registerNoteSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "notes",
        .kind = "note",
        .select = std::string("SELECT n.user_id, n.id, ") + noteName + ", '', NULL, COALESCE(n.content, ''), "
                  "CASE WHEN n.archived_at IS NULL THEN 'open' ELSE 'archived' END, n.updated_at "
                  "FROM notes n WHERE n.deleted_at IS NULL",
        .ownerColumn = "n.user_id",
        .idColumn = "n.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
