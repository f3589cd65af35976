// The note editing session on a real server and virtual time: server copies offered while the
// editor is clean, focused, typed in, saved offline or refused by a conflict, each taken or held
// as the typing needs; a draft put back and saved; one binding per note; and today's note, which
// has no title to edit and hands each save to the unit that holds it.

#include "app/components/feedback/state/toast_notifier.h"
#include "app/core/repositories/note_repository.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/notes/state/daily_note_hand_off.h"
#include "app/features/notes/state/note_editing_session.h"
#include "app/features/notes/state/note_mutations.h"
#include "tests/app/features/notes/notes_test_support.h"
#include "tests/support/editor_typing.h"

namespace {

using namespace std::chrono_literals;
using models::Note;
using notes::NoteEditingSession;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// A stored page of one paragraph.
QString page(const QString &line)
{
    const Json document{{"document",
                         {{"type", "page"},
                          {"children", Json::array({Json{{"type", "paragraph"},
                                                         {"data", {{"delta", Json::array({Json{{"insert", text(line)}}})}}}}})}}}};
    return QString::fromStdString(toolkit::json::dump(document));
}

class SessionOnServer : public notes_test::NotesOnServer {
protected:
    // A note on the server, listed, as a screen receives it.
    Note listedNote(const QString &title, const QString &body)
    {
        const Note made = makeServerNote(title, Json{{"content_delta", text(page(body))}});
        (void)notesUnit();
        EXPECT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
        EXPECT_TRUE(runTask(notesUnit().refreshSilently()));
        return made;
    }
    std::unique_ptr<NoteEditingSession> sessionFor(const Note &note, bool titleEditable = true)
    {
        NoteEditingSession::Options options;
        options.titleEditable = titleEditable;
        options.trackWordCount = titleEditable;
        options.isEditing = [this] { return m_editing; };
        options.isMounted = [this] { return m_mounted; };
        options.onChanged = [this] { ++m_changes; };
        auto session = std::make_unique<NoteEditingSession>(window(), std::move(options));
        session->bind(note);
        // The draft check comes first.
        EXPECT_TRUE(waitUntil([&] { return !session->binding()->restoring; }));
        return session;
    }
    notes::NotesNotifier &notesUnit() { return window().notifier(notes::notesProvider); }
    Note onServer(const QString &id) { return models::fromJson<Note>(send("GET", "/notes/" + id)); }
    std::optional<Note> listed(const QString &id)
    {
        for (const Note &note : notesUnit().current())
            if (note.id == id)
                return note;
        return std::nullopt;
    }
    // Another device writes the body.
    Note writtenElsewhere(const Note &note, const QString &body)
    {
        return models::fromJson<Note>(send("PUT", "/notes/" + note.id, Json{{"content_delta", text(page(body))}}));
    }
    // The same, and the notes list has pulled it, as after the change arrived by sync.
    Note pulledFromElsewhere(const Note &note, const QString &body)
    {
        (void)writtenElsewhere(note, body);
        EXPECT_TRUE(runTask(notesUnit().refreshSilently()));
        return *listed(note.id);
    }
    static void type(NoteEditingSession &session, const QString &line)
    {
        testing_support::typeIntoEditor(*session.controller(), line);
        session.markEdited();
    }
    // Until no save runs or waits and the queued steps after one have run.
    bool settled(NoteEditingSession &session)
    {
        const bool idle = waitUntil([&] {
            if (api::requestsInFlight() == 0)
                m_time.advance(50ms);
            const auto *b = session.binding();
            return b && !b->autosaver->isSaving() && !b->autosaver->isTimerRunning()
                   && api::requestsInFlight() == 0;
        });
        testing_support::processEvents();
        return idle;
    }

