// The search repository and the mention search on a real server: the exact queries sent, the
// strict readers (replies the server is told to give), failures and cancellation.
#include "tests/app/features/search/search_test_support.h"

#include "app/models/record.h"

namespace {

using namespace search_test;
using search::SearchRepository;

class SearchRepositoryTest : public SearchOnServer {
protected:
    // A fresh token for each call, so cancelling one cannot touch another. It is shared so that a
    // test can keep its own handle while the call runs.
    std::shared_ptr<api::CancelToken> token() { return std::make_shared<api::CancelToken>(); }
};

// Each call is run to its end before the next starts, which makes the order of the recorded
// requests fixed.
TEST_F(SearchRepositoryTest, SendsEachSearchWithItsQueryInOrder)
{
    (void)runTask(m_repository->search(QStringLiteral("  ab "), token(), false, QStringLiteral("active")));
    (void)runTask(m_repository->search(QStringLiteral("ab"), token(), true, QStringLiteral("all")));
    (void)runTask(m_repository->hybridSearch(QStringLiteral("abc"), token(), false, QStringLiteral("all")));
    (void)runTask(m_repository->hybridSearch(QStringLiteral("a&c"), token(), true, QStringLiteral("active")));
    (void)runTask(m_repository->searchMentions(QString(), token()));
    (void)runTask(m_repository->searchMentions(QStringLiteral("An "), token()));
    // Spaces at the ends are sent as typed (%20), so trimming is not the repository's work. The
    // ampersand in "a&c" becomes %26, or it would split the query in two. The include_archived
    // parameter appears only when true, and an empty mention query is sent as a bare q without an
    // equals sign.
    EXPECT_EQ(sent(), "/search?q=%20%20ab%20&limit=20&status=active\n"
                      "/search?q=ab&limit=20&status=all&include_archived=true\n"
                      "/search/hybrid?q=abc&strategy=balanced&limit=20&debug=false&status=all\n"
                      "/search/hybrid?q=a%26c&strategy=balanced&limit=20&debug=false&status=active&include_archived=true\n"
                      "/search/mentions?q&limit=8\n"
                      "/search/mentions?q=An%20&limit=8");
}

TEST_F(SearchRepositoryTest, FindsWhatTheServerHolds)
{
    makeServerTask(QStringLiteral("Budget 2025"));
    makeServerTask(QStringLiteral("Q3 budget review"));
    // The partial word "bud" has to find both tasks, whatever the case and position of "budget" in
    // the name.
    const SearchResponse found =
        runTask(m_repository->search(QStringLiteral("bud"), token(), false, QStringLiteral("active")));
    EXPECT_EQ(names(found.results), "task:Budget 2025, task:Q3 budget review");
    EXPECT_EQ(found.query, QStringLiteral("bud"));
    const models::HybridSearchResponse hybrid = runTask(
        m_repository->hybridSearch(QStringLiteral("budgets"), token(), false, QStringLiteral("all")));
    EXPECT_EQ(hybrid.strategy, QStringLiteral("balanced"));
    // The hybrid reply is converted to the plain response first, so the same names helper can
    // compare both kinds of search.
    EXPECT_EQ(names(search::toSearchResponse(hybrid).results), "task:Budget 2025, task:Q3 budget review");
    // No match gives an empty list and not an error, while an empty query lists both tasks.
    EXPECT_EQ(runTask(m_repository->searchMentions(QStringLiteral("zzz"), token())), QList<SearchResult>());
    EXPECT_EQ(runTask(m_repository->searchMentions(QString(), token())).size(), 2);
}

TEST_F(SearchRepositoryTest, APersonFoundThroughAnAliasNamesTheAliasItMatched)
{
    // The organization is created first because the person refers to its id, and the alias last
    // because its path holds the person's id.
    const QString acme = newId();
    (void)send("POST", "/organizations", Json{{"id", text(acme)}, {"name", "Acme"}});
    const QString person = newId();
    (void)send("POST", "/people", Json{{"id", text(person)}, {"name", "Robert Tables"}, {"organization_id", text(acme)}});
    (void)send("POST", "/aliases/person/" + person, Json{{"alias", "Bobby"}});
    // "bob" occurs in Bobby but not in Robert Tables, so only the alias can match. The result
    // still carries the person's real name, with the organization's name as subtitle.
    const QList<SearchResult> found = runTask(m_repository->searchMentions(QStringLiteral("bob"), token()));
    // Stops the test here if the list is empty, since the checks below index into it.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, person);
    EXPECT_EQ(found[0].entityType, QStringLiteral("person"));
    EXPECT_EQ(found[0].name, QStringLiteral("Robert Tables"));
    EXPECT_EQ(found[0].matchedAlias, QStringLiteral("Bobby"));
    EXPECT_EQ(found[0].subtitle, QStringLiteral("Acme"));
    const QList<SearchResult> byName = runTask(m_repository->searchMentions(QStringLiteral("robert"), token()));
    ASSERT_EQ(byName.size(), 1);
    EXPECT_EQ(byName[0].matchedAlias, std::nullopt) << "a hit by its name names no alias";
}

TEST_F(SearchRepositoryTest, ReadsRepliesStrictly)
{
    const Json result = Json{{"id", "t1"}, {"entity_type", "task"}, {"name", "Pay rent"}};
    // One reply and its expected outcome: reads says whether it must be accepted, and degraded is
    // compared only when it is.
    struct Case {
        const char *what;
        Json reply;
        bool reads;
        bool degraded;
    };
    // A missing or null degraded counts as false, but query and results are required and must have
    // the right type. A bare list is refused as well.
    const Case cases[] = {
        {"no degraded", Json{{"results", Json::array({result})}, {"query", "pa"}}, true, false},
        {"degraded null", Json{{"results", Json::array()}, {"query", "pa"}, {"degraded", nullptr}}, true, false},
        {"degraded", Json{{"results", Json::array()}, {"query", "pa"}, {"degraded", true}}, true, true},
        {"no query", Json{{"results", Json::array()}}, false, false},
        {"query a number", Json{{"results", Json::array()}, {"query", 3}}, false, false},
        {"results a map", Json{{"results", Json::object()}, {"query", "pa"}}, false, false},
        {"a list", Json::array(), false, false},
    };
    for (const Case &c : cases) {
        // The prepared answer serves the next request to this path, so it is set anew before each
        // search.
        answerNext("/search", c.reply);
        try {
            const SearchResponse read =
                runTask(m_repository->search(QStringLiteral("pa"), token(), false, QStringLiteral("all")));
            // Reached only when the reply was accepted, so a malformed one that slips through
            // fails here.
            EXPECT_TRUE(c.reads) << c.what;
            EXPECT_EQ(read.degraded, c.degraded) << c.what;
        } catch (const api::ApiRequestError &error) {
            // Handlers are tried in order, so this one stands before the general one. Otherwise a
            // reading error wrapped as a request error would pass as an expected refusal.
            ADD_FAILURE() << c.what << ": a reading error must pass unchanged, not " << error.what();
        } catch (const std::exception &) {
            EXPECT_FALSE(c.reads) << c.what;
        }
    }
    answerNext("/search", Json{{"results", Json::array({result})}, {"query", "pa"}});
    // Takes a copy of the result, because the response it comes from is gone after this statement.
    const SearchResult first =
        runTask(m_repository->search(QStringLiteral("pa"), token(), false, QStringLiteral("all"))).results.at(0);
    EXPECT_FALSE(first.hasDueTime);
    EXPECT_FALSE(first.archived);

    // Totals may arrive as fractions and are cut, not rounded: 12.0 reads as 12 and 3.7 as 3.
    const Json hybrid = Json{{"results", Json::array({Json{{"id", "t1"}, {"entity_type", "task"}, {"title", "Pay"}}})},
                             {"query", "pay"}, {"strategy", "balanced"},
                             {"total_keyword_matches", 12.0}, {"total_semantic_matches", 3.7}};
    answerNext("/search/hybrid", hybrid);
    const models::HybridSearchResponse totals =
        runTask(m_repository->hybridSearch(QStringLiteral("pay"), token(), false, QStringLiteral("all")));
    EXPECT_EQ(totals.totalKeywordMatches, 12);
    EXPECT_EQ(totals.totalSemanticMatches, 3);
    EXPECT_FALSE(totals.degraded);
    // The same reply without its strategy must be refused, so unlike degraded this field has no
    // default.
    Json noStrategy = hybrid;
    noStrategy.erase("strategy");
    answerNext("/search/hybrid", noStrategy);
    EXPECT_THROW((void)runTask(m_repository->hybridSearch(QStringLiteral("pay"), token(), false,
                                                          QStringLiteral("all"))),
                 models::RecordReadError);
}

TEST_F(SearchRepositoryTest, TurnsClientFailuresIntoRequestErrors)
{
    // The status and the message in the reply's body must both reach the caller in the error.
    answerNext("/search/mentions", Json{{"message", "Not today."}}, 503);
    try {
        (void)runTask(m_repository->searchMentions(QStringLiteral("a"), token()));
        ADD_FAILURE() << "the refusal must fail the call";
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 503);
        EXPECT_EQ(error.message(), QStringLiteral("Not today."));
    }

    // A token cancelled while the reply is held back ends the call as cancelled.
    api_test::HeldReply held(server().baseUrlText(), "GET", "/search/mentions");
    auto cancel = token();
    // Kept as a task and not awaited yet, so that the token can be cancelled while the request is
    // under way.
    QCoro::Task<QList<SearchResult>> searching = m_repository->searchMentions(QStringLiteral("b"), cancel);
    // Cancelling only after the server has caught the request proves that a call in flight is
    // ended, not one that was never sent.
    ASSERT_TRUE(held.waitUntilCaught());
    cancel->cancel(QStringLiteral("superseded"));
    try {
        (void)runTask(std::move(searching));
        ADD_FAILURE() << "a cancelled call must fail";
    } catch (const api::ApiRequestError &error) {
        // A cancelled call must not look like a lost connection; the probe's latest failure shows
        // how it was classed.
        EXPECT_FALSE(error.isNetworkError());
        EXPECT_EQ(m_probe->failures.back(), QStringLiteral("cancel"));
    }
}

} // namespace
