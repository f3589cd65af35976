/*
 * Checks how crash data is cleaned, from a single URL up to a whole event. The tests climb in
 * layers: the functions on text come first, then attribute maps, then breadcrumbs, events,
 * transactions and streamed spans, whose expected values repeat the same text rules. Maps,
 * breadcrumbs and events are changed in place, while the hooks return an optional, so that a
 * dropped item can be told from a passed one. Two builders supply the breadcrumb and the event
 * that several tests share, as fresh values for each call.
 */
#include "app/crash/scrubbing.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/crash/crash_hooks.h"
#include "app/crash/crash_navigation_observer.h"
#include "app/models/exceptions.h"
#include "tests/app/crash/crash_test_support.h"

#include <gtest/gtest.h>

using namespace crash;
using crash_test::apiError;
using crash_test::kId;

namespace {

const QString kUpperId = QStringLiteral("0B7E6A52-8F4E-4A8E-9C61-00000000000A");

struct TextCase {
    const char *name;
    QString input;
    QString expected;
};

// The cut is made at whichever of ? and # comes first, so /notes#part?token=abc and
// /notes?token=abc#part both end as /notes. An id is replaced when it fills a whole path segment,
// in either letter case.
TEST(ScrubUrl, CutsQueryAndFragmentAndReplacesIdSegments)
{
    // The rows that come back unchanged mark the limits: an x directly before or after the id
    // makes the segment longer than an id, a g is no hexadecimal digit, and a dash moved by one
    // place breaks the 8-4-4-4-12 grouping. With an id on both sides of the ?, the second goes
    // with the query and a single :id remains.
    const TextCase cases[] = {
        {"no query", QStringLiteral("https://api.example.com/tasks"),
         QStringLiteral("https://api.example.com/tasks")},
        {"query", QStringLiteral("/tasks?token=abc"), QStringLiteral("/tasks")},
        {"fragment before query", QStringLiteral("/notes#part?token=abc"), QStringLiteral("/notes")},
        {"query before fragment", QStringLiteral("/notes?token=abc#part"), QStringLiteral("/notes")},
        {"only a query", QStringLiteral("?a=1"), QString()},
        {"id segment", QStringLiteral("https://h/tasks/") + kId,
         QStringLiteral("https://h/tasks/:id")},
        {"segments around stay", QStringLiteral("/tasks/") + kId + QStringLiteral("/comments"),
         QStringLiteral("/tasks/:id/comments")},
        {"upper-case id", QStringLiteral("/tasks/") + kUpperId, QStringLiteral("/tasks/:id")},
        {"id at the start", kId + QStringLiteral("/x"), QStringLiteral(":id/x")},
        {"two ids in a row", QStringLiteral("/a/") + kId + QLatin1Char('/') + kUpperId,
         QStringLiteral("/a/:id/:id")},
        {"id before the query", QStringLiteral("/tasks/") + kId + QStringLiteral("?x=") + kId,
         QStringLiteral("/tasks/:id")},
        {"id inside a longer segment (after)", QStringLiteral("/tasks/") + kId + QStringLiteral("x"),
         QStringLiteral("/tasks/") + kId + QStringLiteral("x")},
        {"id inside a longer segment (before)", QStringLiteral("/tasks/x") + kId,
         QStringLiteral("/tasks/x") + kId},
        {"not hexadecimal", QStringLiteral("/tasks/0b7e6a52-8f4e-4a8e-9c61-00000000000g"),
         QStringLiteral("/tasks/0b7e6a52-8f4e-4a8e-9c61-00000000000g")},
        {"dashes misplaced", QStringLiteral("/tasks/0b7e6a528-f4e-4a8e-9c61-000000000001"),
         QStringLiteral("/tasks/0b7e6a528-f4e-4a8e-9c61-000000000001")},
        {"empty", QString(), QString()},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(scrubUrl(c.input), c.expected) << c.name;
}

// A leading HTTP method is recognised in lower, mixed or upper case and written in capitals, and
// what follows it is scrubbed as a URL. So "Delete /notes/", an id and #x become "DELETE
// /notes/:id".
TEST(ScrubOperationName, SplitsAtAMethodOnlyAndScrubsUrls)
{
    struct Case {
        const char *name;
        // Optional on both sides, because an event may have no operation name and its absence must
        // not turn into an empty text.
        std::optional<QString> input;
        std::optional<QString> expected;
    };
    // FETCH is not taken as a method, so its text stays whole, query included. A space before GET
    // also prevents the split; the text is then changed if it holds a scheme, which is why the id
    // survives in the path-only row and goes in the https one.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"lower-case method and a task URL",
         QStringLiteral("get https://api.example.com/tasks/") + kId + QStringLiteral("?expand=1"),
         QStringLiteral("GET https://api.example.com/tasks/:id")},
        {"mixed-case method and a path", QStringLiteral("Delete /notes/") + kId + QStringLiteral("#x"),
         QStringLiteral("DELETE /notes/:id")},
        {"plain words", QStringLiteral("Load the inbox"), QStringLiteral("Load the inbox")},
        {"method alone", QStringLiteral("POST"), QStringLiteral("POST")},
        {"not a method", QStringLiteral("FETCH /tasks?x=1"), QStringLiteral("FETCH /tasks?x=1")},
        {"leading space, path only", QStringLiteral(" GET /tasks/") + kId,
         QStringLiteral(" GET /tasks/") + kId},
        {"leading space with a scheme", QStringLiteral(" GET https://h/tasks/") + kId + QStringLiteral("?q"),
         QStringLiteral(" GET https://h/tasks/:id")},
        {"a path", QStringLiteral("/tasks/") + kId + QStringLiteral("?q=1"), QStringLiteral("/tasks/:id")},
        {"a URL", QStringLiteral("https://h/a?b"), QStringLiteral("https://h/a")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scrubOperationName(c.input), c.expected) << c.name;
}

// Keys for a query or fragment are removed, known URL keys have their text scrubbed, and the rest
// is kept. The key decides and not the value: note holds /kept?as-is, which looks like a URL, and
// stays.
TEST(ScrubAttributes, DropsQueryKeysAndScrubsUrlTextsOnly)
{
    Json map = Json::parse(R"({
        "http.query": "a=1", "http.fragment": "f", "url.query": "a=1", "url.fragment": "f",
        "query_string": "a=1", "request.query_string": "a=1",
        "url": "/tasks/)" + kId.toStdString() + R"(?a=1", "url.full": "https://h/x#f",
        "url.path": "/p?q", "http.url": "https://h/y?q", "http.target": "/t?q",
        "http.request.url": "https://h/r?q", "request.url": "https://h/s?q",
        "http.method": "GET", "note": "/kept?as-is", "url.port": 8080
    })");
    scrubAttributes(map);
    EXPECT_EQ(map, Json::parse(R"({
        "url": "/tasks/:id", "url.full": "https://h/x", "url.path": "/p",
        "http.url": "https://h/y", "http.target": "/t", "http.request.url": "https://h/r",
        "request.url": "https://h/s", "http.method": "GET", "note": "/kept?as-is",
        "url.port": 8080
    })"));

