// Backspace, Delete, Enter and the to-do box as commands over a real editor state: each edit is one
// undo step that gives the document back exactly, and at a table's edge nothing merges into or
// out of its cells.

#include "app/features/editor/state/commands/deleting.h"
#include "tests/app/features/editor/commands/command_fixtures.h"

#include <gtest/gtest.h>

namespace editor_commands_test {
namespace {

using editor::commands::deleteBackward;
using editor::commands::deleteForward;
using editor::commands::splitBlock;

// Runs each editing command on a small document and compares the outcome as a one-line outline
// plus a caret. A command only reads the state and returns a transaction, or none when it
// declines. The table tests go through a shared runner that builds a fresh state per row, applies
// the transaction, checks the result and then undoes it. Mentions and to-do boxes have loops of
// their own, because they need runs or block data that the outline does not show.
Json block(const char *type, const char *text, Json children = Json::array())
{
    return storedBlock(type, text, Json::object(), std::move(children));
}

// The outline holds only types, nesting and text, so a row cannot notice a change in marks or
// block data. Rows where the command declines leave the caret as {}, because it is not read then.
struct EditCase {
    const char *name;
    Json blocks;
    Selection selection;
    std::string outline;   // afterwards; empty: the command does nothing
    Position caret;        // afterwards
};

Selection caretAt(Path path, qsizetype offset)
{
    return Selection::caret({std::move(path), offset});
}

// The command is a template parameter so that a plain function and a lambda that fixes an extra
// argument can both be passed.
template<typename Command>
void runCases(const std::vector<EditCase> &cases, Command &&command)
{
    for (const EditCase &c : cases) {
        // The blocks are copied into a new state, so no row sees the edits of an earlier one.
        EditorState state = stateOf(c.blocks, c.selection);
        auto transaction = command(state);
        if (c.outline.empty()) {
            EXPECT_FALSE(transaction) << c.name;
            continue;
        }
        applyThenUndo(state, std::move(transaction), [&] {
            EXPECT_EQ(outline(state), c.outline) << c.name;
            // The selection must end as a caret, also where the row started with a range.
            EXPECT_EQ(*state.selection(), Selection::caret(c.caret)) << c.name;
        });
    }
}

TEST(Backspace, DeletesMergesTurnsAndStopsAtATable)
{
    const Json divider = Json{{"type", "divider"}};
    // At a block's start, Backspace first turns a heading into a paragraph and only a paragraph
    // merges. The merge goes into the deepest last block before it, so "b" joins "in" and the
    // caret stands at 2, the old length of "in". Removing the divider moves the caret's block from
    // {2} to {1}. The range from 1 in "abc" to 2 in "def" leaves "a" and "f" as one block.
    runCases(
        {
            {"a character", Json::array({block("paragraph", "ab")}), caretAt({0}, 2), "paragraph:a", {{0}, 1}},
            {"a heading's start turns it", Json::array({block("paragraph", "a"), block("heading", "b")}),
             caretAt({1}, 0), "paragraph:a|paragraph:b", {{1}, 0}},
            {"a paragraph merges with its children",
             Json::array({block("paragraph", "a"), block("paragraph", "b", Json::array({block("paragraph", "c")}))}),
             caretAt({1}, 0), "paragraph:ab|>paragraph:c", {{0}, 1}},
            {"into the last nested block",
             Json::array({block("bulleted_list", "a", Json::array({block("paragraph", "in")})), block("paragraph", "b")}),
             caretAt({1}, 0), "bulleted_list:a|>paragraph:inb", {{0, 0}, 2}},
            {"a divider before goes", Json::array({block("paragraph", "a"), divider, block("paragraph", "b")}),
             caretAt({2}, 0), "paragraph:a|paragraph:b", {{1}, 0}},
            {"a range over blocks", Json::array({block("paragraph", "abc"), block("paragraph", "def")}),
             Selection{{{0}, 1}, {{1}, 2}}, "paragraph:af", {{0}, 1}},
            // The caret goes into the table's last cell instead (the view's business).
            {"after a table", Json::array({oneRowTable("a", "b"), block("paragraph", "x")}), caretAt({1}, 0), "", {}},
            {"a cell's start", Json::array({oneRowTable("a", "b")}), caretAt({0, 1, 0}, 0), "", {}},
            {"the document's start", Json::array({block("paragraph", "x")}), caretAt({0}, 0), "", {}},
        },
        [](const EditorState &state) { return deleteBackward(state, false); });
}

TEST(Backspace, WithControlAWordAndTheSpaceBeforeIt)
{
    // Offset 8 is the end of the text, after the trailing space. That space and "two" go in one
    // step, while the space after "one" stays.
    EditorState state = stateAt(Json::array({block("paragraph", "one two ")}), {0}, 8);
    applyThenUndo(state, deleteBackward(state, true),
                  [&] { EXPECT_EQ(outline(state), "paragraph:one "); });
}

TEST(Delete, JoinsTheNextBlockAndNeverACell)
{
    // Unlike Backspace, Delete pulls a heading's text in at once without turning it first, and the
    // caret keeps its offset. With no sibling in between, the next block may be the caret block's
    // own child, whose text moves up into its parent. Once the divider is gone, the paragraph
    // after it takes path {0}, so the caret's path stays the same.
    runCases(
        {
            {"a character", Json::array({block("paragraph", "ab")}), caretAt({0}, 0), "paragraph:b", {{0}, 0}},
            {"the next block's text, whatever its kind", Json::array({block("paragraph", "a"), block("heading", "b")}),
             caretAt({0}, 1), "paragraph:ab", {{0}, 1}},
            {"a nested block's text", Json::array({block("paragraph", "a", Json::array({block("paragraph", "in")}))}),
             caretAt({0}, 1), "paragraph:ain", {{0}, 1}},
            {"a divider at the caret goes", Json::array({Json{{"type", "divider"}}, block("paragraph", "b")}),
             caretAt({0}, 0), "paragraph:b", {{0}, 0}},
            // The cells would become children of the paragraph, which draws them nowhere.
            {"before a table", Json::array({block("paragraph", "a"), oneRowTable("x", "y")}), caretAt({0}, 1), "", {}},
            {"a cell's end", Json::array({oneRowTable("x", "y")}), caretAt({0, 0, 0}, 1), "", {}},
            {"the document's end", Json::array({block("paragraph", "a")}), caretAt({0}, 1), "", {}},
        },
        deleteForward);
}

TEST(Enter, SplitsAndTurnsTheShortcutsAndLiftsEmptyItems)
{
    // A divider cannot hold the caret, so "---" also adds an empty paragraph for it, while "```"
    // turns into an empty code block that keeps the caret. An empty nested item moves out after
    // its parent and keeps its kind; at the top level it becomes a paragraph. A range yields no
    // transaction, so the caller has to delete it before splitting.
    runCases(
        {
            {"a paragraph", Json::array({block("paragraph", "abcd")}), caretAt({0}, 2), "paragraph:ab|paragraph:cd",
             {{1}, 0}},
            {"a list item keeps its kind", Json::array({block("bulleted_list", "ab")}), caretAt({0}, 2),
             "bulleted_list:ab|bulleted_list:", {{1}, 0}},
            {"---", Json::array({block("paragraph", "---")}), caretAt({0}, 3), "divider|paragraph:", {{1}, 0}},
            {"```", Json::array({block("paragraph", "```")}), caretAt({0}, 3), "code:", {{0}, 0}},
            {"an empty top item", Json::array({block("todo_list", "")}), caretAt({0}, 0), "paragraph:", {{0}, 0}},
            {"an empty nested item", Json::array({block("bulleted_list", "a", Json::array({block("bulleted_list", "")}))}),
             caretAt({0, 0}, 0), "bulleted_list:a|bulleted_list:", {{1}, 0}},
            {"in a cell (a line break instead)", Json::array({oneRowTable("a", "b")}), caretAt({0, 0, 0}, 1), "", {}},
            {"a range (deleted first)", Json::array({block("paragraph", "ab")}), Selection{{{0}, 0}, {{0}, 1}}, "", {}},
        },
        splitBlock);
}

TEST(DeleteMention, TheWholeRunAtOrJustAfterTheCaret)
{
    // A mention counts as a single character, so the text has four: "a" at 0, the mention at 1,
    // then "b" and "c". Caret 2 is thus right behind the mention and 4 is the end of the text.
    const Json runs = Json::array({Json{{"insert", "a"}}, mentionRun("Ann"), Json{{"insert", "bc"}}});
    struct Case {
        qsizetype caret;
        bool deletes;
    };
    for (const Case c : {Case{2, true}, Case{1, false}, Case{4, false}, Case{0, false}}) {
        EditorState state = stateAt(Json::array({paragraphOfRuns(runs)}), {0}, c.caret);
        auto t = editor::commands::deleteMention(state);
        // Checked before the transaction is used, so a wrong answer ends the test instead of
        // skipping the checks below.
        ASSERT_EQ(t.has_value(), c.deletes) << c.caret;
        if (t)
            applyThenUndo(state, std::move(t), [&] {
                EXPECT_EQ(outline(state), "paragraph:abc");
                // The caret goes to where the mention stood, between "a" and "b".
                EXPECT_EQ(*state.selection(), caretAt({0}, 1));
            });
    }
    // The range 0 to 2 includes the mention, yet the command still declines.
    EditorState range = stateOf(Json::array({paragraphOfRuns(runs)}), Selection{{{0}, 0}, {{0}, 2}});
    EXPECT_FALSE(editor::commands::deleteMention(range)) << "a range is the standard backspace's";
}

TEST(TodoBox, TogglesAloneOrWithItsNestedToDos)
{
    const Json todos = Json::array({storedBlock("todo_list", "a", Json{{"checked", false}},
                                                Json::array({storedBlock("todo_list", "b", Json{{"checked", false}}),
                                                             block("paragraph", "c")}))});
    // Both rounds start from the same unchecked list, since each builds its own state from it.
    for (const bool withChildren : {false, true}) {
        EditorState state = stateOf(todos);
        // The box is named by its path, so no selection is needed; the state here has none.
        applyThenUndo(state, editor::commands::toggleTodo(state.document(), {0}, withChildren), [&] {
            EXPECT_EQ(state.document().nodeAt({0})->data["checked"], true);
            EXPECT_EQ(state.document().nodeAt({0, 0})->data["checked"], withChildren);
            // The paragraph beside the nested to-do must not gain a checked entry, even when the
            // children are included.
            EXPECT_FALSE(state.document().nodeAt({0, 1})->data.contains("checked"));
        });
    }
}

} // namespace
} // namespace editor_commands_test
