// The scratch pad on a real server: its saves with the expected version (typing during one, a
// conflict, four in a row, offline), the re-sync when a window gains the focus, Escape with a save pending,
// "Save as note" offline and its Retry, and the footer's messages.

#include "app/components/interaction/ui/pressable.h"
#include "app/core/sync/collection_refresh.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/editor/ui/save_status_label.h"
#include "app/features/notes/state/scratch_pad.h"
#include "app/features/secondary_windows/ui/scratch_pad_body.h"
#include "tests/app/features/notes/notes_test_support.h"

#include <QApplication>
#include <QTest>

namespace scratch_pad_test {
namespace {

using notes::ScratchPadNotifier;
using secondary_windows::ScratchPadBody;
using testing_support::runTask;
using testing_support::waitUntil;
using toolkit::json::Json;

// Joins the text of the pad's top-level blocks with line breaks. The content is JSON kept as a
// string inside the note's JSON, so it is parsed a second time. Missing, non-string or unreadable
// content gives an empty string, just like an empty pad.
std::string padText(const Json &note)
{
    const Json *delta = note.contains("content_delta") ? &note["content_delta"] : nullptr;
    const std::optional<Json> stored =
        delta && delta->is_string() ? toolkit::json::tryParse(delta->get<std::string>()) : std::nullopt;
    std::string out;
    if (!stored || !stored->contains("document"))
        return out;
    for (const Json &block : (*stored)["document"].value("children", Json::array())) {
        // The break is added only once there is text, so empty blocks at the start leave no trace:
        // "" and "milk" give "milk". An empty block after text does add one: "first" and "" give
        // "first\n".
        if (!out.empty())
            out += '\n';
        for (const Json &run : block.value("data", Json::object()).value("delta", Json::array()))
            out += run.value("insert", "");
    }
    return out;
}

// The counterpart of padText(): one paragraph with a single run, dumped to the string form in
// which the pad is stored. A line break in the text would stay inside that run and not start a new
// block.
QString storedOf(const QString &text)
{
    return QString::fromStdString(toolkit::json::dump(Json{
        {"document", Json{{"type", "page"},
                          {"children", Json::array({Json{{"type", "paragraph"},
                                                         {"data", Json{{"delta", Json::array({Json{{"insert", text.toStdString()}}})}}}}})}}}}));
}

class ScratchPadOnServer : public notes_test::NotesOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        // The tests prepare refused requests through /_test/refuse, and this variable asks the
        // server for its test routes.
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    // The server refuses the next `count` pad saves.
    void refusePadSaves(int count)
    {
        // One call prepares one refusal, hence the loop.
        for (int i = 0; i < count; ++i)
            (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", "/notes/"}, {"status", 422}});
    }
    // Each window has a container of its own and therefore a pad of its own, with its own version,
    // dirty flag and retry count. The overload without an argument means the main window's pad.
    ScratchPadNotifier &pad(toolkit::state::Container &container)
    {
        return container.notifier(notes::scratchPadProvider);
    }
    ScratchPadNotifier &pad() { return pad(window()); }
    // Asks the server directly, so a test compares what was really stored and not what some
    // window's pad believes.
    Json serverPad() { return send("GET", "/notes/scratch-pad"); }
    // `activate`: its window gains the focus (a panel opened in the window that has it does not).
    std::unique_ptr<ScratchPadBody> openBody(toolkit::state::Container &container, std::function<void()> onPopOut = {},
                                             bool activate = true)
    {
        ScratchPadBody::Inputs inputs;
        inputs.onPopOut = std::move(onPopOut);
        // Closing is only counted. The body stays with the test that owns it, which can still
        // inspect it afterwards.
        inputs.onClose = [this]() -> QCoro::Task<> {
            ++m_closed;
            co_return;
        };
        auto body = std::make_unique<ScratchPadBody>(container, std::move(inputs));
        body->resize(360, 320);
        body->show();
        if (activate)
            QApplication::setActiveWindow(body.get());
        // The controller appears only after the pad has loaded, and callers use it without a
        // check. This is EXPECT and not ASSERT because a fatal assertion cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(waitUntil([&] { return body->controller() != nullptr; }));
        // Once open, the pad puts the caret on a fresh last line; that runs before any typing.
        QCoreApplication::processEvents();
        return body;
    }
    void typeAtEnd(ScratchPadBody &body, const QString &text)
    {
        editor::UnifiedEditorController *controller = body.controller();
        const auto &blocks = controller->state().document().page().children;
        body.editorView()->editor()->setFocus();
        // The caret goes behind the last character of the last block; a block without text gets
        // offset 0. Setting it explicitly keeps the result independent of where the caret was
        // left. The document must have at least one block.
        controller->setSelection(editor::document::Selection::caret(
            {{int(blocks.size()) - 1}, blocks.back()->delta ? blocks.back()->delta->plainText().size() : 0}));
        // Real key events, so the text takes the same way through the editor as a user's typing,
        // including what starts the autosave.
        QTest::keyClicks(body.editorView()->editor(), text);
    }
    int m_closed = 0;
};

TEST_F(ScratchPadOnServer, TextTypedDuringASaveIsSentNextOverTheNewerVersion)
{
    runTask(pad().refresh());
    ASSERT_TRUE(pad().hasNote());
    pad().updateLocal(QStringLiteral("first"), storedOf(QStringLiteral("first")));
    // A QCoro task runs at once up to its first suspension, so this save has already taken "first"
    // when the next line changes the text.
    QCoro::Task<bool> saving = pad().save();
    // Typed while the first save is on its way: its reply must not replace this.
    pad().updateLocal(QStringLiteral("first and more"), storedOf(QStringLiteral("first and more")));
    EXPECT_FALSE(runTask(pad().save())) << "one save at a time";
    // The one task covers both requests: when it ends, the later text has been sent too and the
    // pad is clean.
    EXPECT_TRUE(runTask(std::move(saving)));
    EXPECT_FALSE(pad().isDirty());
    EXPECT_EQ(padText(serverPad()), "first and more");
    EXPECT_EQ(pad().conflictCount(), 0) << "counts start again after a save went through";
}

TEST_F(ScratchPadOnServer, AConflictTakesTheServersVersionAndTheLastWriterWins)
{
    runTask(pad().refresh());
    // Read for the note's id and title, which the foreign write needs. That write names no
    // expected version, so it goes through and leaves the pad's own version out of date.
    const Json before = serverPad();
    // Another window wrote the pad meanwhile.
    send("PUT", "/notes/" + QString::fromStdString(before["id"].get<std::string>()),
         Json{{"title", before["title"]}, {"content_delta", storedOf(QStringLiteral("from the window")).toStdString()}});
    pad().updateLocal(QStringLiteral("from the panel"), storedOf(QStringLiteral("from the panel")));
    // The conflict is settled inside save(): it adopts the server's version number, sends the
    // local text again and still reports success.
    EXPECT_TRUE(runTask(pad().save()));
    EXPECT_EQ(padText(serverPad()), "from the panel");
}

TEST_F(ScratchPadOnServer, AFourthConflictInARowWaitsForTheTimedRetryInsteadOfAdopting)
{
    std::unique_ptr<ScratchPadBody> body = openBody(window());
    const Json before = serverPad();
    const QString id = QString::fromStdString(before["id"].get<std::string>());
    send("PUT", "/notes/" + id,
         Json{{"title", before["title"]}, {"content_delta", storedOf(QStringLiteral("from the window")).toStdString()}});
    // Prepared only after the foreign write above, which is itself a PUT under /notes/ and would
    // have used up one of the four refusals.
    for (int i = 0; i < 4; ++i)
        (void)send("POST", "/_test/refuse", Json{{"method", "PUT"}, {"path", "/notes/"}, {"status", 409}});
    typeAtEnd(*body, QStringLiteral("from the panel"));
    // Just past the autosave delay of 1.5 s.
    pass(std::chrono::milliseconds(1600));
    // Both conditions are needed: the pad is also not saving before the autosave begins, and only
    // the pending retry shows that the conflicts are over.
    ASSERT_TRUE(waitUntil([&] { return !pad().isSaving() && pad().retryPending(); }));
    EXPECT_EQ(pad().conflictCount(), 3) << "three server versions adopted";
    EXPECT_EQ(pad().retryCount(), 1) << "the fourth conflict schedules a retry";
    EXPECT_TRUE(pad().isDirty());
    EXPECT_EQ(padText(serverPad()), "from the window") << "nothing sent again until the retry is due";
    // The text stays in the pad and in its draft, and the footer claims no save.
    EXPECT_EQ(body->controller()->plainText(), QStringLiteral("from the panel"));
    const auto draft = runTask(window().read(editor::editorDraftStoreProvider)->readDraft(QStringLiteral("note"), id));
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->content.contains(QStringLiteral("from the panel")));
    const auto *status = body->findChild<editor::SaveStatusLabel *>(QStringLiteral("scratchPadSaveStatus"));
    ASSERT_NE(status, nullptr);
    // Empty, so neither a finished save nor anything else is claimed while the text is still
    // unsent.
    EXPECT_EQ(status->text(), QString());

