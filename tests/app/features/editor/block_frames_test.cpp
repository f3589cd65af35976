// The editor's own blocks on a real view, offscreen, driven by the mouse and keys: the callout
// picker, the code label field and its copy button, the item card's label, example and dialog,
// and the table of contents. Every attribute change is one transaction that undo takes back.

#include "app/components/controls/ui/choice_tiles.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/editor_overlays/ui/code_block_frame.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_drag.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/editor/ui/editor_slash_menu.h"
#include "app/components/editor_overlays/ui/slash_menu_panel.h"
#include "tests/app/features/editor/editor_test_blocks.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::BlockEditorView;
using editor::BlockPart;
using editor::UnifiedEditorController;
using editor::document::Json;
using editor::document::Node;

// Fixture for driving one editor view in a real window. A test calls open, acts through the mouse,
// the keys or the controller, and then reads the document back through the controller. The
// controller, window and view belong to the latest open, so pointers taken from an earlier one are
// stale after it.
class BlockFrames : public testing::Test {
protected:
    // May be called several times in one test, as the table-driven tests do for each row; every
    // call replaces the controller, the window and the view. The ASSERT inside leaves only this
    // helper, not the test that called it.
    void open(Json children, bool readOnly = false, QSize size = {900, 800},
              editor::EditorMode mode = editor::EditorMode::full)
    {
        m_controller = std::make_shared<UnifiedEditorController>(std::nullopt, storedPageOf(std::move(children)));
        BlockEditorView::Options options;
        options.pagePadding = QMarginsF(24, 16, 24, 16);
        options.readOnly = readOnly;
        options.mode = mode;
        options.container = &m_container;
        // Assigning the new window destroys the previous one together with the view parented to
        // it. Until the view is made again two lines down, m_view still points at the old one.
        m_window = std::make_unique<QWidget>();
        m_window->resize(size);
        m_view = new BlockEditorView(m_controller, options, m_window.get());
        m_view->setGeometry(QRect(QPoint(0, 0), size));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // A widget gets keyboard focus only in the active window, and the tests check hasFocus and
        // send keys that rely on it, so activation comes before setFocus.
        QApplication::setActiveWindow(m_window.get());
        m_view->setFocus();
        // Paints at once instead of waiting for the event loop, so the tests start from a view
        // that has already drawn its blocks.
        m_view->viewport()->repaint();
        testing_support::processEvents();
    }
    // The window goes first, and the events its destruction queued run while the controller and
    // the container still exist.
    void TearDown() override
    {
        m_window.reset();
        testing_support::processEvents();
    }
    // Looks the block up in the current document on each call. Call it again after an edit instead
    // of keeping the reference. An index out of range throws from at(), and so does a negative
    // one, because the cast turns it into a huge number.
    const Node &top(int i) const { return *m_controller->state().document().page().children.at(std::size_t(i)); }
    editor::BlockTools &tools() const { return m_view->blockTools(); }
    // The part's rectangle in the viewport; empty when the block does not offer it.
    QRect partRect(int top, BlockPart part) const
    {
        // A block without a box gives an empty rectangle, the same answer as a block that lacks
        // the part, so tests can check "not offered" with isEmpty alone.
        const auto box = m_view->blockBox({top});
        if (!box)
            return {};
        const Node &node = this->top(top);
        // The frame's parts come back relative to the block's own box, hence the translation into
        // viewport coordinates. The first hit wins: for a part that occurs many times, such as
        // tocRow, this is the first row. Rounding goes outwards to whole pixels.
        for (const auto &hit : editor::blockFrameParts(node, *box, tools().frameInputs(node)))
            if (hit.part == part)
                return hit.rect.translated(box->topLeft()).toAlignedRect();
        return {};
    }
    void clickPart(int top, BlockPart part)
    {
        // The rectangle is computed afresh for each click, because an edit before it may have
        // moved or resized the block. An empty one fails here rather than sending a click to a
        // meaningless point.
        const QRect rect = partRect(top, part);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, rect.center());
        testing_support::processEvents();
    }
    // The topmost surface on the view's overlay stack, or null when there is no stack. Tests use
    // it both to ask whether a picker or dialog is open and to reach into it.
    overlay::Surface *openSurface() const
    {
        auto *stack = overlay::OverlayStack::existing(m_view);
        return stack ? stack->top() : nullptr;
    }
    // Finds a control in the open surface by its accessible name, so the tests rely on that name
    // rather than on the layout. Null when nothing is open or no name matches exactly.
    interaction::Pressable *pressableNamed(const QString &name) const
    {
        auto *surface = openSurface();
        if (!surface)
            return nullptr;
        for (auto *each : surface->findChildren<interaction::Pressable *>())
            if (each->accessibleName() == name)
                return each;
        return nullptr;
    }
    std::string data(int i) const { return top(i).data.dump(); }

    // Declared first and so destroyed last: the view's options hold a plain pointer to it, and it
    // must outlive the window and the view.
    toolkit::state::Container m_container;
    // Holds reduced motion for the whole test. Checks made right after an action, such as the
    // handle's full opacity or the jump from a contents row, count on nothing being animated.
    const toolkit::motion::ReducedMotionScope m_settled{true};
    std::shared_ptr<UnifiedEditorController> m_controller;
    std::unique_ptr<QWidget> m_window;
    // Not owned here; the window is its parent and deletes it.
    BlockEditorView *m_view = nullptr;
};

