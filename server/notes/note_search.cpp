// Notes in the search index: the title and the plain text; a deleted note is not findable.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

void registerNoteSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "notes",
        .kind = "note",
        .select = "SELECT n.user_id, n.id, n.title, '', NULL, COALESCE(n.content, ''), "
                  "CASE WHEN n.archived_at IS NULL THEN 'open' ELSE 'archived' END, n.updated_at "
                  "FROM notes n WHERE n.deleted_at IS NULL",
        .ownerColumn = "n.user_id",
        .idColumn = "n.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
