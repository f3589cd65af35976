// The note writes against a real server, one table of writes run through each outcome: shown at
// once and replaced by the server's note, kept while the server is gone, put back when refused,
// the server's copy after a conflict; and the move bodies, the versions the flag writes and the
// reorder bring, a delete's undo, and saves queued offline landing in order.

#include "app/features/notes/state/note_mutations.h"
#include "app/core/repositories/note_repository.h"
#include "app/features/links/links_module.h"
#include "tests/app/features/notes/notes_test_support.h"

namespace {

using models::Note;
using notes::NoteMutations;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Ids of the area and the project that SetUp makes on the server. A listed note starts filed in
// both, so each move has something to clear.
struct Places {
    QString areaId;
    QString projectId;
};

// One write of a listed note and what its local copy shows.
struct Write {
    const char *name;
    // Gets the note as it was listed: the moves hand on the whole note, the other writes only its
    // id.
    std::function<QCoro::Task<>(NoteMutations &, const Note &, const Places &)> run;
    // The listed copy after the write was applied (none: the note left the list).
    std::function<void(const std::optional<Note> &, const Places &)> shown;
    // Pin, archive and delete leave this false, and the conflict test skips them.
    bool conflicts = false; // sends the version, so a stale one meets a conflict
};

// Fits updateNote, which answers an optional note, to the plain task the table wants. The task is
// taken by value, so it lives in this coroutine's frame until it ends. Only the result is dropped:
// an exception still passes through co_await, and the tests of refusals and conflicts depend on
// that.
QCoro::Task<> dropResult(QCoro::Task<std::optional<Note>> running)
{
    (void)co_await std::move(running);
}

const std::vector<Write> &writes()
{
    // Built on the first call and kept, so the references the loops hold to its rows stay valid.
    static const std::vector<Write> table = {
        {"update",
         [](NoteMutations &m, const Note &n, const Places &) {
             models::UpdateNoteRequest request;
             request.title = QStringLiteral("Renamed");
             return dropResult(m.updateNote(n.id, request));
         },
         [](const std::optional<Note> &n, const Places &) {
             // A failed ASSERT leaves this lambda only. That is enough to keep the lines after it
             // from reading an empty optional; the calling test goes on.
             ASSERT_TRUE(n);
             EXPECT_EQ(n->title, QStringLiteral("Renamed"));
         },
         true},
        {"move to a project",
         [](NoteMutations &m, const Note &n, const Places &p) { return m.moveToProject(n, p.projectId); },
         [](const std::optional<Note> &n, const Places &p) {
             ASSERT_TRUE(n);
             EXPECT_EQ(n->projectId, p.projectId);
             // The note came with an area, and a move to a project has to clear it; a move to an
             // area clears the project in the same way.
             EXPECT_EQ(n->areaId, std::nullopt);
         },
         true},
        {"move to the Inbox",
         [](NoteMutations &m, const Note &n, const Places &) { return m.moveToProject(n, std::nullopt); },
         [](const std::optional<Note> &n, const Places &) {
             ASSERT_TRUE(n);
             EXPECT_EQ(n->projectId, std::nullopt);
             // A move without a project takes the note out of its area too, so both filings are
             // empty in the Inbox.
             EXPECT_EQ(n->areaId, std::nullopt);
         },
         true},
        {"move to an area",
         [](NoteMutations &m, const Note &n, const Places &p) { return m.moveToArea(n, p.areaId); },
         [](const std::optional<Note> &n, const Places &p) {
             ASSERT_TRUE(n);
             EXPECT_EQ(n->areaId, p.areaId);
             EXPECT_EQ(n->projectId, std::nullopt);
         },
         true},
        {"pin", [](NoteMutations &m, const Note &n, const Places &) { return m.togglePin(n.id); },
         [](const std::optional<Note> &n, const Places &) {
             ASSERT_TRUE(n);
             // The write is a toggle, so this holds only because the note starts unpinned.
             EXPECT_TRUE(n->isPinned);
         }},
        {"archive", [](NoteMutations &m, const Note &n, const Places &) { return m.setArchived(n.id, true); },
         [](const std::optional<Note> &n, const Places &) {
             ASSERT_TRUE(n);
             // An archived note stays in the unit's list with its time set; of these writes only
             // the delete takes the note out.
             EXPECT_TRUE(n->archivedAt);
         }},
        {"delete", [](NoteMutations &m, const Note &n, const Places &) { return m.deleteNote(n.id); },
         [](const std::optional<Note> &n, const Places &) { EXPECT_FALSE(n); }},
    };
    return table;
}

class NoteMutationsOnServer : public notes_test::NotesOnServer {
protected:
    void SetUp() override
    {
        NotesOnServer::SetUp();
        // A fatal failure in the base returns from the base's SetUp alone, so without this check
        // the sends below would still run on a half-made fixture.
        if (HasFatalFailure())
            return;
        m_places.areaId = newId();
        m_places.projectId = newId();
        send("POST", "/areas", Json{{"id", text(m_places.areaId)}, {"name", "Home"}});
        send("POST", "/projects", Json{{"id", text(m_places.projectId)}, {"name", "Launch"}});
    }
    // A note filed in the area and the project on the server, then the list loaded with it.
    Note listedNote(const QString &title)
    {
        const Note made = makeServerNote(
            title, Json{{"area_id", text(m_places.areaId)}, {"project_id", text(m_places.projectId)}});
        (void)notesUnit();
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
        // In a loop the unit is already loaded from an earlier round, so the wait above ends at
        // once with a list that lacks the new note. This refresh brings it in, which lets one test
        // call listedNote repeatedly.
        EXPECT_TRUE(runTask(notesUnit().refreshSilently()));
        return made;
    }
    notes::NotesNotifier &notesUnit() { return window().notifier(notes::notesProvider); }
    NoteMutations &noteMutations() { return window().notifier(notes::noteMutationsProvider); }
    // Gives a copy, so a note taken before a write does not change with the list. No value means
    // the list does not hold it.
    std::optional<Note> shown(const QString &id)
    {
        for (const Note &note : notesUnit().current())
            if (note.id == id)
                return note;
        return std::nullopt;
    }
    std::optional<Note> onServer(const QString &id)
    {
        // An HTTP error is turned into no value, which lets a test compare a deleted note with
        // shown() directly.
        try {
            return models::fromJson<Note>(send("GET", "/notes/" + id));
        } catch (const api::HttpError &) {
            return std::nullopt;
        }
    }

