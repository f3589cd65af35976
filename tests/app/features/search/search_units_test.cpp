// The search units on a real server with virtual time: the wait, which search a query goes to,
// one request per pause in typing, superseded queries cancelled and their replies dropped, the
// switches, the kind filter and clearSearch.
#include "tests/app/features/search/search_test_support.h"

#include "toolkit/log/log.h"

namespace {

using namespace search_test;
using namespace std::chrono_literals;

// The helper below is for tests that need a request in flight. The HeldReply must be built before
// it is called, because the request leaves as soon as the wait has passed and an unheld one would
// simply be answered.
class SearchUnitsTest : public SearchOnServer {
protected:
    // Types a hybrid query and lets its wait pass; its reply is held at the server.
    void searchHeldBack(api_test::HeldReply &held)
    {
        watchResults();
        type(QStringLiteral("plan"));
        units().flush();
        // Not settle(): that waits for the results to stop loading, which a held reply prevents.
        m_time->advance(search::kSearchWait);
        // A fatal assertion returns from this helper only, so each caller checks HasFatalFailure()
        // before it goes on.
        ASSERT_TRUE(held.waitUntilCaught());
    }
};

TEST_F(SearchUnitsTest, BlankQueriesAnswerAtOnceWithoutARequest)
{
    watchResults();
    // No text at all, spaces only, and other whitespace: all three count as blank.
    for (const QString query : {QString(), QStringLiteral("   "), QStringLiteral("\t\n")}) {
        type(query);
        units().flush();
        // No virtual time passes between the flush and this read, so a blank query that went
        // through the wait would still be loading here.
        ASSERT_TRUE(results().isData()) << query.toStdString();
        EXPECT_EQ(*results().valueOrNull(), SearchResponse());
    }
    EXPECT_TRUE(m_probe->sent.isEmpty());
}

TEST_F(SearchUnitsTest, ShortQueriesGoToTheKeywordSearchWithTheirSpaces)
{
    watchResults();
    struct Case {
        QString typed;
        QString sent;
    };
    // The length that picks the search ignores the outer spaces, yet the request keeps them: " ab
    // " has four characters but counts as two, so it goes to /search and is sent as %20ab%20. From
    // three on, the hybrid search is asked, as with "abc". A single "é" counts as one and stays
    // with the keyword search, although it takes two bytes in UTF-8.
    const Case cases[] = {
        {"ab", "/search?q=ab&limit=20&status=active"},
        {" ab ", "/search?q=%20ab%20&limit=20&status=active"},
        {"abc", "/search/hybrid?q=abc&strategy=balanced&limit=20&debug=false&status=active"},
        // Three UTF-16 units: a character outside the basic plane counts as two.
        {QString::fromUtf8("a😀"), "/search/hybrid?q=a%F0%9F%98%80&strategy=balanced&limit=20&debug=false&status=active"},
        {QString::fromUtf8("é"), "/search?q=%C3%A9&limit=20&status=active"},
    };
    for (const Case &c : cases) {
        // The probe lives through the whole test, so without this each comparison would also see
        // the requests of the earlier cases.
        m_probe->sent.clear();
        type(c.typed);
        ASSERT_TRUE(settle()) << c.typed.toStdString();
        EXPECT_EQ(sent(), c.sent.toStdString()) << c.typed.toStdString();
        EXPECT_TRUE(results().isData()) << c.typed.toStdString();
    }
}

TEST_F(SearchUnitsTest, TypingWithinTheWaitMakesOneRequestAndNoError)
{
    makeServerTask(QStringLiteral("Budget 2025"));
    toolkit::log::Capture log;
    watchResults();
    type(QStringLiteral("b"));
    // Each flush makes the container rebuild the results for the query just typed, and that
    // rebuild starts the wait. Without it the time below would pass before there was a wait to use
    // it up.
    units().flush();
    m_time->advance(200ms);
    type(QStringLiteral("bu"));
    units().flush();
    m_time->advance(299ms);
    type(QStringLiteral("bud"));
    units().flush();
    // 200 + 299 + 299 = 798 ms have passed since the first letter, but no pause reached the full
    // wait, because each new query starts it again.
    m_time->advance(299ms);
    EXPECT_TRUE(m_probe->sent.isEmpty());
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(), "/search/hybrid?q=bud&strategy=balanced&limit=20&debug=false&status=active");
    EXPECT_EQ(names(results().valueOrNull()->results), "task:Budget 2025");
    EXPECT_EQ(results().valueOrNull()->query, QStringLiteral("bud"));
    // The stops of the superseded computations are nobody's failure.
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(", ").toStdString();
    // The capture began before the first query, so a stop reported as an error in the log would be
    // found here even though no listener saw it.
    EXPECT_FALSE(log.contains(QStringLiteral("Query changed")));
}

