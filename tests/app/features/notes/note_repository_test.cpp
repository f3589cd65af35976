// One note's calls against a real server: the whole read with its cached copy while the server is
// gone, the writes and what they leave in the entity cache, the reorder, the archived list, the
// days' notes and the scratch pad.

#include "tests/app/core/api/api_test_support.h"
#include "app/core/repositories/note_repository.h"
#include "tests/app/features/notes/notes_test_support.h"

#include <QDate>

namespace {

using models::Note;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using toolkit::json::Json;

class NoteRepositoryOnServer : public notes_test::NotesOnServer {
protected:
    std::shared_ptr<repositories::NoteRepository> notesRepo()
    {
        return window().read(repositories::noteRepositoryProvider);
    }
    // Looks into the entity cache itself, past the repository, so a test can tell a stored copy
    // from a fetched one. The two kinds are separate entries and either may be missing.
    std::optional<Note> cached(const char *kind, const QString &id)
    {
        const auto entry =
            runTask(window().read(storage::entityCacheProvider)->readEntity(QString::fromLatin1(kind), id));
        if (!entry)
            return std::nullopt;
        return models::fromJson<Note>(*entry);
    }
};

TEST_F(NoteRepositoryOnServer, ANoteReadWholeIsServedFromTheCacheWhileTheServerIsGone)
{
    const Note note = makeServerNote("Plans");
    // Made on the server but not read through the repository, so the window has no cached copy of
    // it to fall back on.
    const Note never = makeServerNote("Never read");
    const std::exception_ptr missing = failureOf(notesRepo()->getNote(newId()));
    ASSERT_TRUE(missing);
    EXPECT_EQ(statusOf(missing), 404) << "a missing note is its own error, not a cache read";

    const Note read = runTask(notesRepo()->getNote(note.id));
    EXPECT_EQ(read, note);
    EXPECT_EQ(cached("note_detail", note.id), note);
    EXPECT_EQ(runTask(notesRepo()->cachedNoteVersion(note.id)), 1);
    // No value, not version 0, stands for a note that was never cached.
    EXPECT_EQ(runTask(notesRepo()->cachedNoteVersion(never.id)), std::nullopt);

    server().stop();
    // The retries' back-off passes on the fake clock.
    EXPECT_EQ(api_test::runAdvancing(m_time, notesRepo()->getNote(note.id)), note);
    // Nothing cached: the transport failure, a record without a status.
    const bool unreachable =
        api_test::runAdvancing(m_time, [](QCoro::Task<Note> reading) -> QCoro::Task<bool> {
            // The task came in as a parameter, so it is moved into the coroutine's frame and lives
            // across the await. The exception is caught here and turned into a bool, since the
            // runner has to keep moving the fake clock until the task ends.
            try {
                (void)co_await std::move(reading);
            } catch (const api::ApiRequestError &error) {
                co_return error.isNetworkError() && !error.statusCode();
            }
            co_return false;
        }(notesRepo()->getNote(never.id)));
    EXPECT_TRUE(unreachable);
}

TEST_F(NoteRepositoryOnServer, WritesAnswerTheNoteWithItsNewVersionAndCacheIt)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<Note>(const repositories::NoteRepository &, QString)> write;
        std::function<void(const Note &)> check;
    };
    const std::vector<Case> cases = {
        {"archive", [](const auto &r, QString id) { return r.archiveNote(id); },
         [](const Note &n) { EXPECT_TRUE(n.archivedAt); }},
        {"unarchive", [](const auto &r, QString id) { return r.unarchiveNote(id); },
         [](const Note &n) { EXPECT_FALSE(n.archivedAt); }},
        {"pin", [](const auto &r, QString id) { return r.togglePin(id); },
         [](const Note &n) { EXPECT_TRUE(n.isPinned); }},
        {"update", [](const auto &r, QString id) {
             models::UpdateNoteRequest request;
             request.title = QStringLiteral("Renamed");
             // Set to cleared rather than left out: the note was made with an area, and the check
             // wants it gone.
             request.areaId = models::cleared;
             // The note has just been made, so its version is 1 and the update meets no conflict.
             request.expectedVersion = 1;
             return r.updateNote(id, request);
         },
         [](const Note &n) {
             EXPECT_EQ(n.title, QStringLiteral("Renamed"));
             EXPECT_FALSE(n.areaId);
         }},
    };
    const Json area = send("POST", "/areas", Json{{"id", text(newId())}, {"name", "Home"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json extra = Json{{"area_id", area["id"]}};
        if (std::string(c.name) == "unarchive")
            extra = Json::object();
        Note before = makeServerNote("Note", extra);
        if (std::string(c.name) == "unarchive")
            before = runTask(notesRepo()->archiveNote(before.id));
        const Note answered = runTask(c.write(*notesRepo(), before.id));
        // Each write adds one to the version. The unarchive case starts from a note already
        // archived, at version 2, and so expects 3; the other cases go from 1 to 2.
        EXPECT_EQ(answered.version, before.version + 1);
        c.check(answered);
        EXPECT_EQ(cached("note", before.id), answered);
        // Both kinds have to follow the write, or a read while the server is gone would bring back
        // the older detail copy.
        EXPECT_EQ(cached("note_detail", before.id), answered);
        EXPECT_EQ(models::fromJson<Note>(send("GET", "/notes/" + before.id)), answered);
    }

    const Note gone = makeServerNote("Gone");
    (void)runTask(notesRepo()->getNote(gone.id));
    // The read above put a detail copy into the cache, so the delete has something to remove
    // there.
    runTask(notesRepo()->deleteNote(gone.id));
    EXPECT_FALSE(cached("note", gone.id));
    EXPECT_FALSE(cached("note_detail", gone.id));
    EXPECT_EQ(statusOf(failureOf(notesRepo()->getNote(gone.id))), 404);
}

TEST_F(NoteRepositoryOnServer, AnIdIsOneSegmentOfThePathAndNamesNoOtherRoute)
{
    const Note note = makeServerNote("Plans");
    struct Case {
        const char *name;
        // The update and the archive answer a note, so they are wrapped in coroutines that drop
        // it. Those lambdas capture nothing: the id is held by value in the frame, and the
        // repository has to outlive the task.
        std::function<QCoro::Task<>(const repositories::NoteRepository &, QString)> write;
    };
    const Case cases[] = {
        {"an update", [](const auto &r, QString id) -> QCoro::Task<> {
             models::UpdateNoteRequest request;
             request.title = QStringLiteral("Taken over");
             (void)co_await r.updateNote(id, request);
         }},
        {"a delete", [](const auto &r, QString id) { return r.deleteNote(id); }},
        {"an archive", [](const auto &r, QString id) -> QCoro::Task<> { (void)co_await r.archiveNote(id); }},
    };
    for (const Case &c : cases) {
        // Put into the path as they are, "?x=1" would begin a query and "#x" a fragment, and the
        // call would reach the real note. Kept inside the id they name no note, so each call has
        // to fail.
        for (const QString &id : {note.id + QStringLiteral("?x=1"), note.id + QStringLiteral("#x")}) {
            SCOPED_TRACE(std::string(c.name) + " of " + id.toStdString());
            EXPECT_TRUE(failureOf(c.write(*notesRepo(), id)));
        }
    }
    EXPECT_EQ(models::fromJson<Note>(send("GET", "/notes/" + note.id)), note) << "the note itself untouched";
}

TEST_F(NoteRepositoryOnServer, AReorderSendsTheIdsInTheirNewOrder)
{
    const Note a = makeServerNote("A");
    const Note b = makeServerNote("B");
    const Note c = makeServerNote("C");
    runTask(notesRepo()->reorderNotes({c.id, a.id, b.id}));
    // Asks the server rather than the cache, so the comparison shows the order that was stored
    // there.
    auto sortOf = [&](const Note &n) { return send("GET", "/notes/" + n.id)["sort_order"].get<qint64>(); };
    EXPECT_LT(sortOf(c), sortOf(a));
    EXPECT_LT(sortOf(a), sortOf(b));
}

TEST_F(NoteRepositoryOnServer, TheArchivedListTheDaysNotesAndTheScratchPad)
{
    const Note kept = makeServerNote("Kept");
    const Note archived = runTask(notesRepo()->archiveNote(makeServerNote("Old").id));
    const auto listed = runTask(notesRepo()->archivedNotes()->fetchAndStore());
    ASSERT_TRUE(listed);
    // Just the archived note: the one called "Kept" must not turn up in this list.
    ASSERT_EQ(listed->size(), 1);
    EXPECT_EQ(listed->front(), archived);
    (void)kept;

    // A fixed day in the past, so its note counts as old whenever the test runs.
    const QDate day(2024, 3, 10);
    // With false a day without a note stays without one and answers 404. The plain call below
    // makes the note, after which false finds that same one.
    EXPECT_EQ(statusOf(failureOf(notesRepo()->getDailyNote(day, false))), 404);
    const Note daily = runTask(notesRepo()->getDailyNote(day));
    EXPECT_TRUE(daily.isDailyNote);
    EXPECT_EQ(cached("note_detail", daily.id), daily);
    EXPECT_EQ(runTask(notesRepo()->getDailyNote(day, false)), daily);
    models::UpdateNoteRequest text;
    text.contentDelta =
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"Ran"}]}}]}})");
    (void)runTask(notesRepo()->updateNote(daily.id, text));
    const QList<Note> old = runTask(notesRepo()->getOldDailyNotes());
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old.front().id, daily.id);

    const Note pad = runTask(notesRepo()->getScratchPad());
    EXPECT_TRUE(pad.isScratchPad);
    // The second call has to find the pad the first one gave and not make another.
    EXPECT_EQ(runTask(notesRepo()->getScratchPad()).id, pad.id);
    EXPECT_EQ(cached("note_detail", pad.id), pad);
}

} // namespace
