// People and organizations in the search index: the name, the aliases (one a line, so a hit
// names the alias it matched through), the organization's name or the website as subtitle, and
// the archived state. A deleted one is not findable; its revival indexes it again.
#include "server/search/search_indexer.h"
#include "server/search/search_kinds.h"

namespace server {

namespace {

std::string aliasesOf(const char *kind, const char *row)
{
    return std::string("COALESCE((SELECT group_concat(alias, char(10)) FROM (SELECT alias FROM entity_aliases a "
                       "WHERE a.user_id = ")
           + row + ".user_id AND a.entity_type = '" + kind + "' AND a.entity_id = " + row
           + ".id ORDER BY a.created_at, a.id)), '')";
}

} // namespace

void registerPeopleSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "people",
        .kind = "person",
        .select = "SELECT p.user_id, p.id, p.name, " + aliasesOf("person", "p")
                  + ", o.name, '', CASE WHEN p.archived_at IS NULL THEN 'open' ELSE 'archived' END, "
                    "p.updated_at FROM people p LEFT JOIN organizations o ON o.user_id = p.user_id "
                    "AND o.id = p.organization_id AND o.deleted_at IS NULL WHERE p.deleted_at IS NULL",
        .ownerColumn = "p.user_id",
        .idColumn = "p.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

void registerOrganizationSearch(SearchIndexer &indexer)
{
    indexer.add(SearchKind{
        .entityKey = "organizations",
        .kind = "organization",
        .select = "SELECT o.user_id, o.id, o.name, " + aliasesOf("organization", "o")
                  + ", NULLIF(o.domain, ''), '', CASE WHEN o.archived_at IS NULL THEN 'open' ELSE 'archived' "
                    "END, o.updated_at FROM organizations o WHERE o.deleted_at IS NULL",
        .ownerColumn = "o.user_id",
        .idColumn = "o.id",
        .details = nullptr,
        .shownBy = nullptr,
    });
}

} // namespace server