    Places m_places;
};

TEST_F(NoteMutationsOnServer, EachWriteShowsTheServersNoteOnceItLands)
{
    for (const Write &write : writes()) {
        SCOPED_TRACE(write.name);
        const Note note = listedNote(write.name);
        runTask(write.run(noteMutations(), note, m_places));
        write.shown(shown(note.id), m_places);
        // Holds for the delete too: the note is missing on both sides, the two empty values are
        // equal, and the follow-up edit is skipped.
        EXPECT_EQ(shown(note.id), onServer(note.id)) << "the list holds the server's copy, version and all";
        if (const std::optional<Note> now = shown(note.id)) {
            // The next write carries the version this one brought.
            models::UpdateNoteRequest next;
            next.title = QStringLiteral("Next");
            EXPECT_TRUE(runTask(noteMutations().updateNote(note.id, next)));
        }
    }
}

TEST_F(NoteMutationsOnServer, ARefusedWritePutsTheListedCopyBack)
{
    for (const Write &write : writes()) {
        SCOPED_TRACE(write.name);
        const Note note = listedNote(write.name);
        // Taken before the write, as the list will have changed by the time the refusal arrives.
        // The dereference relies on listedNote having brought the note in.
        const Note before = *shown(note.id);
        send("DELETE", "/notes/" + note.id); // gone behind the list's back
        const std::exception_ptr refused = failureOf(write.run(noteMutations(), note, m_places));
        ASSERT_TRUE(refused);
        EXPECT_EQ(statusOf(refused), 404);
        // The whole note is compared, so a single field left as the write set it fails here, and
        // so does a deleted note that was not put back.
        EXPECT_EQ(shown(note.id), before);
    }
}

TEST_F(NoteMutationsOnServer, AConflictShowsTheServersCurrentCopy)
{
    for (const Write &write : writes()) {
        if (!write.conflicts)
            continue;
        SCOPED_TRACE(write.name);
        const Note note = listedNote(write.name);
        // Sent past the window and without a version, so it is accepted. The server's copy moves
        // on while the list keeps the version it read, which makes the write below a stale one.
        send("PUT", "/notes/" + note.id, Json{{"title", "Elsewhere"}});
        const std::exception_ptr refused = failureOf(write.run(noteMutations(), note, m_places));
        ASSERT_TRUE(refused);
        EXPECT_EQ(statusOf(refused), 409);
        // Unlike after a 404, the list does not go back to its copy from before the write. It
        // takes the server's note with its version, so a further edit starts from the current
        // state.
        EXPECT_EQ(shown(note.id), onServer(note.id));
        EXPECT_EQ(shown(note.id)->title, QStringLiteral("Elsewhere"));
    }
}

TEST_F(NoteMutationsOnServer, WhileTheServerIsGoneEachWriteKeepsItsLocalChange)
{
    std::vector<Note> notes;
    // The notes are made before the server stops, in table order, so that notes[i] belongs to
    // writes()[i] below.
    for (const Write &write : writes())
        notes.push_back(listedNote(write.name));
    server().stop();
    for (std::size_t i = 0; i < writes().size(); ++i) {
        const Write &write = writes()[i];
        SCOPED_TRACE(write.name);
        // With no server to answer, the write still has to end without an exception and its change
        // stays in the list; a refusal would have undone it.
        runTask(write.run(noteMutations(), notes[i], m_places));
        write.shown(shown(notes[i].id), m_places);
    }

    models::CreateNoteRequest request;
    request.title = QStringLiteral("Offline");
    const Note made = runTask(noteMutations().createNote(request));
    ASSERT_FALSE(notesUnit().current().isEmpty());
    EXPECT_EQ(notesUnit().current().front(), made);
    EXPECT_EQ(made.title, QStringLiteral("Offline"));
    // No reply came, so these values were filled in locally: sort order 0, version 1 as on a note
    // the server has just made, and an id, which the request left out.
    EXPECT_EQ(made.sortOrder, 0);
    EXPECT_EQ(made.version, 1);
    EXPECT_FALSE(made.id.isEmpty());
}

TEST_F(NoteMutationsOnServer, ACreateShowsFirstAndTakesTheServersNoteOrLeavesWhenRefused)
{
    (void)listedNote("Older");
    models::CreateNoteRequest request;
    request.id = newId();
    request.title = QStringLiteral("Minutes");
    request.projectId = m_places.projectId;
    const Note made = runTask(noteMutations().createNote(request));
    EXPECT_EQ(made.id, *request.id);
    // The older note listed first gives this check its meaning: the new note has to stand in front
    // of it.
    EXPECT_EQ(notesUnit().current().front(), made);
    // Equality with the server's note shows that the copy shown at first has given way to the
    // reply.
    EXPECT_EQ(onServer(made.id), made);

    models::CreateNoteRequest misfiled;
    misfiled.title = QStringLiteral("Misfiled");
    misfiled.projectId = newId(); // a project nobody has
    // Counted after the first create and before the refused one. An equal count afterwards means
    // the note shown at once was taken out again.
    const qsizetype count = notesUnit().current().size();
    const std::exception_ptr refused = failureOf(noteMutations().createNote(misfiled));
    ASSERT_TRUE(refused);
    EXPECT_EQ(statusOf(refused), 422);
    EXPECT_EQ(notesUnit().current().size(), count);
}

TEST_F(NoteMutationsOnServer, AnUnlistedNoteIsWrittenWithItsCachedVersion)
{
    auto repository = window().read(repositories::noteRepositoryProvider);
    // Read through the repository, which caches the note and its version without putting it into
    // the unit's list.
    const Note day = runTask(repository->getDailyNote(QDate(2024, 3, 10)));
    (void)notesUnit();
    models::UpdateNoteRequest request;
    request.title = QStringLiteral("Sunday");
    const std::optional<Note> written = runTask(noteMutations().updateNote(day.id, request));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->version, day.version + 1);
    // The cached version has to follow the write: for a note outside the list it is what the next
    // update sends.
    EXPECT_EQ(runTask(repository->cachedNoteVersion(day.id)), written->version);

