#pragma once
// An editor state over stored blocks with a selection, and what the commands' tests read of it.

#include "app/features/editor/state/document/editor_state.h"
#include "tests/app/features/editor/editor_test_blocks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace editor_commands_test {

using editor::document::Document;
using editor::document::EditorState;
using editor::document::Json;
using editor::document::Node;
using editor::document::Path;
using editor::document::Position;
using editor::document::Selection;
using editor::document::Transaction;
using editor_test::storedBlock;

inline EditorState stateOf(Json children, std::optional<Selection> selection = std::nullopt)
{
    EditorState state(Document::fromJson(Json{{"document", Json{{"type", "page"}, {"children", std::move(children)}}}}));
    state.setSelection(std::move(selection));
    return state;
}

inline EditorState stateAt(Json children, Path path, qsizetype offset)
{
    return stateOf(std::move(children), Selection::caret({std::move(path), offset}));
}

// The page's blocks as stored, for comparing whole documents.
inline Json blocksOf(const EditorState &state)
{
    return state.document().toJson()["document"]["children"];
}

// Applies the transaction, checks, undoes: undo must give the stored text back exactly.
template<typename Check>
void applyThenUndo(EditorState &state, std::optional<Transaction> transaction, Check &&check)
{
    ASSERT_TRUE(transaction);
    const std::string before = state.document().toStoredText();
    state.apply(std::move(*transaction));
    check();
    ASSERT_TRUE(state.undo());
    EXPECT_EQ(state.document().toStoredText(), before);
}

inline Json mentionRun(const char *name)
{
    return Json{{"insert", "\xEF\xBF\xBC"}, {"attributes", Json{{"mention", Json{{"id", "p1"}, {"type", "person"}, {"name", name}}}}}};
}

inline Json paragraphOfRuns(Json runs)
{
    return Json{{"type", "paragraph"}, {"data", Json{{"delta", std::move(runs)}}}};
}

// The blocks as a line: "type:text" each, in document order, ">" per level of nesting, joined by
// "|"; a table shows as "table" alone.
inline std::string outline(const EditorState &state)
{
    std::string out;
    const std::function<void(const Node &, int)> walk = [&](const Node &parent, int depth) {
        for (const auto &child : parent.children) {
            if (!out.empty())
                out += '|';
            out += std::string(std::size_t(depth), '>') + child->type;
            if (child->type == "table")
                continue;
            if (child->delta)
                out += ':' + child->delta->plainText().toStdString();
            walk(*child, depth + 1);
        }
    };
    walk(state.document().page(), 0);
    return out;
}

// A table of one row of two cells, each holding a paragraph of the given text.
inline Json oneRowTable(const char *left, const char *right)
{
    const auto cell = [](const char *text, int column) {
        return Json{{"type", "table/cell"},
                    {"children", Json::array({storedBlock("paragraph", text)})},
                    {"data", Json{{"colPosition", column}, {"rowPosition", 0}}}};
    };
    return Json{{"type", "table"},
                {"children", Json::array({cell(left, 0), cell(right, 1)})},
                {"data", Json{{"rowsLen", 1}, {"colsLen", 2}}}};
}

} // namespace editor_commands_test
