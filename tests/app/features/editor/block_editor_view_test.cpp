// The block editor on a real view, offscreen: typing, splitting, merging, nesting, to-dos, the
// input rules and their undo, selections by keys and by a drag that scrolls, range deletes that
// never leave a document without a block, text input methods, tables with cells of older content,
// and the page measures the editor is set up with.

#include "app/features/editor/state/editor_setup.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/ui/block_chips.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QClipboard>
#include <QToolTip>
#include <QAccessible>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::BlockEditorView;
using editor::EditorMode;
using editor::UnifiedEditorController;
using editor::document::EditorWidth;
using toolkit::json::Json;

// Builds one stored block. The data argument is taken by value, so the "delta" written into it
// never reaches the caller's object. An empty text gives an empty delta array, not a run holding
// "", and "children" is left out when there are none. block("paragraph", "") is therefore a text
// block with nothing in it, which differs from a divider written without any data.
Json block(const char *type, const char *text, Json data = Json::object(), Json children = Json::array())
{
    Json delta = Json::array();
    if (*text)
        delta.push_back(Json{{"insert", text}});
    data["delta"] = delta;
    Json out{{"type", type}, {"data", data}};
    if (!children.empty())
        out["children"] = children;
    return out;
}

// Wraps the blocks as the children of a page under "document" and serialises the whole to the text
// the controller opens. A null pageData leaves the page's "data" key out altogether, so most tests
// here run on a page that stores no width.
QString pageOf(Json children, Json pageData = nullptr)
{
    Json page{{"type", "page"}, {"children", children}};
    if (!pageData.is_null())
        page["data"] = pageData;
    return QString::fromStdString(toolkit::json::dump(Json{{"document", page}}));
}

// Checks the margin arithmetic without a view. At 1000 px the comfortable page leaves (1000 − 530)
// / 2 = 235 on a side and the wide one (1000 − 740) / 2 = 130. At 500 px the same sum would be
// negative, and the margin stops at 52, which is the padding of 24 plus 28.
TEST(EditorSetup, PageMarginsFollowTheWidthAndMode)
{
    const QMarginsF page(24, 0, 24, 0);
    EXPECT_EQ(editor::editorHorizontalPadding(EditorWidth::comfortable, 1000, 24), 235);
    EXPECT_EQ(editor::editorHorizontalPadding(EditorWidth::comfortable, 500, 24), 52);
    EXPECT_EQ(editor::editorHorizontalPadding(EditorWidth::wide, 1000, 24), 130);
    struct Row {
        const char *name;
        EditorMode mode;
        bool readOnly;
        qreal left, right;
    };
    // The left padding of an editable full page is the margin less the 28 px gutter: 235 − 28 =
    // 207. Read-only gives the left side its 235 back while the right side stays at 207, so the
    // two sides must be checked apart. Compact ignores the computed margin and passes the caller's
    // 24 through.
    const Row rows[] = {
        {"full, editable", EditorMode::full, false, 207, 207},
        {"full, read-only: no gutter", EditorMode::full, true, 235, 207},
        {"compact: the page padding itself", EditorMode::compact, false, 24, 24},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QMarginsF padding = editor::editorContentPadding(row.mode, row.readOnly, EditorWidth::comfortable, 1000, page);
        EXPECT_EQ(padding.left(), row.left);
        EXPECT_EQ(padding.right(), row.right);
    }
    // Wide is passed on purpose: the compact mode gives 0 here even for a width that has a margin
    // of its own in full mode.
    EXPECT_EQ(editor::editorPagePaddingFor(EditorMode::compact, EditorWidth::wide, 1000, page), 0);
    EXPECT_FALSE(editor::slashMenuEnabled(EditorMode::compact, false));
    EXPECT_FALSE(editor::slashMenuEnabled(EditorMode::full, true));
    EXPECT_EQ(editor::editorMetricsFor(EditorMode::compact).fontSize, 15);
    EXPECT_EQ(editor::defaultEditorPlaceholder(EditorMode::compact), "Add details…");
}

// Stored page data may hold anything, so a value of the wrong type (3) and an unknown word
// ("huge") both have to fall back to comfortable without throwing. Heading levels are brought into
// the drawn range in the same way: 6 is drawn as 4, and a heading without a level as 1.
TEST(EditorSetup, PageWidthAndHeadingLevelsAsDrawn)
{
    EXPECT_EQ(editor::document::editorWidthOf(Json{{"pageWidth", "wide"}}), EditorWidth::wide);
    EXPECT_EQ(editor::document::editorWidthOf(Json{{"pageWidth", 3}}), EditorWidth::comfortable);
    EXPECT_EQ(editor::document::editorWidthOf(Json{{"pageWidth", "huge"}}), EditorWidth::comfortable);
    EXPECT_EQ(editor::drawnHeadingLevel(Json{{"level", 6}}), 4);
    EXPECT_EQ(editor::drawnHeadingLevel(Json::object()), 1);
    const editor::EditorMetrics &m = editor::editorMetricsFor(EditorMode::full);
    // EXPECT_EQ compares these doubles exactly, with no tolerance, so a change in how the padding
    // is computed can show here even when the drawn result looks the same.
    EXPECT_EQ(editor::blockPadding(m, "heading", 4).bottom(), 17 * 0.3);
    EXPECT_EQ(editor::blockPadding(m, "paragraph", 1).top(), 8.5);
}

// Opens a stored page in a shown, focused view and gives the tests short ways to drive it. Input
// goes in as real key and mouse events on the view, or as selections set straight on the
// controller; results are read back from the controller's document. m_readOnly and m_tappable are
// read inside open(), so a test has to set them before that call. open() may be called repeatedly,
// as the table-driven tests do, and replaces both the controller and the view.
class BlockEditor : public testing::Test {
protected:
    // Leaves the view exposed, focused and painted once, which the caret and chip geometry used by
    // the tests relies on. The recorded changes, mentions and tap are not cleared here, so they
    // carry over when one test opens several pages.
    void open(const QString &stored, QSize size = {800, 600}, EditorMode mode = EditorMode::full)
    {
        m_controller = std::make_shared<UnifiedEditorController>(std::nullopt, stored);
        BlockEditorView::Options options;
        options.mode = mode;
        options.pagePadding = QMarginsF(24, 16, 24, 16);
        options.onChanged = [this] { ++m_changes; };
        options.onMentionsChanged = [this](const QList<mention_text::MentionSpan> &spans) { m_mentions = spans; };
        // The callback stays unset unless a test asks for it, because it changes what a click on a
        // chip does: with it the click is a tap and the caret stays put, without it the click
        // places the caret at the chip's nearer edge.
        if (m_tappable)
            options.onMentionTapped = [this](const mention_text::MentionSpan &span) { m_tapped = span; };
        options.readOnly = m_readOnly;
        m_view = std::make_unique<BlockEditorView>(m_controller, options);
        m_view->resize(size);
        m_view->show();
        // An ASSERT can stand only in a function that returns void, and a failure here ends open()
        // rather than the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->setFocus();
        QApplication::setActiveWindow(m_view.get());
        // Pending show, resize and focus events are delivered first, then repaint() paints
        // synchronously. In the other order the first frame could be drawn before those events had
        // taken effect.
        testing_support::processEvents();
        m_view->viewport()->repaint();
    }
    // Looks the block up in the controller's present state on every call, so a test can call it
    // again after an edit and see the new document. The index counts the page's direct children;
    // nested blocks are reached through children.
    const editor::document::Node &top(int i) const
    {
        return *m_controller->state().document().page().children.at(std::size_t(i));
    }
    // Gives an empty string both for a block with empty text and for one that holds no text at
    // all, such as a divider. A test that must tell the two apart checks delta as well. A mention
    // counts as one character in this text.
    QString textOf(int i) const { return top(i).delta ? top(i).delta->plainText() : QString(); }
    // The path runs from the page downwards, so {1, 0} is the first child of the second block. The
    // offset counts characters of that block's text. The selection is set on the controller
    // directly, without any key or mouse event.
    void caretAt(std::vector<int> path, qsizetype offset)
    {
        m_controller->setSelection(editor::document::Selection::caret({std::move(path), offset}));
    }
    // Keys are sent to the view itself, whereas the mouse events in these tests go to its
    // viewport, whose coordinates caretRect() is used with.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(m_view.get(), k, mods); }
    // The full serialised document. Comparing two of these strings shows that an undo or redo
    // restored every stored key, not just the visible text.
    std::string stored() const { return m_controller->state().document().toStoredText(); }

