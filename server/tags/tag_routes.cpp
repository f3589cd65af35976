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

constexpr qsizetype maximumTagNameLength = 100;

bool isHexColor(const std::string &text)
{
    return text.size() == 7 && text[0] == '#'
           && std::all_of(text.begin() + 1, text.end(),
                          [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The caller's tag whose name equals `name` when case is ignored.
bool nameTaken(Database &database, const std::string &userId, const QString &name)
{
    const QString wanted = name.toLower();
    Statement query(database, "SELECT name FROM tags WHERE user_id = ?");
    query.bind(1, userId);
    while (query.step())
        if (QString::fromStdString(query.text(0)).toLower() == wanted)
            return true;
    return false;
}

void listTags(const Call &call)
{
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
    const QString name = QString::fromStdString(normalisedTagName(body.requiredText("name")));
    if (name.isEmpty())
        refuseField("name", "must not be empty.");
    if (name.size() > maximumTagNameLength)
        refuseField("name", "is too long.");
    const std::optional<std::string> color = body.text("color");
    if (color && !isHexColor(*color))
        refuseField("color", "must look like \"#RRGGBB\".");
    int status = 201;
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        if (std::optional<Json> existing = findTagJson(database, call.userId, id)) {
            status = 200;
            return std::move(*existing);
        }
        if (nameTaken(database, call.userId, name))
            throw RouteError{409, "A tag with that name already exists."};
        Statement insert(database,
                         "INSERT INTO tags (user_id, id, name, color, sort_order, created_at, "
                         "updated_at) VALUES (?1, ?2, ?3, ?4, "
                         "(SELECT COALESCE(MAX(sort_order) + 1, 0) FROM tags WHERE user_id = ?1), "
                         "?5, ?5)");
        insert.bind(1, call.userId).bind(2, id).bind(3, name.toStdString()).bind(4, color)
            .bind(5, write.now()).run();
        write.changed("tags", id);
        return *findTagJson(database, call.userId, id);
    });
    call.reply(reply, status);
}

// The item's tags become the given list (repeats dropped), in one transaction.
void setEntityTags(const Call &call)
{
    const std::string kind = call.request.matches[1];
    if (!taggableTable(kind))
        throw RouteError{400, "kind must be one of " + taggableKindList() + "."};
    const std::string entityId = call.pathUuid("Item not found", 2);
    std::vector<std::string> tagIds;
    for (std::string &tagId : call.body().uuidList("tag_ids"))
        if (std::find(tagIds.begin(), tagIds.end(), tagId) == tagIds.end())
            tagIds.push_back(std::move(tagId));
    call.write([&](WriteScope &write) {
        Database &database = write.database();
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

void registerTagRoutes(RouteTable &routes)
{
    routes.get("/tags", listTags);
    routes.post("/tags", createTag);
    routes.get("/tags/associations", listAssociations);
    routes.put(R"(/tags/([^/]+)/([^/]+))", setEntityTags);
}

} // namespace server
