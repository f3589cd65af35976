// Block documents written as markdown, the application's rules before the standard ones, and the
// comparison text of a block.

#include "app/features/editor/state/document/markdown_writer.h"
#include "tests/app/features/editor/document/document_fixtures.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using toolkit::json::Json;

// Wraps a JSON array of blocks in a stored document and writes it with the full set of rules. The
// argument must be a complete array, because it is pasted into the text before parsing.
QString markdownOf(const std::string &children)
{
    const std::string stored = R"({"document":{"type":"page","children":)" + children + "}}";
    return editor::document::documentToMarkdown(parseJson(stored.c_str()));
}

// Covers what each block writes and how it ends. The ending depends on what follows: a final
// heading, table or code block has no line break after it, while a paragraph or list item keeps
// one.
TEST(MarkdownWriter, EachBlockAndMark)
{
    const std::string mention = R"({"insert":"\ufffc","attributes":{"mention":{"type":"person","id":"p1","name":"Ann"}}})";
    struct Case {
        const char *name;
        // A std::string because some cases are put together around the mention above, which a
        // plain literal can't do.
        std::string children;
        QString markdown;
    };
    // Context decides several results. The same mention is a link in a paragraph but only its
    // placeholder, the bytes EF BF BC, in a list item. Marks nest in a fixed order: bold goes
    // around a link, strikethrough around underline, italic around code. A divider after a
    // paragraph gets an empty line first, since "---" right under text would turn that text into a
    // heading. A table of two rows that has only cell (0,0) still writes "| |" for the second row.
    const Case cases[] = {
        {"a paragraph then a heading that ends the document",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Intro"}]}},{"type":"heading","data":{"level":2,"delta":[{"insert":"Next"}]}}])",
         "Intro\n## Next"},
        {"a nested bulleted item",
         R"([{"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"two"}]}}],"data":{"delta":[{"insert":"one"}]}}])",
         "* one\n\t* two\n"},
        {"an unchecked to-do", R"([{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"call"}]}}])", "- [ ] call\n"},
        {"a numbered item without its number", R"([{"type":"numbered_list","data":{"delta":[{"insert":"a"}]}}])", "1. a\n"},
        {"a mention in a paragraph is a link", "[{\"type\":\"paragraph\",\"data\":{\"delta\":[" + mention + "]}}]",
         "[@Ann](person:p1)\n"},
        {"the same mention in a list item is its placeholder",
         "[{\"type\":\"bulleted_list\",\"data\":{\"delta\":[" + mention + "]}}]", QString::fromUtf8("* \xEF\xBF\xBC\n")},
        {"tags and priorities in a paragraph",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"\ufffc","attributes":{"tag":{"id":"t","name":"home"}}},{"insert":"\ufffc","attributes":{"priority":{}}}]}}])",
         "[#home](tag:t)!none\n"},
        {"marks",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"bi","attributes":{"bold":true,"italic":true}},{"insert":"bl","attributes":{"bold":true,"href":"https://x.y"}},)"
         R"({"insert":"$","attributes":{"formula":"x^2"}},{"insert":"u","attributes":{"underline":true,"strikethrough":true}},{"insert":"c","attributes":{"code":true,"italic":true}}]}}])",
         "***bi*****[bl](https://x.y)**$x^2$~~<u>u</u>~~_`c`_\n"},
        {"an info callout", R"([{"type":"callout","data":{"calloutType":"info","delta":[{"insert":"Heads up"}]}}])",
         QString::fromUtf8("> \xE2\x84\xB9\xEF\xB8\x8F **Info:** Heads up\n")},
        {"a callout with its own icon", R"([{"type":"callout","data":{"icon":"\ud83d\udd25","delta":[{"insert":"Hot"}]}}])",
         QString::fromUtf8("> \xF0\x9F\x94\xA5 Hot\n")},
        {"an item card with an example, then another block",
         R"([{"type":"item_card","data":{"label":"Goal","example":"v1","delta":[{"insert":"Ship"}]}},{"type":"divider"}])",
         "**Goal**: Ship\n  _v1_\n\n---\n"},
        {"a labelled code block that ends the document",
         R"([{"type":"code","data":{"label":"Run","language":"sh","delta":[{"insert":"make"}]}}])", "**Run**\n```sh\nmake\n```"},
        {"a code block without text is an empty fence", R"([{"type":"code","data":{}},{"type":"divider"}])", "```\n\n```\n\n---\n"},
        {"a 2 x 2 table with an empty last cell",
         R"([{"type":"table","children":[)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}],"data":{"colPosition":1,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"colPosition":0,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":1}}],)"
         R"("data":{"rowsLen":2,"colsLen":2}}])",
         "|a|b|\n|-|-|\n|c| |"},
        {"a table lacking a cell writes it empty",
         R"([{"type":"table","children":[{"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}}],)"
         R"("data":{"rowsLen":2,"colsLen":1}},{"type":"paragraph","data":{"delta":[{"insert":"after"}]}}])",
         "|a|\n|-|\n| |\n\nafter\n"},
        {"a rule under a line of text stands apart from it",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"divider"},{"type":"divider"}])", "a\n\n---\n\n---\n"},
        {"a table of contents and a foreign block write nothing",
         R"([{"type":"toc"},{"type":"kanban","data":{"delta":[{"insert":"x"}]}},{"type":"table/cell"}])", ""},
        {"an image followed by a paragraph",
         R"([{"type":"image","data":{"url":"https://x.y/a.png"}},{"type":"paragraph","data":{"delta":[{"insert":"p"}]}}])",
         "![](https://x.y/a.png)\np\n"},
        {"a quote with a nested paragraph",
         R"([{"type":"quote","children":[{"type":"paragraph","data":{"delta":[{"insert":"inner"}]}}],"data":{"delta":[{"insert":"said"}]}}])",
         "> said\n\tinner\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markdownOf(c.children), c.markdown);
    }
    // A size stored as text is refused with an exception, not converted or read as zero. The cast
    // to void marks the result as deliberately unused.
    EXPECT_THROW((void)markdownOf(R"([{"type":"table","data":{"rowsLen":"2","colsLen":1}}])"), std::invalid_argument);
}