    std::shared_ptr<UnifiedEditorController> m_controller;
    // Declared after the controller and so destroyed before it when the fixture goes away.
    std::unique_ptr<BlockEditorView> m_view;
    // Counts calls of onChanged. How many calls one keystroke makes is left open, so the tests ask
    // for more than zero.
    int m_changes = 0;
    // Empty until the first report arrives. That keeps "nothing was reported" apart from a report
    // with an empty list, and a test can reset it to watch for the next one.
    std::optional<QList<mention_text::MentionSpan>> m_mentions;
    bool m_tappable = false;
    bool m_readOnly = false;
    std::optional<mention_text::MentionSpan> m_tapped;
};

// The split at offset 5 of "Hello world" leaves the space at the start of the second block, and
// the caret at that start, so the next Backspace merges the two without the caret being moved.
// After the merge the caret has to sit at the seam, offset 5, not at the end of the joined text.
// The Shift+Enter that follows relies on that place.
TEST_F(BlockEditor, TypingEnterAndBackspaceSplitAndMerge)
{
    open(pageOf(Json::array({block("paragraph", "")})));
    QTest::keyClicks(m_view.get(), "Hello world");
    EXPECT_EQ(textOf(0), "Hello world");
    caretAt({0}, 5);
    key(Qt::Key_Return);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 2u);
    EXPECT_EQ(textOf(0), "Hello");
    EXPECT_EQ(textOf(1), " world");
    key(Qt::Key_Backspace);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 1u);
    EXPECT_EQ(textOf(0), "Hello world");
    EXPECT_EQ(m_controller->state().selection()->head.offset, 5);
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(textOf(0), "Hello\n world") << "Shift+Enter breaks the line inside the block";
    EXPECT_GT(m_changes, 0);
}

// Two presses at the same caret place do two different things. The first finds a heading and
// changes just its kind; the second finds a paragraph, for which no simpler kind is left, and
// joins it to the block before.
TEST_F(BlockEditor, BackspaceAtAStartTurnsAKindIntoAParagraphThenMerges)
{
    open(pageOf(Json::array({block("paragraph", "One"), block("heading", "Two", Json{{"level", 2}})})));
    caretAt({1}, 0);
    key(Qt::Key_Backspace);
    EXPECT_EQ(top(1).type, "paragraph");
    EXPECT_EQ(textOf(1), "Two");
    key(Qt::Key_Backspace);
    EXPECT_EQ(textOf(0), "OneTwo");
}

// The source item is checked, so a split that simply copied the block's data would produce a
// checked second item. The second Enter needs no caret move: the caret is already in the new,
// empty item.
TEST_F(BlockEditor, EnterOnListsAndToDos)
{
    open(pageOf(Json::array({block("todo_list", "Milk", Json{{"checked", true}})})));
    caretAt({0}, 4);
    key(Qt::Key_Return);
    ASSERT_EQ(top(1).type, "todo_list");
    EXPECT_FALSE(top(1).data.value("checked", false)) << "a new to-do starts unchecked";
    key(Qt::Key_Return);
    EXPECT_EQ(top(1).type, "paragraph") << "Enter on an empty item lifts it";
}

// Tab moves B from path {1} to {0, 0}, and the selection has to follow it there, or the next key
// would act on a path that no longer exists. Qt delivers Shift+Tab as Key_Backtab with Shift held,
// so the test sends that key.
TEST_F(BlockEditor, TabNestsAndShiftTabLifts)
{
    open(pageOf(Json::array({block("bulleted_list", "A"), block("bulleted_list", "B")})));
    caretAt({1}, 1);
    key(Qt::Key_Tab);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 1u);
    ASSERT_EQ(top(0).children.size(), 1u);
    EXPECT_EQ(top(0).children[0]->delta->plainText(), "B");
    EXPECT_EQ(m_controller->state().selection()->head.path, (std::vector<int>{0, 0}));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 2u);
    EXPECT_EQ(textOf(1), "B");
}

TEST_F(BlockEditor, MarksOverARangeAndPendingAtACaret)
{
    open(pageOf(Json::array({block("paragraph", "one two"), block("paragraph", "three")})));
    // Answers false for a run that does not exist and for one without attributes, so a missing
    // split in the delta shows as a failed expectation and not as a read past the end.
    const auto boldAt = [&](int block, int run) {
        const auto &runs = top(block).delta->runs();
        return run < int(runs.size()) && runs[std::size_t(run)].attributes
               && runs[std::size_t(run)].attributes->value("bold", false);
    };
    // Covers "two" (4 to 7) in the first block and the whole of "three" in the second. After the
    // first press the first block has the runs "one " and "two", the latter bold.
    m_controller->setSelection(editor::document::Selection{{{0}, 4}, {{1}, 5}});
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(boldAt(0, 0));
    EXPECT_TRUE(boldAt(0, 1)) << "\"two\" is bold";
    EXPECT_TRUE(boldAt(1, 0)) << "\"three\" is bold";
    key(Qt::Key_B, Qt::ControlModifier);
    // A single run also shows that neighbours with equal attributes are joined again once the mark
    // is gone.
    EXPECT_EQ(top(0).delta->runs().size(), 1u) << "bold over all of it: the second press takes it off";
    caretAt({1}, 5);
    key(Qt::Key_B, Qt::ControlModifier);
    // With nothing selected, Ctrl+B changes no text. The mark waits for the next character, so
    // "three" stays run 0 and the bold "X" becomes run 1.
    QTest::keyClicks(m_view.get(), "X");
    EXPECT_EQ(textOf(1), "threeX");
    EXPECT_TRUE(boldAt(1, 1)) << "a pending style at the caret marks what is typed next";
}

