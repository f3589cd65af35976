// The writes of links against a real server: a new link's provisional row at the top of its
// source's links and what takes its place (the stored link, nothing after a refusal, itself while
// queued offline), a removal queued offline, verdicts on a suggestion (confirmed, rejected, back
// to neutral; never queued), the suggestion runner's toasts with Retry and Undo, and ids that
// carry a path.
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/graph/state/link_mutations.h"
#include "app/features/graph/state/suggestion_actions.h"
#include "app/features/links/links_module.h"
#include "tests/app/features/graph/link_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace tasks_test;
using graph_test::LinkMutationsOnServer;
namespace ts = toolkit::state;
using models::RelationshipVerdict;

// The rows are checked at three moments: while the request is out, once it has answered, and after
// the page has been read again. Titles alone can't tell the provisional row from the stored one,
// as both read "Newer", so ids are compared as well.
TEST_F(LinkMutationsOnServer, ANewLinkShowsAtOnceOnTopAndTheStoredOneTakesItsPlace)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    const QString older = makeNote(QStringLiteral("Older"));
    const QString newer = makeNote(QStringLiteral("Newer"));
    (void)send("POST", "/links", Json{{"source_type", "task"}, {"source_id", text(task.id)}, {"target_type", "note"},
                                      {"target_id", text(older)}, {"link_type", nullptr}, {"relation_type", nullptr}});
    const links::ItemPair item{QStringLiteral("task"), task.id};
    // The task's links must be loaded and watched before the create. The later part of this test
    // shows that an item whose links nobody watches gets no row.
    ASSERT_TRUE(settled(links::entityLinksProvider(item)).isData());

    // The coroutine is kept in a variable and finished further down. A QCoro::Task starts running
    // as soon as it is called and goes on to its first suspension, so the next two checks see the
    // page before the server's answer has been handled.
    QCoro::Task<std::optional<models::EntityLink>> creating =
        links().createLink(request(QStringLiteral("task"), task.id, QStringLiteral("note"), newer), QStringLiteral("Newer"));
    EXPECT_EQ(rowTitles(item), (QStringList{QStringLiteral("Newer"), QStringLiteral("Older")})) << "shown at once";
    EXPECT_TRUE(graph::isOptimisticLink(topRowId(item)));
    const std::optional<models::EntityLink> created = runTask(std::move(creating));
    ASSERT_TRUE(created);
    // The stored id reaches the row through a refetch, which may end after createLink has
    // returned, hence the wait and not a plain comparison.
    EXPECT_TRUE(waitUntil([&] { return topRowId(item) == created->id; })) << "the refetch replaces the row";
    EXPECT_EQ(rowTitles(item), (QStringList{QStringLiteral("Newer"), QStringLiteral("Older")}));

    // With nothing showing the other item's links no row is made for it, and its links are read
    // afresh when next shown.
    const links::ItemPair noteItem{QStringLiteral("note"), newer};
    EXPECT_FALSE(window().exists(links::entityLinksProvider(noteItem)));
    const auto fromNote = settled(links::entityLinksProvider(noteItem));
    ASSERT_TRUE(fromNote.isData());
    ASSERT_EQ(fromNote.value().links.size(), 1);
    // Seen from the note, the row names the other end of the link: the task is its entity, though
    // the task is the link's source.
    EXPECT_EQ(fromNote.value().links[0].entityId, task.id);
}

// The same create is made twice. The refused one must end in an exception and leave no trace, the
// queued one must end without an exception and keep its row.
TEST_F(LinkMutationsOnServer, ARefusedCreateLeavesBothPagesAndAQueuedOneStays)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    const QString note = makeNote(QStringLiteral("Plans"));
    const links::ItemPair item{QStringLiteral("task"), task.id};
    ASSERT_TRUE(settled(links::entityLinksProvider(item)).isData());

    (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", "/links"}, {"status", 422}});
    // The refusal is used up by this request: the replay at the end of the test posts to the same
    // path and gets through.
    EXPECT_TRUE(failureOf(links().createLink(request(QStringLiteral("task"), task.id, QStringLiteral("note"), note),
                                             QStringLiteral("Plans"))));
    EXPECT_TRUE(rowTitles(item).isEmpty()) << "the provisional row went with the refusal";

    goOffline();
    const std::optional<models::EntityLink> queued = runTask(
        links().createLink(request(QStringLiteral("task"), task.id, QStringLiteral("note"), note), QStringLiteral("Plans")));
    // An empty optional with no exception is how a caller tells "queued" from "stored" and from
    // "refused".
    EXPECT_FALSE(queued) << "queued: no stored link yet";
    EXPECT_EQ(rowTitles(item), QStringList{QStringLiteral("Plans")}) << "the row stays while queued";
    EXPECT_EQ(m_queue->operations().size(), 1);
    goOnline();
    replayQueue();
    // Exactly one link shows two things at once: the refused attempt stored nothing, and the
    // replay sent the queued one a single time.
    EXPECT_EQ(serverLinksOf(QStringLiteral("task"), task.id).size(), 1u);
}

