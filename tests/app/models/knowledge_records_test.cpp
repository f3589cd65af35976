/*
 * Checks the reading, writing, comparing and printing of knowledge entities, patches, patch counts
 * and profile summaries. The sample texts are parsed and altered, then read strictly as single
 * records or leniently as rows of a list, where a bad row is skipped and logged. Entities also
 * carry free-form attributes, whose key order survives writing but plays no part in equality.
 * Tests that look at the log start a capture before the read they examine, because only lines
 * logged while it exists can be counted.
 */
#include "app/models/knowledge.h"

#include "toolkit/log/log.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {


// Sets every key of an entity. The attributes hold plain texts and a nested list in an order that
// is not alphabetical, so sorting the keys on the way through would be noticed.
const char *kEntity = R"({"id": "k1", "user_id": "u1", "category": "people",
  "entity_type": "person", "subject": "Ann", "content": "Ann is my sister",
  "attributes": {"relation": "sister", "birthday": "05-12", "tags": ["family"]},
  "schema_version": 2, "confidence": 0.85, "mention_count": 4, "is_active": true,
  "created_at": "2025-01-01T09:00:00.000Z", "updated_at": "2025-02-01T09:00:00.000Z",
  "last_accessed_at": "2025-03-01T09:00:00.000Z", "is_pinned": true,
  "pinned_at": "2025-02-15T12:00:00.000Z"})";

// A patch still waiting for a decision: it has no entity and no review time, and both appear as
// null so that they can be checked on writing.
const char *kPatch = R"({"id": "kp1", "user_id": "u1", "entity_id": null, "operation": "create",
  "proposed_content": {"subject": "Gym", "content": "Goes on Mondays"},
  "description": "New habit learned", "confidence": 0.6, "status": "pending",
  "created_at": "2025-03-01T09:00:00.000Z", "reviewed_at": null})";

// Compares contents and key order separately, then the encoded text and the printed form.
TEST(KnowledgeEntityRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Json server = Json::parse(kEntity);
    const KnowledgeEntity e = readBoth<KnowledgeEntity>(server);
    EXPECT_EQ(e.category, KnowledgeCategory::people);
    EXPECT_EQ(e.attributes.size(), 3);
    EXPECT_DOUBLE_EQ(e.confidence, 0.85);
    const Json written = toJson(e);
    EXPECT_EQ(written, server);
    EXPECT_EQ(keysOf(written), keysOf(server));
    // The inner object needs its own order check, since keysOf on the entity lists just the outer
    // keys.
    EXPECT_EQ(keysOf(written["attributes"]),
              (std::vector<std::string>{"relation", "birthday", "tags"}));
    EXPECT_EQ(readBoth<KnowledgeEntity>(Json::parse(encode(e))), e);
    const QString printed = toString(e);
    EXPECT_TRUE(printed.startsWith(
        QStringLiteral("KnowledgeEntity(id: k1, userId: u1, category: KnowledgeCategory.people, ")))
        << printed.toStdString();
    // Attributes print as a map with bare keys and texts, and a nested list keeps its brackets.
    EXPECT_TRUE(printed.contains(
        QStringLiteral(", attributes: {relation: sister, birthday: 05-12, tags: [family]}, ")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral(", pinnedAt: 2025-02-15 12:00:00.000Z)")));
}

// Removes or nulls the optional keys and gives number fields the other kind of number. Missing
// attributes become an empty object, not null, and a missing schema version becomes 1.
TEST(KnowledgeEntityRecord, DefaultsAndWholeConfidence)
{
    Json object = Json::parse(kEntity);
    object.erase("attributes");
    object.erase("schema_version");
    object["is_pinned"] = nullptr;
    object.erase("pinned_at");
    object["confidence"] = 1;
    // A count is whole, so 4.9 is cut to 4 and not rounded to 5.
    object["mention_count"] = 4.9;
    const KnowledgeEntity e = readBoth<KnowledgeEntity>(object);
    EXPECT_TRUE(e.attributes.isEmpty());
    EXPECT_EQ(e.schemaVersion, 1);
    EXPECT_FALSE(e.isPinned);
    EXPECT_EQ(e.mentionCount, 4);
    EXPECT_EQ(e.confidence, 1.0);
    const Json written = toJson(e);
    EXPECT_EQ(written["attributes"], Json::object());
    // The kind is tested directly, because a JSON whole 1 and a real 1.0 compare as equal.
    EXPECT_TRUE(written["confidence"].is_number_float()) << "a real number stays one";
    EXPECT_TRUE(written["pinned_at"].is_null());
    EXPECT_TRUE(toString(e).contains(QStringLiteral(", confidence: 1.0, ")));
}

