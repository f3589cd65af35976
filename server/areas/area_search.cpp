// Areas and projects in the search index. A project shows its area's name and a task its
// project's, so a rename brings those subtitles up to date (they are not searched).
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"
#include "server/store/database.h"

namespace server {

namespace {

// Runs after a record's name changes, and rewrites the subtitle of the index entries that show it.
// The numbered parameters let two bound values serve the outer statement, the name lookup and the
// shownBy subquery. The table, kind and subquery are joined in as SQL text, so pass only literals
// here. If the named row is gone, the lookup gives NULL and the subtitle becomes NULL.
void renameSubtitles(Database &database, const std::string &userId, const std::string &id,
                     const char *ownName, const char *shownKind, const char *shownBy)
{
    Statement update(database,
                     std::string("UPDATE search_items SET subtitle = (SELECT name FROM ") + ownName
                         + " WHERE user_id = ?1 AND id = ?2) WHERE user_id = ?1 AND kind = '"
                         + shownKind + "' AND entity_id IN (" + shownBy + ")");
    update.bind(1, userId).bind(2, id).run();
}

} // namespace

void registerAreaAndProjectSearch(SearchIndexer &indexer)
{
    // Both selects return the same eight columns in the same order, with the subtitle fifth. The
    // LEFT JOIN keeps a project without an area, with a NULL subtitle. Both joined tables have
    // user_id and id, so the owner and id columns need their alias.
    indexer.add(SearchKind{
        .entityKey = "projects",
        .kind = "project",
        .select = "SELECT p.user_id, p.id, p.name, '', a.name, '', "
                  "CASE WHEN p.archived_at IS NULL THEN 'open' ELSE 'archived' END, p.updated_at "
                  "FROM projects p LEFT JOIN areas a ON a.user_id = p.user_id AND a.id = p.area_id "
                  "WHERE 1",
        .ownerColumn = "p.user_id",
        .idColumn = "p.id",
        .details = nullptr,
        .shownBy =
            [](Database &database, const std::string &userId, const std::string &id) {
                // For a project renamed to "Garden", each indexed task with that project_id gets
                // the subtitle "Garden".
                renameSubtitles(database, userId, id, "projects", "task",
                                "SELECT id FROM tasks WHERE user_id = ?1 AND project_id = ?2");
            },
    });
    indexer.add(SearchKind{
        .entityKey = "areas",
        .kind = "area",
        .select = "SELECT r.user_id, r.id, r.name, '', NULL, '', "
                  "CASE WHEN r.archived_at IS NULL THEN 'open' ELSE 'archived' END, r.updated_at "
                  "FROM areas r WHERE 1",
        .ownerColumn = "r.user_id",
        .idColumn = "r.id",
        .details = nullptr,
        .shownBy =
            [](Database &database, const std::string &userId, const std::string &id) {
                renameSubtitles(database, userId, id, "areas", "project",
                                "SELECT id FROM projects WHERE user_id = ?1 AND area_id = ?2");
            },
    });
}

} // namespace server
