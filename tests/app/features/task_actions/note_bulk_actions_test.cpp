// The note bulk actions against a real server: the delete's count with Undo bringing the notes
// back under their own ids, the move to the Inbox leaving area and project, the pin's report when
// all fail, and the archive ending the selection.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/task_actions/state/note_bulk_operations.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/notes/notes_test_support.h"

namespace {

using models::Note;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// The list id under which the notes' selection is kept; the same id must go to the bulk calls that
// are to end that selection.
const QString kList = QStringLiteral("notes");

// Gives the tests the bulk operations, the toast and the selection of one window, plus a direct
// look at the server. The actions given kList end the selection; togglePins gets only ids and
// leaves it.
class NoteBulkOnServer : public notes_test::NotesOnServer {
protected:
    task_actions::NoteBulkOperations &bulk()
    {
        return window().notifier(task_actions::noteBulkOperationsProvider);
    }
    tasks::ListSelectionNotifier &selection() { return window().notifier(tasks::listSelectionProvider); }
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    bool selecting() { return window().read(tasks::isSelectionActiveProvider(kList)); }
    // Starting with one id and then selecting all leaves exactly `ids` selected. The list must not
    // be empty, since its first id is read.
    void select(const QStringList &ids)
    {
        selection().startSelection(kList, QStringLiteral("note"), ids.front());
        selection().selectAll(kList, ids);
    }
    // Waits for the first data and then refreshes, so that notes made on the server are in the
    // list even if it had already been loaded. A test that wants a stale entry deletes the note
    // after this call.
    void loadList()
    {
        (void)window().notifier(notes::notesProvider);
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
        EXPECT_TRUE(runTask(window().notifier(notes::notesProvider).refreshSilently()));
    }
    // None stands for any HTTP error answer, not just "not found"; other exceptions pass through
    // and fail the test.
    std::optional<Json> onServer(const QString &id)
    {
        try {
            return send("GET", "/notes/" + id);
        } catch (const api::HttpError &) {
            return std::nullopt;
        }
    }
};

TEST_F(NoteBulkOnServer, ADeleteWithOneRefusedCountsAndItsUndoBringsTheSameNotesBack)
{
    const Note a = makeServerNote("A");
    const Note b = makeServerNote("B");
    const Note gone = makeServerNote("Gone");
    // An edit before the delete gives the note a title and a history that a mere re-creation from
    // its first state would not have.
    send("PUT", "/notes/" + a.id, Json{{"title", "A two"}});
    loadList();
    send("DELETE", "/notes/" + gone.id); // another device, meanwhile
    const QStringList ids{a.id, b.id, gone.id};
    select(ids);
    // Kept for its version, which is compared after the undo.
    const Json aBefore = *onServer(a.id);

    runTask(bulk().deleteNotes(kList, ids));
    ASSERT_TRUE(toast());
    // The note already gone counts as not deleted, although the result is the same: 3 selected, 2
    // deleted by this call.
    EXPECT_EQ(toast()->message(), "2 of 3 notes deleted");
    EXPECT_EQ(toast()->tone(), feedback::ToastTone::destructive);
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(6000));
    EXPECT_FALSE(selecting());
    EXPECT_FALSE(onServer(a.id));
    EXPECT_FALSE(onServer(b.id));

    runTask(toast()->action().undo());
    const std::optional<Json> aBack = onServer(a.id);
    ASSERT_TRUE(aBack) << "back under its own id";
    EXPECT_TRUE(onServer(b.id));
    EXPECT_EQ((*aBack)["title"], "A two");
    // The version may rise but must not fall back, as it would if the note started over as a new
    // one.
    EXPECT_GE((*aBack)["version"].get<qint64>(), aBefore["version"].get<qint64>());
    EXPECT_FALSE(send("GET", "/notes/" + a.id + "/versions")["versions"].empty()) << "with its history";
    QStringList listed;
    // The server having the notes is not enough; the window's own list must show them again as
    // well.
    for (const Note &note : window().notifier(notes::notesProvider).current())
        listed.append(note.id);
    EXPECT_TRUE(listed.contains(a.id));
    EXPECT_TRUE(listed.contains(b.id));
}

TEST_F(NoteBulkOnServer, AMoveToTheInboxTakesEachNoteOutOfItsAreaAndProject)
{
    const QString area = newId();
    const QString project = newId();
    send("POST", "/areas", Json{{"id", text(area)}, {"name", "Home"}});
    send("POST", "/projects", Json{{"id", text(project)}, {"name", "Launch"}});
    // One note has both links and the other only the area, so that clearing is tested with and
    // without a project.
    const Note filed = makeServerNote("Filed", Json{{"area_id", text(area)}, {"project_id", text(project)}});
    const Note inArea = makeServerNote("In area", Json{{"area_id", text(area)}});
    loadList();
    const QStringList ids{filed.id, inArea.id};
    select(ids);

    // A destination with nothing set means the Inbox, and both links must come out as null on the
    // server.
    runTask(bulk().moveNotes(kList, ids, models::MoveDestination{}));
    EXPECT_FALSE(selecting());
    EXPECT_FALSE(toast()) << "all went through";
    for (const QString &id : ids) {
        const Json note = *onServer(id);
        EXPECT_TRUE(note["area_id"].is_null());
        EXPECT_TRUE(note["project_id"].is_null()) << "no project at all, never an empty id";
    }
}

TEST_F(NoteBulkOnServer, APinThatFailsForAllSaysSoAndTheSelectionStays)
{
    const Note a = makeServerNote("A");
    const Note b = makeServerNote("B");
    loadList();
    // Deleted after the list was loaded, so the window still offers both notes and every pin
    // request fails.
    send("DELETE", "/notes/" + a.id);
    send("DELETE", "/notes/" + b.id);
    select({a.id, b.id});

    runTask(bulk().togglePins({a.id, b.id}));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Could not pin the notes. Try again.");
    // The notes stay selected, so the pin can be tried again on the same set.
    EXPECT_TRUE(selecting());
}

TEST_F(NoteBulkOnServer, AnArchiveArchivesEachAndEndsTheSelection)
{
    const Note a = makeServerNote("A");
    const Note b = makeServerNote("B");
    loadList();
    select({a.id, b.id});
    // Given the list's id, unlike the pin above, and therefore able to end its selection.
    runTask(bulk().archiveNotes(kList, {a.id, b.id}));
    EXPECT_FALSE(selecting());
    EXPECT_FALSE((*onServer(a.id))["archived_at"].is_null());
    EXPECT_FALSE((*onServer(b.id))["archived_at"].is_null());
}

} // namespace