TEST_F(SearchUnitsTest, ASupersededQueryIsCancelledAndItsReplyDropped)
{
    makeServerTask(QStringLiteral("Plan the trip"));
    makeServerTask(QStringLiteral("Pl"));
    // Only the hybrid path is held. "plan" goes there, while the later "pl" has two characters and
    // goes to /search, so the newer answer can overtake the older one.
    api_test::HeldReply held(server().baseUrlText(), "GET", "/search/hybrid");
    searchHeldBack(held);
    if (HasFatalFailure())
        return;
    type(QStringLiteral("pl"));
    ASSERT_TRUE(settle());
    // Released only after "pl" has its answer, so a late reply that was still accepted would
    // overwrite the newer results.
    held.release();
    // The probe hears of the cancellation asynchronously, hence the wait. Exactly one failure
    // means that the request for "pl" was not cancelled along with it.
    ASSERT_TRUE(waitUntil([&] { return m_probe->failures.size() == 1; }));
    EXPECT_EQ(m_probe->failures, QStringList{"cancel"});
    ASSERT_TRUE(results().isData());
    EXPECT_EQ(results().valueOrNull()->query, QStringLiteral("pl"));
    EXPECT_TRUE(m_errors.isEmpty()) << m_errors.join(", ").toStdString();
}

TEST_F(SearchUnitsTest, NobodyWatchingCancelsTheRequest)
{
    api_test::HeldReply held(server().baseUrlText(), "GET", "/search/hybrid");
    searchHeldBack(held);
    if (HasFatalFailure())
        return;
    // This drops the only subscription. The held reply is never released in this test, so the
    // request can end in "cancel" only because nobody watches any more.
    m_results = {};
    units().flush();
    EXPECT_TRUE(waitUntil([&] { return m_probe->failures == QStringList{"cancel"}; }));
}

TEST_F(SearchUnitsTest, TheSwitchesAskAgainWithTheirStatusAndArchive)
{
    watchResults();
    type(QStringLiteral("pay"));
    ASSERT_TRUE(settle());
    // Each switch is settled before the next one is flipped. Otherwise the two changes would fall
    // into one wait and make one request instead of two.
    units().notifier(search::includeCompletedTasksProvider).flip();
    ASSERT_TRUE(settle());
    units().notifier(search::includeArchivedProvider).flip();
    ASSERT_TRUE(settle());
    // The switches add up: the last request keeps status=all from the first flip. While the
    // archive switch is off, its parameter is left out rather than sent as false.
    EXPECT_EQ(sent(), "/search/hybrid?q=pay&strategy=balanced&limit=20&debug=false&status=active\n"
                      "/search/hybrid?q=pay&strategy=balanced&limit=20&debug=false&status=all\n"
                      "/search/hybrid?q=pay&strategy=balanced&limit=20&debug=false&status=all&include_archived=true");
}