// An emoji choice writes only the icon and a type chip only the type. The first callout must not
// gain a calloutType, and the second must keep its stored emoji when its type changes.
TEST_F(BlockFrames, TheCalloutPickerWritesTheChangedKeysOnly)
{
    open(Json::array({storedBlock("callout", "Aside", Json{{"icon", "💡"}}),
                      storedBlock("callout", "Typed", Json{{"icon", "🔥"}, {"calloutType", "tip"}})}));
    // The whole page as stored text, compared again after the undos, so that a stray key left
    // anywhere in the page would show up.
    const std::string before = m_controller->state().document().toStoredText();

    clickPart(0, BlockPart::calloutIcon);
    ASSERT_TRUE(openSurface());
    auto *fire = pressableNamed(QStringLiteral("🔥"));
    ASSERT_TRUE(fire);
    fire->activate();
    testing_support::processEvents();
    EXPECT_EQ(top(0).data["icon"], "🔥");
    EXPECT_FALSE(top(0).data.contains("calloutType"));

    // The typed header opens it too; a chip keeps the stored emoji.
    clickPart(1, BlockPart::calloutHeader);
    auto *info = pressableNamed(QStringLiteral("Info"));
    ASSERT_TRUE(info);
    info->activate();
    testing_support::processEvents();
    EXPECT_EQ(top(1).data["calloutType"], "info");
    EXPECT_EQ(top(1).data["icon"], "🔥");
    EXPECT_EQ(top(0).delta->plainText(), "Aside") << "the text is untouched";

    // Two choices were made, so exactly two undos are needed: the first brings back the "tip"
    // type, the second the 💡 icon.
    EXPECT_TRUE(m_controller->undo());
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(m_controller->state().document().toStoredText(), before);
}

TEST_F(BlockFrames, ATypedCalloutIsAnnouncedAsOneElementNamedByItsType)
{
    open(Json::array({storedBlock("callout", "Mind the gap", Json{{"calloutType", "tip"}}),
                      storedBlock("callout", "Aside", Json{{"icon", "💡"}}), storedBlock("paragraph", "after")}));
    QAccessibleInterface *editor = QAccessible::queryAccessibleInterface(m_view);
    ASSERT_TRUE(editor);
    // Collects the editor's Note children afresh on each call, so the same lambda shows the state
    // before and after an edit.
    const auto notes = [&] {
        std::vector<QAccessibleInterface *> out;
        for (int i = 0; i < editor->childCount(); ++i)
            if (QAccessibleInterface *child = editor->child(i); child && child->role() == QAccessible::Note)
                out.push_back(child);
        return out;
    };
    auto found = notes();
    ASSERT_EQ(found.size(), 1u) << "a plain callout is read as the editor's text";
    QAccessibleInterface *tip = found.front();
    EXPECT_EQ(tip->text(QAccessible::Name), "Tip");
    EXPECT_EQ(tip->text(QAccessible::Value), "Mind the gap");
    EXPECT_EQ(tip->parent(), editor);
    // The index and the child must agree in both directions, since a screen reader moves between
    // siblings by index.
    EXPECT_EQ(editor->child(editor->indexOfChild(tip)), tip);
    const QRect box = m_view->blockBox({0})->toAlignedRect();
    // Accessibility rectangles are in screen coordinates, while blockBox is in the viewport's, so
    // the expected rectangle is mapped before comparing.
    EXPECT_EQ(tip->rect(), QRect(m_view->viewport()->mapToGlobal(box.topLeft()), box.size()));

    // A new type renames the same element; a callout whose type is taken off is no element.
    editor::document::Transaction retype;
    retype.add(editor::document::Operation::updateData({0}, Json{{"calloutType", "note"}}));
    m_view->applyToolEdit(std::move(retype));
    // Compares the interface pointers, not just their number: the type change must keep the same
    // element, so a client holding it sees a new name rather than a removal and an addition.
    EXPECT_EQ(notes(), found);
    EXPECT_EQ(tip->text(QAccessible::Name), "Note");
    editor::document::Transaction plain;
    // A null value takes the key out of the block's data, which turns the callout back into a
    // plain one.
    plain.add(editor::document::Operation::updateData({0}, Json{{"calloutType", nullptr}}));
    m_view->applyToolEdit(std::move(plain));
    EXPECT_TRUE(notes().empty());
    // The old pointer is used on purpose after its element is gone. A client may still hold it, so
    // it has to answer that it is no longer valid.
    EXPECT_FALSE(tip->isValid());
}

TEST_F(BlockFrames, ANameThatIsNoTypeIsAPlainCalloutAndReadOnlyOffersNoPicker)
{
    // The stored type is "Tip" with a capital, while the known name is "tip"; the two must not be
    // treated as equal.
    open(Json::array({storedBlock("callout", "A", Json{{"calloutType", "Tip"}})}), true);
    EXPECT_FALSE(editor::calloutTypeOf(top(0).data)) << "matched letter for letter";
    EXPECT_TRUE(partRect(0, BlockPart::calloutIcon).isEmpty());
    // partRect is empty for this block, so the click goes to a fixed offset inside the box, 28 px
    // from its top left corner, to show that pressing there opens nothing.
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->blockBox({0})->topLeft().toPoint() + QPoint(28, 28));
    testing_support::processEvents();
    EXPECT_FALSE(openSurface());
}

TEST_F(BlockFrames, TheCodeLabelCommitsOnceOnEnterOrFocusLossAndAnEmptyOneIsNull)
{
    open(Json::array({storedBlock("code", "int x;"), storedBlock("paragraph", "after")}));
    // The depth is taken after opening, so the later checks count only the commits made by the
    // label field.
    const std::size_t depth = m_controller->state().undoDepth();
    clickPart(0, BlockPart::codeLabel);
    QLineEdit *field = tools().labelEditor().field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "main.cpp");
    // Enter commits and closes the field, and closing it takes the focus away, which is a commit
    // trigger of its own. The depth check below shows that the second trigger adds no transaction.
    QTest::keyClick(field, Qt::Key_Return);
    testing_support::processEvents();
    EXPECT_FALSE(tools().labelEditor().isEditing());
    EXPECT_EQ(top(0).data["label"], "main.cpp");
    EXPECT_EQ(m_controller->state().undoDepth(), depth + 1) << "Enter and the focus loss after it commit once";

    clickPart(0, BlockPart::codeLabel);
    // Fetched again after the second click; the pointer from the first edit must not be used once
    // that edit has ended.
    field = tools().labelEditor().field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "main.cpp");
    EXPECT_TRUE(field->hasFocus());
    field->clear();
    // Moving the focus to the view is the only commit trigger in this half; no Enter is sent.
    m_view->setFocus();
    testing_support::processEvents();
    EXPECT_FALSE(top(0).data.contains("label")) << "focus loss commits; empty writes null, which clears the key";
    EXPECT_EQ(m_controller->state().undoDepth(), depth + 2);
    // Clearing the label was a step of its own, so one undo brings back "main.cpp" and not the
    // state before any label existed.
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(top(0).data["label"], "main.cpp");
}

