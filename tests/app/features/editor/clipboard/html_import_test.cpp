// HTML into blocks: the element rules, the clipboard's cleaning and reshaping, the faults of the
// plain rules (lost wrapper text, glued words, ragged tables), and fixtures from real sources.

#include "app/features/editor/state/clipboard/html_import.h"
#include "tests/app/features/editor/clipboard/clipboard_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace editor_clipboard_test {
namespace {

using namespace editor::clipboard;

// Applies the element rules alone, without the clipboard's reshaping, so a failure here points at
// the decoding of elements and not at the preparation of a paste.
std::string decoded(const QString &html)
{
    return blocksJson(htmlToBlockDocument(html));
}

// Takes the paste route, in which code wrappers, checkbox lists and breaks are reshaped as well.
// Tests that start from raw clipboard text cut the fragment out before calling it.
std::string pasted(const QString &html)
{
    return blocksJson(htmlToBlocks(html));
}

// Shared by the element, table and paste tables. The expected blocks are the exact dump, so the
// order of keys matters as much as the values: children stand before data, and marks stand in the
// order they are written.
struct Case {
    const char *name;
    QString html;
    const char *blocks;
};

// White space is the delicate part. The blank after "Hello" and the one between two inline
// elements must survive as text, or words run together, while a div that only wraps paragraphs
// must not add an empty one. The bold wrapper with a normal weight leaves its paragraphs unmarked.
TEST(HtmlDecoding, ElementsBecomeTheirBlocks)
{
    // Colours are stored as alpha, red, green, blue. #ff0000 has no alpha and gets ff, giving
    // 0xffff0000; an alpha of 0.5 is 127.5 of 255, rounded to 128 or 0x80, giving 0x800000ff. In a
    // quote the leading text becomes the quote's own delta and the paragraph after it a child.
    // List items carry no number of their own.
    const Case cases[] = {
        {"the office wrapper round two paragraphs", R"(<b style="font-weight:normal;"><p>one</p><p>two</p></b>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"one"}]}},{"type":"paragraph","data":{"delta":[{"insert":"two"}]}}])"},
        {"text, a heading, more text", "lead<h2>Title</h2>tail",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"lead"}]}},{"type":"heading","data":{"level":2,"delta":[{"insert":"Title"}]}},{"type":"paragraph","data":{"delta":[{"insert":"tail"}]}}])"},
        {"span styles", R"(<p><span style="font-weight: 700; text-decoration: underline">x</span><span style="font-weight:normal">y</span></p>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x","attributes":{"bold":true,"underline":true}},{"insert":"y"}]}}])"},
        {"bold holding italic marks its whole text", "<p><b>a<i>b</i></b></p>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"ab","attributes":{"bold":true,"italic":true}}]}}])"},
        {"an ordered list", "<ol><li>a</li><li>b</li><li>c</li></ol>",
         R"([{"type":"numbered_list","data":{"delta":[{"insert":"a"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"b"}]}},{"type":"numbered_list","data":{"delta":[{"insert":"c"}]}}])"},
        {"an item of a paragraph and a nested list", "<ul><li><p>top</p><ul><li>inner</li></ul></li></ul>",
         R"([{"type":"bulleted_list","children":[{"type":"bulleted_list","data":{"delta":[{"insert":"inner"}]}}],"data":{"delta":[{"insert":"top"}]}}])"},
        {"a data image is an empty paragraph", R"(<img src="data:image/png;base64,AAA">)",
         R"([{"type":"paragraph","data":{"delta":[]}}])"},
        {"a web image", R"(<img src="https://x.y/a.png">)",
         R"([{"type":"image","data":{"url":"https://x.y/a.png","align":"center","height":null,"width":null}}])"},
        {"a quote holds its blocks", "<blockquote>said<p>more</p></blockquote>",
         R"([{"type":"quote","children":[{"type":"paragraph","data":{"delta":[{"insert":"more"}]}}],"data":{"delta":[{"insert":"said"}]}}])"},
        {"a link", R"(<p>see <a href="https://x.y">here</a></p>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"see "},{"insert":"here","attributes":{"href":"https://x.y"}}]}}])"},
        {"colours read in their forms", R"~(<p><span style="color: #ff0000; background: rgba(0, 0, 255, 0.5)">c</span></p>)~",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"c","attributes":{"font_color":"0xffff0000","bg_color":"0x800000ff"}}]}}])"},
        // The single-wrapper rule keeps the wrapper's own text, and the space between two words.
        {"a wrapper's text stays", "<span>Hello <b>world</b></span>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Hello "},{"insert":"world","attributes":{"bold":true}}]}}])"},
        {"a blank between inline elements is a space", "<b>a</b> <i>b</i>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"bold":true}},{"insert":" "},{"insert":"b","attributes":{"italic":true}}]}}])"},
        {"markup attributes never become tokens", R"(<p><span mention='{"id":"1","name":"x"}' tag='{"name":"t"}' priority="high">x</span></p>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}}])"},
        {"a div round paragraphs adds no empty line", "<div><p>a</p><p>b</p></div>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.html), c.blocks) << c.name;
}