TEST_F(BlockEditor, ShiftClickOnAToDoToggledTheChildrenToo)
{
    open(pageOf(Json::array({block("todo_list", "Trip", Json::object(),
                                   Json::array({block("todo_list", "Tickets"), block("paragraph", "note")}))})));
    // The box has no accessor, so its place is derived from the text: a caret at offset 0 stands
    // at the text's left edge, and 16 px further left on the same line lies inside the box.
    const QRect caret = [&] {
        caretAt({0}, 0);
        return m_view->caretRect();
    }();
    const QPoint box(caret.left() - 16, caret.center().y());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, box);
    EXPECT_TRUE(top(0).data.value("checked", false));
    EXPECT_TRUE(top(0).children[0]->data.value("checked", false));
    // The parent is checked by now, so the plain click clears it. The child keeps its mark, which
    // tells a toggle of the one item from a copy of the parent's state to its children.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(top(0).data.value("checked", false));
    EXPECT_TRUE(top(0).children[0]->data.value("checked", false)) << "without Shift the children stay";
}

// Typing the last character of a pattern both inserts it and applies the rule. These have to be
// separate undo steps: "# " becomes an empty heading, and one Ctrl+Z gives a paragraph with the
// text "# ", not an empty paragraph. That is how a user keeps the literal characters.
TEST_F(BlockEditor, EachInputRuleIsOneUndoFromTheTypedText)
{
    struct Rule {
        const char *typed;
        const char *type;  // the block's kind afterwards
        const char *text;  // its text afterwards
        const char *mark;  // an inline mark over the text, if any
    };
    // Block rules consume their whole prefix, so the expected text is empty. Inline rules drop the
    // markers on both sides and keep what stood between them as a single marked run.
    const Rule rules[] = {
        {"# ", "heading", "", nullptr},        {"## ", "heading", "", nullptr},
        {"### ", "heading", "", nullptr},      {"- ", "bulleted_list", "", nullptr},
        {"* ", "bulleted_list", "", nullptr},  {"1. ", "numbered_list", "", nullptr},
        {"[] ", "todo_list", "", nullptr},     {"\" ", "quote", "", nullptr},
        {"**x**", "paragraph", "x", "bold"},   {"_x_", "paragraph", "x", "italic"},
        {"`x`", "paragraph", "x", "code"},     {"~~x~~", "paragraph", "x", "strikethrough"},
    };
    for (const Rule &rule : rules) {
        SCOPED_TRACE(rule.typed);
        // A fresh page for each row, with a new controller, so the single undo below can only meet
        // steps made by this row's own typing.
        open(pageOf(Json::array({block("paragraph", "")})));
        QTest::keyClicks(m_view.get(), rule.typed);
        EXPECT_EQ(top(0).type, rule.type);
        EXPECT_EQ(textOf(0), rule.text);
        if (rule.mark) {
            ASSERT_EQ(top(0).delta->runs().size(), 1u);
            ASSERT_TRUE(top(0).delta->runs()[0].attributes);
            EXPECT_TRUE(top(0).delta->runs()[0].attributes->value(rule.mark, false));
        }
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(top(0).type, "paragraph");
        EXPECT_EQ(textOf(0), rule.typed);
    }
    // These two patterns take effect on Enter and not on a typed character. The text is therefore
    // stored in advance and the caret put after its third character, and the undo has to bring
    // that text back.
    for (const char *typed : {"---", "```"}) {
        SCOPED_TRACE(typed);
        open(pageOf(Json::array({block("paragraph", typed)})));
        caretAt({0}, 3);
        key(Qt::Key_Return);
        EXPECT_EQ(top(0).type, std::string(typed) == "---" ? "divider" : "code");
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(textOf(0), typed);
    }
}

// Each Shift+Down takes the head one block further, from {0} to {1} to {2}, so the range ends
// inside "Gamma". The offset it lands on there depends on the drawn text, which is why the merged
// block is checked by its first two letters only. "Gamma" has a child that lies beyond the range,
// and it must survive the loss of its parent.
TEST_F(BlockEditor, AShiftDownSelectionOverThreeBlocksDeletesAndUndoesExactly)
{
    open(pageOf(Json::array({block("heading", "Alpha", Json{{"level", 1}}), block("paragraph", "Beta"),
                             block("bulleted_list", "Gamma", Json::object(), Json::array({block("paragraph", "child")})),
                             block("paragraph", "Delta")})));
    const std::string before = stored();
    caretAt({0}, 2);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    const auto selection = *m_controller->state().selection();
    EXPECT_EQ(selection.head.path, (std::vector<int>{2}));
    key(Qt::Key_Backspace);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 2u);
    EXPECT_EQ(top(0).type, "heading") << "the first block keeps its kind";
    EXPECT_EQ(textOf(0).left(2), "Al");
    ASSERT_EQ(top(0).children.size(), 1u) << "the last block's children move under the first";
    EXPECT_EQ(textOf(1), "Delta");
    // Kept so that redo can be held to the exact result of the delete. Ctrl+Shift+Z and Ctrl+Y are
    // both tried, with an undo between them.
    const std::string after = stored();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), before);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(stored(), after);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(stored(), after);
}

// Deleting everything must leave a block that can be typed in. The second case has no text block
// at all to fall back on, so an empty one has to be made in place of the divider and the image.
TEST_F(BlockEditor, NoDeleteLeavesADocumentWithoutABlock)
{
    struct Case {
        const char *name;
        Json blocks;
    };
    const Case cases[] = {
        {"text blocks", Json::array({block("heading", "A", Json{{"level", 1}}), block("paragraph", "B")})},
        {"blocks without text only", Json::array({Json{{"type", "divider"}}, Json{{"type", "image"}}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(pageOf(c.blocks));
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Delete);
        ASSERT_EQ(m_controller->state().document().page().children.size(), 1u);
        // The text check below would pass for a leftover divider too, since textOf() gives "" for
        // it. This line is the one that proves the block left takes text.
        EXPECT_TRUE(top(0).delta.has_value());
        EXPECT_EQ(textOf(0), "");
        QTest::keyClicks(m_view.get(), "x");
        EXPECT_EQ(textOf(0), "x") << "the caret stays in the block left";
    }
}

// The pointer is moved once, to y = 340, below a view 300 px high, and then stays still. Any
// scrolling past that moment has to be driven by the view while the button is down, and the
// selection's head has to follow the lines that come into sight.
TEST_F(BlockEditor, AMouseDragPastTheEdgeScrollsAndSelectsOn)
{
    Json blocks = Json::array();
    for (int i = 0; i < 80; ++i)
        blocks.push_back(block("paragraph", "A line of the note"));
    open(pageOf(blocks), {600, 300});
    const QRect first = [&] {
        caretAt({0}, 0);
        return m_view->caretRect();
    }();
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, first.center() + QPoint(4, 0));
    // Built by hand to state exactly what a drag looks like: no button caused this event, while
    // the left one is among those held. Without the held button the move would be plain hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 340), m_view->viewport()->mapToGlobal(QPointF(100, 340)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(m_view->viewport(), &move);
    // The scrolling takes real time, so the test waits for a distance and not for a number of
    // steps. The button is released only afterwards, since the release ends the drag.
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_view->verticalScrollBar()->value() > 150; },
                                           std::chrono::seconds(3)));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, QPoint(100, 340));
    const auto selection = *m_controller->state().selection();
    EXPECT_EQ(selection.anchor.path, (std::vector<int>{0}));
    EXPECT_GT(selection.head.path.at(0), 8) << "the selection went on with the scrolling";
}

