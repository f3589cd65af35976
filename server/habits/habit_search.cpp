// Habits in the search index: the title, the description as body, the schedule as subtitle.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

// A null description is read as empty text, and any schedule_type outside the four named ones,
// null included, shows as Daily.
void registerHabitSearch(SearchIndexer &indexer)
{
    // The select list is positional, so its order matters: owner, id, title, an empty string,
    // subtitle, body, state, update time. WHERE 1 holds for every row, so archived habits are
    // selected too and differ only in their state.
    indexer.add(SearchKind{
        .entityKey = "habits",
        .kind = "habit",
        .select = "SELECT h.user_id, h.id, h.title, '', CASE h.schedule_type "
                  "WHEN 'weekdays' THEN 'On chosen weekdays' "
                  "WHEN 'times_per_period' THEN 'Times per period' "
                  "WHEN 'interval_fixed' THEN 'Every few days' "
                  "WHEN 'interval_after_completion' THEN 'After the last check-in' "
                  "ELSE 'Daily' END, COALESCE(h.description, ''), "
                  "CASE WHEN h.archived_at IS NOT NULL THEN 'archived' ELSE 'open' END, h.updated_at "
                  "FROM habits h WHERE 1",
        .ownerColumn = "h.user_id",
        .idColumn = "h.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
