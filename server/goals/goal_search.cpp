// Goals in the search index: the title, the description as body, the type's label as subtitle;
// a deleted goal is not findable.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

void registerGoalSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "goals",
        .kind = "goal",
        .select = "SELECT g.user_id, g.id, g.title, '', CASE g.goal_type WHEN 'binary' THEN 'Yes / No' "
                  "WHEN 'currency' THEN 'Money' WHEN 'numeric' THEN 'Count' "
                  "WHEN 'percentage' THEN 'Percentage' WHEN 'deadline' THEN 'Deadline' END, "
                  "COALESCE(g.description, ''), CASE WHEN g.archived_at IS NOT NULL THEN 'archived' "
                  "WHEN g.completed_at IS NOT NULL THEN 'done' ELSE 'open' END, g.updated_at "
                  "FROM goals g WHERE g.deleted_at IS NULL",
        .ownerColumn = "g.user_id",
        .idColumn = "g.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