// Each position up to rowsLen and colsLen has to have its cell, because blocksToHtml throws on a
// table with a gap. The head row counts as row 0 and the body goes on from there, so one head row
// and two body rows give three.
TEST(HtmlDecoding, TablesHoldEveryPosition)
{
    // In the ragged table the colspan is not spread: "wide" fills column 0 only, and the width of
    // 2 comes from the longer second row. The cell added for column 1 of row 0 stands last among
    // the children, after those of row 1, so a cell's place is told by its colPosition and
    // rowPosition and not by its order. Neighbouring literals join into one string; the commas
    // inside them belong to the JSON.
    const Case cases[] = {
        {"a head row and two body rows",
         "<table><thead><tr><th>a</th><th>b</th></tr></thead><tbody><tr><td>c</td><td>d</td></tr><tr><td>e</td><td>f</td></tr></tbody></table>",
         R"([{"type":"table","children":[)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}],"data":{"colPosition":1,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"colPosition":0,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"d"}]}}],"data":{"colPosition":1,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"e"}]}}],"data":{"colPosition":0,"rowPosition":2}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"f"}]}}],"data":{"colPosition":1,"rowPosition":2}}],)"
         R"("data":{"rowsLen":3,"colsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}}])"},
        // A short first row (a colspan) is padded, and text straight in a cell with elements stays.
        {"a ragged table", R"(<table><tr><td colspan="2">wide</td></tr><tr><td>x <b>y</b></td><td>z</td></tr></table>)",
         R"([{"type":"table","children":[)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"wide"}]}}],"data":{"colPosition":0,"rowPosition":0}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"x "},{"insert":"y","attributes":{"bold":true}}]}}],"data":{"colPosition":0,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[{"insert":"z"}]}}],"data":{"colPosition":1,"rowPosition":1}},)"
         R"({"type":"table/cell","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"colPosition":1,"rowPosition":0}}],)"
         R"("data":{"rowsLen":2,"colsLen":2,"colDefaultWidth":160,"rowDefaultHeight":40,"colMinimumWidth":40}}])"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decoded(c.html), c.blocks) << c.name;
}

// The comment must leave no empty paragraph behind, and the log line quotes its full markup. The
// capture is made first so that it is there when decoding writes that line.
TEST(HtmlDecoding, ACommentIsLoggedAndSkipped)
{
    toolkit::log::Capture log;
    EXPECT_EQ(decoded("<p>a</p><!-- note -->"), R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}}])");
    EXPECT_TRUE(log.contains("Unknown node type: <!-- note -->"));
}

// A weight of 500 is already bold and 400 is not. Pieces that can't be read are passed over and
// the declarations after them still count, as the italic beside two bad pieces shows. rgb(1, 2, 3)
// gets full alpha and becomes 0xff010203, whereas rgba with only three values is refused.
TEST(HtmlDecoding, StyleMarksTable)
{
    // Marks come out in the order the style names them: "underline line-through" puts underline
    // first, and the reverse order puts strikethrough first. When background-color is followed by
    // background, the first one's green is kept.
    const struct {
        const char *style;
        // A style without a usable mark gives JSON null and not an empty object.
        const char *marks;
    } cases[] = {
        {"font-weight: bold", R"({"bold":true})"},
        {"font-weight: 500", R"({"bold":true})"},
        {"font-weight: 400", "null"},
        {"font-weight: normal", "null"},
        {"text-decoration: underline line-through", R"({"underline":true,"strikethrough":true})"},
        {"font-style: italic; garbage; color: nonsense", R"({"italic":true})"},
        {"background-color: #00ff00; background: #ff0000", R"({"bg_color":"0xff00ff00"})"},
        {"color: rgb(1, 2, 3)", R"({"font_color":"0xff010203"})"},
        {"color: rgba(1, 2, 3)", "null"},
        {" text-decoration :  line-through   underline ;;", R"({"strikethrough":true,"underline":true})"},
        {"background: url(https://x/a.png) #00f; color: #0000ff", R"({"font_color":"0xff0000ff"})"}, // the value ends at a second colon
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolkit::json::dump(htmlSpanStyleToAttributes(c.style)), c.marks) << c.style;
}

