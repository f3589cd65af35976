/*
 * Answers the HTTP calls on a user's knowledge entries and on the changes proposed to them. Reads
 * go through call.replyRead to the store's query functions; writes run in a lambda under
 * call.write, with statements bound to the scope's user id, and the reply is sent once that lambda
 * has returned. A proposal waits as pending until reviewPatch either applies it through applyPatch
 * or leaves the entries alone, and then marks it. Entries and patches both report their writes
 * under the one key "knowledge".
 */
#include "server/knowledge/knowledge_routes.h"

#include "server/http/route_table.h"
#include "server/knowledge/knowledge_store.h"
#include "server/knowledge/learner.h"
#include "server/store/database.h"

#include <httplib.h>

namespace server {

namespace {

using toolkit::json::member;

// A value that is missing or not a string gives the fallback, so {"subject": 5} reads as no
// subject at all. An empty string is a string and is kept: the fallback does not replace it.
std::string textOf(const Json &object, const char *key, std::string fallback = {})
{
    const Json *value = member(object, key);
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

// An empty category, which is what textOf gives for a missing one, is not among the choices and is
// refused as well.
std::string checkedCategory(const std::string &category)
{
    if (!isKnowledgeCategory(category))
        refuseField("category", "must be one of " + joinedChoices(kKnowledgeCategories) + ".");
    return category;
}

// The lookup carries the user id, so another user's entry gives the same 404 as one that does not
// exist. Callers also use it after a write, to answer the row as it is now stored.
Json requireEntity(Database &database, const std::string &userId, const std::string &id)
{
    std::optional<Json> entity = findKnowledgeEntity(database, userId, id);
    if (!entity)
        throw RouteError{404, "Not found"};
    return std::move(*entity);
}

// Approving applies the proposal: a create inserts, an update changes the fields it gives, a
// delete removes. Answers the entry, or null.
Json applyPatch(WriteScope &write, const std::string &operation, const std::optional<std::string> &entityId,
                const Json &content, double confidence)
{
    Database &database = write.database();
    // A create ignores entityId and takes its id from the insert. Without a category in the
    // content it is refused.
    if (operation == "create") {
        NewEntity entity;
        entity.category = checkedCategory(textOf(content, "category"));
        entity.entityType = textOf(content, "entity_type", "fact");
        entity.subject = textOf(content, "subject");
        entity.content = textOf(content, "content");
        if (const Json *attributes = member(content, "attributes"); attributes && attributes->is_object())
            entity.attributes = *attributes;
        entity.confidence = confidence;
        return requireEntity(database, write.userId(), insertKnowledgeEntity(write, entity));
    }
    // Update and delete need their entry to be there still, as it may have been deleted while the
    // proposal was waiting. Without this check the statements below would match no row and quietly
    // do nothing.
    if (!entityId || !findKnowledgeEntity(database, write.userId(), *entityId))
        throw RouteError{409, "The entry this change names is gone."};
    if (operation == "delete") {
        Statement remove(database, "DELETE FROM knowledge_entities WHERE user_id = ? AND id = ?");
        remove.bind(1, write.userId()).bind(2, *entityId).run();
        write.removed("knowledge", *entityId);
        return nullptr;
    }
    if (operation != "update")
        throw RouteError{400, "The change cannot be applied."};
    // A category that is given but is not a string becomes "" in textOf and is refused here,
    // before the loop writes a column. The loop itself would pass over it, as it does over a
    // subject such as 5.
    if (member(content, "category"))
        checkedCategory(textOf(content, "category"));
    // Only the fields the proposal gives; the columns are fixed here.
    for (const char *column : {"category", "entity_type", "subject", "content"}) {
        const Json *value = member(content, column);
        if (!value || !value->is_string())
            continue;
        // A column name cannot be bound as a parameter, so it is joined into the text from the
        // list above, while the value is bound.
        Statement update(database, std::string("UPDATE knowledge_entities SET ") + column
                                       + " = ? WHERE user_id = ? AND id = ?");
        update.bind(1, value->get<std::string>()).bind(2, write.userId()).bind(3, *entityId).run();
    }
    if (const Json *attributes = member(content, "attributes"); attributes && attributes->is_object()) {
        // Attributes are replaced as a whole, not merged: {"a": 1} updated with {"b": 2} leaves
        // {"b": 2}. A proposal without attributes keeps the stored ones.
        Statement update(database, "UPDATE knowledge_entities SET attributes = ? WHERE user_id = ? AND id = ?");
        update.bind(1, toolkit::json::dump(*attributes)).bind(2, write.userId()).bind(3, *entityId).run();
    }
    // This runs even if the proposal gave no field. Its confidence replaces the stored one, and
    // the higher mention_count can move the entry forward in profileSummary.
    Statement touch(database, "UPDATE knowledge_entities SET updated_at = ?, confidence = ?, "
                              "mention_count = mention_count + 1 WHERE user_id = ? AND id = ?");
    touch.bind(1, write.now()).bind(2, confidence).bind(3, write.userId()).bind(4, *entityId).run();
    write.changed("knowledge", *entityId);
    return requireEntity(database, write.userId(), *entityId);
}

// Takes a patch from pending to approved or rejected, once. applyPatch comes before the mark, so
// when it throws, say with 409 for an entry that is gone, the mark is not reached. Such a proposal
// can still be rejected, since a reject does not call applyPatch.
void reviewPatch(const Call &call)
{
    const std::string id = call.pathUuid();
    const std::optional<std::string> action = call.body().choice("action", {"approve", "reject"});
    if (!action)
        refuseField("action", "must be approve or reject.");
    const Json reply = call.write([&](WriteScope &write) -> Json {
        Statement query(write.database(), "SELECT status, operation, entity_id, proposed_content, confidence "
                                          "FROM knowledge_patches WHERE user_id = ? AND id = ?");
        query.bind(1, write.userId()).bind(2, id);
        if (!query.step())
            throw RouteError{404, "Not found"};
        // Without this check, approving a create twice would insert two entries.
        if (query.text(0) != "pending")
            throw RouteError{409, "This change was reviewed already."};
        // applyPatch compares with lower-case names, so "CREATE" has to be lowered to work as
        // "create".
        const std::string operation = QString::fromStdString(query.text(1)).toLower().toStdString();
        const std::optional<std::string> entityId = query.optionalText(2);
        // Stored text that does not parse, or is not an object, is taken as {} below. A create
        // then fails on its category, an update changes no more than confidence, count and time,
        // and a delete goes ahead, as it reads no content.
        const std::optional<Json> content = toolkit::json::tryParse(std::string_view(query.text(3)));
        const double confidence = query.optionalReal(4).value_or(0);
        Json answer = nullptr;
        if (*action == "approve")
            answer = applyPatch(write, operation, entityId, content && content->is_object() ? *content : Json::object(),
                                confidence);
        Statement mark(write.database(), "UPDATE knowledge_patches SET status = ?, reviewed_at = ? "
                                         "WHERE user_id = ? AND id = ?");
        mark.bind(1, *action == "approve" ? "approved" : "rejected").bind(2, write.now()).bind(3, write.userId())
            .bind(4, id).run();
        // The id here is the patch's own; for an approved change applyPatch has already reported
        // the entry under the entry's id.
        write.changed("knowledge", id);
        return answer;
    });
    call.reply(reply);
}

// Makes the handler for both pinning and unpinning. The flag is captured by value, because the
// handler runs after pinRoute has returned.
Handler pinRoute(bool pinned)
{
    return [pinned](const Call &call) {
        const std::string id = call.pathUuid();
        // An UPDATE that matches no row is no error, so the entry is looked up first to give a
        // 404.
        const Json reply = call.write([&](WriteScope &write) {
            (void)requireEntity(write.database(), write.userId(), id);
            Statement update(write.database(), "UPDATE knowledge_entities SET is_pinned = ?, pinned_at = ? "
                                               "WHERE user_id = ? AND id = ?");
            // Pinning again sets pinned_at to the present time, which moves the entry to the end
            // of the core facts; unpinning stores NULL.
            update.bind(1, pinned).bind(2, pinned ? std::optional<std::int64_t>(write.now()) : std::nullopt)
                .bind(3, write.userId()).bind(4, id).run();
            write.changed("knowledge", id);
            return requireEntity(write.database(), write.userId(), id);
        });
        call.reply(reply);
    };
}

void deleteEntity(const Call &call)
{
    const std::string id = call.pathUuid();
    call.write([&](WriteScope &write) {
        Statement remove(write.database(), "DELETE FROM knowledge_entities WHERE user_id = ? AND id = ?");
        remove.bind(1, write.userId()).bind(2, id).run();
        // The number of rows removed tells whether the entry existed, so no lookup is needed
        // before the DELETE.
        if (write.database().changes() == 0)
            throw RouteError{404, "Not found"};
        write.removed("knowledge", id);
    });
    call.replyEmpty();
}

// Every entry and every pending change; reviewed changes stay, so they are not proposed again.
void clearAll(const Call &call)
{
    const std::int64_t deleted = call.write([&](WriteScope &write) {
        Database &database = write.database();
        Statement entries(database, "DELETE FROM knowledge_entities WHERE user_id = ?");
        entries.bind(1, write.userId()).run();
        // Kept before the next DELETE runs, since changes() is read again for that one. The reply
        // counts entries alone, not the dropped proposals.
        const std::int64_t count = database.changes();
        Statement patches(database, "DELETE FROM knowledge_patches WHERE user_id = ? AND status = 'pending'");
        patches.bind(1, write.userId()).run();
        // One change under the user's own id stands for all the rows; with nothing deleted, none
        // is reported.
        if (count > 0 || database.changes() > 0)
            write.changed("knowledge", write.userId());
        return count;
    });
    call.reply(Json{{"deleted_count", deleted}});
}

// Stores entries directly, without a review, and passes patches through proposePatch. An entry's
// unknown category stops the call, whereas a patch's category is not checked until the patch is
// approved.
void seedKnowledge(const Call &call)
{
    const RequestBody body = call.body();
    const Json reply = call.write([&](WriteScope &write) {
        Json entities = Json::array();
        Json patches = Json::array();
        if (const Json *list = body.find("entities"); list && list->is_array())
            for (const Json &e : *list) {
                NewEntity entity;
                entity.category = checkedCategory(textOf(e, "category"));
                entity.entityType = textOf(e, "entity_type", "fact");
                entity.subject = textOf(e, "subject");
                entity.content = textOf(e, "content");
                entity.confidence = e.value("confidence", 0.9);
                entity.mentionCount = e.value("mention_count", std::int64_t(1));
                entity.pinned = e.value("is_pinned", false);
                entities.push_back(requireEntity(write.database(), write.userId(), insertKnowledgeEntity(write, entity)));
            }
        if (const Json *list = body.find("patches"); list && list->is_array())
            for (const Json &p : *list) {
                NewPatch patch;
                patch.operation = textOf(p, "operation", "create");
                if (const Json *entityId = member(p, "entity_id"); entityId && entityId->is_string())
                    patch.entityId = entityId->get<std::string>();
                if (const Json *content = member(p, "proposed_content"); content && content->is_object())
                    patch.proposedContent = *content;
                patch.description = textOf(p, "description");
                patch.confidence = p.value("confidence", 0.8);
                // A repeated proposal gives no id and is left out, so "patches" in the reply can
                // be shorter than the list sent. Patches are answered as ids, entries as full
                // objects.
                if (std::optional<std::string> id = proposePatch(write, patch))
                    patches.push_back(*id);
            }
        return Json{{"entities", std::move(entities)}, {"patches", std::move(patches)}};
    });
    call.reply(reply, 201);
}

} // namespace

void registerKnowledgeRoutes(RouteTable &routes)
{
    routes.afterEveryWrite(learner());
    routes.get("/knowledge/entities", [](const Call &call) { call.replyRead(knowledgeEntities); });
    routes.get("/knowledge/patches", [](const Call &call) { call.replyRead(pendingPatches); });
    routes.get("/knowledge/patches/stats", [](const Call &call) {
        call.replyRead([](Database &database, const std::string &userId) {
            return Json{{"pending_count", pendingPatchCount(database, userId)}};
        });
    });
    routes.get("/knowledge/profile/summary", [](const Call &call) { call.replyRead(profileSummary); });
    routes.post(R"(/knowledge/patches/([^/]+))", reviewPatch);
    routes.post(R"(/knowledge/entities/([^/]+)/pin)", pinRoute(true));
    routes.remove(R"(/knowledge/entities/([^/]+)/pin)", pinRoute(false));
    // Before "/{id}", which "all" would otherwise meet.
    routes.remove("/knowledge/entities/all", clearAll);
    // The group takes one path segment, so a path that goes on with "/pin" does not fit this
    // pattern.
    routes.remove(R"(/knowledge/entities/([^/]+))", deleteEntity);
}

void registerKnowledgeTestRoutes(RouteTable &routes)
{
    routes.post("/_test/knowledge", seedKnowledge);
}

} // namespace server
