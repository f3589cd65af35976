// The link and alias units against a real server: an item's backlinks, links and suggestions as
// its notes change, the escaped ids, the invalidation after a save, and the "Also known as"
// section's adds, refusals, Undo and offline writes.
#include "app/components/add_buttons/ui/inline_add_row.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/links/state/alias_state.h"
#include "app/features/links/state/link_repository.h"
#include "app/features/links/state/link_units.h"
#include "app/features/links/ui/aliases_section.h"
#include "server/store/database.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QLineEdit>

namespace {

using namespace tasks_test;
namespace ts = toolkit::state;

// Adds to the task fixture what the link tests share: notes with a given line of text, and a way
// to wait for a unit's first result.
class LinksOnServer : public TasksOnServer {
protected:
    // The refusals further down are posted to a route under /_test, and the server is started with
    // this variable for the sake of its test routes.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // A stored document of one paragraph; an item link in it is written as the editor writes one.
    static std::string document(const QString &line)
    {
        // From the outside in: a document holding a page, its children, one paragraph, and a delta
        // with a single insert. It is dumped to a string because content_delta is sent as text
        // inside the request's own JSON.
        return Json{{"document", {{"type", "page"},
                                  {"children", Json::array({Json{{"type", "paragraph"},
                                                                 {"data", {{"delta", Json::array({Json{{"insert", text(line)}}})}}}}})}}}}
            .dump();
    }
    // The id is made here and sent along, so the caller can use it without reading the reply.
    QString makeNote(const QString &title, const QString &line)
    {
        const QString id = newId();
        (void)send("POST", "/notes", Json{{"id", text(id)}, {"title", text(title)}, {"content_delta", document(line)}});
        return id;
    }
    // Watches the unit until it holds a value (or an error), and gives that state.
    template<typename U>
    auto settled(const U &unit)
    {
        // The subscription is kept in the fixture, not dropped on return, so the unit stays
        // watched for the rest of the test. The invalidation checks rely on that: they wait for a
        // watched unit to load again.
        m_watches.push_back(window().listen(unit, [](const auto *, const auto &) {}, true));
        // An expectation rather than an assertion, since a gtest assertion can't return from a
        // function with a result. On a timeout the failure is recorded and the loading state is
        // still returned, so callers check isData or hasError before using the value.
        EXPECT_TRUE(waitUntil([&] {
            const auto state = window().read(unit);
            return !state.isLoading();
        }));
        return window().read(unit);
    }
    // Grows by one with each call to settled and is released with the fixture.
    std::vector<ts::Subscription> m_watches;
};

TEST_F(LinksOnServer, ANoteMentioningATaskIsABacklinkUntilTheMentionGoes)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    // The mention is written as a link whose target is the item's type and id. The snippet
    // expected below is the sentence around it with the link reduced to its label, so "Launch"
    // stays, while the "@", the target and the sentence "Later." go.
    const QString note = makeNote(QStringLiteral("Plans"),
                                  QStringLiteral("Then [@Launch](task:") + task.id + QStringLiteral(") ships. Later."));
    const links::ItemPair item{QStringLiteral("task"), task.id};
    const auto back = settled(links::entityBacklinksProvider(item));
    ASSERT_TRUE(back.isData()) << (back.hasError() ? back.error()->message.toStdString() : "");
    ASSERT_EQ(back.value().size(), 1);
    EXPECT_EQ(back.value()[0].sourceId, note);
    EXPECT_EQ(back.value()[0].snippet, QStringLiteral("Then Launch ships."));
    EXPECT_EQ(back.value()[0].canonicalId, note);

    (void)send("PUT", "/notes/" + note, Json{{"content_delta", document(QStringLiteral("Nothing any more."))}});
    // The note was changed by a direct request, which the units know nothing of, so they have to
    // be told. The order matters: invalidating before the PUT could load the old backlink again.
    links::invalidateEntityLinks(window(), QStringLiteral("task"), task.id);
    // Polled because the reload takes time and the earlier value may still be read meanwhile.
    // Asking for data as well as emptiness keeps an error from ending the wait.
    EXPECT_TRUE(waitUntil([&] {
        const auto now = window().read(links::entityBacklinksProvider(item));
        return now.isData() && now.value().isEmpty();
    })) << "the watched member loaded again";
}