    // Only a map is touched; a URL key holding something other than text stays.
    Json notAMap = Json::array({"url", "/x?y"});
    scrubAttributes(notAMap);
    EXPECT_EQ(notAMap, Json::array({"url", "/x?y"}));
    // The nested href is not reached: the value under url is an object, and scrubbing does not
    // descend into it.
    Json nonText = Json::parse(R"({"url": {"href": "/x?y"}})");
    scrubAttributes(nonText);
    EXPECT_EQ(nonText, Json::parse(R"({"url": {"href": "/x?y"}})"));
}

TEST(ScrubText, ScrubsEveryUrlInAMessageAndKeepsTheRest)
{
    // Without a query there is nothing to cut, so the colon in the second row stays. In the quoted
    // row the double quote is kept, while the closing bracket after /x?y goes with the query. A
    // slash starts a path at the beginning of the text or after a space, quote or equals sign, but
    // not between digits as in 3/4.
    const TextCase cases[] = {
        {"link in the middle",
         QStringLiteral("[ExternalLink] launch failed for https://ex.com/a?token=s3cret: denied"),
         QStringLiteral("[ExternalLink] launch failed for https://ex.com/a denied")},
        {"link without a query", QStringLiteral("opening https://ex.com/a: denied"),
         QStringLiteral("opening https://ex.com/a: denied")},
        {"path with an id", QStringLiteral("GET /tasks/") + kId + QStringLiteral("?x=1 failed (ignored)"),
         QStringLiteral("GET /tasks/:id failed (ignored)")},
        {"two links", QStringLiteral("from http://a/b#x to https://c/") + kUpperId,
         QStringLiteral("from http://a/b to https://c/:id")},
        {"quoted and bracketed", QStringLiteral("open \"/notes/") + kId + QStringLiteral("?s\" (url=/x?y)"),
         QStringLiteral("open \"/notes/:id\" (url=/x")},
        {"path at the start", QStringLiteral("/tasks?x done"), QStringLiteral("/tasks done")},
        {"no link", QStringLiteral("[Sync] 3/4 pages, ratio 1/2"), QStringLiteral("[Sync] 3/4 pages, ratio 1/2")},
        {"text without a slash", QStringLiteral("what? #1"), QStringLiteral("what? #1")},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(scrubText(c.input), c.expected) << c.name;
}

// A click with the label of the control in its message, its data and its path. The path also mixes
// in entries without a usable element: an object with just a name, a plain text, and an element
// that is a number.
Breadcrumb uiBreadcrumb()
{
    Breadcrumb crumb;
    crumb.type = QStringLiteral("user");
    crumb.category = QStringLiteral("click");
    crumb.message = QStringLiteral("Pay invoice 42");
    crumb.data = Json::parse(R"({
        "view.class": "QPushButton", "view.id": "pay", "label": "Pay invoice 42",
        "path": [{"element": "QPushButton", "label": "Pay"}, {"name": "no element"},
                 "a text", {"element": 7}, {"element": "TaskRow", "index": 3}]
    })");
    return crumb;
}

