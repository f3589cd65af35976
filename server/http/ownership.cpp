/*
 * Checks that an id named in a request is a row of the calling user. A fixed list maps the kind to
 * its table, and the query filters on user and id together, so a foreign id and an unknown one
 * give the same answer. The require functions turn that answer into the RouteError their caller
 * passed in.
 */
#include "server/http/ownership.h"

#include "server/http/write_scope.h"

#include <array>
#include <stdexcept>

namespace server {

namespace {

struct OwnedKind final {
    std::string_view kind;
    std::string_view table;
    // Kept rows that are no longer the caller's items (a deleted note).
    std::string_view gone = {};
};

// Table names come from here, never from a request.
constexpr std::array<OwnedKind, 12> ownedKinds = {{
    {"task", "tasks"},
    {"project", "projects"},
    {"section", "sections"},
    {"area", "areas"},
    {"note", "notes", " AND deleted_at IS NULL"},
    {"tag", "tags"},
    {"filter", "filters"},
    {"goal", "goals", " AND deleted_at IS NULL"},
    {"habit", "habits"},
    {"person", "people", " AND deleted_at IS NULL"},
    {"organization", "organizations", " AND deleted_at IS NULL"},
    {"link", "links"},
}};

const OwnedKind &ownedKind(std::string_view kind)
{
    for (const OwnedKind &owned : ownedKinds)
        if (owned.kind == kind)
            return owned;
    // Every caller passes a kind it checked against its own list first.
    throw std::logic_error("no table for the kind " + std::string(kind));
}

} // namespace

bool owns(const WriteScope &write, std::string_view kind, const std::string &id)
{
    Database &database = write.database();
    const OwnedKind &owned = ownedKind(kind);
    // Checked before the query, because SQL that names a missing table fails instead of finding no
    // row.
    if (!hasTable(database, owned.table))
        return false;
    // For a note the text ends in "WHERE user_id = ? AND id = ? AND deleted_at IS NULL". Only text
    // from ownedKinds is joined in; the ids are bound.
    Statement query(database, "SELECT 1 FROM " + std::string(owned.table)
                                  + " WHERE user_id = ? AND id = ?" + std::string(owned.gone));
    query.bind(1, write.userId()).bind(2, id);
    return query.step();
}

void requireOwned(const WriteScope &write, std::string_view kind, const std::string &id,
                  const RouteError &refusal)
{
    if (!owns(write, kind, id))
        throw refusal;
}

void requireOwnedSection(const WriteScope &write, const std::string &sectionId,
                         const std::optional<std::string> &projectId, const RouteError &refusal)
{
    Statement query(write.database(), "SELECT project_id FROM sections WHERE user_id = ? AND id = ?");
    query.bind(1, write.userId()).bind(2, sectionId);
    // The order matters: without a project the query is not stepped, and the column is read only
    // after step() found a row.
    if (!projectId || !query.step() || query.text(0) != *projectId)
        throw refusal;
}

RouteError unknownReference(std::string_view key, std::string_view kind)
{
    // "area" gives "an area", "goal" gives "a goal". The empty check comes first because front()
    // needs a character.
    const bool vowel =
        !kind.empty() && std::string_view("aeiou").find(kind.front()) != std::string_view::npos;
    return RouteError{422, std::string(key) + " does not name " + (vowel ? "an " : "a ")
                               + std::string(kind) + "."};
}

} // namespace server
