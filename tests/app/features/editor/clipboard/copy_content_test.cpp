// What a copy writes: the HTML of each block type, the token texts, the payload's codec and the
// three flavours of whole and partial selections.

#include "app/features/editor/state/clipboard/blocks_format.h"
#include "app/features/editor/state/clipboard/copy_content.h"
#include "app/features/editor/state/clipboard/html_export.h"
#include "tests/app/features/editor/clipboard/clipboard_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace editor_clipboard_test {
namespace {

using namespace editor::clipboard;
using editor::document::Position;
using editor::document::Selection;

// The HTML tests go through this helper: the JSON becomes nodes, and blocksToHtml gets plain
// pointers to them in document order. The nodes stay owned by the local list, which therefore has
// to live until the export has returned. The result is a string of its own and keeps no tie to
// them.
QString htmlOf(const char *blocks)
{
    const auto nodes = blocksOf(blocks);
    std::vector<const editor::document::Node *> list;
    for (const auto &n : nodes)
        list.push_back(n.get());
    return blocksToHtml(list);
}

// Whole strings are compared, so the order of attributes, the nesting of marks and the lack of
// white space between elements all count. Bold is written in two ways: beside a colour it joins
// the style of one span, while inside a link it is a strong element, with italic round it and the
// anchor outermost.
TEST(ClipboardHtmlOut, EachBlockTypeWritesItsElement)
{
    // The blocks of one case are exported in a single call because lists depend on their
    // neighbours. Three numbered items in a row share one ol, whose start of 3 comes from the
    // first item; a to-do followed by a bullet gives two separate ul elements. The nested numbered
    // items are expected in a plain ol although the first carries the number 5. Stored colours put
    // alpha first, so 0xffff0000 is red at alpha 1.
    const struct {
        const char *name;
        const char *blocks;
        QString html;
    } cases[] = {
        {"an empty paragraph", R"([{"type":"paragraph","data":{"delta":[]}}])", "<br>"},
        {"bold and opaque red", R"([{"type":"paragraph","data":{"delta":[{"insert":"r","attributes":{"bold":true,"font_color":"0xffff0000"}}]}}])",
         R"~(<p><span style="font-weight: bold; color: rgba(255, 0, 0, 1)">r</span></p>)~"},
        {"a linked bold run", R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"href":"https://a.b","bold":true}}]}}])",
         R"(<p><a href="https://a.b"><strong>x</strong></a></p>)"},
        {"a link with two marks nests them", R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"bold":true,"italic":true,"href":"h"}}]}}])",
         R"(<p><a href="h"><i><strong>x</strong></i></a></p>)"},
        {"text and attributes are escaped", R"([{"type":"paragraph","data":{"delta":[{"insert":"a<b>&","attributes":{"href":"x\"><script>"}}]}}])",
         R"(<p><a href="x&quot;&gt;&lt;script&gt;">a&lt;b&gt;&amp;</a></p>)"},
        {"numbered items from 3 share one list",
         R"([{"type":"numbered_list","data":{"number":3,"delta":[{"insert":"a"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"b"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"c"}]}}])",
         R"(<ol start="3"><li>a</li><li>b</li><li>c</li></ol>)"},
        {"a to-do and a bullet end each other's lists",
         R"([{"type":"todo_list","data":{"checked":true,"delta":[{"insert":"t"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"b"}]}}])",
         R"(<ul><li><input type="checkbox" checked="">t</li></ul><ul><li>b</li></ul>)"},
        {"nested items share their list",
         R"([{"type":"bulleted_list","children":[{"type":"numbered_list","data":{"number":5,"delta":[{"insert":"x"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"y"}]}}],"data":{"delta":[{"insert":"top"}]}}])",
         R"(<ul><li>top<ol><li>x</li><li>y</li></ol></li></ul>)"},
        {"code with its language, marks dropped", R"([{"type":"code","data":{"language":"rust","delta":[{"insert":"a<b","attributes":{"bold":true}}]}}])",
         R"(<pre><code class="language-rust">a&lt;b</code></pre>)"},
        {"a callout is a paragraph", R"([{"type":"callout","data":{"icon":"i","delta":[{"insert":"c"}]}}])", "<p>c</p>"},
        {"heading, quote, divider, image",
         R"([{"type":"heading","data":{"level":2,"delta":[{"insert":"h"}]}},{"type":"quote","data":{"delta":[{"insert":"q"}]}},{"type":"divider"},{"type":"image","data":{"url":"https://p/a.png","align":"center","width":null}}])",
         R"(<h2>h</h2><blockquote>q</blockquote><hr><img src="https://p/a.png" align="center">)"},
        {"an item card writes nothing", R"([{"type":"item_card","data":{"label":"L","delta":[]}}])", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(htmlOf(c.blocks), c.html) << c.name;
}

// One row of two columns needs cells at columns 0 and 1, and only column 0 is given. The export
// has to throw here instead of writing a short row, so whoever builds a table must fill each
// position first.
TEST(ClipboardHtmlOut, ATableMissingACellFails)
{
    EXPECT_THROW((void)htmlOf(R"([{"type":"table","children":[{"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}}],"data":{"rowsLen":1,"colsLen":2}}])"),
                 std::invalid_argument);
}