// Markers are looked for first, in either letter case and with blanks allowed inside the comment.
// If they are missing, incomplete or in the wrong order, the header lines at the top are dropped
// and the rest is kept. That stripping stops at the first line that is no header, so the
// "EndHTML:3" after the paragraph stays.
TEST(ClipboardHtml, FragmentIsCut)
{
    const struct {
        const char *name;
        // An absent text and a text with nothing to paste both end in no fragment. The case that
        // begins with a NUL gives its length of 3 outright, since a conversion that looks for the
        // end of the string would stop at the first character.
        std::optional<QString> text;
        // Markers with only blanks between them give no fragment, and the surrounding text is not
        // used in its place. Blanks at the ends of a fragment are trimmed.
        std::optional<QString> fragment;
    } cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"only NULs and spaces", QString::fromUtf16(u"\0 \n", 3), std::nullopt},
        {"markers with headers", "Version:0.9\nStartHTML:0000\n<html><body><!--StartFragment--> <b>x</b> <!--EndFragment--></body></html>",
         "<b>x</b>"},
        {"spaced lower-case markers", "<html><!-- startfragment  --><i>y</i><!-- endfragment --></html>", "<i>y</i>"},
        {"nothing between the markers", "<!--StartFragment--> <!--EndFragment-->", std::nullopt},
        {"indented headers without markers", "Version:1.0\n  StartHTML:10\nSourceURL:https://x\n<p>a</p>\nEndHTML:3", "<p>a</p>\nEndHTML:3"},
        {"end before start, with headers", "Version:1\n<!--EndFragment--><p>b</p><!--StartFragment-->",
         "<!--EndFragment--><p>b</p><!--StartFragment-->"},
        {"end before start, no headers", "<!--EndFragment-->a<!--StartFragment-->", "<!--EndFragment-->a<!--StartFragment-->"},
        {"plain HTML", "  <p>c</p>\n", "<p>c</p>"},
        {"a comment before the markers", "<!-- note --><!--StartFragment--><b>z</b><!--EndFragment-->", "<b>z</b>"},
        {"a marker opened inside another comment", "<!-- <!--StartFragment-->q<!--EndFragment-->", "q"},
        {"an unclosed comment first", "<!--StartFragment x<p>d</p>", "<!--StartFragment x<p>d</p>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(extractClipboardHtmlFragment(c.text), c.fragment) << c.name;
}