// A mention takes one character in the text, so "Ask " fills 0 to 3, the first chip is at 4 and
// the caret after it at 5. With the chip gone, the second one starts at 4 + 5 = 9, and the report
// has to carry that new place, not the old one.
TEST_F(BlockEditor, BackspaceAfterAMentionRemovesItWholeAndReportsTheRest)
{
    const auto mention = [](const char *id, const char *name) {
        return Json{{"insert", "\xEF\xBF\xBC"},
                    {"attributes", Json{{"mention", Json{{"id", id}, {"type", "person"}, {"name", name}}}}}};
    };
    const Json delta = Json::array({Json{{"insert", "Ask "}}, mention("p1", "Ann"), Json{{"insert", " and "}},
                                    mention("p2", "Bo"), Json{{"insert", "!"}}});
    open(pageOf(Json::array({Json{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}}})));
    ASSERT_EQ(m_controller->mentionedEntities().size(), 2);
    caretAt({0}, 5); // right after the first chip
    key(Qt::Key_Backspace);
    EXPECT_EQ(textOf(0), QString::fromUtf8("Ask  and \xEF\xBF\xBC!"));
    ASSERT_TRUE(m_mentions);
    ASSERT_EQ(m_mentions->size(), 1);
    EXPECT_EQ(m_mentions->front().entityId, "p2");
    EXPECT_EQ(m_mentions->front().start, 9);
    // Two characters past the second chip an ordinary character goes.
    m_mentions.reset();
    caretAt({0}, 11);
    key(Qt::Key_Backspace);
    EXPECT_EQ(textOf(0), QString::fromUtf8("Ask  and \xEF\xBF\xBC"));
    EXPECT_FALSE(m_mentions);
}

TEST_F(BlockEditor, AClickInsideAChipSnapsToItsNearerEdge)
{
    const Json delta = Json::array({Json{{"insert", "A"}},
                                    Json{{"insert", "\xEF\xBF\xBC"},
                                         {"attributes", Json{{"mention", Json{{"id", "p1"}, {"name", "Annabel Lee"}}}}}},
                                    Json{{"insert", "B"}}});
    open(pageOf(Json::array({Json{{"type", "paragraph"}, {"data", Json{{"delta", delta}}}}})));
    // The chip is the character between offsets 1 and 2, so the carets at those offsets mark its
    // left and right edges on screen. Being more than 60 px wide, it has its middle well away from
    // both clicks, each 10 px inside an edge.
    caretAt({0}, 1);
    const QRect before = m_view->caretRect();
    caretAt({0}, 2);
    const QRect after = m_view->caretRect();
    ASSERT_GT(after.left() - before.left(), 60) << "the chip takes the width of its label";
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(before.left() + 10, before.center().y()));
    EXPECT_EQ(m_controller->state().selection()->head.offset, 1);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(after.left() - 10, after.center().y()));
    EXPECT_EQ(m_controller->state().selection()->head.offset, 2);
}

// While a word is being composed its letters belong to the input method. They may be painted at
// the caret, but storing them would put "ni" into the note and into the undo steps before the user
// had chosen a character.
TEST_F(BlockEditor, TextInputMethodsWriteOnlyTheirCommit)
{
    open(pageOf(Json::array({block("paragraph", "ab")})));
    caretAt({0}, 1);
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(m_view.get(), &preedit);
    // Forces a paint with the preedit pending, so drawing it is exercised before the stored text
    // is checked.
    m_view->viewport()->repaint();
    EXPECT_EQ(textOf(0), "ab") << "the preedit is only drawn";
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("你"));
    QApplication::sendEvent(m_view.get(), &commit);
    EXPECT_EQ(textOf(0), "a你b");
    // The call goes through the QWidget base, where inputMethodQuery is public. The position is 2,
    // after "a" and the one committed character, and counts within the block's text.
    EXPECT_EQ(static_cast<QWidget *>(m_view.get())->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    EXPECT_EQ(static_cast<QWidget *>(m_view.get())->inputMethodQuery(Qt::ImSurroundingText).toString(), "a你b");
}

// Three kinds of cell are mixed: one with a proper place, one with no data at all, and one placed
// at 9, 9 in a table of two by two. The last two must not be used as indices into the grid. The
// grab paints synchronously, so a failure in layout or drawing would surface in this test.
TEST_F(BlockEditor, ATableWithCellsMissingTheirPlacesDrawsThemEmpty)
{
    Json cells = Json::array();
    cells.push_back(Json{{"type", "table/cell"}, {"data", Json{{"rowPosition", 0}, {"colPosition", 0}}},
                         {"children", Json::array({block("paragraph", "Head")})}});
    cells.push_back(Json{{"type", "table/cell"}, {"children", Json::array({block("paragraph", "lost")})}});
    cells.push_back(Json{{"type", "table/cell"}, {"data", Json{{"rowPosition", 9}, {"colPosition", 9}}}});
    open(pageOf(Json::array({Json{{"type", "table"}, {"data", Json{{"rowsLen", 2}, {"colsLen", 2}}}, {"children", cells}},
                             block("paragraph", "after")})));
    const QImage shot = m_view->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(m_view->itemCount(), 2) << "a table is one item";
}

// The left padding falls from (1000 − 530) / 2 − 28 = 207 to 24, and the line breaks change with
// it. A layout kept from the old width would leave the caret where it was.
TEST_F(BlockEditor, AWidthChangeLaysOutAgainAtOnce)
{
    open(pageOf(Json::array({block("paragraph", "Some words that wrap when the page is narrow enough to need it")})),
         {1000, 400});
    caretAt({0}, 40);
    const QRect wide = m_view->caretRect();
    m_view->resize(500, 400);
    testing_support::processEvents();
    EXPECT_NE(m_view->caretRect(), wide);
    EXPECT_EQ(m_view->contentPadding().left(), 24) << "the 500 px page margin, 52, less the gutter";
}

// The wide page gives 270 − 28 = 242 and the comfortable one 375 − 28 = 347. A null value in the
// update removes the key, so the page falls back to comfortable. No events are processed between
// apply() and the check: the view has to take the new padding over within the call itself.
TEST_F(BlockEditor, APageWidthSetOrRemovedByATransactionShowsAtOnce)
{
    open(pageOf(Json::array({block("paragraph", "Text")}), Json{{"pageWidth", "wide"}}), {1280, 400});
    EXPECT_EQ(m_view->contentPadding().left(), (1280 - 740) / 2 - 28);
    editor::document::Transaction narrow;
    narrow.add(editor::document::Operation::updatePageData(Json{{"pageWidth", nullptr}}));
    m_controller->apply(std::move(narrow));
    EXPECT_EQ(m_view->contentPadding().left(), (1280 - 530) / 2 - 28);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(m_view->contentPadding().left(), (1280 - 740) / 2 - 28) << "its undo too";
}

