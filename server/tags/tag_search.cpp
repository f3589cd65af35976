// Tags in the search index, by name.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

// A tag is found by its name alone, so the select fills the remaining places with constants,
// 'open' among them; `WHERE 1` holds for every row.
void registerTagSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "tags",
        .kind = "tag",
        .select = "SELECT g.user_id, g.id, g.name, '', NULL, '', 'open', g.updated_at FROM tags g "
                  "WHERE 1",
        .ownerColumn = "g.user_id",
        .idColumn = "g.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