    // The timed retry is due after five seconds. All four refusals are used up by now, so this
    // attempt reaches the real version check.
    pass(std::chrono::milliseconds(5100));
    ASSERT_TRUE(waitUntil([&] { return !pad().isSaving() && !pad().isDirty(); }));
    EXPECT_EQ(padText(serverPad()), "from the panel") << "the retry goes over the last adopted version";
    EXPECT_EQ(pad().conflictCount(), 0);
    EXPECT_FALSE(pad().retryPending());
}

TEST_F(ScratchPadOnServer, PadSavesNeverWaitInTheOfflineQueue)
{
    runTask(pad().refresh());
    goOffline();
    pad().updateLocal(QStringLiteral("kept"), storedOf(QStringLiteral("kept")));
    (void)runTask(pad().save());
    // What save() returned does not matter here. A queued PUT would carry the version known when
    // it was made, and that may be outdated by the time the queue is replayed.
    EXPECT_TRUE(m_queue->operations().isEmpty()) << "no PUT waits to meet a conflict on replay";
}

TEST_F(ScratchPadOnServer, AFailedSaveIsTriedAgainThreeTimesFiveSecondsApart)
{
    runTask(pad().refresh());
    // One refusal for the save below and one for each of its three retries: 1 + 3 = 4. The fifth
    // attempt goes through.
    refusePadSaves(4);
    pad().updateLocal(QStringLiteral("kept"), storedOf(QStringLiteral("kept")));
    EXPECT_FALSE(runTask(pad().save()));
    EXPECT_TRUE(pad().isDirty());
    // The failed first save has already scheduled retry 1, so each round checks the count first
    // and then lets that retry run and fail.
    for (int retry = 1; retry <= 3; ++retry) {
        EXPECT_EQ(pad().retryCount(), retry);
        EXPECT_TRUE(pad().retryPending());
        pass(std::chrono::milliseconds(5100));
        ASSERT_TRUE(waitUntil([&] { return !pad().isSaving(); }));
    }
    EXPECT_FALSE(pad().retryPending()) << "three retries, then none until a save goes through";
    EXPECT_NE(padText(serverPad()), "kept");
    // A save asked for by hand works even after the timed retries are exhausted, and its success
    // sets the count back to 0.
    EXPECT_TRUE(runTask(pad().save())) << "the refusals are used up";
    EXPECT_EQ(pad().retryCount(), 0);
    EXPECT_EQ(padText(serverPad()), "kept");
}

TEST_F(ScratchPadOnServer, AWindowGainingTheFocusSeesWhatTheOtherOneSaved)
{
    // Declared before the bodies so that it is destroyed after them: a body works on the container
    // it was opened with.
    std::unique_ptr<toolkit::state::Container> other = openWindow();
    std::unique_ptr<ScratchPadBody> panel = openBody(window());
    std::unique_ptr<ScratchPadBody> popped = openBody(*other);
    typeAtEnd(*panel, QStringLiteral("written in the panel"));
    pass(std::chrono::milliseconds(1600));
    ASSERT_TRUE(waitUntil([&] { return padText(serverPad()) == "written in the panel"; }));

    // Called directly, so that the test can wait for its end; a focus event would leave nothing to
    // wait for.
    runTask(popped->resyncOnFocus());
    EXPECT_EQ(popped->controller()->plainText(), QStringLiteral("written in the panel"))
        << "the held pad is fetched again whenever nothing here waits for a save";

    // With an edit of its own waiting, the window keeps it.
    typeAtEnd(*popped, QStringLiteral(" and here"));
    send("PUT", "/notes/" + QString::fromStdString(serverPad()["id"].get<std::string>()),
         Json{{"title", serverPad()["title"]}, {"content_delta", storedOf(QStringLiteral("elsewhere")).toStdString()}});
    runTask(popped->resyncOnFocus());
    EXPECT_EQ(popped->controller()->plainText(), QStringLiteral("written in the panel and here"));
}

// Each window holds its own pad; a panel opened again over the pad it held before, or shown
// beside a window that writes, takes the newer text before anything is typed over it.
TEST_F(ScratchPadOnServer, APanelNeverTypesOverTheOtherWindowsNewerText)
{
    std::unique_ptr<toolkit::state::Container> other = openWindow();
    std::unique_ptr<ScratchPadBody> panel = openBody(window());
    typeAtEnd(*panel, QStringLiteral("first"));
    pass(std::chrono::milliseconds(1600));
    ASSERT_TRUE(waitUntil([&] { return padText(serverPad()) == "first"; }));
    // Only the body goes. The main window's container, and with it the pad that still holds
    // "first", stays and becomes outdated by what the other window writes next.
    panel.reset();

    std::unique_ptr<ScratchPadBody> popped = openBody(*other);
    typeAtEnd(*popped, QStringLiteral("from the window"));
    pass(std::chrono::milliseconds(1600));
    ASSERT_TRUE(waitUntil([&] { return padText(serverPad()) == "first\nfrom the window"; }))
        << padText(serverPad());

    // Opened without activating its window, so no gained focus can trigger the re-sync; opening
    // alone has to fetch the newer text.
    panel = openBody(window(), {}, false);
    // Trimmed because the fresh last line for the caret may or may not be there yet.
    ASSERT_TRUE(waitUntil([&] { return panel->controller()->plainText().trimmed() == QStringLiteral("first\nfrom the window"); }))
        << "the panel still shows " << panel->controller()->plainText().toStdString();
    QCoreApplication::processEvents(); // the caret's fresh line comes after the fetch
    typeAtEnd(*panel, QStringLiteral("then the panel"));
    pass(std::chrono::milliseconds(1600));
    EXPECT_TRUE(waitUntil([&] { return padText(serverPad()) == "first\nfrom the window\nthen the panel"; }))
        << padText(serverPad());

    // Both shown: the sync's refresh of notes brings the panel's words to the window.
    ASSERT_TRUE(waitUntil([&] { return !pad().isSaving() && !pad().isDirty(); }));
    toolkit::state::Container *held = other.get();
    // Each refresh is awaited in turn. The container pointer is only borrowed, and `other`
    // outlives the loop.
    for (QCoro::Task<bool> &refreshing :
         core::sync::refreshCollections([held] { return held; }, core::sync::CollectionSet{core::sync::RefreshCollection(QStringLiteral("notes"))}))
        (void)runTask(std::move(refreshing));
    EXPECT_EQ(popped->controller()->plainText().trimmed(), QStringLiteral("first\nfrom the window\nthen the panel"));
}

TEST_F(ScratchPadOnServer, EscapeWithASavePendingSavesThenCloses)
{
    std::unique_ptr<ScratchPadBody> body = openBody(window());
    typeAtEnd(*body, QStringLiteral("before closing"));
    QTest::keyClick(body->editorView()->editor(), Qt::Key_Escape);
    // No time is passed here, so the autosave cannot be what stored the text; the save has to come
    // from Escape itself.
    ASSERT_TRUE(waitUntil([&] { return m_closed == 1; }));
    EXPECT_EQ(padText(serverPad()), "before closing") << "saved before the pad closed, not 1.5 s later";
}

TEST_F(ScratchPadOnServer, WordsTypedJustBeforeThePadGoesReachTheServer)
{
    struct Way {
        const char *name;
        std::function<void(std::unique_ptr<ScratchPadBody> &)> leave;
    };
    const Way ways[] = {
        {"the body goes (backdrop, pop out)", [](std::unique_ptr<ScratchPadBody> &body) { body.reset(); }},
        {"the window saves everything (quit, sign-out)",
         [this](std::unique_ptr<ScratchPadBody> &) {
             EXPECT_TRUE(runTask(window().read(core::sync::pendingSavesProvider)->saveAll()));
         }},
    };
    for (const Way &way : ways) {
        // Both rounds use the same window's pad, so the second body opens with the words of the
        // first still in it. That is why the check below searches for the new words and does not
        // compare the whole text.
        std::unique_ptr<ScratchPadBody> body = openBody(window());
        const std::string words = std::string("left by ") + way.name;
        typeAtEnd(*body, QString::fromStdString(words));
        // Well within the autosave delay.
        pass(std::chrono::milliseconds(200));
        way.leave(body);
        EXPECT_TRUE(waitUntil([&] { return padText(serverPad()).find(words) != std::string::npos; })) << way.name;
        // The next round must not start with a save of this one still under way.
        EXPECT_TRUE(waitUntil([&] { return !pad().isSaving() && !pad().isDirty(); })) << way.name;
        // Does nothing after the first way, which has already destroyed the body. The second
        // leaves it open, and it has to go before the next round.
        body.reset();
    }
}

TEST_F(ScratchPadOnServer, PopOutHandsOverOnlyOnceTheServerHasTheText)
{
    std::optional<std::string> atPopOut;
    // The server is read inside the callback, at the moment of the handover. A check made
    // afterwards would also pass if the save came too late. The optional tells "not called yet"
    // from "called with an empty pad".
    std::unique_ptr<ScratchPadBody> body = openBody(window(), [&] { atPopOut = padText(serverPad()); });
    typeAtEnd(*body, QStringLiteral("for the window"));
    auto *popOut = body->findChild<interaction::Pressable *>(QStringLiteral("scratchPadPopOut"));
    ASSERT_NE(popOut, nullptr);
    QTest::mouseClick(popOut, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return atPopOut.has_value(); }));
    EXPECT_EQ(*atPopOut, "for the window") << "the window loads the pad from the server";
}