// Writes one document twice to separate the two layers: BlockMarkdownWriter by itself, then
// documentToMarkdown with the application's rules in front.
TEST(MarkdownWriter, TheStandardRulesAloneWriteObjectsAsPlaceholders)
{
    // The mention has no id and the callout has neither icon nor text, so the same input also
    // shows what the application's rules do when data is missing.
    const Json document = parseJson(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[)"
                                    R"({"insert":"\ufffc","attributes":{"mention":{"name":"Ann"}}}]}},{"type":"callout","data":{}}]}})");
    // The mention is left as its placeholder character, and the callout, which the standard rules
    // don't know, writes nothing, not even an empty line.
    EXPECT_EQ(editor::document::BlockMarkdownWriter().write(document), QString::fromUtf8("\xEF\xBF\xBC\n"));
    // The missing id leaves "person:" with nothing behind it. The callout falls back to a default
    // icon, and the space after it stays although no text follows.
    EXPECT_EQ(editor::document::documentToMarkdown(document), QString::fromUtf8("[@Ann](person:)\n> \xF0\x9F\x92\xA1 \n"));
}

// The comparison text is the type, a colon, the plain text and then a suffix taken from the data,
// so two blocks with equal text still differ by heading level or checked state.
TEST(MarkdownWriter, ComparisonTextOfABlock)
{
    struct Case {
        const char *block;
        const char *signature;
    };
    // A level 2 heading "Plan" gives "heading:Plan" plus "h2". A divider gives "---" and ignores
    // its delta. A mention adds "@" and its name, a tag without a name only "#", and bold leaves
    // no mark, so a change of formatting alone doesn't show. A block without a type starts with
    // the bare colon, and "checked":false still adds "[ ]".
    const Case cases[] = {
        {R"({"type":"heading","data":{"level":2,"delta":[{"insert":"Plan"}]}})", "heading:Planh2"},
        {R"({"type":"todo_list","data":{"checked":true,"delta":[{"insert":"done"}]}})", "todo_list:done[x]"},
        {R"({"type":"divider","data":{"delta":[{"insert":"x"}]}})", "divider:---"},
        {R"({"type":"paragraph","data":{"delta":[{"insert":"\ufffc","attributes":{"mention":{"name":"Ann"}}},{"insert":" and "},)"
         R"({"insert":"\ufffc","attributes":{"tag":{"id":"1"}}},{"insert":"b","attributes":{"bold":true}}]}})",
         "paragraph:@Ann and #b"},
        {R"({"data":{"checked":false}})", ":[ ]"},
    };
    for (const Case &c : cases) {
        // The block's own JSON serves as the name of the case, since these cases have none.
        SCOPED_TRACE(c.block);
        EXPECT_EQ(editor::document::blockSignature(parseJson(c.block)), c.signature);
    }
}

} // namespace
} // namespace note_document_test