TEST_F(LinkMutationsOnServer, ARemovalQueuedOfflineCountsAsDoneAndGoesOutOnce)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    const QString note = makeNote(QStringLiteral("Plans"));
    const std::optional<models::EntityLink> link = runTask(
        links().createLink(request(QStringLiteral("task"), task.id, QStringLiteral("note"), note), QStringLiteral("Plans")));
    ASSERT_TRUE(link);
    const links::ItemPair item{QStringLiteral("task"), task.id};
    // The stored row has to be on the page before the removal. On a page still loading, the check
    // below for an empty list would pass without any row having left.
    ASSERT_TRUE(waitUntil([&] { return settled(links::entityLinksProvider(item)).isData() && topRowId(item) == link->id; }));

    goOffline();
    // Queued work is reported as success, so the returned failure is empty here although the
    // server has not yet heard of the removal.
    EXPECT_FALSE(failureOf(links().deleteLink(link->id, QStringLiteral("task"), task.id, QStringLiteral("note"), note)));
    EXPECT_TRUE(rowTitles(item).isEmpty()) << "the row leaves at once";
    EXPECT_EQ(m_queue->operations().size(), 1);
    goOnline();
    replayQueue();
    // The server is asked directly, because the page has shown the row as gone since before the
    // replay.
    EXPECT_TRUE(serverLinksOf(QStringLiteral("task"), task.id).empty());
    EXPECT_EQ(m_queue->operations().size(), 0) << "nothing is left to send twice";
}

// One suggestion is taken through rejected, neutral and confirmed in turn. Each step starts from
// the state the one before it left, so their order matters.
TEST_F(LinkMutationsOnServer, AVerdictOnASuggestionAndItsUndo)
{
    const QString project = makeProject(QStringLiteral("Launch plan"));
    // The text names the project in lower case while the project is called "Launch plan", and one
    // suggestion is still expected from it.
    const QString note = makeNote(QStringLiteral("Weekly"), QStringLiteral("We went over the launch plan."));
    const links::ItemPair noteItem{QStringLiteral("note"), note};
    const auto suggested = settled(links::entitySuggestionsProvider(noteItem));
    ASSERT_TRUE(suggested.isData());
    ASSERT_EQ(suggested.value().size(), 1);
    graph::FeedbackTarget target;
    // A suggestion is addressed by its own id, the same one that goes into the path of the
    // feedback request.
    target.linkId = suggested.value()[0].id;
    target.sourceType = QStringLiteral("note");
    target.sourceId = note;
    target.targetType = QStringLiteral("project");
    target.targetId = project;
    target.title = QStringLiteral("Launch plan");
    // Gives -1 when the unit holds no data, so a unit that is loading or has failed can't pass for
    // an empty list in the waits for 0 below.
    const auto suggestionCount = [&] {
        const auto now = window().read(links::entitySuggestionsProvider(noteItem));
        return now.isData() ? int(now.value().size()) : -1;
    };

    runTask(links().sendFeedback(target, RelationshipVerdict::rejected));
    EXPECT_TRUE(waitUntil([&] { return suggestionCount() == 0; })) << "a rejection takes it out";
    // Undo of the rejection: offered again.
    runTask(links().sendFeedback(target, RelationshipVerdict::neutral));
    EXPECT_TRUE(waitUntil([&] { return suggestionCount() == 1; }));

    runTask(links().sendFeedback(target, RelationshipVerdict::confirmed));
    // A confirmed suggestion leaves this list just as a rejected one does. What sets them apart is
    // the link checked next.
    EXPECT_TRUE(waitUntil([&] { return suggestionCount() == 0; }));
    // This is the first time the test watches the note's links, so they are loaded after the
    // confirmation and must already contain it.
    const auto linked = settled(links::entityLinksProvider(noteItem));
    ASSERT_TRUE(linked.isData());
    ASSERT_EQ(linked.value().links.size(), 1);
    EXPECT_EQ(linked.value().links[0].entityId, project);
    EXPECT_EQ(linked.value().links[0].feedbackVerdict, QStringLiteral("confirmed"));
    // Confirming records the verdict but doesn't change where the link came from: its source kind
    // stays "system".
    EXPECT_EQ(linked.value().links[0].sourceKind, QStringLiteral("system"));

    // A verdict is never left to the offline queue: offline it fails.
    goOffline();
    // Offline the request meets no server; the refusal stands in for that failure.
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", text(QStringLiteral("/graph/relationships/") + target.linkId + QStringLiteral("/feedback"))},
                    {"status", 422}});
    EXPECT_TRUE(failureOf(links().sendFeedback(target, RelationshipVerdict::neutral)));
    // A create or a removal made offline would have left one operation here.
    EXPECT_EQ(m_queue->operations().size(), 0);
}

