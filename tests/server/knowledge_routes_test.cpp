// The knowledge base over HTTP: what the learner proposes from tasks and notes, the review that
// applies a proposal, pins, deletion, clearing, and the profile summary.
#include "tests/server/account_client.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server_tests::knowledge {
namespace {

// Saves tasks over HTTP, reads the proposals their text gives rise to, approves or rejects them
// and checks the entries that remain. The fixture's helpers wrap the steps of that cycle, and a
// test-only route can plant entries and proposals directly when a test needs a known starting
// point. What the server holds builds up within a test, so the expected counts depend on every
// step before them.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

class KnowledgeRoutesTest : public SignedInServerTest {
protected:
    KnowledgeRoutesTest() : SignedInServerTest(true) {}

    // Adds to the base fixture's options instead of starting afresh, so whatever it set up stays
    // in force.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // Creates a task as Ann and returns its id, for tests that edit it later. The title and the
    // description can both carry a statement for the learner.
    std::string task(const std::string &title, const Json &description = nullptr)
    {
        const std::string id = uuid();
        EXPECT_EQ(call("POST", "/tasks", Json{{"id", id}, {"title", title}, {"description", description}}).status, 201);
        return id;
    }
    // Lists proposals still waiting for a decision; approved and rejected ones drop out.
    Json pending(const Account *as = nullptr)
    {
        const Reply reply = call("GET", "/knowledge/patches", nullptr, as);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    Json entities()
    {
        return call("GET", "/knowledge/entities").body;
    }
    // Returns the whole reply, since its meaning varies: an approved create or update answers with
    // the entry, while an approved delete or a rejection answers 200 with a null body.
    Reply review(const std::string &id, const std::string &action)
    {
        return call("POST", "/knowledge/patches/" + id, Json{{"action", action}});
    }
    // The reply has two shapes: "entities" holds objects with an "id", whereas "patches" holds the
    // bare ids.
    Json seed(const Json &body)
    {
        const Reply reply = call("POST", "/_test/knowledge", body);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body;
    }
};

TEST_F(KnowledgeRoutesTest, AStatementIsProposedOnceAndItsRetractionProposesTheDelete)
{
    const std::string t = task("I prefer morning meetings");
    Json patches = pending();
    ASSERT_EQ(patches.size(), 1u) << patches;
    EXPECT_EQ(patches[0]["operation"], "create");
    EXPECT_EQ(patches[0]["status"], "pending");
    EXPECT_TRUE(patches[0]["entity_id"].is_null());
    EXPECT_DOUBLE_EQ(patches[0]["confidence"].get<double>(), 0.9);
    EXPECT_EQ(patches[0]["proposed_content"]["category"], "preferences");
    EXPECT_EQ(patches[0]["proposed_content"]["subject"], "morning meetings");
    EXPECT_EQ(call("GET", "/knowledge/patches/stats").body["pending_count"], 1);

    // Neither saving the same title again nor a second task that differs only by a full stop may
    // add a proposal.
    ASSERT_EQ(call("PUT", "/tasks/" + t, Json{{"title", "I prefer morning meetings"}}).status, 200);
    (void)task("I prefer morning meetings.");
    EXPECT_EQ(pending().size(), 1u) << "the same proposal is made once";

    const Reply approved = review(patches[0]["id"], "approve");
    ASSERT_EQ(approved.status, 200) << approved.body;
    EXPECT_EQ(approved.body["subject"], "morning meetings");
    EXPECT_EQ(approved.body["category"], "preferences");
    EXPECT_EQ(entities().size(), 1u);
    EXPECT_EQ(pending().size(), 0u);
    (void)task("I prefer morning meetings");
    // The fact is now an entry, so the same statement has nothing new to offer.
    EXPECT_EQ(pending().size(), 0u) << "an approved proposal is not made again";

    (void)task("Note to self: I no longer prefer morning meetings.");
    // The retraction is found in the middle of a longer title. The proposal must point at the
    // entry approved above, and its confidence is 0.7 where the statement had 0.9.
    patches = pending();
    ASSERT_EQ(patches.size(), 1u) << patches;
    EXPECT_EQ(patches[0]["operation"], "delete");
    EXPECT_EQ(patches[0]["entity_id"], approved.body["id"]);
    EXPECT_DOUBLE_EQ(patches[0]["confidence"].get<double>(), 0.7);
    const Reply removed = review(patches[0]["id"], "approve");
    ASSERT_EQ(removed.status, 200);
    // After an approved delete there is no entry to return.
    EXPECT_TRUE(removed.body.is_null());
    EXPECT_EQ(entities().size(), 0u);
}

TEST_F(KnowledgeRoutesTest, EachPatternProposesItsCategoryAndSubject)
{
    // One row gives a task description and the single proposal expected from it.
    struct Case {
        std::string text;
        const char *category;
        const char *subject;
        double confidence;
    };
    // The subject is a trimmed part of the text: "Acme Corp." loses its full stop, "Dana Smith
    // tomorrow" ends at the name, and "every tuesday at 7" becomes "Every Tuesday".
    const std::vector<Case> cases = {
        {"I like green tea", "preferences", "green tea", 0.9},
        {"Remember: I work at Acme Corp.", "work", "Acme Corp", 0.8},
        {"I work for the city council", "work", "the city council", 0.8},
        {"Lunch with my manager Dana Smith tomorrow", "people", "Dana Smith", 0.8},
        {"Call my friend Ola", "people", "Ola", 0.8},
        {"Gym every tuesday at 7", "schedule", "Every Tuesday", 0.6},
    };
    std::size_t count = 0;
    for (const Case &c : cases) {
        (void)task("Errand", c.text);
        const Json patches = pending();
        // Nothing is reviewed between cases, so the list grows by exactly one each time. The macro
        // evaluates its arguments once, which makes the increment inside it count once per case.
        ASSERT_EQ(patches.size(), ++count) << c.text;
        // New proposals are expected at the end of the list.
        const Json &latest = patches.back();
        EXPECT_EQ(latest["proposed_content"]["category"], c.category) << c.text;
        EXPECT_EQ(latest["proposed_content"]["subject"], c.subject) << c.text;
        EXPECT_DOUBLE_EQ(latest["confidence"].get<double>(), c.confidence) << c.text;
    }
    EXPECT_EQ(pending().back()["proposed_content"].contains("attributes"), false);
    // These are near misses: a friend without a name, "every" without a weekday and "liked" in
    // place of "like". The count must stay at six.
    for (const char *nothing : {"Buy milk", "my friend", "Every day counts", "I liked it"})
        (void)task(nothing);
    EXPECT_EQ(pending().size(), count) << "plain text proposes nothing";
}

TEST_F(KnowledgeRoutesTest, AStatementOnAKnownSubjectProposesAnUpdateThatReplacesTheEntry)
{
    // The subject is stored as "Tea" while the tasks write "tea", so the match has to ignore case.
    const Json seeded = seed(Json{{"entities", Json::array({Json{{"category", "preferences"},
                                                                 {"subject", "Tea"},
                                                                 {"content", "I like tea"}}})}});
    const std::string id = seeded["entities"][0]["id"];
    (void)task("I like tea"); // already known
    // Subject and content both agree with the entry, so there is nothing to update.
    EXPECT_EQ(pending().size(), 0u);
    (void)task("I prefer tea");
    // The subject is the same but the wording differs, which gives an update aimed at the existing
    // entry, not a second create.
    const Json patches = pending();
    ASSERT_EQ(patches.size(), 1u) << patches;
    EXPECT_EQ(patches[0]["operation"], "update");
    EXPECT_EQ(patches[0]["entity_id"], id);
    const Reply applied = review(patches[0]["id"], "approve");
    ASSERT_EQ(applied.status, 200) << applied.body;
    // The entry keeps its id through the update; only the content changes.
    EXPECT_EQ(applied.body["id"], id);
    EXPECT_EQ(applied.body["content"], "I prefer tea");
    const Json list = entities();
    ASSERT_EQ(list.size(), 1u) << "the entry is replaced, not appended";
    EXPECT_EQ(list[0]["content"], "I prefer tea");
}

TEST_F(KnowledgeRoutesTest, ARetractionProposesForgettingOnlyTheSubjectsItNamesAsWholeWords)
{
    Json entries = Json::array();
    // The subjects are picked to overlap: "Tea" begins "Team" and sits inside "steam", "Meet"
    // begins "meetings", and "Acme Corp" begins "Acme Corporation". A plain substring search would
    // propose too many.
    for (const char *subject : {"Tea", "Team meetings", "Meet", "Acme Corp"})
        entries.push_back(Json{{"category", "preferences"}, {"subject", subject}, {"content", "x"}});
    (void)seed(Json{{"entities", entries}});
    struct Case {
        const char *text;
        std::vector<std::string> forgotten;
    };
    // The first text has other capitals and two spaces between the words, yet must still name
    // "Team meetings" and neither "Tea" nor "Meet".
    const std::vector<Case> cases = {
        {"I no longer attend TEAM  meetings.", {"Team meetings"}},
        {"I no longer drink tea", {"Tea"}},
        {"I no longer steam vegetables", {}},
        {"I no longer work at Acme Corporation", {}},
    };
    for (const Case &c : cases) {
        // Rejects what the previous case left behind, so the list read below holds this case's
        // proposals alone.
        for (const Json &patch : pending())
            ASSERT_EQ(review(patch["id"], "reject").status, 200);
        (void)task(c.text);
        std::vector<std::string> forgotten;
        for (const Json &patch : pending())
            forgotten.push_back(patch["proposed_content"]["subject"]);
        EXPECT_EQ(forgotten, c.forgotten) << c.text;
    }
}

TEST_F(KnowledgeRoutesTest, AReviewIsRefusedForWhatItCannotApply)
{
    // The test route accepts the unknown category "hobbies", so it is the approval that has to
    // refuse it.
    const Json seeded = seed(Json{{"patches", Json::array({Json{{"operation", "create"},
                                                                {"proposed_content", Json{{"category", "hobbies"}}},
                                                                {"description", "Bad"}},
                                                           Json{{"operation", "create"},
                                                                {"proposed_content", Json{{"category", "work"},
                                                                                          {"subject", "Acme"},
                                                                                          {"content", "Works at Acme"}}},
                                                                {"description", "Good"}}})}});
    const std::string bad = seeded["patches"][0];
    const std::string good = seeded["patches"][1];
    EXPECT_EQ(review(bad, "approve").status, 400) << "a category outside the eight";
    EXPECT_EQ(pending().size(), 2u) << "the refused review changed nothing";
    // An unknown action, an unknown id and another account's attempt must all leave this proposal
    // pending, because the rejection below still has to find it open.
    EXPECT_EQ(review(good, "maybe").status, 400);
    EXPECT_EQ(review(uuid(), "approve").status, 404);
    // Bob gets the same 404 as for an id that does not exist, so the answer does not reveal Ann's
    // proposal.
    EXPECT_EQ(callAs(m_bob, "POST", "/knowledge/patches/" + good, Json{{"action", "approve"}}).status, 404);
    EXPECT_EQ(send(*m_client, "GET", "/knowledge/patches").status, 401);
    const Reply rejected = review(good, "reject");
    ASSERT_EQ(rejected.status, 200);
    EXPECT_TRUE(rejected.body.is_null());
    // A decision is final: once rejected, a proposal cannot be approved.
    EXPECT_EQ(review(good, "approve").status, 409) << "reviewed already";
    EXPECT_EQ(entities().size(), 0u);
}

TEST_F(KnowledgeRoutesTest, PinsMakeCoreFactsAndTheSummaryTakesTheMostMentioned)
{
    // An account with no entries gets an empty text and an empty list, not an error.
    EXPECT_EQ(call("GET", "/knowledge/profile/summary").body, (Json{{"summary", ""}, {"core_facts", Json::array()}}));
    // The work entries have mention counts 5, 1, 4 and 3, so "Rarely" is the one that falls out
    // when three are kept.
    const Json seeded = seed(Json{{"entities", Json::array({
        Json{{"category", "work"}, {"subject", "a"}, {"content", "Leads design"}, {"mention_count", 5}},
        Json{{"category", "work"}, {"subject", "b"}, {"content", "Rarely"}, {"mention_count", 1}},
        Json{{"category", "work"}, {"subject", "c"}, {"content", "Works at Acme"}, {"mention_count", 4}},
        Json{{"category", "work"}, {"subject", "d"}, {"content", "Ships weekly"}, {"mention_count", 3}},
        Json{{"category", "preferences"}, {"subject", "e"}, {"content", "Likes tea"}},
    })}});
    const std::string id = seeded["entities"][4]["id"];
    const Reply pinned = call("POST", "/knowledge/entities/" + id + "/pin");
    ASSERT_EQ(pinned.status, 200);
    EXPECT_EQ(pinned.body["is_pinned"], true);
    EXPECT_TRUE(pinned.body["pinned_at"].is_string());
    const Json summary = call("GET", "/knowledge/profile/summary").body;
    // Within a category the contents run from most to least mentioned. Preferences comes before
    // Work although it was planted last.
    EXPECT_EQ(summary["summary"], "Preferences: Likes tea. Work: Leads design; Works at Acme; Ships weekly.");
    EXPECT_EQ(summary["core_facts"],
              Json::array({Json{{"category", "preferences"}, {"content", "Likes tea"}, {"entity_id", id}}}));
    const Reply unpinned = call("DELETE", "/knowledge/entities/" + id + "/pin");
    EXPECT_EQ(unpinned.body["is_pinned"], false);
    // Unpinning takes the entry out of the core facts without deleting it.
    EXPECT_EQ(call("GET", "/knowledge/profile/summary").body["core_facts"].size(), 0u);
    EXPECT_EQ(call("POST", "/knowledge/entities/" + uuid() + "/pin").status, 404);
}

TEST_F(KnowledgeRoutesTest, DeletingOneAndClearingAll)
{
    // Starts with two entries and one proposal, so that clearing can be seen to affect both kinds.
    const Json seeded = seed(Json{{"entities", Json::array({Json{{"category", "work"}, {"subject", "a"}, {"content", "x"}},
                                                            Json{{"category", "work"}, {"subject", "b"}, {"content", "y"}}})},
                                  {"patches", Json::array({Json{{"proposed_content", Json{{"category", "work"}}},
                                                                {"description", "p"}}})}});
    const std::string first = seeded["entities"][0]["id"];
    EXPECT_EQ(call("DELETE", "/knowledge/entities/" + first).status, 204);
    // A repeated delete answers 404, as the entry is already gone.
    EXPECT_EQ(call("DELETE", "/knowledge/entities/" + first).status, 404);
    // Bob's clearing must not reach Ann's remaining entry, which her own call then counts.
    EXPECT_EQ(callAs(m_bob, "DELETE", "/knowledge/entities/all").body["deleted_count"], 0) << "Bob's own, none";
    const Reply cleared = call("DELETE", "/knowledge/entities/all");
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    // Only the one entry left is counted. The pending proposal is removed as well, as the last
    // check shows, but is not part of the number.
    EXPECT_EQ(cleared.body, (Json{{"deleted_count", 1}}));
    EXPECT_EQ(entities().size(), 0u);
    EXPECT_EQ(pending().size(), 0u);
}

} // namespace
} // namespace server_tests::knowledge