// The trigger type picks how a mention is written: wikiLink wraps the name in double brackets,
// hash puts # before it, and a type that is missing or not known falls back to @. A token whose
// name or value can't be read still gives a visible word, so nothing vanishes from the plain text.
TEST(ClipboardText, TokensBecomeTheirText)
{
    const struct {
        const char *name;
        const char *attributes;
        const char *text;
    } cases[] = {
        {"a mention without a name", R"({"mention":{"id":"1","type":"person"}})", "@unknown"},
        {"a mention that is no object", R"({"mention":"x"})", "@unknown"},
        {"a wiki-link mention", R"({"mention":{"name":"Ada","triggerType":"wikiLink"}})", "[[Ada]]"},
        {"a hash mention", R"({"mention":{"name":"Ada","triggerType":"hash"}})", "#Ada"},
        {"an unknown trigger", R"({"mention":{"name":"Ada","triggerType":"shout"}})", "@Ada"},
        {"a tag", R"({"tag":{"name":"work"}})", "#work"},
        {"a priority", R"({"priority":{"priority":"high"}})", "!high"},
        {"a priority without its value", R"({"priority":{}})", "!unknown"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inlineTokenText(toolkit::json::Json::parse(c.attributes)), QString::fromUtf8(c.text)) << c.name;
    // The delta meant for the clipboard keeps the bold mark and drops the formula attribute, while
    // the inserted text stays as it was.
    const auto block = blocksOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"bold":true,"formula":"y"}}]}}])");
    EXPECT_EQ(toolkit::json::dump(deltaForClipboard(*block.front()->delta).toJson()), R"([{"insert":"x","attributes":{"bold":true}}])");
}

// Refusals come in two kinds. JSON that parses but has the wrong schema, no nodes or a forbidden
// block is turned down silently; text that does not parse, or a type that is not a string, also
// leaves a log line. One bad block refuses the whole payload, even with a good paragraph beside
// it.
TEST(BlocksPayload, DecodesOnlyWholeValidPayloads)
{
    // The capture has to exist before the first decode, since the loop and the two checks after it
    // read the lines it gathers.
    toolkit::log::Capture log;
    const struct {
        const char *name;
        std::optional<QString> payload;
        bool decodes;
        bool logged;
    } cases[] = {
        {"none", std::nullopt, false, false},
        {"schema 2", R"({"schema":2,"nodes":[{"type":"paragraph"}]})", false, false},
        {"no schema", R"({"nodes":[{"type":"paragraph"}]})", false, false},
        {"no nodes", R"({"schema":1,"nodes":[]})", false, false},
        {"a page two levels down", R"({"schema":1,"nodes":[{"type":"paragraph"},{"type":"quote","children":[{"type":"page"}]}]})", false, false},
        {"an element that is no object", R"({"schema":1,"nodes":[3]})", false, false},
        {"not JSON", "{schema", false, true},
        {"a type that is no text", R"({"schema":1,"nodes":[{"type":4}]})", false, true},
        {"valid", R"({"schema":1,"nodes":[{"type":"heading","data":{"level":1,"delta":[{"insert":"h"}]}}]})", true, false},
    };
    for (const auto &c : cases) {
        // Lines pile up over the whole loop, so the count is taken anew for each case. Without it
        // the last case, which logs nothing, would seem to have logged the lines of the two before
        // it.
        const int before = int(log.lines().size());
        EXPECT_EQ(EditorBlocksFormat::decode(c.payload).has_value(), c.decodes) << c.name;
        EXPECT_EQ(int(log.lines().size()) > before, c.logged) << c.name;
    }
    EXPECT_TRUE(log.contains("EditorBlocksFormat: payload rejected: parse_error"));
    EXPECT_TRUE(log.contains("EditorBlocksFormat: payload rejected: invalid_argument"));
    // Blocks nested a hundred thousand deep are refused, not read down the stack.
    std::string deep = R"({"schema":1,"nodes":[)";
    // Each turn opens one object and its children array, and the second loop closes both again.
    // One turn would give {"schema":1,"nodes":[{"type":"paragraph","children":[]}]}, so the text
    // is balanced JSON and only its depth can be the reason to refuse it.
    for (int i = 0; i < 100'000; ++i)
        deep += R"({"type":"paragraph","children":[)";
    for (int i = 0; i < 100'000; ++i)
        deep += "]}";
    deep += "]}";
    EXPECT_FALSE(EditorBlocksFormat::decode(QString::fromStdString(deep)));
    // A malformed UTF-8 sequence is read as U+FFFD; the JSON test then decides.
    const QString read = EditorBlocksFormat::fromBytes(QByteArray("{\"schema\":1,\"nodes\":[{\"type\":\"paragraph\",\"data\":{\"delta\":[{\"insert\":\"a\xff\"}]}}]}"));
    // The byte 0xff can't occur in UTF-8, yet once it has been replaced the text is an ordinary
    // valid payload, so decoding succeeds and only that one character is lost.
    const auto blocks = EditorBlocksFormat::decode(read);
    // An assertion that ends the test is needed here, because the next line reads through the
    // optional.
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->front()->delta->plainText(), QString::fromUtf16(u"a\uFFFD"));
}

// The string is compared exactly, so schema has to come before nodes. The input spells the
// placeholder character as a JSON escape and the output holds the character itself, and the
// mention keeps its attributes instead of turning into its text.
TEST(BlocksPayload, EncodesSchemaFirstWithBlocksAsStored)
{
    const auto blocks = blocksOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"\uFFFC","attributes":{"mention":{"id":"7","name":"Ada"}}}]}}])");
    EXPECT_EQ(EditorBlocksFormat::encode({blocks.front().get()}),
              QString::fromUtf8(R"({"schema":1,"nodes":[{"type":"paragraph","data":{"delta":[{"insert":"￼","attributes":{"mention":{"id":"7","name":"Ada"}}}]}}]})"));
}