TEST_F(LinkMutationsOnServer, LinkIdsThatCarryAPathNameNoOtherRoute)
{
    const Task task = makeServerTask(QStringLiteral("Launch"));
    // Put into a path unescaped, the first id would climb a segment and end as "b", and the second
    // would start a query string with a verdict in it. The third is well formed but unknown, and
    // shows the answer that the other two have to match.
    for (const QString &id : {QStringLiteral("a/../b"), QStringLiteral("x?verdict=confirmed"), newId()}) {
        // Both calls run to their end while this list is being built, so the removal and the
        // verdict have each been answered before the first check.
        for (const std::exception_ptr &failure :
             {failureOf(links().deleteLink(id, QStringLiteral("task"), task.id, QStringLiteral("note"), newId())),
              failureOf(links().setRelationshipFeedback(id, task.id, QStringLiteral("task"), newId(), QStringLiteral("note"),
                                                        RelationshipVerdict::confirmed))}) {
            // Must stop the test on an empty pointer, since rethrowing a null exception_ptr is
            // undefined behaviour.
            ASSERT_TRUE(failure) << id.toStdString();
            try {
                std::rethrow_exception(failure);
            } catch (const api::ApiRequestError &error) {
                EXPECT_EQ(error.statusCode(), 404) << id.toStdString();
            } catch (...) {
                // An exception of another type carries no status code, so it can't count as the
                // expected 404.
                ADD_FAILURE() << "not the server's answer: " << id.toStdString();
            }
        }
    }
}

// The runner over a list of suggestions it hides from and puts back into.
class SuggestionRunnerOnServer : public LinkMutationsOnServer {
protected:
    // Prepares a note that names two projects, keeps its two suggestions as a plain list, and
    // builds a runner whose sender records what it is asked to send before passing it to the
    // server.
    void SetUp() override
    {
        LinkMutationsOnServer::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so without this
        // check the set-up would carry on with a half-built fixture.
        if (HasFatalFailure())
            return;
        m_project = makeProject(QStringLiteral("Launch plan"));
        (void)makeProject(QStringLiteral("Budget review"));
        m_note = makeNote(QStringLiteral("Weekly"), QStringLiteral("The launch plan, then the budget review."));
        const auto suggested = settled(links::entitySuggestionsProvider(links::ItemPair{QStringLiteral("note"), m_note}));
        ASSERT_TRUE(suggested.isData());
        // The tests index rows 0 and 1 directly, so any other number has to stop them here.
        ASSERT_EQ(suggested.value().size(), 2);
        m_rows = suggested.value();
        m_runner = std::make_shared<graph::SuggestionActionRunner>(
            window(), [this](models::LinkedEntity row, RelationshipVerdict verdict) {
                // Counted before the request is made, so a refused attempt counts too.
                ++m_sent;
                m_verdicts << QString::fromLatin1(models::enumName(verdict).data());
                return links().setRelationshipFeedback(row.id, m_note, QStringLiteral("note"), row.entityId,
                                                       row.entityType, verdict);
            });
    }
    void TearDown() override
    {
        // The runner's sender refers to this fixture and its window, so the runner is disposed of
        // before the base class takes its own parts down. It is null if the set-up stopped early.
        if (m_runner)
            m_runner->dispose();
        m_runner.reset();
        LinkMutationsOnServer::TearDown();
    }
    // Builds the pair of steps the runner is given for a row: the first hides it, the second puts
    // it back.
    graph::SuggestionSteps stepsFor(const models::LinkedEntity &row)
    {
        // The place is taken now, while the row is still listed. On return it is clamped to the
        // list's current size: a row from place 1 goes to place 0 if the list has become empty
        // meanwhile.
        const qsizetype at = m_rows.indexOf(row);
        return {[this, id = row.id] { m_rows.removeIf([&](const models::LinkedEntity &r) { return r.id == id; }); },
                [this, row, at] {
                    // Putting back a row that is already there does nothing, so a repeated restore
                    // makes no duplicate.
                    if (!m_rows.contains(row))
                        m_rows.insert(std::clamp<qsizetype>(at, 0, m_rows.size()), row);
                }};
    }
    std::optional<feedback::ToastMessage> toast() { return window().notifier(feedback::currentToastProvider).current(); }

