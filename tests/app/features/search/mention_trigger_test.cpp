// The note editor's "@" trigger against the real mention search: when it opens, when it asks the
// server, the keys it takes from the editor, and what a chosen hit leaves in the document.
#include "tests/app/features/search/search_test_support.h"

#include "app/components/pickers/ui/mention_popup.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/mention_trigger.h"
#include "app/features/search/state/search_repository.h"
#include "tests/support/editor_typing.h"
#include "toolkit/log/log.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

namespace {

using namespace search_test;
using editor::MentionTrigger;
using editor::findTriggerStart;

// Calls the pure function directly, with no window or server. It looks back from the caret for a
// trigger and gives its offset and form: in "Lunch @an" with the caret at 9, the "@" stands at 6
// behind the space at 5, so the answer is 6.
TEST(MentionTriggerStart, OpensOnlyAtABlockStartOrAfterASpaceOrLineBreak)
{
    using Form = models::MentionTriggerType;
    using editor::TriggerStart;
    // The caret is a position between characters: 4 in "@ann" is behind the last letter, while 0
    // is in front of the "@" and so finds nothing to open.
    struct Case {
        const char *text;
        int caret;
        // Offset of the trigger's first character together with its form, or empty when the popup
        // must stay shut. For "[[" that is the first of the two brackets.
        std::optional<TriggerStart> start;
    };
    // Offsets count from the start of the whole text, not of the line: in "one\n@x" the break is
    // character 3, so the "@" is at 4.
    const Case cases[] = {
        {"@", 1, TriggerStart{0, Form::at}},
        {"@ann", 4, TriggerStart{0, Form::at}},
        {"Lunch @an", 9, TriggerStart{6, Form::at}},
        {"one\n@x", 6, TriggerStart{4, Form::at}},
        {"mail@x", 6, std::nullopt},     // after a letter: an e-mail address
        {"tab\t@x", 6, std::nullopt},    // only the plain space counts
        {"@an b", 5, std::nullopt},      // a space between the "@" and the caret
        {"a @b c @d", 5, std::nullopt},  // caret behind "c": the space before it ends the scan
        {"x @@y", 5, TriggerStart{2, Form::at}}, // the inner "@" follows another one: the outer opens
        {"@ann", 0, std::nullopt},
        {"#", 1, TriggerStart{0, Form::hash}},
        {"Plan #des", 9, TriggerStart{5, Form::hash}},
        {"issue#4", 7, std::nullopt},    // inside a word
        {"[[", 2, TriggerStart{0, Form::wikiLink}},
        {"See [[Road", 10, TriggerStart{4, Form::wikiLink}},
        {"See [Road", 9, std::nullopt},  // one bracket is no link
        {"a[[b", 4, std::nullopt},       // inside a word
        {"[[x @y", 6, TriggerStart{4, Form::at}}, // the nearest trigger wins
        {"#a @b", 5, TriggerStart{3, Form::at}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findTriggerStart(QString::fromUtf8(c.text), c.caret), c.start) << c.text << " at " << c.caret;
}

// Pins the numbers of the placement. The popup goes 4 below the caret when at least 344 are free
// under it, otherwise 344 above the caret's top, and the result is then kept inside the window.
TEST(MentionTriggerPlacement, BelowWhenThereIsRoomElseAboveAndHeldInside)
{
    const QSize window(1000, 800);
    struct Case {
        const char *what;
        // Empty when the caret's place is not known. The position is then taken from the editor's
        // corner instead, 30 further down: (40, 60) gives (40, 90).
        std::optional<QRect> caret;
        QPoint editor;
        QPoint expected;
    };
    // With the window 800 high, a caret at 436 and 20 high ends at 456 and leaves exactly 344,
    // which still counts as room. At 500 just 280 are left, so y becomes 500 - 344 = 156. With the
    // caret at 300 and 500 high, 300 - 344 would be negative, so y is held at 8. An x of 900 is
    // pulled left to 670.
    const Case cases[] = {
        {"room below", QRect(100, 200, 2, 20), {}, {100, 224}},
        {"exactly 344 free", QRect(100, 436, 2, 20), {}, {100, 460}},
        {"too little below", QRect(100, 500, 2, 20), {}, {100, 156}},
        {"near the right edge", QRect(900, 200, 2, 20), {}, {670, 224}},
        {"near the top, no room", QRect(100, 300, 2, 500), {}, {100, 8}},
        {"no caret", std::nullopt, {40, 60}, {40, 90}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editor::mentionPopupPosition(window, c.caret, c.editor), c.expected) << c.what;
}

// Puts a real editor view and its trigger in a window, with searches going to the test server.
// Tests send keys to the view, move m_time by hand to let the search wait pass, then read the
// outcome from the trigger, the requests in m_probe and the controller's document.
class MentionTriggerTest : public SearchOnServer {
protected:
    void SetUp() override
    {
        SearchOnServer::SetUp();
        // A fatal failure in the base's SetUp returns from that function alone, so it has to be
        // asked for here before more is built on top of it.
        if (HasFatalFailure())
            return;
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        m_controller = std::make_shared<editor::UnifiedEditorController>(std::nullopt, std::nullopt);
        // The window owns the view and the button as their parent. The raw pointers kept here are
        // valid until TearDown resets m_window.
        m_view = new editor::BlockEditorView(m_controller, {}, m_window.get());
        m_view->setGeometry(20, 20, 600, 300);
        m_other = new QPushButton(QStringLiteral("Elsewhere"), m_window.get());
        // Stands clear of the editor, which covers x 20 to 620 and y 20 to 320, so a click on it
        // is a press elsewhere.
        m_other->setGeometry(700, 600, 120, 30);
        QObject::connect(m_other, &QPushButton::clicked, [this] { ++m_otherClicks; });
        m_trigger = new MentionTrigger(m_view, {search::mentionSearchOf(units()),
                                                [this](const QList<mention_text::MentionSpan> &spans) {
                                                    // Every report is kept as a list of its own, so the
                                                    // size of m_reported tells how often the trigger
                                                    // reported, not how many mentions there are.
                                                    m_reported.append(spans);
                                                }});
        m_window->show();
        m_view->setFocus();
        settleUi();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the widgets go while the controller they show is still held here,
        // and the base ends last because everything above was built on it.
        m_window.reset();
        m_controller.reset();
        SearchOnServer::TearDown();
    }

    void makeServerNote(const QString &title)
    {
        (void)send("POST", QStringLiteral("/notes"), Json{{"id", text(newId())}, {"title", text(title)}});
    }
    // Several rounds, because handling one event can post another that a single round would leave
    // waiting. It does not move m_time, so it cannot set off a delayed search.
    static void settleUi()
    {
        for (int i = 0; i < 4; ++i)
            testing_support::processEvents();
    }
    void type(const QString &keys)
    {
        // The whole string is sent before the UI settles, and no test time passes between its
        // letters, so the delayed search sees one burst of typing.
        QTest::keyClicks(m_view, keys);
        settleUi();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(m_view, key);
        settleUi();
    }
    // Lets the 150 ms wait pass and the reply come back.
    bool searchSettles()
    {
        // The clock moves first because the request goes out when the wait has passed. After that
        // the reply comes over a real connection, which is why the next line waits for it.
        m_time->advance(std::chrono::milliseconds(150));
        return waitUntil([&] { return !m_trigger->loading(); });
    }
    // The probe records the other requests too, so they are filtered by path. Sending order is
    // kept, and callers use it to check the first or second search by index.
    [[nodiscard]] QStringList mentionRequests() const
    {
        QStringList out;
        for (const QString &sent : m_probe->sent)
            if (sent.startsWith(QStringLiteral("/search/mentions")))
                out.append(sent);
        return out;
    }
    // Gives an empty string for an index past the last block and for a block without text. An
    // inserted mention counts as the single character U+FFFC.
    [[nodiscard]] QString blockText(int index = 0) const
    {
        const auto &children = m_controller->state().document().page().children;
        return index < int(children.size()) && children[std::size_t(index)]->delta
                   ? children[std::size_t(index)]->delta->plainText()
                   : QString();
    }
    [[nodiscard]] int blockCount() const { return int(m_controller->state().document().page().children.size()); }
    // Reads the block through the document's JSON form, so tests check what would be stored. The
    // delta is an array of runs: "Lunch " followed by a mention has plain text at 0 and the
    // mention at 1.
    [[nodiscard]] Json firstBlockDelta() const
    {
        return m_controller->toDocumentJson()["document"]["children"][0]["data"]["delta"];
    }
    void sendRepeat(Qt::Key key)
    {
        // The last argument marks the event as an auto-repeat. QTest::keyClick sends a fresh press
        // and release, so a held key has to be built by hand.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(m_view, &repeat);
        settleUi();
    }

    std::unique_ptr<QWidget> m_window;
    std::shared_ptr<editor::UnifiedEditorController> m_controller;
    editor::BlockEditorView *m_view = nullptr;
    QPushButton *m_other = nullptr;
    int m_otherClicks = 0;
    MentionTrigger *m_trigger = nullptr;
    QList<QList<mention_text::MentionSpan>> m_reported;
};

TEST_F(MentionTriggerTest, AFreshAtAsksNothingAndTheFirstLetterAsksAfterTheWait)
{
    // Matches the "b" typed further down. The empty list under the bare "@" therefore comes from
    // not having asked, not from a server with nothing to offer.
    makeServerTask(QStringLiteral("Budget 2025"));
    type(QStringLiteral("Plan @"));
    ASSERT_TRUE(m_trigger->isActive());
    ASSERT_NE(m_trigger->popup(), nullptr);
    EXPECT_FALSE(m_trigger->popup()->showsLoading());
    EXPECT_EQ(m_trigger->popup()->text(), QStringLiteral("No results found"));
    // Well past the 150 ms wait: a search planned when the popup opened would have gone out by
    // now.
    m_time->advance(std::chrono::milliseconds(500));
    settleUi();
    EXPECT_TRUE(mentionRequests().isEmpty());

    type(QStringLiteral("b"));
    // One millisecond short of the wait. Together with the request seen after the next advance,
    // this pins the delay from below.
    m_time->advance(std::chrono::milliseconds(149));
    settleUi();
    EXPECT_TRUE(mentionRequests().isEmpty());
    ASSERT_TRUE(searchSettles());
    EXPECT_EQ(mentionRequests(), QStringList{QStringLiteral("/search/mentions?q=b&limit=8")});
    ASSERT_EQ(m_trigger->results().size(), 1);
    EXPECT_TRUE(m_trigger->popup()->showsRows());

    // Back to the bare "@": a change of query, so the empty text is searched.
    press(Qt::Key_Backspace);
    ASSERT_TRUE(m_trigger->isActive());
    ASSERT_TRUE(searchSettles());
    // value(1) gives an empty string when there was no second request, so a missing search fails
    // the comparison instead of reading past the list.
    EXPECT_EQ(mentionRequests().value(1), QStringLiteral("/search/mentions?q=&limit=8"));

    // A space ends the query and closes the popup.
    type(QStringLiteral("x "));
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(m_trigger->popup(), nullptr);
}

TEST_F(MentionTriggerTest, AnAtAfterALetterNeverOpens)
{
    type(QStringLiteral("mail@x"));
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(m_trigger->popup(), nullptr);
    // Twice the search wait, so a search started in spite of the closed popup would show up in the
    // requests.
    m_time->advance(std::chrono::milliseconds(300));
    settleUi();
    EXPECT_TRUE(mentionRequests().isEmpty());
}

TEST_F(MentionTriggerTest, FastTypingAsksOncePerPauseAndKeepsOnlyTheNewestReply)
{
    makeServerTask(QStringLiteral("Budget 2025"));
    makeServerNote(QStringLiteral("Bus timetable"));
    type(QStringLiteral("@b"));
    // Each letter starts the wait again. By the time "d" is typed 200 ms have passed since "b",
    // more than the wait, yet neither "b" nor "bu" is asked for.
    m_time->advance(std::chrono::milliseconds(100));
    type(QStringLiteral("u"));
    m_time->advance(std::chrono::milliseconds(100));
    type(QStringLiteral("d"));
    ASSERT_TRUE(searchSettles());
    EXPECT_EQ(mentionRequests(), QStringList{QStringLiteral("/search/mentions?q=bud&limit=8")});

    // An older search still on its way when a newer one starts is dropped.
    {
        // Must exist before the search starts, since it holds back the reply to the next matching
        // request until release() is called.
        api_test::HeldReply held(server().baseUrlText(), "GET", "/search/mentions");
        press(Qt::Key_Backspace); // "bu"
        // searchSettles() would not do here: it waits for loading to end, and this reply is held
        // back.
        m_time->advance(std::chrono::milliseconds(150));
        // Makes sure the older request has really left before the next letter replaces it.
        // Otherwise the new letter might just restart the wait.
        ASSERT_TRUE(held.waitUntilCaught());
        type(QStringLiteral("s"));
        ASSERT_TRUE(searchSettles());
        // Released after the newer search is done, so the older reply would be the last to arrive
        // and would overwrite the results if it were still listened to.
        held.release();
        settleUi();
    }
    // "bud", "bu" and "bus": dropping a search ignores its reply but does not unsend its request.
    EXPECT_EQ(mentionRequests().size(), 3);
    // Under load the newest reply may still be on its way; the older one must never win.
    ASSERT_TRUE(waitUntil([&] { return m_trigger->results().size() == 1; })) << m_trigger->results().size();
    // The reply for "bu" would have held both the task and the note. A single hit shows that the
    // one for "bus" was kept.
    EXPECT_EQ(m_trigger->results()[0].name, QStringLiteral("Bus timetable"));
    EXPECT_EQ(m_trigger->query(), QStringLiteral("bus"));
}

TEST_F(MentionTriggerTest, EnterWithoutShownHitsIsTheEditorsEnter)
{
    type(QStringLiteral("See @zzz"));
    ASSERT_TRUE(searchSettles());
    ASSERT_TRUE(m_trigger->results().isEmpty());
    press(Qt::Key_Return);
    // The key reached the editor and split the block. The typed "@zzz" stays as plain text in the
    // first one.
    EXPECT_EQ(blockCount(), 2);
    EXPECT_EQ(blockText(0), QStringLiteral("See @zzz"));
    EXPECT_FALSE(m_trigger->isActive());

    // While a search runs the older hits are hidden: Enter splits the block, nothing is inserted.
    makeServerTask(QStringLiteral("Alpha"));
    type(QStringLiteral("@a"));
    ASSERT_TRUE(searchSettles());
    ASSERT_EQ(m_trigger->results().size(), 1);
    // Set up after the search for "a" has come back, so that it catches the search for "al"
    // instead.
    api_test::HeldReply held(server().baseUrlText(), "GET", "/search/mentions");
    type(QStringLiteral("l"));
    m_time->advance(std::chrono::milliseconds(150));
    ASSERT_TRUE(held.waitUntilCaught());
    ASSERT_TRUE(m_trigger->loading());
    EXPECT_TRUE(m_trigger->popup()->showsLoading());
    press(Qt::Key_Return);
    EXPECT_EQ(blockCount(), 3);
    // A chosen hit would have replaced "@al" with U+FFFC, so the unchanged text shows that the
    // hidden result was not taken.
    EXPECT_EQ(blockText(1), QStringLiteral("@al"));
    EXPECT_EQ(firstBlockDelta().dump().find("mention"), std::string::npos);
}

TEST_F(MentionTriggerTest, ArrowsMoveOneRowPerPressAndClamp)
{
    for (const char *title : {"Plan A", "Plan B", "Plan C"})
        makeServerTask(QString::fromUtf8(title));
    type(QStringLiteral("@plan"));
    ASSERT_TRUE(searchSettles());
    ASSERT_EQ(m_trigger->results().size(), 3);
    press(Qt::Key_Up);
    EXPECT_EQ(m_trigger->selectedIndex(), 0);
    press(Qt::Key_Down);
    // Held down: the repeats move nothing, and the caret stays behind the query.
    sendRepeat(Qt::Key_Down);
    sendRepeat(Qt::Key_Down);
    EXPECT_EQ(m_trigger->selectedIndex(), 1);
    EXPECT_TRUE(m_trigger->isActive());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    // From row 1 the first press reaches row 2, the last of three, and the second has nowhere to
    // go. This list clamps and does not wrap.
    EXPECT_EQ(m_trigger->selectedIndex(), 2);
    // The trigger's index and the row the popup marks are read from two objects, and they have to
    // agree for Enter to take the row the user sees.
    EXPECT_EQ(m_trigger->popup()->list()->highlighted(), 2);
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(blockText(), QStringLiteral("@plan"));
}

TEST_F(MentionTriggerTest, AChosenHitBecomesOneMentionCharacterAndWhatFollowsIsPlain)
{
    const models::Task task = makeServerTask(QStringLiteral("Anna's birthday"));
    type(QStringLiteral("Lunch @ann"));
    ASSERT_TRUE(searchSettles());
    ASSERT_EQ(m_trigger->results().size(), 1);
    press(Qt::Key_Tab);
    EXPECT_FALSE(m_trigger->isActive());
    // The four characters of "@ann" give way to one, so offsets behind a mention shift by the
    // difference.
    EXPECT_EQ(blockText(), QStringLiteral("Lunch \uFFFC"));
    const Json mention = firstBlockDelta()[1]["attributes"]["mention"];
    EXPECT_EQ(mention.dump(), Json({{"type", "task"}, {"id", text(task.id)}, {"name", "Anna's birthday"},
                                    {"triggerType", "at"}})
                                  .dump());
    ASSERT_EQ(m_reported.size(), 1);
    ASSERT_EQ(m_reported[0].size(), 1);
    // The end is exclusive. "Lunch " fills 0 to 5, so the mention character at 6 gives the span 6
    // to 7.
    EXPECT_EQ(m_reported[0][0].start, 6);
    EXPECT_EQ(m_reported[0][0].end, 7);
    EXPECT_EQ(m_controller->mentionSpans(), m_reported[0]);
    EXPECT_EQ(m_controller->toMarkdown().trimmed(),
              QStringLiteral("Lunch [@Anna's birthday](task:") + task.id + QLatin1Char(')'));

    // The caret now stands right behind the mention, where typed text could take over its
    // attributes. The third run of the delta must have none.
    type(QStringLiteral(" soon"));
    EXPECT_EQ(blockText(), QStringLiteral("Lunch \uFFFC soon"));
    const Json delta = firstBlockDelta();
    ASSERT_EQ(delta.size(), 3u) << delta.dump();
    EXPECT_FALSE(delta[2].contains("attributes")) << delta.dump();
    // One undo takes the whole insertion back.
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back the typed " soon". This second one takes back the pick and brings
    // the query text "@ann" back in a single step.
    QTest::keyClick(m_view, Qt::Key_Z, Qt::ControlModifier);
    settleUi();
    EXPECT_EQ(blockText(), QStringLiteral("Lunch @ann"));
}

TEST_F(MentionTriggerTest, AnAliasHitIsInsertedUnderItsAliasByAClick)
{
    // A prepared reply stands in for the server's, because the hit needs a matched alias next to
    // its real name.
    answerNext("/search/mentions",
               Json{{"results", Json::array({Json{{"id", "p1"},
                                                  {"entity_type", "person"},
                                                  {"name", "Robert Smith"},
                                                  {"subtitle", "Design"},
                                                  {"matched_alias", "Bobby"}}})},
                    {"query", "bob"}});
    type(QStringLiteral("@bob"));
    ASSERT_TRUE(searchSettles());
    ASSERT_EQ(m_trigger->results().size(), 1);
    pickers::MentionPopup *popup = m_trigger->popup();
    ASSERT_NE(popup, nullptr);
    // The row's rectangle is in the viewport's coordinates, so the click has to go to the viewport
    // and not to the list around it.
    QTest::mouseClick(popup->list()->viewport(), Qt::LeftButton, {}, popup->list()->rowRect(0).center());
    settleUi();
    EXPECT_EQ(firstBlockDelta()[0]["attributes"]["mention"]["name"], Json("Bobby"));
    EXPECT_EQ(firstBlockDelta()[0]["attributes"]["mention"]["type"], Json("person"));
    EXPECT_FALSE(m_trigger->isActive());
}

TEST_F(MentionTriggerTest, DismissingMidSearchCancelsItWithoutALogLine)
{
    toolkit::log::Capture log;
    api_test::HeldReply held(server().baseUrlText(), "GET", "/search/mentions");
    type(QStringLiteral("@a"));
    m_time->advance(std::chrono::milliseconds(150));
    ASSERT_TRUE(held.waitUntilCaught());
    ASSERT_TRUE(m_trigger->loading());
    press(Qt::Key_Escape);
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(m_trigger->popup(), nullptr);
    held.release();
    // The cancelled request is recorded as a failure. Waiting for that first means a log line
    // about it would have been written before the check below.
    ASSERT_TRUE(waitUntil([&] { return m_probe->failures.size() == 1; }));
    settleUi();
    EXPECT_FALSE(log.contains(QStringLiteral("MentionTrigger: ")));
    EXPECT_TRUE(m_trigger->results().isEmpty());
}

TEST_F(MentionTriggerTest, AFailedSearchIsLoggedAndShownAsNoResults)
{
    toolkit::log::Capture log;
    answerNext("/search/mentions", Json{{"error", "broken"}}, 500);
    type(QStringLiteral("@a"));
    ASSERT_TRUE(searchSettles());
    EXPECT_TRUE(log.contains(QStringLiteral("MentionTrigger: search failed: ")));
    // A failure looks the same as an empty result to the user, so the log line is the one place
    // where the two differ.
    EXPECT_EQ(m_trigger->popup()->text(), QStringLiteral("No results found"));
}

TEST_F(MentionTriggerTest, ThePopupOutlivesAFocusLossAndAPressElsewhereDismissesAndGoesThrough)
{
    type(QStringLiteral("@"));
    ASSERT_NE(m_trigger->popup(), nullptr);
    m_other->setFocus();
    settleUi();
    EXPECT_TRUE(m_trigger->isActive());
    ASSERT_NE(m_trigger->popup(), nullptr);
    // Below the caret, inside the window.
    const QRect card = m_trigger->popup()->cardRect().translated(m_trigger->popup()->pos());
    const QRect caret(m_view->viewport()->mapTo(m_window.get(), m_view->caretRect().topLeft()),
                      m_view->caretRect().size());
    // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first row below the
    // caret and 4 is the gap.
    EXPECT_EQ(card.top(), caret.bottom() + 1 + 4);
    EXPECT_EQ(card.width(), 320);

    QTest::mouseClick(m_other, Qt::LeftButton);
    settleUi();
    EXPECT_FALSE(m_trigger->isActive());
    // One click both dismissed the popup and reached the button. A popup that swallowed the press
    // would leave the count at 0.
    EXPECT_EQ(m_otherClicks, 1);
}

TEST_F(MentionTriggerTest, HashSearchesTagsAndDoubleBracketTheOtherItemsAndAPickKeepsItsForm)
{
    (void)send("POST", QStringLiteral("/tags"), Json{{"name", "design"}});
    makeServerNote(QStringLiteral("Design review"));
    const models::Task task = makeServerTask(QStringLiteral("Design budget"));

    type(QStringLiteral("Ideas #des"));
    ASSERT_TRUE(m_trigger->isActive());
    EXPECT_EQ(m_trigger->form(), models::MentionTriggerType::hash);
    ASSERT_TRUE(searchSettles());
    // The request names no kind and looks just like one for "@". Leaving out the note and the
    // task, which match "des" too, is done with the reply.
    EXPECT_EQ(mentionRequests().value(0), QStringLiteral("/search/mentions?q=des&limit=8"));
    ASSERT_EQ(m_trigger->results().size(), 1);
    EXPECT_EQ(m_trigger->results()[0].entityType, QStringLiteral("tag"));
    press(Qt::Key_Return);
    EXPECT_EQ(blockText(), QStringLiteral("Ideas \uFFFC"));
    Json mention = firstBlockDelta()[1]["attributes"]["mention"];
    EXPECT_EQ(mention["type"], Json("tag"));
    EXPECT_EQ(mention["name"], Json("design"));
    EXPECT_EQ(mention["triggerType"], Json("hash"));
    ASSERT_EQ(m_reported.size(), 1);
    EXPECT_EQ(m_reported[0].back().form, mention_text::MentionTriggerType::hash);

    // "[[" offers the notes and tasks, never the tag, and replaces both brackets and the query.
    type(QStringLiteral(" [[design"));
    ASSERT_TRUE(m_trigger->isActive());
    EXPECT_EQ(m_trigger->form(), models::MentionTriggerType::wikiLink);
    // "Ideas " and the mention character take up 0 to 6 and the typed space is 7, so the first
    // bracket is at 8.
    EXPECT_EQ(m_trigger->triggerOffset(), 8);
    ASSERT_TRUE(searchSettles());
    ASSERT_EQ(m_trigger->results().size(), 2);
    for (const models::SearchResult &hit : m_trigger->results())
        EXPECT_NE(hit.entityType, QStringLiteral("tag"));
    // The test does not rely on the order of the two hits: it looks up the task's row and steps
    // down to it when the note comes first.
    int taskRow = m_trigger->results()[0].id == task.id ? 0 : 1;
    for (int i = 0; i < taskRow; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Tab);
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(blockText(), QStringLiteral("Ideas \uFFFC \uFFFC"));
    // The runs are now "Ideas ", the tag, a space and the task, which puts the second mention at
    // index 3.
    mention = firstBlockDelta()[3]["attributes"]["mention"];
    EXPECT_EQ(mention.dump(), Json({{"type", "task"}, {"id", text(task.id)}, {"name", "Design budget"},
                                    {"triggerType", "wikiLink"}})
                                  .dump());
    ASSERT_EQ(m_reported.size(), 2);
    EXPECT_EQ(m_reported[1].back().form, mention_text::MentionTriggerType::wikiLink);
    EXPECT_EQ(m_reported[1].back().start, 8);
}

TEST_F(MentionTriggerTest, HeadingRulesAndClosedLinksLeaveThePopupShut)
{
    struct Case {
        const char *typed;
        bool open;
    };
    const Case cases[] = {
        {"#", true},
        {"##", false},   // a heading being typed
        {"# ", false},   // the space ends it
        {"[[Plan]", false},
        {"[[Plan", true},
    };
    for (const Case &c : cases) {
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(m_trigger->isActive(), c.open) << c.typed;
        // Empties the block for the next row: Escape shuts a popup that may be open, then the
        // whole text is selected and deleted.
        press(Qt::Key_Escape);
        QTest::keyClick(m_view, Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
    }
    // "# " still turns the block into a heading.
    type(QStringLiteral("# Title"));
    EXPECT_FALSE(m_trigger->isActive());
    EXPECT_EQ(m_controller->state().document().page().children[0]->type, "heading");
    // Some rows did open the popup, but m_time never moves in this test, so no search wait could
    // run out.
    EXPECT_TRUE(mentionRequests().isEmpty());
}

TEST_F(MentionTriggerTest, AReadOnlyEditorNeverOpens)
{
    m_view->setReadOnly(true);
    m_controller->setSelection(editor::document::Selection::caret({{0}, 0}));
    // Goes through the controller because a read-only view takes no typing. The caret is then set
    // behind "@ann", where an editable view would open the popup.
    testing_support::typeIntoEditor(*m_controller, QStringLiteral("@ann"));
    m_controller->setSelection(editor::document::Selection::caret({{0}, 4}));
    settleUi();
    EXPECT_FALSE(m_trigger->isActive());
}

} // namespace