TEST_F(BlockFrames, AReadOnlyCodeBlockShowsItsHeaderOnlyWithALabelOrLanguage)
{
    struct Row {
        Json data;
        bool header;
    };
    const Row rows[] = {
        {Json::object(), false},
        {Json{{"language", "rust"}}, true},
        {Json{{"label", "build"}}, true},
    };
    // Each row opens a new read-only editor, so no state carries over from the row before.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.data.dump());
        open(Json::array({storedBlock("code", "x", row.data)}), true);
        // The second argument says whether the block is editable, so false matches the read-only
        // view opened above.
        const auto insets = editor::frameTextInsets(top(0), false);
        ASSERT_TRUE(insets);
        // A top inset above 16 is taken as room for the header. The copy button must come and go
        // with that room, so both are compared with the same flag.
        EXPECT_EQ(insets->top() > 16, row.header);
        EXPECT_EQ(!partRect(0, BlockPart::codeCopy).isEmpty(), row.header);
        EXPECT_TRUE(partRect(0, BlockPart::codeLabel).isEmpty()) << "no label editing while read-only";
    }
}

TEST_F(BlockFrames, CopyShowsCopiedForTwoSecondsAfterTheLastCopy)
{
    // Replaces the clock for the whole test, so the two seconds pass through advance and not by
    // waiting.
    toolkit::time::FakeTime time;
    open(Json::array({storedBlock("code", "fn main() {}"), storedBlock("code", "other")}));
    const auto &buttons = tools().copyButtons();
    ASSERT_EQ(buttons.size(), 2u) << "one hosted button per code block on screen";
    // Buttons are keyed by block id, not by position in the page.
    editor_overlays::CodeCopyButton *button = buttons.at(top(0).id);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    testing_support::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "fn main() {}");
    EXPECT_TRUE(button->isCopied());
    EXPECT_FALSE(tools().isCopied(top(1).id));
    time.advance(std::chrono::milliseconds(1500));
    QTest::mouseClick(button, Qt::LeftButton);
    // The second copy comes at 1500 ms, so this is 3000 ms on the clock but only 1500 ms after
    // that copy. Counting from the first copy would have reset the button at 2000 ms.
    time.advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(button->isCopied()) << "counted from the last copy";
    // Now 2100 ms have passed since the last copy, just over the two seconds, and both the button
    // and the tools' own record must be reset.
    time.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(button->isCopied());
    EXPECT_FALSE(tools().isCopied(top(0).id));
}

// Both fields are emptied and committed with Enter, yet they end differently: the label falls back
// to the stored text "Label", while the example loses its key.
TEST_F(BlockFrames, TheCardLabelAndExampleCommitTheirOwnRules)
{
    open(Json::array({storedBlock("item_card", "Description", Json{{"example", "e.g. this"}})}));
    // Opening the card must not write the default label. The word first reaches the document with
    // the commit below.
    EXPECT_FALSE(top(0).data.contains("label"));
    clickPart(0, BlockPart::cardLabel);
    QLineEdit *field = tools().labelEditor().field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Label") << "an absent label edits as \"Label\"";
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    testing_support::processEvents();
    EXPECT_EQ(top(0).data["label"], "Label") << "an emptied label stores \"Label\"";

    clickPart(0, BlockPart::cardExample);
    field = tools().labelEditor().field();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "e.g. this");
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    testing_support::processEvents();
    EXPECT_FALSE(top(0).data.contains("example"));
    // The part must keep its rectangle after the key is gone, otherwise there would be nothing
    // left to click to add an example again.
    EXPECT_FALSE(partRect(0, BlockPart::cardExample).isEmpty()) << "\"Add example\" while editable";
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(top(0).data["example"], "e.g. this");
}

TEST_F(BlockFrames, ACardsDescriptionIsDrawnInTheMutedInk)
{
    // Eight wide capitals give strokes thick enough to hold pixels of the full ink colour, and the
    // same text in both blocks makes the two readings comparable.
    open(Json::array({storedBlock("paragraph", "MMMMMMMM"), storedBlock("item_card", "MMMMMMMM", Json{{"label", "Card"}})}));
    const QImage frame = m_view->viewport()->grab().toImage();
    // The darkest pixel of a block's text: antialiasing only ever lightens the ink.
    const auto darkest = [&](int top) {
        const editor::document::Position start{{top}, 0};
        // The union of the caret rectangles before the first and after the eighth letter spans the
        // whole text. Position 8 therefore has to match the length of the test strings.
        const QRect line = m_view->positionRect(start).united(m_view->positionRect({{top}, 8}));
        int lightness = 255;
        for (int y = line.top(); y <= line.bottom(); ++y)
            for (int x = line.left(); x <= line.right(); ++x)
                lightness = std::min(lightness, frame.pixelColor(x * frame.devicePixelRatio(), y * frame.devicePixelRatio()).lightness());
        return lightness;
    };
    const theme::AppColors colors = theme::appColorsOf(m_view);
    EXPECT_LE(darkest(0), colors.text.lightness() + 12) << "a paragraph in the editor's ink";
    // The description is bounded on both sides: no more than 12 levels darker than the muted ink,
    // which rules out the darker paragraph ink, and no more than 24 lighter, which allows for
    // antialiasing.
    EXPECT_GE(darkest(1), colors.textMuted.lightness() - 12) << "the description never darker than the muted ink";
    EXPECT_LE(darkest(1), colors.textMuted.lightness() + 24);
}