    bool m_editing = false;
    bool m_mounted = true;
    int m_changes = 0;
};

// What the server offers, relative to the bound note.
enum class Offer {
    elsewhere,      // another device wrote another body
    sameBody,       // another device wrote the same body: only the version moved
    stale,          // a copy no newer than the one bound
    ownEcho,        // the server's copy after this session's own save
    unsentNewer,    // a newer copy with another body while our save is still queued offline
    afterConflict,  // another device wrote first; our save met the conflict and the list refetched
};

struct RemoteCase {
    const char *name;
    bool typed;   // "Mine" typed before the offer
    bool focused; // the editor holds the focus at the offer
    bool offline; // the typed text was saved while the server could not be reached
    Offer offer;
    const char *shownAtOnce; // the editor's text right after the offer
    bool waits;              // the copy is held back
    const char *shownAtEnd;  // once the focus left and every save ended
    const char *storedAtEnd; // the server's body then
};

void PrintTo(const RemoteCase &c, std::ostream *os)
{
    *os << c.name;
}

class RemoteCopies : public SessionOnServer, public testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteCopies, AreTakenOnlyWhenNothingTypedIsAtStake)
{
    const RemoteCase &c = GetParam();
    const Note note = listedNote("Plan", "Start");
    auto session = sessionFor(*listed(note.id));
    if (c.offer == Offer::afterConflict)
        (void)writtenElsewhere(note, "Theirs");
    if (c.offline)
        goOffline();
    if (c.typed)
        type(*session, "Mine");
    if (c.offline || c.offer == Offer::ownEcho || c.offer == Offer::afterConflict) {
        pass(1600ms);
        ASSERT_TRUE(settled(*session));
    }
    if (c.offline)
        EXPECT_TRUE(session->binding()->offlinePending);
    if (c.offer == Offer::afterConflict) {
        EXPECT_TRUE(session->binding()->autosaver->isDirty()) << "the typed text is not on the server";
        EXPECT_FALSE(session->lastSavedAt());
        EXPECT_EQ(listed(note.id)->version, onServer(note.id).version) << "the list took the server's copy";
    }

    std::optional<Note> offered;
    switch (c.offer) {
    case Offer::elsewhere: offered = pulledFromElsewhere(note, "Theirs"); break;
    case Offer::sameBody: offered = pulledFromElsewhere(note, "Start"); break;
    case Offer::stale: {
        Note old = note;
        old.contentDelta = page("Older");
        offered = old;
        break;
    }
    case Offer::ownEcho:
    case Offer::afterConflict: offered = listed(note.id); break;
    case Offer::unsentNewer: {
        Note newer = note;
        newer.version = note.version + 1;
        newer.contentDelta = page("Theirs");
        offered = newer;
        break;
    }
    }
    m_editing = c.focused;
    const int changesBefore = m_changes;
    session->offerRemote(offered);
    EXPECT_EQ(session->controller()->plainText(), QString::fromLatin1(c.shownAtOnce));
    EXPECT_EQ(session->binding()->pendingRemote.has_value(), c.waits);
    if (!c.waits && c.offer != Offer::elsewhere)
        EXPECT_EQ(m_changes, changesBefore) << "nothing visible changed";

    m_editing = false;
    session->flushNow();
    ASSERT_TRUE(settled(*session));
    if (c.offline) {
        goOnline();
        replayQueue();
        session->offerRemote(onServer(note.id));
        EXPECT_FALSE(session->binding()->offlinePending) << "the server's copy of our own text was taken";
    }
    EXPECT_EQ(session->controller()->plainText(), QString::fromLatin1(c.shownAtEnd));
    EXPECT_FALSE(session->binding()->pendingRemote);
    const Note stored = onServer(note.id);
    EXPECT_EQ(stored.content, QString::fromLatin1(c.storedAtEnd));
    EXPECT_EQ(session->binding()->knownVersion, stored.version);
    EXPECT_FALSE(session->binding()->autosaver->isDirty()) << "a taken copy is not saved back";
}

const RemoteCase kRemoteCases[] = {
    {"CleanTakesItAtOnce", false, false, false, Offer::elsewhere, "Theirs", false, "Theirs", "Theirs"},
    {"SameBodyOnlyRaisesTheVersion", false, false, false, Offer::sameBody, "Start", false, "Start", "Start"},
    {"AStaleCopyIsDropped", false, false, false, Offer::stale, "Start", false, "Start", "Start"},
    {"FocusedWaitsUntilTheFocusLeaves", false, true, false, Offer::elsewhere, "Start", true, "Theirs", "Theirs"},
    {"TypingWaitsAndTheTypedTextIsSaved", true, false, false, Offer::elsewhere, "Mine", true, "Mine", "Mine"},
    {"OwnSavesEchoIsIgnored", true, false, false, Offer::ownEcho, "Mine", false, "Mine", "Mine"},
    {"OfflineSaveWaitsAndLandsOnReplay", true, false, true, Offer::unsentNewer, "Mine", true, "Mine", "Mine"},
    {"AConflictKeepsTheTypedTextAndSavesItNext", true, false, false, Offer::afterConflict, "Mine", true, "Mine",
     "Mine"},
};

INSTANTIATE_TEST_SUITE_P(Offers, RemoteCopies, testing::ValuesIn(kRemoteCases),
                         [](const testing::TestParamInfo<RemoteCase> &info) { return std::string(info.param.name); });