// What may stay is listed, and the rest goes. Of the five path entries two remain, QPushButton and
// TaskRow, each stripped to its element, so the label of the one and the index 3 of the other are
// gone.
TEST(Breadcrumbs, UiBreadcrumbKeepsOnlyTheViewClassAndPathElements)
{
    Breadcrumb byType = uiBreadcrumb();
    Breadcrumb byCategory = uiBreadcrumb();
    byCategory.type = QStringLiteral("default");
    byCategory.category = QStringLiteral("ui.click");
    for (Breadcrumb *crumb : {&byType, &byCategory}) {
        ASSERT_TRUE(isUiBreadcrumb(*crumb));
        scrubBreadcrumb(*crumb);
        EXPECT_FALSE(crumb->message);
        EXPECT_EQ(crumb->data, Json::parse(R"({
            "view.class": "QPushButton",
            "path": [{"element": "QPushButton"}, {"element": "TaskRow"}]
        })"));
    }

    // A view.class that is a number is not kept, and a path without a usable entry is left out
    // altogether instead of becoming an empty array, so the result is an empty object.
    Breadcrumb bare = uiBreadcrumb();
    bare.data = Json::parse(R"({"view.class": 3, "path": [{"label": "x"}]})");
    reduceUiBreadcrumb(bare);
    EXPECT_EQ(bare.data, Json::object());

    // Comparing the dumped text pins the order of the keys as well: view.class is written before
    // path although the input has path first.
    Breadcrumb pathFirst = uiBreadcrumb();
    pathFirst.data = Json::parse(R"({"path": [{"label": "x", "element": "A"}], "id": 1, "view.class": "QLabel"})");
    reduceUiBreadcrumb(pathFirst);
    EXPECT_EQ(pathFirst.data.dump(), R"({"view.class":"QLabel","path":[{"element":"A"}]})");
}

