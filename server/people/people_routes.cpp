/*
 * Serves the routes for organizations and people with one set of handlers, told apart by a
 * PeopleKind that names the table, the writable columns and the messages. A create or update first
 * turns the body into a list of checked column writes, then opens a write, looks the record up,
 * checks its references, applies the columns and logs the change. After a create, each write ends
 * in recordWritten, which moves the version on. Changes to an organization that alter the name its
 * people show are logged for those people as well.
 */
#include "server/people/people_routes.h"

#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/links/link_upkeep.h"
#include "server/people/people_records.h"
#include "server/store/record_values.h"

#include <httplib.h>

#include <QString>

#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace server {

namespace {

// Compared with QString::size(), which counts UTF-16 units: a character outside the basic plane
// counts as two, so 100 such emoji already fill the limit.
constexpr qsizetype maximumNameLength = 200;
constexpr const char *insideItselfMessage = "That organization is inside this one.";

// A text column a create or an update sets; names are this program's own, never input.
struct TextColumn final {
    std::string_view key; // the body's key and the column's name
    // Picks the reader in columnWrites. Organization also marks the column that requireReferences
    // looks up and checks.
    enum Kind { Name, Text, Color, Icon, Organization } kind;
};

// Holds a single Organization entry, as personBody does. writeOf returns the first match, so a
// second reference column would go in unchecked.
constexpr TextColumn organizationBody[] = {
    {"name", TextColumn::Name},        {"domain", TextColumn::Text}, {"logo_url", TextColumn::Text},
    {"color", TextColumn::Color},      {"icon", TextColumn::Icon},   {"notes", TextColumn::Text},
    {"parent_organization_id", TextColumn::Organization},
};

constexpr TextColumn personBody[] = {
    {"name", TextColumn::Name},  {"email", TextColumn::Text},
    {"phone", TextColumn::Text}, {"avatar_url", TextColumn::Text},
    {"organization_id", TextColumn::Organization}, {"role", TextColumn::Text},
    {"notes", TextColumn::Text},
};

// What differs between the two kinds of record.
struct PeopleKind final {
    PeopleTable table;
    std::string_view kind;      // as ownership and links name it
    std::string_view changeKey; // what its writes log
    std::span<const TextColumn> columns;
    const char *conflictMessage;
};

// The handlers keep a reference to these two objects long after registration, so they must live as
// long as the routes do; at namespace scope they last for the whole program.
constexpr PeopleKind organizationKind{PeopleTable::organizations, "organization", "organizations",
                                      organizationBody,
                                      "This organization was changed elsewhere. Reload it and try again."};
constexpr PeopleKind personKind{PeopleTable::people, "person", "people", personBody,
                                "This person was changed elsewhere. Reload them and try again."};

bool isOrganization(const PeopleKind &kind)
{
    return kind.table == PeopleTable::organizations;
}

// The record as a write answers it: a person without the organization's name.
std::optional<Json> findRecord(Database &database, const PeopleKind &kind, const std::string &userId,
                               const std::string &id)
{
    return isOrganization(kind) ? findOrganizationJson(database, userId, id)
                                : findPersonJson(database, userId, id, false);
}

// Throws 404 for an id that is unknown, deleted or another user's, without telling these apart.
// Inside a write it runs before the first statement that changes anything.
Json requireRecord(Database &database, const PeopleKind &kind, const std::string &userId, const std::string &id)
{
    std::optional<Json> record = findRecord(database, kind, userId, id);
    if (!record)
        throw RouteError{404, "Not found"};
    // The move is written out because the result is the optional's content, not a local variable,
    // and would otherwise be copied.
    return std::move(*record);
}

// ---- reading bodies ----

struct ColumnWrite final {
    const TextColumn *column;
    std::optional<std::string> value; // none clears
};

// A trimmed name of 1 to 200 characters.
std::string checkedName(const Json &value)
{
    // A value read as none becomes an empty string and is refused below, so a name can be changed
    // but never cleared.
    const std::optional<std::string> text = textValue(value, "name");
    const QString trimmed = QString::fromStdString(text.value_or(std::string())).trimmed();
    if (trimmed.isEmpty())
        refuseField("name", "must not be empty.");
    // Measured after trimming, so 200 letters with spaces around them still pass.
    if (trimmed.size() > maximumNameLength)
        refuseField("name", "is too long.");
    return trimmed.toStdString();
}

// The body's columns in table order, each read and checked; a create reads every column (a
// missing one as null), an update only those present.
std::vector<ColumnWrite> columnWrites(const RequestBody &body, const PeopleKind &kind, bool everyKey)
{
    std::vector<ColumnWrite> writes;
    for (const TextColumn &column : kind.columns) {
        const Json *value = body.find(column.key);
        // An update that sends only notes yields one write and leaves the other columns alone; a
        // create yields seven for either kind, whatever the body holds.
        if (!value && !everyKey)
            continue;
        const Json &given = value ? *value : body.value(column.key);
        switch (column.kind) {
        case TextColumn::Name:
            writes.push_back({&column, checkedName(given)});
            break;
        case TextColumn::Color:
            // The colour and icon readers take the whole body instead of the value found above;
            // only the value part of their result is stored.
            writes.push_back({&column, readColor(body).value});
            break;
        case TextColumn::Icon:
            writes.push_back({&column, readIcon(body).value});
            break;
        case TextColumn::Organization:
            writes.push_back({&column, uuidValue(given, column.key)});
            break;
        case TextColumn::Text:
            writes.push_back({&column, textValue(given, column.key)});
            break;
        }
    }
    return writes;
}

// The result points into the given vector and is valid only while that stays unchanged; null means
// the body does not touch such a column.
const ColumnWrite *writeOf(const std::vector<ColumnWrite> &writes, TextColumn::Kind kind)
{
    for (const ColumnWrite &write : writes)
        if (write.column->kind == kind)
            return &write;
    return nullptr;
}

// ---- checks inside a write ----

// A parent must be an organization of the caller's outside the organization's own subtree,
// archived ones included: walking up from the parent must never reach the organization.
void requireParent(WriteScope &write, const std::string &organizationId, const std::string &parentId)
{
    // Ownership comes first, so an unknown parent is answered as a bad reference before any walk
    // begins.
    requireOwned(write, "organization", parentId,
                 unknownReference("parent_organization_id", "organization"));
    // With A under B, giving B the parent A walks from A to B and is refused with 422; naming
    // itself as parent is caught on the first step. The set ends the walk if the stored chain ever
    // loops without passing through this organization.
    std::set<std::string> seen;
    for (std::optional<std::string> at = parentId; at && seen.insert(*at).second;
         at = parentOrganizationOf(write.database(), write.userId(), *at))
        if (*at == organizationId)
            throw RouteError{422, insideItselfMessage};
}

void requireReferences(WriteScope &write, const PeopleKind &kind, const std::string &id,
                       const std::vector<ColumnWrite> &writes)
{
    const ColumnWrite *reference = writeOf(writes, TextColumn::Organization);
    // A reference the body leaves out and one it clears both point at nothing, so there is nothing
    // to check.
    if (!reference || !reference->value)
        return;
    if (isOrganization(kind))
        requireParent(write, id, *reference->value);
    else
        requireOwned(write, "organization", *reference->value,
                     unknownReference("organization_id", "organization"));
}

// Writes the columns only; version, updated_at and the change log are left to the caller. Keys go
// into the SQL as text because they come from the constant column tables, while the values are
// bound.
void applyColumns(WriteScope &write, const PeopleKind &kind, const std::string &id,
                  const std::vector<ColumnWrite> &writes)
{
    // Without this, an update that names no column would build a SET with nothing after it, which
    // is not valid SQL.
    if (writes.empty())
        return;
    std::string assignments;
    for (const ColumnWrite &entry : writes)
        assignments += std::string(assignments.empty() ? "" : ", ") + std::string(entry.column->key) + " = ?";
    Statement update(write.database(), "UPDATE " + std::string(tableName(kind.table)) + " SET " + assignments
                                           + " WHERE user_id = ? AND id = ?");
    // Values are bound in the order their assignments were written. For name and notes the text is
    // "name = ?, notes = ?", so the values take 1 and 2, the user 3 and the id 4.
    int index = 1;
    for (const ColumnWrite &entry : writes)
        update.bind(index++, entry.value);
    update.bind(index, write.userId()).bind(index + 1, id).run();
}

// The people of an organization read its name (or none) in every list and search row: a write
// that changes what they read is theirs too.
void organizationShownByItsPeople(WriteScope &write, const std::string &organizationId)
{
    // Only logs the change: the people's own rows, and so their versions, stay untouched.
    for (const std::string &personId : peopleOfOrganization(write.database(), write.userId(), organizationId))
        write.changed("people", personId);
}

// Every write of a record after its create: one version further, stamped and logged for sync.
Json recordWritten(WriteScope &write, const PeopleKind &kind, const std::string &id, bool removed = false)
{
    // The database does the increment, so the new version always builds on the stored one and not
    // on a copy read earlier.
    Statement update(write.database(), "UPDATE " + std::string(tableName(kind.table))
                                           + " SET version = version + 1, updated_at = ? WHERE user_id = ? "
                                             "AND id = ?");
    update.bind(1, write.now()).bind(2, write.userId()).bind(3, id).run();
    if (removed)
        write.removed(kind.changeKey, id);
    else
        write.changed(kind.changeKey, id);
    // After a delete the record is no longer found and the result is a JSON null, which the delete
    // route ignores.
    return findRecord(write.database(), kind, write.userId(), id).value_or(Json(nullptr));
}

// A revived organization whose parent went meanwhile, or whose chain now leads back to it, lets
// go of its parent.
void settleRevivedParent(WriteScope &write, const std::string &organizationId)
{
    Database &database = write.database();
    // Must run after deleted_at is cleared: parentOrganizationOf skips deleted rows, so called
    // earlier it would find no parent and leave a bad one in place.
    const std::optional<std::string> parent = parentOrganizationOf(database, write.userId(), organizationId);
    if (!parent)
        return;
    bool keep = owns(write, "organization", *parent);
    // Starting with the organization itself makes a chain that returns to it fail the insert. Say
    // B lies under C and A under B; while B is deleted, C can be moved under A, as the walk up
    // from A stops at B. On B's revival the walk goes C, A, B, and B is detached.
    std::set<std::string> seen{organizationId};
    for (std::optional<std::string> at = parent; keep && at; at = parentOrganizationOf(database, write.userId(), *at))
        keep = seen.insert(*at).second;
    if (keep)
        return;
    Statement detach(database, "UPDATE organizations SET parent_organization_id = NULL WHERE user_id = ? AND id = ?");
    detach.bind(1, write.userId()).bind(2, organizationId).run();
}

// ---- routes ----

bool includeArchived(const Call &call)
{
    // Only the exact text "true" counts; "1" or "TRUE" leaves archived records out.
    return call.request.has_param("include_archived")
           && call.request.get_param_value("include_archived") == "true";
}

// Thousands of people: written as text, never as a tree.
void listOrganizations(const Call &call)
{
    const bool archived = includeArchived(call);
    call.replyText(call.transaction(
        [&](Database &database) { return listOrganizationsText(database, call.userId, archived); }));
}

void listPeople(const Call &call)
{
    const bool archived = includeArchived(call);
    call.replyText(call.transaction([&](Database &database) { return listPeopleText(database, call.userId, archived); }));
}

// Does not use findRecord, because a single read gives a person with the organization's name, as
// the list does.
Handler getRoute(const PeopleKind &kind)
{
    return [&kind](const Call &call) {
        const std::string id = call.pathUuid();
        call.replyRead([&](Database &database, const std::string &userId) {
            std::optional<Json> record = isOrganization(kind) ? findOrganizationJson(database, userId, id)
                                                              : findPersonJson(database, userId, id, true);
            if (!record)
                throw RouteError{404, "Not found"};
            return std::move(*record);
        });
    };
}

// The same client id again is a replay (answered with the stored record) or, for a deleted one,
// the undo of its delete: it comes back as it was, with what pointed at it.
Handler createRoute(const PeopleKind &kind)
{
    return [&kind](const Call &call) {
        // Body and columns are read before the write begins, so even a replay must carry a body
        // that passes every check.
        const RequestBody body = call.body();
        // Without an id in the body each request gets a new one, so repeating it creates a second
        // record.
        const std::string id = body.uuid("id").value_or(newId());
        const std::vector<ColumnWrite> writes = columnWrites(body, kind, true);
        int status = 201;
        const Json reply = call.write([&](WriteScope &write) {
            Database &database = write.database();
            // A replay changes and logs nothing: the stored record is returned even where the body
            // now differs.
            if (std::optional<Json> existing = findRecord(database, kind, call.userId, id)) {
                status = 200;
                return std::move(*existing);
            }
            if (hasDeleted(database, kind.table, call.userId, id)) {
                status = 200;
                // Only the mark is cleared; the columns read from the body are not applied to a
                // revived record.
                Statement revive(database, "UPDATE " + std::string(tableName(kind.table))
                                               + " SET deleted_at = NULL WHERE user_id = ? AND id = ?");
                revive.bind(1, call.userId).bind(2, id).run();
                restoreMentionsOf(write, kind.changeKey, id);
                if (isOrganization(kind)) {
                    settleRevivedParent(write, id);
                    // personSelect joins only organizations that are not deleted, so from here on
                    // its people show the name again.
                    organizationShownByItsPeople(write, id);
                }
                return recordWritten(write, kind, id);
            }
            if (idTakenElsewhere(database, kind.table, call.userId, id))
                throw RouteError{409, "That id is already in use."};
            requireReferences(write, kind, id, writes);
            // ?3 is used twice, which gives both times the same stamp. The empty name only holds
            // the place until applyColumns writes the checked one in the same write.
            Statement insert(database, "INSERT INTO " + std::string(tableName(kind.table))
                                           + " (user_id, id, name, created_at, updated_at) VALUES (?1, ?2, '', ?3, ?3)");
            insert.bind(1, call.userId).bind(2, id).bind(3, write.now()).run();
            applyColumns(write, kind, id, writes);
            // Logged directly and not through recordWritten, so a new record keeps its initial
            // version.
            write.changed(kind.changeKey, id);
            return *findRecord(database, kind, call.userId, id);
        });
        call.reply(reply, status);
    };
}

// A stale expected_version is answered 409 with the record as it is now.
Handler updateRoute(const PeopleKind &kind)
{
    return [&kind](const Call &call) {
        const std::string id = call.pathUuid();
        const RequestBody body = call.body();
        const std::vector<ColumnWrite> writes = columnWrites(body, kind, false);
        // Without expected_version the comparison is skipped and the update applies to whatever is
        // stored.
        const std::optional<std::int64_t> expected = body.integer("expected_version");
        const bool clearParent = isOrganization(kind) && body.boolean("clear_parent_organization").value_or(false);
        // Carries a conflict out of the write. The lambda returns normally instead of throwing,
        // before anything has been changed, so that the 409 can include the stored record.
        std::optional<Json> current;
        const Json reply = call.write([&](WriteScope &write) {
            const Json before = requireRecord(write.database(), kind, call.userId, id);
            if (expected && *expected != before["version"].get<std::int64_t>()) {
                current = before;
                return Json(nullptr);
            }
            requireReferences(write, kind, id, writes);
            applyColumns(write, kind, id, writes);
            // Runs after the columns, so clearing wins if the body also sends a parent; that
            // parent must still pass the checks above.
            if (clearParent) {
                Statement detach(write.database(), "UPDATE organizations SET parent_organization_id = NULL "
                                                   "WHERE user_id = ? AND id = ?");
                detach.bind(1, call.userId).bind(2, id).run();
            }
            // Runs even when no column was sent, so an empty update also moves the version on.
            Json after = recordWritten(write, kind, id);
            // The name is the only field people show of their organization, so other changes need
            // no entry for them.
            if (isOrganization(kind) && after["name"] != before["name"])
                organizationShownByItsPeople(write, id);
            return after;
        });
        if (current) {
            call.reply(Json{{"message", kind.conflictMessage}, {std::string(kind.kind), std::move(*current)}}, 409);
            return;
        }
        call.reply(reply);
    };
}

// archive and unarchive: one statement over the record, answered with it.
Handler stateRoute(const PeopleKind &kind, const char *assignment)
{
    return [&kind, assignment](const Call &call) {
        const std::string id = call.pathUuid();
        call.reply(call.write([&](WriteScope &write) {
            (void)requireRecord(write.database(), kind, call.userId, id);
            // The parameters are numbered because the assignment may or may not use ?1: unarchive
            // does not, yet user and id stay at 2 and 3 and the same binds fit both.
            Statement update(write.database(), "UPDATE " + std::string(tableName(kind.table)) + " SET "
                                                   + assignment + " WHERE user_id = ?2 AND id = ?3");
            update.bind(1, write.now()).bind(2, call.userId).bind(3, id).run();
            // The organization's people are not logged here: the join ignores archived_at, so they
            // go on showing its name.
            return recordWritten(write, kind, id);
        }));
    };
}

// Soft: the record keeps its fields, and its tags, favourites, links and aliases stay where they
// are, out of every list until it comes back under its id. People keep their organization.
Handler deleteRoute(const PeopleKind &kind)
{
    return [&kind](const Call &call) {
        const std::string id = call.pathUuid();
        call.write([&](WriteScope &write) {
            (void)requireRecord(write.database(), kind, call.userId, id);
            // Deleting twice gives 404 the second time, since requireRecord no longer finds the
            // row.
            Statement remove(write.database(), "UPDATE " + std::string(tableName(kind.table))
                                                   + " SET deleted_at = ? WHERE user_id = ? AND id = ?");
            remove.bind(1, write.now()).bind(2, call.userId).bind(3, id).run();
            (void)recordWritten(write, kind, id, true);
            // Its people still hold the organization's id and are therefore found, but their name
            // for it now reads as none.
            if (isOrganization(kind))
                organizationShownByItsPeople(write, id);
        });
        call.replyEmpty();
    };
}

void registerKind(RouteTable &routes, const PeopleKind &kind, const std::string &path)
{
    // The group stops at a slash, so this pattern cannot also take in the archive and unarchive
    // paths.
    const std::string one = path + "/([^/]+)";
    routes.post(path, createRoute(kind));
    routes.get(one, getRoute(kind));
    routes.put(one, updateRoute(kind));
    routes.remove(one, deleteRoute(kind));
    // COALESCE keeps the first archive time when an archived record is archived again, though its
    // version still moves on.
    routes.post(one + "/archive", stateRoute(kind, "archived_at = COALESCE(archived_at, ?1)"));
    routes.post(one + "/unarchive", stateRoute(kind, "archived_at = NULL"));
}

} // namespace

void registerPeopleRoutes(RouteTable &routes)
{
    routes.get("/organizations", listOrganizations);
    routes.get("/people", listPeople);
    registerKind(routes, organizationKind, "/organizations");
    registerKind(routes, personKind, "/people");
}

} // namespace server