TEST_F(BlockFrames, AReadOnlyCardHasNoSlotGapOrExampleRoom)
{
    struct Row {
        const char *name;
        Json data;
        bool readOnly;
        qreal left, bottom;
    };
    // Taken from the icon set itself, so the row stays valid when the set changes. The last row
    // uses code point 1 as one that is not in the set.
    const qreal icon = qreal(icons::selectableIcons().front().codePoint);
    // The icon slot accounts for 44 px on the left, 56 against 12. At the bottom, "Add example"
    // makes it 32 and a stored example 40 instead of 12. A read-only card gets the slot only with
    // a known icon and the extra bottom room only with an example.
    const Row rows[] = {
        {"read-only, no icon", Json::object(), true, 12, 12},
        {"editable, no icon: the empty slot and Add example", Json::object(), false, 56, 32},
        {"read-only with icon and example", Json{{"icon", icon}, {"example", "x"}}, true, 56, 40},
        {"an unknown code point is no icon", Json{{"icon", 1}}, true, 12, 12},
    };
    for (const Row &row : rows) {
        // The insets follow from the block's data and the editable flag alone, so this test parses
        // nodes and opens no view.
        const auto insets = editor::frameTextInsets(*Node::fromJson(storedBlock("item_card", "", row.data)), !row.readOnly);
        ASSERT_TRUE(insets) << row.name;
        EXPECT_EQ(insets->left(), row.left) << row.name;
        EXPECT_EQ(insets->bottom(), row.bottom) << row.name;
    }
}

TEST_F(BlockFrames, EachChoiceInTheCardDialogIsItsOwnTransaction)
{
    open(Json::array({storedBlock("item_card", "d", Json{{"label", "Card"}, {"color", 0xFF3E5766u}})}));
    const std::size_t depth = m_controller->state().undoDepth();
    clickPart(0, BlockPart::cardIcon);
    auto *surface = openSurface();
    ASSERT_TRUE(surface);
    const auto tiles = surface->findChildren<controls::IconChoiceTile *>();
    // The tiles are reached by index below, up to the third, so the count is checked first.
    ASSERT_GT(tiles.size(), 3);
    tiles[1]->activate();
    testing_support::processEvents();
    ASSERT_TRUE(top(0).data.contains("icon")) << data(0);
    EXPECT_EQ(top(0).data["icon"], qint64(*tiles[1]->icon()));
    EXPECT_EQ(top(0).data["color"], 0xFF3E5766u) << "the colour is kept";
    // The tiles are made again after a choice.
    const auto again = surface->findChildren<controls::IconChoiceTile *>();
    // Uses the list fetched after the first choice. This second icon adds an undo step of its own.
    again[2]->activate();
    testing_support::processEvents();
    const auto swatches = surface->findChildren<controls::ColorChoiceSwatch *>();
    ASSERT_GT(swatches.size(), 1);
    swatches[0]->activate(); // no colour
    testing_support::processEvents();
    EXPECT_FALSE(top(0).data.contains("color"));
    // Two icon choices and one colour choice make three steps; the dialog stayed open throughout
    // and merged none of them.
    EXPECT_EQ(m_controller->state().undoDepth(), depth + 3);
    EXPECT_TRUE(openSurface()) << "the dialog stays open";
}

