#include "app/models/graph_scope.h"
#include "app/models/link.h"

#include <QHash>

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::roundTrip;

namespace {



const char *kLink = R"({"id": "l1", "source_type": "task", "source_id": "t1",
  "target_type": "note", "target_id": "n1", "link_type": "related",
  "created_at": "2024-03-11T08:00:00.123456Z"})";

const char *kLinked = R"({"id": "l1", "entity_type": "note", "entity_id": "n1",
  "canonical_id": "n1", "stack_count": 2, "title": "Plan", "link_type": "mention",
  "context_snippet": "see [[Plan]]", "is_completed": true, "source_kind": "structural",
  "relation_type": "references", "weight": 0.8, "relationship_state": "inferred",
  "feedback_verdict": "confirmed", "explanation": "Shared words"})";

const char *kBacklink = R"({"link_id": "l2", "source_type": "note", "source_id": "n2",
  "canonical_id": "n2", "stack_count": 1, "title": "Diary", "link_type": "related",
  "snippet": "met @Ann", "relation_type": null, "source_kind": "manual",
  "relationship_state": "established", "feedback_verdict": null,
  "link_created_at": "2024-03-10T20:00:00.000Z", "explanation": null})";

const char *kEdge = R"({"link_id": null, "source_type": "person", "source_id": "p1",
  "target_type": "organization", "target_id": "o1", "link_type": "structural",
  "relation_type": "works_at", "source_kind": "system", "relevance": 0.42, "tier": "primary",
  "relationship_state": "established", "feedback_verdict": "whatever-the-server-says",
  "explanation": "Works there"})";

TEST(LinkRecords, ServerObjectsReadAndWriteBackKeyForKey)
{
    const auto link = roundTrip<EntityLink>(kLink);
    EXPECT_EQ(link.createdAt.fields().microsecond, 456);
    const auto linked = roundTrip<LinkedEntity>(kLinked);
    EXPECT_EQ(linked.stackCount, 2);
    roundTrip<Backlink>(kBacklink);
    const auto edge = roundTrip<RankedEdge>(kEdge);
    EXPECT_EQ(edge.sourceKindRaw, QStringLiteral("system"));
    EXPECT_EQ(edge.tierRaw, QStringLiteral("primary"));
    EXPECT_EQ(edge.feedbackVerdictRaw, QStringLiteral("whatever-the-server-says"))
        << "raw texts are kept as sent";
}

TEST(LinkRecords, DefaultsForMissingOrNullValues)
{
    for (const bool asNull : {false, true}) {
        Json link = Json::parse(kLink);
        Json linked = Json::parse(kLinked);
        Json back = Json::parse(kBacklink);
        for (const char *key : {"stack_count", "is_completed", "source_kind", "weight", "link_type"})
            asNull ? void(linked[key] = nullptr) : void(linked.erase(key));
        for (Json *j : {&link, &back})
            asNull ? void((*j)["link_type"] = nullptr) : void(j->erase("link_type"));
        asNull ? void(back["source_kind"] = nullptr) : void(back.erase("source_kind"));

        EXPECT_EQ(readBoth<EntityLink>(link).linkType, QStringLiteral("related"));
        const auto l = readBoth<LinkedEntity>(linked);
        EXPECT_EQ(l.stackCount, 1);
        EXPECT_FALSE(l.isCompleted);
        EXPECT_EQ(l.sourceKind, QStringLiteral("manual"));
        EXPECT_EQ(l.weight, 0.0);
        EXPECT_EQ(l.linkType, QStringLiteral("related"));
        const auto b = readBoth<Backlink>(back);
        EXPECT_EQ(b.linkType, QStringLiteral("related"));
        EXPECT_EQ(b.sourceKind, QStringLiteral("system"));
    }
    Json fractional = Json::parse(kLinked);
    fractional["stack_count"] = 3.9;
    EXPECT_EQ(readBoth<LinkedEntity>(fractional).stackCount, 3);
}

