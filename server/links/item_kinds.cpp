/*
 * Holds the fixed table that turns a kind of item into its table, title column and filters, and
 * reads one item's title through it. The two lookups search the same table, one by the name links
 * use, the other by the key writes log. itemTitle builds its SQL from the entry it finds and binds
 * the user and id as values.
 */
#include "server/links/item_kinds.h"

#include "server/store/database.h"

#include <array>

namespace server {

namespace {

// Table and column names come from here, never from a request.
constexpr std::array<ItemKind, 8> kItemKinds = {{
    {"task", "tasks", "tasks", "title", "completed_at IS NOT NULL", ""},
    {"note", "notes", "notes", "title", "0", " AND deleted_at IS NULL"},
    {"person", "people", "people", "name", "0", " AND deleted_at IS NULL"},
    {"organization", "organizations", "organizations", "name", "0", " AND deleted_at IS NULL"},
    {"project", "projects", "projects", "name", "0", ""},
    {"area", "areas", "areas", "name", "0", ""},
    {"goal", "goals", "goals", "title", "status = 'completed'", " AND deleted_at IS NULL"},
    {"habit", "habits", "habits", "title", "0", ""},
}};

} // namespace

std::span<const ItemKind> itemKinds()
{
    return kItemKinds;
}

// The match is exact, so "Task" finds nothing. The pointer leads into the constant table and stays
// valid; null means an unknown kind.
const ItemKind *itemKindNamed(std::string_view kind)
{
    for (const ItemKind &item : kItemKinds)
        if (item.kind == kind)
            return &item;
    return nullptr;
}

const ItemKind *itemKindOfKey(std::string_view entityKey)
{
    for (const ItemKind &item : kItemKinds)
        if (item.entityKey == entityKey)
            return &item;
    return nullptr;
}

std::optional<ItemTitle> itemTitle(Database &database, const std::string &userId,
                                   std::string_view kind, const std::string &id)
{
    const ItemKind *item = itemKindNamed(kind);
    if (!item || !hasTable(database, item->table))
        return std::nullopt;
    // For a goal this reads: SELECT title, status = 'completed' FROM goals WHERE user_id = ? AND
    // id = ? AND deleted_at IS NULL.
    Statement query(database, "SELECT " + std::string(item->titleColumn) + ", "
                                  + std::string(item->completed) + " FROM "
                                  + std::string(item->table) + " WHERE user_id = ? AND id = ?"
                                  + std::string(item->shown));
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return ItemTitle{query.text(0), query.boolean(1)};
}

} // namespace server