TEST_F(SearchUnitsTest, TheKindFilterKeepsTheServersOrder)
{
    makeServerTask(QStringLiteral("Trip one"));
    (void)send("POST", QStringLiteral("/notes"), Json{{"id", text(newId())}, {"title", "Trip two"}});
    makeServerTask(QStringLiteral("Trip three"));
    // The callback does nothing; the subscription is there to keep the filtered results, and
    // through them the search itself, alive while the time passes. This test never calls
    // watchResults().
    const toolkit::state::Subscription filtered =
        units().listen(search::filteredSearchResultsProvider, [](const auto *, const auto &) {});
    type(QStringLiteral("tr"));
    units().flush();
    EXPECT_TRUE(units().read(search::filteredSearchResultsProvider).isLoading());
    m_time->advance(search::kSearchWait);
    ASSERT_TRUE(waitUntil([&] { return units().read(search::filteredSearchResultsProvider).isData(); }));
    // A copy, because it is compared with the list again after the filter has been set and
    // cleared.
    const QList<SearchResult> all = *units().read(search::filteredSearchResultsProvider).valueOrNull();
    ASSERT_EQ(all.size(), 3);
    units().notifier(search::searchFilterProvider).set(QStringLiteral("note"));
    // Only a flush and no virtual time: the filter works on the results already fetched and does
    // not wait for another search.
    units().flush();
    EXPECT_EQ(names(*units().read(search::filteredSearchResultsProvider).valueOrNull()), "note:Trip two");
    units().notifier(search::searchFilterProvider).clear();
    units().flush();
    EXPECT_EQ(*units().read(search::filteredSearchResultsProvider).valueOrNull(), all);
}

TEST_F(SearchUnitsTest, AFailureIsTheResultsErrorAndTheFiltersToo)
{
    watchResults();
    const toolkit::state::Subscription filtered =
        units().listen(search::filteredSearchResultsProvider, [](const auto *, const auto &) {});
    // The prepared reply is for /search, so the query below must stay under three characters; a
    // longer one would go to /search/hybrid and miss it.
    answerNext("/search", Json{{"message", "Down for a moment."}}, 503);
    type(QStringLiteral("pa"));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(results().hasError());
    // A superseded computation also ends in an exception, and this predicate tells the two apart.
    // A real failure must not pass for a changed query, or it would be swallowed.
    EXPECT_FALSE(search::isQueryChanged(results().error()->exception));
    EXPECT_EQ(m_errors, QStringList{"Down for a moment."});
    EXPECT_TRUE(units().read(search::filteredSearchResultsProvider).hasError());
}

TEST_F(SearchUnitsTest, ClearSearchResetsEveryOptionThenFocuses)
{
    type(QStringLiteral("pay"));
    units().notifier(search::searchFilterProvider).set(QStringLiteral("task"));
    units().notifier(search::includeCompletedTasksProvider).flip();
    units().notifier(search::includeArchivedProvider).flip();
    QStringList steps;
    // The callback reads the units at the moment it is called, which shows that the query and the
    // filter are already reset by then. A list with exactly one entry also shows that it is called
    // once. "|none" is an empty query, the separator and no filter.
    search::clearSearch(units(), [&] {
        steps.append(units().read(search::searchQueryProvider) + QStringLiteral("|")
                     + units().read(search::searchFilterProvider).value_or(QStringLiteral("none")));
    });
    EXPECT_EQ(steps, QStringList{"|none"});
    EXPECT_FALSE(units().read(search::includeCompletedTasksProvider));
    EXPECT_FALSE(units().read(search::includeArchivedProvider));
}

TEST(SearchConversion, AHybridReplyBecomesKeywordRecords)
{
    models::HybridSearchResponse hybrid;
    hybrid.query = QStringLiteral("pay");
    hybrid.strategy = QStringLiteral("balanced");
    hybrid.totalKeywordMatches = 4;
    hybrid.degraded = true;
    models::HybridSearchResult hit;
    hit.id = QStringLiteral("t1");
    hit.entityType = QStringLiteral("task");
    hit.title = QStringLiteral("Pay rent");
    hit.subtitle = QStringLiteral("Home");
    hit.hasDueTime = true;
    hit.priority = QStringLiteral("high");
    hit.archived = true;
    hybrid.results = {hit};
    const SearchResponse converted = search::toSearchResponse(hybrid);
    // The records are compared as a whole, so a field not set here must also be left at its
    // default by the conversion. The hybrid title becomes the name.
    SearchResult expected;
    expected.id = hit.id;
    expected.entityType = hit.entityType;
    expected.name = hit.title;
    expected.subtitle = hit.subtitle;
    expected.hasDueTime = true;
    expected.priority = hit.priority;
    expected.archived = true;
    EXPECT_EQ(converted.results, QList<SearchResult>{expected});
    EXPECT_EQ(converted.query, QStringLiteral("pay"));
    EXPECT_TRUE(converted.degraded);
}

} // namespace
