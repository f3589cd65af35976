// Markdown read into blocks: the image split, the dialect, each element's rule, formulas and
// underline, what raw markup may not do, and markdown that reads back the same.

#include "app/features/editor/state/document/markdown_reader.h"
#include "app/features/editor/state/document/markdown_writer.h"
#include "tests/app/features/editor/document/document_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace note_document_test {
namespace {

using toolkit::json::Json;

// Runs the reader and returns only the page's list of blocks as JSON text, so cases needn't repeat
// the document wrapper and a failure prints both sides in full.
std::string childrenOf(const QString &markdown)
{
    // A page without blocks is written without "children".
    return toolkit::json::dump(editor::document::decodeMarkdownDocument(markdown)["document"].value("children", Json::array()));
}

// Inline rules show in the runs of a delta: "$x^2$" becomes a single "$" whose formula attribute
// holds "x^2", while text that fails a rule, such as "$5 or $10", stays as typed. Block rules show
// in the type and data of each entry.
TEST(MarkdownReader, EachElementBecomesItsBlocks)
{
    struct Case {
        const char *name;
        QString markdown;
        // The expected "children" array as JSON. Two cases use the delimiter R"j( because their
        // text contains a parenthesis followed by a quote, which would end a plain raw string
        // early.
        const char *children;
    };
    // Some results are easy to misread. An image leaves its paragraph and becomes a block, and its
    // alt text "pic" is not kept. Each item of a list starting at 3 stores 3, even the one written
    // "4.", and a list from 1 stores no number. Table cells are listed column by column, so a, c,
    // e come before b, d, f, and the header counts as row 0, which makes rowsLen 3 for two body
    // rows.
    const Case cases[] = {
        {"a line and an image on the next line", "Look\n![](https://x.y/a.png)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Look"}]}},{"type":"image","data":{"url":"https://x.y/a.png","align":"center","width":null,"height":null}}])"},
        {"an image right after text", "Look![pic](a.png)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Look"}]}},{"type":"image","data":{"url":"a.png","align":"center","width":null,"height":null}}])"},
        {"a formula", "area $x^2$ here",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"area "},{"insert":"$","attributes":{"formula":"x^2"}},{"insert":" here"}]}}])"},
        {"two dollars together stay text", "pay $$ now", R"([{"type":"paragraph","data":{"delta":[{"insert":"pay $$ now"}]}}])"},
        {"a display formula goes back to text", "see $$x$$", R"([{"type":"paragraph","data":{"delta":[{"insert":"see $$x$$"}]}}])"},
        {"prices are not a formula", "costs $5 or $10", R"([{"type":"paragraph","data":{"delta":[{"insert":"costs $5 or $10"}]}}])"},
        {"a dollar before a space opens nothing", "a $ b$ c", R"([{"type":"paragraph","data":{"delta":[{"insert":"a $ b$ c"}]}}])"},
        {"two underlined runs", "<u>one</u> and <u>two</u>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"one","attributes":{"underline":true}},{"insert":" and "},{"insert":"two","attributes":{"underline":true}}]}}])"},
        {"underline that does not close on its line", "<u>open\nshut</u>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"<u>open\nshut</u>"}]}}])"},
        {"a hard break splits a paragraph", "one\\\ntwo",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"one"}]}},{"type":"paragraph","data":{"delta":[{"insert":"two"}]}}])"},
        {"task items", "- [x] done\n- [ ] todo",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"done"}]}},{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"todo"}]}}])"},
        {"a numbered list starting at 3", "3. a\n4. b",
         R"([{"type":"numbered_list","data":{"number":3,"delta":[{"insert":"a"}]}},{"type":"numbered_list","data":{"number":3,"delta":[{"insert":"b"}]}}])"},
        {"a list from 1 names no number", "1. a",
         R"([{"type":"numbered_list","data":{"delta":[{"insert":"a"}]}}])"},
        {"a nested bulleted list", "* one\n  * two",
         R"([{"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"two"}]}}],"data":{"delta":[{"insert":"one"}]}}])"},
        {"headings, a quote and a divider", "# T\n> said **this**\n\n---",
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"T"}]}},{"type":"quote","data":{"delta":[{"insert":"said "},{"insert":"this","attributes":{"bold":true}}]}},{"type":"divider"}])"},
        {"a table of a header and two rows", "|a|b|\n|-|-|\n|c|d|\n|e|f|",
         R"([{"type":"table","children":[)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"colPosition":0,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"e"}]}}],"data":{"colPosition":0,"rowPosition":2}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}],"data":{"colPosition":1,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"d"}]}}],"data":{"colPosition":1,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"f"}]}}],"data":{"colPosition":1,"rowPosition":2}}],)"
         R"("data":{"rowsLen":3,"colsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}}])"},
        {"a fenced code block keeps its language", "```js\nlet a;\nlet b;\n```",
         R"([{"type":"code","data":{"delta":[{"insert":"let a;\nlet b;"}],"language":"js"}}])"},
        {"an indented code block", "    raw()", R"j([{"type":"code","data":{"delta":[{"insert":"raw()"}]}}])j"},
        {"marks and a link", "**b** _i_ `c` ~~s~~ [l](https://x.y) &amp;",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"b","attributes":{"bold":true}},{"insert":" "},{"insert":"i","attributes":{"italic":true}},)"
         R"({"insert":" "},{"insert":"c","attributes":{"code":true}},{"insert":" "},{"insert":"s","attributes":{"strikethrough":true}},)"
         R"({"insert":" "},{"insert":"l","attributes":{"href":"https://x.y"}},{"insert":" &"}]}}])"},
        {"raw markup sets no attributes", R"(<span mention='{"id":1}' href='"x"'>hi</span>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"<span mention='{\"id\":1}' href='\"x\"'>hi</span>"}]}}])"},
        {"an image of another scheme stays text", "![x](javascript:alert(1))",
         R"j([{"type":"paragraph","data":{"delta":[{"insert":"![x](javascript:alert(1))"}]}}])j"},
        {"blank lines only", "\n  \n", "[]"},
    };
    for (const Case &c : cases) {
        // Adds the name of the case to a failure, which would otherwise point to the same line for
        // each of them.
        SCOPED_TRACE(c.name);
        // The expected text is parsed and dumped too, so its spacing and escapes can't cause a
        // difference.
        EXPECT_EQ(childrenOf(c.markdown), toolkit::json::dump(parseJson(c.children)));
    }
}

