// The note page on a real server: its states, where the focus starts, the reveal of a mentioned
// item, a newer record that changes only the header, the title and body saves, leaving (also
// after a save that keeps failing), and the menu's actions that flush first.

#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/save_status_label.h"
#include "app/features/note_detail/state/note_page_rules.h"
#include "app/features/note_detail/ui/note_actions.h"
#include "app/features/note_detail/ui/note_detail_screen.h"
#include "app/features/note_detail/ui/note_header.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/notes/state/note_editing_session.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/notes/state/note_mutations.h"
#include "app/features/note_detail/ui/note_detail_panel.h"
#include "app/features/notes/ui/save_to_note_dialog.h"
#include "app/features/secondary_windows/ui/scratch_pad_body.h"
#include "app/features/secondary_windows/ui/scratch_pad_panel.h"
#include "app/features/secondary_windows/ui/scratch_pad_window_view.h"
#include "tests/app/features/notes/notes_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/router.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QLayout>
#include <QTimer>

namespace note_detail_test {
namespace {

using models::Note;
using note_detail::NoteDetailScreen;
using tasks_test::text;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::json::Json;

// Builds a note body in the stored shape: a document holding a page whose children are one
// paragraph for each line. An empty line becomes a paragraph with an empty delta instead of an
// insert of "", so {"a", ""} gives two children, the first with one insert and the second with
// none. The tests use that second form for a note nothing has been typed into.
Json paragraphsJson(const QStringList &lines)
{
    Json children = Json::array();
    for (const QString &line : lines) {
        Json delta = Json::array();
        if (!line.isEmpty())
            delta.push_back(Json{{"insert", text(line)}});
        children.push_back(Json{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}});
    }
    return Json{{"document", Json{{"type", "page"}, {"children", children}}}};
}

// The server keeps the body as a string of JSON inside the note's JSON, so reaching the blocks
// takes a second parse. Text that does not parse falls back to an empty object, whose document is
// then null. A reply without a string in content_delta makes the get throw, and a caller that
// polls a deleted note has to expect that.
Json documentOf(const Json &serverNote)
{
    return toolkit::json::tryParse(serverNote["content_delta"].get<std::string>()).value_or(Json::object())["document"];
}

std::string stored(const QStringList &lines)
{
    return toolkit::json::dump(paragraphsJson(lines));
}

class NotePageOnServer : public notes_test::NotesOnServer {
protected:
    // An ASSERT that fails in the base class returns from that function alone, so its fatal
    // failure has to be checked here before the window is used. Asking for the notes notifier
    // starts the first load, and the wait makes sure every test begins with a loaded list.
    void SetUp() override
    {
        NotesOnServer::SetUp();
        if (HasFatalFailure())
            return;
        (void)window().notifier(notes::notesProvider);
        ASSERT_TRUE(waitUntil([&] { return window().read(notes::notesProvider).isData(); }));
    }
    // The pages in the router were built over the window's container, so the router and its pages
    // go first and the base class takes down the rest afterwards.
    void TearDown() override
    {
        m_router.reset();
        NotesOnServer::TearDown();
    }
    // Makes the note with both forms of its body, the stored document and the plain text with one
    // line a block. Keys in extra win over these two, because update overwrites. The silent
    // refresh brings the new note into the app's list before a page opens; the value returned is
    // the record from its creation, so its version goes stale as soon as anything saves the note.
    Note noteWith(const QString &title, const QStringList &lines, Json extra = Json::object())
    {
        Json body{{"content_delta", stored(lines)}, {"content", text(lines.join(QLatin1Char('\n')))}};
        body.update(extra);
        const Note note = makeServerNote(title, body);
        runTask(window().notifier(notes::notesProvider).refreshSilently());
        return note;
    }
    // The page pushed over "/notes" in a router of its own.
    NoteDetailScreen *open(const QString &id, const QString &query = {}, QSize size = {1000, 700})
    {
        using namespace toolkit::router;
        // The route's builder runs when a page is pushed and stays in the router after this
        // function returns. It therefore captures a plain pointer to the container by value and no
        // reference to a local.
        toolkit::state::Container *container = &window();
        // Assigning a new router destroys the one before it together with its pages. A page,
        // controller or label taken from an earlier open() must not be used after the next call.
        m_router = std::make_unique<Router>(QList<Route>{
            Route::page(RoutePattern("/notes"), PageKind::instant, [](const RouteState &) { return new QWidget; }),
            Route::page(RoutePattern("/notes/:id"), PageKind::detail,
                        [container](const RouteState &state) -> QWidget * {
                            return new NoteDetailScreen(*container, state.param("id"), state.query("mention"),
                                                        state.query("mentionName"));
                        }),
        });
        m_router->resize(size);
        m_router->show();
        // The list goes in first and the note is pushed over it, so Back has a page to return to.
        // The query is appended as it stands: id "a" with "?mention=b" becomes
        // "/notes/a?mention=b". Finishing the transition at once makes the pushed page the current
        // one without waiting for its motion.
        m_router->go("/notes");
        m_router->push("/notes/" + id + query);
        m_router->finishTransition();
        // Qt gives a widget the keyboard focus only inside the active window, and the focus tests
        // would wait in vain without this.
        QApplication::setActiveWindow(m_router.get());
        auto *page = dynamic_cast<NoteDetailScreen *>(m_router->currentPage());
        // An ASSERT cannot be used in a function that returns a value, so a wrong page is recorded
        // here and the null result is left to the caller's own ASSERT. The wait ends on any state
        // other than "loading", so "notFound" comes back as readily as "note".
        EXPECT_TRUE(page);
        if (page)
            EXPECT_TRUE(waitUntil([&] { return page->shownState() != QStringLiteral("loading"); }));
        testing_support::processEvents();
        return page;
    }
    // The editor focused with the caret after its last block's text.
    editor::BlockEditorView *typeAtEnd(NoteDetailScreen *page)
    {
        return typeAtEndOf(page->editorView(), page->session()->controller());
    }
    // Needs a document with at least one block. The path is the index of the last block and the
    // offset the length of its text: a single paragraph "mine" puts the caret at block 0, offset
    // 4. A block without a delta has no text to count and gets offset 0. It is static and takes
    // the view and controller apart, so the panel's test can use it without a page.
    static editor::BlockEditorView *typeAtEndOf(editor::NoteEditorView *view, editor::UnifiedEditorController *controller)
    {
        editor::BlockEditorView *blocks = view->editor();
        blocks->setFocus();
        const auto &children = controller->state().document().page().children;
        const int last = int(children.size()) - 1;
        controller->setSelection(editor::document::Selection::caret(
            {{last}, children.back()->delta ? children.back()->delta->plainText().size() : 0}));
        return blocks;
    }
    // The trailing slash tells a note from the list under it: "/notes/abc" matches and "/notes"
    // does not. A popped page therefore reads as false, and so does a test that has not opened a
    // router yet.
    [[nodiscard]] bool onPage() const { return m_router && m_router->location().startsWith("/notes/"); }
    Json serverNote(const QString &id) { return send("GET", "/notes/" + id); }
    // The stored document's text, its blocks one a line.
    std::string serverText(const QString &id)
    {
        // A line break is added only once some text has been gathered, so blocks "v1" and "v2"
        // read "v1\nv2", while empty blocks at the start leave no mark. A note whose blocks are
        // all empty gives "". Missing data or delta counts as no runs, which lets blocks without
        // text pass through.
        std::string out;
        for (const Json &block : documentOf(serverNote(id)).value("children", Json::array())) {
            if (!out.empty())
                out += '\n';
            for (const Json &run : block.value("data", Json::object()).value("delta", Json::array()))
                out += run.value("insert", "");
        }
        return out;
    }
    // Reads the text held by the page's own editor. Compare it with serverText, which asks the
    // server: the two differ while an edit waits to be saved or after a save has failed.
    [[nodiscard]] QString shownText(NoteDetailScreen *page) const
    {
        return page->session()->controller()->plainText();
    }
    [[nodiscard]] QString toast() const
    {
        const auto &message = m_window->read(feedback::currentToastProvider);
        return message ? message->message() : QString();
    }

