// The note list and the note create against a real server: the fetch page by page, cache first
// then the server, a "notes" change reloading it silently, offline keeping what it holds, its
// place in the user-data reset, and what a create sends, caches and does offline.

#include "app/core/repositories/client_call.h"
#include "app/core/repositories/note_repository.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/notes/notes_module.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/note_mutations.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

using models::Note;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Sorts by id, so a comparison asks only which notes are held, not in what order. An expected list
// of more than one id has to be sorted too.
QStringList sortedIds(const QList<Note> &notes)
{
    QStringList ids;
    for (const Note &note : notes)
        ids.append(note.id);
    ids.sort();
    return ids;
}

// Runs on the server and window that the base sets up. makeServerNote posts past the window, so
// its list learns of such a note only by a fetch; the tests use that gap to tell an older list
// from the server's.
class NoteListOnServer : public tasks_test::TasksOnServer {
protected:
    void SetUp() override
    {
        TasksOnServer::SetUp();
        notes::registerModule();
    }

    // The id is chosen here, but the note is parsed from the reply, so it also carries what the
    // server filled in.
    Note makeServerNote(const QString &title)
    {
        return models::fromJson<Note>(
            send("POST", "/notes", Json{{"id", text(newId())}, {"title", text(title)}}));
    }
    notes::NotesNotifier &notesUnit() { return window().notifier(notes::notesProvider); }
    // The list once loaded.
    QList<Note> loadedNotes()
    {
        (void)notesUnit();
        // Data counts from the first list that arrives, a cached one included. Right after a start
        // over a filled cache this can therefore return an older list than the server's.
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
        return notesUnit().current();
    }
    // Takes the way of a change key: the key gives the collections, they are refreshed through
    // this window, and the result is true only if the refreshes succeeded.
    bool refreshForChangeKey(const char *key)
    {
        const core::sync::ContainerAccess access = [this] { return &window(); };
        return runTask(core::sync::allSucceeded(core::sync::refreshCollections(
            access, core::sync::collectionsForKeys({QString::fromLatin1(key)}))));
    }
};

TEST_F(NoteListOnServer, TheListIsAskedForPageByPageUntilTheServerHasNoMore)
{
    QStringList made;
    for (int i = 0; i < 5; ++i)
        made.append(makeServerNote(QStringLiteral("Note %1").arg(i)).id);
    made.sort();
    // The same fetch with pages of two, so that the server's "has_more" decides.
    const storage::ServerCall real = repositories::clientCall(window().read(api::apiClientProvider));
    std::vector<qint64> offsets;
    // The limit is overwritten before sending, while the offset is noted as the fetch set it, so
    // the vector records the fetch's own paging. It is captured by reference and has to outlive
    // the fetch, which runTask finishes below.
    const storage::ServerCall smallPages = [real, &offsets](storage::ServerRequest request) {
        request.query["limit"] = 2;
        offsets.push_back(request.query["offset"].get<qint64>());
        return real(std::move(request));
    };
    const QList<Json> rows =
        runTask(storage::makeListFetch(storage::listSourceDefinition("note"), smallPages)()).rows();
    // Five notes in pages of two: offset 0 brings two, offset 2 two more, offset 4 the last one,
    // and no fourth request follows.
    EXPECT_EQ(offsets, (std::vector<qint64>{0, 2, 4}));
    QList<Note> fetched;
    for (const Json &row : rows)
        fetched.append(models::fromJson<Note>(row));
    EXPECT_EQ(sortedIds(fetched), made);

    EXPECT_EQ(sortedIds(loadedNotes()), made) << "the unit's own fetch";
}

TEST_F(NoteListOnServer, ACachedListComesFirstAndTheServersListAfterIt)
{
    const Note first = makeServerNote("First");
    EXPECT_EQ(sortedIds(loadedNotes()), QStringList{first.id}) << "nothing cached: the server's";
    // Closed before the second note is made, so the cache this window leaves behind holds the
    // first note alone.
    closeWindow();
    const Note second = makeServerNote("Second");

    m_time.advance(301s); // the cached list is now stale
    m_window = openWindow();
    EXPECT_EQ(sortedIds(loadedNotes()), QStringList{first.id}) << "the cached list at once";
    // The server's list follows without the test asking for it: loading the list over a stale
    // cache is enough to start the fetch.
    EXPECT_TRUE(waitUntil([&] { return notesUnit().current().size() == 2; }));
    QStringList both{first.id, second.id};
    both.sort();
    EXPECT_EQ(sortedIds(notesUnit().current()), both);
}

TEST_F(NoteListOnServer, ANotesChangeReloadsItAndOfflineKeepsWhatItHolds)
{
    const Note a = makeServerNote("A");
    (void)loadedNotes();
    const Note b = makeServerNote("B");
    QStringList both{a.id, b.id};
    both.sort();

    // The second note reached the server without this window, so only the reload can bring it into
    // the list.
    EXPECT_TRUE(refreshForChangeKey("notes"));
    EXPECT_EQ(sortedIds(notesUnit().current()), both);

    goOffline();
    (void)makeServerNote("C");
    EXPECT_FALSE(refreshForChangeKey("notes")) << "not in the list yet: the cursor must wait";
    // The failure comes back as false, not as an exception, and the list goes on holding both
    // notes instead of turning empty.
    EXPECT_FALSE(runTask(notesUnit().refreshSilently()));
    EXPECT_EQ(sortedIds(notesUnit().current()), both);

    // A start without the server shows the cached list.
    closeWindow();
    // The window is still cut off, so what loads now comes from the cache, which the successful
    // refresh above filled with both notes.
    m_window = openWindow();
    EXPECT_EQ(sortedIds(loadedNotes()), both);
}