    // A pin of a note the list does not hold still reaches the server.
    runTask(noteMutations().togglePin(day.id));
    EXPECT_TRUE(onServer(day.id)->isPinned);

    // A stale version meets the conflict, and the cached copy takes the server's version.
    send("PUT", "/notes/" + day.id, Json{{"title", "Elsewhere"}});
    // The same request again, now sent with the cached version, which the PUT above has just
    // outdated.
    const std::exception_ptr refused = failureOf(noteMutations().updateNote(day.id, request));
    EXPECT_EQ(statusOf(refused), 409);
    EXPECT_EQ(runTask(repository->cachedNoteVersion(day.id)), onServer(day.id)->version);
}

TEST_F(NoteMutationsOnServer, AReorderTakesTheSectionsSortOrdersInTheNewOrder)
{
    // The expected orders are the given ones sorted, with a repeated value raised to one above its
    // predecessor. {5, 2, 2} sorts to 2, 2, 5; the second 2 becomes 3 and the 5 can stay. {0, 0,
    // 0} spreads to 0, 1, 2, while {3, 1, 2} has no repeats and is merely sorted.
    const std::vector<std::pair<QList<qint64>, QList<qint64>>> cases = {
        {{5, 2, 2}, {2, 3, 5}}, {{0, 0, 0}, {0, 1, 2}}, {{3, 1, 2}, {1, 2, 3}}, {{7}, {7}}};
    for (const auto &[given, expected] : cases) {
        QList<Note> notes;
        for (qint64 order : given) {
            Note note;
            note.sortOrder = order;
            notes.append(note);
        }
        EXPECT_EQ(notes::renumberedSortOrders(notes), expected);
    }

    const Note a = listedNote("A");
    const Note b = listedNote("B");
    const Note c = listedNote("C");
    // C, A, B is neither the order the notes were made in nor its reverse, so a list left in
    // either of those fails the checks below.
    runTask(noteMutations().reorderNotes({*shown(c.id), *shown(a.id), *shown(b.id)}));
    EXPECT_LT(shown(c.id)->sortOrder, shown(a.id)->sortOrder);
    EXPECT_LT(shown(a.id)->sortOrder, shown(b.id)->sortOrder);
    for (const Note &note : {a, b, c}) {
        EXPECT_EQ(shown(note.id)->sortOrder, onServer(note.id)->sortOrder);
        EXPECT_EQ(shown(note.id)->version, onServer(note.id)->version) << "or the next edit meets a conflict";
    }
}

