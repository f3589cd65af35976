// Text benchmarks (run by hand, offscreen): per keystroke, 1,000 quick-find rows filtered and the
// list repainted (target < 8 ms); a 20 KB assistant reply parsed and laid out (target < 15 ms);
// a 5 KB reply that streams in, grown by 20 characters (target < 3 ms). Prints each figure.

#include "bench/timings.h"

#include "app/components/message_text/state/markdown_document.h"
#include "app/components/message_text/state/markdown_style_sheet.h"
#include "app/components/message_text/ui/markdown_text_view.h"
#include "app/components/quick_find/state/match_spans.h"
#include "app/components/quick_find/ui/quick_find_list.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Text benchmarks keep their samples here for the figure lines printed after the run.
std::vector<double> &textSamples(int which)
{
    static std::vector<double> samples[3];
    return samples[which];
}

QList<models::SearchResult> thousandHits()
{
    static const char *words[] = {"plan", "review", "invoice", "garden", "meeting", "notes", "trip", "budget"};
    QList<models::SearchResult> hits;
    for (int i = 0; i < 1000; ++i) {
        models::SearchResult hit;
        hit.id = QString::number(i);
        hit.entityType = i % 3 == 0 ? QStringLiteral("task") : QStringLiteral("note");
        hit.name = QStringLiteral("%1 %2 for week %3").arg(QLatin1String(words[i % 8]), QLatin1String(words[(i / 8) % 8])).arg(i);
        hit.subtitle = QStringLiteral("Work");
        if (i % 3 == 0)
            hit.priority = QStringLiteral("medium");
        hits.append(hit);
    }
    return hits;
}

void BM_QuickFindKeystroke(benchmark::State &state)
{
    const QList<models::SearchResult> hits = thousandHits();
    quick_find::QuickFindList list;
    list.resize(560, 480);
    QImage target(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const QStringList queries = {QStringLiteral("p"), QStringLiteral("pl"), QStringLiteral("pla"), QStringLiteral("plan"),
                                 QStringLiteral("plan r"), QStringLiteral("plan"), QStringLiteral("e")};
    int step = 0;
    for (auto _ : state) {
        const QString query = queries.at(step++ % queries.size());
        const auto start = std::chrono::steady_clock::now();
        QList<quick_find::QuickFindRow> rows;
        for (const models::SearchResult &hit : hits) {
            if (!quick_find::findMatchRanges(hit.name, query).isEmpty())
                rows.append(quick_find::SearchResultRow{hit, std::nullopt, std::nullopt, {}, {}});
        }
        list.setRows(std::move(rows));
        list.setQuery(query);
        list.setHighlighted(0);
        target.fill(Qt::transparent);
        list.viewport()->render(&target);
        textSamples(0).push_back(elapsedMs(start));
    }
}
BENCHMARK(BM_QuickFindKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

QString replyOf(int bytes)
{
    static const QString piece = QStringLiteral(
        "## Section\n\nHere is **what** I found in your *notes*, with a [link](https://example.com) and `code`.\n\n"
        "- first point about the plan\n- second point, longer, so that it wraps across the line at least once\n\n"
        "```\nlet total = items.reduce((a, b) => a + b, 0);\n```\n\n> A quoted remark from the meeting.\n\n"
        "| Task | Due |\n|---|---|\n| Invoice | Today |\n\n");
    QString text;
    while (text.toUtf8().size() < bytes)
        text += piece;
    return text;
}

void BM_ReplyParseAndLayout(benchmark::State &state)
{
    const QString reply = replyOf(20 * 1024);
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QTextDocument document;
        message_text::buildMarkdownDocument(document, reply, *sheet);
        document.setTextWidth(600);
        // Lays out every block, not just the first screen.
        benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(document.lastBlock()));
        benchmark::DoNotOptimize(document.size());
        textSamples(1).push_back(elapsedMs(start));
    }
}
BENCHMARK(BM_ReplyParseAndLayout)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_StreamingGrowth(benchmark::State &state)
{
    const QString full = replyOf(8 * 1024);
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    message_text::MarkdownTextView view;
    view.resize(600, 400);
    qsizetype length = 5 * 1024;
    view.setMarkdown(full.left(length), *sheet);
    benchmark::DoNotOptimize(view.heightForWidth(600));
    for (auto _ : state) {
        length = std::min(length + 20, full.size());
        const auto start = std::chrono::steady_clock::now();
        view.setMarkdown(full.left(length), *sheet);
        benchmark::DoNotOptimize(view.heightForWidth(600));
        textSamples(2).push_back(elapsedMs(start));
    }
}
BENCHMARK(BM_StreamingGrowth)->Unit(benchmark::kMillisecond)->Iterations(100);

void printTextFigures()
{
    if (!textSamples(0).empty())
        bench_timings::printMedianAndWorst("1,000 quick-find rows filtered and repainted per keystroke", textSamples(0), 8);
    if (!textSamples(1).empty())
        bench_timings::printMedianAndWorst("20 KB reply parsed and laid out", textSamples(1), 15);
    if (!textSamples(2).empty())
        bench_timings::printMedianAndWorst("5 KB streaming reply grown by 20 characters", textSamples(2), 3);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTextFigures();
    return 0;
}
