// The typed shortcuts as commands, over the text as it stands once the closing character is in:
// each rule turns or marks, and code and table cells keep what was typed.

#include "app/features/editor/state/commands/input_rules.h"
#include "tests/app/features/editor/commands/command_fixtures.h"

#include <gtest/gtest.h>

namespace editor_commands_test {
namespace {

TEST(InputRules, ShortcutsTurnTheBlockOrMarkTheText)
{
    struct Case {
        const char *typed;
        qsizetype caret;  // after the closing character
        const char *type; // the block's type afterwards
        Json runs;        // its text afterwards
        qsizetype caretAfter;
    };
    const Case cases[] = {
        {"## rest", 3, "heading", Json::array({Json{{"insert", "rest"}}}), 0},
        {"[] ", 3, "todo_list", Json::array(), 0},
        {"a **b**", 7, "paragraph",
         Json::array({Json{{"insert", "a "}}, Json{{"insert", "b"}, {"attributes", Json{{"bold", true}}}}}), 3},
        {"`x`", 3, "paragraph", Json::array({Json{{"insert", "x"}, {"attributes", Json{{"code", true}}}}}), 1},
    };
    for (const Case &c : cases) {
        EditorState state = stateAt(Json::array({storedBlock("paragraph", c.typed)}), {0}, c.caret);
        applyThenUndo(state, editor::commands::inputRule(state, {0}, c.caret), [&] {
            EXPECT_EQ(state.document().nodeAt({0})->type, c.type) << c.typed;
            EXPECT_EQ(state.document().nodeAt({0})->delta->toJson(), c.runs) << c.typed;
            EXPECT_EQ(*state.selection(), Selection::caret({{0}, c.caretAfter})) << c.typed;
        });
    }
}

TEST(InputRules, CodeAndCellsKeepWhatWasTyped)
{
    struct Case {
        const char *name;
        Json blocks;
        Path path;
        const char *text;
    };
    const Case cases[] = {
        {"backticks in code", Json::array({storedBlock("code", "let a = `b`")}), {0}, "let a = `b`"},
        {"stars in code", Json::array({storedBlock("code", "x = **y**")}), {0}, "x = **y**"},
        {"a heading mark in code", Json::array({storedBlock("code", "# ")}), {0}, "# "},
        {"a list mark in a cell", Json::array({oneRowTable("- ", "b")}), {0, 0, 0}, "- "},
    };
    for (const Case &c : cases) {
        const EditorState state = stateAt(c.blocks, c.path, QString::fromUtf8(c.text).size());
        EXPECT_FALSE(editor::commands::inputRule(state, c.path, QString::fromUtf8(c.text).size())) << c.name;
    }
}

} // namespace
} // namespace editor_commands_test