    std::unique_ptr<toolkit::router::Router> m_router;
};

TEST_F(NotePageOnServer, ANoteThatIsNotThereSaysSoAndTryAgainAsksAgain)
{
    // The id is freshly generated and no note is made under it, so the server has nothing to
    // return and the page has to leave "loading" for "notFound".
    NoteDetailScreen *page = open(tasks_test::newId());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->shownState(), QStringLiteral("notFound"));
    EXPECT_TRUE(page->findChild<QPushButton *>(QStringLiteral("noteNotFoundRetry")));
    // Without a bound note Back is the router's own.
    EXPECT_TRUE(m_router->back());
    EXPECT_FALSE(onPage());
}

TEST_F(NotePageOnServer, TheFocusStartsInAnEmptyNotesTitleAndAtTheEndOfTodaysNote)
{
    // No title and one empty paragraph: with nothing written yet, the focus is expected in the
    // title. The note of the day below has text, and there the caret goes to the end of the body.
    const Note empty = noteWith(QString(), {QString()});
    NoteDetailScreen *page = open(empty.id);
    ASSERT_TRUE(page);
    EXPECT_TRUE(waitUntil([&] { return page->titleField()->hasFocus(); }));

    const Json daily = send("GET", "/notes/daily/2026-12-18");
    const QString dailyId = QString::fromStdString(daily["id"].get<std::string>());
    // Asking for a day's note makes it on the server, but without the text this test needs. The
    // title it came with is sent back unchanged, so only the body differs, and the refresh carries
    // the new body into the list before the page opens.
    send("PUT", "/notes/" + dailyId,
         Json{{"title", daily["title"]}, {"content_delta", stored({QStringLiteral("first"), QStringLiteral("last line")})}});
    runTask(window().notifier(notes::notesProvider).refreshSilently());
    page = open(dailyId);
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitUntil([&] { return page->editorView()->editor()->hasFocus(); }));
    const auto &selection = page->session()->controller()->state().selection();
    ASSERT_TRUE(selection);
    // The second paragraph has index 1, and "last line" is 9 characters long, so the caret stands
    // at block 1, offset 9. Had the focus gone in without placing the caret, a start at block 0
    // would show here.
    EXPECT_EQ(selection->head.path, std::vector<int>{1});
    EXPECT_EQ(selection->head.offset, QStringLiteral("last line").size());
    EXPECT_EQ(page->titleField()->placeholderText(), QStringLiteral("Today's note"));
}

