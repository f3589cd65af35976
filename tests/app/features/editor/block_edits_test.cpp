// The tools' edits over a real editor state: turning blocks into text kinds (and leaving every
// other kind alone), the block actions at the ends of a list, inserting at the caret, clearing
// formatting, colour values, the slash menu's query, keys and run, and the contents' headings.
// Each edit is applied and undone, and undo must give the document back exactly.

#include "app/features/editor/state/block_edits.h"
#include "app/features/editor/state/slash_menu.h"
#include "app/features/editor/state/toc_entries.h"
#include "tests/app/features/editor/editor_test_blocks.h"

#include <gtest/gtest.h>

namespace editor_test {
namespace {

using editor::TextBlockKind;
using editor::document::Document;
using editor::document::EditorState;
using editor::document::Json;
using editor::document::Node;
using editor::document::Path;
using editor::document::Selection;

// The data holds no delta, so this stands in for the blocks that have a type and attributes but no
// text of their own.
Json imageOf(const char *url)
{
    return Json{{"type", "image"}, {"data", Json{{"url", url}, {"align", "center"}}}};
}

// A table of one cell holding a paragraph of the text.
Json oneCellTable(const char *text)
{
    // The path of the paragraph is table, cell, paragraph: {0, 0, 0} when the table is the first
    // block. The positions and lengths must agree with the number of cells, so a larger table
    // needs all of them changed together.
    return Json{{"type", "table"},
                {"children", Json::array({Json{{"type", "table/cell"},
                                               {"children", Json::array({storedBlock("paragraph", text)})},
                                               {"data", Json{{"colPosition", 0}, {"rowPosition", 0}}}}})},
                {"data", Json{{"rowsLen", 1}, {"colsLen", 1}}}};
}

// Wraps the blocks in a page root, so path {0} is the first entry of children and {0, 0} its first
// nested block.
EditorState edStateOf(Json children)
{
    return EditorState(Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", children}}}}));
}

// Gives the node as it stands in the state's current document. The tests ask for it again after
// every edit instead of keeping the reference.
const Node &at(const EditorState &state, Path path)
{
    const Node *node = state.document().nodeAt(path);
    EXPECT_TRUE(node);
    return *node;
}

QString textAt(const EditorState &state, Path path)
{
    const Node &node = at(state, std::move(path));
    // A block without a delta gives the same empty string as an empty paragraph, so a test that
    // cares which one it has must check the type as well.
    return node.delta ? node.delta->plainText() : QString();
}

// Applies, checks, undoes: undo must give back the stored text exactly.
void applyAndUndo(EditorState &state, editor::document::Transaction transaction, const std::function<void()> &check)
{
    // Taken before the edit, because the state is changed in place and the comparison after undo
    // needs the old text.
    const std::string before = state.document().toStoredText();
    state.apply(std::move(transaction));
    check();
    // One undo must take back the whole transaction, however many operations it holds. A failed
    // ASSERT here leaves only this helper, and one inside check leaves only the lambda, so the
    // calling test goes on in both cases.
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(state.document().toStoredText(), before);
}

TEST(BlockKinds, OnlyTextKindsTurnAndEachKeepsItsOwnAttributes)
{
    for (const char *type : {"paragraph", "heading", "bulleted_list", "numbered_list", "todo_list", "quote"})
        EXPECT_TRUE(editor::canTurnInto(type)) << type;
    // Code blocks hold text too and are still refused, so having text is not enough to make a kind
    // convertible.
    for (const char *type : {"code", "callout", "item_card", "image", "divider", "table", "toc"})
        EXPECT_FALSE(editor::canTurnInto(type)) << type;

    // A checked to-do with a background colour, to a bullet and back.
    const auto todo = Node::fromJson(storedBlock("todo_list", "Buy milk", Json{{"checked", true}, {"bgColor", "0x11223344"}},
                                           Json::array({storedBlock("paragraph", "nested")})));
    // Two turns in a row show what is lost on the way: checked belongs to to-dos and goes with the
    // first turn, while bgColor is carried through both.
    const auto bullet = editor::turnBlockInto(TextBlockKind::bulletedList, *todo);
    const auto again = editor::turnBlockInto(TextBlockKind::todoList, *bullet);
    EXPECT_EQ(again->type, "todo_list");
    // The to-do began as checked. The bullet had nowhere to keep that, so the second turn starts
    // again from false and does not bring true back.
    EXPECT_EQ(again->data["checked"], false);
    EXPECT_EQ(again->data["bgColor"], "0x11223344");
    EXPECT_EQ(again->delta->plainText(), "Buy milk");
    ASSERT_EQ(again->children.size(), 1u);
    EXPECT_NE(again->children[0]->id, todo->children[0]->id) << "children are copies";
    EXPECT_FALSE(bullet->data.contains("checked"));

    // An empty kind means the block matches none of the kinds that can be turned into, even when
    // its type is heading.
    struct Row {
        Json block;
        std::optional<TextBlockKind> kind;
    };
    // A heading counts only with a level that has its own kind: level 2 gives heading2, level 4
    // gives nothing. A heading with no level gives nothing here either, although the contents list
    // reads the same block as level 1.
    const Row rows[] = {
        {storedBlock("heading", "h", Json{{"level", 2}}), TextBlockKind::heading2},
        {storedBlock("heading", "h", Json{{"level", 4}}), std::nullopt},
        {storedBlock("heading", "h"), std::nullopt},
        {storedBlock("quote", "q"), TextBlockKind::quote},
        {storedBlock("code", "x"), std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(editor::currentTurnIntoKind(*Node::fromJson(row.block)), row.kind) << row.block.dump();
}

TEST(BlockKinds, ChipLabelsByType)
{
    // The last row is a type nobody knows, which must fall back to the general label and not to an
    // empty one.
    const std::pair<const char *, const char *> rows[] = {
        {"numbered_list", "List"}, {"todo_list", "Todo"}, {"item_card", "Card"}, {"toc", "Contents"}, {"whatever", "Block"}};
    for (const auto &[type, label] : rows)
        EXPECT_EQ(editor::blockKindLabel(type), label);
}

TEST(BlockActions, MovesAtTheEndsDoNothingAndDeleteNeverEmptiesTheNote)
{
    EditorState state = edStateOf(Json::array({storedBlock("paragraph", "A"), storedBlock("paragraph", "B"), storedBlock("paragraph", "C")}));
    // A move that cannot be made gives no transaction at all, not an empty one, so callers must
    // test the result before they dereference it. With three blocks the ends are {0} for up and
    // {2} for down.
    EXPECT_FALSE(editor::blockActionTransaction(editor::BlockAction::moveUp, state.document(), {0}));
    EXPECT_FALSE(editor::blockActionTransaction(editor::BlockAction::moveDown, state.document(), {2}));
    // The transaction is built from the document as it is now, before applyAndUndo changes it. A,
    // B, C becomes B, A, C and is then put back, so the next move starts from A, B, C again.
    applyAndUndo(state, *editor::blockActionTransaction(editor::BlockAction::moveDown, state.document(), {0}), [&] {
        EXPECT_EQ(textAt(state, {0}), "B");
        EXPECT_EQ(textAt(state, {1}), "A");
    });
    applyAndUndo(state, *editor::blockActionTransaction(editor::BlockAction::moveUp, state.document(), {2}), [&] {
        EXPECT_EQ(textAt(state, {1}), "C");
        EXPECT_EQ(textAt(state, {2}), "B");
    });

    // The page must keep at least one block, so removing the last one leaves an empty paragraph in
    // its place. A heading is used because the change of type proves that the old block is gone
    // and was not merely emptied.
    EditorState lone = edStateOf(Json::array({storedBlock("heading", "Only", Json{{"level", 1}})}));
    applyAndUndo(lone, *editor::blockActionTransaction(editor::BlockAction::remove, lone.document(), {0}), [&] {
        ASSERT_EQ(lone.document().page().children.size(), 1u);
        EXPECT_EQ(at(lone, {0}).type, "paragraph");
        EXPECT_EQ(textAt(lone, {0}), "");
    });

    // The rule about the last block holds for the page only. The child at {0, 0} is the only one
    // under its parent, and removing it may leave the parent with no children.
    EditorState nested = edStateOf(
        Json::array({storedBlock("bulleted_list", "parent", Json::object(), Json::array({storedBlock("bulleted_list", "child")}))}));
    applyAndUndo(nested, *editor::blockActionTransaction(editor::BlockAction::remove, nested.document(), {0, 0}),
                 [&] { EXPECT_TRUE(at(nested, {0}).children.empty()) << "no paragraph added under a list item"; });
}

TEST(BlockActions, DuplicateCopiesNestedItemsWithFreshIds)
{
    EditorState state = edStateOf(Json::array(
        {storedBlock("bulleted_list", "parent", Json::object(), Json::array({storedBlock("bulleted_list", "child")})),
         storedBlock("paragraph", "after")}));
    // Kept as a value before the edit, to be compared with the id of the copied child at {1, 0}.
    const std::uint64_t childId = at(state, {0, 0}).id;
    applyAndUndo(state, *editor::blockActionTransaction(editor::BlockAction::duplicate, state.document(), {0}), [&] {
        // Two top-level blocks become three: the copy takes {1}, right behind its original, and
        // the paragraph moves from {1} to {2}.
        ASSERT_EQ(state.document().page().children.size(), 3u);
        EXPECT_EQ(textAt(state, {1}), "parent");
        EXPECT_EQ(textAt(state, {1, 0}), "child");
        EXPECT_NE(at(state, {1, 0}).id, childId);
        EXPECT_EQ(textAt(state, {2}), "after");
    });
}

TEST(BlockActions, TurnIntoRefusesOtherKinds)
{
    EditorState state = edStateOf(Json::array({storedBlock("code", "x = 1"), storedBlock("paragraph", "p")}));
    EXPECT_FALSE(editor::blockActionTransaction(editor::BlockAction::turnIntoQuote, state.document(), {0}));
    // The kind names both a type and a level, so the turn must set level 2 in the data besides
    // changing the type to heading.
    applyAndUndo(state, *editor::blockActionTransaction(editor::BlockAction::turnIntoHeading2, state.document(), {1}),
                 [&] {
                     EXPECT_EQ(at(state, {1}).type, "heading");
                     EXPECT_EQ(at(state, {1}).data["level"], 2);
                     EXPECT_EQ(textAt(state, {1}), "p");
                 });
}

TEST(ToggleBlockKind, AnImageInTheSelectionKeepsItsTypeAndUrl)
{
    EditorState state = edStateOf(Json::array({imageOf("/a/pic.png"), storedBlock("paragraph", "Text"), storedBlock("paragraph", "More")}));
    // The range starts on the image, so the toggle meets a block it cannot turn before it reaches
    // the two paragraphs. It must pass over that block and still turn the others.
    state.setSelection(Selection{{{0}, 0}, {{2}, 2}});
    const std::string before = state.document().toStoredText();
    // Applied directly and not through applyAndUndo, because the second toggle below has to work
    // on the result of this one.
    state.apply(*editor::toggleBlockKind(state, TextBlockKind::bulletedList));
    EXPECT_EQ(at(state, {0}).type, "image");
    EXPECT_EQ(at(state, {0}).data["url"], "/a/pic.png");
    EXPECT_EQ(at(state, {1}).type, "bulleted_list");
    EXPECT_EQ(at(state, {2}).type, "bulleted_list");
    EXPECT_EQ(textAt(state, {1}), "Text");

    // Pressed again with the caret's block a bullet: the selected text kinds become text.
    state.setSelection(Selection{{{1}, 0}, {{2}, 2}});
    state.apply(*editor::toggleBlockKind(state, TextBlockKind::bulletedList));
    EXPECT_EQ(at(state, {1}).type, "paragraph");
    EXPECT_EQ(at(state, {2}).type, "paragraph");
    // Two undos for two toggles: each toggle is one undo step however many blocks it turned, and
    // the selection set between them adds no step of its own.
    ASSERT_TRUE(state.undo());
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(state.document().toStoredText(), before);
}

TEST(ClearFormatting, MarksGoFromTheRangeAndOnlyTextKindsBecomeParagraphs)
{
    // One run of text with two marks, so that clearing must remove a plain flag and a mark with a
    // value alike.
    Json bold = Json::array({Json{{"insert", "Bold"}, {"attributes", Json{{"bold", true}, {"font_color", "0xff112233"}}}}});
    Json heading{{"type", "heading"}, {"data", Json{{"level", 2}, {"delta", bold}}}};
    Json table{{"type", "table"}, {"data", Json{{"rowsLen", 1}, {"colsLen", 1}}}};
    EditorState state = edStateOf(Json::array({heading, table, storedBlock("quote", "Q")}));
    // clearFormatting hands its transactions to this callback instead of returning one, so the
    // caller decides how they reach the state.
    const auto apply = [&](editor::document::Transaction t) { state.apply(std::move(t)); };

    // A caret: the text keeps its marks, the block becomes a paragraph.
    state.setSelection(Selection::caret({{0}, 2}));
    editor::clearFormatting(state, apply);
    EXPECT_EQ(at(state, {0}).type, "paragraph");
    EXPECT_EQ(at(state, {0}).delta->toJson()[0]["attributes"]["bold"], true);
    ASSERT_TRUE(state.undo());

    // A range over all three: marks off, the table stays a table.
    state.setSelection(Selection{{{0}, 0}, {{2}, 1}});
    editor::clearFormatting(state, apply);
    EXPECT_EQ(at(state, {0}).type, "paragraph");
    // The attributes key must be gone altogether; an empty object left behind would fail here.
    EXPECT_FALSE(at(state, {0}).delta->toJson()[0].contains("attributes"));
    EXPECT_EQ(at(state, {1}).type, "table");
    EXPECT_EQ(at(state, {2}).type, "paragraph");
    // The caret case was undone above, so this counts the steps on the stack once the range has
    // been cleared. Merging or splitting the transactions that clearFormatting hands over changes
    // the number.
    EXPECT_EQ(state.undoDepth(), 2u);
}

TEST(ColorValues, StoredAsZeroXAndEightLowerCaseDigits)
{
    // The order is alpha, red, green, blue. A QColor made from three parts is opaque, which gives
    // the leading ff.
    EXPECT_EQ(editor::storedColorValue(QColor(0xE2, 0x72, 0x5B)), "0xffe2725b");
    QColor faint(0xE2, 0x72, 0x5B);
    // 35 percent of 255 is 89.25, which rounds to 89, or 59 in hexadecimal.
    faint.setAlpha(editor::alphaOfPercent(35));
    EXPECT_EQ(editor::storedColorValue(faint), "0x59e2725b");
    EXPECT_EQ(editor::alphaOfPercent(30), 77) << "76.5 rounds away from zero";
    // 25 percent of 255 is 63.75, so cutting off the fraction would give 63.
    EXPECT_EQ(editor::alphaOfPercent(25), 64);
    // Each part is below 16, so this fails if a leading zero is dropped. fromRgba is needed
    // because fromRgb would ignore the alpha.
    EXPECT_EQ(editor::storedColorValue(QColor::fromRgba(0x01020304)), "0x01020304");
}

TEST(InsertBlockAtCaret, ReplacesAnEmptyBlockElseFollowsIt)
{
    EditorState state = edStateOf(Json::array({storedBlock("paragraph", "", Json{{"textDirection", "rtl"}}), storedBlock("paragraph", "Full")}));
    EXPECT_FALSE(editor::insertBlockAtCaret(state, editor::document::codeBlockNode())) << "no caret";
    state.setSelection(Selection::caret({{0}, 0}));
    // The count stays at two because the empty paragraph gives up its place. Its text direction
    // passes to the new block, and the caret lands at the start of that block.
    applyAndUndo(state, *editor::insertBlockAtCaret(state, editor::document::codeBlockNode()), [&] {
        ASSERT_EQ(state.document().page().children.size(), 2u);
        EXPECT_EQ(at(state, {0}).type, "code");
        EXPECT_EQ(at(state, {0}).data["textDirection"], "rtl");
        EXPECT_EQ(state.selection(), Selection::caret({{0}, 0}));
    });
    // The caret stands in the middle of "Full", yet the text is not split: the paragraph stays
    // whole and the callout comes after it.
    state.setSelection(Selection::caret({{1}, 2}));
    applyAndUndo(state, *editor::insertBlockAtCaret(state, editor::document::calloutNode()), [&] {
        ASSERT_EQ(state.document().page().children.size(), 3u);
        EXPECT_EQ(textAt(state, {1}), "Full");
        EXPECT_EQ(at(state, {2}).type, "callout");
        EXPECT_TRUE(at(state, {2}).data["textDirection"].is_null()) << "an absent direction is written as null";
    });
}

// A cell's paragraph never gives its place to a block, nor takes one after it: the grid draws
// only its one paragraph, so what goes in goes after the table, and the cell keeps its caret place.
TEST(InsertBlockAtCaret, FromATableCellTheBlockGoesAfterTheTable)
{
    // The empty cell is the case that matters most, since an empty paragraph at the top level
    // would be replaced by the new block.
    for (const char *cellText : {"", "x"}) {
        EditorState state = edStateOf(Json::array({oneCellTable(cellText), storedBlock("paragraph", "after")}));
        state.setSelection(Selection::caret({{0, 0, 0}, 0}));
        // Taken once for all the inserts below, as each of them is undone before the next.
        const std::string table = toolkit::json::dump(state.document().page().children[0]->toJson());
        for (const char *id : {"quote", "divider", "image", "table", "toc", "code"}) {
            // slashItemBlock makes no block for the image, so that one is built by hand. For these
            // six ids the id is also the block type, which the type check below relies on.
            auto block = QString::fromLatin1(id) == QLatin1String("image")
                             ? Node::fromJson(imageOf("https://example.com/a.png"))
                             : editor::slashItemBlock(QString::fromLatin1(id));
            ASSERT_TRUE(block) << id;
            // The caret is put in the cell only once, before this loop, so undo has to bring it
            // back there. Were it left in the new place, the next block would not land at {1}.
            applyAndUndo(state, *editor::insertBlockAtCaret(state, std::move(block)), [&] {
                EXPECT_EQ(toolkit::json::dump(state.document().page().children[0]->toJson()), table) << id;
                EXPECT_EQ(at(state, {1}).type, id) << id;
                EXPECT_EQ(textAt(state, {2}), "after") << id;
                EXPECT_EQ(state.selection(), Selection::caret({{1}, 0})) << id;
            });
        }
        applyAndUndo(state, *editor::insertDividerBelow(state), [&] {
            EXPECT_EQ(toolkit::json::dump(state.document().page().children[0]->toJson()), table);
            EXPECT_EQ(at(state, {1}).type, "divider");
            // The caret goes past the divider to {2}, unlike insertBlockAtCaret, which leaves it
            // on the new block at {1}.
            EXPECT_EQ(state.selection(), Selection::caret({{2}, 0}));
        });
    }
}

// ---- slash menu ----

struct Slash {
    // The tests fill this struct by position, state first and menu second, so the order of the
    // fields matters. The last field keeps its default.
    EditorState state;
    editor::SlashMenuState menu;

    // Types "/" at the caret as the trigger does, then the query.
    void type(const QString &text)
    {
        // One transaction for each character, as in real typing, so the menu sees every step of
        // the query. A selection must be set before the call.
        for (const QChar c : text) {
            // Read again on each pass, because the transaction below moves the caret.
            const auto caret = state.selection()->head;
            if (c == QLatin1Char('/') && !menu.isOpen()) {
                // Asked before the slash is in the text. If the trigger does not apply, the slash
                // and the rest of the text are dropped, not typed.
                if (!editor::slashTriggerApplies(state))
                    return;
                // The menu gets the offset where the slash is about to stand, so it must be opened
                // before the insert moves the caret. For "/h2" in an empty paragraph the slash is
                // at 0 and the caret ends at 3.
                menu.open(caret.path, caret.offset);
            }
            editor::document::Transaction t;
            t.add(editor::document::Operation::insertText(caret.path, caret.offset, QString(c)));
            t.selectionAfter = Selection::caret({caret.path, caret.offset + 1});
            state.apply(std::move(t));
            // The menu reads the query out of the state, so this has to follow apply. Only the
            // answer to the last character is kept.
            last = menu.updateQuery(state);
        }
    }
    editor::SlashMenuState::Update last = editor::SlashMenuState::Update::unchanged;
};

QStringList names(const QList<editor_overlays::SlashMenuItem> &items)
{
    QStringList out;
    for (const auto &item : items)
        out.push_back(item.name);
    return out;
}

TEST(SlashMenu, TheTriggerOpensOnlyAtACaretInATextBlockThatIsNotCode)
{
    struct Row {
        const char *name;
        Json block;
        // An empty value means an editor with no selection, which is handed to setSelection as it
        // is.
        std::optional<Selection> selection;
        bool opens;
    };
    const Row rows[] = {
        {"paragraph caret", storedBlock("paragraph", "ab"), Selection::caret({{0}, 1}), true},
        {"code", storedBlock("code", "ab"), Selection::caret({{0}, 1}), false},
        {"range", storedBlock("paragraph", "ab"), Selection{{{0}, 0}, {{0}, 2}}, false},
        {"divider", Json{{"type", "divider"}}, Selection::caret({{0}, 0}), false},
        {"no selection", storedBlock("paragraph", "ab"), std::nullopt, false},
        // A cell holds one paragraph; a block made in it would never be drawn.
        {"table cell", oneCellTable(""), Selection::caret({{0, 0, 0}, 0}), false},
    };
    for (const Row &row : rows) {
        EditorState state = edStateOf(Json::array({row.block}));
        state.setSelection(row.selection);
        EXPECT_EQ(editor::slashTriggerApplies(state), row.opens) << row.name;
    }
}

TEST(SlashMenu, TheQueryFiltersLabelsAndKeywordsNeverDescriptions)
{
    int all = 0;
    for (const auto &section : editor::slashMenuSections())
        all += int(section.items.size());
    // The totals are fixed on purpose: an item or section added to the menu has to be counted here
    // too.
    EXPECT_EQ(all, 18);
    EXPECT_EQ(editor::slashMenuSections().size(), 5);
    struct Row {
        const char *query;
        QStringList expected;
    };
    // The second row shows that outer spaces and letter case do not matter. "h2" is not part of
    // the label "Heading 2", so the last row can only match through a keyword.
    const Row rows[] = {
        {"list", {"Bullet list", "Numbered list", "To-do list"}},
        {"  LIST ", {"Bullet list", "Numbered list", "To-do list"}},
        {"rule", {}}, // "A rule between sections" is a description
        {"h2", {"Heading 2"}},
    };
    for (const Row &row : rows) {
        Slash s{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
        s.state.setSelection(Selection::caret({{0}, 0}));
        // Opened by hand and filled in one transaction, so only the finished query is tested and
        // not the steps of typing it.
        s.menu.open({0}, 0);
        editor::document::Transaction t;
        t.add(editor::document::Operation::insertText({0}, 0, QStringLiteral("/") + QLatin1String(row.query)));
        // The caret belongs after the slash and the query: for "h2" that is 1 + 2 = 3. qstrlen
        // counts bytes, which equals characters here because the queries are plain ASCII.
        t.selectionAfter = Selection::caret({{0}, qsizetype(1 + qstrlen(row.query))});
        s.state.apply(std::move(t));
        (void)s.menu.updateQuery(s.state);
        EXPECT_EQ(names(s.menu.filteredItems()), row.expected) << row.query;
    }
}

TEST(SlashMenu, ClosingConditionsAndTheNoMatchSpace)
{
    using Update = editor::SlashMenuState::Update;
    Slash s{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
    s.state.setSelection(Selection::caret({{0}, 0}));
    s.type("/zzz");
    EXPECT_EQ(s.last, Update::redraw) << "no match shows the empty state and stays open";
    EXPECT_TRUE(s.menu.filteredItems().isEmpty());
    // A space is an ordinary part of a query that has matches; it closes the menu here because
    // "zzz" has none.
    s.type(" ");
    EXPECT_EQ(s.last, Update::close);
    EXPECT_EQ(textAt(s.state, {0}), "/zzz ") << "the typed text stays";

    Slash left{edStateOf(Json::array({storedBlock("paragraph", "ab")})), {}};
    left.state.setSelection(Selection::caret({{0}, 2}));
    left.type("/h");
    // The slash was typed at offset 2 and the caret had reached 4. Back at 2 it stands before the
    // slash, so no query is left between the two.
    left.state.setSelection(Selection::caret({{0}, 2}));
    EXPECT_EQ(left.menu.updateQuery(left.state), Update::close) << "the caret at the slash";

    Slash gone{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
    gone.state.setSelection(Selection::caret({{0}, 0}));
    gone.type("/h");
    editor::document::Transaction removeSlash;
    removeSlash.add(editor::document::Operation::deleteText({0}, 0, 1));
    // Deleting the slash leaves "h" with the caret at 1, still beyond the offset where the menu
    // was opened. The caret's place is therefore no reason to close, and the missing slash must
    // be.
    removeSlash.selectionAfter = Selection::caret({{0}, 1});
    gone.state.apply(std::move(removeSlash));
    EXPECT_EQ(gone.menu.updateQuery(gone.state), Update::close) << "the slash deleted";
}

TEST(SlashMenu, ArrowsWrapEnterRunsOnceAndEscapeCloses)
{
    Slash s{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
    s.state.setSelection(Selection::caret({{0}, 0}));
    // This query leaves three items with the first one highlighted, so the last index is 2.
    s.type("/list");
    auto answer = s.menu.handleKey(Qt::Key_Up, false);
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(s.menu.highlighted(), 2) << "up from the first wraps to the last";
    (void)s.menu.handleKey(Qt::Key_Down, false);
    EXPECT_EQ(s.menu.highlighted(), 0);
    EXPECT_TRUE(s.menu.handleKey(Qt::Key_Return, true).handled) << "a repeat is swallowed";
    // The second argument marks a key repeat. A held Enter is taken by the menu but runs nothing;
    // only a fresh press gives an item to run.
    EXPECT_FALSE(s.menu.handleKey(Qt::Key_Return, true).run);
    answer = s.menu.handleKey(Qt::Key_Return, false);
    ASSERT_TRUE(answer.run);
    EXPECT_EQ(answer.run->name, "Bullet list");
    // Letters are left to the editor, which types them into the block, and the query then follows
    // from the text.
    EXPECT_FALSE(s.menu.handleKey(Qt::Key_A, false).handled);
    EXPECT_TRUE(s.menu.handleKey(Qt::Key_Escape, false).close);

    Slash one{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
    one.state.setSelection(Selection::caret({{0}, 0}));
    one.type("/h2");
    (void)one.menu.handleKey(Qt::Key_Down, false);
    EXPECT_EQ(one.menu.highlighted(), 0) << "one item: the arrows change nothing";

    Slash none{edStateOf(Json::array({storedBlock("paragraph", "")})), {}};
    none.state.setSelection(Selection::caret({{0}, 0}));
    none.type("/zzz");
    answer = none.menu.handleKey(Qt::Key_Return, false);
    EXPECT_FALSE(answer.handled) << "the editor gets the Enter";
    EXPECT_TRUE(answer.close);
}

TEST(SlashMenu, RunningHeadingTwoReplacesTheLineOrFollowsIt)
{
    struct Row {
        const char *text;
        std::size_t blocks;
        QString firstText;
    };
    // An empty line is replaced, so one block remains. "Intro " keeps its text, trailing space
    // included, and the heading becomes a second block.
    const Row rows[] = {{"", 1, QString()}, {"Intro ", 2, QStringLiteral("Intro ")}};
    for (const Row &row : rows) {
        Slash s{edStateOf(Json::array({storedBlock("paragraph", row.text)})), {}};
        s.state.setSelection(Selection::caret({{0}, qsizetype(qstrlen(row.text))}));
        s.type("/h2");
        // Gives the edit that takes the typed "/h2" out of the text and closes the menu in the
        // same call.
        auto removal = s.menu.takeRunTransaction(s.state);
        ASSERT_TRUE(removal);
        EXPECT_FALSE(s.menu.isOpen());
        // The removal must be applied before the insert. With "/h2" still in it the block would
        // not count as empty, and the heading would follow the line instead of replacing it.
        s.state.apply(std::move(*removal));
        s.state.apply(*editor::insertBlockAtCaret(s.state, editor::slashItemBlock(QStringLiteral("heading2"))));
        ASSERT_EQ(s.state.document().page().children.size(), row.blocks) << row.text;
        const Node &heading = at(s.state, {int(row.blocks) - 1});
        EXPECT_EQ(heading.type, "heading");
        EXPECT_EQ(heading.data["level"], 2);
        EXPECT_EQ(heading.delta->plainText(), "");
        // With a single block, {0} is the heading itself, so there is no earlier text to check.
        if (row.blocks == 2)
            EXPECT_EQ(textAt(s.state, {0}), row.firstText);
    }
}

TEST(SlashMenu, EachItemMakesItsBlock)
{
    // An item's id need not be its block type: callout_tip makes a callout, and the tip part goes
    // into the block's data.
    const std::pair<const char *, const char *> rows[] = {
        {"todo_list", "todo_list"}, {"divider", "divider"}, {"toc", "toc"}, {"code", "code"},
        {"callout_tip", "callout"}, {"item_card", "item_card"}, {"table", "table"}};
    for (const auto &[id, type] : rows) {
        const auto node = editor::slashItemBlock(QString::fromLatin1(id));
        ASSERT_TRUE(node) << id;
        EXPECT_EQ(node->type, type);
    }
    EXPECT_EQ(editor::slashItemBlock(QStringLiteral("callout_tip"))->data["calloutType"], "tip");
    EXPECT_FALSE(editor::slashItemBlock(QStringLiteral("image"))) << "the image is picked, not made";
    // A table's direct children are its cells, so a new table starts with four of them.
    EXPECT_EQ(editor::slashItemBlock(QStringLiteral("table"))->children.size(), 4u);
}

TEST(TocEntries, TopLevelHeadingsOnlyAndFormattingIsNoChange)
{
    // Same text and level as the plain "Two" below, so the bold mark is the only difference
    // between the two.
    Json boldHeading{{"type", "heading"},
                     {"data", Json{{"level", 2}, {"delta", Json::array({Json{{"insert", "Two"}, {"attributes", Json{{"bold", true}}}}})}}}};
    Document plain = Document::fromJson(Json{
        {"document",
         Json{{"type", "page"},
              {"children", Json::array({storedBlock("heading", "One"), storedBlock("heading", "Two", Json{{"level", 2}}),
                                        storedBlock("bulleted_list", "item", Json::object(),
                                              Json::array({storedBlock("heading", "Nested")})),
                                        storedBlock("heading", "", Json{{"level", 5}})})}}}});
    const auto entries = editor::collectTocEntries(plain);
    // Three of the four headings count. The one nested in the list item is left out, while the
    // empty one still gets its entry.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].level, 1) << "no level is level 1";
    EXPECT_EQ(entries[2].text, "");
    // topIndex is the place among all the blocks of the page, not among the headings: the list
    // item at 2 is counted, so the third entry has index 3.
    EXPECT_EQ(entries[2].topIndex, 3);
    Document bolded = Document::fromJson(Json{
        {"document", Json{{"type", "page"}, {"children", Json::array({storedBlock("heading", "One"), boldHeading})}}}});
    Document twoOnly = Document::fromJson(Json{
        {"document", Json{{"type", "page"}, {"children", Json::array({storedBlock("heading", "One"), storedBlock("heading", "Two", Json{{"level", 2}})})}}}});
    EXPECT_TRUE(editor::sameTocSequence(editor::collectTocEntries(bolded), editor::collectTocEntries(twoOnly)));
    EXPECT_FALSE(editor::sameTocSequence(entries, editor::collectTocEntries(twoOnly)));
    // The indent does not grow evenly: 12 at level 2, 16 at level 3, and no more at level 4. Level
    // 0 is treated like level 1.
    const std::pair<int, int> indents[] = {{0, 0}, {1, 0}, {2, 12}, {3, 16}, {4, 16}};
    for (const auto &[level, indent] : indents)
        EXPECT_EQ(editor::tocIndent(level), indent);
}

} // namespace
} // namespace editor_test
