/*
 * Answers the HTTP calls about links between a user's items. A handler first turns the path, query
 * or body into checked kinds and ids, then works inside a read or write callback, where the item's
 * ownership is checked before its links are read or a link is added. Rows of the links table come
 * in two states used here: 'established' ones are listed as links, 'inferred' ones without a
 * verdict are offered as suggestions. Titles are looked up through itemTitle as the rows are
 * walked, so a link whose other end is hidden or gone drops out of the reply without being
 * deleted.
 */
#include "server/links/link_routes.h"

#include "server/http/ownership.h"
#include "server/http/query_count.h"
#include "server/http/route_table.h"
#include "server/links/item_kinds.h"
#include "server/links/link_upkeep.h"
#include "server/links/title_index.h"
#include "server/store/record_values.h"

#include <httplib.h>

namespace server {

namespace {

// Counts links put in the reply, not rows read: rows whose other end is hidden take no place.
constexpr std::int64_t kMostLinks = 200;

// The item a path or a query names: a known kind (else 400) and the caller's item (else 404).
struct LinkItem final {
    std::string kind;
    std::string id;
};

// Hands the kind back so that it can be used inside an initializer. The key is the field name the
// refusal reports.
std::string checkedKind(const std::string &kind, std::string_view key)
{
    // The message spells out the kinds by hand, so a kind added to the table in item_kinds.cpp has
    // to be added here too.
    if (!itemKindNamed(kind))
        refuseField(key, "must be one of task, note, person, organization, project, area, goal, habit.");
    return kind;
}

// Needs a route pattern whose first group is the kind and whose second is the id. Braced
// initializers run left to right, so an unknown kind is refused before the id is looked at.
LinkItem pathItem(const Call &call)
{
    return {checkedKind(call.request.matches[1].str(), "entity_type"), call.pathUuid("Not found", 2)};
}

// The same item as pathItem gives, taken from the query string.
LinkItem queryItem(const Call &call)
{
    const std::string kind = call.request.get_param_value("entity_type");
    const std::string id = call.request.get_param_value("entity_id");
    // A parameter that is absent reads as an empty string, so a missing and an empty one get the
    // same answer.
    if (kind.empty() || id.empty())
        throw RouteError{400, "entity_type and entity_id are required."};
    checkedKind(kind, "entity_type");
    // The kind is checked first: an unknown kind answers 400 even when the id is no good either.
    if (!uuidValue(Json(id), "entity_id"))
        throw RouteError{404, "Not found"};
    return {kind, id};
}

// Run at the start of a read callback, so that someone else's item ends in 404 instead of an empty
// list. The scope is built only because requireOwned takes one; nothing is written through it.
void requireItem(Database &database, const std::string &userId, const LinkItem &item)
{
    const WriteScope read(database, userId, nowMilliseconds());
    requireOwned(read, item.kind, item.id, RouteError{404, "Not found"});
}

// The readers below fetch these columns by position, counted from 0: id is 0, source_type 1,
// link_type 5, snippet 10, created_at 13. Add new columns at the end, or renumber the reads.
const char *const kLinkColumns =
    "id, source_type, source_id, target_type, target_id, link_type, relation_type, source_kind, "
    "relationship_state, feedback_verdict, snippet, explanation, weight, created_at";

// A stored link seen from `item`: the other end, its title, the link's own fields. None when
// the other end is no longer shown.
std::optional<Json> linkedEntityJson(Database &database, const std::string &userId, const LinkItem &item,
                                     const Statement &row)
{
    // The item may be either end of the row. For a row task A → note B, seen from A the other end
    // is columns 3 and 4, seen from B it is columns 1 and 2.
    const bool outgoing = row.text(1) == item.kind && row.text(2) == item.id;
    const std::string kind = outgoing ? row.text(3) : row.text(1);
    const std::string id = outgoing ? row.text(4) : row.text(2);
    // One title query per link, which is why the lists that call this do it row by row while they
    // step.
    const std::optional<ItemTitle> title = itemTitle(database, userId, kind, id);
    if (!title)
        return std::nullopt;
    return Json{{"id", row.text(0)},
                {"entity_type", kind},
                {"entity_id", id},
                {"canonical_id", id},
                {"stack_count", 1},
                {"title", title->title},
                {"link_type", row.text(5)},
                {"context_snippet", textOrNull(row.optionalText(10))},
                {"is_completed", title->completed},
                {"source_kind", row.text(7)},
                {"relation_type", textOrNull(row.optionalText(6))},
                {"weight", row.optionalReal(12).value_or(0)},
                {"relationship_state", row.text(8)},
                {"feedback_verdict", textOrNull(row.optionalText(9))},
                {"explanation", textOrNull(row.optionalText(11))}};
}

// The row must be selected with kLinkColumns and already stepped to; createLink uses it for a link
// it found as well as for one it just made, so both replies have the same shape.
Json createdLinkJson(const Statement &row)
{
    return Json{{"id", row.text(0)},          {"source_type", row.text(1)}, {"source_id", row.text(2)},
                {"target_type", row.text(3)}, {"target_id", row.text(4)},   {"link_type", row.text(5)},
                {"created_at", isoTimestamp(row.int64(13))}};
}

// Lists links in both directions, newest first, with the id as tie-breaker so that links made in
// the same millisecond keep a steady order.
void entityLinks(const Call &call)
{
    const LinkItem item = pathItem(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        requireItem(database, userId, item);
        // Numbered parameters let the kind and id be bound once and used for both ends.
        Statement query(database, std::string("SELECT ") + kLinkColumns
                                      + " FROM links WHERE user_id = ?1 AND relationship_state = 'established' "
                                        "AND ((source_type = ?2 AND source_id = ?3) OR (target_type = ?2 AND "
                                        "target_id = ?3)) ORDER BY created_at DESC, id DESC");
        query.bind(1, userId).bind(2, item.kind).bind(3, item.id);
        Json links = Json::array();
        bool more = false;
        while (query.step()) {
            std::optional<Json> link = linkedEntityJson(database, userId, item, query);
            if (!link)
                continue;
            // Tested only after a further shown link was found: with exactly 200 shown links
            // has_more stays false, the 201st sets it. Hidden rows behind the 200th do not count
            // as more.
            if (std::int64_t(links.size()) == kMostLinks) {
                more = true;
                break;
            }
            links.push_back(std::move(*link));
        }
        return Json{{"links", std::move(links)}, {"has_more", more}};
    });
}

// Lists only links that point at the item, so the other end is always the source. Unlike
// entityLinks it takes a limit and does not tell whether more exist.
void backlinks(const Call &call)
{
    const LinkItem item = pathItem(call);
    const std::int64_t limit = queryCount(call.request, "limit", 20, 1);
    // A larger limit is refused, not cut down to 100.
    if (limit > 100)
        throw RouteError{400, "limit must be at most 100."};
    call.replyRead([&](Database &database, const std::string &userId) {
        requireItem(database, userId, item);
        Statement query(database, std::string("SELECT ") + kLinkColumns
                                      + " FROM links WHERE user_id = ? AND relationship_state = 'established' "
                                        "AND target_type = ? AND target_id = ? ORDER BY created_at DESC, id DESC");
        query.bind(1, userId).bind(2, item.kind).bind(3, item.id);
        Json list = Json::array();
        // The size is tested before the step, so no row is fetched once the list is full. Sources
        // without a shown title are passed over and do not use up the limit.
        while (std::int64_t(list.size()) < limit && query.step()) {
            const std::optional<ItemTitle> title = itemTitle(database, userId, query.text(1), query.text(2));
            if (!title)
                continue;
            list.push_back(Json{{"link_id", query.text(0)},
                                {"source_type", query.text(1)},
                                {"source_id", query.text(2)},
                                {"canonical_id", query.text(2)},
                                {"stack_count", 1},
                                {"title", title->title},
                                {"link_type", query.text(5)},
                                {"snippet", textOrNull(query.optionalText(10))},
                                {"relation_type", textOrNull(query.optionalText(6))},
                                {"source_kind", query.text(7)},
                                {"relationship_state", query.text(8)},
                                {"feedback_verdict", textOrNull(query.optionalText(9))},
                                {"link_created_at", isoTimestamp(query.int64(13))},
                                {"explanation", textOrNull(query.optionalText(11))}});
        }
        return list;
    });
}

// The suggestions of an item still open: not turned down, and no established link between the
// two ends.
Json openSuggestions(Database &database, const std::string &userId, const LinkItem &item)
{
    // The inner query looks for an established link both ways round: a manual link B → A hides the
    // suggestion A → B. The suggestion row itself stays in the table, so it can show again if that
    // link is removed.
    Statement query(database,
                    std::string("SELECT ") + kLinkColumns
                        + " FROM links s WHERE user_id = ?1 AND relationship_state = 'inferred' AND "
                          "feedback_verdict IS NULL AND ((source_type = ?2 AND source_id = ?3) OR "
                          "(target_type = ?2 AND target_id = ?3)) AND NOT EXISTS (SELECT 1 FROM links e "
                          "WHERE e.user_id = ?1 AND e.relationship_state = 'established' AND "
                          "((e.source_type = s.source_type AND e.source_id = s.source_id AND "
                          "e.target_type = s.target_type AND e.target_id = s.target_id) OR "
                          "(e.source_type = s.target_type AND e.source_id = s.target_id AND "
                          "e.target_type = s.source_type AND e.target_id = s.source_id))) "
                          "ORDER BY created_at DESC, id DESC");
    query.bind(1, userId).bind(2, item.kind).bind(3, item.id);
    Json list = Json::array();
    // There is no limit here; rows whose other end has no shown title are left out.
    while (query.step())
        if (std::optional<Json> link = linkedEntityJson(database, userId, item, query))
            list.push_back(std::move(*link));
    return list;
}

void suggestions(const Call &call)
{
    const LinkItem item = queryItem(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        requireItem(database, userId, item);
        return openSuggestions(database, userId, item);
    });
}