TEST_F(NotePageOnServer, AMentionedItemIsRevealedByItsIdOrByItsName)
{
    const QString taskId = tasks_test::newId();
    Json mention = paragraphsJson({QStringLiteral("intro"), QStringLiteral("see "), QStringLiteral("Budget review")});
    auto &children = mention["document"]["children"];
    // The mention is a run of its own behind "see ", and its attributes carry the id, type and
    // name. The id the page searches for is therefore not part of the visible text, and block 1
    // can be found through the attributes alone.
    children[1]["data"]["delta"].push_back(
        Json{{"insert", "\xEF\xBF\xBC"},
             {"attributes", Json{{"mention", Json{{"id", text(taskId)}, {"type", "task"}, {"name", "Plan"}}}}}});
    const Note note = makeServerNote(QStringLiteral("Links"), Json{{"content_delta", toolkit::json::dump(mention)}});
    runTask(window().notifier(notes::notesProvider).refreshSilently());

    struct Case {
        const char *name;
        QString query;
        int block;
    };
    // The first case finds the task's id in block 1. The second passes an id that occurs nowhere
    // in the note, so the page has to fall back on the name: "budget" matches "Budget review" in
    // block 2 although the case differs.
    const Case cases[] = {
        {"by the mention's id", "?mention=" + taskId, 1},
        {"by a name in the text", "?mention=" + tasks_test::newId() + "&mentionName=budget", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NoteDetailScreen *page = open(note.id, c.query);
        ASSERT_TRUE(page);
        // Each round opens a new page with its own session, so the controller has to be fetched
        // again; the one from the round before went with its router.
        editor::UnifiedEditorController *controller = page->session()->controller();
        ASSERT_TRUE(waitUntil([&] {
            const auto &s = controller->state().selection();
            return s && !s->isCollapsed();
        })) << "the block's text is selected after 300 ms";
        // Two stages are checked in their order. First the found block is selected, and the start
        // of that selection names the block. Then the selection collapses to offset 0 of the same
        // block. Testing only the end state would miss a reveal that never showed the highlight.
        EXPECT_EQ(controller->state().selection()->start().path, std::vector<int>{c.block});
        ASSERT_TRUE(waitUntil([&] { return controller->state().selection()->isCollapsed(); }))
            << "and 1.5 s later the caret rests at its start";
        EXPECT_EQ(controller->state().selection()->head, (editor::document::Position{{c.block}, 0}));
    }
}

TEST_F(NotePageOnServer, ANewerRecordChangesTheHeaderButNotTheTextBeingEdited)
{
    const Note note = noteWith(QStringLiteral("Plans"), {QStringLiteral("mine")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->shownState(), QStringLiteral("note"));
    auto *pin = page->findChild<interaction::Pressable *>(QStringLiteral("notePagePin"));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->accessibleName(), QStringLiteral("Pin"));
    // Kept for its address. If the newer record made the page bind again, a new controller would
    // take the place of this one, and the caret, the undo steps and unsaved typing held by the old
    // one would be at risk.
    const editor::UnifiedEditorController *before = page->session()->controller();

    // One record carries both kinds of change. The higher version makes it newer than what the
    // page shows, the pin must reach the header, and the text "theirs" must not reach the editor.
    // Waiting for the pin first proves that the record arrived before the text is compared.
    Note newer = note;
    newer.version += 1;
    newer.isPinned = true;
    newer.contentDelta = QString::fromStdString(stored({QStringLiteral("theirs")}));
    window().notifier(notes::noteDetailFullProvider(note.id)).showNote(newer);
    EXPECT_TRUE(waitUntil([&] { return pin->accessibleName() == QStringLiteral("Unpin"); }));
    EXPECT_EQ(page->session()->controller(), before) << "bound once per id";
    EXPECT_EQ(shownText(page), QStringLiteral("mine"));
}

TEST_F(NotePageOnServer, AClearedTitleIsSavedEmptyAndTheFactsLineCountsWords)
{
    const Note note = noteWith(QStringLiteral("Old title"), {QStringLiteral("one")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->factsLine()->text().endsWith(QStringLiteral("1 word"))) << page->factsLine()->text().toStdString();
    const int oneWordWidth = page->factsLine()->wordCountWidth();
    page->titleField()->setFocus();
    page->titleField()->selectAll();
    QTest::keyClick(page->titleField(), Qt::Key_Delete);
    // Moves time past the autosave delay, so the cleared title goes out without leaving the page.
    // The wait after it is for the request itself, which still has to travel to the server and
    // back.
    pass(std::chrono::milliseconds(1600));
    ASSERT_TRUE(waitUntil([&] { return serverNote(note.id)["title"] == ""; }));

    // The body was "one", so typing " two three" at its end gives "one two three" and a count of
    // 3. The line is read at once, without any save in between: the count follows the editor's
    // text and not the stored note.
    QTest::keyClicks(typeAtEnd(page), QStringLiteral(" two three"));
    EXPECT_TRUE(page->factsLine()->text().endsWith(QStringLiteral("3 words")));
    EXPECT_GE(page->factsLine()->wordCountWidth(), oneWordWidth) << "the count's width only grows";
}

TEST_F(NotePageOnServer, AnEmptiedNoteIsHeldUntilLeavingSavesIt)
{
    const Note note = noteWith(QStringLiteral("Scratch"), {QStringLiteral("all of this goes")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    // Both the title and the body are cleared, which leaves the note with nothing in it. The time
    // that passes next would be enough to save an ordinary edit, so the old text still on the
    // server shows that the save was held back and not merely late.
    page->titleField()->setFocus();
    page->titleField()->selectAll();
    QTest::keyClick(page->titleField(), Qt::Key_Delete);
    editor::BlockEditorView *blocks = page->editorView()->editor();
    blocks->setFocus();
    blocks->selectAll();
    QTest::keyClick(blocks, Qt::Key_Delete);
    pass(std::chrono::milliseconds(1600));
    EXPECT_EQ(serverText(note.id), "all of this goes") << "a delayed save does not blank a note";

    EXPECT_TRUE(m_router->back());
    ASSERT_TRUE(waitUntil([&] { return !onPage(); })) << "leaving saved it and popped";
    EXPECT_EQ(serverText(note.id), "");
}

TEST_F(NotePageOnServer, BackAfterAFailedSaveAsksAndADeletedNoteLeavesKeepingTheDraft)
{
    const Note note = noteWith(QStringLiteral("Shared"), {QStringLiteral("v1")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    // Another device wrote meanwhile: this page's save meets a conflict and stays dirty.
    send("PUT", "/notes/" + note.id, Json{{"title", "Shared"}, {"content_delta", stored({QStringLiteral("v2")})}});
    // The caret stays where the typing ends and the same editor is used again further down. "
    // typed" and " more" therefore join into "v1 typed more", which is what the draft is searched
    // for at the end.
    editor::BlockEditorView *blocks = typeAtEnd(page);
    QTest::keyClicks(blocks, QStringLiteral(" typed"));
    EXPECT_TRUE(m_router->back());
    // Declared outside the lambda because the wait looks for the button again and again until the
    // dialog is up, and the click below needs the one it found.
    QWidget *stay = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        stay = page->window()->findChild<QWidget *>(QStringLiteral("leaveDialogStay"));
        return stay != nullptr;
    })) << "\"Changes not saved\" asks first";
    ASSERT_TRUE(page->window()->findChild<QWidget *>(QStringLiteral("leaveDialogLeave")));
    QTest::mouseClick(stay, Qt::LeftButton);
    testing_support::processEvents();
    EXPECT_TRUE(onPage()) << "Stay keeps the page";

    // Deleted elsewhere: nothing can save it, so Back leaves with a notice and the draft stays.
    send("DELETE", "/notes/" + note.id);
    QTest::keyClicks(blocks, QStringLiteral(" more"));
    EXPECT_TRUE(m_router->back());
    ASSERT_TRUE(waitUntil([&] { return !onPage(); }));
    EXPECT_TRUE(toast().contains(QStringLiteral("deleted elsewhere"))) << toast().toStdString();
    // Drafts are filed under a kind and an id, here "note" and the note's id. The text can be read
    // back although both the page and the note on the server are gone, so the words typed last are
    // not lost with them.
    const auto draft =
        runTask(window().read(editor::editorDraftStoreProvider)->readDraft(QStringLiteral("note"), note.id));
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->content.contains(QStringLiteral("typed more")));
}

// With the test routes, which refuse a save.
class NoteSaveOnServer : public NotePageOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }
};