// Looks at the reshaped markup as text, before any blocks are made, so a fault in a paste can be
// traced to one of the two steps. The language may come from a lang- or a language- class, and the
// one on the pre wins over the one on its code child.
TEST(ClipboardHtml, BodyIsReshaped)
{
    // A div counts as code only when it has both preserved white space and a monospaced font,
    // whose name is matched in any letter case. Line divs are joined with a newline: blank lines
    // at the start go, but the two spaces before "a" are indentation and stay.
    const struct {
        const char *name;
        // A list is rewritten when one of its own items has a checkbox; its items without one then
        // become varnoset-bullet. A checkbox deeper down changes the nested list only and leaves
        // the outer ul alone. A bare checked attribute is enough for "true", and its absence gives
        // "false".
        QString html;
        // A break splits the paragraph round it, even from inside a span: both halves get their
        // own copy of the span, so the markup stays balanced and each half keeps its marks. Pieces
        // without content are dropped, which is why two breaks in a row still give two paragraphs.
        // Loose text in the body is put into divs.
        QString prepared;
    } cases[] = {
        {"a code child's short class", R"(<pre><code class="lang-rust">fn x</code></pre>)",
         R"(<varnoset-code language="rust">fn x</varnoset-code>)"},
        {"the pre's long class wins", R"(<pre class="language-go"><code class="lang-rust">x</code></pre>)",
         R"(<varnoset-code language="go">x</varnoset-code>)"},
        {"a monospaced pre-spaced div", R"(<div style="white-space: pre; font-family: CONSOLAS, x">a</div>)",
         "<varnoset-code>a</varnoset-code>"},
        {"a normal-spaced div stays", R"(<div style="white-space: normal; font-family: Consolas">a</div>)",
         R"(<div style="white-space: normal; font-family: Consolas">a</div>)"},
        {"code lines from divs", "<pre>\n\n<div>  a</div><div>b</div></pre>", "<varnoset-code>  a\nb</varnoset-code>"},
        {"a checkbox list", R"(<ul><li>one</li><li><input type="checkbox" checked>two</li></ul>)",
         R"(<varnoset-todo-list><varnoset-bullet>one</varnoset-bullet><varnoset-todo checked="true">two</varnoset-todo></varnoset-todo-list>)"},
        {"a checkbox in a nested list only", R"(<ul><li>a<ul><li><input type="checkbox">b</li></ul></li></ul>)",
         R"(<ul><li>a<varnoset-todo-list><varnoset-todo checked="false">b</varnoset-todo></varnoset-todo-list></li></ul>)"},
        {"a break in a paragraph", "<p>one<br>two</p>", "<p>one</p><p>two</p>"},
        {"two breaks give no empty paragraph", "<p>one<br><br>two</p>", "<p>one</p><p>two</p>"},
        {"body text with breaks", "a<br>b", "<div>a</div><div>b</div>"},
        {"a span's break splits its paragraph", "<p><span>a<br>b</span></p>", "<p><span>a</span></p><p><span>b</span></p>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(prepareClipboardHtml(c.html), c.prepared) << c.name;
}

// Runs the full route from raw clipboard text to blocks. Text colours are left out of the results
// here, although the element rules alone do read them: the span in #336699 keeps only its bold and
// the red one only its italic.
TEST(ClipboardHtml, PastedSourcesBecomeBlocks)
{
    // A break inside a list item gives a second item, so "two" and "lines" are separate bullets.
    // In the office list, spans with the checkbox-on and checkbox-off classes play the part of the
    // input element. The editor's two line divs become one code block, joined by a newline, with
    // the second line's four spaces kept.
    const Case cases[] = {
        {"a web article",
         R"(<html><body><article><h1>News</h1><p>First <a href="https://x.y/a">link</a> and <span style="color:#336699;font-weight:bold">blue bold</span>.</p>)"
         R"(<figure><img src="https://x.y/p.jpg"></figure><ul><li>one</li><li>two<br>lines</li></ul><hr><p>end</p></article></body></html>)",
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"News"}]}},)"
         R"({"type":"paragraph","data":{"delta":[{"insert":"First "},{"insert":"link","attributes":{"href":"https://x.y/a"}},{"insert":" and "},{"insert":"blue bold","attributes":{"bold":true}},{"insert":"."}]}},)"
         R"({"type":"image","data":{"url":"https://x.y/p.jpg","align":"center","height":null,"width":null}},)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"one"}]}},{"type":"bulleted_list","data":{"delta":[{"insert":"two"}]}},)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"lines"}]}},{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"end"}]}}])"},
        {"an office document's checkbox list",
         R"(<b style="font-weight:normal;" id="docs-internal-guid-1"><p><span style="font-weight:700">Plan</span></p>)"
         R"(<ul><li><span class="checkbox checkbox-on"></span><span>buy milk</span></li><li><span class="checkbox checkbox-off"></span><span>call</span></li></ul></b>)",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"Plan","attributes":{"bold":true}}]}},)"
         R"({"type":"todo_list","data":{"checked":true,"delta":[{"insert":"buy milk"}]}},{"type":"todo_list","data":{"checked":false,"delta":[{"insert":"call"}]}}])"},
        {"a code editor's copy",
         R"(<div style="color: #d4d4d4;background-color: #1e1e1e;font-family: Menlo, monospace;white-space: pre;"><div><span style="color: #569cd6;">let</span> x = 1;</div><div>    y();</div></div>)",
         R"([{"type":"code","data":{"delta":[{"insert":"let x = 1;\n    y();"}]}}])"},
        {"a fragment with header lines",
         "Version:0.9\r\nStartHTML:0000000105\r\nEndHTML:0000000199\r\n<html><body>\r\n<!--StartFragment--><p><span style=\"color:red;font-style:italic\">hi</span></p><!--EndFragment-->\r\n</body></html>",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"hi","attributes":{"italic":true}}]}}])"},
    };
    // A fragment that isn't found does not throw here; the case goes on to the comparison and is
    // reported under its name.
    for (const Case &c : cases)
        EXPECT_EQ(pasted(extractClipboardHtmlFragment(c.html).value_or(QString())), c.blocks) << c.name;
}

