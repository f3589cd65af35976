#include "server/people/people_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

namespace server {

namespace {

constexpr const char *organizationSelect =
    "SELECT id, name, domain, logo_url, color, icon, notes, parent_organization_id, created_at, "
    "updated_at, archived_at, version FROM organizations ";

Json organizationOf(const Statement &row)
{
    return Json{{"id", row.text(0)},
                {"name", row.text(1)},
                {"domain", textOrNull(row.optionalText(2))},
                {"logo_url", textOrNull(row.optionalText(3))},
                {"color", textOrNull(row.optionalText(4))},
                {"icon", textOrNull(row.optionalText(5))},
                {"notes", textOrNull(row.optionalText(6))},
                {"parent_organization_id", textOrNull(row.optionalText(7))},
                {"created_at", isoTimestamp(row.int64(8))},
                {"updated_at", isoTimestamp(row.int64(9))},
                {"archived_at", isoTimestampOrNull(row.optionalInt64(10))},
                {"version", row.int64(11)}};
}

// The organization's name is joined only while it is not deleted: a person of a deleted
// organization reads as belonging to none until it comes back.
constexpr const char *personSelect =
    "SELECT p.id, p.name, p.email, p.phone, p.avatar_url, p.organization_id, o.name, p.role, "
    "p.notes, p.created_at, p.updated_at, p.archived_at, p.version FROM people p "
    "LEFT JOIN organizations o ON o.user_id = p.user_id AND o.id = p.organization_id "
    "AND o.deleted_at IS NULL ";

Json personOf(const Statement &row, bool withOrganizationName)
{
    Json person{{"id", row.text(0)},
                {"name", row.text(1)},
                {"email", textOrNull(row.optionalText(2))},
                {"phone", textOrNull(row.optionalText(3))},
                {"avatar_url", textOrNull(row.optionalText(4))},
                {"organization_id", textOrNull(row.optionalText(5))}};
    if (withOrganizationName)
        person["organization_name"] = textOrNull(row.optionalText(6));
    person["role"] = textOrNull(row.optionalText(7));
    person["notes"] = textOrNull(row.optionalText(8));
    person["created_at"] = isoTimestamp(row.int64(9));
    person["updated_at"] = isoTimestamp(row.int64(10));
    person["archived_at"] = isoTimestampOrNull(row.optionalInt64(11));
    person["version"] = row.int64(12);
    return person;
}

} // namespace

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
    return organizationOf(query);
}

std::optional<Json> findPersonJson(Database &database, const std::string &userId, const std::string &id,
                                   bool withOrganizationName)
{
    Statement query(database, std::string(personSelect)
                                  + "WHERE p.user_id = ? AND p.id = ? AND p.deleted_at IS NULL");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return personOf(query, withOrganizationName);
}

Json listOrganizationsJson(Database &database, const std::string &userId, bool includeArchived)
{
    Statement query(database, std::string(organizationSelect) + "WHERE user_id = ? AND deleted_at IS NULL"
                                  + (includeArchived ? "" : " AND archived_at IS NULL")
                                  + " ORDER BY created_at DESC, id DESC");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(organizationOf(query));
    return list;
}

Json listPeopleJson(Database &database, const std::string &userId, bool includeArchived)
{
    Statement query(database, std::string(personSelect) + "WHERE p.user_id = ? AND p.deleted_at IS NULL"
                                  + (includeArchived ? "" : " AND p.archived_at IS NULL")
                                  + " ORDER BY p.created_at DESC, p.id DESC");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(personOf(query, true));
    return list;
}

bool hasDeleted(Database &database, PeopleTable table, const std::string &userId, const std::string &id)
{
    Statement query(database, "SELECT 1 FROM " + std::string(tableName(table))
                                  + " WHERE user_id = ? AND id = ? AND deleted_at IS NOT NULL");
    query.bind(1, userId).bind(2, id);
    return query.step();
}

bool idTakenElsewhere(Database &database, PeopleTable table, const std::string &userId, const std::string &id)
{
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
    return query.step() ? query.optionalText(0) : std::nullopt;
}

std::vector<std::string> peopleOfOrganization(Database &database, const std::string &userId,
                                              const std::string &organizationId)
{
    Statement query(database, "SELECT id FROM people WHERE user_id = ? AND organization_id = ? "
                              "AND deleted_at IS NULL");
    query.bind(1, userId).bind(2, organizationId);
    std::vector<std::string> ids;
    while (query.step())
        ids.push_back(query.text(0));
    return ids;
}

} // namespace server