TEST_F(ScratchPadOnServer, SaveAsNoteOfflineKeepsTheTextAndItsRetrySendsTheSameId)
{
    std::unique_ptr<ScratchPadBody> body = openBody(window());
    typeAtEnd(*body, QStringLiteral("Groceries"));
    QTest::keyClick(body->editorView()->editor(), Qt::Key_Return);
    QTest::keyClicks(body->editorView()->editor(), QStringLiteral("milk"));
    goOffline();
    (void)send("POST", "/_test/refuse", Json{{"method", "POST"}, {"path", "/notes"}, {"status", 422}});
    notes::SaveNoteResult result{QStringLiteral("Groceries"), std::nullopt, std::nullopt, std::nullopt};
    // The create fails, but the task itself ends normally: the failure is reported through the
    // message and the retry button.
    runTask(body->createNoteFromPad(result));
    EXPECT_TRUE(body->messageIsError());
    EXPECT_EQ(body->message(), QStringLiteral("Couldn't save the note, your text is still here"));
    EXPECT_TRUE(body->retryButton()->isVisibleTo(body.get()));
    EXPECT_TRUE(m_queue->operations().isEmpty()) << "the create never waits in the queue";
    EXPECT_TRUE(body->controller()->plainText().contains(QStringLiteral("milk")));
    // Kept from the failed attempt and used below to look up the note. Finding it under this id
    // shows that the second attempt did not make up a new one.
    const QString firstId = body->newNoteId();
    ASSERT_FALSE(firstId.isEmpty());

    goOnline();
    runTask(body->createNoteFromPad(result));
    EXPECT_FALSE(body->messageIsError());
    EXPECT_EQ(body->message(), QStringLiteral("Saved to Inbox: \"Groceries\""));
    const Json created = send("GET", "/notes/" + firstId);
    EXPECT_EQ(created["title"], "Groceries");
    EXPECT_EQ(padText(created), "milk") << "the first block only repeated the title";
    // The pad is emptied only after the create went through, here in the editor and below on the
    // server; after the failure above the text was still there.
    EXPECT_TRUE(body->controller()->isEmpty());
    EXPECT_EQ(padText(serverPad()), "");

    // A newer message is not cleared by the older one's timer.
    pass(std::chrono::milliseconds(2000));
    typeAtEnd(*body, QStringLiteral("Call the bank"));
    runTask(body->createNoteFromPad({QStringLiteral("Quick Note"), std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(body->message(), QStringLiteral("Saved to Inbox: \"Quick Note\""));
    // Now 3500 ms after the first message but only 1500 ms after the second. If the first timer
    // were still running, it would have cleared the newer text by now.
    pass(std::chrono::milliseconds(1500));
    EXPECT_EQ(body->message(), QStringLiteral("Saved to Inbox: \"Quick Note\""));
    // 1500 + 1700 = 3200 ms after the second message, so its own timer has run.
    pass(std::chrono::milliseconds(1700));
    EXPECT_TRUE(body->message().isEmpty());
}

TEST_F(ScratchPadOnServer, SaveAsNoteEmptiesTheShownEditorWhichPaintsNoGoneBlock)
{
    std::unique_ptr<ScratchPadBody> body = openBody(window());
    typeAtEnd(*body, QStringLiteral("Trip"));
    for (const char *line : {"passport", "tickets"}) {
        QTest::keyClick(body->editorView()->editor(), Qt::Key_Return);
        QTest::keyClicks(body->editorView()->editor(), QString::fromLatin1(line));
    }
    editor::BlockEditorView *view = body->editorView()->editor();
    // Paints the three blocks once, so the view has drawn blocks that the emptied document no
    // longer has. The repaint further down is synchronous and would meet any that the view still
    // kept.
    view->viewport()->repaint();
    // Held and not awaited, so the test can look at the view between the emptying of the pad and
    // the end of its save.
    QCoro::Task<> creating = body->createNoteFromPad({QStringLiteral("Trip"), std::nullopt, std::nullopt, std::nullopt});
    // Painted while the emptied pad is on its way to the server.
    ASSERT_TRUE(waitUntil([&] { return body->controller()->isEmpty(); }));
    // One and not zero: an emptied document still has a block for the caret.
    EXPECT_EQ(view->itemCount(), 1) << "the view follows the emptied document";
    view->viewport()->repaint();
    runTask(std::move(creating));
    EXPECT_EQ(padText(serverPad()), "");
}

TEST_F(ScratchPadOnServer, SaveAsNoteFinishesWhenItsWindowGoesDuringTheCreate)
{
    struct Way {
        const char *name;
        std::function<void(std::unique_ptr<ScratchPadBody> &)> go;
    };
    const Way ways[] = {
        {"hidden", [](std::unique_ptr<ScratchPadBody> &body) { body->hide(); }},
        {"closed", [](std::unique_ptr<ScratchPadBody> &body) { body.reset(); }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        std::unique_ptr<ScratchPadBody> body = openBody(window());
        typeAtEnd(*body, QStringLiteral("Errands"));
        QTest::keyClick(body->editorView()->editor(), Qt::Key_Return);
        QTest::keyClicks(body->editorView()->editor(), QString::fromLatin1(way.name));
        QCoro::Task<> creating = body->createNoteFromPad({QStringLiteral("Errands"), std::nullopt, std::nullopt, std::nullopt});
        // The create is under way at this point. In the "closed" case the body is destroyed while
        // its task is suspended, so the rest of the work must not depend on the body being alive.
        way.go(body);
        runTask(std::move(creating));
        ASSERT_TRUE(waitUntil([&] { return !pad().isSaving() && !pad().isDirty(); }));
        EXPECT_EQ(padText(serverPad()), "") << "the note exists, so the pad is empty";
        // Null after "closed"; only the hidden body is left to be asked.
        if (body) {
            EXPECT_FALSE(body->savingNote()) << "a later Save as note is not held back";
            EXPECT_TRUE(body->controller()->isEmpty());
        }
        int made = 0;
        const Json page = send("GET", "/notes?limit=10000");
        // Both rounds use the title "Errands", so the notes are told apart by their text, "hidden"
        // or "closed". The title line is not part of it, since the create drops a first block that
        // repeats the title. A count of 1 rules out both a lost and a doubled note.
        for (const Json &note : page["notes"])
            made += padText(note) == way.name;
        EXPECT_EQ(made, 1);
    }
}

TEST(ScratchPadRules, TheProposedTitleAndTheRepeatedTitleBlock)
{
    struct Row {
        const char *name;
        QString text;
        QString title;
    };
    const QString fifty(50, QLatin1Char('x'));
    // A first line becomes the title only if more lines follow and it has at most 50 characters
    // after trimming. The third row is 2 + 50 + 2 = 54 characters long but 50 once trimmed, so it
    // is taken. With 51 the title is not cut short; the default is used instead.
    const Row rows[] = {
        {"a single line of any length", QStringLiteral("Call the bank tomorrow"), QStringLiteral("Quick Note")},
        {"the first of several lines", QStringLiteral("Groceries\nmilk\neggs"), QStringLiteral("Groceries")},
        {"a first line of exactly 50", QStringLiteral("  ") + fifty + QStringLiteral("  \nmore"), fifty},
        {"a first line of 51", fifty + QStringLiteral("y\nmore"), QStringLiteral("Quick Note")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(notes::proposedScratchTitle(row.text), row.title) << row.name;

    // Builds a document with one paragraph for each line, as parsed JSON and not as the string
    // that storedOf() returns.
    const auto blocks = [](std::initializer_list<const char *> lines) {
        Json children = Json::array();
        for (const char *line : lines)
            children.push_back(Json{{"type", "paragraph"}, {"data", Json{{"delta", Json::array({Json{{"insert", line}}})}}}});
        return Json{{"document", Json{{"type", "page"}, {"children", children}}}};
    };
    // The title is compared without its outer spaces, so " Groceries " still matches the first
    // block.
    EXPECT_EQ(notes::stripRepeatedTitleBlock(blocks({"Groceries", "milk"}), QStringLiteral(" Groceries ")),
              blocks({"milk"}));
    EXPECT_EQ(notes::stripRepeatedTitleBlock(blocks({"Groceries"}), QStringLiteral("Groceries")),
              blocks({"Groceries"}))
        << "a single block stays even when it equals the title";
    // A first block that differs from the title is the user's own text, so the document comes back
    // unchanged.
    EXPECT_EQ(notes::stripRepeatedTitleBlock(blocks({"List", "milk"}), QStringLiteral("Groceries")),
              blocks({"List", "milk"}));
}

} // namespace
} // namespace scratch_pad_test