TEST_F(SessionOnServer, ANewerDraftIsPutBackOnceWithItsNoticeAndSaved)
{
    const Note note = listedNote("Trip", "Start");
    const auto store = window().read(editor::editorDraftStoreProvider);
    // Newer than the note's last update on the server's clock.
    m_time.setNow(onServer(note.id).updatedAt.addSeconds(10));
    runTask(store->saveDraft("note", note.id, page("Pack bags"), QStringLiteral("Trip to Rome")));
    auto session = sessionFor(*listed(note.id));
    EXPECT_EQ(session->controller()->plainText(), "Pack bags");
    EXPECT_EQ(session->titleText(), "Trip to Rome");
    EXPECT_EQ(session->wordCount(), 2);
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Restored unsaved changes");
    window().notifier(feedback::currentToastProvider).dismiss(toast->identity());

    // The list's copy comes again on the next build: still one binding, no second notice.
    session->bind(*listed(note.id));
    EXPECT_EQ(session->controller()->plainText(), "Pack bags");
    pass(1600ms);
    ASSERT_TRUE(settled(*session));
    const Note stored = onServer(note.id);
    EXPECT_EQ(stored.title, "Trip to Rome");
    EXPECT_EQ(stored.content, "Pack bags");
    EXPECT_FALSE(runTask(store->readDraft("note", note.id))) << "the saved draft is cleared";
    EXPECT_FALSE(window().read(feedback::currentToastProvider));
}

TEST_F(SessionOnServer, AnOlderDraftIsDroppedAndAWaitingCopyTakenAfterTheCheck)
{
    const Note note = listedNote("Trip", "Start");
    const auto store = window().read(editor::editorDraftStoreProvider);
    m_time.setNow(onServer(note.id).updatedAt.addSeconds(-60));
    runTask(store->saveDraft("note", note.id, page("Old words"), std::nullopt));
    auto session = sessionFor(*listed(note.id));
    EXPECT_EQ(session->controller()->plainText(), "Start");
    EXPECT_FALSE(runTask(store->readDraft("note", note.id)));
    EXPECT_FALSE(session->binding()->autosaver->isDirty());
}

// A draft names the server time of the content it was typed over: as loaded, after a save of
// this session's own, after a server copy was taken. It is put back only while the note still
// has that time, whatever this device's clock says.
enum class Before { loaded, saved, copyTaken };
struct BasedOnCase {
    const char *name;
    Before before;
};

class DraftTimes : public SessionOnServer, public testing::WithParamInterface<BasedOnCase> {};

TEST_P(DraftTimes, RecordTheServerTimeTheTextWasBasedOn)
{
    const Note note = listedNote("Plan", "Start");
    auto session = sessionFor(*listed(note.id));
    if (GetParam().before == Before::saved) {
        type(*session, "Saved here");
        pass(1600ms);
        ASSERT_TRUE(settled(*session));
    } else if (GetParam().before == Before::copyTaken) {
        session->offerRemote(pulledFromElsewhere(note, "Theirs"));
        ASSERT_EQ(session->controller()->plainText(), "Theirs");
    }
    const Note known = onServer(note.id);
    // Another device writes meanwhile: the save meets the conflict and the draft outlives it.
    (void)writtenElsewhere(note, "Elsewhere");
    type(*session, "Unsent");
    pass(1600ms);
    ASSERT_TRUE(settled(*session));
    const auto store = window().read(editor::editorDraftStoreProvider);
    const std::optional<editor::EditorDraft> draft = runTask(store->readDraft("note", note.id));
    ASSERT_TRUE(draft && draft->basedOn);
    EXPECT_TRUE(draft->basedOn->isAtSameMomentAs(known.updatedAt));
}

INSTANTIATE_TEST_SUITE_P(Steps, DraftTimes,
                         testing::Values(BasedOnCase{"AsLoaded", Before::loaded},
                                         BasedOnCase{"AfterASave", Before::saved},
                                         BasedOnCase{"AfterATakenCopy", Before::copyTaken}),
                         [](const testing::TestParamInfo<BasedOnCase> &info) { return std::string(info.param.name); });