// Counts by building the same list as suggestions, so the number agrees with what that call
// returns, hidden ends left out. It costs as much as the full list.
void suggestionCount(const Call &call)
{
    const LinkItem item = queryItem(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        requireItem(database, userId, item);
        return Json{{"count", openSuggestions(database, userId, item).size()}};
    });
}

// Making a link that is already there is no error: the stored one comes back with 200, a new one
// with 201.
void createLink(const Call &call)
{
    const RequestBody body = call.body();
    const LinkItem source{checkedKind(body.requiredText("source_type"), "source_type"), body.requiredUuid("source_id")};
    const LinkItem target{checkedKind(body.requiredText("target_type"), "target_type"), body.requiredUuid("target_id")};
    // A link from an item to itself is refused. The kinds are compared too, as the same id under
    // another kind is another item.
    if (source.kind == target.kind && source.id == target.id)
        refuseField("target_id", "must name another item.");
    const std::string linkType = body.text("link_type").value_or("related");
    const std::optional<std::string> relation = body.text("relation_type");
    // Captured by reference and changed inside the write callback, so it may be read only after
    // call.write has returned.
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // Both ends must belong to the caller. This runs in the write itself, ahead of the insert,
        // so a link to a foreign item is never stored.
        requireOwned(write, source.kind, source.id, RouteError{404, "Not found"});
        requireOwned(write, target.kind, target.id, RouteError{404, "Not found"});
        const std::string find = std::string("SELECT ") + kLinkColumns + " FROM links WHERE user_id = ? AND ";
        // By the source: the planner takes the target index as readily, and an item many texts
        // name is the target of thousands of suggestions.
        Statement existing(database, std::string("SELECT ") + kLinkColumns
                                         + " FROM links INDEXED BY links_source WHERE user_id = ? AND "
                                           "source_type = ? AND source_id = ? AND target_type = ? AND "
                                           "target_id = ? AND link_type = ? AND relation_type IS ? AND "
                                           "relationship_state = 'established'");
        // relation_type is compared with IS, since "= NULL" matches no row and a link without a
        // relation would be made anew on each call. Direction, link type and relation all count: A
        // → B "related" does not stand in for B → A.
        existing.bind(1, write.userId()).bind(2, source.kind).bind(3, source.id).bind(4, target.kind)
            .bind(5, target.id).bind(6, linkType).bind(7, relation);
        if (existing.step()) {
            status = 200;
            return createdLinkJson(existing);
        }
        const std::string id = newId();
        Statement insert(database, "INSERT INTO links (user_id, id, source_type, source_id, target_type, target_id, "
                                   "link_type, relation_type, source_kind, relationship_state, weight, created_at) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'manual', 'established', 1, ?)");
        insert.bind(1, write.userId()).bind(2, id).bind(3, source.kind).bind(4, source.id).bind(5, target.kind)
            .bind(6, target.id).bind(7, linkType).bind(8, relation).bind(9, write.now()).run();
        // Reports the new row to the write scope under the "links" key, as the other places that
        // write links do.
        write.changed("links", id);
        // Read back from the table so that the reply shows what was stored, in the column order
        // createdLinkJson expects.
        Statement created(database, find + "id = ?");
        created.bind(1, write.userId()).bind(2, id);
        created.step();
        return createdLinkJson(created);
    });
    call.reply(reply, status);
}

