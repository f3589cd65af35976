// What a paste takes and where it goes: the flavour chosen, markdown detection, the link and
// image checks, trimming, plain lines, and the caret block's rules for one and several blocks.

#include "app/features/editor/state/clipboard/blocks_format.h"
#include "app/features/editor/state/clipboard/paste_handler.h"
#include "tests/app/features/editor/clipboard/clipboard_fixtures.h"
#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace editor_clipboard_test {
namespace {

using namespace editor::clipboard;
using editor::document::NodeList;

// Checks the paste rules one stage at a time: recognising markdown, vetting link targets, cleaning
// and trimming the parsed blocks, choosing among the clipboard's flavours, and planning how the
// blocks join the page. Results are mostly compared as stored JSON text, so types, marks, nesting
// and key order all have to agree. The chooser passes its blocks to a callback, while the planner
// changes nothing and returns the replacement blocks with the new caret, or no plan when the paste
// does not fit.
TEST(PasteRules, MarkdownIsTwoKindsOrAHeadingOrAFence)
{
    // Two list lines are one kind of markup and stay plain; bold text beside a list item makes a
    // second kind. A heading or a fence is enough by itself once there is more than one line. The
    // wide space U+3000 may stand before a heading mark, but U+200B does not count as a space and
    // hides it.
    const struct {
        QString text;
        bool markdown;
    } cases[] = {
        {"# Title\nplain words", true},
        {"- one\n- two", false},
        {"- one\nsome **bold** here", true},
        {"# heading alone", false}, // one line is never markdown
        {"```\ncode", true},
        {"> quote\n---", true},
        {"1. first\n[a](b)", true},
        {QString::fromUtf16(u"\u3000# wide-space heading\nx"), true},
        {QString::fromUtf16(u"\u200B# zero-width is no space\nx"), false},
        {"plain\ntext", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(looksLikeMarkdown(c.text), c.markdown) << c.text.toStdString();
}

TEST(PasteRules, SafeLinks)
{
    // What stands before a colon is judged as a scheme only if it has the form of one. "a+b.c-d"
    // and "C" do, and are refused as unknown; "1http" starts with a digit and "a b" holds a space,
    // so both pass as relative targets. A blank target, or a tab or U+007F inside one, is refused.
    const struct {
        QString target;
        bool safe;
    } cases[] = {
        {"https://x.y", true}, {"HTTP://x.y", true}, {"mailto:a@b.c", true}, {"tel:+1", true},
        {"#anchor", true},     {"//cdn.x/y", true},  {"docs/page", true},    {"javascript:alert(1)", false},
        {"file:///etc", false}, {"ftp://x", false},  {"  ", false},          {"https://x\ty", false},
        {" JavaScript:x ", false}, {"a+b.c-d:x", false}, {"C:\\dir", false}, {"1http://x", true},
        {"mailto", true},       {"a b:c", true},     {QString::fromUtf16(u"https://x\u007fy"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isSafePastedLink(c.target), c.safe) << c.target.toStdString();
}

TEST(PasteRules, SanitizingVisitsEveryBlock)
{
    NodeList blocks = blocksOf(R"([
      {"type":"paragraph","data":{"delta":[{"insert":"bad","attributes":{"href":"javascript:x"}},{"insert":"ok","attributes":{"href":"/rel","bold":true}}]}},
      {"type":"image","data":{"url":"https://h/p.png?token=secret#x","align":"center"}},
      {"type":"quote","children":[{"type":"image","data":{"url":"javascript:steal"}}]},
      {"type":"image","data":{"url":"pics/a.png"}}
    ])");
    // Only the top-level blocks are passed in; the picture inside the quote shows that the
    // function goes down to the children itself.
    for (auto &block : blocks)
        sanitizePastedLinks(*block);
    // A refused link loses its mark but keeps its text, and other marks such as bold stay. A
    // picture's address loses its query and fragment, which may carry a token. A refused picture
    // keeps its block with an empty address, so the structure does not shift.
    EXPECT_EQ(blocksJson(blocks),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"bad"},{"insert":"ok","attributes":{"href":"/rel","bold":true}}]}},)"
              R"({"type":"image","data":{"url":"https://h/p.png","align":"center"}},)"
              R"({"type":"quote","children":[{"type":"image","data":{"url":""}}]},)"
              R"({"type":"image","data":{"url":"pics/a.png"}}])");
}