TEST_F(SessionOnServer, ADraftComesBackOnlyWhileTheNoteHasItsServerTime)
{
    struct Row {
        const char *name;
        int basedOnShift; // seconds from the note's server time
        int clockShift;   // this device's clock at the draft, from the same
        bool restored;
    };
    const Row rows[] = {
        {"same time, device clock behind", 0, -60, true},
        {"the note changed since, device clock ahead", -5, 60, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Note note = listedNote("Plan", "Start");
        const toolkit::time::Timestamp at = onServer(note.id).updatedAt;
        const auto store = window().read(editor::editorDraftStoreProvider);
        m_time.setNow(at.addSeconds(row.clockShift));
        runTask(store->saveDraft("note", note.id, page("Drafted"), std::nullopt, at.addSeconds(row.basedOnShift)));
        auto session = sessionFor(*listed(note.id));
        EXPECT_EQ(session->controller()->plainText(), row.restored ? "Drafted" : "Start");
        EXPECT_EQ(runTask(store->readDraft("note", note.id)).has_value(), row.restored);
        session.reset();
        if (const auto toast = window().read(feedback::currentToastProvider))
            window().notifier(feedback::currentToastProvider).dismiss(toast->identity());
    }
}

// A save that only reached this device's queue keeps its draft, a save made while it still waits
// goes behind it rather than past it, and once the queue is through the next save goes in: the
// server ends with the last words typed and the draft goes.
class QueuedSaves : public SessionOnServer, public testing::WithParamInterface<bool> {};

TEST_P(QueuedSaves, KeepTheirDraftAndNeitherRaceNorBlockTheNextSave)
{
    const bool listedNotes = GetParam();
    const Note note = listedNotes ? listedNote("Plan", "Start")
                                  : makeServerNote("Plan", Json{{"content_delta", text(page("Start"))}});
    auto session = sessionFor(listedNotes ? *listed(note.id) : note);
    const auto store = window().read(editor::editorDraftStoreProvider);
    const auto saveTyped = [&](const QString &line) {
        type(*session, line);
        pass(1600ms);
        ASSERT_TRUE(settled(*session));
        EXPECT_FALSE(session->lastFailure()) << line.toStdString();
    };

    goOffline();
    saveTyped("Queued");
    EXPECT_TRUE(session->savedOnDevice());
    EXPECT_TRUE(runTask(store->readDraft("note", note.id))) << "the server does not have it yet";

    // Back online before the queue is sent: this save waits behind the queued one.
    goOnline();
    saveTyped("Queued, then more");
    replayQueue();
    if (listedNotes)
        ASSERT_TRUE(runTask(notesUnit().refreshSilently())); // as the sync does after the replay
    EXPECT_EQ(onServer(note.id).content, "Queued, then more") << "the older queued text came last";

    saveTyped("Queued, then more, again");
    EXPECT_EQ(onServer(note.id).content, "Queued, then more, again");
    EXPECT_TRUE(m_queue->isEmpty());
    EXPECT_FALSE(runTask(store->readDraft("note", note.id)));
}

INSTANTIATE_TEST_SUITE_P(Lists, QueuedSaves, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &info) {
                             return std::string(info.param ? "Listed" : "NotesListNotLoaded");
                         });

TEST_F(SessionOnServer, SwitchingNotesSavesTheFirstBeforeItsEditorGoes)
{
    const Note first = listedNote("First", "One");
    const Note second = listedNote("Second", "Two");
    auto session = sessionFor(*listed(first.id));
    const std::shared_ptr<editor::UnifiedEditorController> firstEditor = session->binding()->controller;
    session->titleEdited("First, renamed");
    type(*session, "One more");
    EXPECT_EQ(session->wordCount(), 2);
    // A save is on its way when the other note is bound.
    session->flushNow();
    ASSERT_TRUE(session->binding()->autosaver->isSaving());
    type(*session, "One more line");
    session->bind(*listed(second.id));
    EXPECT_NE(session->controller(), firstEditor.get());
    EXPECT_FALSE(firstEditor->isDisposed()) << "the running save still reads it";
    EXPECT_EQ(session->titleText(), "Second");
    EXPECT_EQ(session->controller()->plainText(), "Two");
    ASSERT_TRUE(waitUntil([&] { return onServer(first.id).content == QStringLiteral("One more line"); }));
    EXPECT_TRUE(waitUntil([&] { return firstEditor->isDisposed(); }));
    EXPECT_EQ(onServer(first.id).title, "First, renamed");
    EXPECT_EQ(onServer(second.id).version, second.version) << "the new note is not saved untouched";
}