// Removes a link by its id alone, whatever its state or source_kind, so a suggestion can go this
// way too.
void deleteLink(const Call &call)
{
    const std::string id = call.pathUuid();
    call.write([&](WriteScope &write) {
        Statement remove(write.database(), "DELETE FROM links WHERE user_id = ? AND id = ?");
        remove.bind(1, write.userId()).bind(2, id).run();
        // No row deleted means the user has no link of that id. The throw comes before the removal
        // is reported, so nothing is logged for it.
        if (write.database().changes() == 0)
            throw RouteError{404, "Not found"};
        write.removed("links", id);
    });
    call.replyEmpty();
}

} // namespace

void registerLinkRoutes(RouteTable &routes)
{
    // The upkeep is hooked to writes in general and not only to the routes below, because links
    // also follow from saving the text of tasks and notes.
    routes.afterEveryWrite(linkUpkeep());
    routes.onFirstCallOf([](ServerContext &context, const std::string &userId) {
        // The work is posted, so the user's first call does not wait for it. The task runs later:
        // the user id is copied into it, while the context is held by reference and must outlive
        // the background queue.
        context.background.post([&context, userId] { warmTitleIndex(context.database, userId); });
    });
    routes.post("/links", createLink);
    routes.get("/links/suggestions/count", suggestionCount);
    // The two groups are the kind and the id, in the order pathItem reads them.
    routes.get(R"(/links/entity/([^/]+)/([^/]+))", entityLinks);
    routes.get(R"(/links/backlinks/([^/]+)/([^/]+))", backlinks);
    routes.remove(R"(/links/([^/]+))", deleteLink);
    routes.get("/graph/suggestions", suggestions);
}

} // namespace server
