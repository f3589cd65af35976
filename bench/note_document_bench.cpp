// The note document. Targets on this machine: 1 MB of markdown of every block kind to a document
// within twice md4c's own parse of the same text with empty callbacks (measured here, in the same
// process); a stored note of 10,000 blocks (about 1 MB) to the model under 25 ms and back to
// stored text under 15 ms; a typed character as a transaction with its inverse under 5 us;
// undoing an insertion of 10,000 blocks under 20 ms. Prints each figure against its target.

#include "app/features/editor/state/document/editor_state.h"
#include "app/features/editor/state/document/markdown_reader.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/document/stored_content.h"
#include "bench/timings.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"

#include <benchmark/benchmark.h>
#include <md4c.h>

#include <cstdio>

namespace {

using namespace editor::document;

// Built on the first call and kept, so later calls cost nothing. The number in each section keeps
// the sections from being identical.
const QByteArray &markdownMegabyte()
{
    static const QByteArray text = [] {
        QByteArray out;
        // The size is checked before a section is added, so the text ends on a whole section and
        // runs slightly past 1,000,000 bytes.
        for (int i = 0; out.size() < 1'000'000; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "# Section " + n + "\n\n";
            out += "Some **bold** and _italic_ text with `code`, ~~gone~~, <u>under</u>, $x^" + n
                   + "$ and [a link](https://example.com/" + n + "). It goes on for a while to make a line.\n\n";
            out += "* first item " + n + "\n  * nested item\n* second item\n\n";
            out += "3. three\n4. four\n\n- [x] done " + n + "\n- [ ] open\n\n";
            out += "> a quote that says something " + n + "\n\n";
            out += "```cpp\nint value = " + n + ";\nreturn value;\n```\n\n";
            out += "| name | value |\n|---|---|\n| a | " + n + " |\n| b | c |\n\n";
            out += "---\n\n![](https://example.com/" + n + ".png)\n\n";
        }
        return out;
    }();
    return text;
}

// The baseline for the reader: md4c does its full work and the callbacks do next to nothing.
// Returning the summed text length gives the caller a result to keep, so the parse can't be
// dropped as unused.
std::size_t bareParse(const QByteArray &text)
{
    // Zeroed because md4c requires abi_version to be 0 and takes null for the optional callbacks.
    MD_PARSER parser{};
    // The GitHub dialect turns on tables, task lists and strikethrough, and the second flag the
    // $...$ spans; without them those parts of the text would be parsed as plain text, which is
    // less work.
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_LATEXMATHSPANS;
    // Zero tells md4c to go on; any other value would end the parse early.
    parser.enter_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.leave_block = [](MD_BLOCKTYPE, void *, void *) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void *, void *) { return 0; };
    parser.leave_span = [](MD_SPANTYPE, void *, void *) { return 0; };
    // A lambda must capture nothing to become a C function pointer, so the counter comes in
    // through the user data pointer given to md_parse.
    parser.text = [](MD_TEXTTYPE, const MD_CHAR *, MD_SIZE size, void *count) {
        *static_cast<std::size_t *>(count) += size;
        return 0;
    };
    std::size_t count = 0;
    md_parse(text.constData(), MD_SIZE(text.size()), &parser, &count);
    return count;
}

// Hands the document out whole, so that timedMaking can keep its destruction off the clock.
Document markdownDocument(const QByteArray &text)
{
    return decodeMarkdownToDocument(text);
}

// The document dies inside this call, so a benchmark that times it also pays for freeing the
// nodes.
std::size_t markdownToDocument(const QByteArray &text)
{
    return markdownDocument(text).page().children.size();
}