TEST(PasteRules, TrimmingStopsAtABlockWithoutText)
{
    // Six blocks become four. The first goes and trimming halts at the divider, so the empty
    // paragraph after it stays. At the other end the last goes and trimming halts at the paragraph
    // with a child, because removing that one would lose its nested content.
    NodeList blocks = blocksOf(R"([{"type":"paragraph","data":{"delta":[]}},{"type":"divider"},{"type":"paragraph","data":{"delta":[]}},
      {"type":"paragraph","data":{"delta":[{"insert":"x"}]}},{"type":"paragraph","children":[{"type":"paragraph"}],"data":{"delta":[]}},{"type":"paragraph","data":{"delta":[]}}])");
    trimEmptyEdgeBlocks(blocks);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks.front()->type, "divider");
    EXPECT_EQ(blocks.back()->children.size(), 1u);
}

TEST(PasteRules, PlainLinesKeepEmptyLines)
{
    // The spaces after "one" go, each \r\n counts as a single break, and the blank line becomes a
    // paragraph with an empty delta.
    EXPECT_EQ(blocksJson(plainTextLines("one  \r\n\r\ntwo")),
              R"([{"type":"paragraph","data":{"delta":[{"insert":"one"}]}},{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","data":{"delta":[{"insert":"two"}]}}])");
}

// What the chooser reported, and the blocks it handed over as JSON text.
struct Chosen {
    PasteOutcome outcome;
    std::string blocks;
};

Chosen choose(std::optional<QString> payload, std::optional<QString> html, std::optional<QString> text)
{
    // Stays empty if the callback is never run, which lets a row expect that nothing was handed
    // over.
    std::string pasted;
    // The callback stands in for the insertion into the page and reports success. The blocks are
    // its own by value, so they are turned into text before it returns.
    const PasteOutcome outcome = choosePaste(payload, html, text, [&](NodeList blocks) {
        pasted = blocksJson(blocks);
        return true;
    });
    return {outcome, pasted};
}

TEST(PasteRules, TheBestFlavourWins)
{
    const QString payload = R"({"schema":1,"nodes":[{"type":"heading","data":{"level":1,"delta":[{"insert":"mine"}]}}]})";
    // A payload that cannot be parsed is passed over without failing the paste, and HTML with
    // nothing but empty paragraphs gives way to the text. There "- a\n- b" is one kind of markup
    // only, so it arrives as two plain lines with their dashes. An empty fence still reports
    // markdown and does not fall back to plain text.
    const struct {
        const char *name;
        std::optional<QString> payload;
        std::optional<QString> html;
        std::optional<QString> text;
        PasteOutcome outcome;
        const char *blocks;
    } cases[] = {
        {"the payload beats HTML and text", payload, "<p>html</p>", "text", PasteOutcome::internal,
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"mine"}]}}])"},
        {"a bad payload falls to HTML", "{bad", "<p>html</p>", "text", PasteOutcome::html,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"html"}]}}])"},
        {"a lone HTML picture leaves the text", R"(<img src="https://p/a.png">)", std::nullopt, "words", PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"words"}]}}])"},
        {"a lone HTML picture without text pastes nothing", std::nullopt, R"(<img src="https://p/a.png">)", std::nullopt,
         PasteOutcome::nothing, ""},
        {"empty HTML paragraphs fall through", std::nullopt, "<p></p><p></p>", "- a\n- b", PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"- a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"- b"}]}}])"},
        {"markdown of empty blocks is still markdown", std::nullopt, std::nullopt, "```\n```", PasteOutcome::markdown, ""},
        {"one markdown-like line is plain", std::nullopt, std::nullopt, "# not a heading", PasteOutcome::plainText,
         R"([{"type":"paragraph","data":{"delta":[{"insert":"# not a heading"}]}}])"},
    };
    for (const auto &c : cases) {
        const Chosen chosen = choose(c.payload, c.html, c.text);
        EXPECT_EQ(chosen.outcome, c.outcome) << c.name;
        EXPECT_EQ(chosen.blocks, c.blocks) << c.name;
    }
}

TEST(PasteRules, PictureNames)
{
    // The number goes into the name unchanged. It does not fit in 32 bits, so a narrower parameter
    // would alter it.
    EXPECT_EQ(pastedImageFileName("png", 1766152800123), "pasted_1766152800123.png");
}

