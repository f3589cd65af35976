/*
 * Answers the tag requests: listing, creating, renaming, deleting, merging and reordering tags,
 * and setting the tags of one item. A writing handler first reads the path and body, then does its
 * SQL inside one call.write callback, where names and ownership are checked before the first row
 * changes, and replies once the callback has returned. Changed and removed tags are reported to
 * the WriteScope by id. Reads go through call.replyRead instead. A name is normalised, then
 * compared with the caller's tags, then stored; makeTagsNamed takes the same steps inside a write
 * its caller has already opened.
 */
#include "server/tags/tag_routes.h"

#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/http/uuid_text.h"
#include "server/store/record_values.h"
#include "server/tags/tag_records.h"

#include <QString>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

namespace server {

namespace {

// Counted in QString units (UTF-16) after normalising, so a leading "#" costs nothing and a
// character outside the basic plane, such as most emoji, counts as two.
constexpr qsizetype maximumTagNameLength = 100;

// Whether a tag of the caller other than `exceptId` has `name` when case is ignored.
bool nameTaken(Database &database, const std::string &userId, const QString &name,
               const std::string &exceptId = {})
{
    // Compared here and not in SQL because SQLite's own case folding covers ASCII letters only,
    // while toLower also matches "Ä" with "ä". updateTag passes the tag's own id as `exceptId`, so
    // that changing "work" to "Work" is no conflict.
    const QString wanted = name.toLower();
    Statement query(database, "SELECT id, name FROM tags WHERE user_id = ?");
    query.bind(1, userId);
    while (query.step())
        if (query.text(0) != exceptId && QString::fromStdString(query.text(1)).toLower() == wanted)
            return true;
    return false;
}

// The body's "name" by the rules every tag name follows.
QString tagNameOf(const RequestBody &body)
{
    const QString name = QString::fromStdString(normalisedTagName(body.requiredText("name")));
    // Tested after normalising: a name of nothing but "#" and blanks is empty by now and is
    // refused too.
    if (name.isEmpty())
        refuseField("name", "must not be empty.");
    if (name.size() > maximumTagNameLength)
        refuseField("name", "is too long.");
    return name;
}

// No colour at all is valid and passes; a given one has to be well formed.
void refuseBadColor(const std::optional<std::string> &color)
{
    if (color && !isHexColor(*color))
        refuseField("color", "must look like \"#RRGGBB\".");
}

// Checks nothing itself: the name must already be normalised, within the length limit and not
// taken.
void insertTag(WriteScope &write, const std::string &id, const QString &name,
               const std::optional<std::string> &color)
{
    // The new tag goes to the end of the caller's order: with positions 0, 1 and 5 it gets 6. For
    // a first tag MAX gives NULL, NULL + 1 stays NULL, and COALESCE turns it into 0.
    Statement insert(write.database(),
                     "INSERT INTO tags (user_id, id, name, color, sort_order, created_at, "
                     "updated_at) VALUES (?1, ?2, ?3, ?4, "
                     "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM tags WHERE user_id = ?1), "
                     "?5, ?5)");
    insert.bind(1, write.userId()).bind(2, id).bind(3, name.toStdString()).bind(4, color)
        .bind(5, write.now()).run();
    write.changed("tags", id);
}

const RouteError tagNotFound{404, "Tag not found"};

void listTags(const Call &call)
{
    // listTagsJson already takes the database and user id that replyRead passes, so it serves as
    // the callback itself.
    call.replyRead(listTagsJson);
}

void listAssociations(const Call &call)
{
    call.replyRead(listAssociationsJson);
}

// A replay under the same client id (a new Idempotency-Key for the same tag) answers 200 with
// the stored tag and adds nothing.
void createTag(const Call &call)
{
    const RequestBody body = call.body();
    const std::string id = body.uuid("id").value_or(newId());
    const QString name = tagNameOf(body);
    const std::optional<std::string> color = body.text("color");
    refuseBadColor(color);
    // The callback captures this by reference and lowers it to 200 when the tag exists, so it may
    // be read only after call.write has returned.
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        // Has to come before the name test: a replayed request would otherwise find its own tag's
        // name taken and get 409. The stored tag is returned as it is, even if the name or colour
        // sent now differs.
        if (std::optional<Json> existing = findTagJson(database, call.userId, id)) {
            status = 200;
            return std::move(*existing);
        }
        if (nameTaken(database, call.userId, name))
            throw RouteError{409, "A tag with that name already exists."};
        insertTag(write, id, name, color);
        return *findTagJson(database, call.userId, id);
    });
    call.reply(reply, status);
}

