// The link readers' rules beyond the field tables, and the graph query's keys.
#include "app/features/links/state/link_readers.h"
#include "app/features/links/state/link_repository.h"

#include <gtest/gtest.h>

namespace {

using links::Json;

// A link that reads without error, with changes laid over it: a key already there is replaced and
// a new one is added, so a weight of 3 makes seven keys out of six. Changes can't take a key away;
// a test that needs one missing erases it afterwards.
Json linkObject(Json changes = Json::object())
{
    Json object{{"id", "l1"},     {"entity_type", "task"},          {"entity_id", "t1"},
                {"title", "Plan"}, {"relationship_state", "established"}, {"feedback_verdict", nullptr}};
    object.update(changes);
    return object;
}

// The same for a backlink. Here stack_count is part of the base object, because a backlink without
// it fails to read, while a link without it gets 1.
Json backlinkObject(Json changes = Json::object())
{
    Json object{{"link_id", "l1"},      {"source_type", "note"},       {"source_id", "n1"},
                {"canonical_id", "n1"}, {"stack_count", 1},            {"title", "Notes"},
                {"relationship_state", "inferred"}, {"feedback_verdict", nullptr},
                {"link_created_at", "2024-05-01T10:00:00Z"}};
    object.update(changes);
    return object;
}

// The message a read fails with; empty when it reads.
template<typename Read>
std::string failureOf(Read read)
{
    // Just the reader's own error type is turned into text. Another exception passes through and
    // fails the test, so a JSON library error can't pass for a proper refusal.
    try {
        (void)read();
    } catch (const models::RecordReadError &error) {
        return error.message().toStdString();
    }
    return {};
}

TEST(LinkReaders, AbsentFieldsReadAsTheirDefaultsAndNumbersAreCut)
{
    // The base link has no stack_count, weight, link type or source kind, so the values checked
    // here are the reader's defaults.
    const models::LinkedEntity link = links::linkedEntityFromJson(linkObject());
    EXPECT_EQ(link.stackCount, 1);
    EXPECT_EQ(link.weight, 0.0);
    EXPECT_FALSE(link.isCompleted);
    EXPECT_EQ(link.linkType, "related");
    EXPECT_EQ(link.sourceKind, "manual");
    EXPECT_FALSE(link.feedbackVerdict) << "null reads as no verdict";
    // A null link_type gets the same default as a missing one. The default source kind differs
    // between the two readers: "manual" for a link, "system" for a backlink.
    const models::Backlink back = links::backlinkFromJson(backlinkObject({{"link_type", nullptr}}));
    EXPECT_EQ(back.linkType, "related");
    EXPECT_EQ(back.sourceKind, "system");

    // JSON may write a whole number as 2.0 and a fraction as 3. The count has to come out as the
    // integer 2 and the weight as the floating 3.0, whichever form was sent.
    EXPECT_EQ(links::linkedEntityFromJson(linkObject({{"stack_count", 2.0}, {"weight", 3}})).stackCount, 2);
    EXPECT_EQ(links::linkedEntityFromJson(linkObject({{"weight", 3}})).weight, 3.0);
    EXPECT_EQ(links::backlinkFromJson(backlinkObject({{"stack_count", 2.0}})).stackCount, 2);
}

TEST(LinkReaders, VerdictsTheClientSendsReadAndOthersFail)
{
    // An empty failure means the verdict reads, and then read holds the expected value. Otherwise
    // failure is the whole message and read isn't looked at.
    struct Case {
        Json verdict;
        std::optional<QString> read;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"confirmed", QStringLiteral("confirmed"), ""},
        {"rejected", QStringLiteral("rejected"), ""},
        {"neutral", std::nullopt, ""},
        {nullptr, std::nullopt, ""},
        {"maybe", std::nullopt, "Unknown feedback verdict: maybe"},
    };
    // Each row goes through both readers, which share one set of verdicts. "neutral" and null both
    // read as no verdict, so the two can't be told apart afterwards.
    for (const Case &c : cases) {
        const Json object = linkObject({{"feedback_verdict", c.verdict}});
        EXPECT_EQ(failureOf([&] { return links::linkedEntityFromJson(object); }), c.failure) << c.verdict;
        EXPECT_EQ(failureOf([&] { return links::backlinkFromJson(backlinkObject({{"feedback_verdict", c.verdict}})); }),
                  c.failure)
            << c.verdict;
        // The value is compared just for rows that read, since reading "maybe" again here, outside
        // failureOf, would throw out of the test.
        if (c.failure.empty())
            EXPECT_EQ(links::linkedEntityFromJson(object).feedbackVerdict, c.read) << c.verdict;
    }
}

