// The editor's clipboard. Targets on this machine: a 200 KB web page's HTML pasted (the fragment
// cut, the tree reshaped, decoded into blocks, trimmed and link-checked, and put into a note)
// within twice gumbo's bare parse of the same page, measured in the same process; copying 10,000
// blocks (plain text, HTML and the blocks payload) under 60 ms; a literal find keystroke over a
// 10,000-block note under 10 ms. Prints each figure against its target.

#include "app/features/editor/state/clipboard/copy_content.h"
#include "app/features/editor/state/clipboard/html_dom.h"
#include "app/features/editor/state/clipboard/html_import.h"
#include "app/features/editor/state/clipboard/paste_handler.h"
#include "app/features/editor/state/clipboard/paste_rules.h"
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/note_search.h"
#include "bench/timings.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace editor;
using bench_timings::CpuTimer;

// The clipboard text that both parsers read. The size is checked before a section is added, so the
// body ends somewhat above 200,000 characters. The section number goes into the texts, so no two
// sections are alike. Each section mixes the forms a paste has to decode: inline styles, a link, a
// line break, a checkbox item, a code block, a quote and a table whose second row is one cell
// shorter than its first.
QString webPage()
{
    QString body;
    for (int i = 0; body.size() < 200'000; ++i) {
        const QString n = QString::number(i);
        body += QStringLiteral("<section><h2>Section ") + n + QStringLiteral("</h2><p>Some <b>bold</b>, <i>italic</i> and <a href=\"https://ex.example/")
                + n + QStringLiteral("\">linked</a> text, <span style=\"color:#336699;font-weight:600\">styled</span> too.<br>A second line ")
                + n + QStringLiteral(".</p><ul><li>first ") + n + QStringLiteral("</li><li><input type=\"checkbox\" checked>done</li></ul>")
                + QStringLiteral("<pre><code class=\"language-js\">let x = ") + n + QStringLiteral(";\nx++;</code></pre>")
                + QStringLiteral("<table><tr><td>a</td><td>b ") + n + QStringLiteral("</td></tr><tr><td>c</td></tr></table>")
                + QStringLiteral("<blockquote>quoted ") + n + QStringLiteral("</blockquote></section>");
    }
    // The header lines stand ahead of the markup and the sections between the fragment markers, so
    // the paste has something to cut away before it parses.
    return QStringLiteral("Version:0.9\r\nStartHTML:0000000105\r\n<html><body><!--StartFragment--><article>") + body
           + QStringLiteral("</article><!--EndFragment--></body></html>");
}

// One page node with 10,000 blocks as direct children, at paths {0} to {9999}. Every third block,
// from 0 to 9,999, is a bulleted item (3,334 of them) and the rest are paragraphs.
std::unique_ptr<document::Node> bigPage()
{
    auto page = std::make_unique<document::Node>("page");
    for (int i = 0; i < 10'000; ++i) {
        document::Delta text(QStringLiteral("Block %1 holds some words about the ferry and the ").arg(i));
        // A second run with an attribute, so each block holds two runs and the copy has to write
        // formatting as well as words.
        text.append({QStringLiteral("bold part"), document::makeAttributes(document::Json{{"bold", true}})});
        auto block = i % 3 == 0 ? document::bulletedListNode() : document::paragraphNode();
        block->delta = std::move(text);
        page->children.push_back(std::move(block));
    }
    return page;
}