// Selections below address these blocks by path: {0} is the heading, {1} and {2} are the items,
// {1, 0} and {2, 0} their children, and {3} the empty paragraph. Moving a block or changing the
// length of a text changes what those cases select.
const char *kListDocument = R"([
  {"type":"heading","data":{"level":1,"delta":[{"insert":"Title"}]}},
  {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"a1"}]}}],"data":{"delta":[{"insert":"a"}]}},
  {"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"b1"}]}}],"data":{"delta":[{"insert":"b"}]}},
  {"type":"paragraph","data":{"delta":[]}}
])";

// A blocks payload is expected only when whole blocks are covered. "Title" has five characters, so
// 0 to 5 is whole and 1 to 5 is not. The last case stops after "b" and leaves out its child "b1",
// which makes it partial. Child texts are absent from the plain text of the two whole items, but
// present for the caret and for the partial range.
TEST(CopyContent, WholeAndPartialSelections)
{
    const auto page = pageOf(kListDocument);
    const struct {
        const char *name;
        Selection selection;
        const char *plain;
        bool payload;
    } cases[] = {
        {"a heading from 0 to its end is whole", {{{0}, 0}, {{0}, 5}}, "Title", true},
        {"a heading from 1 is partial", {{{0}, 1}, {{0}, 5}}, "itle", false},
        {"two items with their children", {{{1}, 0}, {{2, 0}, 2}}, "a\nb", true},
        {"a caret takes its block and its children", Selection::caret({{1}, 0}), "a\na1", true},
        {"a partial range over nested blocks", {{{1}, 0}, {{2}, 1}}, "a\na1\nb", false},
    };
    for (const auto &c : cases) {
        const auto content = buildClipboardContent(*page, c.selection);
        ASSERT_TRUE(content) << c.name;
        EXPECT_EQ(content->plainText, QString::fromUtf8(c.plain)) << c.name;
        EXPECT_EQ(content->blocksPayload.has_value(), c.payload) << c.name;
    }
    // The same selection whose plain text is only "a\nb" still carries the children in its HTML
    // and in its payload.
    const auto whole = buildClipboardContent(*page, Selection{{{1}, 0}, {{2, 0}, 2}});
    EXPECT_EQ(whole->html, "<ul><li>a<p>a1</p></li><li>b<p>b1</p></li></ul>");
    EXPECT_TRUE(whole->blocksPayload->contains(u"a1"));
    // Without a selection there is no content at all, which differs from content that counts as
    // empty.
    EXPECT_FALSE(buildClipboardContent(*page, std::nullopt));
}

// An empty paragraph still writes a break, so testing the HTML for an empty string would not be
// enough. Break tags count as nothing in either letter case, with or without a slash or a space
// inside, but a single space after the tag makes the content count as filled.
TEST(CopyContent, AnEmptyParagraphCountsAsEmpty)
{
    const auto page = pageOf(kListDocument);
    const auto content = buildClipboardContent(*page, Selection::caret({{3}, 0}));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->html, "<br>");
    EXPECT_TRUE(isClipboardContentEmpty(*content));
    EXPECT_TRUE(isClipboardContentEmpty({QString(), "<BR/><br >", std::nullopt}));
    EXPECT_FALSE(isClipboardContentEmpty({QString(), "<br> ", std::nullopt}));
}

} // namespace
} // namespace editor_clipboard_test
