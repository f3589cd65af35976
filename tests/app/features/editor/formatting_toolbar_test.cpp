// The formatting toolbar over a real note editor, offscreen: what lights up for a caret and for a
// range, the inline toggles, the block kinds (never turning an image), the inserts, the text style
// menu, the colour menus' stored values and the keep-focus counter they hold while open.

#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/block_edits.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/formatting_toolbar.h"
#include "app/features/editor/ui/note_find_bar.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "tests/support/event_loop.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::FormattingToolbar;
using editor::NoteEditorView;
using editor::UnifiedEditorController;
using editor::document::Json;
using editor::document::Selection;

// A null attributes argument leaves the "attributes" key out altogether rather than storing a
// null, so barRun(" plain") gives {"insert": " plain"}, the same shape as stored plain text.
Json barRun(const char *text, Json attributes = nullptr)
{
    Json run{{"insert", text}};
    if (!attributes.is_null())
        run["attributes"] = attributes;
    return run;
}

// The runs are written into data last, beside whatever the test put there: a heading with
// Json{{"level", 2}} becomes {"type": "heading", "data": {"level": 2, "delta": [...]}}. An empty
// array of runs still writes a "delta", which makes an empty paragraph.
Json barBlock(const char *type, Json runs, Json data = Json::object())
{
    data["delta"] = std::move(runs);
    return Json{{"type", type}, {"data", data}};
}

// A test calls open() with its blocks, then alternates select() and press() and reads the outcome
// through lit(), top() and runs(). The document is read from the controller and the lights from
// the toolbar, so both sides of a toggle are checked.
class FormattingBar : public testing::Test {
protected:
    // Has to return void because the ASSERT macros need it; a failed one ends this helper, not the
    // test that called it.
    void open(Json children)
    {
        m_controller = std::make_shared<UnifiedEditorController>(
            std::nullopt,
            QString::fromStdString(toolkit::json::dump(Json{{"document", Json{{"type", "page"}, {"children", children}}}})));
        NoteEditorView::Inputs inputs;
        inputs.controller = m_controller;
        inputs.floatingToolbarAllowed = true;
        m_view = std::make_unique<NoteEditorView>(std::move(inputs));
        m_view->resize(1000, 600);
        m_view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        // A widget reports the keyboard focus only inside the active window, so the window is
        // activated before the editor asks for the focus and before events are run.
        QApplication::setActiveWindow(m_view.get());
        m_view->editor()->setFocus();
        testing_support::processEvents();
        // The toolbar is found among the view's descendants, so the tests work on the one the view
        // holds, not on a separate one built for them.
        m_bar = m_view->findChild<FormattingToolbar *>();
        ASSERT_TRUE(m_bar);
    }
    // The refresh is asked for directly, so a lit() on the next line already answers for the new
    // selection and depends on no queued update.
    void select(Selection selection)
    {
        m_controller->setSelection(selection);
        m_bar->refresh();
    }
    // Buttons are looked up by their whole tooltip, shortcut included, as in "Bold (Ctrl+B)".
    // Events run before the refresh so that work the button queued is done when the lights are
    // read again.
    void press(const char *tooltip)
    {
        editor::ToolbarButton *button = m_bar->button(QString::fromUtf8(tooltip));
        ASSERT_TRUE(button) << tooltip;
        button->activate();
        testing_support::processEvents();
        m_bar->refresh();
    }
    // The tooltip has to name an existing button, since the result of the lookup is used without a
    // check; press() is the one that reports a missing name.
    bool lit(const char *tooltip) const { return m_bar->button(QString::fromUtf8(tooltip))->isActive(); }
    // Refers into the controller's present document, so call it again after an edit instead of
    // keeping the reference. An index past the last block throws from at().
    const editor::document::Node &top(int i) const
    {
        return *m_controller->state().document().page().children.at(std::size_t(i));
    }
    // The block must have a delta. The result is an array with one entry for each run, so its size
    // tells whether neighbouring runs were joined or split.
    Json runs(int i) const { return top(i).delta->toJson(); }
    // Null both when no overlay stack exists for the view yet and when the stack has nothing open.
    overlay::Surface *openMenu() const
    {
        auto *stack = overlay::OverlayStack::existing(m_view.get());
        return stack ? stack->top() : nullptr;
    }