TEST_F(NoteListOnServer, ACreateSendsTheClientIdCachesTheReplyAndQueuesOffline)
{
    auto repository = window().read(repositories::noteRepositoryProvider);
    auto cache = window().read(storage::entityCacheProvider);
    models::CreateNoteRequest request;
    request.id = newId();
    request.title = QStringLiteral("Minutes");
    request.content = QStringLiteral("Agreed");
    request.isPinned = true;
    const Note made = runTask(repository->createNote(request));
    EXPECT_EQ(made.id, *request.id);
    EXPECT_EQ(made.title, QStringLiteral("Minutes"));
    EXPECT_EQ(made.content, QStringLiteral("Agreed"));
    EXPECT_TRUE(made.isPinned);
    EXPECT_EQ(made.version, 1);
    // The reply is stored whole under both kinds, so a read of either gives back the note
    // createNote returned.
    for (const char *kind : {"note", "note_detail"}) {
        const std::optional<Json> cached = runTask(cache->readEntity(QString::fromLatin1(kind), made.id));
        ASSERT_TRUE(cached) << kind;
        EXPECT_EQ(models::fromJson<Note>(*cached), made) << kind;
    }

    // A project the user does not have is refused, and nothing is cached.
    models::CreateNoteRequest misfiled = request;
    // A fresh id, or the cache lookup below would find the note made above. The project id is new
    // as well and so names no project.
    misfiled.id = newId();
    misfiled.projectId = newId();
    const std::exception_ptr refused = failureOf(repository->createNote(misfiled));
    ASSERT_TRUE(refused);
    try {
        std::rethrow_exception(refused);
    } catch (const api::ApiRequestError &error) {
        EXPECT_EQ(error.statusCode(), 422);
    } catch (...) {
        ADD_FAILURE() << "not the error record";
    }
    EXPECT_FALSE(runTask(cache->readEntity(QStringLiteral("note"), *misfiled.id)));

    // Offline the create waits in the queue and reaches the server once.
    goOffline();
    models::CreateNoteRequest later = request;
    later.id = newId();
    // An offline create also ends in an exception. isOfflineQueuedError tells a create kept for
    // later from a refused one, so a caller has to ask before treating it as lost.
    const std::exception_ptr queued = failureOf(repository->createNote(later));
    ASSERT_TRUE(queued);
    EXPECT_TRUE(api::isOfflineQueuedError(queued));
    goOnline();
    // Replayed twice on purpose: a create still in the queue after the first pass would be sent
    // again by the second.
    replayQueue();
    replayQueue();
    int copies = 0;
    const Json page = send("GET", "/notes?limit=10000");
    for (const Json &row : page["notes"])
        copies += row["id"] == text(*later.id) ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

// Differs from NoteListOnServer only in the options the server starts with.
class NoteListRefresh : public NoteListOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }
};

// A note made while a refresh was on its way stays: before, the older list took it away and the
// next autosave of the note met a conflict.
TEST_F(NoteListRefresh, ASilentRefreshSentBeforeALocalWriteNeverPutsTheOlderListBack)
{
    const Note older = makeServerNote("Older");
    ASSERT_EQ(sortedIds(loadedNotes()), QStringList{older.id});
    const QString made = newId();
    // The helper gets the list's path, the refresh, the local write and the check. The id is fixed
    // beforehand, so that the write and the check name the same note.
    expectAnOlderRefreshKeepsTheWrite(
        QStringLiteral("/notes"), [this] { return notesUnit().refreshSilently(); },
        [this, made] {
            models::CreateNoteRequest request;
            request.id = made;
            request.title = QStringLiteral("Just made");
            (void)runTask(window().notifier(notes::noteMutationsProvider).createNote(request));
        },
        [this, made] { return sortedIds(notesUnit().current()).contains(made); });
}

TEST_F(NoteListOnServer, TheListIsPartOfTheUserDataReset)
{
    const auto units = session::userDataUnits();
    // Found by address, so the entry has to point at the very provider the window reads.
    const auto entry = std::find_if(units.begin(), units.end(), [](const session::UserDataUnit &u) {
        return u.unit == &notes::notesProvider;
    });
    ASSERT_NE(entry, units.end());
    EXPECT_EQ(entry->position, 3);

    // What this window held goes: the reset builds the list again.
    const Note mine = makeServerNote("Mine");
    (void)loadedNotes();
    // Emptied locally while the server still has the note: it can come back only if the reset
    // makes the list load again.
    notesUnit().setList({});
    auth::resetUserDataUnits(window(), *m_prefs);
    EXPECT_TRUE(waitUntil([&] { return sortedIds(notesUnit().current()) == QStringList{mine.id}; }));
}

} // namespace