// Made by the model's own writer, so the text has the form the loader reads. Built on the first
// call and kept.
const QString &storedNote()
{
    static const QString text = [] {
        auto page = std::make_unique<Node>("page");
        const Attributes bold = makeAttributes(toolkit::json::Json{{"bold", true}});
        const Attributes link = makeAttributes(toolkit::json::Json{{"href", "https://x.y"}});
        for (int i = 0; i < 10'000; ++i) {
            Delta text(QStringLiteral("Block %1, some words ").arg(i));
            text.append(TextRun{QStringLiteral("bold"), bold});
            if (i % 5 == 0)
                text.append(TextRun{QStringLiteral(" a link"), link});
            // The first match decides: block 30 is a heading though 3 divides it, 21 is a bullet
            // though 7 divides it, 14 is a to-do made with true, 7 one made with false, and 11 a
            // paragraph.
            std::unique_ptr<Node> block = i % 10 == 0 ? newTextBlockNode(TextBlockKind::heading2)
                                          : i % 3 == 0 ? bulletedListNode()
                                          : i % 7 == 0 ? todoListNode(i % 2 == 0)
                                                       : paragraphNode();
            block->delta = std::move(text);
            page->children.push_back(std::move(block));
        }
        return QString::fromStdString(Document(std::move(page)).toStoredText());
    }();
    return text;
}

// Serves both as measured work and as untimed setup, so the model benchmarks all start from the
// same note.
Document storedToModel(const QString &stored)
{
    return loadStoredContent(stored, std::nullopt);
}

void BM_MarkdownBareParse(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareParse(markdownMegabyte()));
}
BENCHMARK(BM_MarkdownBareParse)->Unit(benchmark::kMillisecond);

void BM_MarkdownToDocument(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(markdownToDocument(markdownMegabyte()));
}
BENCHMARK(BM_MarkdownToDocument)->Unit(benchmark::kMillisecond);

void BM_StoredToModel(benchmark::State &state)
{
    // The temporary document lives to the end of this statement, so its release is part of each
    // iteration.
    for (auto _ : state)
        benchmark::DoNotOptimize(storedToModel(storedNote()).page().children.size());
}
BENCHMARK(BM_StoredToModel)->Unit(benchmark::kMillisecond);

void BM_ModelToStored(benchmark::State &state)
{
    // Loaded once, outside the loop: only the writing is timed.
    const Document document = storedToModel(storedNote());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toStoredText().size());
}
BENCHMARK(BM_ModelToStored)->Unit(benchmark::kMillisecond);

void BM_TypedCharacter(benchmark::State &state)
{
    // One editor for all iterations, so the block being typed in keeps growing, as do the edits
    // applied to the editor.
    EditorState editor(storedToModel(storedNote()));
    qsizetype offset = 10;
    for (auto _ : state) {
        Transaction t;
        // Path 5000 is the block that starts "Block 5000, some words". Offset 10 lies just after
        // the number, and each further x goes behind the last one.
        t.add(Operation::insertText({5000}, offset, QStringLiteral("x")));
        editor.apply(std::move(t));
        ++offset;
    }
}
BENCHMARK(BM_TypedCharacter)->Unit(benchmark::kMicrosecond);

// One transaction inserting 10,000 paragraphs at the top.
void insertTenThousandBlocks(EditorState &editor)
{
    // Built anew on each call, because the nodes are moved into the operation and belong to it
    // from then on.
    NodeList blocks;
    for (int i = 0; i < 10'000; ++i)
        blocks.push_back(paragraphNode(Delta(QStringLiteral("inserted"))));
    Transaction t;
    t.add(Operation::insertNodes({0}, std::move(blocks)));
    editor.apply(std::move(t));
}

void BM_UndoLargeInsertion(benchmark::State &state)
{
    EditorState editor(storedToModel(storedNote()));
    for (auto _ : state) {
        // Building and inserting the blocks stays off the clock. Each undo takes the note back to
        // its own 10,000 blocks, so no iteration starts larger than the one before.
        state.PauseTiming();
        insertTenThousandBlocks(editor);
        state.ResumeTiming();
        editor.undo();
    }
}
BENCHMARK(BM_UndoLargeInsertion)->Unit(benchmark::kMillisecond);

// Times making a document; the one made goes only after its time is taken, as letting it go is
// not part of reading it.
template<typename F>
std::vector<double> timedMaking(int runs, F &&make)
{
    std::vector<double> ms;
    bench_timings::CpuTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        // Lives until the end of the loop's body, which is after the time has been stored.
        Document made = make();
        ms.push_back(timer.ms());
    }
    return ms;
}

