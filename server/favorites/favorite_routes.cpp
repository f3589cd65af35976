/*
 * Serves a user's favourites, rows that point at an item by its kind and id, with handlers to
 * list, add, remove and reorder them. The list and the lookup share one SELECT and one visibility
 * condition, so they agree on which rows exist. Input is checked before a write starts. Inside the
 * write a row is looked up first, then changed, and its own id is logged through the WriteScope.
 */
#include "server/favorites/favorite_routes.h"

#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace server {

namespace {

// The kinds a favourite may have. The message in readKind and the conditions in kShown spell these
// names out again, so a change here needs a look at both.
constexpr std::array<std::string_view, 7> kKinds{"project", "area", "person", "organization",
                                                 "filter", "task", "note"};
// Bounds both the stored rows of one user and the length of a reorder request.
constexpr std::size_t kMaximumFavorites = 500;

bool isKind(const std::string &text)
{
    for (const std::string_view kind : kKinds)
        if (text == kind)
            return true;
    return false;
}

std::string readKind(const Json &value)
{
    if (!value.is_string() || !isKind(value.get<std::string>()))
        refuseField("entity_type", "must be one of project, area, person, organization, filter, task, note.");
    return value.get<std::string>();
}

// Reads the columns by position, so it must follow the order in kSelect.
Json favoriteJson(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"entity_id", row.text(1)},
                {"entity_type", row.text(2)},
                {"sort_order", row.int64(3)},
                {"created_at", isoTimestamp(row.int64(4))}};
}

// Has no WHERE and ends in a space, so each query adds its own condition.
const char *const kSelect = "SELECT id, entity_id, entity_type, sort_order, created_at FROM favorites ";
// A deleted note's, person's or organization's favourite is kept for its return, and shown
// nowhere until then.
const char *const kShown = " AND NOT EXISTS (SELECT 1 FROM notes n WHERE favorites.entity_type = 'note' "
                           "AND n.user_id = favorites.user_id AND n.id = favorites.entity_id "
                           "AND n.deleted_at IS NOT NULL) "
                           "AND NOT EXISTS (SELECT 1 FROM people p WHERE favorites.entity_type = 'person' "
                           "AND p.user_id = favorites.user_id AND p.id = favorites.entity_id "
                           "AND p.deleted_at IS NOT NULL) "
                           "AND NOT EXISTS (SELECT 1 FROM organizations o WHERE favorites.entity_type = "
                           "'organization' AND o.user_id = favorites.user_id AND o.id = favorites.entity_id "
                           "AND o.deleted_at IS NOT NULL) ";

Json listFavorites(Database &database, const std::string &userId)
{
    // kShown starts with AND and names the table favorites, so it fits only behind a WHERE on the
    // table without an alias. created_at and id settle equal sort_order values, which keeps the
    // order stable.
    Statement query(database, std::string(kSelect) + "WHERE user_id = ?" + kShown + "ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(favoriteJson(query));
    return list;
}

// A favourite hidden by kShown reads as none here, just like one that was never added.
std::optional<Json> findFavorite(Database &database, const std::string &userId, const std::string &kind,
                                 const std::string &entityId)
{
    Statement query(database, std::string(kSelect) + "WHERE user_id = ? AND entity_type = ? AND entity_id = ?" + kShown);
    query.bind(1, userId).bind(2, kind).bind(3, entityId);
    if (!query.step())
        return std::nullopt;
    return favoriteJson(query);
}

void getFavorites(const Call &call)
{
    call.replyRead([](Database &database, const std::string &userId) { return listFavorites(database, userId); });
}

void addFavorite(const Call &call)
{
    const RequestBody body = call.body();
    const std::string entityId = body.requiredUuid("entity_id");
    const std::string kind = readKind(body.value("entity_type"));
    // 201 is for a new row; the write turns it into 200 when the favourite is already there.
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        if (std::optional<Json> existing = findFavorite(database, call.userId, kind, entityId)) {
            status = 200;
            return std::move(*existing);
        }
        requireOwned(write, kind, entityId, unknownReference("entity_id", kind));
        // Counts the stored rows, hidden ones included, since kShown is not applied. COALESCE
        // turns the maximum of no rows into 0.
        Statement count(database, "SELECT COUNT(*), COALESCE(MAX(sort_order), 0) FROM favorites WHERE user_id = ?");
        count.bind(1, call.userId);
        count.step();
        if (std::size_t(count.int64(0)) >= kMaximumFavorites)
            throw RouteError{400, "Too many favorites."};
        // Puts the new favourite last: 1000 for the first one, otherwise the highest plus 1000, so
        // 3000 is followed by 4000.
        const std::int64_t order = count.int64(0) == 0 ? 1000 : count.int64(1) + 1000;
        const std::string id = newId();
        Statement insert(database, "INSERT INTO favorites (user_id, id, entity_id, entity_type, sort_order, "
                                   "created_at) VALUES (?, ?, ?, ?, ?, ?)");
        insert.bind(1, call.userId).bind(2, id).bind(3, entityId).bind(4, kind).bind(5, order).bind(6, write.now()).run();
        write.changed("favorites", id);
        return *findFavorite(database, call.userId, kind, entityId);
    });
    call.reply(reply, status);
}