TEST_F(BlockFrames, TheContentsRebuildOnlyWhenLevelsOrTextsChange)
{
    // The second heading has no text but still counts, which is why two entries are expected.
    open(Json::array({Json{{"type", "toc"}}, storedBlock("heading", "Intro", Json{{"level", 1}}),
                      storedBlock("paragraph", "Body"), storedBlock("heading", "", Json{{"level", 3}})}));
    ASSERT_EQ(tools().tocEntries().size(), 2u);
    // Only the difference from this baseline matters, so however many rebuilds opening needs does
    // not affect the test.
    const int rebuilds = tools().tocRebuilds();
    m_controller->setSelection(editor::document::Selection::caret({{2}, 4}));
    QTest::keyClicks(m_view, " more");
    EXPECT_EQ(tools().tocRebuilds(), rebuilds) << "typing outside headings";
    // Covers the five letters of "Intro", so Ctrl+B changes the heading's attributes but neither
    // its level nor its text.
    m_controller->setSelection(editor::document::Selection{{{1}, 0}, {{1}, 5}});
    QTest::keyClick(m_view, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(top(1).delta->toJson()[0]["attributes"]["bold"], true);
    EXPECT_EQ(tools().tocRebuilds(), rebuilds) << "formatting a heading";
    // The selection is collapsed to the end first; otherwise the "!" would replace the selected
    // word instead of following it.
    m_controller->setSelection(editor::document::Selection::caret({{1}, 5}));
    QTest::keyClicks(m_view, "!");
    EXPECT_EQ(tools().tocRebuilds(), rebuilds + 1);
    EXPECT_EQ(tools().tocEntries()[0].text, "Intro!");
}

TEST_F(BlockFrames, AContentsRowJumpsToAHeadingFarBelow)
{
    Json blocks = Json::array({Json{{"type", "toc"}}});
    // With the contents block at 0 and the fillers at 1 to 200, the heading lands at index 201,
    // the value expected for the last visible block.
    for (int i = 0; i < 200; ++i)
        blocks.push_back(storedBlock("paragraph", "filler line"));
    blocks.push_back(storedBlock("heading", "Far", Json{{"level", 2}}));
    open(blocks);
    ASSERT_EQ(tools().tocEntries().size(), 1u);
    EXPECT_EQ(m_view->verticalScrollBar()->value(), 0);
    // The caret sits in a block near the top that the jump scrolls away from, so a jump that moved
    // the caret would be noticed.
    m_controller->setSelection(editor::document::Selection::caret({{3}, 2}));
    clickPart(0, BlockPart::tocRow);
    // Draws the view at its new scroll position before the visible range is read.
    m_view->viewport()->repaint();
    const auto [first, last] = m_view->visibleRange();
    EXPECT_GT(first, 100) << "jumped at once, without motion";
    EXPECT_EQ(last, 201);
    EXPECT_EQ(m_controller->state().selection(), editor::document::Selection::caret({{3}, 2})) << "the caret stays";
}

TEST_F(BlockFrames, EmptyContentsShowTheHintOnlyWhileEditable)
{
    for (const bool readOnly : {false, true}) {
        open(Json::array({Json{{"type", "toc"}}, storedBlock("paragraph", "no headings")}), readOnly);
        // The missing height is read as -1, which equals neither 0 nor 52, so a block without a
        // fixed height fails in both modes.
        EXPECT_EQ(editor::frameBoxHeight(top(0), tools().frameInputs(top(0))).value_or(-1), readOnly ? 0 : 52);
    }
}

// ---- the slash menu on the view ----

// The panel is placed after the frame that follows the slash.
void settle()
{
    // One pass may queue work that only the next one runs, so a single pass is not enough to count
    // on the panel being there.
    for (int i = 0; i < 3; ++i)
        testing_support::processEvents();
}

QStringList shownNames(const editor_overlays::SlashMenuPanel &panel)
{
    // Flattens the groups in the order shown. The typing test relies on this order when it matches
    // the highlighted index to a name.
    QStringList out;
    for (const auto &group : panel.shownGroups())
        for (const auto &item : group.items)
            out.push_back(item.name);
    return out;
}

TEST_F(BlockFrames, TheSlashOpensThePanelOnlyAtACaretInATextBlockOfAFullEditor)
{
    struct Row {
        const char *name;
        Json block;
        editor::EditorMode mode;
        bool readOnly;
        bool opens;
    };
    const Row rows[] = {
        {"paragraph, full", storedBlock("paragraph", "ab"), editor::EditorMode::full, false, true},
        {"code", storedBlock("code", "ab"), editor::EditorMode::full, false, false},
        {"compact", storedBlock("paragraph", "ab"), editor::EditorMode::compact, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        open(Json::array({row.block}), row.readOnly, {900, 800}, row.mode);
        // The caret is at the end of "ab", so the typed slash gives "ab/" in all rows, whether or
        // not the menu opens.
        m_controller->setSelection(editor::document::Selection::caret({{0}, 2}));
        QTest::keyClicks(m_view, "/");
        settle();
        EXPECT_EQ(top(0).delta->plainText(), "ab/") << "the slash is typed either way";
        EXPECT_EQ(tools().slashMenu().state().isOpen(), row.opens);
        EXPECT_EQ(tools().slashMenu().panel() != nullptr, row.opens);
    }
}

TEST_F(BlockFrames, TypingFiltersArrowsWrapAndEnterRunsTheItemOnce)
{
    open(Json::array({storedBlock("paragraph", "")}));
    m_controller->setSelection(editor::document::Selection::caret({{0}, 0}));
    QTest::keyClicks(m_view, "/");
    settle();
    auto *panel = tools().slashMenu().panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(shownNames(*panel).size(), 18);
    EXPECT_EQ(panel->shownGroups().size(), 5);
    QTest::keyClicks(m_view, "list");
    EXPECT_EQ(shownNames(*panel), QStringList({"Bullet list", "Numbered list", "To-do list"}));
    // Three items are left and the first is highlighted. The first Up wraps from 0 to 2 and the
    // second goes to 1, "Numbered list", the item that Enter then runs.
    QTest::keyClick(m_view, Qt::Key_Up);
    QTest::keyClick(m_view, Qt::Key_Up);
    EXPECT_EQ(tools().slashMenu().state().highlighted(), 1);
    // A held Enter: the repeat is swallowed, the item runs once.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_view, &repeat);
    EXPECT_TRUE(tools().slashMenu().state().isOpen());
    EXPECT_EQ(m_controller->state().document().page().children.size(), 1u);
    // Measured after the swallowed repeat, so the growth checked below comes from the real Enter
    // alone.
    const std::size_t depth = m_controller->state().undoDepth();
    QTest::keyClick(m_view, Qt::Key_Return);
    testing_support::processEvents();
    EXPECT_FALSE(tools().slashMenu().state().isOpen());
    ASSERT_EQ(m_controller->state().document().page().children.size(), 1u) << "the empty line is replaced";
    EXPECT_EQ(top(0).type, "numbered_list");
    EXPECT_EQ(top(0).delta->plainText(), "");
    EXPECT_GT(m_controller->state().undoDepth(), depth);
}

TEST_F(BlockFrames, ThePanelFloatsOnTheOverlayStackLeavingFocusAndPointerToThePage)
{
    open(Json::array({storedBlock("paragraph", "a first paragraph of words"), storedBlock("paragraph", "second")}));
    // Offset 26 is the end of the first paragraph's text.
    m_controller->setSelection(editor::document::Selection::caret({{0}, 26}));
    QTest::keyClicks(m_view, "/");
    settle();
    auto *panel = tools().slashMenu().panel();
    ASSERT_TRUE(panel);
    auto *stack = overlay::OverlayStack::existing(m_view);
    ASSERT_TRUE(stack);
    EXPECT_EQ(panel->parentWidget(), stack);
    EXPECT_TRUE(stack->floatingPanels().contains(panel));
    EXPECT_TRUE(m_view->hasFocus()) << "the keys still go to the editor";
    QTest::keyClicks(m_view, "quo");
    EXPECT_TRUE(shownNames(*panel).contains("Quote")) << "typing filters as before";

    // The pointer: on the panel it lands in the panel, elsewhere on the page below the stack.
    const QPoint onPanel = stack->mapTo(m_window.get(), panel->geometry().center());
    // childAt returns the deepest widget at a point, so a hit on something inside the panel counts
    // as well as one on the panel itself.
    EXPECT_TRUE(panel->isAncestorOf(m_window->childAt(onPanel)) || m_window->childAt(onPanel) == panel);
    const QRect second = m_view->positionRect({{1}, 1});
    const QPoint onText = m_view->viewport()->mapTo(m_window.get(), second.center());
    ASSERT_FALSE(panel->geometry().contains(onText)) << "the fixture's second line lies clear of the panel";
    EXPECT_EQ(m_window->childAt(onText), m_view->viewport());
    // Sent to the native window and not to the viewport, so Qt itself picks the receiving widget.
    // That shows the overlay stack lets the click through to the page.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onText);
    testing_support::processEvents();
    EXPECT_FALSE(tools().slashMenu().state().isOpen());
    EXPECT_EQ(m_controller->state().selection()->head.path, (editor::document::Path{1})) << "the click reached the text";
    // The stack need not hide within the same event pass that closes the menu, so the test waits
    // for it.
    EXPECT_TRUE(testing_support::waitUntil([&] { return stack->isHidden(); })) << "an empty stack goes";
}

TEST_F(BlockFrames, NoMatchShowsTheEmptyStateAndASpaceClosesKeepingTheText)
{
    open(Json::array({storedBlock("paragraph", "")}));
    m_controller->setSelection(editor::document::Selection::caret({{0}, 0}));
    QTest::keyClicks(m_view, "/zzz");
    settle();
    auto *panel = tools().slashMenu().panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->showsEmptyText());
    // With no match left, the space ends the menu but is still typed, so the text keeps the slash,
    // the query and the space.
    QTest::keyClick(m_view, Qt::Key_Space);
    EXPECT_FALSE(tools().slashMenu().state().isOpen());
    EXPECT_EQ(top(0).delta->plainText(), "/zzz ");
}

TEST_F(BlockFrames, TheCaretLeftOfTheSlashOrEscapeCloses)
{
    open(Json::array({storedBlock("paragraph", "ab")}));
    m_controller->setSelection(editor::document::Selection::caret({{0}, 2}));
    QTest::keyClicks(m_view, "/h");
    settle();
    ASSERT_TRUE(tools().slashMenu().state().isOpen());
    // The text is now "ab/h" with the caret at 4. Two steps left put it at 2, directly before the
    // slash, where no query is left to follow.
    QTest::keyClick(m_view, Qt::Key_Left);
    QTest::keyClick(m_view, Qt::Key_Left);
    settle();
    EXPECT_FALSE(tools().slashMenu().state().isOpen()) << "the caret at the slash";
    // Back to the end of "ab/h", so the next slash starts a new menu; the one typed earlier stays
    // as plain text.
    m_controller->setSelection(editor::document::Selection::caret({{0}, 4}));
    QTest::keyClicks(m_view, "/");
    settle();
    ASSERT_TRUE(tools().slashMenu().state().isOpen());
    QTest::keyClick(m_view, Qt::Key_Escape);
    EXPECT_FALSE(tools().slashMenu().state().isOpen());
    EXPECT_FALSE(tools().slashMenu().panel());
}

TEST_F(BlockFrames, TheImageItemRunsTheHostsPickerAfterRemovingTheSlash)
{
    open(Json::array({storedBlock("paragraph", "")}));
    int picks = 0;
    // The counter is captured by reference and lives in the test's frame, so the picker has to
    // finish before the test ends; settle gives it time to run.
    tools().setImagePicker([&picks]() -> QCoro::Task<bool> {
        ++picks;
        co_return true;
    });
    m_controller->setSelection(editor::document::Selection::caret({{0}, 0}));
    QTest::keyClicks(m_view, "/photo");
    settle();
    QTest::keyClick(m_view, Qt::Key_Return);
    settle();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(top(0).delta->plainText(), "") << "the slash and the query are gone";

    // A failing picker is logged and nothing else happens.
    toolkit::log::Capture log;
    tools().setImagePicker([]() -> QCoro::Task<bool> {
        throw std::runtime_error("no chooser");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call itself instead of travelling through the returned task.
        co_return false;
    });
    // Runs the picker directly, without the menu, so the logged message can come only from the
    // failure.
    tools().pickImage();
    settle();
    EXPECT_TRUE(log.contains(QStringLiteral("EditorSlashMenu: image pick/upload failed: no chooser")));
}

TEST_F(BlockFrames, ThePanelOpensAboveTheCaretWhenLessThan346PxRemain)
{
    const QSize window(900, 800);
    const QRect high(100, 100, 2, 20);
    // The caret ends at y = 120, so 680 px remain, more than the 346 that a 340 px card and a 6 px
    // gap need. The card opens below, at 120 + 6 = 126.
    EXPECT_EQ(editor::EditorSlashMenu::placeCard(high, window, 340).top(), 126);
    const QRect low(100, 500, 2, 20); // 280 px below
    const QRect above = editor::EditorSlashMenu::placeCard(low, window, 340);
    // The caret starts at 500, so the card ends at 494. QRect::bottom() is the last row inside the
    // rectangle, hence the + 1 for the edge.
    EXPECT_EQ(above.bottom() + 1, 494) << "6 px above the caret";
    const QRect nearTop = editor::EditorSlashMenu::placeCard(QRect(880, 300, 2, 20), QSize(900, 500), 340);
    // Only 180 px remain below the caret, so the card goes above it, but 300 - 6 - 340 is -46, off
    // the window. It is held at the 8 px margin.
    EXPECT_EQ(nearTop.top(), 8) << "kept inside";
    // The caret at x = 880 would push the 300 px wide card past the right edge, so it moves left
    // to 592 and keeps the same 8 px margin.
    EXPECT_EQ(nearTop.left(), 900 - 300 - 8);
}

// ---- block handles, the actions menu and dragging ----

void sendMouse(QWidget *to, QEvent::Type type, QPoint global, Qt::MouseButtons buttons)
{
    // Callers pass screen points, because a drag may cross several widgets, while the receiver
    // needs its own coordinates.
    const QPointF local = to->mapFromGlobal(QPointF(global));
    // As Qt defines it, a move names no button as its cause; the buttons held during it travel in
    // the separate buttons argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// Adds the steps of a block drag to the fixture. Lift starts the drag through the real handle; the
// test then steers the returned layer with moveTo and ends it with release or cancel.
class BlockDrags : public BlockFrames {
protected:
    // The pointer over a row shows its handle; a press and a move of 12 px lift the block.
    dragdrop::DragLayer *lift(BlockEditorView *view, editor::document::Path path)
    {
        const auto box = view->blockBox(path);
        if (!box)
            return nullptr;
        // The handle appears only for a row under the pointer, so hovering has to come before it
        // is looked up.
        QTest::mouseMove(view->viewport(), box->center().toPoint());
        editor::BlockHandle *handle = view->blockTools().gutter().handle();
        // Gives null instead of failing, so callers assert on the result, and on isDragging as
        // well, before they move anything.
        if (!handle || !handle->isVisible())
            return nullptr;
        const QPoint at = handle->mapToGlobal(handle->rect().center());
        sendMouse(handle, QEvent::MouseButtonPress, at, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, at + QPoint(0, 12), Qt::LeftButton);
        return dragdrop::DragLayer::of(handle);
    }
    // A point in the upper or lower half of a row, on screen.
    QPoint rowPoint(BlockEditorView *view, editor::document::Path path, bool upper) const
    {
        // The path must name a block that has a box; unlike lift, this does not check for a
        // missing one.
        const QRectF box = *view->blockBox(path);
        // 3 px inside the upper or lower edge, so the point falls clearly in that half and not in
        // the neighbouring row.
        return view->viewport()->mapToGlobal(
            QPointF(box.center().x(), upper ? box.top() + 3 : box.bottom() - 3).toPoint());
    }
    QStringList topTexts() const
    {
        QStringList out;
        // Top-level blocks only. A block without text adds an empty entry, so the positions in the
        // list still match the page.
        for (const auto &child : m_controller->state().document().page().children)
            out.push_back(child->delta ? child->delta->plainText() : QString());
        return out;
    }
    Json paragraphs(std::initializer_list<const char *> texts)
    {
        Json out = Json::array();
        for (const char *text : texts)
            out.push_back(storedBlock("paragraph", text));
        return out;
    }
};

TEST_F(BlockDrags, TheHandleShowsOverTheRowOfAnEditableFullEditorOnly)
{
    open(paragraphs({"One", "Two"}));
    QTest::mouseMove(m_view->viewport(), m_view->blockBox({1})->center().toPoint());
    editor::BlockHandle *handle = tools().gutter().handle();
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isVisible());
    EXPECT_EQ(tools().gutter().handleBlock(), top(1).id);
    EXPECT_EQ(handle->accessibleName(), "Block actions");
    EXPECT_EQ(handle->cursor().shape(), Qt::OpenHandCursor);
    // Read straight after the hover, with no wait, which is valid only under the fixture's reduced
    // motion.
    EXPECT_EQ(handle->opacity(), 1.0) << "reduced motion shows it at once";
    EXPECT_LT(handle->geometry().right(), m_view->blockBox({1})->left()) << "in the gutter";

    // A new view that has never shown a handle, so null here means that the read-only editor did
    // not make one.
    open(paragraphs({"One"}), true);
    QTest::mouseMove(m_view->viewport(), m_view->blockBox({0})->center().toPoint());
    EXPECT_FALSE(tools().gutter().handle()) << "read-only";
}

TEST_F(BlockDrags, TheActionsMenuOffersTurnIntoOnlyForTextKinds)
{
    struct Row {
        const char *name;
        Json block;
        int options;
        std::optional<QString> selected;
    };
    const Row rows[] = {
        {"code", storedBlock("code", "x"), 4, std::nullopt},
        {"callout", storedBlock("callout", "x"), 4, std::nullopt},
        {"image", Json{{"type", "image"}, {"data", Json{{"url", "a.png"}}}}, 4, std::nullopt},
        {"table of contents", Json{{"type", "toc"}}, 4, std::nullopt},
        {"heading 2", storedBlock("heading", "h", Json{{"level", 2}}), 12, QStringLiteral("turnIntoHeading2")},
        {"heading 4", storedBlock("heading", "h", Json{{"level", 4}}), 12, std::nullopt},
    };
    for (const Row &row : rows) {
        // The options depend on the block alone, so no view is opened. Text kinds offer 12, the
        // others 4.
        const auto node = Node::fromJson(row.block);
        // Heading 4 still gets all 12 options, but none is marked as selected, unlike heading 2.
        const auto options = editor::blockActionOptions(*node);
        EXPECT_EQ(options.size(), row.options) << row.name;
        EXPECT_EQ(options.back().key, "delete");
        EXPECT_TRUE(options.back().destructive);
        EXPECT_EQ(editor::blockActionSelectedKey(*node), row.selected) << row.name;
    }
}

TEST_F(BlockDrags, AChoiceFromTheHandlesMenuIsOneTransaction)
{
    open(paragraphs({"One", "Two"}));
    QTest::mouseMove(m_view->viewport(), m_view->blockBox({0})->center().toPoint());
    editor::BlockHandle *handle = tools().gutter().handle();
    ASSERT_TRUE(handle);
    // A press and release without a move opens the menu; the same press followed by a 12 px move
    // would lift the block.
    QTest::mouseClick(handle, Qt::LeftButton);
    testing_support::processEvents();
    overlay::Surface *menu = openSurface();
    ASSERT_TRUE(menu);
    // Closes the menu with the key as its result, in place of clicking the entry.
    menu->close(QVariant(QStringLiteral("duplicate")));
    // The edit follows the closing asynchronously. If the wait runs out, the comparison below
    // fails and shows the texts.
    testing_support::waitUntil([&] { return topTexts().size() == 3; }, std::chrono::seconds(2));
    EXPECT_EQ(topTexts(), QStringList({"One", "One", "Two"}));
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(topTexts(), QStringList({"One", "Two"}));
}

TEST_F(BlockDrags, TheFourthOfFiveDroppedOnTheFirstBecomesFirstInOneUndoStep)
{
    int impacts = 0;
    // Counts medium impacts over the whole drag, from lift to drop, so the single one expected
    // below also rules out a second at the other end.
    const interaction::haptics::ScopedSink sink([&](interaction::haptics::Feedback f) {
        impacts += f == interaction::haptics::Feedback::mediumImpact;
    });
    open(paragraphs({"A", "B", "C", "D", "E"}));
    dragdrop::DragLayer *layer = lift(m_view, {3});
    ASSERT_TRUE(layer && layer->isDragging());
    EXPECT_TRUE(m_container.read(editor::isDraggingBlockProvider));
    // The limit is slightly above 0.30 to allow for rounding.
    EXPECT_LT(tools().gutter().handle()->opacity(), 0.31) << "the handle stays at 30 %";
    // The upper half of the first row means the gap before it, slot 0.
    const QPoint first = rowPoint(m_view, {0}, true);
    layer->moveTo(first);
    EXPECT_EQ(tools().gutter().hoveredSlot(), 0);
    EXPECT_TRUE(tools().gutter().line()->isShown());
    // Taken after the lift, so the one step counted is the drop, covering both the removal at the
    // old place and the insertion at the new one.
    const std::size_t depth = m_controller->state().undoDepth();
    layer->release(first);
    testing_support::waitUntil([&] { return topTexts().front() == "D"; }, std::chrono::seconds(2));
    EXPECT_EQ(topTexts(), QStringList({"D", "A", "B", "C", "E"}));
    EXPECT_EQ(m_controller->state().undoDepth(), depth + 1);
    EXPECT_EQ(impacts, 1);
    EXPECT_FALSE(m_container.read(editor::isDraggingBlockProvider));
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(topTexts(), QStringList({"A", "B", "C", "D", "E"}));
}

TEST_F(BlockDrags, ANestedItemDroppedOnATopLevelRowMovesToTheTopLevel)
{
    Json parent = storedBlock("bulleted_list", "Parent");
    parent["children"] = Json::array({storedBlock("bulleted_list", "Child")});
    open(Json::array({parent, storedBlock("paragraph", "After")}));
    // Path {0, 0} is the child inside the first block, so the lift starts one level below the rows
    // it is dropped on.
    dragdrop::DragLayer *layer = lift(m_view, {0, 0});
    ASSERT_TRUE(layer && layer->isDragging());
    // The upper half of "After" is the gap between the two top-level blocks, so the child lands
    // there as a block of its own.
    const QPoint after = rowPoint(m_view, {1}, true);
    layer->moveTo(after);
    layer->release(after);
    testing_support::waitUntil([&] { return topTexts().size() == 3; }, std::chrono::seconds(2));
    EXPECT_EQ(topTexts(), QStringList({"Parent", "Child", "After"}));
    EXPECT_TRUE(top(0).children.empty());
}

TEST_F(BlockDrags, DropsThatChangeNothingOrReachIntoTheBlockAreRefused)
{
    Json parent = storedBlock("bulleted_list", "Parent");
    parent["children"] = Json::array({storedBlock("bulleted_list", "Child")});
    open(Json::array({storedBlock("paragraph", "A"), storedBlock("paragraph", "B"), parent}));
    const std::string before = m_controller->state().document().toStoredText();
    dragdrop::DragLayer *layer = lift(m_view, {1});
    ASSERT_TRUE(layer && layer->isDragging());
    struct Row {
        const char *name;
        editor::document::Path path;
        bool upper;
    };
    // B is at index 1, so the gaps just before and just after it both leave it in place. The lower
    // half of A and the upper half of the list are those same two gaps, reached from the
    // neighbouring rows.
    const Row refused[] = {
        {"its own row, upper half", {1}, true},
        {"its own row, lower half", {1}, false},
        {"the lower half of the block above", {0}, false},
        {"the upper half of the block below", {2}, true},
    };
    for (const Row &row : refused) {
        layer->moveTo(rowPoint(m_view, row.path, row.upper));
        EXPECT_FALSE(tools().gutter().hoveredSlot()) << row.name;
        EXPECT_FALSE(tools().gutter().line()->isShown()) << row.name;
    }
    // Releasing over a refused place must leave the stored text exactly as it was.
    layer->release(rowPoint(m_view, {1}, true));
    testing_support::processEvents();
    EXPECT_EQ(m_controller->state().document().toStoredText(), before);

    // A list item over its own child.
    layer = lift(m_view, {2});
    ASSERT_TRUE(layer && layer->isDragging());
    layer->moveTo(rowPoint(m_view, {2, 0}, false));
    EXPECT_FALSE(tools().gutter().hoveredSlot()) << "into its own subtree";
    // Ends the drag without a drop, so it is not still running when the window is torn down.
    layer->cancel();
}

TEST_F(BlockDrags, AnotherEditorsRowsShowNoLine)
{
    // Only 400 px high, which leaves the lower half of the later 800 px window free for the second
    // editor.
    open(paragraphs({"A", "B", "C"}), false, {900, 400});
    // A second editor in the same window, as the scratch pad over a note page.
    auto other = std::make_shared<UnifiedEditorController>(std::nullopt, storedPageOf(paragraphs({"X", "Y"})));
    BlockEditorView::Options options;
    // Both views share the container that carries the dragging flag, so the second editor must
    // refuse the block even though a drag is reported there.
    options.container = &m_container;
    auto *second = new BlockEditorView(other, options, m_window.get());
    second->setGeometry(0, 400, 900, 400);
    m_window->resize(900, 800);
    second->show();
    testing_support::processEvents();
    // The second view was not set up by open, so it gets its own first paint before its rows are
    // asked for their boxes.
    second->viewport()->repaint();
    dragdrop::DragLayer *layer = lift(m_view, {2});
    ASSERT_TRUE(layer && layer->isDragging());
    const QPoint over = rowPoint(second, {0}, true);
    layer->moveTo(over);
    EXPECT_FALSE(second->blockTools().gutter().hoveredSlot());
    EXPECT_FALSE(second->blockTools().gutter().line()->isShown());
    layer->release(over);
    testing_support::processEvents();
    // The refused drop must neither take the block out of the first document nor add it to the
    // second.
    EXPECT_EQ(topTexts(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(other->state().document().page().children.size(), 2u);
}

} // namespace
} // namespace editor_test