TEST(Breadcrumbs, OtherBreadcrumbsHaveDataAndMessageScrubbed)
{
    Breadcrumb crumb;
    crumb.type = QStringLiteral("http");
    crumb.category = QStringLiteral("http");
    crumb.message = QStringLiteral("GET https://h/tasks/") + kId + QStringLiteral("?q=1 answered 500");
    crumb.data = Json::parse(R"({"url": "https://h/tasks?q=1", "http.query": "q=1", "status_code": 500})");
    EXPECT_FALSE(isUiBreadcrumb(crumb));
    std::optional<Breadcrumb> passed = scrubBreadcrumbHook(crumb, {});
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->message, QStringLiteral("GET https://h/tasks/:id answered 500"));
    EXPECT_EQ(passed->data, Json::parse(R"({"url": "https://h/tasks", "status_code": 500})"));

    EXPECT_FALSE(scrubBreadcrumbHook(std::nullopt, {}));
}

// Has something to remove in each part the tests look at. The query and fragment of the request
// appear twice, inside the URL and in fields of their own, so cleaning the URL alone would leave a
// second copy.
CrashEvent detailedEvent()
{
    CrashEvent event;
    event.exception = ExceptionRecord{QStringLiteral("std::runtime_error"),
                                      QStringLiteral("failed on https://h/tasks/") + kId
                                          + QStringLiteral("?token=1 (ignored)"),
                                      QStringLiteral("uncaught"), false, {}};
    event.request = RequestRecord{QStringLiteral("GET"),
                                  QStringLiteral("https://h/notes/") + kId + QStringLiteral("?a#b"),
                                  QStringLiteral("a=1"), QStringLiteral("b")};
    event.transaction = QStringLiteral("put /tasks/") + kId;
    event.trace = TraceContext{QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("http.client"),
                               QStringLiteral("GET https://h/x?y"),
                               Json::parse(R"({"url": "/x?y", "url.query": "y"})")};
    Breadcrumb crumb;
    crumb.category = QStringLiteral("log");
    crumb.message = QStringLiteral("[Api] /tasks?secret=1 failed");
    event.breadcrumbs = {crumb, uiBreadcrumb()};
    return event;
}

// The transaction and the trace description follow the rule for operation names, so put becomes
// PUT. The exception value is treated as free text, so "(ignored)" after the URL stays.
TEST(ScrubEventDetails, ScrubsRequestNamesTraceBreadcrumbsAndTheErrorText)
{
    CrashEvent event = detailedEvent();
    scrubEventDetails(event);
    ASSERT_TRUE(event.request);
    EXPECT_EQ(event.request->url, QStringLiteral("https://h/notes/:id"));
    EXPECT_FALSE(event.request->queryString);
    EXPECT_FALSE(event.request->fragment);
    EXPECT_EQ(event.transaction, QStringLiteral("PUT /tasks/:id"));
    EXPECT_EQ(event.trace->description, QStringLiteral("GET https://h/x"));
    EXPECT_EQ(event.trace->data, Json::parse(R"({"url": "/x"})"));
    EXPECT_EQ(event.breadcrumbs[0].message, QStringLiteral("[Api] /tasks failed"));
    EXPECT_FALSE(event.breadcrumbs[1].message);
    EXPECT_EQ(event.exception->value, QStringLiteral("failed on https://h/tasks/:id (ignored)"));
}

// Wraps the error in a ThrowableMechanism on request, so that one error can be judged in both
// forms. A null error is allowed: bare it leaves the event without a throwable, wrapped it leaves
// a mechanism around nothing.
CrashEvent eventThrowing(std::exception_ptr error, bool wrapped)
{
    CrashEvent event;
    event.throwable = wrapped ? std::make_exception_ptr(ThrowableMechanism(QStringLiteral("uncaught"), error))
                              : error;
    return event;
}

// An expected failure belongs to normal use and is not reported. Without a status the text or the
// cause decides: OFFLINE_QUEUED is expected, a plain Offline is not.
TEST(IsExpectedFailure, ConflictsOfflineWritesOpenCircuitsAndClosedSocketsAreExpected)
{
    const auto circuitOpen =
        std::make_shared<models::CircuitOpenException>(std::chrono::seconds(30));
    const api::ApiRequest request;
    struct Case {
        const char *name;
        std::exception_ptr error;
        bool expected;
    };
    // The closed-socket rows pin both halves of one rule: a connectionError with another text is
    // reported, and so is the same text in a runtime_error. An open circuit is recognised thrown
    // by itself, as the cause of a cancelled request, and as a request error.
    const Case cases[] = {
        {"409", std::make_exception_ptr(apiError(409, QStringLiteral("Version conflict"))), true},
        {"queued offline", std::make_exception_ptr(apiError(std::nullopt, QStringLiteral("OFFLINE_QUEUED"))), true},
        {"500", std::make_exception_ptr(apiError(500, QStringLiteral("Server error"))), false},
        {"no status", std::make_exception_ptr(apiError(std::nullopt, QStringLiteral("Offline"))), false},
        {"open circuit as a request error", std::make_exception_ptr(apiError(std::nullopt, QStringLiteral("unavailable"), true)), true},
        {"open circuit itself", std::make_exception_ptr(*circuitOpen), true},
        {"open circuit refusal of the client",
         std::make_exception_ptr(api::HttpError(api::HttpErrorKind::cancel, request, circuitOpen->toString(),
                                                std::nullopt, circuitOpen)),
         true},
        {"closed socket",
         std::make_exception_ptr(api::HttpError(api::HttpErrorKind::connectionError, request,
                                                QStringLiteral("Reading from a closed socket"))),
         true},
        {"other connection error",
         std::make_exception_ptr(api::HttpError(api::HttpErrorKind::connectionError, request,
                                                QStringLiteral("Connection refused"))),
         false},
        {"closed socket text in a plain error",
         std::make_exception_ptr(std::runtime_error("Reading from a closed socket")), false},
        {"nothing thrown", nullptr, false},
    };
    // The wrapper must not change the answer. The filter is the reverse of the predicate: it
    // returns nothing for an expected failure and an event otherwise, also when nothing was
    // thrown.
    for (const Case &c : cases) {
        EXPECT_EQ(isExpectedFailure(eventThrowing(c.error, false)), c.expected) << c.name;
        EXPECT_EQ(isExpectedFailure(eventThrowing(c.error, true)), c.expected) << c.name << ", wrapped";
        EXPECT_EQ(filterAndScrubEvent(eventThrowing(c.error, true), {}).has_value(), !c.expected) << c.name;
    }
}

CrashSpan span(QString operation, QString description, Json data)
{
    CrashSpan s;
    s.operation = std::move(operation);
    s.description = std::move(description);
    s.data = std::move(data);
    return s;
}

TEST(ScrubTransaction, DropsClicksAndScrubsHttpSpansOnly)
{
    CrashTransaction click;
    click.trace = TraceContext{QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("ui.action.click"),
                               QStringLiteral("Pay invoice"), Json::object()};
    EXPECT_FALSE(scrubTransaction(click, {}));

    CrashTransaction load;
    // Assigns just the CrashEvent part of the transaction; the spans belong to the derived class
    // and are filled in next.
    static_cast<CrashEvent &>(load) = detailedEvent();
    // The first span qualifies by its operation http.client, the second by its key url.full
    // although it is a database query, and the third by neither: query_string is removed from data
    // that is scrubbed, but does not itself cause the scrubbing.
    load.spans = {
        span(QStringLiteral("http.client"), QStringLiteral("get /tasks/") + kId + QStringLiteral("?q"),
             Json::parse(R"({"http.query": "q"})")),
        span(QStringLiteral("db.query"), QStringLiteral("/cache/x?y"),
             Json::parse(R"({"url.full": "https://h/z?q", "rows": 3})")),
        span(QStringLiteral("ui.load"), QStringLiteral("/screen?kept"), Json::parse(R"({"query_string": "kept"})")),
    };
    std::optional<CrashTransaction> passed = scrubTransaction(load, {});
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->transaction, QStringLiteral("PUT /tasks/:id"));
    EXPECT_EQ(passed->spans[0].description, QStringLiteral("GET /tasks/:id"));
    EXPECT_EQ(passed->spans[0].data, Json::object());
    EXPECT_EQ(passed->spans[1].description, QStringLiteral("/cache/x"));
    EXPECT_EQ(passed->spans[1].data, Json::parse(R"({"url.full": "https://h/z", "rows": 3})"));
    // Neither an HTTP operation nor a URL key: left as it is.
    EXPECT_EQ(passed->spans[2].description, QStringLiteral("/screen?kept"));
    EXPECT_EQ(passed->spans[2].data, Json::parse(R"({"query_string": "kept"})"));
}

// The attributes of a streamed span are pairs of type and value, so scrubbing has to look one
// level deeper than in a plain attribute map.
TEST(ScrubCrashEvent, HidesClickedTextAndScrubsNameAndAttributes)
{
    StreamedSpan click;
    click.name = QStringLiteral("Pay invoice 42");
    // The name of a click is the text on the control. The span is kept, unlike a click
    // transaction, and takes its operation as its name.
    click.attributes = Json::parse(R"({"sentry.op": {"type": "string", "value": "ui.action.click"}})");
    EXPECT_EQ(scrubCrashEvent(click, {})->name, QStringLiteral("ui.action.click"));

    StreamedSpan request;
    request.name = QStringLiteral("post https://h/tasks/") + kId + QStringLiteral("?a=1");
    // url is given as bare text here and comes out wrapped with a type and a value, while url.full
    // keeps its wrapper and loses the query. url.path holds an integer, so it is left alone
    // despite its key.
    request.attributes = Json::parse(R"({
        "url.full": {"type": "string", "value": "https://h/tasks/)" + kId.toStdString() + R"(?a=1"},
        "url": "/plain?text", "url.query": {"type": "string", "value": "a=1"},
        "http.fragment": {"type": "string", "value": "f"},
        "http.response.status_code": {"type": "integer", "value": 201},
        "url.path": {"type": "integer", "value": 5}
    })");
    std::optional<StreamedSpan> passed = scrubCrashEvent(request, {});
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->name, QStringLiteral("POST https://h/tasks/:id"));
    EXPECT_EQ(passed->attributes, Json::parse(R"({
        "url.full": {"type": "string", "value": "https://h/tasks/:id"},
        "url": {"type": "string", "value": "/plain"},
        "http.response.status_code": {"type": "integer", "value": 201},
        "url.path": {"type": "integer", "value": 5}
    })"));
}

// A name that is present is used unchanged: /tasks/:id is the pattern of the route and holds no
// real id.
TEST(CrashRouteName, UnnamedRoutesAreNotAScreen)
{
    EXPECT_EQ(crashRouteName(std::nullopt).name, kNotAScreen);
    EXPECT_EQ(crashRouteName(RouteSettings{}).name, kNotAScreen);
    EXPECT_EQ(crashRouteName(RouteSettings{QStringLiteral("/tasks/:id")}).name,
              QStringLiteral("/tasks/:id"));

    toolkit::router::RouteState errorPage;
    EXPECT_EQ(crashRouteName(routeSettingsOf(&errorPage)).name, kNotAScreen);
    EXPECT_EQ(crashRouteName(routeSettingsOf(nullptr)).name, kNotAScreen);
}

} // namespace
