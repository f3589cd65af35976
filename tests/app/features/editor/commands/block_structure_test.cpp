// Nesting and lifting blocks as commands: Tab puts a block under the one before it, never under a
// table (whose children are only ever drawn as its cells), Shift+Tab lifts it after its parent,
// and a move that cannot happen changes nothing.

#include "app/features/editor/state/commands/block_structure.h"
#include "tests/app/features/editor/commands/command_fixtures.h"

#include <gtest/gtest.h>

namespace editor_commands_test {
namespace {

TEST(Nesting, TabAndShiftTabMoveTheBlockWithItsCaret)
{
    const Json nested = storedBlock("bulleted_list", "outer", Json::object(),
                                    Json::array({storedBlock("paragraph", "inner")}));
    struct Case {
        const char *name;
        Json blocks;
        Path caret;
        bool in;
        Path after; // where the caret's block and the caret went
    };
    const Case cases[] = {
        {"Tab under the block before", Json::array({storedBlock("paragraph", "one"), storedBlock("paragraph", "two")}),
         {1}, true, {0, 0}},
        {"Tab after the children", Json::array({nested, storedBlock("paragraph", "two")}), {1}, true, {0, 1}},
        {"Shift+Tab after the parent", Json::array({nested, storedBlock("paragraph", "two")}), {0, 0}, false, {1}},
    };
    for (const Case &c : cases) {
        EditorState state = stateAt(c.blocks, c.caret, 2);
        const QString moved = state.document().nodeAt(c.caret)->delta->plainText();
        applyThenUndo(state, editor::commands::nestBlock(state, c.in), [&] {
            ASSERT_TRUE(state.document().nodeAt(c.after)) << c.name;
            EXPECT_EQ(state.document().nodeAt(c.after)->delta->plainText(), moved) << c.name;
            EXPECT_EQ(*state.selection(), Selection::caret({c.after, 2})) << c.name;
        });
    }
}

TEST(Nesting, NothingMovesWhereTheBlockCouldNotBeShown)
{
    struct Case {
        const char *name;
        Json blocks;
        Path caret;
        bool in;
    };
    const Case cases[] = {
        // A table's children are its cells: a block under it would be kept and saved, never drawn.
        {"Tab after a table", Json::array({oneRowTable("a", "b"), storedBlock("paragraph", "Hello")}), {1}, true},
        {"Tab on the first block", Json::array({storedBlock("paragraph", "one")}), {0}, true},
        {"Shift+Tab at the top", Json::array({storedBlock("paragraph", "one")}), {0}, false},
        {"Tab in a cell", Json::array({oneRowTable("a", "b")}), {0, 1, 0}, true},
        {"Shift+Tab in a cell", Json::array({oneRowTable("a", "b")}), {0, 1, 0}, false},
    };
    for (const Case &c : cases) {
        const EditorState state = stateAt(c.blocks, c.caret, 0);
        EXPECT_FALSE(editor::commands::nestBlock(state, c.in)) << c.name;
    }
}

} // namespace
} // namespace editor_commands_test