    // Held for the whole life of the fixture. Members are destroyed in reverse order, so standing
    // before the view it is set before the view is built and outlasts it.
    const toolkit::motion::ReducedMotionScope m_settled{true};
    std::shared_ptr<UnifiedEditorController> m_controller;
    std::unique_ptr<NoteEditorView> m_view;
    FormattingToolbar *m_bar = nullptr;
};

TEST_F(FormattingBar, ACaretLightsOnlyThePendingStyle)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Bold", Json{{"bold", true}}), barRun(" plain")}))}));
    // Offset 4 is the end of "Bold", the border between the bold run and the plain one.
    select(Selection::caret({{0}, 4}));
    EXPECT_FALSE(lit("Bold (Ctrl+B)")) << "the bold text before the caret does not light it";
    press("Bold (Ctrl+B)");
    EXPECT_FALSE(lit("Bold (Ctrl+B)")) << "the toggle started from the bold before the caret: now off";
    press("Bold (Ctrl+B)");
    EXPECT_TRUE(lit("Bold (Ctrl+B)"));
}

TEST_F(FormattingBar, BoldOverAPartlyBoldRangeMakesAllBoldThenAllNot)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Half", Json{{"bold", true}}), barRun(" and half")}))}));
    // The range covers the whole text: "Half" is 4 characters and " and half" 9, which makes 13.
    select(Selection{{{0}, 0}, {{0}, 13}});
    EXPECT_FALSE(lit("Bold (Ctrl+B)"));
    press("Bold (Ctrl+B)");
    // Once both runs carry the same attributes they are joined into one, so a single run proves
    // that no part was left out.
    ASSERT_EQ(runs(0).size(), 1u);
    EXPECT_EQ(runs(0)[0]["attributes"]["bold"], true);
    EXPECT_TRUE(lit("Bold (Ctrl+B)"));
    press("Bold (Ctrl+B)");
    EXPECT_FALSE(lit("Bold (Ctrl+B)"));
    // Passes whether the toggle drops "attributes", drops "bold" or stores false: each missing key
    // falls back to a value that is not true.
    EXPECT_NE(runs(0)[0].value("attributes", Json::object()).value("bold", Json(false)), true);
}

TEST_F(FormattingBar, ListTogglesTurnTextKindsAndLeaveAnImage)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("One")})),
                      Json{{"type", "image"}, {"data", Json{{"url", "/files/a.png"}, {"align", "center"}}}},
                      barBlock("quote", Json::array({barRun("Two")})), barBlock("paragraph", Json::array({barRun("Three")}))}));
    // The range ends two characters into "Three", yet the whole block is turned, as a block kind
    // has no partial state.
    select(Selection{{{0}, 0}, {{3}, 2}});
    press("Bullet list");
    EXPECT_EQ(top(0).type, "bulleted_list");
    EXPECT_EQ(top(1).type, "image");
    EXPECT_EQ(top(1).data["url"], "/files/a.png");
    EXPECT_EQ(top(2).type, "bulleted_list");
    EXPECT_EQ(top(3).type, "bulleted_list");
    // The image inside the range does not keep the button dark; the text blocks around it decide.
    EXPECT_TRUE(lit("Bullet list"));
    // Turning the list off leads to paragraphs, not back to the earlier kinds: block 2 began as a
    // quote and ends as a paragraph.
    press("Bullet list");
    for (int i : {0, 2, 3})
        EXPECT_EQ(top(i).type, "paragraph") << i;
    EXPECT_EQ(top(1).type, "image");
}

TEST_F(FormattingBar, CodeAndCalloutInsertANewBlockReplacingAnEmptyOne)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Keep me")})), barBlock("paragraph", Json::array())}));
    select(Selection::caret({{0}, 2}));
    press("Code block");
    // The code block goes in at index 1 and moves the empty paragraph from 1 to 2, which is where
    // the next caret is placed.
    ASSERT_EQ(m_controller->state().document().page().children.size(), 3u);
    EXPECT_EQ(top(0).delta->plainText(), "Keep me") << "not converted";
    EXPECT_EQ(top(1).type, "code");
    select(Selection::caret({{2}, 0}));
    press("Callout");
    ASSERT_EQ(m_controller->state().document().page().children.size(), 3u) << "the empty paragraph is replaced";
    EXPECT_EQ(top(2).type, "callout");
    EXPECT_EQ(top(2).data["icon"], "💡");
    // Nothing is selected anew after the insert, so this also shows that the selection it left
    // lies in the callout.
    EXPECT_TRUE(lit("Callout"));
}

