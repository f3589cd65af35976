// Tasks in the search index: the title, the description, done once completed, the project's
// name as the subtitle.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"
#include "server/store/database.h"
#include "server/store/record_values.h"

namespace server {

void registerTaskSearch(SearchIndexer &indexer)
{
    // The left join keeps a task that has no matching project, with a null name in the fifth
    // column. Matching on user_id as well as id keeps a project of another user from lending its
    // name.
    indexer.add(SearchKind{
        .entityKey = "tasks",
        .kind = "task",
        .select = "SELECT t.user_id, t.id, t.title, '', p.name, COALESCE(t.description, ''), "
                  "CASE WHEN t.completed_at IS NULL THEN 'open' ELSE 'done' END, t.updated_at, "
                  "t.due_date, t.has_due_time, t.priority, t.completed_at FROM tasks t "
                  "LEFT JOIN projects p ON p.user_id = t.user_id AND p.id = t.project_id WHERE 1",
        .ownerColumn = "t.user_id",
        .idColumn = "t.id",
        .details =
            [](const Statement &row) {
                // Indexes count from 0 over the select above: due_date is the ninth column, so 8,
                // and completed_at the twelfth, so 11. A column added before them means
                // renumbering here.
                return Json{{"due_date", isoTimestampOrNull(row.optionalInt64(8))},
                            {"has_due_time", row.boolean(9)},
                            {"priority", row.text(10)},
                            {"completed_at", isoTimestampOrNull(row.optionalInt64(11))}};
            },
        .shownBy = nullptr,
    });
}

} // namespace server