TEST_F(LinksOnServer, AManualLinkShowsAtBothEndsAndANamedTitleIsSuggestedUntilLinked)
{
    const QString project = newId();
    (void)send("POST", "/projects", Json{{"id", text(project)}, {"name", "Launch plan"}});
    // The note has the project's name in lower case and as plain text, not as a mention, so it
    // yields a suggestion in the state "inferred" and no link.
    const QString note = makeNote(QStringLiteral("Weekly"), QStringLiteral("We went over the launch plan."));
    const links::ItemPair noteItem{QStringLiteral("note"), note};
    const auto suggested = settled(links::entitySuggestionsProvider(noteItem));
    ASSERT_TRUE(suggested.isData());
    ASSERT_EQ(suggested.value().size(), 1);
    EXPECT_EQ(suggested.value()[0].entityId, project);
    EXPECT_EQ(suggested.value()[0].relationshipState, QStringLiteral("inferred"));
    EXPECT_EQ(settled(links::suggestionsCountProvider(noteItem)).value(), 1);

    (void)send("POST", "/links", Json{{"source_type", "note"}, {"source_id", text(note)}, {"target_type", "project"},
                                      {"target_id", text(project)}, {"link_type", nullptr}, {"relation_type", nullptr}});
    // One call for the note's end has to refresh the count as well, which is a unit of its own
    // beside the suggestions list.
    links::invalidateEntityLinks(window(), QStringLiteral("note"), note);
    EXPECT_TRUE(waitUntil([&] {
        const auto count = window().read(links::suggestionsCountProvider(noteItem));
        return count.isData() && count.value() == 0;
    })) << "no longer suggested once linked";
    // The link was posted from the note to the project and is read here from the project, so the
    // other end it lists is the note, under the note's title. This unit is first read after the
    // link exists and needs no invalidation.
    const auto fromProject = settled(links::entityLinksProvider(links::ItemPair{QStringLiteral("project"), project}));
    ASSERT_TRUE(fromProject.isData());
    ASSERT_EQ(fromProject.value().links.size(), 1);
    EXPECT_EQ(fromProject.value().links[0].entityId, note);
    EXPECT_EQ(fromProject.value().links[0].title, QStringLiteral("Weekly"));
    EXPECT_FALSE(fromProject.value().hasMore);
}

TEST_F(LinksOnServer, IdsThatAreNotTheCallersItemsOrThatCarryAPathAnswerNotFound)
{
    // The first id is well formed but belongs to nothing. The other two have to be escaped to stay
    // one path segment: sent raw, "a/../b" could be folded to "b", and "x?limit=1" would turn into
    // the id "x" with a query.
    for (const QString &id : {newId(), QStringLiteral("a/../b"), QStringLiteral("x?limit=1")}) {
        const auto state = settled(links::entityLinksProvider(links::ItemPair{QStringLiteral("task"), id}));
        ASSERT_TRUE(state.hasError()) << id.toStdString();
        // The unit keeps the failure as a state. Throwing it again gives back its type, and with
        // it the status code; an error of another type isn't caught and fails the test.
        try {
            state.error()->rethrow();
        } catch (const api::ApiRequestError &error) {
            EXPECT_EQ(error.statusCode(), 404) << id.toStdString();
        }
    }
}

// Aliases of a person the server has.
class AliasesOnServer : public LinksOnServer {
protected:
    void SetUp() override
    {
        LinksOnServer::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so without this
        // check the person would be posted to a server that may not be up.
        if (HasFatalFailure())
            return;
        m_person = newId();
        (void)send("POST", "/people", Json{{"id", text(m_person)}, {"name", "Robert"}});
    }
    QString aliasesPath() const { return QStringLiteral("/aliases/person/") + m_person; }
    // Reads the list with a direct request, past the section and its units, and keeps the order of
    // the server's answer, which is not the order the section shows.
    QStringList serverAliases()
    {
        QStringList out;
        for (const Json &alias : send("GET", aliasesPath()))
            out << QString::fromStdString(alias["alias"].get<std::string>());
        return out;
    }
    std::unique_ptr<links::AliasesSection> section()
    {
        auto made = std::make_unique<links::AliasesSection>(window(), QStringLiteral("person"), m_person);
        made->resize(400, 240);
        made->show();
        // This waits for the aliases to load, not for their chips, so tests that look at chips
        // wait for chipTexts themselves.
        EXPECT_TRUE(waitUntil([&] { return window().read(links::entityAliasesProvider(links::ItemPair{QStringLiteral("person"), m_person})).isData(); }));
        return made;
    }
    // Takes the user's steps in order: open the row, fill the field, submit. Callers wait for the
    // outcome of a write, which may still be under way on return.
    void submit(links::AliasesSection &on, const QString &typed)
    {
        on.addRow()->startEditing();
        on.addRow()->field()->setText(typed);
        on.submit();
    }
    // Gives an empty text when no toast is up, so a test can wait for one to appear by waiting for
    // text.
    QString toast()
    {
        const auto &current = window().notifier(feedback::currentToastProvider).current();
        return current ? current->message() : QString();
    }
    QString m_person;
};

