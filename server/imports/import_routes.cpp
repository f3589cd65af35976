/*
 * Serves two routes: one lists the external ids the caller has already imported from a source,
 * grouped by kind, and the other creates a batch of items of one kind. A batch runs inside one
 * write, and BatchRun takes its items in order. It skips repeats, then creates the record and
 * stores its external id in one nested transaction, so both stay or neither does. A refused item
 * becomes a failed result and the batch goes on. Because an item that names an earlier failed one
 * is refused without being tried, parents have to come before their children.
 */
#include "server/imports/import_routes.h"

#include "server/areas/area_routes.h"
#include "server/http/ownership.h"
#include "server/http/route_table.h"
#include "server/notes/note_routes.h"
#include "server/store/database.h"
#include "server/tags/tag_routes.h"
#include "server/tasks/task_routes.h"

#include <httplib.h>

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

namespace {

// The message in checkedSource spells this list out, so the two must change together.
constexpr std::string_view kSources[] = {"ticktick-csv"};
// The message in importBatch repeats this number.
constexpr std::size_t kMostItems = 200;

// A batch kind: its wire name, the key of its list in the known ids, its create and the
// references an item of it may name (key, owned kind).
struct ImportKind final {
    std::string_view name;
    std::string_view listKey;
    // Returns status 201 for a newly made record; BatchRun treats any other status as a refusal.
    CreatedRecord (*create)(WriteScope &, const RequestBody &);
    std::vector<std::pair<std::string_view, std::string_view>> references;
};

// Adapts the note's own result type to CreatedRecord so that it fits ImportKind::create.
CreatedRecord createNoteRecord(WriteScope &write, const RequestBody &body)
{
    CreatedNote created = createNoteFrom(write, body);
    return CreatedRecord{created.status, std::move(created.note)};
}

// The item's tags are found or made by name first: the create only files a task under tags the
// caller has.
CreatedRecord createTaskRecord(WriteScope &write, const RequestBody &body)
{
    // Runs inside the item's nested transaction, so tags made here disappear again if the task is
    // refused. Entries that are not strings are passed over, and a tag_names that is not a list
    // makes no tags.
    const Json *names = body.find("tag_names");
    if (names && names->is_array()) {
        std::vector<std::string> texts;
        for (const Json &name : *names)
            if (name.is_string())
                texts.push_back(name.get<std::string>());
        makeTagsNamed(write, texts);
    }
    CreatedTask created = createTaskFrom(write, body);
    return CreatedRecord{created.status, std::move(created.task)};
}

const std::vector<ImportKind> &importKinds()
{
    // Apart from goal, which cannot be imported here, each reference names a kind from its own row
    // or a row above: a section needs its project, and a project its area. Importing the kinds in
    // this order lets references find their targets. The names are also listed in the message of
    // checkedKind.
    static const std::vector<ImportKind> kinds{
        {"area", "areas", createAreaFrom, {}},
        {"project", "projects", createProjectFrom, {{"area_id", "area"}, {"parent_project_id", "project"}}},
        {"section", "sections", createSectionFrom, {{"project_id", "project"}}},
        {"note", "notes", createNoteRecord, {{"area_id", "area"}, {"project_id", "project"}}},
        {"task", "tasks", createTaskRecord,
         {{"parent_id", "task"}, {"area_id", "area"}, {"project_id", "project"}, {"section_id", "section"},
          {"goal_id", "goal"}}},
    };
    return kinds;
}

std::string checkedSource(const std::string &source)
{
    for (std::string_view known : kSources)
        if (source == known)
            return source;
    refuseField("source", "must be \"ticktick-csv\".");
}

// The reference points into the static table and stays valid after the call. A missing or null
// name matches no kind and is refused like an unknown one.
const ImportKind &checkedKind(const std::optional<std::string> &name)
{
    for (const ImportKind &kind : importKinds())
        if (name && *name == kind.name)
            return kind;
    refuseField("entity_type", "must be one of area, project, section, note, task.");
}

void externalIds(const Call &call)
{
    // httplib gives an empty string for a missing parameter, which matches no known source and so
    // answers 400.
    const std::string source = checkedSource(call.request.get_param_value("source"));
    call.reply(call.transaction([&](Database &database) {
        Json reply = Json::object();
        Statement query(database, "SELECT external_id FROM import_external_ids "
                                  "WHERE user_id = ? AND source = ? AND entity_type = ? ORDER BY external_id");
        for (const ImportKind &kind : importKinds()) {
            Json list = Json::array();
            // One prepared statement serves all kinds, so it has to be reset before it is bound
            // and stepped again.
            query.reset();
            query.bind(1, call.userId).bind(2, source).bind(3, kind.name);
            while (query.step())
                list.push_back(query.text(0));
            // Set even when no row was found, so the reply has a list for every kind.
            reply[std::string(kind.listKey)] = std::move(list);
        }
        return reply;
    }));
}

struct ItemResult final {
    std::string externalId;
    // This view and reason do not own their text; they must be given string literals or other text
    // that outlives the result.
    std::string_view outcome;
    std::string_view reason;
    std::optional<std::string> message;