// Runs the work and returns the figures in ascending order, so front() is the best one. The paste
// comparison calls it with a single run and takes front(), which needs at least one run. The
// figure is read before push_back stores it, so the growth of the vector is not timed.
template <typename F>
std::vector<double> times(int runs, F &&work)
{
    std::vector<double> out;
    for (int i = 0; i < runs; ++i) {
        CpuTimer timer;
        timer.start();
        work();
        out.push_back(timer.ms());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// Returns 0 whether or not the targets are met; the outcome is in the printed lines only.
int main()
{
    toolkit::memory::keepLargeBuffers(); // as the application's main does
    toolkit::log::setLogFile(QString());
    std::printf("Figures (processor time of this thread):\n");

    const QString page = webPage();
    // Converted once, ahead of the timers: gumbo's run starts from finished UTF-8, header lines
    // included, while the paste starts from the QString.
    const QByteArray utf8 = page.toUtf8();
    // Taken in turns, so both see the same machine; the best of each is the least disturbed.
    std::vector<double> bare;
    std::vector<double> full;
    std::size_t pasted = 0;
    // An odd number of rounds, so the element at size() / 2, here the eighth of 15, is the true
    // median.
    for (int run = 0; run < 15; ++run) {
        // Freeing gumbo's tree belongs to the timed work, just as the paste below frees what it
        // made.
        bare.push_back(times(1, [&] {
            GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, utf8.constData(), std::size_t(utf8.size()));
            gumbo_destroy_output(&kGumboDefaultOptions, output);
        }).front());
        // The note, the fragment and the operations are locals of the lambda, so their destruction
        // falls inside the timing too.
        full.push_back(times(1, [&] {
            document::Document note;
            const auto fragment = clipboard::extractClipboardHtmlFragment(page);
            document::NodeList blocks = clipboard::htmlToBlocks(*fragment);
            clipboard::preparePastedBlocks(blocks);
            // Counted after the blocks were prepared, so it is the number really inserted, and
            // before the move below takes the list away.
            pasted = blocks.size();
            std::vector<document::Operation> operations;
            operations.push_back(document::Operation::insertNodes({0}, std::move(blocks)));
            note.apply(operations);
        }).front());
    }
    std::sort(bare.begin(), bare.end());
    std::sort(full.begin(), full.end());
    // The best runs are compared, not the medians. With 3 ms for gumbo and 5 ms for the paste the
    // ratio is 1.67 and the target is met; exactly 2 would miss it.
    const double ratio = full.front() / bare.front();
    std::printf("a %.0f KB web page: gumbo alone best %.2f ms (median %.2f), pasted best %.2f ms (median %.2f, %zu blocks), "
                "%.2fx (target < 2x): %s\n",
                double(utf8.size()) / 1000, bare.front(), bare[bare.size() / 2], full.front(), full[full.size() / 2], pasted,
                ratio, ratio < 2 ? "met" : "NOT met");

    // Where the paste's time goes, best of five each.
    {
        // Cut once before the rounds, so this step is in none of the four figures below.
        const QString fragment = *clipboard::extractClipboardHtmlFragment(page);
        // Starts above any real figure, so the first round replaces it.
        double parse = 1e9, reshape = 1e9, decode = 1e9, insert = 1e9;
        for (int run = 0; run < 5; ++run) {
            CpuTimer timer;
            timer.start();
            auto tree = clipboard::parseHtml(fragment);
            parse = std::min(parse, timer.ms());
            timer.start();
            // Changes the tree in place, so it must come between the parse and the decoding, and
            // each round needs a freshly parsed tree.
            clipboard::prepareClipboardHtml(*tree);
            reshape = std::min(reshape, timer.ms());
            timer.start();
            document::NodeList blocks = clipboard::htmlToBlockDocument(*tree, clipboard::clipboardHtmlElementParsers());
            decode = std::min(decode, timer.ms());
            // Dropped between two timings, so that freeing the tree is not charged to the
            // insertion.
            tree.reset();
            timer.start();
            {
                // The inner braces end the life of the note and its operations before the timer is
                // read, so their destruction counts as part of the insertion.
                clipboard::preparePastedBlocks(blocks);
                document::Document note;
                std::vector<document::Operation> operations;
                operations.push_back(document::Operation::insertNodes({0}, std::move(blocks)));
                note.apply(operations);
            }
            insert = std::min(insert, timer.ms());
        }
        std::printf("  of which parsed into our tree %.2f ms, reshaped %.2f ms, decoded %.2f ms, checked and inserted %.2f ms\n",
                    parse, reshape, decode, insert);
    }

    const auto note = bigPage();
    // From the start of the first block to the end of the last. The fixed path {9999} has to agree
    // with the number of blocks bigPage builds.
    const document::Selection all{{{0}, 0}, {{9'999}, note->children.back()->textLength()}};
    std::size_t bytes = 0;
    const auto copy = times(9, [&] {
        const auto content = clipboard::buildClipboardContent(*note, all);
        // The blocks payload is read here as well, so all three forms must have been written when
        // the run ends.
        bytes = std::size_t(content->plainText.size() + content->html.size() + content->blocksPayload->size());
    });
    bench_timings::printMedianAndWorst("copying 10,000 blocks (text, HTML, payload)", copy, 60);
    std::printf("  %zu characters written\n", bytes);

    NoteSearch search;
    QString query;
    int round = 0;
    // Rounds 0 to 20 alternate between the two words, beginning and ending with "ferr". The match
    // count printed below therefore belongs to "ferr", which each block's text holds once.
    const auto keystroke = times(21, [&] {
        // Each keystroke adds a letter, as typing does, so every run searches afresh.
        query = round++ % 2 ? QStringLiteral("ferry") : QStringLiteral("ferr");
        search.find(*note, query);
    });
    bench_timings::printMedianAndWorst("a literal find keystroke over 10,000 blocks", keystroke, 10);
    std::printf("  %zu matches\n", search.matches().size());
    return 0;
}