TEST_F(FormattingBar, TheTextStyleButtonNamesTheHeadingLevel)
{
    open(Json::array({barBlock("heading", Json::array({barRun("Two")}), Json{{"level", 2}}),
                      barBlock("heading", Json::array({barRun("Four")}), Json{{"level", 4}}),
                      barBlock("paragraph", Json::array({barRun("Text")}))}));
    struct Row {
        int block;
        const char *text;
    };
    // Level 4 gets the same "Aa" as a paragraph, so a heading does not by itself put its level on
    // the button.
    for (const Row row : {Row{0, "H2"}, Row{1, "Aa"}, Row{2, "Aa"}}) {
        select(Selection::caret({{row.block}, 1}));
        EXPECT_EQ(editor::textStyleButtonText(m_controller->state().document(), m_controller->state().selection()),
                  row.text);
    }
}

TEST_F(FormattingBar, TheTextStyleMenuTurnsTheRememberedSelectionAndHoldsTheFocus)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("One")})),
                      barBlock("code", Json::array({barRun("x = 1")})), barBlock("paragraph", Json::array({barRun("Two")}))}));
    select(Selection{{{0}, 0}, {{2}, 1}});
    m_bar->openTextStyleMenu();
    overlay::Surface *menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(m_view->keepFocusCount(), 1);
    // Closing the menu with a row's value stands in for picking that row. The change is looked at
    // after events have run, together with the counter going back to 0.
    menu->close(QVariant(QStringLiteral("heading2")));
    testing_support::processEvents();
    EXPECT_EQ(m_view->keepFocusCount(), 0);
    EXPECT_EQ(top(0).type, "heading");
    EXPECT_EQ(top(0).data["level"], 2);
    EXPECT_EQ(top(1).type, "code") << "a code block keeps its kind";
    EXPECT_EQ(top(2).type, "heading");
}

TEST_F(FormattingBar, ColourMenusStoreZeroXValuesAndTheRemoveRowClears)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Colour me", Json{{"bg_color", "0x11223344"}})}))}));
    // "Colour" is the first 6 of 9 characters, so a colour set here splits the run: " me" becomes
    // run 1 and keeps its stored value to the end of the test.
    select(Selection{{{0}, 0}, {{0}, 6}});
    EXPECT_TRUE(m_bar->button(QStringLiteral("Highlight")));
    const auto choose = [&](bool highlight, const QString &name) {
        m_bar->openColorMenu(highlight);
        overlay::Surface *menu = openMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(m_view->keepFocusCount(), 1);
        interaction::Pressable *target = nullptr;
        // Swatches carry their stored value as accessible name, while the clearing row carries its
        // label, so one lookup serves both. Each call opens a new menu, because activating a row
        // closes it and lets go of the focus.
        for (auto *each : menu->findChildren<interaction::Pressable *>())
            if (each->accessibleName() == name)
                target = each;
        ASSERT_TRUE(target) << name.toStdString();
        target->activate();
        testing_support::processEvents();
        EXPECT_EQ(m_view->keepFocusCount(), 0);
    };
    const auto colors = theme::appColorsOf(m_view.get());
    EXPECT_EQ(editor::storedColorValue(editor::textColorSwatches(colors)[3]), "0xffe2725b");
    EXPECT_EQ(editor::storedColorValue(editor::highlightColorSwatches(colors)[1]), "0x59e2725b");
    choose(false, QStringLiteral("0xffe2725b"));
    EXPECT_EQ(runs(0)[0]["attributes"]["font_color"], "0xffe2725b");
    choose(true, QStringLiteral("0x59e2725b"));
    EXPECT_EQ(runs(0)[0]["attributes"]["bg_color"], "0x59e2725b");
    choose(true, QStringLiteral("Remove highlight"));
    EXPECT_FALSE(runs(0)[0]["attributes"].contains("bg_color"));
    EXPECT_EQ(runs(0)[1]["attributes"]["bg_color"], "0x11223344") << "outside the selection";
}