// Guards the cost of long notes. Half-way down 3000 blocks, the number of layouts held must depend
// on the height of the screen and not on the length of the note.
TEST_F(BlockEditor, LayoutsAreHeldOnlyAroundTheScreen)
{
    Json blocks = Json::array();
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(block("paragraph", "Line"));
    open(pageOf(blocks), {800, 600});
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum() / 2);
    m_view->viewport()->repaint();
    // Both ends of the visible range are inclusive, hence the + 1. The bound below allows about a
    // screen on either side of the visible one, plus a few blocks.
    const int perScreen = m_view->visibleRange().second - m_view->visibleRange().first + 1;
    EXPECT_GT(m_view->visibleRange().first, 100);
    EXPECT_LE(m_view->layoutsHeld(), perScreen * 3 + 4);
    // One typed character lays out only its block again.
    const int made = m_view->layoutsMade();
    caretAt({m_view->visibleRange().first + 2}, 0);
    QTest::keyClicks(m_view.get(), "x");
    m_view->viewport()->repaint();
    EXPECT_EQ(m_view->layoutsMade(), made + 1);
}

// Blocks measured once keep their heights when they leave the screen, and an edit keeps the text
// on screen where it was: in a long note of paragraphs that wrap to several lines, typing after a
// jump down the note never moves the caret's line.
TEST_F(BlockEditor, TypingFarDownANoteKeepsTheCaretsLineWhereItWas)
{
    // About 900 characters, which take many lines at 420 px. An unmeasured block of such a height
    // is easy to misjudge, and the error would show as a jump once the real heights came in.
    std::string paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += "wrapping words ";
    Json blocks = Json::array();
    for (int i = 0; i < 400; ++i)
        blocks.push_back(block("paragraph", paragraph.c_str()));
    open(pageOf(blocks), {420, 500});
    // The second jump starts from a note that has already been edited and partly measured, a
    // different state from the first one.
    for (const int target : {150, 300}) {
        m_view->jumpToBlock(target);
        m_view->viewport()->repaint();
        caretAt({target}, 3);
        // Painted again after the caret is set, so that any scrolling it brings about is over
        // before the place is recorded. Only the top is compared later, since the typed "x" moves
        // the caret to the right.
        m_view->viewport()->repaint();
        const QRect before = m_view->caretRect();
        ASSERT_FALSE(before.isEmpty()) << target;
        QTest::keyClicks(m_view.get(), "x");
        m_view->viewport()->repaint();
        EXPECT_EQ(m_view->caretRect().top(), before.top()) << target;
    }
}

// One mention as a delta run: a single placeholder character whose attributes carry the id, type
// and name. In offsets it counts as one, however long the name is.
Json mentionRun(const char *id, const char *type, const char *name)
{
    return Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", Json{{"mention", Json{{"id", id}, {"type", type}, {"name", name}}}}}};
}

// Calls the run decoration directly, with no view. A run gets a chip or none, and the null label
// in a row stands for none.
TEST(BlockChips, EachTokenKindDrawsItsOwnChip)
{
    const theme::AppColors &colors = theme::AppColors::light();
    struct Row {
        const char *name;
        Json attributes;
        const char *label; // none: drawn as ordinary text
        QColor color;
        const char *description;
        bool tooltip;
    };
    const Row rows[] = {
        {"a mention", Json{{"mention", Json{{"id", "t1"}, {"type", "task"}, {"name", "Plan"}}}}, "@Plan",
         entities::entityKindColor(u"task"), "task: Plan", true},
        {"a mention without a name or type", Json{{"mention", Json::object()}}, "@unknown",
         entities::entityKindColor(u"person"), "person: unknown", true},
        {"a tag without a colour", Json{{"tag", Json{{"name", "work"}}}}, "#work", QColor(0x8A9199), "Tag: work", false},
        {"a tag with one", Json{{"tag", Json{{"name", "home"}, {"color", "#AE5F4D"}}}}, "#home", QColor(0xAE5F4D),
         "Tag: home", false},
        {"a priority", Json{{"priority", Json{{"priority", "high"}}}}, "! High", colors.priorityHigh, "Priority: high",
         false},
        {"a priority cased otherwise", Json{{"priority", Json{{"priority", "High"}}}}, "! None", colors.textSubtle,
         "Priority: High", false},
        {"a mention first, whatever else the run holds", Json{{"tag", Json{{"name", "x"}}}, {"mention", Json{{"name", "Al"}}}},
         "@Al", entities::entityKindColor(u"person"), "person: Al", true},
        {"a mention that is no object", Json{{"mention", "Ann"}}, nullptr, {}, nullptr, false},
        {"a link", Json{{"href", "https://example.org"}}, nullptr, {}, nullptr, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The 3 is the run's offset in its block and has to come back unchanged in the chip.
        const auto chip = editor::decorateTextRun(row.attributes, 3, colors);
        if (!row.label) {
            EXPECT_FALSE(chip);
            continue;
        }
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->label, row.label);
        EXPECT_EQ(chip->color, row.color);
        EXPECT_EQ(chip->description, row.description);
        EXPECT_EQ(chip->hasTooltip, row.tooltip);
        EXPECT_EQ(chip->offset, 3);
        // In these rows the chips with a tooltip are exactly the ones that carry a mention, so one
        // flag serves both checks.
        EXPECT_EQ(chip->mention.has_value(), row.tooltip);
    }
}

// Sets m_tappable before open(), which puts the tap callback into the view's options. The chip's
// middle is found from the carets on either side of it, at offsets 4 and 5.
TEST_F(BlockEditor, AMentionChipTapsOpenItsItemAndShowItsTooltip)
{
    m_tappable = true;
    open(pageOf(Json::array({Json{{"type", "paragraph"},
                                  {"data", Json{{"delta", Json::array({Json{{"insert", "See "}},
                                                                        mentionRun("n1", "note", "Plan"),
                                                                        Json{{"insert", " now"}}})}}}}})));
    caretAt({0}, 4);
    const QRect before = m_view->caretRect();
    caretAt({0}, 5);
    const QRect after = m_view->caretRect();
    const QPoint middle((before.left() + after.left()) / 2, before.center().y());
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(m_tapped);
    EXPECT_EQ(m_tapped->entityId, "n1");
    EXPECT_EQ(m_tapped->entityType, "note");
    EXPECT_EQ(m_tapped->title, "Plan");
    // The reported span starts at 0 although the chip stands at offset 4 of its block, so a
    // receiver must not take this start as a place in the text.
    EXPECT_EQ(m_tapped->start, 0);
    EXPECT_EQ(m_tapped->form, mention_text::MentionTriggerType::at);
    EXPECT_EQ(m_controller->state().selection()->head.offset, 5) << "a tap moves no caret";

    // The help event is sent directly, which saves waiting for the hover delay. The second one, 20
    // px left of the chip, falls on "See " and has to take the tooltip away; Qt hides it after a
    // short delay, hence the wait.
    QHelpEvent help(QEvent::ToolTip, middle, m_view->viewport()->mapToGlobal(middle));
    QApplication::sendEvent(m_view->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "note: Plan");
    const QPoint plain(before.left() - 20, before.center().y());
    QHelpEvent away(QEvent::ToolTip, plain, m_view->viewport()->mapToGlobal(plain));
    QApplication::sendEvent(m_view->viewport(), &away);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000)) << "the text around the chip has none";
}