    QString m_project;
    QString m_note;
    // The tests' own copy of the suggestions, changed by the steps from stepsFor and not by the
    // provider.
    QList<models::LinkedEntity> m_rows;
    std::shared_ptr<graph::SuggestionActionRunner> m_runner;
    int m_sent = 0;
    QStringList m_verdicts;
};

TEST_F(SuggestionRunnerOnServer, ARefusedConfirmComesBackAndItsRetryRunsOnce)
{
    const models::LinkedEntity row = m_rows[0];
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", text(QStringLiteral("/graph/relationships/") + row.id + QStringLiteral("/feedback"))},
                    {"status", 422}});
    graph::confirmSuggestion(m_runner, row, stepsFor(row));
    EXPECT_FALSE(m_rows.contains(row)) << "hidden before anything is sent";
    // The tone is part of the condition, so a toast of another kind doesn't end the wait.
    ASSERT_TRUE(waitUntil([&] { return toast() && toast()->tone() == feedback::ToastTone::error; }));
    EXPECT_EQ(toast()->message(), QStringLiteral("Couldn't confirm that connection."));
    EXPECT_EQ(m_rows.indexOf(row), 0) << "back where it stood";

    // The callback is copied out because the retry leads to a new toast, and the second tap below
    // still has to reach the old toast's action.
    const std::function<void()> retry = toast()->action().callback;
    ASSERT_TRUE(retry);
    retry();
    retry();
    ASSERT_TRUE(waitUntil([&] { return toast() && toast()->tone() == feedback::ToastTone::success; }));
    // One for the refused confirm and one for the first tap.
    EXPECT_EQ(m_sent, 2) << "the second tap sends nothing";
    EXPECT_EQ(toast()->message(), QStringLiteral("Confirmed \"") + row.title + QStringLiteral("\""));
    EXPECT_FALSE(m_rows.contains(row));
    // The note's other suggestion has had no verdict and isn't counted among its links.
    EXPECT_EQ(serverLinksOf(QStringLiteral("note"), m_note).size(), 1u) << "confirmed: now a link";
}

TEST_F(SuggestionRunnerOnServer, UndoOfARejectionSendsNeutralAndPutsTheRowBackInItsPlace)
{
    // The second row is used on purpose: a restore that always inserted at the front would pass
    // with row 0 but fails with this one.
    const models::LinkedEntity row = m_rows[1];
    graph::markNotRelated(m_runner, row, stepsFor(row));
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message(), QStringLiteral("Marked \"") + row.title + QStringLiteral("\" as not related"));
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::destructive);
    EXPECT_EQ(m_rows.size(), 1);
    ASSERT_TRUE(toast()->action().undo);
    // Undo hands back a task. Running it to its end means the neutral verdict has been answered
    // before the checks below.
    runTask(toast()->action().undo());
    EXPECT_EQ(m_verdicts, (QStringList{QStringLiteral("rejected"), QStringLiteral("neutral")}));
    EXPECT_EQ(m_rows.indexOf(row), 1);
    // Asks the server itself, since m_rows would show the row again even if the server no longer
    // offered it.
    const Json offered = send("GET", QStringLiteral("/graph/suggestions?entity_type=note&entity_id=") + m_note);
    EXPECT_EQ(offered.size(), 2u) << "offered again";

    // A verdict on a shown link: a confirmation shows nothing, a refused one the failure toast.
    graph::FeedbackTarget target{row.id, QStringLiteral("note"), m_note, row.entityType, row.entityId, row.title};
    // The toast of the rejection is removed first, so that one found after the next call can only
    // come from that call.
    window().notifier(feedback::currentToastProvider).dismiss(toast()->identity());
    // Despite its name the function sends whichever verdict it is given, here a confirmation.
    runTask(graph::rejectSuggestion(window(), target, RelationshipVerdict::confirmed));
    EXPECT_FALSE(toast());
    (void)send("POST", "/_test/refuse",
               Json{{"method", "POST"}, {"path", text(QStringLiteral("/graph/relationships/") + row.id + QStringLiteral("/feedback"))},
                    {"status", 422}});
    runTask(graph::rejectSuggestion(window(), target, RelationshipVerdict::rejected));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), QStringLiteral("Couldn't save that feedback."));
    EXPECT_FALSE(toast()->action().undo) << "no Undo for what did not happen";
}

} // namespace