TEST(PasteRules, BlocksTakeTheCaretBlocksPlace)
{
    const struct {
        const char *name;
        const char *page;
        editor::document::Position caret;
        const char *pasted;
        // The blocks that take the caret block's place, including that block itself where it
        // survives, not the whole page.
        const char *replacement;
        // Counted in the page after the replacement, so the path may name a block that the page
        // did not have before.
        editor::document::Position caretAfter;
    } cases[] = {
        {"one block into an empty paragraph replaces it",
         R"([{"type":"paragraph","children":[{"type":"paragraph","data":{"delta":[{"insert":"old"}]}}],"data":{"delta":[]}}])", {{0}, 0},
         R"([{"type":"heading","children":[{"type":"paragraph","data":{"delta":[{"insert":"new"}]}}],"data":{"level":2,"delta":[{"insert":"H"}]}}])",
         R"([{"type":"heading","children":[{"type":"paragraph","data":{"delta":[{"insert":"new"}]}},{"type":"paragraph","data":{"delta":[{"insert":"old"}]}}],"data":{"level":2,"delta":[{"insert":"H"}]}}])",
         {{0}, 1}},
        {"one block's text goes in at the caret with its marks", R"([{"type":"quote","data":{"delta":[{"insert":"ab"}]}}])", {{0}, 1},
         R"([{"type":"heading","data":{"level":1,"delta":[{"insert":"X","attributes":{"bold":true}}]}}])",
         R"([{"type":"quote","data":{"delta":[{"insert":"a"},{"insert":"X","attributes":{"bold":true}},{"insert":"b"}]}}])", {{0}, 2}},
        {"a list item takes the pasted children first", R"([{"type":"todo_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"checked":false,"delta":[{"insert":"t"}]}}])", {{0}, 1},
         R"([{"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"p"}]}}],"data":{"delta":[{"insert":"!"}]}}])",
         R"([{"type":"todo_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"p"}]}},{"type":"paragraph","data":{"delta":[{"insert":"c"}]}}],"data":{"checked":false,"delta":[{"insert":"t!"}]}}])", {{0}, 2}},
        {"several blocks join the text round the caret",
         R"([{"type":"paragraph","children":[{"type":"paragraph","data":{"delta":[{"insert":"kid"}]}}],"data":{"delta":[{"insert":"headtail"}]}}])", {{0}, 4},
         R"([{"type":"paragraph","data":{"delta":[{"insert":"1"}]}},{"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"deep"}]}}],"data":{"delta":[{"insert":"2"}]}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"head1"}]}},{"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[{"insert":"deeptail"}]}},{"type":"paragraph","data":{"delta":[{"insert":"kid"}]}}],"data":{"delta":[{"insert":"2"}]}}])",
         {{1, 0}, 4}},
        {"an empty heading passes its type on", R"([{"type":"heading","data":{"level":3,"delta":[]}}])", {{0}, 0},
         R"([{"type":"paragraph","data":{"delta":[{"insert":"a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])",
         R"([{"type":"heading","data":{"level":3,"delta":[{"insert":"a"}]}},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])", {{1}, 1}},
        {"a first block without text goes after the caret block", R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}}])", {{0}, 1},
         R"([{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])",
         R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}},{"type":"divider"},{"type":"paragraph","data":{"delta":[{"insert":"b"}]}}])", {{2}, 1}},
    };
    // In the case with several blocks, "headtail" is cut at 4: "head" goes before the first pasted
    // text, and "tail" after "deep", the deepest last block. The caret lands at {1, 0}, offset 4,
    // between "deep" and "tail", and the old child "kid" moves under the last top-level block.
    // With one block, the pasted type wins only if the caret's paragraph was empty; the quote
    // keeps its own.
    for (const auto &c : cases) {
        const auto page = pageOf(c.page);
        const auto plan = planPaste(*page, c.caret, blocksOf(c.pasted));
        // The plan is dereferenced next, so a missing one ends the test here and the remaining
        // rows are not run.
        ASSERT_TRUE(plan) << c.name;
        EXPECT_EQ(blocksJson(plan->replacement), c.replacement) << c.name;
        EXPECT_EQ(plan->caret, c.caretAfter) << c.name;
    }
    const auto page = pageOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"x"}]}},{"type":"divider"}])");
    // A divider has no text to put at the caret. The last row of the table shows that a divider
    // followed by other blocks is accepted.
    EXPECT_FALSE(planPaste(*page, {{0}, 1}, blocksOf(R"([{"type":"divider"}])"))) << "a lone divider into text";
    EXPECT_FALSE(planPaste(*page, {{1}, 0}, blocksOf(R"([{"type":"paragraph","data":{"delta":[{"insert":"y"}]}}])")))
        << "a block without text receives nothing";
}

} // namespace
} // namespace editor_clipboard_test
