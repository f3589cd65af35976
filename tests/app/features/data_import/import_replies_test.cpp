// The server's import replies read strictly: the ids it already holds, and one result per item
// whose reason and outcome must agree; anything else is an unreadable reply with its detail.
#include "app/core/api/api_error.h"
#include "app/features/data_import/state/import_replies.h"

#include <gtest/gtest.h>

namespace {

using namespace data_import;
using models::ImportItemOutcome;
using models::ImportItemReason;
using toolkit::json::Json;

// The message is taken as Json rather than text so that a test can also pass a wrong type, such as
// the number 5 further down. Left out, it becomes a JSON null, which the decoder reads as no
// message.
Json result(const char *outcome, const char *reason, Json message = nullptr, const char *id = "x")
{
    return Json{{"external_id", id}, {"outcome", outcome}, {"reason", reason}, {"message", std::move(message)}};
}

TEST(ImportReplies, KnownIdsInTheirPrintedForm)
{
    // The number 7 among the task ids comes back as the text "7", and the "other" list, which
    // matches no entity type, is passed over without an error.
    const ImportKnownIds known = decodeKnownIds(Json{{"areas", {"a1", "a2"}}, {"tasks", {"t1", 7}}, {"other", {"ignored"}}});
    EXPECT_EQ(known.areas, (QSet<QString>{QStringLiteral("a1"), QStringLiteral("a2")}));
    EXPECT_EQ(known.tasks, (QSet<QString>{QStringLiteral("t1"), QStringLiteral("7")}));
    EXPECT_TRUE(known.projects.isEmpty()) << "a missing list is empty";
    // The addresses are compared, not the contents: of() has to hand back the stored set itself
    // and not a copy of it.
    EXPECT_EQ(&known.of(models::ImportEntityType::task), &known.tasks);
    EXPECT_TRUE(known.of(models::ImportEntityType::tag).isEmpty());
    // Two ways to be unreadable: the whole reply is an array instead of an object, and a known
    // list holds a bare text instead of an array.
    for (const Json &bad : {Json::array(), Json{{"notes", "n1"}}}) {
        SCOPED_TRACE(bad.dump());
        try {
            (void)decodeKnownIds(bad);
            // Reached when the decoder returns normally; without it, a reply wrongly accepted
            // would let the test pass in silence.
            ADD_FAILURE() << "read";
        } catch (const api::ApiRequestError &error) {
            EXPECT_TRUE(error.isUnreadable());
            EXPECT_TRUE(error.body()->get<std::string>().starts_with("ImportApi.fetchExternalIds: "));
        }
    }
}

TEST(ImportReplies, EachResultsReasonAndOutcomeAgree)
{
    // One result for each reason the decoder knows here, then a seventh with an empty id. All are
    // legal pairs of outcome and reason, so the whole reply is read in the order it was sent.
    const QList<ImportItemResult> read = decodeBatchResults(Json{
        {"results",
         {result("created", "created"), result("skipped", "already_imported"), result("skipped", "duplicate_in_batch"),
          result("failed", "invalid", "title: required"), result("failed", "reference_not_found"), result("failed", "parent_failed"),
          result("created", "created", nullptr, "")}}});
    // Fatal on purpose, since the checks below index up to 6.
    ASSERT_EQ(read.size(), 7);
    EXPECT_EQ(read[1], (ImportItemResult{QStringLiteral("x"), ImportItemOutcome::skipped, ImportItemReason::alreadyImported, std::nullopt}));
    EXPECT_EQ(read[3].message, QStringLiteral("title: required"));
    EXPECT_EQ(read[4].reason, ImportItemReason::referenceNotFound);
    EXPECT_EQ(read[5].reason, ImportItemReason::parentFailed);
    EXPECT_EQ(read[6].externalId, QString()) << "an empty id is taken at its place";

    // Each row gives a reply and the exact detail expected for it. In the row with two unknown
    // words, "done" and "alreadyImported", the detail names the reason, which fixes that the
    // reason is decoded before the outcome. In the last row the first result is valid, yet the
    // contradiction in the second still rejects the whole reply.
    const struct {
        const char *name;
        Json reply;
        const char *detail;
    } bad[] = {
        {"not an object", Json::array(), "ImportApi.createBatch: the reply is not an object"},
        {"no results", Json::object(), "ImportApi.createBatch: \"results\" is not a list"},
        {"a result that is no object", Json{{"results", {1}}}, "ImportApi.createBatch: result 0 is not an object"},
        {"an id that is no text", Json{{"results", {Json{{"external_id", 3}, {"outcome", "created"}, {"reason", "created"}}}}},
         "ImportApi.createBatch: result 0: \"external_id\" is not a text"},
        {"a message that is no text", Json{{"results", {result("created", "created", 5)}}},
         "ImportApi.createBatch: result 0: \"message\" is not a text or null"},
        {"an unknown reason before an unknown outcome", Json{{"results", {result("done", "alreadyImported")}}},
         "ImportApi.createBatch: unknown item reason \"alreadyImported\""},
        {"an unknown outcome", Json{{"results", {result("done", "created")}}}, "ImportApi.createBatch: unknown item outcome \"done\""},
        {"skipped and invalid", Json{{"results", {result("created", "created"), result("skipped", "invalid")}}},
         "ImportApi.createBatch: outcome \"skipped\" contradicts reason \"invalid\""},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        try {
            (void)decodeBatchResults(c.reply);
            ADD_FAILURE() << "read";
        } catch (const api::ApiRequestError &error) {
            EXPECT_TRUE(error.isUnreadable());
            EXPECT_FALSE(error.isNetworkError());
            // The message stays the same whatever was wrong; the specific cause travels in the
            // body.
            EXPECT_EQ(error.message(), QStringLiteral("The server response could not be read."));
            // The body is optional, so its presence is asserted before it is dereferenced on the
            // next line.
            ASSERT_TRUE(error.body());
            EXPECT_EQ(error.body()->get<std::string>(), c.detail);
        }
    }
}

} // namespace