void removeFavorite(const Call &call)
{
    const std::string kind = call.request.matches[1].str();
    // The kind is part of the path here, so an unknown one is answered as a path that does not
    // exist and not as a bad field.
    if (!isKind(kind))
        throw RouteError{404, "Not found"};
    const std::string entityId = call.pathUuid("Not found", 2);
    call.write([&](WriteScope &write) {
        // Looked up before the delete because the log needs the row's own id, while the path names
        // only the item. When nothing is found the reply is the same empty one, so a delete can be
        // repeated.
        std::optional<Json> existing = findFavorite(write.database(), call.userId, kind, entityId);
        if (!existing)
            return;
        Statement remove(write.database(), "DELETE FROM favorites WHERE user_id = ? AND entity_type = ? AND entity_id = ?");
        remove.bind(1, call.userId).bind(2, kind).bind(3, entityId).run();
        write.removed("favorites", (*existing)["id"].get<std::string>());
    });
    call.replyEmpty();
}

void reorderFavorites(const Call &call)
{
    const RequestBody body = call.body();
    const Json &items = body.value("items");
    if (!items.is_array())
        refuseField("items", "must be a list.");
    if (items.size() > kMaximumFavorites)
        refuseField("items", "is too long.");
    // order keeps the sequence of the request and seen drops repeats, so an item named twice takes
    // its first place.
    std::vector<std::pair<std::string, std::string>> order;
    std::set<std::pair<std::string, std::string>> seen;
    for (const Json &item : items) {
        if (!item.is_object())
            refuseField("items", "must hold objects.");
        const Json *id = toolkit::json::member(item, "entity_id");
        const Json *type = toolkit::json::member(item, "entity_type");
        if (!id || !id->is_string() || !isUuid(id->get<std::string>()))
            refuseField("entity_id", "must be a UUID.");
        // A missing entity_type is passed on as null, which readKind refuses because it is not a
        // string.
        const std::pair<std::string, std::string> key{readKind(type ? *type : Json(nullptr)), id->get<std::string>()};
        if (seen.insert(key).second)
            order.push_back(key);
    }
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // The named items first in the given order, then the others as they stood.
        std::vector<std::string> ids;
        // Items without a visible favourite are passed over, not refused.
        for (const auto &[kind, entityId] : order)
            if (std::optional<Json> found = findFavorite(database, call.userId, kind, entityId))
                ids.push_back((*found)["id"].get<std::string>());
        const Json current = listFavorites(database, call.userId);
        for (const Json &f : current) {
            const std::string id = f["id"].get<std::string>();
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The last condition leaves a row alone when it already has its number, so only moved
            // rows are logged. With A, B and C at 1000, 2000 and 3000 and only C named, the new
            // order is C, A, B at 0, 1000 and 2000: C is written, A and B already match.
            Statement update(database, "UPDATE favorites SET sort_order = ? WHERE user_id = ? AND id = ? AND sort_order <> ?");
            update.bind(1, std::int64_t(i) * 1000).bind(2, call.userId).bind(3, ids[i]).bind(4, std::int64_t(i) * 1000).run();
            if (database.changes() > 0)
                write.changed("favorites", ids[i]);
        }
        return listFavorites(database, call.userId);
    });
    call.reply(reply);
}

} // namespace

void registerFavoriteRoutes(RouteTable &routes)
{
    routes.get("/favorites", getFavorites);
    routes.post("/favorites", addFavorite);
    routes.put("/favorites/reorder", reorderFavorites);
    // The captures are the kind and the item's id, which removeFavorite reads as 1 and 2.
    routes.remove(R"(/favorites/([^/]+)/([^/]+))", removeFavorite);
}

} // namespace server