// Counts everything the work does, including the release of what it makes; use timedMaking where
// that should stay out.
template<typename F>
std::vector<double> timed(int runs, F &&work)
{
    std::vector<double> ms;
    bench_timings::CpuTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        ms.push_back(timer.ms());
    }
    return ms;
}

// Takes its own copy to sort, so the caller's order is kept. The list must not be empty. Of 15
// values it picks index 7, the true middle; of an even count, the upper of the two middle ones.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printFigures()
{
    std::printf("\nFigures (processor time of this thread):\n");
    // Fetched before any timing, so that building the text falls into no figure.
    const QByteArray &markdown = markdownMegabyte();
    const double bare = median(timed(15, [&] { benchmark::DoNotOptimize(bareParse(markdown)); }));
    const double full = median(timedMaking(15, [&] { return markdownDocument(markdown); }));
    std::printf("%.2f MB of markdown: md4c alone %.2f ms, to a document %.2f ms, %.2fx (target < 2x): %s\n",
                double(markdown.size()) / 1e6, bare, full, full / bare, full < 2 * bare ? "met" : "NOT met");
    // Times the two passes over the raw text by themselves, images first and table delimiter rows
    // on the result, to show their share of the figure above.
    const double split = median(timed(15, [&] {
        benchmark::DoNotOptimize(widenTableDelimiterRows(splitImagesOntoParagraphs(markdown)).size());
    }));
    std::printf("  of which the text's preparation %.2f ms\n", split);

    const QString &stored = storedNote();
    std::printf("stored note: %.2f MB, 10,000 blocks\n", double(stored.toUtf8().size()) / 1e6);
    bench_timings::printMedianAndWorst("stored note to the model", timedMaking(15, [&] { return storedToModel(stored); }), 25);
    const Document document = storedToModel(stored);
    bench_timings::printMedianAndWorst("the model to stored text", timed(15, [&] {
        benchmark::DoNotOptimize(document.toStoredText().size());
    }), 15);

    // A fresh editor, with none of the edits the benchmarks above made to theirs.
    EditorState editor(storedToModel(stored));
    constexpr int kKeys = 20'000;
    bench_timings::CpuTimer timer;
    // One reading spans all the keys, as a single one is too short to time well. Milliseconds
    // times 1000 over the count gives microseconds per key: 100 ms in all would be 5 us.
    timer.start();
    for (int i = 0; i < kKeys; ++i) {
        Transaction t;
        t.add(Operation::insertText({5000}, 10 + i, QStringLiteral("x")));
        editor.apply(std::move(t));
    }
    const double perKey = timer.ms() * 1000 / kKeys;
    std::printf("a typed character as a transaction with its inverse: %.2f us (target < 5 us): %s\n", perKey,
                perKey < 5 ? "met" : "NOT met");

    std::vector<double> undo;
    for (int run = 0; run < 10; ++run) {
        // The same editor goes on, with the 20,000 typed characters still in it. Each run's undo
        // takes back only the insertion just made, so the runs start alike.
        insertTenThousandBlocks(editor);
        timer.start();
        editor.undo();
        undo.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("undoing an insertion of 10,000 blocks", undo, 20);
}

} // namespace

int main(int argc, char **argv)
{
    // As the application's main does.
    toolkit::memory::keepLargeBuffers();
    toolkit::log::setLogFile(QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Called directly and not registered with the library, so a benchmark filter on the command
    // line doesn't leave these figures out.
    printFigures();
    return 0;
}
