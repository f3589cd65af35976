#include "server/chat/chat_connections.h"

#include "server/links/item_kinds.h"
#include "server/store/database.h"

#include <set>

namespace server {

namespace {

Json linkedItems(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                 bool establishedOnly, int limit)
{
    Statement query(database,
                    std::string("SELECT CASE WHEN source_type = ?2 AND source_id = ?3 THEN target_type ELSE source_type END, "
                                "CASE WHEN source_type = ?2 AND source_id = ?3 THEN target_id ELSE source_id END, "
                                "COALESCE(relation_type, link_type), explanation FROM links WHERE user_id = ?1 "
                                "AND ((source_type = ?2 AND source_id = ?3) OR (target_type = ?2 AND target_id = ?3))")
                        + (establishedOnly ? " AND relationship_state = 'established' ORDER BY created_at DESC"
                                           : " ORDER BY weight DESC, created_at DESC"));
    query.bind(1, userId).bind(2, kind).bind(3, id);
    Json items = Json::array();
    std::set<std::pair<std::string, std::string>> seen;
    while (query.step() && int(items.size()) < limit) {
        const std::string otherKind = query.text(0);
        const std::string otherId = query.text(1);
        if (!seen.insert({otherKind, otherId}).second)
            continue;
        const std::optional<ItemTitle> title = itemTitle(database, userId, otherKind, otherId);
        if (!title)
            continue;
        Json item{{"id", otherId}, {"entity_type", otherKind}, {"title", title->title}, {"link_type", query.text(2)}};
        if (const std::optional<std::string> explanation = query.optionalText(3))
            item["explanation"] = *explanation;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

Json relatedItems(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                  int limit)
{
    return linkedItems(database, userId, kind, id, false, limit);
}

Json connectedItems(Database &database, const std::string &userId, const std::string &kind, const std::string &id,
                    int limit)
{
    return linkedItems(database, userId, kind, id, true, limit);
}

} // namespace server
