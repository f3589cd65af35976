/*
 * Reads and writes the tables knowledge_entities and knowledge_patches, and turns their rows into
 * the JSON the routes answer. The statements are limited to one user id. The readers take a
 * Database and leave the rows as they are, while the two inserts take a WriteScope, from which
 * they get the user and the time and to which they report the change. A proposal is stored apart
 * from the entries, and applying it is left to the caller. A key built from its folded text keeps
 * the same proposal from being entered twice.
 */
#include "server/knowledge/knowledge_store.h"

#include "server/http/write_scope.h"
#include "server/store/database.h"
#include "server/store/record_values.h"

#include <QString>

#include <algorithm>
#include <map>
#include <vector>

namespace server {

namespace {

// Parallel to kKnowledgeCategories: the label at an index belongs to the category at that index,
// so a change to the order or number of one must be made in the other. Index 2, for example, is
// "work" there and "Work" here.
constexpr std::array<std::string_view, 8> kLabels = {
    "Personal", "Preferences", "Work", "People", "Projects", "Interests", "Schedule", "Context"};

// entityJson reads these columns by position, so a column added in the middle shifts the indexes
// there. The text ends in a space, ready for a WHERE.
const char *const kEntityColumns =
    "SELECT id, category, entity_type, subject, content, attributes, confidence, mention_count, "
    "created_at, updated_at, last_accessed_at, is_pinned, pinned_at FROM knowledge_entities ";

// Text that is not valid JSON, or is valid but not an object, such as [1], becomes {}, so the
// answer holds an object in either case.
Json objectOf(const std::string &text)
{
    std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(text));
    return parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
}

// The row must come from kEntityColumns and stand on a result. The user id is passed in, as the
// query does not select it, and schema_version and is_active are constants rather than columns.
// The confidence column must not be NULL, since its value is dereferenced.
Json entityJson(const Statement &row, const std::string &userId)
{
    return Json{{"id", row.text(0)},
                {"user_id", userId},
                {"category", row.text(1)},
                {"entity_type", row.text(2)},
                {"subject", row.text(3)},
                {"content", row.text(4)},
                {"attributes", objectOf(row.text(5))},
                {"schema_version", 1},
                {"confidence", *row.optionalReal(6)},
                {"mention_count", row.int64(7)},
                {"is_active", true},
                {"created_at", isoTimestamp(row.int64(8))},
                {"updated_at", isoTimestamp(row.int64(9))},
                {"last_accessed_at", isoTimestamp(row.int64(10))},
                {"is_pinned", row.boolean(11)},
                {"pinned_at", isoTimestampOrNull(row.optionalInt64(12))}};
}

// Makes texts that differ in case or outer spaces alike: " Green Tea" gives "green tea". Spaces
// between words are kept as they are.
std::string foldedProposal(const std::string &text)
{
    return QString::fromStdString(text).trimmed().toCaseFolded().toStdString();
}

std::string textIn(const Json &object, const char *key)
{
    const Json *value = toolkit::json::member(object, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

} // namespace

bool isKnowledgeCategory(std::string_view category)
{
    return std::find(kKnowledgeCategories.begin(), kKnowledgeCategories.end(), category)
           != kKnowledgeCategories.end();
}

std::optional<Json> findKnowledgeEntity(Database &database, const std::string &userId, const std::string &id)
{
    Statement query(database, std::string(kEntityColumns) + "WHERE user_id = ? AND id = ?");
    query.bind(1, userId).bind(2, id);
    if (!query.step())
        return std::nullopt;
    return entityJson(query, userId);
}

Json knowledgeEntities(Database &database, const std::string &userId)
{
    // The id breaks ties between entries created at the same time, so the order does not vary from
    // one read to the next.
    Statement query(database, std::string(kEntityColumns) + "WHERE user_id = ? ORDER BY created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(entityJson(query, userId));
    return list;
}

Json pendingPatches(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT id, entity_id, operation, proposed_content, description, confidence, "
                              "status, created_at, reviewed_at FROM knowledge_patches WHERE user_id = ? "
                              "AND status = 'pending' ORDER BY created_at, id");
    query.bind(1, userId);
    Json list = Json::array();
    while (query.step())
        list.push_back(Json{{"id", query.text(0)},
                            {"user_id", userId},
                            {"entity_id", textOrNull(query.optionalText(1))},
                            {"operation", query.text(2)},
                            {"proposed_content", objectOf(query.text(3))},
                            {"description", query.text(4)},
                            {"confidence", *query.optionalReal(5)},
                            {"status", query.text(6)},
                            {"created_at", isoTimestamp(query.int64(7))},
                            {"reviewed_at", isoTimestampOrNull(query.optionalInt64(8))}});
    return list;
}

// Uses the same condition as pendingPatches, so the count fits that list. COUNT(*) yields a row
// even when nothing matches, so there is a value to read after step().
std::int64_t pendingPatchCount(Database &database, const std::string &userId)
{
    Statement query(database, "SELECT COUNT(*) FROM knowledge_patches WHERE user_id = ? AND status = 'pending'");
    query.bind(1, userId);
    query.step();
    return query.int64(0);
}

// Builds one sentence per category that has something to say, in the order of
// kKnowledgeCategories. Two personal entries "Lives by the sea." and "Has a cat" become "Personal:
// Lives by the sea; Has a cat." Pinned entries are collected apart from this, without the limit of
// three and with the earliest pin first. With no entries the summary is an empty string and the
// facts an empty array.
Json profileSummary(Database &database, const std::string &userId)
{
    std::string summary;
    for (std::size_t i = 0; i < kKnowledgeCategories.size(); ++i) {
        Statement query(database, "SELECT content FROM knowledge_entities WHERE user_id = ? AND category = ? "
                                  "ORDER BY mention_count DESC, updated_at DESC, id LIMIT 3");
        query.bind(1, userId).bind(2, kKnowledgeCategories[i]);
        std::string line;
        while (query.step()) {
            std::string content = query.text(0);
            while (!content.empty() && (content.back() == '.' || content.back() == ' '))
                content.pop_back(); // the line ends in one full stop
            line += (line.empty() ? "" : "; ") + content;
        }
        if (line.empty())
            continue;
        summary += (summary.empty() ? "" : " ") + std::string(kLabels[i]) + ": " + line + ".";
    }
    Statement pinned(database, "SELECT category, content, id FROM knowledge_entities WHERE user_id = ? "
                               "AND is_pinned = 1 ORDER BY pinned_at, id");
    pinned.bind(1, userId);
    Json facts = Json::array();
    while (pinned.step())
        facts.push_back(Json{{"category", pinned.text(0)}, {"content", pinned.text(1)}, {"entity_id", pinned.text(2)}});
    return Json{{"summary", summary}, {"core_facts", std::move(facts)}};
}

// A pinned entry gets the write's time as pinned_at and an unpinned one NULL, which matches what
// the pin route stores. Parameter ?12 is used three times, so a new entry has the same time for
// created, updated and last accessed.
std::string insertKnowledgeEntity(WriteScope &write, const NewEntity &entity)
{
    const std::string id = newId();
    Statement insert(write.database(),
                     "INSERT INTO knowledge_entities (user_id, id, category, entity_type, subject, content, "
                     "attributes, confidence, mention_count, is_pinned, pinned_at, created_at, updated_at, "
                     "last_accessed_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12, ?12)");
    insert.bind(1, write.userId()).bind(2, id).bind(3, entity.category).bind(4, entity.entityType)
        .bind(5, entity.subject).bind(6, entity.content).bind(7, toolkit::json::dump(entity.attributes))
        .bind(8, entity.confidence).bind(9, entity.mentionCount).bind(10, entity.pinned)
        .bind(11, entity.pinned ? std::optional<std::int64_t>(write.now()) : std::nullopt).bind(12, write.now())
        .run();
    write.changed("knowledge", id);
    return id;
}

std::optional<std::string> proposePatch(WriteScope &write, const NewPatch &patch)
{
    const Json &p = patch.proposedContent;
    // Decides what counts as the same proposal, for example "create||preferences|green tea|i like
    // green tea". Entity type, attributes, description and confidence are not in the key, so a
    // proposal that differs in those alone is a repeat. Status is not in it either, so a rejected
    // proposal goes on blocking its repeat.
    const std::string key = patch.operation + "|" + patch.entityId.value_or("") + "|" + textIn(p, "category")
                            + "|" + foldedProposal(textIn(p, "subject")) + "|" + foldedProposal(textIn(p, "content"));
    const std::string id = newId();
    Statement insert(write.database(),
                     "INSERT OR IGNORE INTO knowledge_patches (user_id, id, entity_id, operation, proposed_content, "
                     "description, confidence, status, proposal_key, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, write.userId()).bind(2, id).bind(3, patch.entityId).bind(4, patch.operation)
        .bind(5, toolkit::json::dump(p)).bind(6, patch.description).bind(7, patch.confidence)
        .bind(8, patch.status).bind(9, key).bind(10, write.now()).run();
    // OR IGNORE turns a clash into no row instead of an error, so the count of changed rows is
    // what tells a new proposal from a repeat. A repeat reports no change, and the id made above
    // is dropped.
    if (write.database().changes() == 0)
        return std::nullopt;
    write.changed("knowledge", id);
    return id;
}

} // namespace server