TEST_F(NoteSaveOnServer, TheLabelTellsQueuedFailedAndSavedApart)
{
    // These point into the page that typedInto opened and last until the next open(). The checks
    // on one page must be finished before the next one is made. The null defaults let the lambda
    // return early after a failure, and the caller's ASSERT then stops the test.
    struct Shown {
        NoteDetailScreen *page = nullptr;
        editor::SaveStatusLabel *label = nullptr;
        QWidget *retry = nullptr;
    };
    // A page of a note of its own, with these words typed and the autosave delay passed.
    const auto typedInto = [&](const char *title, const QString &words) {
        const Note note = noteWith(QString::fromLatin1(title), {QStringLiteral("v1")});
        Shown shown;
        shown.page = open(note.id);
        EXPECT_TRUE(shown.page);
        if (!shown.page)
            return shown;
        shown.label = shown.page->factsLine()->findChild<editor::SaveStatusLabel *>(QStringLiteral("noteFactsSaveStatus"));
        shown.retry = shown.page->factsLine()->findChild<QWidget *>(QStringLiteral("noteFactsRetry"));
        EXPECT_TRUE(shown.label && shown.retry);
        QTest::keyClicks(typeAtEnd(shown.page), words);
        pass(std::chrono::milliseconds(1600));
        // Waits for the save to end, whichever way it ends. Reading the label earlier could catch
        // the state shown while the request is still running.
        EXPECT_TRUE(waitUntil([&] { return !shown.page->session()->isSaving(); }));
        return shown;
    };

    goOffline();
    const Shown queued = typedInto("Offline", QStringLiteral(" queued"));
    ASSERT_TRUE(queued.label && queued.retry);
    EXPECT_EQ(queued.label->text(), QStringLiteral("Saved on this device")) << "queued is not saved";
    // Asks whether the button is hidden within the page. A save waiting for the network needs
    // nothing from the user, so Retry stays away here and comes up only for the refused save
    // below.
    EXPECT_FALSE(queued.retry->isVisibleTo(queued.page));
    goOnline();

    (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", "/notes/"}, {"status", 422}});
    const Shown refused = typedInto("Refused", QStringLiteral(" refused"));
    ASSERT_TRUE(refused.label && refused.retry);
    ASSERT_TRUE(waitUntil([&] { return refused.label->text() == QStringLiteral("Not saved"); }))
        << refused.label->text().toStdString();
    EXPECT_TRUE(refused.retry->isVisibleTo(refused.page));
    // Well past the autosave delay and long enough for a label that depends on time to change its
    // words. The text has to be the same afterwards.
    pass(std::chrono::seconds(40));
    EXPECT_EQ(refused.label->text(), QStringLiteral("Not saved")) << "a failure never ages into a save";

    // The refusal is used up: Retry saves.
    QTest::mouseClick(refused.retry, Qt::LeftButton);
    // Only the start is compared, since what follows the dot is not fixed. The dot also tells this
    // state from "Saved on this device", which begins with the same word but means the server has
    // not got the text.
    ASSERT_TRUE(waitUntil([&] { return refused.label->text().startsWith(QStringLiteral("Saved · ")); }))
        << refused.label->text().toStdString();
    EXPECT_FALSE(refused.retry->isVisibleTo(refused.page));
    EXPECT_EQ(serverText(refused.page->session()->binding()->note.id), "v1 refused");
}

TEST_F(NotePageOnServer, DeleteSavesFirstAndItsUndoBringsTheNoteBackUnderItsId)
{
    const Note note = noteWith(QStringLiteral("Keep me"), {QStringLiteral("before")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    editor::BlockEditorView *blocks = typeAtEnd(page);
    QTest::keyClicks(blocks, QStringLiteral(" after"));
    // The record passed in dates from before the typing, and no time has passed for an autosave.
    // The action itself therefore has to send " after" to the server ahead of the delete;
    // otherwise Undo would bring back "before".
    runTask(note_detail::runNoteAction(page, note, QStringLiteral("delete")));
    ASSERT_TRUE(waitUntil([&] { return !onPage(); })) << "the page leaves";
    EXPECT_EQ(toast(), QStringLiteral("Note deleted"));
    const auto &message = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(message && message->action().undo);
    runTask(message->action().undo());
    ASSERT_TRUE(waitUntil([&] {
        // While the note is still deleted, the reply may not hold a body to parse and reading it
        // throws. That counts as not yet, so the wait goes on until Undo has reached the server.
        try {
            return serverText(note.id) == "before after";
        } catch (...) {
            return false;
        }
    })) << "the typed text reached the server before the delete, and Undo revives that note";
}

TEST_F(NotePageOnServer, ArchiveLeavesWithUndoAndTheWidthIsSavedThenRemoved)
{
    const Note note = noteWith(QStringLiteral("Wide one"), {QStringLiteral("text")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    // The same action is run twice and works as a switch: the first run writes pageWidth "wide"
    // into the document's data and the second takes it out. The width is part of the body, so it
    // goes out with the delayed save, and each run needs its own 1600 ms.
    runTask(note_detail::runNoteAction(page, note, QStringLiteral("page_width")));
    pass(std::chrono::milliseconds(1600));
    ASSERT_TRUE(waitUntil([&] {
        return documentOf(serverNote(note.id)).value("data", Json::object()).value("pageWidth", Json()) == "wide";
    }));
    runTask(note_detail::runNoteAction(page, note, QStringLiteral("page_width")));
    pass(std::chrono::milliseconds(1600));
    // A missing key and a missing data object both read as null through the defaults, so this
    // holds once the key has been removed and does not depend on whether the empty data object
    // stays.
    ASSERT_TRUE(waitUntil([&] {
        return documentOf(serverNote(note.id)).value("data", Json::object()).value("pageWidth", Json()).is_null();
    })) << "back to comfortable clears the key";

    runTask(note_detail::runNoteAction(page, note, QStringLiteral("archive")));
    ASSERT_TRUE(waitUntil([&] { return !onPage(); }));
    EXPECT_EQ(toast(), QStringLiteral("Note archived"));
    EXPECT_FALSE(serverNote(note.id)["archived_at"].is_null());
    runTask(window().read(feedback::currentToastProvider)->action().undo());
    EXPECT_TRUE(waitUntil([&] { return serverNote(note.id)["archived_at"].is_null(); }));
}

TEST_F(NotePageOnServer, MoveAfterAFailedSaveDoesNothing)
{
    const Note note = noteWith(QStringLiteral("Stuck"), {QStringLiteral("v1")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    // The server's copy moves on behind the page, so the "!" typed next meets a conflict when the
    // move tries to save first. Without an unsaved edit there would be nothing to flush and the
    // move could go ahead.
    send("PUT", "/notes/" + note.id, Json{{"title", "Stuck"}, {"content_delta", stored({QStringLiteral("v2")})}});
    editor::BlockEditorView *blocks = typeAtEnd(page);
    QTest::keyClicks(blocks, QStringLiteral("!"));
    runTask(note_detail::runNoteAction(page, note, QStringLiteral("move")));
    // Gives a picker that was about to open the chance to appear. Checking for its absence
    // straight away could pass merely because it had not been built yet.
    testing_support::processEvents();
    EXPECT_FALSE(page->window()->findChild<QWidget *>(QStringLiteral("moveToPicker"))) << "no picker opened";
    EXPECT_TRUE(onPage());
}

TEST_F(NotePageOnServer, CopyingTakesTheTitleAsAHeadingAndTheBodyAsMarkdown)
{
    const Note note = noteWith(QStringLiteral("Recipe"), {QStringLiteral("Flour"), QStringLiteral("Eggs")});
    NoteDetailScreen *page = open(note.id);
    ASSERT_TRUE(page);
    page->copyNoteToClipboard();
    // The expected text is built from the editor's own Markdown, so the test fixes how title and
    // body are joined: "# Recipe", an empty line, then the body without blank space at its ends.
    // How paragraphs are written as Markdown is left to the controller.
    const QString markdown = page->session()->controller()->toMarkdown().trimmed();
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("Flour")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("# Recipe\n\n") + markdown);
    EXPECT_EQ(toast(), QStringLiteral("Note copied"));
}

TEST_F(NotePageOnServer, ThePanelKeepsAStoredTitleWhenClearedAndSavesWhenReplaced)
{
    const Note note = noteWith(QStringLiteral("Kept title"), {QStringLiteral("body")});
    note_detail::NoteDetailPanel panel(window(), note.id);
    panel.resize(400, 600);
    panel.show();
    QApplication::setActiveWindow(&panel);
    ASSERT_TRUE(waitUntil([&] { return panel.shownState() == QStringLiteral("note"); }));
    EXPECT_EQ(panel.fullViewRoute(), QStringLiteral("/notes/") + note.id);
    // Ties the title's left margin to where the editor draws offset 0 of its first block. A change
    // to the editor's gutter or padding has to move the title with it.
    EXPECT_EQ(panel.titleRow()->contentsMargins().left(), panel.editorView()->editor()->positionRect({{0}, 0}).left())
        << "the title starts where the text does";
    // Only the title field is emptied here while the body gets new text, so the save has something
    // to send. The panel treats the empty field as no new title, unlike the full page, where
    // clearing the title stores an empty one.
    panel.titleField()->setFocus();
    panel.titleField()->selectAll();
    QTest::keyClick(panel.titleField(), Qt::Key_Delete);
    editor::BlockEditorView *blocks = typeAtEndOf(panel.editorView(), panel.session()->controller());
    QTest::keyClicks(blocks, QStringLiteral(" more"));
    // The panel is replaced before the pause ends: what it holds is saved at once.
    panel.flushPendingEdits();
    ASSERT_TRUE(waitUntil([&] { return serverText(note.id) == "body more"; }));
    EXPECT_EQ(serverNote(note.id)["title"], "Kept title") << "an emptied title field keeps the stored title";

    note_detail::NoteDetailPanel missing(window(), tasks_test::newId());
    ASSERT_TRUE(waitUntil([&] { return missing.shownState() == QStringLiteral("notFound"); }));
    auto *message = dynamic_cast<theme::TextLabel *>(missing.messageWidget());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QStringLiteral("Note not found."));
}

TEST(NotePageRules, CopyTextAndWordCounts)
{
    struct Row {
        const char *title, *markdown, *copied;
    };
    // The title is trimmed and becomes a heading, and the body loses its trailing line break. An
    // empty part leaves no trace: no heading mark for an empty title, and no blank lines after a
    // title that has no body. With both present, "T" and "a\n\nb\n" give "# T\n\na\n\nb".
    const Row rows[] = {
        {"", "", ""},
        {"  Only a title ", "", "# Only a title"},
        {"", "body", "body"},
        {"T", "a\n\nb\n", "# T\n\na\n\nb"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(note_detail::noteCopyText(row.title, row.markdown), QString::fromUtf8(row.copied)) << row.title;
    EXPECT_EQ(note_detail::wordCountText(0), QString());
    EXPECT_EQ(note_detail::wordCountText(1), QStringLiteral("1 word"));
    EXPECT_EQ(note_detail::wordCountText(12), QStringLiteral("12 words"));
}

TEST(NotePageRules, TheNarrowMenuStartsWithTheHeaderEntries)
{
    Note note;
    note.isPinned = true;
    // Joins each entry as key:label, so a single comparison covers which entries there are, their
    // order and their wording. A new entry in the menu has to be added to both expected lists
    // below.
    const auto keys = [](const QList<note_detail::NoteMenuEntry> &entries) {
        QStringList out;
        for (const auto &entry : entries)
            out << entry.key + ":" + entry.label;
        return out.join(QStringLiteral(", "));
    };
    // In the wide layout pin and favorite are absent from the menu, and it begins with the page
    // width. The narrow menu puts these two first and keeps the rest in the same order. The labels
    // name what a press would do: a pinned note offers Unpin, a wide page offers Narrow page.
    note_detail::NoteMenuInput wide{note, false, false, false, false};
    EXPECT_EQ(keys(note_detail::noteMenuEntries(wide)),
              "page_width:Wide page, version_history:Version history, copy:Copy note, attachments:Attachments, move:Move to…, "
              "archive:Archive, delete:Delete");
    note.archivedAt = toolkit::time::Timestamp::utc(2026, 1, 1);
    note_detail::NoteMenuInput narrow{note, true, true, true, false};
    EXPECT_EQ(keys(note_detail::noteMenuEntries(narrow)),
              "pin:Unpin, favorite:Remove from favorites, page_width:Narrow page, version_history:Version history, "
              "copy:Copy note, attachments:Attachments, move:Move to…, unarchive:Unarchive, delete:Delete")
        << "no graph entry while the graph screen is not there";
    narrow.graphAvailable = true;
    // Index 2 is the place right behind pin and favorite, so the graph joins the header's entries
    // and page_width moves down by one.
    EXPECT_EQ(note_detail::noteMenuEntries(narrow)[2].key, QStringLiteral("graph"));
}

} // namespace
} // namespace note_detail_test

namespace note_detail_test {
namespace {

// The note page, its menu, the panel, the scratch pad in both hosts and the "Save note" dialog,
// light and dark, in build/screens/note_page/.
class NotePageRenders : public NotePageOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    Note sample()
    {
        return noteWith(QStringLiteral("Offsite planning"),
                        {QStringLiteral("Agenda for the two days in March, with the venue and the budget."),
                         QStringLiteral("Travel: book trains by Friday."), QStringLiteral("Open questions")});
    }
    void renderPage(const QString &name, QSize size, const QString &id, bool menu)
    {
        // The window is built once for each theme, and this pointer is set anew each time. A
        // QPointer turns null when the page is deleted with its window, so the wait below cannot
        // follow a page from the round before.
        QPointer<NoteDetailScreen> page;
        screen_shots::renderInBothThemes(
            QStringLiteral("note_page/") + name, size,
            [&](QWidget *window) {
                // The lambda's parameter is also called window and hides the fixture's method, so
                // the container has to be reached through this.
                page = new NoteDetailScreen(this->window(), id);
                window->layout()->addWidget(page);
                // The menu waits for a choice nobody makes here, so its task is let run detached
                // and is not awaited. The timer has the page as its context, which drops the call
                // if the page is deleted before the 50 ms are over.
                if (menu)
                    QTimer::singleShot(50, page, [p = page.data()] {
                        toolkit::async::runDetached(note_detail::runNoteMenuAction(p, *p->note(), p->isWide()),
                                                    QStringLiteral("render menu"));
                    });
            },
            [&] {
                ASSERT_TRUE(waitUntil([&] { return page && page->shownState() == QStringLiteral("note"); }));
                if (menu)
                    ASSERT_TRUE(waitUntil([&] { return page->window()->findChild<QWidget *>(QStringLiteral("noteActionsMenu")); }));
                QTest::qWait(300);
            });
    }
};

TEST_F(NotePageRenders, ThePageItsMenuAndThePanel)
{
    const Note note = sample();
    renderPage(QStringLiteral("page_wide"), {1000, 640}, note.id, false);
    renderPage(QStringLiteral("page_560"), {560, 640}, note.id, false);
    renderPage(QStringLiteral("menu_wide"), {1000, 640}, note.id, true);
    renderPage(QStringLiteral("menu_560"), {560, 640}, note.id, true);
    QPointer<note_detail::NoteDetailPanel> panel;
    screen_shots::renderInBothThemes(
        QStringLiteral("note_page/panel"), {400, 600},
        [&](QWidget *window) {
            panel = new note_detail::NoteDetailPanel(this->window(), note.id);
            window->layout()->addWidget(panel);
        },
        [&] {
            ASSERT_TRUE(waitUntil([&] { return panel && panel->shownState() == QStringLiteral("note"); }));
            QTest::qWait(200);
        });
}

TEST_F(NotePageRenders, TheScratchPadInBothHostsAndTheSaveNoteDialog)
{
    QPointer<secondary_windows::ScratchPadBody> body;
    // Both hosts share these steps. They work on whatever body the builder set last, so each
    // builder has to assign body before this runs. The note is made from the pad between two
    // rounds of typing, and the picture shows the pad's message together with the text typed after
    // it.
    const auto withMessage = [&] {
        ASSERT_TRUE(waitUntil([&] { return body && body->controller(); }));
        body->editorView()->editor()->setFocus();
        QTest::keyClicks(body->editorView()->editor(), QStringLiteral("Ideas for the offsite"));
        runTask(body->createNoteFromPad({QStringLiteral("Ideas for the offsite"), std::nullopt, std::nullopt, std::nullopt}));
        QTest::keyClicks(body->editorView()->editor(), QStringLiteral("Call the venue about the projector"));
        QTest::qWait(200);
    };
    screen_shots::renderInBothThemes(
        QStringLiteral("note_page/scratch_pad_panel"), {480, 420},
        [&](QWidget *window) {
            auto *host = new secondary_windows::ScratchPadPanel(this->window());
            body = host->body();
            window->layout()->addWidget(host);
        },
        withMessage);
    screen_shots::renderInBothThemes(
        QStringLiteral("note_page/scratch_pad_window"), {420, 360},
        [&](QWidget *window) {
            secondary_windows::WindowArguments arguments;
            arguments.alwaysOnTop = true;
            auto *host = new secondary_windows::ScratchPadWindowView(this->window(), arguments, {});
            body = host->body();
            window->layout()->addWidget(host);
        },
        withMessage);
    screen_shots::renderInBothThemes(
        QStringLiteral("note_page/save_note_dialog"), {720, 520},
        [](QWidget *window) {
            // The dialog is opened from the event loop, once the builder has returned. The window
            // is the timer's context, so nothing opens over a window that is already gone.
            QTimer::singleShot(0, window, [window] {
                notes::openSaveToNoteDialog(window, QStringLiteral("Ideas for the offsite"), {});
            });
        },
        [] { QTest::qWait(300); });
}

} // namespace
} // namespace note_detail_test