// Twelve keys are required. The four left out of the loop, namely attributes, schema_version,
// is_pinned and pinned_at, have a fallback, but a value of the wrong kind in them still fails.
TEST(KnowledgeEntityRecord, RequiredKeysBadCategoryAndWrongKindsFail)
{
    for (const char *key : {"id", "user_id", "category", "entity_type", "subject", "content",
                            "confidence", "mention_count", "is_active", "created_at",
                            "updated_at", "last_accessed_at"}) {
        Json object = Json::parse(kEntity);
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<KnowledgeEntity>(object)) << key << " missing";
        // Puts the key just erased back as null, so one object serves both checks. For a required
        // key, null is as bad as missing.
        object[key] = nullptr;
        EXPECT_FALSE(tryReadBoth<KnowledgeEntity>(object)) << key << " null";
    }
    QString error;
    Json object = Json::parse(kEntity);
    // An unknown category fails the read instead of turning into a default. The message names the
    // bad value and lists the supported ones in order, so adding a category changes this text.
    object["category"] = "hobbies";
    EXPECT_FALSE(tryReadBoth<KnowledgeEntity>(object, &error));
    EXPECT_EQ(error, QStringLiteral("`hobbies` is not one of the supported values: personal, "
                                    "preferences, work, people, projects, interests, schedule, "
                                    "context"));
    // A boolean is not accepted as a number, nor a number as a boolean, and attributes must be an
    // object: even an empty list is refused.
    const std::vector<std::pair<const char *, Json>> wrongKinds = {
        {"attributes", Json::array()}, {"attributes", "x"}, {"confidence", "0.5"},
        {"is_active", 1},              {"schema_version", true}, {"pinned_at", 5}};
    for (const auto &[key, bad] : wrongKinds) {
        Json broken = Json::parse(kEntity);
        broken[key] = bad;
        EXPECT_FALSE(tryReadBoth<KnowledgeEntity>(broken)) << key << " = " << bad.dump();
    }
}

// The second entity has the same attributes in another order and must be equal with the same hash.
// A hash that depended on order would break lookups of equal entities.
TEST(KnowledgeEntityRecord, AttributesCompareDeeplyWhateverTheirOrder)
{
    const KnowledgeEntity a = readBoth<KnowledgeEntity>(Json::parse(kEntity));
    Json other = Json::parse(kEntity);
    other["attributes"] = Json::parse(R"({"tags": ["family"], "birthday": "05-12", "relation": "sister"})");
    const KnowledgeEntity b = readBoth<KnowledgeEntity>(other);
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    // A longer nested list makes the entities differ, so the comparison goes below the top level.
    other["attributes"]["tags"] = Json::array({"family", "close"});
    EXPECT_NE(a, readBoth<KnowledgeEntity>(other));
    other["attributes"] = Json::parse(R"({"relation": "sister", "birthday": "05-12"})");
    EXPECT_NE(a, readBoth<KnowledgeEntity>(other)) << "a missing entry";
}

// The strict failure of a single entity becomes a skip at list level. The good entities before and
// after the bad one are kept in their order.
TEST(KnowledgeEntitiesReply, OneBadEntityIsDroppedAndTheOthersLoad)
{
    const Json good = Json::parse(kEntity);
    Json bad = good;
    bad["id"] = "k-bad";
    bad["category"] = "hobbies";
    Json second = good;
    second["id"] = "k2";
    // Has to exist before the call below, or the skip message would be missed.
    toolkit::log::Capture log;
    const QList<KnowledgeEntity> list = knowledgeEntitiesFromReply(Json::array({good, bad, second}));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, QStringLiteral("k1"));
    EXPECT_EQ(list[1].id, QStringLiteral("k2"));
    EXPECT_TRUE(log.contains(
        QStringLiteral("[KnowledgeRepository.getEntities] Skipping undecodable row: `hobbies`")));
    // Leniency stops at the rows. An object wrapped around the list is refused with an exception,
    // not read as an empty result.
    EXPECT_THROW(knowledgeEntitiesFromReply(Json{{"entities", Json::array()}}), RecordReadError)
        << "the reply must be a list";
}

