/*
 * Checks how list sources are looked up, asked for and read. listSourceDefinition gives the path,
 * query and age limit of a kind, readListReply turns a reply into rows or throws ListReplyError,
 * and makeListFetch joins a definition with a ServerCall into a fetch that runTask carries to its
 * end. The first tests need no server: they pass replies in directly or through ScriptedServer.
 * The fixtures at the end register an account first, because the later posts and fetches go
 * through the same m_call and its shared token.
 */
#include "app/core/storage/list_sources.h"
#include "app/models/area.h"
#include "app/models/project.h"
#include "app/models/section.h"
#include "app/models/task.h"
#include "tests/app/core/storage/server_call.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace storage_test {
namespace {

using storage::Json;
using storage::ListReplyError;
using storage::listSourceDefinition;
using storage::readListReply;
using storage::ServerRequest;
using testing_support::runTask;

TEST(ListSources, OneSourcePerKindWithItsRequest)
{
    struct Case {
        const char *kind;
        const char *path;
        Json query;
    };
    const Case cases[] = {
        {"task", "/tasks", Json{{"status", "active"}, {"limit", "10000"}}},
        {"goal", "/goals", Json{{"status", "all"}, {"include_archived", true}, {"limit", 10000}}},
        {"habit", "/habits", Json{{"include_archived", true}, {"limit", 10000}}},
        {"person", "/people", Json{{"include_archived", true}}},
        {"section", "/sections", Json::object()},
        {"note_archived", "/notes", Json{{"archived", true}, {"limit", 10000}}},
        {"graph_workspace", "/graph/edges", Json::object()},
    };
    for (const Case &c : cases) {
        const auto &source = listSourceDefinition(c.kind);
        EXPECT_EQ(source.path, c.path) << c.kind;
        EXPECT_EQ(source.query, c.query) << c.kind; // a text "10000" for tasks, a number elsewhere
    }
    // This counts the whole set, of which the table names seven, so adding or removing a kind
    // fails here until the number is changed too.
    EXPECT_EQ(storage::listSourceDefinitions().size(), 15);
    EXPECT_EQ(listSourceDefinition("graph_workspace").maxAge, std::chrono::seconds(30));
    EXPECT_EQ(listSourceDefinition("task").maxAge, std::chrono::seconds(300));
    EXPECT_THROW((void)listSourceDefinition("nope"), std::logic_error);
}

TEST(ListSources, RepliesOfEachShape)
{
    const Json a = Json{{"id", "a"}};
    struct Case {
        const char *kind;
        Json reply;
        int rows; // -1: the reply is refused
    };
    // What is accepted differs by kind. Tasks come wrapped or as a bare array, sections bare but
    // not wrapped; a null list is refused for tasks but reads as 0 rows for archived notes. For
    // graph_workspace the whole object is the one row, so {"nodes": []} gives 1 and not 0.
    const Case cases[] = {
        {"task", Json{{"tasks", Json::array({a, a})}}, 2},
        {"task", Json::array({a}), 1},
        {"task", Json{{"items", Json::array({a})}}, -1},
        {"task", Json{{"tasks", nullptr}}, -1},
        {"task", Json{{"tasks", Json::array({1})}}, -1}, // rows must be objects
        {"tag", Json::array({a, a, a}), 3},
        {"chat_session", Json{{"sessions", Json::array({a})}}, 1},
        {"section", Json::array({a}), 1},
        {"section", Json{{"sections", Json::array({a})}}, -1},
        {"area_with_projects", Json::array(), 0},
        {"area_with_projects", nullptr, -1},
        {"note_archived", Json{{"notes", nullptr}}, 0},
        {"note_archived", Json::object(), 0},
        {"note_archived", Json::array({a}), -1},
        {"entity_tag_association", Json{{"associations", Json::array({a})}}, 1},
        {"filter", nullptr, 0},
        {"filter", Json::array({a}), 1},
        {"filter", Json{{"filters", Json::array({a, a})}}, 2},
        {"filter", "text", -1},
        {"graph_workspace", Json{{"nodes", Json::array()}}, 1},
        {"graph_workspace", Json::array(), -1},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.kind) + " " + c.reply.dump();
        if (c.rows < 0) {
            EXPECT_THROW((void)readListReply(listSourceDefinition(c.kind), c.reply), ListReplyError)
                << what;
        } else {
            EXPECT_EQ(readListReply(listSourceDefinition(c.kind), c.reply).size(), c.rows) << what;
        }
    }
}