TEST(LinkReaders, RequiredKeysAndStatesFailTheRead)
{
    // A null verdict is fine but a missing key is not, so the key is erased here rather than set
    // to null.
    Json noVerdict = linkObject();
    noVerdict.erase("feedback_verdict");
    // Two keys go at once to show that the message lists both of them instead of stopping at the
    // first.
    Json noKeys = backlinkObject();
    noKeys.erase("canonical_id");
    noKeys.erase("stack_count");
    struct Case {
        const char *what;
        std::function<void()> read;
        std::string needle;
    };
    // The needles are parts of messages. A missing key is named as the JSON spells it, such as
    // canonical_id, while a null value is reported under the field's name, canonicalId.
    const std::vector<Case> cases = {
        {"no verdict key", [&] { (void)links::linkedEntityFromJson(noVerdict); }, "missing keys: feedback_verdict"},
        {"a state not known", [] { (void)links::linkedEntityFromJson(linkObject({{"relationship_state", "suggested"}})); },
         "Unknown relationship state: suggested"},
        {"a null state", [] { (void)links::linkedEntityFromJson(linkObject({{"relationship_state", nullptr}})); },
         "relationshipState"},
        {"every missing key named", [&] { (void)links::backlinkFromJson(noKeys); }, "missing keys: canonical_id, stack_count"},
        {"a null canonical id", [] { (void)links::backlinkFromJson(backlinkObject({{"canonical_id", nullptr}})); },
         "canonicalId"},
        {"a null count", [] { (void)links::suggestionsCountFromJson(Json{{"count", nullptr}}); }, "count"},
        {"a page without its flag", [] { (void)links::linksPageFromJson(Json{{"links", Json::array()}}); }, "has_more"},
        {"a list that is no list", [] { (void)links::backlinksFromJson(Json::object()); }, "expected a list"},
    };
    for (const Case &c : cases) {
        // A read that wrongly succeeds gives an empty failure, which contains none of the needles,
        // so it fails the check as well.
        const std::string failure = failureOf([&] { c.read(); return 0; });
        EXPECT_NE(failure.find(c.needle), std::string::npos) << c.what << ": " << failure;
    }
    EXPECT_EQ(links::suggestionsCountFromJson(Json{{"count", 3.0}}), 3);
}

TEST(LinkReaders, TheGraphQuerySendsOnlyWhatIsGiven)
{
    using Query = QList<QPair<QString, QString>>;
    EXPECT_EQ(links::graphEdgesQuery(std::nullopt, std::nullopt, std::nullopt), Query{})
        << "the whole workspace asks for nothing";
    // The lists compare by position, so the order is part of what is checked: context_type,
    // context_id, then scope when there is one.
    const Query focused{{QStringLiteral("context_type"), QStringLiteral("task")}, {QStringLiteral("context_id"), QStringLiteral("1")}};
    EXPECT_EQ(links::graphEdgesQuery(QStringLiteral("task"), QStringLiteral("1"), std::nullopt), focused);
    Query nearby = focused;
    nearby.append({QStringLiteral("scope"), QStringLiteral("nearby")});
    EXPECT_EQ(links::graphEdgesQuery(QStringLiteral("task"), QStringLiteral("1"), QStringLiteral("nearby")), nearby);
}

TEST(LinkReaders, EdgeSourceKindsAndTiersReadExactly)
{
    EXPECT_EQ(links::readEdgeSourceKind(QStringLiteral("structural")), models::EdgeSourceKind::structural);
    EXPECT_EQ(links::readEdgeSourceKind(QStringLiteral("system")), models::EdgeSourceKind::system);
    EXPECT_EQ(links::readEdgeTier(QStringLiteral("weak")), models::EdgeTier::weak);
    // Matching is by exact case, so "Manual" is refused. An empty kind is refused too, with a
    // message that ends right after the colon and space.
    const std::pair<std::function<void()>, const char *> failures[] = {
        {[] { (void)links::readEdgeSourceKind(QStringLiteral("Manual")); }, "Unknown edge source kind: Manual"},
        {[] { (void)links::readEdgeSourceKind(QString()); }, "Unknown edge source kind: "},
        {[] { (void)links::readEdgeTier(QStringLiteral("strong")); }, "Unknown edge tier: strong"},
    };
    // The failure line is reached when read returns without throwing. Unlike the needles above,
    // the message has to match in full.
    for (const auto &[read, message] : failures) {
        try {
            read();
            ADD_FAILURE() << message;
        } catch (const models::RecordReadError &error) {
            EXPECT_EQ(error.message().toStdString(), message);
        }
    }
}

} // namespace