    [[nodiscard]] Json json() const
    {
        // The same four keys are present for every outcome, with message null unless the item
        // failed.
        return Json{{"external_id", externalId},
                    {"outcome", outcome},
                    {"reason", reason},
                    {"message", message ? Json(*message) : Json(nullptr)}};
    }
};

ItemResult failed(std::string externalId, std::string_view reason, std::string message)
{
    return ItemResult{std::move(externalId), "failed", reason, std::move(message)};
}

// One batch's items in order, inside the caller's write: each made in a savepoint of its own, so
// a refused item leaves nothing behind and the others stand.
class BatchRun final {
public:
    BatchRun(WriteScope &write, std::string source, const ImportKind &kind)
        : m_write(write), m_source(std::move(source)), m_kind(kind)
    {
    }

    // Reports a refused item as a result instead of throwing. With external ids A, A, B, the
    // second A is skipped as duplicate_in_batch even if the first one failed, and B is still
    // tried.
    ItemResult run(const Json &item)
    {
        if (!item.is_object())
            return failed({}, "invalid", "Each item must be an object.");
        const Json *external = toolkit::json::member(item, "external_id");
        if (!external || !external->is_string() || external->get_ref<const std::string &>().empty())
            return failed({}, "invalid", "external_id is required.");
        const std::string externalId = external->get<std::string>();
        // Earlier in this batch first: what it made is known by now, too.
        if (!m_seen.insert(externalId).second)
            return ItemResult{externalId, "skipped", "duplicate_in_batch", std::nullopt};
        if (known(externalId))
            return ItemResult{externalId, "skipped", "already_imported", std::nullopt};
        const Json *id = toolkit::json::member(item, "id");
        const std::string recordId = id && id->is_string() ? id->get<std::string>() : std::string();
        ItemResult result = create(item, externalId, recordId);
        // Remembered so that later items naming this id can be refused. The id of a skipped item
        // is not entered, so its children are still tried.
        if (result.outcome == "failed" && !recordId.empty())
            m_failedIds.insert(recordId);
        return result;
    }

private:
    [[nodiscard]] bool known(const std::string &externalId) const
    {
        Statement query(m_write.database(), "SELECT 1 FROM import_external_ids WHERE user_id = ? AND "
                                            "source = ? AND entity_type = ? AND external_id = ?");
        query.bind(1, m_write.userId()).bind(2, m_source).bind(3, m_kind.name).bind(4, externalId);
        return query.step();
    }

    // The first reference of the item that names an item failed earlier in this batch.
    [[nodiscard]] std::optional<std::string_view> failedReference(const Json &item) const
    {
        // If project p1 fails, p2 with parent_project_id p1 is refused here. The id of p2 then
        // joins m_failedIds too, so a p3 under p2 is refused in turn.
        for (const auto &[key, kind] : m_kind.references) {
            const Json *value = toolkit::json::member(item, key);
            if (value && value->is_string() && m_failedIds.count(value->get<std::string>()))
                return key;
        }
        return std::nullopt;
    }

