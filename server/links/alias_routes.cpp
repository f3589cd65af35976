/*
 * Lists, adds and removes the aliases of a person or an organization. The handlers take the owner
 * from the path with pathOwner and check it with requireOwned before they touch an alias row.
 * Aliases added here have the source "manual"; "derived" ones are listed too but cannot be
 * removed. A write is reported as a change of the owner, not of the alias.
 */
#include "server/links/alias_routes.h"

#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <QString>

namespace server {

namespace {

// Compared with QString::size(), which counts UTF-16 units, so an emoji outside the basic plane
// takes two of the 60.
constexpr qsizetype kMostCharacters = 60;

struct AliasOwner final {
    std::string kind;
    std::string id;
};

// Group 1 of the route's pattern is the kind and group 2 the owner's id. The check leaves two
// possible kinds, which ownerKey relies on when it takes whatever is not "person" for an
// organization.
AliasOwner pathOwner(const Call &call)
{
    const std::string kind = call.request.matches[1].str();
    if (kind != "person" && kind != "organization")
        refuseField("entity_type", "must be person or organization.");
    return {kind, call.pathUuid("Not found", 2)};
}

const char *const kAliasSelect = "SELECT id, entity_type, entity_id, alias, source FROM entity_aliases ";

// Reads by position, so the indexes must follow the column order of kAliasSelect.
Json aliasJson(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"entity_type", row.text(1)},
                {"entity_id", row.text(2)},
                {"alias", row.text(3)},
                {"source", row.text(4)}};
}

// The owner's search row holds its aliases.
std::string_view ownerKey(const AliasOwner &owner)
{
    return owner.kind == "person" ? "people" : "organizations";
}

void listAliases(const Call &call)
{
    const AliasOwner owner = pathOwner(call);
    call.replyRead([&](Database &database, const std::string &userId) {
        // requireOwned is given a WriteScope here too, so one is built over the read's database
        // for the check; this handler writes nothing through it.
        const WriteScope read(database, userId, nowMilliseconds());
        requireOwned(read, owner.kind, owner.id, RouteError{404, "Not found"});
        Statement query(database, std::string(kAliasSelect) + "WHERE user_id = ? AND entity_type = ? AND "
                                                         "entity_id = ? ORDER BY created_at, id");
        query.bind(1, userId).bind(2, owner.kind).bind(3, owner.id);
        Json list = Json::array();
        while (query.step())
            list.push_back(aliasJson(query));
        return list;
    });
}

void addAlias(const Call &call)
{
    const AliasOwner owner = pathOwner(call);
    // Trimmed before the length test, so blanks alone are refused and outer spaces do not count
    // toward the limit.
    const QString text = QString::fromStdString(call.body().requiredText("alias")).trimmed();
    if (text.isEmpty() || text.size() > kMostCharacters)
        refuseField("alias", "must be 1 to 60 characters.");
    const std::string alias = text.toStdString();
    const Json reply = call.write([&](WriteScope &write) {
        Database &database = write.database();
        requireOwned(write, owner.kind, owner.id, RouteError{404, "Not found"});
        // Compared in Qt without regard to case, which covers letters beyond ASCII: "Ärger" meets
        // "ärger". The source is not part of the condition, so a derived alias also blocks a
        // manual one with the same text.
        Statement existing(database, "SELECT alias FROM entity_aliases WHERE user_id = ? AND entity_type = ? "
                                     "AND entity_id = ?");
        existing.bind(1, write.userId()).bind(2, owner.kind).bind(3, owner.id);
        while (existing.step())
            if (QString::fromStdString(existing.text(0)).compare(text, Qt::CaseInsensitive) == 0)
                throw RouteError{409, "\"" + alias + "\" is already listed."};
        const std::string id = newId();
        Statement insert(database, "INSERT INTO entity_aliases (user_id, id, entity_type, entity_id, alias, "
                                   "source, created_at) VALUES (?, ?, ?, ?, ?, 'manual', ?)");
        insert.bind(1, write.userId()).bind(2, id).bind(3, owner.kind).bind(4, owner.id).bind(5, alias)
            .bind(6, write.now()).run();
        write.changed(ownerKey(owner), owner.id);
        // Read back through kAliasSelect, so the reply has the same form as an item of the list.
        Statement created(database, std::string(kAliasSelect) + "WHERE user_id = ? AND id = ?");
        created.bind(1, write.userId()).bind(2, id);
        created.step();
        return aliasJson(created);
    });
    call.reply(reply, 201);
}

void removeAlias(const Call &call)
{
    const AliasOwner owner = pathOwner(call);
    const std::string id = call.pathUuid("Not found", 3);
    call.write([&](WriteScope &write) {
        requireOwned(write, owner.kind, owner.id, RouteError{404, "Not found"});
        // The query ties the alias to the owner in the path, so the id of another owner's alias
        // gives 404. The DELETE below can then go by user and alias id alone.
        Statement query(write.database(), "SELECT source FROM entity_aliases WHERE user_id = ? AND "
                                          "entity_type = ? AND entity_id = ? AND id = ?");
        query.bind(1, write.userId()).bind(2, owner.kind).bind(3, owner.id).bind(4, id);
        if (!query.step())
            throw RouteError{404, "Not found"};
        if (query.text(0) == "derived")
            throw RouteError{400, "An alias found in your notes cannot be removed."};
        Statement remove(write.database(), "DELETE FROM entity_aliases WHERE user_id = ? AND id = ?");
        remove.bind(1, write.userId()).bind(2, id).run();
        write.changed(ownerKey(owner), owner.id);
    });
    call.replyEmpty();
}

} // namespace

void registerAliasRoutes(RouteTable &routes)
{
    // Groups are numbered from 1 in the order they stand: kind, owner id, alias id. pathOwner and
    // removeAlias use these numbers, so a group added in front would shift them.
    routes.get(R"(/aliases/([^/]+)/([^/]+))", listAliases);
    routes.post(R"(/aliases/([^/]+)/([^/]+))", addAlias);
    routes.remove(R"(/aliases/([^/]+)/([^/]+)/([^/]+))", removeAlias);
}

} // namespace server