// One document is carried through copy, paste, undo and three forms of cut, so the steps depend on
// each other's order. The copied range joins its blocks with a newline and takes just the selected
// ends of the first and last: "lo" and "Th".
TEST_F(BlockEditor, PlainTextCopyCutAndPaste)
{
    const Json mentioned = Json{{"type", "paragraph"},
                                {"data", Json{{"delta", Json::array({Json{{"insert", "ask "}}, mentionRun("p1", "person", "Ann"),
                                                                      Json{{"insert", " today"}}})}}}};
    open(pageOf(Json::array({block("paragraph", "Hello"), mentioned, block("heading", "Three", Json{{"level", 2}})})));
    QClipboard *clipboard = QGuiApplication::clipboard();
    m_controller->setSelection(editor::document::Selection{{{0}, 3}, {{2}, 2}});
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "lo\nask @Ann today\nTh") << "a mention copies as its name";

    const std::string whole = stored();
    // Mixes both line endings; neither may leave a stray character in a block. Pasted at offset 2
    // of "Hello", the three lines give "He" + "one", "two" and "three" + "llo", so three blocks
    // become five. The caret ends after the pasted "three", before the rest of the old block.
    clipboard->setText(QStringLiteral("one\r\ntwo\nthree"));
    caretAt({0}, 2);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 5u);
    EXPECT_EQ(textOf(0), "Heone");
    EXPECT_EQ(textOf(1), "two");
    EXPECT_EQ(textOf(2), "threello") << "the rest of the block follows the last line";
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{{2}, 5}));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), whole) << "a paste is one undo";

    // A selection cuts just its own text, leaving "H" and "o" joined. The cuts further down are
    // made with no selection and take whole blocks.
    m_controller->setSelection(editor::document::Selection{{{0}, 1}, {{0}, 4}});
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "ell");
    EXPECT_EQ(textOf(0), "Ho");

    // A caret cuts its whole block and goes to the end of the one before.
    caretAt({2}, 1);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "Three");
    ASSERT_EQ(m_controller->state().document().page().children.size(), 2u);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{{1}, textOf(1).size()}));
    // The first of these cuts removes "Ho", and there is no block before it for the caret to go
    // to. The second takes the last block left, which has to be replaced by an empty paragraph.
    caretAt({0}, 0);
    key(Qt::Key_X, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(m_controller->state().document().page().children.size(), 1u) << "one empty paragraph stays";
    EXPECT_EQ(top(0).type, "paragraph");
    EXPECT_EQ(textOf(0), "");
}

// The clipboard is filled with a word not found in the note, so a paste that got through would
// show in the text. The selection covers "Fixed" throughout and gives the cut and the copy
// something to act on.
TEST_F(BlockEditor, AReadOnlyEditorCopiesButNeverCutsOrPastes)
{
    m_readOnly = true;
    open(pageOf(Json::array({block("paragraph", "Fixed words")})));
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    m_controller->setSelection(editor::document::Selection{{{0}, 0}, {{0}, 5}});
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(textOf(0), "Fixed words");
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Fixed");
}

// A 2 × 2 table between two paragraphs, its cells stored column by column: "A" "B" over "C" "D".
QString tablePage()
{
    Json cells = Json::array();
    const char *texts[2][2] = {{"A", "B"}, {"C", "D"}};
    // Columns are the outer loop while the texts are indexed by row first, so the cells are stored
    // as A, C, B, D. Reading order and stored order differ, which lets the tests catch code that
    // walks the stored list where it should go along a row.
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r)
            cells.push_back(Json{{"type", "table/cell"}, {"data", Json{{"colPosition", c}, {"rowPosition", r}}},
                                 {"children", Json::array({block("paragraph", texts[r][c])})}});
    return pageOf(Json::array({block("paragraph", "before"),
                               Json{{"type", "table"}, {"data", Json{{"rowsLen", 2}, {"colsLen", 2}}}, {"children", cells}},
                               block("paragraph", "after")}));
}

// Adds cell addressing for the page made by tablePage(). The table is the page's block 1 and each
// cell holds one paragraph, so cell (1, 1) is at {1, 1 * 2 + 1, 0} = {1, 3, 0}. The factor 2 is
// the number of rows at the start. The four first cells keep these paths after a row is added,
// because the new cells go behind them in storage.
class BlockEditorTable : public BlockEditor {
protected:
    // Cell (row, column)'s paragraph; cells are stored column by column.
    static std::vector<int> cell(int row, int column) { return {1, column * 2 + row, 0}; }
    // Returns an empty string for an empty cell and also for a path that leads nowhere, so the
    // tests check the number of cells separately where a lost one matters.
    QString cellText(int row, int column) const
    {
        const auto *node = m_controller->state().document().nodeAt(cell(row, column));
        return node && node->delta ? node->delta->plainText() : QString();
    }
    // Measures by moving: the controller's caret really goes into the cell and stays there. A test
    // that measures several cells ends with the caret in the last of them.
    QRect caretIn(int row, int column, qsizetype offset = 0)
    {
        caretAt(cell(row, column), offset);
        return m_view->caretRect();
    }
    const Json &tableData() const { return top(1).data; }
};