// "color": null clears the colour, an absent "color" keeps it.
void updateTag(const Call &call)
{
    const std::string id = call.pathUuid("Tag not found");
    const RequestBody body = call.body();
    const QString name = tagNameOf(body);
    const TextUpdate color = body.textUpdate("color");
    refuseBadColor(color.value);
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireOwned(write, "tag", id, tagNotFound);
        if (nameTaken(database, call.userId, name, id))
            throw RouteError{409, "A tag with that name already exists."};
        // Two statements, because an absent colour must leave the column out while a null one must
        // write NULL.
        Statement update(database, color.given
                                       ? "UPDATE tags SET name = ?1, updated_at = ?2, color = ?5 "
                                         "WHERE user_id = ?3 AND id = ?4"
                                       : "UPDATE tags SET name = ?1, updated_at = ?2 "
                                         "WHERE user_id = ?3 AND id = ?4");
        update.bind(1, name.toStdString()).bind(2, write.now()).bind(3, call.userId).bind(4, id);
        // The shorter statement has no ?5, so binding it there would be an error.
        if (color.given)
            update.bind(5, color.value);
        update.run();
        write.changed("tags", id);
        return *findTagJson(database, call.userId, id);
    });
    call.reply(reply);
}

void removeTagRows(Database &database, const std::string &userId, const std::string &id)
{
    // Associations go first, so that none is left naming a tag that is gone. The caller reports
    // the removal to its WriteScope.
    Statement links(database, "DELETE FROM entity_tags WHERE user_id = ? AND tag_id = ?");
    links.bind(1, userId).bind(2, id).run();
    Statement tag(database, "DELETE FROM tags WHERE user_id = ? AND id = ?");
    tag.bind(1, userId).bind(2, id).run();
}

void deleteTag(const Call &call)
{
    const std::string id = call.pathUuid("Tag not found");
    call.write([&](WriteScope &write) {
        requireOwned(write, "tag", id, tagNotFound);
        removeTagRows(write.database(), call.userId, id);
        write.removed("tags", id);
    });
    call.replyEmpty();
}

// Every item of the sources takes the target instead, at the source's place in its list; an
// item that already has the target just loses the source.
void mergeTags(const Call &call)
{
    const std::string targetId = call.pathUuid("Tag not found");
    // The target is left out because merging it into itself would delete it: each of its
    // associations would count as its own duplicate, and removeTagRows would then drop the tag.
    // Repeats are left out so that tags_merged counts each source once.
    std::vector<std::string> sources;
    for (std::string &id : call.body().uuidList("source_tag_ids"))
        if (id != targetId && std::find(sources.begin(), sources.end(), id) == sources.end())
            sources.push_back(std::move(id));
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireOwned(write, "tag", targetId, tagNotFound);
        // All sources are checked before the first one is touched.
        for (const std::string &source : sources)
            requireOwned(write, "tag", source,
                         RouteError{400, "source_tag_ids names a tag that does not exist."});
        std::int64_t moved = 0;
        for (const std::string &source : sources) {
            // Runs before the move, which would otherwise leave an item with the target twice. If
            // item A has both tags and item B only the source, A's source row is deleted, B's row
            // is moved, and links_moved grows by 1. Sources are handled one after another, so for
            // an item with two of them the first is moved and the second is then a duplicate.
            Statement duplicates(database,
                                 "DELETE FROM entity_tags WHERE user_id = ?1 AND tag_id = ?2 AND EXISTS "
                                 "(SELECT 1 FROM entity_tags t WHERE t.user_id = ?1 AND t.tag_id = ?3 "
                                 "AND t.entity_type = entity_tags.entity_type "
                                 "AND t.entity_id = entity_tags.entity_id)");
            duplicates.bind(1, call.userId).bind(2, source).bind(3, targetId).run();
            Statement move(database,
                           "UPDATE entity_tags SET tag_id = ?3 WHERE user_id = ?1 AND tag_id = ?2");
            move.bind(1, call.userId).bind(2, source).bind(3, targetId).run();
            // Read straight after the move, because removeTagRows runs deletes of its own.
            moved += database.changes();
            removeTagRows(database, call.userId, source);
            write.removed("tags", source);
        }
        // Reported even when no source is left after filtering; the reply then holds the tag with
        // both counts 0.
        write.changed("tags", targetId);
        return Json{{"tag", *findTagJson(database, call.userId, targetId)},
                    {"links_moved", moved},
                    {"tags_merged", static_cast<std::int64_t>(sources.size())}};
    });
    call.reply(reply);
}

