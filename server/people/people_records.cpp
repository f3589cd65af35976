/*
 * Reads organizations and people from the database and turns the rows into JSON, one record at a
 * time or a whole list as text. Each read appends its own condition to a shared SELECT, and a
 * column table then picks values out of the row by position. Every query takes the user's id: all
 * but idTakenElsewhere look at that user's rows, while that one looks at everybody else's.
 */
#include "server/people/people_records.h"

#include "server/store/database.h"
#include "server/store/record_rows.h"
#include "server/store/record_values.h"

#include <span>

namespace server {

namespace {

// The numbers in organizationColumns are positions in this list, so a column put in the middle
// shifts those after it and both must change together. The trailing space lets a WHERE follow
// directly.
constexpr const char *organizationSelect =
    "SELECT id, name, domain, logo_url, color, icon, notes, parent_organization_id, created_at, "
    "updated_at, archived_at, version FROM organizations ";

constexpr RecordColumn organizationColumns[] = {
    {"id", RecordColumn::RequiredText, 0},
    {"name", RecordColumn::RequiredText, 1},
    {"domain", RecordColumn::Text, 2},
    {"logo_url", RecordColumn::Text, 3},
    {"color", RecordColumn::Text, 4},
    {"icon", RecordColumn::Text, 5},
    {"notes", RecordColumn::Text, 6},
    {"parent_organization_id", RecordColumn::Text, 7},
    {"created_at", RecordColumn::Time, 8},
    {"updated_at", RecordColumn::Time, 9},
    {"archived_at", RecordColumn::Time, 10},
    {"version", RecordColumn::Integer, 11},
};

// The organization's name is joined only while it is not deleted: a person of a deleted
// organization reads as belonging to none until it comes back.
constexpr const char *personSelect =
    "SELECT p.id, p.name, p.email, p.phone, p.avatar_url, p.organization_id, o.name, p.role, "
    "p.notes, p.created_at, p.updated_at, p.archived_at, p.version FROM people p "
    "LEFT JOIN organizations o ON o.user_id = p.user_id AND o.id = p.organization_id "
    "AND o.deleted_at IS NULL ";

// A person as the lists and its own read give it, and as a write answers it: without the name.
constexpr RecordColumn listedPersonColumns[] = {
    {"id", RecordColumn::RequiredText, 0},
    {"name", RecordColumn::RequiredText, 1},
    {"email", RecordColumn::Text, 2},
    {"phone", RecordColumn::Text, 3},
    {"avatar_url", RecordColumn::Text, 4},
    {"organization_id", RecordColumn::Text, 5},
    {"organization_name", RecordColumn::Text, 6},
    {"role", RecordColumn::Text, 7},
    {"notes", RecordColumn::Text, 8},
    {"created_at", RecordColumn::Time, 9},
    {"updated_at", RecordColumn::Time, 10},
    {"archived_at", RecordColumn::Time, 11},
    {"version", RecordColumn::Integer, 12},
};
// Position 6, the joined organization name, is skipped on purpose: both person shapes read the
// same personSelect, so the later numbers must stay as they are there.
constexpr RecordColumn writtenPersonColumns[] = {
    {"id", RecordColumn::RequiredText, 0},
    {"name", RecordColumn::RequiredText, 1},
    {"email", RecordColumn::Text, 2},
    {"phone", RecordColumn::Text, 3},
    {"avatar_url", RecordColumn::Text, 4},
    {"organization_id", RecordColumn::Text, 5},
    {"role", RecordColumn::Text, 7},
    {"notes", RecordColumn::Text, 8},
    {"created_at", RecordColumn::Time, 9},
    {"updated_at", RecordColumn::Time, 10},
    {"archived_at", RecordColumn::Time, 11},
    {"version", RecordColumn::Integer, 12},
};

} // namespace

// A table name cannot be bound as a parameter, so callers splice this into their SQL; it can only
// be one of two literals.
std::string_view tableName(PeopleTable table)
{
    return table == PeopleTable::organizations ? "organizations" : "people";
}

std::optional<Json> findOrganizationJson(Database &database, const std::string &userId, const std::string &id)
{
    Statement query(database, std::string(organizationSelect)
                                  + "WHERE user_id = ? AND id = ? AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return recordJson(query, organizationColumns);
}

std::optional<Json> findPersonJson(Database &database, const std::string &userId, const std::string &id,
                                   bool withOrganizationName)
{
    // The p. prefixes are needed: the joined organizations table has user_id, id and deleted_at
    // too, and bare names would be ambiguous.
    Statement query(database, std::string(personSelect)
                                  + "WHERE p.user_id = ? AND p.id = ? AND p.deleted_at IS NULL");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    // The two tables differ in length, 13 entries against 12, so both are turned into spans to
    // give the conditional one type.
    return recordJson(query, withOrganizationName ? std::span<const RecordColumn>(listedPersonColumns)
                                                  : std::span<const RecordColumn>(writtenPersonColumns));
}

std::string listOrganizationsText(Database &database, const std::string &userId, bool includeArchived)
{
    // Rows created at the same moment are ordered by id, which keeps the list the same from one
    // read to the next.
    Statement query(database, std::string(organizationSelect) + "WHERE user_id = ? AND deleted_at IS NULL"
                                  + (includeArchived ? "" : " AND archived_at IS NULL")
                                  + " ORDER BY created_at DESC, id DESC");
    query.bind(1, userId);
    return listText("organizations", query, organizationColumns);
}

std::string listPeopleText(Database &database, const std::string &userId, bool includeArchived)
{
    Statement query(database, std::string(personSelect) + "WHERE p.user_id = ? AND p.deleted_at IS NULL"
                                  + (includeArchived ? "" : " AND p.archived_at IS NULL")
                                  + " ORDER BY p.created_at DESC, p.id DESC");
    query.bind(1, userId);
    return listText("people", query, listedPersonColumns);
}

// Together with the find functions this tells three cases apart for one user's id: a live row, a
// deleted row, or no row at all.
bool hasDeleted(Database &database, PeopleTable table, const std::string &userId, const std::string &id)
{
    Statement query(database, "SELECT 1 FROM " + std::string(tableName(table))
                                  + " WHERE user_id = ? AND id = ? AND deleted_at IS NOT NULL");
    query.bind(1, userId).bind(2, id);
    return query.step();
}

bool idTakenElsewhere(Database &database, PeopleTable table, const std::string &userId, const std::string &id)
{
    // There is no deleted_at condition: another user's deleted row still holds its id, since it
    // may be revived under it.
    Statement query(database, "SELECT 1 FROM " + std::string(tableName(table)) + " WHERE id = ? AND user_id <> ?");
    query.bind(1, id).bind(2, userId);
    return query.step();
}

std::optional<std::string> parentOrganizationOf(Database &database, const std::string &userId,
                                                const std::string &id)
{
    Statement query(database, "SELECT parent_organization_id FROM organizations WHERE user_id = ? AND id = ? "
                              "AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, id);
    // No row gives none, so a walk up the chain ends at a deleted organization or another user's
    // just as it does at the top.
    return query.step() ? query.optionalText(0) : std::nullopt;
}

std::vector<std::string> peopleOfOrganization(Database &database, const std::string &userId,
                                              const std::string &organizationId)
{
    // All ids are collected before returning, so the caller can go on to write without this query
    // still being stepped through.
    Statement query(database, "SELECT id FROM people WHERE user_id = ? AND organization_id = ? "
                              "AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, organizationId);
    std::vector<std::string> ids;
    while (query.step())
        ids.push_back(query.text(0));
    return ids;
}

} // namespace server