TEST_F(FormattingBar, AddLinkLightsOnlyWhenEveryRunIsLinked)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Linked", Json{{"href", "https://example.org"}}),
                                                         barRun(" plain")}))}));
    // Offsets 0 to 6 are exactly "Linked"; going on to 9 takes in " pl" from the run without an
    // address, and that is enough to turn the light off.
    select(Selection{{{0}, 0}, {{0}, 6}});
    EXPECT_TRUE(lit("Add link"));
    select(Selection{{{0}, 0}, {{0}, 9}});
    EXPECT_FALSE(lit("Add link"));
    select(Selection::caret({{0}, 2}));
    EXPECT_FALSE(lit("Add link")) << "never at a caret";
}

TEST_F(FormattingBar, ClearFormattingAtACaretKeepsTheMarksAndMakesAParagraph)
{
    open(Json::array({barBlock("heading", Json::array({barRun("Title", Json{{"italic", true}})}), Json{{"level", 1}})}));
    select(Selection::caret({{0}, 2}));
    press("Clear formatting");
    EXPECT_EQ(top(0).type, "paragraph");
    // A caret covers no text, so there is nothing to take the italic from; the block kind is the
    // part that changes.
    EXPECT_EQ(runs(0)[0]["attributes"]["italic"], true);
}

TEST_F(FormattingBar, InsertDividerPutsAnEmptyParagraphAfterItWithTheCaret)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Above")})), barBlock("paragraph", Json::array({barRun("Below")}))}));
    select(Selection::caret({{0}, 1}));
    press("Insert divider");
    // Two blocks become four: the divider at 1 and the empty paragraph at 2 push "Below" from 1 to
    // 3.
    ASSERT_EQ(m_controller->state().document().page().children.size(), 4u);
    EXPECT_EQ(top(1).type, "divider");
    EXPECT_EQ(top(2).type, "paragraph");
    EXPECT_EQ(top(2).delta->plainText(), "");
    EXPECT_EQ(top(3).delta->plainText(), "Below");
    EXPECT_EQ(m_controller->state().selection(), Selection::caret({{2}, 0}));
    // A single undo takes back both new blocks, so they have to be inserted in the same
    // transaction.
    EXPECT_TRUE(m_controller->undo());
    EXPECT_EQ(m_controller->state().document().page().children.size(), 2u) << "one undo step";
}

TEST_F(FormattingBar, AMatchShownByTheFindBarGetsNoToolbarUntilTheSelectionMoves)
{
    open(Json::array({barBlock("paragraph", Json::array({barRun("Hello world")}))}));
    QTest::keyClick(m_view->editor(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(m_view->findBar() && m_view->findBar()->isVisible());
    auto *field = m_view->findChild<QLineEdit *>(QStringLiteral("varnosetFindTextField"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return field->hasFocus(); }));
    field->setText(QStringLiteral("world"));
    // "world" starts after the 6 characters of "Hello ", so the match runs from 6 to 11.
    ASSERT_EQ(m_controller->state().selection(), (Selection{{{0}, 6}, {{0}, 11}}));

    // Back in the editor with the match still selected (Shift+Tab, say): the selection is the
    // find bar's, not one to format.
    m_view->editor()->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(m_view->editor()->hasFocus());
    // Asked once before and once after events run, so a toolbar shown late by queued work is
    // caught as well.
    EXPECT_FALSE(m_view->toolbarShown());
    testing_support::processEvents();
    EXPECT_FALSE(m_view->toolbarShown());

    // Shift+Left draws the end of the range from 11 to 10. The selection is then no longer the
    // match, and the toolbar may appear.
    QTest::keyClick(m_view->editor(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(m_controller->state().selection(), (Selection{{{0}, 6}, {{0}, 10}}));
    EXPECT_TRUE(m_view->toolbarShown()) << "a range the user made is formatted again";
}

} // namespace
} // namespace editor_test