// Follows one patch from pending to approved, then breaks one key at a time.
TEST(KnowledgePatchRecord, ReadsWritesAndFails)
{
    const Json server = Json::parse(kPatch);
    const KnowledgePatch p = readBoth<KnowledgePatch>(server);
    EXPECT_EQ(p.status, PatchStatus::pending);
    EXPECT_EQ(p.entityId, std::nullopt);
    EXPECT_EQ(toJson(p), server);
    EXPECT_EQ(keysOf(toJson(p)), keysOf(server));

    // Fills in what a review adds: the new status, an entity and the time. Both forms must write
    // back exactly as they came.
    Json reviewed = server;
    reviewed["status"] = "approved";
    reviewed["entity_id"] = "k1";
    reviewed["reviewed_at"] = "2025-03-02T09:00:00.000Z";
    const KnowledgePatch r = readBoth<KnowledgePatch>(reviewed);
    EXPECT_EQ(r.status, PatchStatus::approved);
    EXPECT_EQ(toJson(r), reviewed);
    EXPECT_TRUE(toString(r).contains(QStringLiteral(", status: PatchStatus.approved, ")));

    // Most of these are required keys set to null. The others are an unknown status, a list where
    // the proposed content must be an object, and a number as the description.
    const std::vector<std::pair<const char *, Json>> bad = {
        {"status", "merged"},  {"status", nullptr},          {"proposed_content", nullptr},
        {"proposed_content", Json::array()}, {"operation", nullptr}, {"confidence", nullptr},
        {"description", 1},    {"created_at", nullptr},      {"user_id", nullptr}};
    for (const auto &[key, value] : bad) {
        Json broken = server;
        broken[key] = value;
        EXPECT_FALSE(tryReadBoth<KnowledgePatch>(broken)) << key << " = " << value.dump();
    }
}

// A missing count fails instead of reading as 0, which would look like having nothing to review.
TEST(PatchStatsRecord, PendingCountIsRequired)
{
    EXPECT_EQ(readBoth<PatchStatsResponse>(Json::parse(R"({"pending_count": 3})")).pendingCount, 3);
    EXPECT_EQ(toJson(PatchStatsResponse{7}), Json::parse(R"({"pending_count": 7})"));
    EXPECT_FALSE(tryReadBoth<PatchStatsResponse>(Json::object()));
    EXPECT_EQ(toString(PatchStatsResponse{7}), QStringLiteral("PatchStatsResponse(pendingCount: 7)"));
}

// The list itself is strict and its rows are lenient: core_facts must be there as a list, but a
// fact that can't be read is only left out.
TEST(ProfileSummaryRecord, CoreFactsAreRequiredAndABadFactIsDropped)
{
    const Json server = Json::parse(R"({"summary": "Designer in Lisbon", "core_facts": [
        {"category": "work", "content": "Designer", "entity_id": "k7"},
        {"category": "anything at all", "content": "Lives in Lisbon", "entity_id": "k8"}]})");
    const ProfileSummaryResponse s = readBoth<ProfileSummaryResponse>(server);
    ASSERT_EQ(s.coreFacts.size(), 2);
    // A fact's category is plain text, so a value that would fail an entity is fine here.
    EXPECT_EQ(s.coreFacts[1].category, QStringLiteral("anything at all"));
    EXPECT_EQ(toJson(s), server);
    EXPECT_EQ(toString(s.coreFacts[0]),
              QStringLiteral("CoreFact(category: work, content: Designer, entityId: k7)"));

    // An empty list is a valid answer; the loop below shows that a missing or null one is not.
    const ProfileSummaryResponse empty = readBoth<ProfileSummaryResponse>(
        Json::parse(R"({"summary": "", "core_facts": []})"));
    EXPECT_TRUE(empty.coreFacts.isEmpty());

    for (const char *text : {R"({"summary": "x"})", R"({"summary": "x", "core_facts": null})",
                             R"({"summary": "x", "core_facts": {}})", R"({"core_facts": []})",
                             R"({"summary": 1, "core_facts": []})"}) {
        EXPECT_FALSE(tryReadBoth<ProfileSummaryResponse>(Json::parse(text))) << text;
    }

    // One fact lacks its entity id, one is a plain text and the last is good, so a single fact
    // should remain.
    const Json partialReply = Json::parse(
        R"({"summary": "x", "core_facts": [{"category": "work", "content": "Designer"},
            "not a fact", {"category": "work", "content": "Runner", "entity_id": "k9"}]})");
    (void)tryReadBoth<ProfileSummaryResponse>(partialReply);
    // Started after the read above, so that read adds nothing to the count. The single fromJson
    // call then logs one line for each of the two dropped facts.
    toolkit::log::Capture log;
    const ProfileSummaryResponse partial = fromJson<ProfileSummaryResponse>(partialReply);
    ASSERT_EQ(partial.coreFacts.size(), 1);
    EXPECT_EQ(partial.coreFacts[0].entityId, QStringLiteral("k9"));
    EXPECT_EQ(log.lines().size(), 2);
}

} // namespace