// The named tags take their positions in the list; the others follow in the order they had.
void reorderTags(const Call &call)
{
    std::vector<std::string> order;
    for (std::string &id : call.body().uuidList("tag_ids"))
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(std::move(id));
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        for (const std::string &id : order)
            requireOwned(write, "tag", id, RouteError{400, "tag_ids names a tag that does not exist."});
        // Read to the end before the updates below start changing sort_order, the column it sorts
        // by.
        Statement rest(database, "SELECT id FROM tags WHERE user_id = ? "
                                 "ORDER BY sort_order, created_at, id");
        rest.bind(1, call.userId);
        while (rest.step()) {
            std::string id = rest.text(0);
            if (std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(std::move(id));
        }
        // The last condition skips tags already in place, which keep their updated_at and are not
        // reported. With A, B, C at 0, 1, 2 and the list [B], B gets 0, A gets 1, and C stays
        // untouched at 2.
        Statement update(database, "UPDATE tags SET sort_order = ?1, updated_at = ?2 "
                                   "WHERE user_id = ?3 AND id = ?4 AND sort_order <> ?1");
        for (std::size_t position = 0; position < order.size(); ++position) {
            // The one statement is run again for each position, so it is reset before new values
            // are bound.
            update.reset();
            update.bind(1, static_cast<std::int64_t>(position)).bind(2, write.now())
                .bind(3, call.userId).bind(4, order[position]).run();
            if (database.changes() > 0)
                write.changed("tags", order[position]);
        }
    });
    call.replyEmpty();
}

void tagContents(const Call &call)
{
    const std::string id = call.pathUuid("Tag not found");
    call.replyRead([&](Database &database, const std::string &userId) {
        // Finds the name for the reply and serves as the ownership test: a tag of another user
        // yields no row and answers 404 like one that does not exist.
        Statement name(database, "SELECT name FROM tags WHERE user_id = ? AND id = ?");
        name.bind(1, userId).bind(2, id);
        if (!name.step())
            throw tagNotFound;
        return tagContentsJson(database, userId, id, name.text(0));
    });
}

// The item's tags become the given list (repeats dropped), in one transaction.
void setEntityTags(const Call &call)
{
    const std::string kind = call.request.matches[1];
    // The route takes any text as the kind, so it is checked here, before requireOwned and
    // replaceEntityTags use it.
    if (!taggableTable(kind))
        throw RouteError{400, "kind must be one of " + taggableKindList() + "."};
    const std::string entityId = call.pathUuid("Item not found", 2);
    // An empty list is allowed and takes all tags off the item.
    std::vector<std::string> tagIds;
    for (std::string &tagId : call.body().uuidList("tag_ids"))
        if (std::find(tagIds.begin(), tagIds.end(), tagId) == tagIds.end())
            tagIds.push_back(std::move(tagId));
    call.write([&](WriteScope &write) {
        Database &database = write.database();
        // replaceEntityTags leaves these checks to its caller, so the item and every tag are
        // checked before it runs.
        requireOwned(write, kind, entityId, RouteError{404, "Item not found"});
        for (const std::string &tagId : tagIds)
            requireOwned(write, "tag", tagId,
                         RouteError{400, "tag_ids names a tag that does not exist."});
        // Every tag that gains or loses the item has new counts.
        const std::set<std::string> touched =
            replaceEntityTags(database, call.userId, kind, entityId, tagIds);
        for (const std::string &tagId : touched)
            write.changed("tags", tagId);
    });
    call.replyEmpty();
}

} // namespace

void makeTagsNamed(WriteScope &write, const std::vector<std::string> &names)
{
    // Names are handled in turn, so in "Home", "#home" the second finds the tag just made for the
    // first and adds nothing. A bad name may be met after earlier ones were inserted; the caller
    // has to let the refusal end its write.
    for (const std::string &given : names) {
        const QString name = QString::fromStdString(normalisedTagName(given));
        if (name.isEmpty())
            refuseField("tag_names", "must not hold an empty name.");
        if (name.size() > maximumTagNameLength)
            refuseField("tag_names", "holds a name that is too long.");
        if (!nameTaken(write.database(), write.userId(), name))
            insertTag(write, newId(), name, std::nullopt);
    }
}

void registerTagRoutes(RouteTable &routes)
{
    // Handlers read captures by number, so the groups' order matters: setEntityTags takes the kind
    // from the first and the item from the second. `[^/]+` keeps a capture within one path
    // segment, so no two patterns of the same method match the same path.
    routes.get("/tags", listTags);
    routes.post("/tags", createTag);
    routes.get("/tags/associations", listAssociations);
    routes.post("/tags/reorder", reorderTags);
    routes.put(R"(/tags/([^/]+))", updateTag);
    routes.remove(R"(/tags/([^/]+))", deleteTag);
    routes.post(R"(/tags/([^/]+)/merge)", mergeTags);
    routes.put(R"(/tags/([^/]+)/([^/]+))", setEntityTags);
    routes.get(R"(/search/tag-contents/([^/]+))", tagContents);
}

} // namespace server