TEST_F(NoteMutationsOnServer, ASaveRefreshesTheNotesOwnLinks)
{
    (void)send("POST", "/projects", Json{{"id", text(newId())}, {"name", "Quarterly review"}});
    const Note listed = listedNote("Weekly");
    // Made after the list was read: saved as a note the list does not hold.
    const Note unlisted = makeServerNote("Monthly");
    // One paragraph that names the project in lower case, while the project itself is called
    // "Quarterly review": the match must not depend on case.
    const std::string naming =
        Json{{"document", {{"type", "page"},
                           {"children", Json::array({Json{{"type", "paragraph"},
                                                          {"data", {{"delta", Json::array({Json{{"insert", "Time for the quarterly review."}}})}}}}})}}}}
            .dump();
    // Declared outside the loop, so the first note's count stays watched while the second is
    // tested.
    std::vector<toolkit::state::Subscription> watching;
    for (const Note &note : {listed, unlisted}) {
        SCOPED_TRACE(note.title.toStdString());
        const auto count = links::suggestionsCountProvider(links::ItemPair{QStringLiteral("note"), note.id});
        watching.push_back(window().listen(count, [](const auto *, const auto &) {}, true));
        ASSERT_TRUE(waitUntil([&] { return window().read(count).isData(); }));
        // Neither title names the project, so the count starts at zero and the one awaited below
        // can only come from the saved text.
        EXPECT_EQ(window().read(count).value(), 0);
        models::UpdateNoteRequest edit;
        edit.contentDelta = QString::fromStdString(naming);
        ASSERT_TRUE(runTask(noteMutations().updateNote(note.id, edit)));
        // The update may end before the count has been read anew, hence the wait. While it reloads
        // there may be no data, so that is asked before the value.
        EXPECT_TRUE(waitUntil([&] {
            const auto now = window().read(count);
            return now.isData() && now.value() == 1;
        })) << "the project the text now names is suggested";
    }
}