TEST(MarkdownReader, ElementsWithoutARuleAreDroppedAndLogged)
{
    // Must exist before the markdown is read, since it can only hold messages logged during its
    // lifetime.
    toolkit::log::Capture log;
    // A block of markup is dropped whole, including the word inside it, and reading goes on with
    // the next paragraph. Inline markup is different: the span in the cases above stays as text.
    EXPECT_EQ(childrenOf(QStringLiteral("<div>\nblock\n</div>\n\nafter")),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"after"}]}}])");
    // Only the start of the dropped text is matched, enough to show which element gave no blocks.
    EXPECT_TRUE(log.contains(QStringLiteral("empty result from node: html, text: <div>")));
}

TEST(MarkdownReader, ABareAddressInATableCellLosesNothingAfterIt)
{
    // md4c never closes the link of a web address that ends a cell; the table and what follows
    // it are still read.
    const Json page = editor::document::decodeMarkdownDocument(QStringLiteral("|www.x.y|\n|-|\n|c|\n\nafter"))["document"];
    // Only the types are collected, in page order, so the check doesn't depend on how the address
    // itself is stored in its cell.
    std::vector<std::string> types;
    for (const Json &block : page.value("children", Json::array()))
        types.push_back(block.value("type", ""));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(types, (std::vector<std::string>{"table", "paragraph"}));
    // Shows that the paragraph after the table holds just its own text and carries no link over
    // from the cell left open.
    EXPECT_EQ(toolkit::json::dump(page["children"].back()["data"]["delta"]), R"([{"insert":"after"}])");
}