TEST_F(AliasesOnServer, AnAddIsTrimmedAndASecondSpellingIsRefusedHere)
{
    auto shown = section();
    submit(*shown, QStringLiteral(" Bobby "));
    ASSERT_TRUE(waitUntil([&] { return shown->chipTexts() == QStringList{QStringLiteral("Bobby")}; }));
    EXPECT_EQ(serverAliases(), QStringList{QStringLiteral("Bobby")});
    EXPECT_TRUE(shown->addRow()->field()->text().isEmpty());

    // The comparison ignores case, so "bobby" clashes with "Bobby", and the toast quotes the
    // spelling just typed. It is checked without waiting because the refusal comes before a
    // request is made. The field is cleared here, unlike after a failed write.
    submit(*shown, QStringLiteral("bobby"));
    EXPECT_EQ(toast(), QStringLiteral("\"bobby\" is already listed"));
    EXPECT_TRUE(shown->addRow()->field()->text().isEmpty());
    EXPECT_EQ(serverAliases().size(), 1);
    EXPECT_EQ(shown->addRow()->field()->maxLength(), 60);
}

TEST_F(AliasesOnServer, DerivedAliasesComeLastAndARemovalsUndoAddsAgain)
{
    (void)send("POST", aliasesPath(), Json{{"alias", "Bobby"}});
    {
        // The derived alias is written straight into the database. Its created_at of 0 makes it
        // the oldest, so sorting by age alone would put Rob first and the order check below would
        // fail. The block closes this connection before the next request.
        server::Database database(server().dataDir() + QStringLiteral("/varnoset.db"));
        database.execute("INSERT INTO entity_aliases (user_id, id, entity_type, entity_id, alias, source, created_at) "
                         "VALUES ('" + text(m_userId) + "', '" + text(newId()) + "', 'person', '" + text(m_person)
                         + "', 'Rob', 'derived', 0)");
    }
    (void)send("POST", aliasesPath(), Json{{"alias", "Bert"}});
    auto shown = section();
    ASSERT_TRUE(waitUntil([&] { return shown->chipTexts().size() == 3; }));
    EXPECT_EQ(shown->chipTexts(), (QStringList{QStringLiteral("Bobby"), QStringLiteral("Bert"), QStringLiteral("Rob")}));

    const auto aliases = window().read(links::entityAliasesProvider(links::ItemPair{QStringLiteral("person"), m_person})).value();
    const auto bobby = std::find_if(aliases.begin(), aliases.end(), [](const links::EntityAlias &a) { return a.alias == QStringLiteral("Bobby"); });
    ASSERT_NE(bobby, aliases.end());
    // removeAlias takes the whole alias, so it is looked up by its text in the loaded list first.
    shown->removeAlias(*bobby);
    ASSERT_TRUE(waitUntil([&] { return toast() == QStringLiteral("Removed \"Bobby\""); }));
    // The server answers oldest first, Rob before Bert, which shows that moving derived aliases to
    // the end is the section's work.
    EXPECT_EQ(serverAliases(), (QStringList{QStringLiteral("Rob"), QStringLiteral("Bert")}));
    // The Undo is run from the toast's action and to its end, so the server's list can be read
    // straight afterwards without a wait.
    const auto &current = window().notifier(feedback::currentToastProvider).current();
    ASSERT_TRUE(current && current->action().undo);
    runTask(current->action().undo());
    EXPECT_TRUE(serverAliases().contains(QStringLiteral("Bobby"))) << "Undo sent it again";
}

TEST_F(AliasesOnServer, AFailedAddKeepsTheTextAndOfflineNothingIsQueued)
{
    auto shown = section();
    (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", text(aliasesPath())}, {"status", 422}});
    submit(*shown, QStringLiteral("Bobby"));
    ASSERT_TRUE(waitUntil([&] { return !toast().isEmpty(); }));
    EXPECT_EQ(shown->addRow()->field()->text(), QStringLiteral("Bobby")) << "the typed text stays";

    goOffline();
    // Offline the request meets no server; the refusal stands in for that failure.
    (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", text(aliasesPath())}, {"status", 422}});
    // The notifier is called directly, past the section, to get hold of the write's own exception.
    // The pointer is null if the add succeeds.
    const std::exception_ptr failure =
        failureOf(window().notifier(links::aliasMutationsProvider).add(QStringLiteral("person"), m_person, QStringLiteral("Bob")));
    EXPECT_TRUE(failure);
    EXPECT_EQ(m_queue->operations().size(), 0) << "an alias write is never left to the queue";
    // An empty queue could still hide a write kept elsewhere, so the connection is restored, the
    // queue replayed, and the server asked what it has.
    goOnline();
    replayQueue();
    EXPECT_TRUE(serverAliases().isEmpty()) << "nothing came later";
}

} // namespace