TEST(LinkRecords, RequiredFieldsFailTheRead)
{
    const auto fails = [](auto parse, const char *text, std::initializer_list<const char *> keys) {
        for (const char *key : keys) {
            Json missing = Json::parse(text);
            missing.erase(key);
            EXPECT_FALSE(parse(missing)) << key;
            Json wrong = Json::parse(text);
            wrong[key] = Json::object();
            EXPECT_FALSE(parse(wrong)) << key;
        }
    };
    fails([](const Json &j) { return tryReadBoth<EntityLink>(j).has_value(); }, kLink,
          {"id", "source_type", "source_id", "target_type", "target_id", "created_at"});
    fails([](const Json &j) { return tryReadBoth<LinkedEntity>(j).has_value(); }, kLinked,
          {"id", "entity_type", "entity_id", "title", "relationship_state"});
    fails([](const Json &j) { return tryReadBoth<Backlink>(j).has_value(); }, kBacklink,
          {"link_id", "source_type", "source_id", "canonical_id", "stack_count", "title",
           "relationship_state", "link_created_at"});
    fails([](const Json &j) { return tryReadBoth<RankedEdge>(j).has_value(); }, kEdge,
          {"source_type", "source_id", "target_type", "target_id", "link_type", "relation_type",
           "source_kind", "relevance", "tier", "relationship_state", "explanation"});
}

TEST(LinkRecords, CreateRequestBody)
{
    CreateLinkRequest r{QStringLiteral("task"), QStringLiteral("t1"), QStringLiteral("note"),
                        QStringLiteral("n1")};
    EXPECT_EQ(encode(r), R"({"source_type":"task","source_id":"t1","target_type":"note",)"
                         R"("target_id":"n1","link_type":"related","relation_type":null})");
    r.relationType = QStringLiteral("references");
    EXPECT_EQ(toJson(r)["relation_type"], "references");
    EXPECT_TRUE(toString(r).startsWith(QStringLiteral("CreateLinkRequest(sourceType: task, ")));
}

TEST(LinkRecords, EqualityHashAndPrintedForm)
{
    const auto a = readBoth<RankedEdge>(Json::parse(kEdge));
    RankedEdge b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    b.relevance = 0.43;
    EXPECT_NE(a, b) << "only the relevance differs";
    EXPECT_NE(hashRecord(a), hashRecord(b));

    EXPECT_TRUE(toString(a).startsWith(QStringLiteral("RankedEdge(linkId: null, sourceType: person, ")));
    EXPECT_TRUE(toString(a).contains(QStringLiteral(", sourceKindRaw: system, relevance: 0.42, tierRaw: primary, ")));
    EXPECT_EQ(toString(readBoth<EntityLink>(Json::parse(kLink))),
              QStringLiteral("EntityLink(id: l1, sourceType: task, sourceId: t1, targetType: note, "
                             "targetId: n1, linkType: related, "
                             "createdAt: 2024-03-11 08:00:00.123456Z)"));
    EXPECT_TRUE(toString(readBoth<LinkedEntity>(Json::parse(kLinked)))
                    .startsWith(QStringLiteral("LinkedEntity(id: l1, ")));
    EXPECT_TRUE(toString(readBoth<Backlink>(Json::parse(kBacklink)))
                    .startsWith(QStringLiteral("Backlink(linkId: l2, ")));
}

TEST(GraphScope, FocusDensityEqualityAndPrintedForm)
{
    const GraphScope nearby(QStringLiteral("task:t1"), GraphDensity::nearby);
    EXPECT_EQ(nearby.density(), GraphDensity::nearby);
    EXPECT_EQ(nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby));
    EXPECT_EQ(qHash(nearby), qHash(GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby)));
    EXPECT_NE(nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::direct));
    EXPECT_NE(nearby, GraphScope(QStringLiteral("note:t1"), GraphDensity::nearby));

    // Without a focus the whole workspace is shown, whatever the density unit holds.
    for (GraphDensity d : {GraphDensity::direct, GraphDensity::nearby, GraphDensity::all}) {
        const GraphScope workspace(std::nullopt, d);
        EXPECT_EQ(workspace.density(), GraphDensity::all);
        EXPECT_EQ(workspace, GraphScope(std::nullopt, GraphDensity::all));
        EXPECT_EQ(std::hash<GraphScope>()(workspace),
                  std::hash<GraphScope>()(GraphScope(std::nullopt, GraphDensity::all)));
    }
    EXPECT_NE(GraphScope(std::nullopt, GraphDensity::all),
              GraphScope(QString(), GraphDensity::all)) << "an empty key is still a focus";

    EXPECT_EQ(toString(nearby), QStringLiteral("GraphScope(task:t1, GraphDensity.nearby)"));
    EXPECT_EQ(toString(GraphScope(std::nullopt, GraphDensity::direct)),
              QStringLiteral("GraphScope(null, GraphDensity.all)"));

    QSet<GraphScope> scopes = {nearby, GraphScope(QStringLiteral("task:t1"), GraphDensity::nearby)};
    EXPECT_EQ(scopes.size(), 1);
}

} // namespace