// Follows one caret through the table by mouse, typing, Tab and arrows. Later steps build on
// earlier edits: cell (1, 1) holds "Dx" and a line break from the start on, which makes it two
// lines high and gives it the end offset 3 used below.
TEST_F(BlockEditorTable, TheCaretGoesIntoCellsAndTabMovesBetweenThem)
{
    open(tablePage());
    const QRect d = caretIn(1, 1, 1);
    // Measuring put the caret into the cell already. Moving it out first makes the click
    // responsible for bringing it back.
    caretAt({0}, 0);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, d.center() + QPoint(2, 0));
    ASSERT_EQ(m_controller->state().selection()->head, (editor::document::Position{cell(1, 1), 1}));
    QTest::keyClicks(m_view.get(), "x");
    EXPECT_EQ(cellText(1, 1), "Dx");
    key(Qt::Key_Return);
    EXPECT_EQ(cellText(1, 1), "Dx\n") << "Enter breaks the cell's line";
    EXPECT_EQ(top(1).children.size(), 4u);

    // Tab goes from stored cell 0 to stored cell 2, then to cell 1: the order of reading, not of
    // storage. Landing in a cell selects its text, from anchor 0 to head 1 for "B", so typing
    // would replace it.
    caretAt(cell(0, 0), 1);
    key(Qt::Key_Tab);
    const auto &tabbed = *m_controller->state().selection();
    EXPECT_EQ(tabbed.head.path, cell(0, 1)) << "Tab goes along the row";
    EXPECT_EQ(tabbed.head.offset, 1);
    EXPECT_EQ(tabbed.anchor.offset, 0) << "with the cell's text selected";
    key(Qt::Key_Tab);
    EXPECT_EQ(m_controller->state().selection()->head.path, cell(1, 0)) << "then on to the next row";
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_controller->state().selection()->head.path, cell(0, 1));
    EXPECT_EQ(top(1).type, "table") << "nothing nests";

    caretAt(cell(0, 1), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(m_controller->state().selection()->head.path, cell(1, 1));
    // The cell's second line is empty but still counts as a line, so it takes one more Down before
    // the caret leaves the table.
    key(Qt::Key_Down);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{cell(1, 1), 3}))
        << "down the cell's own lines first";
    key(Qt::Key_Down);
    EXPECT_EQ(m_controller->state().selection()->head.path, (std::vector<int>{2})) << "out below the table";
    // Backspace at the start of the first cell neither deletes nor moves the caret. Left then
    // steps out to the end of "before", offset 6.
    caretAt(cell(0, 0), 0);
    key(Qt::Key_Backspace);
    key(Qt::Key_Left);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{{0}, 6}));
    EXPECT_EQ(cellText(0, 0), "A") << "Backspace at a cell's start deletes nothing";

    // From beside the table the caret goes into its cells; Backspace after it deletes nothing.
    key(Qt::Key_Right);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{cell(0, 0), 0}));
    // For a paragraph right after a table there is no text block to merge with. The caret goes to
    // the end of the last cell, and both the paragraph and the table stay.
    caretAt({2}, 0);
    key(Qt::Key_Backspace);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{cell(1, 1), 3}));
    EXPECT_EQ(top(1).type, "table");
    caretAt({2}, 0);
    key(Qt::Key_Up);
    EXPECT_EQ(m_controller->state().selection()->head.path, cell(1, 1));
    // A line break in pasted text makes a new block elsewhere, but in a cell it stays inside the
    // one paragraph.
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    caretAt(cell(0, 0), 1);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cellText(0, 0), "Aone\ntwo") << "pasted lines stay in the cell";
    EXPECT_EQ(top(1).children.at(0)->children.size(), 1u);
}

// The buttons and borders have no accessors, so their places are worked out from the carets in
// three cells. Each caret stands 8 px inside its cell, which gives the grid's left edge, and two
// carets in one row give the width of a column.
TEST_F(BlockEditorTable, TheButtonsAddARowAndAColumnAndBordersResize)
{
    open(tablePage(), {900, 600});
    const QRect a = caretIn(0, 0);
    const QRect b = caretIn(0, 1);
    const QRect c = caretIn(1, 0);
    const int columnWidth = b.left() - a.left();
    // Subtracts the text's inset within the cell; the last check of this test adds the same 8
    // again. The top and bottom are estimates, 20 px from the middle of a line of text.
    const int gridLeft = a.left() - 8;
    const int gridTop = a.center().y() - 20;
    const int gridBottom = c.center().y() + 20;
    // The buttons show while the caret is in the table.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(gridLeft + columnWidth, gridBottom + 14));
    EXPECT_EQ(tableData().at("rowsLen").get<int>(), 3);
    ASSERT_EQ(top(1).children.size(), 6u);
    EXPECT_EQ(m_controller->state().selection()->head.path, (std::vector<int>{1, 4, 0})) << "the caret in the new row";
    // The caret goes back to a known cell, and the repaint draws the table at its new height
    // before the button for a column is clicked, 14 px right of the grid.
    caretAt(cell(0, 0), 0);
    m_view->viewport()->repaint();
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, QPoint(gridLeft + 2 * columnWidth + 14, gridTop + 60));
    EXPECT_EQ(tableData().at("colsLen").get<int>(), 3);
    EXPECT_EQ(top(1).children.size(), 9u);
    // Two undos for two clicks: adding a row or a column is one step, with its cells and its count
    // together.
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tableData().at("rowsLen").get<int>(), 2);
    EXPECT_EQ(tableData().at("colsLen").get<int>(), 2);

    // A border dragged far to the left stops at the 40 px minimum; the other column keeps its width.
    const QPoint border(gridLeft + columnWidth, gridTop + 10);
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, border);
    // Much further than the column is wide, so without the minimum the width would turn negative.
    // The width is stored on each cell, and the loop below checks both cells of a column, allowing
    // 1 px for rounding.
    QTest::mouseMove(m_view->viewport(), border - QPoint(300, 0));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, border - QPoint(300, 0));
    for (const auto &cellNode : top(1).children) {
        const int column = cellNode->data.at("colPosition").get<int>();
        EXPECT_NEAR(cellNode->data.at("width").get<double>(), column == 0 ? 40 : columnWidth, 1);
    }
    EXPECT_EQ(caretIn(0, 1).left(), gridLeft + 40 + 8);
}

// A range delete between plain blocks merges them, which would tear holes in the grid if it did
// the same to cells. Here the cells in the range lose their text and keep their places.
TEST_F(BlockEditorTable, ARangeIntoOrAcrossCellsKeepsTheTable)
{
    open(tablePage());
    const std::string whole = stored();
    // From the middle of "before" to the end of "B". The text ahead of the range, "bef", stays in
    // its own paragraph and does not merge with the cell where the range ends.
    m_controller->setSelection(editor::document::Selection{{{0}, 3}, {cell(0, 1), 1}});
    key(Qt::Key_Delete);
    ASSERT_EQ(top(1).type, "table");
    EXPECT_EQ(top(1).children.size(), 4u) << "every cell keeps its place";
    EXPECT_EQ(textOf(0), "bef");
    EXPECT_EQ(cellText(0, 0), "");
    EXPECT_EQ(cellText(0, 1), "") << "up to the range's end";
    EXPECT_EQ(cellText(1, 1), "D");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stored(), whole);

    // Now both ends lie in cells. The typed letter replaces the range and lands in the cell where
    // it began, while the paragraph after the table is untouched.
    m_controller->setSelection(editor::document::Selection{{cell(0, 0), 0}, {cell(1, 1), 1}});
    QTest::keyClicks(m_view.get(), "z");
    EXPECT_EQ(top(1).children.size(), 4u);
    EXPECT_EQ(cellText(0, 0), "z");
    EXPECT_EQ(cellText(1, 1), "");
    EXPECT_EQ(textOf(2), "after");
}

// Short lines of equal text, one to a block, for the tests that need a note longer than the
// screen.
Json manyParagraphs(int count)
{
    Json blocks = Json::array();
    for (int i = 0; i < count; ++i)
        blocks.push_back(block("paragraph", "A line of the note"));
    return blocks;
}