    // The first reference of the item that names nothing of the caller's.
    [[nodiscard]] std::optional<RouteError> missingReference(const Json &item) const
    {
        for (const auto &[key, kind] : m_kind.references) {
            const Json *value = toolkit::json::member(item, key);
            // Absent, null and non-string references are passed over; a wrong type is not a
            // missing item.
            if (value && value->is_string() && !owns(m_write, kind, value->get<std::string>()))
                return unknownReference(key, kind);
        }
        return std::nullopt;
    }

    ItemResult create(const Json &item, const std::string &externalId, const std::string &recordId)
    {
        // Checked before the create so that the caller learns that the parent's failure is the
        // cause, not merely that the reference is unknown.
        if (const std::optional<std::string_view> key = failedReference(item))
            return failed(externalId, "parent_failed",
                          std::string(*key) + " names an item that could not be created in this batch.");
        Database &database = m_write.database();
        try {
            database.transaction([&] {
                const CreatedRecord created = m_kind.create(m_write, RequestBody(item));
                // Has to be thrown inside the transaction, so that whatever the create did is
                // undone and no external id is stored for a record this item did not make.
                if (created.status != 201)
                    throw RouteError{400, "id is already in use."};
                // Written in the same nested transaction as the record: a record without this row
                // would be imported again by the next run, and a row without its record would
                // block the item.
                Statement remember(database,
                                   "INSERT INTO import_external_ids (user_id, source, entity_type, "
                                   "external_id, record_id, created_at) VALUES (?, ?, ?, ?, ?, ?)");
                remember.bind(1, m_write.userId()).bind(2, m_source).bind(3, m_kind.name)
                    .bind(4, externalId).bind(5, recordId).bind(6, m_write.now()).run();
            });
        } catch (const RouteError &error) {
            // Looked up after a refusal, to give it a more exact reason; an item that succeeds
            // needs no such queries. Exceptions other than RouteError are not caught here and end
            // the whole batch.
            if (std::optional<RouteError> missing = missingReference(item))
                return failed(externalId, "reference_not_found", missing->message);
            return failed(externalId, "invalid", error.message);
        }
        return ItemResult{externalId, "created", "created", std::nullopt};
    }

    WriteScope &m_write;
    const std::string m_source;
    // A reference into the static table of importKinds, so it outlives the run.
    const ImportKind &m_kind;
    // External ids met so far in this batch, whatever became of their items.
    std::set<std::string> m_seen;
    std::set<std::string> m_failedIds;
};

void importBatch(const Call &call)
{
    const RequestBody body = call.body();
    const std::string source = checkedSource(body.requiredText("source"));
    const ImportKind &kind = checkedKind(body.text("entity_type"));
    // Points into body, which therefore has to live until the write below is done.
    const Json *items = body.find("items");
    // Checked before the write begins, so a list that is empty or has 201 items is refused as a
    // whole and no item is tried.
    if (!items || !items->is_array() || items->empty() || items->size() > kMostItems)
        refuseField("items", "must be a list of 1 to 200 items.");
    call.reply(call.write([&](WriteScope &write) {
        // One run for the whole batch, since its sets of seen and failed ids must carry over from
        // item to item. Results keep the order of the items.
        BatchRun run(write, source, kind);
        Json results = Json::array();
        for (const Json &item : *items)
            results.push_back(run.run(item).json());
        return Json{{"results", std::move(results)}};
    }));
}

} // namespace

void registerImportRoutes(RouteTable &routes)
{
    routes.get("/imports/external-ids", externalIds);
    // Uses the default access for post, Access::Write, so a repeat with the same Idempotency-Key
    // gets the first reply and does not run the batch again.
    routes.post("/imports/batch", importBatch);
}

} // namespace server