TEST(ListSources, BadFiltersReplyCarriesItsMessageAndBody)
{
    try {
        (void)readListReply(listSourceDefinition("filter"), Json{{"x", 1}});
        // Reached only when nothing was thrown. FAIL records the failure and returns without
        // throwing, so the handler below does not see it.
        FAIL();
    } catch (const ListReplyError &e) {
        EXPECT_EQ(e.message(), "Invalid response format: expected list of filters");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(e.body(), (Json{{"x", 1}}));
    }
}

// Answers from a list of replies and records every request.
struct ScriptedServer {
    std::vector<Json> replies;
    std::vector<ServerRequest> requests;
    storage::ServerCall call()
    {
        // The returned call points at this object, which must outlive it. The reply is chosen by
        // how many requests have come so far: the first takes replies[0]. One request too many
        // makes at() throw, so a fetch that pages too far fails the test by itself.
        return [this](ServerRequest r) -> QCoro::Task<storage::JsonText> {
            requests.push_back(r);
            co_return storage::JsonText(toolkit::json::dumpBytes(replies.at(requests.size() - 1)));
        };
    }
};

// The offset moves on by the rows received, not by the limit: a first page of 2 rows is followed
// by a request at offset 2, whose 1 row makes 3 in total.
TEST(ListSources, NotesArePagedUntilNoMoreOrAnEmptyPage)
{
    const Json n = Json{{"id", "n"}};
    struct Case {
        const char *name;
        std::vector<Json> replies;
        int rows;
        std::vector<int> offsets;
    };
    // Paging goes on only for a has_more that is the boolean true on a page with rows. An absent
    // flag, the text "true" or an empty page ends it after the first request.
    const Case cases[] = {
        {"one page", {Json{{"notes", Json::array({n, n})}}}, 2, {0}},
        {"two pages",
         {Json{{"notes", Json::array({n, n})}, {"has_more", true}},
          Json{{"notes", Json::array({n})}, {"has_more", false}}},
         3,
         {0, 2}},
        {"more but empty", {Json{{"notes", Json::array()}, {"has_more", true}}}, 0, {0}},
        {"more as text", {Json{{"notes", Json::array({n})}, {"has_more", "true"}}}, 1, {0}},
    };
    for (const Case &c : cases) {
        ScriptedServer server{c.replies, {}};
        auto fetch = storage::makeListFetch(listSourceDefinition("note"), server.call());
        EXPECT_EQ(runTask(fetch()).rows().size(), c.rows) << c.name;
        std::vector<int> offsets;
        for (const auto &r : server.requests) {
            offsets.push_back(r.query["offset"].get<int>());
            EXPECT_EQ(r.query["limit"], 10000) << c.name;
        }
        EXPECT_EQ(offsets, c.offsets) << c.name;
    }
}

// The association arrives without an id, and the fetch builds one from type, entity and tag joined
// by colons: task, t1 and g1 give "task:t1:g1".
TEST(ListSources, TagAssociationsGetMadeUpIds)
{
    ScriptedServer server{{Json{{"associations",
                                 Json::array({Json{{"entity_type", "task"},
                                                   {"entity_id", "t1"},
                                                   {"tag_id", "g1"}}})}}},
                          {}};
    auto fetch = storage::makeListFetch(listSourceDefinition("entity_tag_association"), server.call());
    const QList<Json> rows = runTask(fetch()).rows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["id"], "task:t1:g1");
}