// A checkbox whose element was left open holds what follows it, another item's list among it; the
// checkbox goes, and the lists found inside it are read after that without touching freed nodes
// (a paste the fuzzer made; the address sanitizer caught it).
TEST(ClipboardHtml, ACheckboxLeftOpenAroundLaterListsIsReadSafely)
{
    // The broken tags are the point of this input and must not be tidied: closing them properly
    // would take away the open checkbox element and with it the situation being tested.
    const QString html = QStringLiteral(
        R"(<html><body><!--StartFragment--><p>First <b>bold</bb> Ba href="~ttps://x.y">link</a></p><ul><li>one</lir>)"
        R"(<li><span class=ir><li><span class="checkbox checkbox-on"/<>span>two<<!--StartFragment--><p>First <b>bold</bb> )"
        R"(<a href="~"~ttps://x.y">link</a></p><ul><li>one</lir><li><spairst <b">bold</l)");
    // If no fragment can be cut, the whole text is read, so the paste reaches the block reader
    // either way.
    const std::string blocks = pasted(extractClipboardHtmlFragment(html).value_or(html));
    // Only two traces are checked, a ticked to-do and the word "one", since the exact tree read
    // from such markup is not what matters. The text of the blocks is printed on failure because
    // the search alone would tell nothing.
    EXPECT_NE(blocks.find(R"("type":"todo_list","data":{"checked":true)"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("one"), std::string::npos) << blocks;
}

// Markup nested far deeper than any page (a hostile or broken copy) is read without running out of
// stack: the text below the depth kept joins the deepest element, and nothing of it is lost.
TEST(ClipboardHtml, DeeplyNestedMarkupKeepsItsTextAndItsDepthIsCapped)
{
    // Deep enough that a reader calling itself once per level would risk running out of stack.
    constexpr int kNested = 200'000;
    QString html = QStringLiteral("<p>top ");
    // Each level costs 13 characters, 6 for the opening tag and 7 for the closing one. The fixed
    // parts come to 7, 4 and 8, so 19 of the 32 spare ones are used and the string need not grow
    // while it is filled.
    html.reserve(kNested * 13 + 32);
    for (int i = 0; i < kNested; ++i)
        html += QStringLiteral("<span>");
    html += QStringLiteral("deep");
    // The closing tags match the opening ones in number, including those below the depth that is
    // kept. The surplus ones must not close the paragraph early, or " end" would land in a block
    // of its own.
    for (int i = 0; i < kNested; ++i)
        html += QStringLiteral("</span>");
    html += QStringLiteral(" end</p>");
    // Parsed separately from the htmlToBlocks call below, so that the tree itself can be measured
    // and written out again. The returned pointer owns the tree and has to outlive both uses.
    const auto document = editor::clipboard::parseHtml(html);
    int depth = 0;
    for (const editor::clipboard::HtmlNode *at = document.get(); at && !at->children.empty(); at = at->children.back().get())
        ++depth;
    EXPECT_LE(depth, editor::clipboard::kMaxHtmlDepth + 1);
    QString serialized;
    editor::clipboard::serializeHtml(*document, serialized);
    // Text from below the cap has to show up when the tree is written out, which also proves that
    // serializing copes with the deepest tree the parser builds.
    EXPECT_TRUE(serialized.contains(QStringLiteral("deep")));
    const auto blocks = editor::clipboard::htmlToBlocks(html);
    // Spans are inline, so however many there are, the text stays in one paragraph. The test stops
    // here on any other count, because the next line reads the first block.
    ASSERT_EQ(blocks.size(), 1u);
    // The blanks after "top" and before "end" lie outside the spans and have to survive along with
    // the deep text.
    EXPECT_EQ(blocks[0]->delta->plainText(), QStringLiteral("top deep end"));
}

} // namespace
} // namespace editor_clipboard_test
