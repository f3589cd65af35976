/*
 * Gives tests a server-backed fixture that makes notes, projects and link requests, and reads
 * links back from two sides. The window's units tell what a page shows, and a direct GET tells
 * what the server has stored. A test normally settles a unit first, which loads it and keeps it
 * watched, and then compares its rows around a write made through links().
 */
#pragma once
// Items with links on a real server, and the link units watched, for the tests of links' writes
// and of the connections views.

#include "app/features/graph/state/link_mutations.h"
#include "app/features/links/links_module.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace graph_test {

using namespace tasks_test;
namespace ts = toolkit::state;

class LinkMutationsOnServer : public TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }

    // Wraps one line of text as a page holding a single paragraph. The result is dumped to a
    // string, so it travels as JSON text inside the note's own JSON.
    static std::string document(const QString &line)
    {
        return Json{{"document", {{"type", "page"},
                                  {"children", Json::array({Json{{"type", "paragraph"},
                                                                 {"data", {{"delta", Json::array({Json{{"insert", text(line)}}})}}}}})}}}}
            .dump();
    }
    // The id is chosen here and returned without looking at the server's answer.
    QString makeNote(const QString &title, const QString &line = QStringLiteral("Nothing to say."))
    {
        const QString id = newId();
        (void)send("POST", "/notes", Json{{"id", text(id)}, {"title", text(title)}, {"content_delta", document(line)}});
        return id;
    }
    QString makeProject(const QString &name)
    {
        const QString id = newId();
        (void)send("POST", "/projects", Json{{"id", text(id)}, {"name", text(name)}});
        return id;
    }
    static models::CreateLinkRequest request(const QString &sourceType, const QString &sourceId,
                                             const QString &targetType, const QString &targetId)
    {
        models::CreateLinkRequest r;
        r.sourceType = sourceType;
        r.sourceId = sourceId;
        r.targetType = targetType;
        r.targetId = targetId;
        return r;
    }
    graph::LinkMutations &links() { return window().notifier(graph::linkMutationsProvider); }

    // The unit watched until it has loaded (again).
    template<typename U>
    auto settled(const U &unit)
    {
        m_watches.push_back(window().listen(unit, [](const auto *, const auto &) {}, true));
        // Ends on a failure as well as on data, and a timeout doesn't stop the test, so callers
        // check isData() before using the value.
        EXPECT_TRUE(waitUntil([&] { return !window().read(unit).isLoading(); }));
        return window().read(unit);
    }
    // Empty both for an item without links and for a page that has no value yet.
    QStringList rowTitles(const links::ItemPair &item)
    {
        QStringList titles;
        const auto page = window().read(links::entityLinksProvider(item));
        if (page.hasValue())
            for (const models::LinkedEntity &row : page.value().links)
                titles << row.title;
        return titles;
    }
    // Returns a null string when there is no row, so a wait for a stored id simply goes on.
    QString topRowId(const links::ItemPair &item)
    {
        const auto page = window().read(links::entityLinksProvider(item));
        return page.hasValue() && !page.value().links.isEmpty() ? page.value().links.front().id : QString();
    }
    Json serverLinksOf(const QString &type, const QString &id)
    {
        return send("GET", QStringLiteral("/links/entity/") + type + QLatin1Char('/') + id)["links"];
    }

    // Held for the life of the fixture, so a settled unit stays watched during the writes that
    // follow.
    std::vector<ts::Subscription> m_watches;
};

} // namespace graph_test