class ListSourcesOnServer : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for before server() is used.
        if (HasFatalFailure())
            return;
        // The call receives the shared string while it is still empty. Registering needs no token;
        // its reply fills the string below, through the same pointer, for the requests that
        // follow.
        m_call = httpCall(m_nam, server().baseUrl(), m_token);
        const Json session = post("/auth/register", Json{{"email", "list@example.com"},
                                                         {"password", "correct-horse-9"},
                                                         {"display_name", "List"}});
        *m_token = QString::fromStdString(session["access_token"].get<std::string>());
    }
    Json post(const char *path, Json body)
    {
        return runTask(m_call(ServerRequest{"POST", path, Json::object(), std::move(body)})).tree();
    }
    // Goes from a kind to typed records: definition, fetch, JSON rows, then models::fromJson for
    // each row, so tests can compare model fields instead of JSON.
    template<typename R>
    QList<R> fetchAs(const char *kind)
    {
        const QList<Json> rows =
            runTask(storage::makeListFetch(listSourceDefinition(kind), m_call)()).rows();
        QList<R> records;
        for (const Json &row : rows)
            records.push_back(models::fromJson<R>(row));
        return records;
    }

    std::shared_ptr<QNetworkAccessManager> m_nam = std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<QString> m_token = std::make_shared<QString>();
    storage::ServerCall m_call;
};

TEST_F(ListSourcesOnServer, ReadsTheServersLists)
{
    const QString areaId = newId();
    const QString projectId = newId();
    post("/areas", Json{{"id", areaId.toStdString()}, {"name", "Life"}});
    post("/projects", Json{{"id", projectId.toStdString()},
                           {"name", "Home"},
                           {"area_id", areaId.toStdString()}});
    post("/sections", Json{{"id", newId().toStdString()},
                           {"name", "Kitchen"},
                           {"project_id", projectId.toStdString()}});
    post("/tasks", Json{{"id", newId().toStdString()}, {"title", "Dishes"}});

    const auto tasks = fetchAs<models::Task>("task");
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].title, "Dishes");
    const auto projects = fetchAs<models::Project>("project");
    ASSERT_EQ(projects.size(), 1);
    EXPECT_EQ(projects[0].name, "Home");
    const auto sections = fetchAs<models::Section>("section");
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].projectId, projectId);
    const auto areas = fetchAs<models::AreaWithProjects>("area_with_projects");
    // Found by id, so the check does not depend on how many areas the server returns or in what
    // order.
    const auto life = std::find_if(areas.begin(), areas.end(),
                                   [&](const auto &a) { return a.id == areaId; });
    ASSERT_NE(life, areas.end());
    ASSERT_EQ(life->projects.size(), 1);
    EXPECT_EQ(life->projects[0].name, "Home");
}

// A server whose pages hold two rows: a paged source asks its first page as it always does and
// then goes on by offset until the server says no more follow, so no row past a page is lost.
class ListSourcesOnACappingServer : public ListSourcesOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_MAX_PAGE_SIZE", "2"}};
        return options;
    }
};

TEST_F(ListSourcesOnACappingServer, PagedSourcesFetchEveryRow)
{
    // Five rows of each sort over pages of two make pages of 2, 2 and 1, so the last page is not a
    // full one.
    for (int i = 0; i < 5; ++i) {
        post("/tasks", Json{{"id", newId().toStdString()}, {"title", "Task " + std::to_string(i)}});
        post("/notes", Json{{"id", newId().toStdString()}, {"title", "Note " + std::to_string(i)}});
    }
    struct Case {
        const char *kind;
        Json firstQuery;
    };
    const Case cases[] = {
        {"task", Json{{"status", "active"}, {"limit", "10000"}}},
        {"note", Json{{"limit", 10000}, {"offset", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<ServerRequest> asked;
        const storage::ServerCall server = m_call;
        // Copies the request into the list before moving it on, since its content may be gone
        // afterwards. asked is held by reference and must outlive the fetch.
        const storage::ServerCall recording = [&asked, server](ServerRequest request) {
            asked.push_back(request);
            return server(std::move(request));
        };
        const QList<Json> rows =
            runTask(storage::makeListFetch(listSourceDefinition(c.kind), recording)()).rows();
        // A set drops repeats, so 5 rows and 5 ids together mean that none was fetched twice and
        // none is missing.
        std::set<std::string> ids;
        for (const Json &row : rows)
            ids.insert(row["id"].get<std::string>());
        EXPECT_EQ(rows.size(), 5);
        EXPECT_EQ(ids.size(), 5u);
        // The pages start at rows 0, 2 and 4, hence three requests. The count is asserted first
        // because the lines below index into the list.
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_EQ(asked[0].query, c.firstQuery);
        EXPECT_EQ(asked[1].query["offset"], 2);
        EXPECT_EQ(asked[2].query["offset"], 4);
    }
}

} // namespace
} // namespace storage_test