// Text that merely looks like a delimiter row must come through unchanged, both on the first read
// and after being written and read again.
TEST(MarkdownReader, OnlyATablesDelimiterRowIsWidened)
{
    // The text of the first block as read, then as read again after being written.
    const auto firstText = [](const QString &markdown) {
        const Json page = editor::document::decodeMarkdownDocument(markdown)["document"];
        std::string text;
        // Joins the runs and ignores their attributes. A block without a delta, such as a table,
        // gives an empty string, so a case wrongly read as a table fails the comparison.
        for (const Json &run : page["children"][0]["data"].value("delta", Json::array()))
            text += run.value("insert", "");
        return text;
    };
    struct Case {
        const char *name;
        QString markdown;
        const char *text;
    };
    // In the two fenced cases a header row stands right above the dashes, so only the fence keeps
    // them from being a table. In the last case "Sizes" is one cell and "-|-" is two, and a table
    // needs the same number in both rows.
    const Case cases[] = {
        {"a delimiter row in fenced code", "```\nA | B\n--|--\n```", "A | B\n--|--"},
        {"in a tilde fence after a header row", "~~~\n|a|b|\n|-|-|\n~~~", "|a|b|\n|-|-|"},
        {"a row of dashes and bars under plain text", "Sizes\n-|-", "Sizes\n-|-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(firstText(c.markdown), c.text);
        // The second round catches a change that repeats on each pass, which would make the text
        // longer every time a document is saved and opened.
        const QString written = editor::document::documentToMarkdown(editor::document::decodeMarkdownDocument(c.markdown));
        EXPECT_EQ(firstText(written), c.text) << "read again, it does not grow";
    }
    // A table's own delimiter row still makes it a table, and a row of dashes in its body stays text.
    const Json table = editor::document::decodeMarkdownDocument(QStringLiteral("a | b\n-|-\n-|-"))["document"];
    EXPECT_EQ(table["children"][0].value("type", ""), "table");
    // The closing quote is part of the search, so a body cell whose dash had been lengthened would
    // not match.
    EXPECT_NE(toolkit::json::dump(table).find(R"({"insert":"-"})"), std::string::npos);
}

TEST(MarkdownReader, WrittenMarkdownReadsBackTheSame)
{
    // Every kind of block; after one pass through the document, markdown is stable.
    const QString markdown = QStringLiteral(
        "# Plan\n"
        "Some **bold**, _italic_, `code`, ~~gone~~, <u>under</u>, $x^2$ and [a link](https://x.y).\n"
        "* one\n\t* nested\n"
        "3. three\n3. four\n"
        "- [x] done\n- [ ] open\n"
        "> quoted\n\n"
        "---\n"
        "![](https://x.y/a.png)\n"
        "|h1|h2|\n|-|-|\n|c1| |\n"
        "```py\nprint(1)\n```\n"
        "[@Ann](person:p1) met [#home](tag:t1)\n");
    // The first pass may still change the spelling of the source, so the comparison is between the
    // first and second output, not with the source.
    const QString first = editor::document::documentToMarkdown(editor::document::decodeMarkdownDocument(markdown));
    const QString second = editor::document::documentToMarkdown(editor::document::decodeMarkdownDocument(first));
    EXPECT_EQ(second.toStdString(), first.toStdString());
    // Equal outputs alone would also be reached if a block were lost on the first pass, so each
    // kind is looked for as well. The quoted names match both block types and attribute names:
    // "code" is a type and a mark, "formula" only an attribute.
    for (const char *kind : {"\"heading\"", "\"bulleted_list\"", "\"numbered_list\"", "\"todo_list\"", "\"quote\"",
                             "\"divider\"", "\"image\"", "\"table\"", "\"code\"", "\"formula\"", "\"underline\"",
                             "\"strikethrough\"", "\"href\""}) {
        SCOPED_TRACE(kind);
        EXPECT_NE(toolkit::json::dump(editor::document::decodeMarkdownDocument(first)).find(kind), std::string::npos);
    }
}

} // namespace
} // namespace note_document_test