TEST_F(SessionOnServer, DisposingStillSavesAndReportsNothingMore)
{
    const Note note = listedNote("Plan", "Start");
    auto session = sessionFor(*listed(note.id));
    type(*session, "Last words");
    const int changes = m_changes;
    session.reset();
    ASSERT_TRUE(waitUntil([&] { return onServer(note.id).content == QStringLiteral("Last words"); }));
    testing_support::processEvents();
    EXPECT_EQ(m_changes, changes);
}

// Today's note: a stand-in for the unit that holds it takes each save's body and version.
TEST_F(SessionOnServer, TodaysNoteKeepsItsTitleAndHandsEachSaveToTheDayUnit)
{
    auto repository = window().read(repositories::noteRepositoryProvider);
    const Note day = runTask(repository->getDailyNote(QDate(2026, 1, 15)));
    std::vector<std::pair<std::optional<QString>, std::optional<qint64>>> handed;
    int refreshes = 0;
    notes::DailyNoteHandOff handOff;
    handOff.heldNoteId = [&] { return std::optional<QString>(day.id); };
    handOff.applyContent = [&](std::optional<QString> delta, std::optional<qint64> version) {
        handed.emplace_back(std::move(delta), version);
    };
    handOff.refresh = [&]() -> QCoro::Task<> {
        ++refreshes;
        co_return;
    };
    window().notifier(notes::dailyNoteHandOffProvider).set(handOff);

    auto session = sessionFor(day, false);
    type(*session, "Slept well");
    EXPECT_EQ(session->wordCount(), 0) << "not counted here";
    pass(1600ms);
    ASSERT_TRUE(settled(*session));
    Note stored = onServer(day.id);
    EXPECT_EQ(stored.title, day.title);
    EXPECT_EQ(stored.content, "Slept well");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(notes::sameStoredContent(handed[0].first, session->controller()->toStoredContent()));
    EXPECT_EQ(handed[0].second, stored.version);

    // The day unit's copy of that save comes back: nothing to take.
    Note echo = day;
    echo.contentDelta = handed[0].first;
    echo.version = stored.version;
    session->offerRemote(echo);
    EXPECT_FALSE(session->binding()->pendingRemote);

    // A title from elsewhere is not shown; the body is.
    (void)send("PUT", "/notes/" + day.id, Json{{"title", "Renamed"}, {"content_delta", text(page("Rain"))}});
    stored = runTask(repository->getNote(day.id));
    session->offerRemote(stored);
    EXPECT_EQ(session->titleText(), day.title);
    EXPECT_EQ(session->controller()->plainText(), "Rain");

    // Offline the body is handed without a version.
    goOffline();
    type(*session, "Sun");
    pass(1600ms);
    ASSERT_TRUE(settled(*session));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].second, std::nullopt);
    goOnline();
    replayQueue();
    EXPECT_EQ(onServer(day.id).content, "Sun");
    EXPECT_EQ(onServer(day.id).title, "Renamed") << "saves send the stored title";

    // A conflict fetches the day's note again.
    (void)send("PUT", "/notes/" + day.id, Json{{"content_delta", text(page("Elsewhere"))}});
    type(*session, "Mine");
    pass(1600ms);
    ASSERT_TRUE(settled(*session));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(session->binding()->autosaver->isDirty());
}

TEST(NoteSessionText, StoredContentIsComparedByValueAndWordsByRuns)
{
    const struct {
        std::optional<QString> stored;
        QString other;
        bool same;
    } cases[] = {
        {QStringLiteral(R"({"a":1,"b":[1,2]})"), QStringLiteral(R"({"b":[1,2],"a":1})"), true},
        {QStringLiteral(R"({"a":1,"b":[1,2]})"), QStringLiteral(R"({"a":1,"b":[2,1]})"), false},
        {QStringLiteral(R"({"a":{"x":1,"y":2}})"), QStringLiteral(R"({"a":{"y":2,"x":1}})"), true},
        {QStringLiteral(R"({"a":1})"), QStringLiteral(R"({"a":1,"b":null})"), false},
        {std::nullopt, QStringLiteral("{}"), false},
        {QString(), QString(), false},
        {QStringLiteral("{broken"), QStringLiteral("{broken"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(notes::sameStoredContent(c.stored, c.other), c.same) << c.stored.value_or("none").toStdString();

    const std::pair<QString, int> words[] = {
        {QString(), 0}, {QStringLiteral("   "), 0}, {QStringLiteral("one"), 1},
        {QStringLiteral(" two  words\n\tand more "), 4}, {QStringLiteral("a-b c.d"), 2},
    };
    for (const auto &[line, count] : words)
        EXPECT_EQ(notes::countWords(line), count) << line.toStdString();
}

} // namespace
