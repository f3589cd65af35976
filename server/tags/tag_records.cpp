/*
 * Answers which tags a user has, what carries them and how often, and rewrites the tags of one
 * item. Associations sit in entity_tags as a kind, an item id and a tag id, and a fixed array maps
 * each kind to its item table. The queries that count or list associations join or test against
 * those tables, so an association whose item is gone or marked deleted drops out of the reply
 * although its row remains. Tables and columns are looked up at run time, and the SQL is assembled
 * from those found.
 */
#include "server/tags/tag_records.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

#include <QString>

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace server {

namespace {

// Pairs the value stored in entity_tags.entity_type with the table that holds such items.
struct TaggableKind final {
    std::string_view kind;
    std::string_view table;
};

// A kind left out here is neither counted nor listed, and taggableTable does not find it. The
// strings are spliced into SQL, in one place between single quotes, so they must stay plain
// literals.
constexpr std::array<TaggableKind, 8> taggableKinds = {{
    {"task", "tasks"},
    {"note", "notes"},
    {"person", "people"},
    {"organization", "organizations"},
    {"habit", "habits"},
    {"project", "projects"},
    {"goal", "goals"},
    {"area", "areas"},
}};

// The open items are a subset of the total.
struct Usage final {
    std::int64_t total = 0;
    std::int64_t open = 0;
};

// "x.completed_at IS NULL AND x.archived_at IS NULL", for the columns the table has; "1" when it
// has neither.
std::string openCondition(Database &database, std::string_view table)
{
    // A table with archived_at alone gives "x.archived_at IS NULL". The alias x is fixed, so the
    // queries that use this must name the item table x.
    std::string condition;
    for (const char *column : {"completed_at", "archived_at"}) {
        if (!hasColumn(database, table, column))
            continue;
        condition += std::string(condition.empty() ? "" : " AND ") + "x." + column + " IS NULL";
    }
    // The constant keeps the surrounding SQL valid and counts each item of such a table as open.
    return condition.empty() ? std::string("1") : condition;
}

// " AND x.deleted_at IS NULL" for a table that keeps deleted rows: they carry no tags.
std::string notDeleted(Database &database, std::string_view table)
{
    return hasColumn(database, table, "deleted_at") ? " AND x.deleted_at IS NULL" : "";
}

// The counts of every tag over the items that still exist. Table and column names come from the
// fixed table above, never from a request.
std::map<std::string, Usage> usageByTag(Database &database, const std::string &userId)
{
    std::map<std::string, Usage> usage;
    for (const TaggableKind &kind : taggableKinds) {
        if (!hasTable(database, kind.table))
            continue;
        // The join drops associations without a living item. A tag on three tasks, one of them
        // completed, yields a total of 3 and 2 open.
        Statement query(database,
                        "SELECT et.tag_id, COUNT(*), SUM(CASE WHEN " + openCondition(database, kind.table)
                            + " THEN 1 ELSE 0 END) FROM entity_tags et JOIN " + std::string(kind.table)
                            + " x ON x.user_id = et.user_id AND x.id = et.entity_id"
                            + notDeleted(database, kind.table) + " WHERE et.user_id = ? AND et.entity_type = ? GROUP BY et.tag_id");
        query.bind(1, userId).bind(2, kind.kind);
        while (query.step()) {
            // Adds rather than assigns, because one tag can turn up under several kinds. A tag
            // that no item carries gets no entry, which usageOf reads as zeros.
            Usage &counts = usage[query.text(0)];
            counts.total += query.int64(1);
            counts.open += query.int64(2);
        }
    }
    return usage;
}

// tagOf reads these by position, so the order here and its column numbers must change together.
constexpr const char *tagColumns = "id, name, color, sort_order, created_at, updated_at";

Json tagOf(const Statement &row, const Usage &usage)
{
    return Json{{"id", row.text(0)},
                {"name", row.text(1)},
                {"color", textOrNull(row.optionalText(2))},
                {"sort_order", row.int64(3)},
                {"usage_count", usage.open},
                {"total_usage_count", usage.total},
                {"created_at", isoTimestamp(row.int64(4))},
                {"updated_at", isoTimestamp(row.int64(5))}};
}

Usage usageOf(const std::map<std::string, Usage> &usage, const std::string &tagId)
{
    const auto found = usage.find(tagId);
    return found == usage.end() ? Usage{} : found->second;
}

struct ContentGroup final {
    std::string_view key;  // the reply's list
    std::string_view kind; // the association's kind and the totals' key
};

// Each kind here must also stand in taggableKinds, or its list stays empty and its total 0.
constexpr std::array<ContentGroup, 8> contentGroups = {{
    {"tasks", "task"},
    {"notes", "note"},
    {"people", "person"},
    {"organizations", "organization"},
    {"projects", "project"},
    {"goals", "goal"},
    {"areas", "area"},
    {"habits", "habit"},
}};

// The column that names an item of the table: tasks and notes have titles, the rest names.
std::string nameColumn(Database &database, std::string_view table)
{
    return hasColumn(database, table, "title") ? "x.title" : "x.name";
}

// The project's name, else the area's, for tables that file their items in either.
std::string subtitleColumn(Database &database, std::string_view table)
{
    // The expression names both columns, and SQLite would refuse the statement if either were
    // absent. NULL keeps the column count the same and becomes a JSON null subtitle.
    if (!hasColumn(database, table, "project_id") || !hasColumn(database, table, "area_id"))
        return "NULL";
    return "COALESCE((SELECT p.name FROM projects p WHERE p.user_id = x.user_id AND p.id = "
           "x.project_id), (SELECT a.name FROM areas a WHERE a.user_id = x.user_id AND a.id = "
           "x.area_id))";
}

} // namespace

// Every group appears in the reply, with an empty list and a zero total when its table does not
// exist. Lists hold open items only while totals include closed ones: three tasks with one
// completed give two entries under "tasks" and 3 under totals "task".
Json tagContentsJson(Database &database, const std::string &userId, const std::string &tagId,
                     const std::string &tagName)
{
    Json reply = Json{{"tag_id", tagId}, {"tag_name", tagName}};
    Json totals = Json::object();
    for (const ContentGroup &group : contentGroups) {
        Json items = Json::array();
        const std::optional<std::string_view> table = taggableTable(group.kind);
        std::int64_t total = 0;
        if (table && hasTable(database, *table)) {
            const std::string tableName(*table);
            // The open condition is selected as the fourth column instead of filtering the rows,
            // so one pass supplies both the list and the total.
            Statement query(database,
                            "SELECT x.id, " + nameColumn(database, tableName) + ", "
                                + subtitleColumn(database, tableName) + ", "
                                + openCondition(database, tableName) + " FROM entity_tags et JOIN "
                                + tableName + " x ON x.user_id = et.user_id AND x.id = et.entity_id"
                                + notDeleted(database, tableName)
                                + " WHERE et.user_id = ? AND et.entity_type = ? AND et.tag_id = ? "
                                  "ORDER BY et.seq");
            query.bind(1, userId).bind(2, group.kind).bind(3, tagId);
            while (query.step()) {
                ++total;
                if (query.boolean(3))
                    items.push_back(Json{{"id", query.text(0)},
                                         {"name", query.text(1)},
                                         {"subtitle", textOrNull(query.optionalText(2))}});
            }
        }
        reply[std::string(group.key)] = std::move(items);
        totals[std::string(group.kind)] = total;
    }
    reply["totals"] = std::move(totals);
    return reply;
}

// Strips leading hash signs along with the spaces around them: " # #Work " becomes "# #Work", then
// "#Work", then "Work". A name of nothing but hash signs and spaces ends up empty.
std::string normalisedTagName(const std::string &name)
{
    QString text = QString::fromStdString(name).trimmed();
    while (text.startsWith(QLatin1Char('#')))
        text = text.mid(1).trimmed();
    return text.toStdString();
}

// Unknown names are skipped without an error, and the ids follow the order of the names. With one
// tag "Home", the names "#home", "HOME" and "x" give its id once.
std::vector<std::string> tagIdsNamed(Database &database, const std::string &userId,
                                     const std::vector<std::string> &names)
{
    // When two stored names differ only in case, emplace keeps the first row read, and the query
    // sets no order between them.
    std::map<QString, std::string> byName; // lower-cased name -> id
    Statement query(database, "SELECT id, name FROM tags WHERE user_id = ?");
    query.bind(1, userId);
    while (query.step())
        byName.emplace(QString::fromStdString(query.text(1)).toLower(), query.text(0));
    std::vector<std::string> ids;
    for (const std::string &name : names) {
        const auto found = byName.find(QString::fromStdString(normalisedTagName(name)).toLower());
        if (found != byName.end() && std::find(ids.begin(), ids.end(), found->second) == ids.end())
            ids.push_back(found->second);
    }
    return ids;
}

// Returns the tags the item had together with those it now has: going from a and b to b and c
// returns a, b and c. No transaction is opened here, so the delete and the inserts stand or fall
// together only inside one that the caller holds.
std::set<std::string> replaceEntityTags(Database &database, const std::string &userId,
                                        std::string_view kind, const std::string &entityId,
                                        const std::vector<std::string> &tagIds)
{
    const std::string kindText(kind);
    std::set<std::string> touched(tagIds.begin(), tagIds.end());
    {
        // Must run before the delete, which would leave no old tags to report.
        Statement before(database, "SELECT tag_id FROM entity_tags WHERE user_id = ? "
                                   "AND entity_type = ? AND entity_id = ?");
        before.bind(1, userId).bind(2, kindText).bind(3, entityId);
        while (before.step())
            touched.insert(before.text(0));
    }
    Statement remove(database, "DELETE FROM entity_tags WHERE user_id = ? AND entity_type = ? "
                               "AND entity_id = ?");
    remove.bind(1, userId).bind(2, kindText).bind(3, entityId).run();
    Statement insert(database, "INSERT INTO entity_tags (user_id, entity_type, entity_id, tag_id) "
                               "VALUES (?, ?, ?, ?)");
    for (const std::string &tagId : tagIds) {
        // SQLite accepts new bindings on a statement that has been run only after a reset.
        insert.reset();
        insert.bind(1, userId).bind(2, kindText).bind(3, entityId).bind(4, tagId).run();
    }
    return touched;
}

// The returned view points at a string literal, so it stays valid for the whole run. A kind being
// found does not mean its table exists, which is why tagContentsJson also asks hasTable.
std::optional<std::string_view> taggableTable(std::string_view kind)
{
    for (const TaggableKind &entry : taggableKinds)
        if (entry.kind == kind)
            return entry.table;
    return std::nullopt;
}

// Joins the kinds in array order, starting "task, note, person".
std::string taggableKindList()
{
    std::string out;
    for (const TaggableKind &entry : taggableKinds)
        out += (out.empty() ? "" : ", ") + std::string(entry.kind);
    return out;
}

std::optional<Json> findTagJson(Database &database, const std::string &userId,
                                const std::string &tagId)
{
    Statement query(database,
                    std::string("SELECT ") + tagColumns + " FROM tags WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, tagId);
    if (!query.step())
        return std::nullopt;
    // usageByTag counts every tag of the user to answer for one, so it runs only once the tag is
    // known to exist.
    return tagOf(query, usageOf(usageByTag(database, userId), tagId));
}

Json listTagsJson(Database &database, const std::string &userId)
{
    // Counted once ahead of the loop; calling findTagJson per tag would repeat the whole count
    // each time.
    const std::map<std::string, Usage> usage = usageByTag(database, userId);
    Statement query(database, std::string("SELECT ") + tagColumns
                                  + " FROM tags WHERE user_id = ? ORDER BY sort_order, created_at, id");
    query.bind(1, userId);
    Json tags = Json::array();
    while (query.step())
        tags.push_back(tagOf(query, usageOf(usage, query.text(0))));
    return tags;
}

Json listAssociationsJson(Database &database, const std::string &userId)
{
    // Collects one OR branch per table that exists, each testing that the item is still there. A
    // single query over the branches lets et.seq order associations across kinds.
    std::string existing;
    for (const TaggableKind &kind : taggableKinds) {
        if (!hasTable(database, kind.table))
            continue;
        existing += std::string(existing.empty() ? "" : " OR ") + "(et.entity_type = '"
                    + std::string(kind.kind) + "' AND EXISTS (SELECT 1 FROM " + std::string(kind.table)
                    + " x WHERE x.user_id = et.user_id AND x.id = et.entity_id"
                    + notDeleted(database, kind.table) + "))";
    }
    Json associations = Json::array();
    // With no item table there is no branch, and the empty parentheses would be invalid SQL, so
    // the reply is an empty list.
    if (!existing.empty()) {
        Statement query(database, "SELECT et.entity_type, et.entity_id, et.tag_id FROM entity_tags et "
                                  "WHERE et.user_id = ? AND ("
                                      + existing + ") ORDER BY et.seq");
        query.bind(1, userId);
        while (query.step())
            associations.push_back(Json{{"entity_type", query.text(0)},
                                        {"entity_id", query.text(1)},
                                        {"tag_id", query.text(2)}});
    }
    return Json{{"associations", std::move(associations)}};
}

} // namespace server