// Reads the scroll bar right after the call: an animated reveal has barely moved by then, whereas
// a jump would be far past 100. The repaint inside the wait brings the visible range up to date as
// the scroll goes on.
TEST_F(BlockEditor, RevealingABlockScrollsOverTheMotionOrJumpsWhenMotionIsReduced)
{
    open(pageOf(manyParagraphs(300)), {600, 400});
    QScrollBar *bar = m_view->verticalScrollBar();
    m_view->revealBlock(3);
    EXPECT_EQ(bar->value(), 0) << "a block in sight stays where it is";
    m_view->revealBlock(200);
    EXPECT_LT(bar->value(), 100) << "the scroll has only begun";
    ASSERT_TRUE(QTest::qWaitFor([&] {
        m_view->viewport()->repaint();
        return m_view->visibleRange().first <= 200 && 200 <= m_view->visibleRange().second;
    }, 2000));
    {
        // Reduced motion holds for the life of this object, so the braces limit it to the second
        // half. The block revealed from far away is then the first one visible.
        const toolkit::motion::ReducedMotionScope reduced(true);
        m_view->revealBlock(20);
        m_view->viewport()->repaint();
        EXPECT_EQ(m_view->visibleRange().first, 20) << "at once";
    }
}

// Checks each animated value twice: right after the change, when it must still be on its way, and
// again once it has settled. The second half repeats this under reduced motion, where the first
// reading must already be the final one.
TEST_F(BlockEditor, CompactHeightAndFadesAnimateAndTheCaretBlinksUnlessMotionIsReduced)
{
    open(pageOf(manyParagraphs(40)), {500, 192}, EditorMode::compact);
    EXPECT_EQ(m_view->sizeHint().height(), 192);
    // The pair holds the fade at the top first and the one at the bottom second. A note opened at
    // its start has text hidden below and none above.
    EXPECT_EQ(m_view->fadeOpacities().first, 0) << "nothing lies above";
    EXPECT_LT(m_view->fadeOpacities().second, 1) << "the bottom fade is coming in";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->fadeOpacities().second == 1; }, 1000));
    m_view->setCompactHeight(300);
    EXPECT_LT(m_view->sizeHint().height(), 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_view->sizeHint().height() == 300; }, 1000));
    // The platform may turn blinking off by a flash time of 0, so the expectation follows its
    // setting instead of assuming a blinking caret.
    EXPECT_EQ(m_view->caretBlinks(), QGuiApplication::styleHints()->cursorFlashTime() > 0);

    const toolkit::motion::ReducedMotionScope reduced(true);
    m_view->setCompactHeight(192);
    EXPECT_EQ(m_view->sizeHint().height(), 192) << "at once";
    // At the very end the two fades change places: text lies hidden above and none below, giving 1
    // and 0 with no time in between.
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
    m_view->viewport()->repaint();
    EXPECT_EQ(m_view->fadeOpacities(), std::pair(1.0, 0.0));
    key(Qt::Key_Right);
    EXPECT_FALSE(m_view->caretBlinks()) << "a steady caret";
}

// Screen readers see one flat text, so each offset has to be mapped to a block and a place in it.
// In "ab\ncd\nef" the line breaks count as characters: "c" is at 3, "d" at 4 and "e" at 6. Offset
// 1 in the nested block is therefore 7, and position 4 leads back to offset 1 of the second block.
TEST_F(BlockEditor, ScreenReadersReadTheCaretAndSelectionInTheBlocksText)
{
    open(pageOf(Json::array({block("paragraph", "ab"), block("bulleted_list", "cd", Json::object(),
                                                             Json::array({block("paragraph", "ef")}))})));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_view.get());
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), "ab\ncd\nef") << "a nested block on its own line";
    caretAt({1, 0}, 1);
    EXPECT_EQ(text->cursorPosition(), 7);
    text->setCursorPosition(4);
    EXPECT_EQ(m_controller->state().selection()->head, (editor::document::Position{{1}, 1}));
    text->setSelection(0, 1, 7);
    int start = 0;
    int end = 0;
    text->selection(0, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(1, 7));
    EXPECT_EQ(text->selectionCount(), 1);
    const QRect d = text->characterRect(4);
    ASSERT_FALSE(d.isEmpty());
    EXPECT_GT(text->characterRect(5).left(), d.left());
    // The point is a quarter of the width left of the middle of "d". It lies in the character's
    // left half, so rounding to the nearer edge also gives 4.
    EXPECT_EQ(text->offsetAtPoint(d.center() - QPoint(d.width() / 4, 0)), 4);
}

// Qt sends a ShortcutOverride before it looks for a matching shortcut. Accepting it claims the key
// for the focused widget, which then gets it as an ordinary key press. Undo, paste and selection
// keys must be claimed, while Ctrl+K has to be left to the window.
TEST_F(BlockEditor, TheEditorsKeysAreNotTakenByTheWindowsShortcuts)
{
    open(pageOf(Json::array({block("paragraph", "Text")})));
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool kept;
    };
    for (const Row row : {Row{Qt::Key_Z, Qt::ControlModifier, true}, Row{Qt::Key_V, Qt::ControlModifier, true},
                          Row{Qt::Key_Left, Qt::ShiftModifier, true}, Row{Qt::Key_K, Qt::ControlModifier, false}}) {
        QKeyEvent override(QEvent::ShortcutOverride, row.key, row.modifiers);
        // A new event starts out accepted, so without this line even a key the view had not
        // touched would count as claimed.
        override.ignore();
        QApplication::sendEvent(m_view.get(), &override);
        EXPECT_EQ(override.isAccepted(), row.kept) << QKeySequence(QKeyCombination(row.modifiers, row.key)).toString().toStdString();
    }
}

// Looks at real pixels, since a block can be laid out properly and still not be painted.
TEST_F(BlockEditor, EveryLineOnScreenIsDrawnAfterAWholeOrATypedRepaint)
{
    open(pageOf(manyParagraphs(30)), {600, 500});
    // Walks along the middle of the block's line and compares each pixel with the background near
    // the left edge. It starts 3 px right of the caret so that the caret itself is not taken for
    // text. The caret is moved to the block as a side effect.
    const auto inked = [&](int block) {
        caretAt({block}, 0);
        const QRect at = m_view->caretRect();
        const QImage shot = m_view->viewport()->grab().toImage();
        const QRgb background = shot.pixel(2, at.center().y());
        for (int x = at.left() + 3; x < at.left() + 120 && x < shot.width(); ++x)
            if (shot.pixel(x, at.center().y()) != background)
                return true;
        return false;
    };
    // One block before the last visible one, which may be cut off by the lower edge.
    const int last = m_view->visibleRange().second - 1;
    EXPECT_TRUE(inked(1));
    EXPECT_TRUE(inked(last)) << "a line far down the screen";
    caretAt({last}, 4);
    QTest::keyClicks(m_view.get(), "x");
    EXPECT_TRUE(inked(last)) << "after the keystroke's own repaint";
}

} // namespace
} // namespace editor_test