TEST_F(NoteMutationsOnServer, ADeletesUndoBringsTheNoteBackUnderItsOwnId)
{
    const Note note = listedNote("Plans");
    models::UpdateNoteRequest edit;
    edit.title = QStringLiteral("Plans B");
    // The edit makes the note handed to the undo differ from the one first made: "Plans B" has to
    // come back, not "Plans".
    const Note edited = *runTask(noteMutations().updateNote(note.id, edit));
    runTask(noteMutations().deleteNote(note.id));
    // Gone from the list and the server alike, so what is found after the restore was brought back
    // by it.
    EXPECT_FALSE(shown(note.id));
    EXPECT_FALSE(onServer(note.id));

    const Note back = runTask(noteMutations().restoreDeletedNote(edited));
    EXPECT_EQ(back.id, note.id);
    EXPECT_EQ(back.title, QStringLiteral("Plans B"));
    EXPECT_EQ(notesUnit().current().front(), back);
    EXPECT_EQ(onServer(note.id), back);
    const Json versions = send("GET", "/notes/" + note.id + "/versions");
    EXPECT_FALSE(versions["versions"].empty()) << "its history came back with it";
}

TEST_F(NoteMutationsOnServer, SavesQueuedOfflineAllLandInOrder)
{
    const Note note = listedNote("Draft");
    goOffline();
    for (const char *title : {"One", "Two", "Three"}) {
        models::UpdateNoteRequest save;
        save.title = QString::fromLatin1(title);
        // No value is the answer for an update that is only queued; one that lands gives the
        // server's note.
        EXPECT_FALSE(runTask(noteMutations().updateNote(note.id, save)));
    }
    EXPECT_EQ(shown(note.id)->title, QStringLiteral("Three"));
    goOnline();
    replayQueue();
    const Note landed = *onServer(note.id);
    EXPECT_EQ(landed.title, QStringLiteral("Three"));
    // The note starts at version 1 and the three saves take it to 2, 3 and 4. While offline the
    // window got no new version from the server, so the second and third save have to land on
    // versions it had never been told.
    EXPECT_EQ(landed.version, note.version + 3) << "none of the three met a conflict";
}

} // namespace

namespace {

TEST_F(NoteMutationsOnServer, TheWholeNoteUnitGivesNothingForAMissingNoteAndFollowsWrites)
{
    // Held open as a screen would, or the unit goes when unwatched.
    std::vector<toolkit::state::Subscription> watching;
    // Keeps a listener on the unit for the given id, waits until it has loaded and returns its
    // value. Loaded and empty is a valid outcome, so the wait asks for data and not for a note.
    const auto loaded = [&](const QString &id) {
        watching.push_back(window().listen(notes::noteDetailFullProvider(id), [](auto, auto) {}));
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::noteDetailFullProvider(id)).isData(); }));
        return window().read(notes::noteDetailFullProvider(id)).value();
    };
    EXPECT_EQ(loaded(newId()), std::nullopt) << "not found is nothing, not an error";

    const Note note = listedNote("Whole");
    EXPECT_EQ(loaded(note.id), onServer(note.id));
    models::UpdateNoteRequest rename;
    rename.title = QStringLiteral("Renamed");
    const Note written = *runTask(noteMutations().updateNote(note.id, rename));
    // Read without waiting: the open unit has to hold the written note by the time updateNote has
    // ended.
    EXPECT_EQ(window().read(notes::noteDetailFullProvider(note.id)).value(), written);
}

} // namespace
