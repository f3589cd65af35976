// Drag: one pointer move over a painted list of 1,000 rows with row slots (the layer's hit test,
// the slot's resolution, the hover change that moves the indicator line, and the repaint that
// follows), target < 0.5 ms for the median move. Prints the median, p99 and worst of its moves
// (the tail follows the machine's load).
//
// Text: per keystroke, 1,000 quick-find rows filtered and the list repainted (target < 8 ms); a
// 20 KB assistant reply parsed and laid out (target < 15 ms); a 5 KB reply that streams in, grown
// by 20 characters (target < 3 ms). Prints each figure, wall clock and CPU time.

#include "bench/timings.h"

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"
#include "app/components/message_text/state/markdown_document.h"
#include "app/components/message_text/state/markdown_style_sheet.h"
#include "app/components/message_text/ui/markdown_text_view.h"
#include "app/components/quick_find/ui/quick_find_list.h"
#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- drag ------------------------------------------------------------------------------------

struct SlottedList {
    toolkit::state::Container container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QListView *view = new QListView(window.get());
    QStringListModel model;
    dragdrop::RowDropSlots *rowSlots = nullptr;

    SlottedList()
    {
        QStringList titles;
        QStringList ids;
        for (int i = 0; i < 1000; ++i) {
            titles.push_back(QStringLiteral("Task %1").arg(i));
            ids.push_back(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
        }
        model.setStringList(titles);
        view->setModel(&model);
        view->setUniformItemSizes(true);
        view->setGeometry(0, 0, 420, 640);
        QListView *v = view;
        rowSlots = new dragdrop::RowDropSlots(
            view->viewport(),
            {[v](QPoint p) { return v->indexAt(p).row(); },
             [v](int row) { return v->visualRect(v->model()->index(row, 0)); }},
            [](const dragdrop::Payload &payload, qsizetype position,
               const QStringList &order) -> std::optional<dragdrop::Change> {
                const qsizetype current = order.indexOf(std::any_cast<QString>(payload));
                if (position == current || position == current + 1)
                    return std::nullopt;
                return dragdrop::Change(position);
            },
            [](const dragdrop::Payload &, const dragdrop::Change &) {});
        rowSlots->setItemIds(ids);
        window->resize(420, 640);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        // The dragged task sits last: the slot's id search is the longest.
        dragdrop::DragLayer::of(window.get())->begin(container, dragdrop::Payload(ids.last()));
    }

    // A point in the upper or lower half of a shown row, in global coordinates.
    [[nodiscard]] QPoint rowPoint(int row, bool lower) const
    {
        const QRect r = view->visualRect(model.index(row, 0));
        return view->viewport()->mapToGlobal(QPoint(40, lower ? r.bottom() - 2 : r.top() + 2));
    }

    void moveTo(QPoint global)
    {
        QWidget *viewport = view->viewport();
        const QPointF local = viewport->mapFromGlobal(QPointF(global));
        QMouseEvent event(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QApplication::processEvents(); // the line's repaint
    }
};

// Made on first use and gone before the application object.
std::unique_ptr<SlottedList> g_list;

SlottedList &slottedList()
{
    if (!g_list)
        g_list = std::make_unique<SlottedList>();
    return *g_list;
}

std::vector<double> g_moveMs;

// Every move lands on another slot, so each one changes the hover and moves the line.
void BM_DragPointerMoveOverSlottedList(benchmark::State &state)
{
    SlottedList &list = slottedList();
    const QPoint points[] = {list.rowPoint(3, true), list.rowPoint(7, false), list.rowPoint(12, true),
                             list.rowPoint(5, false)};
    // Warm: the first paint of each place lays out and caches glyphs.
    for (const QPoint p : points)
        list.moveTo(p);
    int step = 0;
    for (auto _ : state) {
        const std::int64_t start = toolkit::time::monotonicMicros();
        list.moveTo(points[step++ % 4]);
        g_moveMs.push_back((toolkit::time::monotonicMicros() - start) / 1000.0);
    }
}
BENCHMARK(BM_DragPointerMoveOverSlottedList)->Unit(benchmark::kMicrosecond);

void printDragFigure()
{
    if (g_moveMs.empty())
        return;
    std::sort(g_moveMs.begin(), g_moveMs.end());
    const double median = g_moveMs[g_moveMs.size() / 2];
    const double p99 = g_moveMs[g_moveMs.size() * 99 / 100];
    std::printf("drag pointer move over 1,000 slotted rows: median %.3f ms, p99 %.3f ms, worst %.3f ms "
                "(target < 0.5 ms): %s\n",
                median, p99, g_moveMs.back(), median < 0.5 ? "met" : "NOT met");
}


// ---- text ----------------------------------------------------------------------------------

// This thread's CPU time: on a machine shared with other builds the wall clock mostly measures
// the others; both are printed.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct TextSample {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = threadCpuMs();
};

// Text benchmarks keep their samples here for the figure lines printed after the run: wall
// clock in the even slots, CPU time in the odd ones.
std::vector<double> &textSamples(int which)
{
    static std::vector<double> samples[6];
    return samples[which];
}

void recordText(int which, const TextSample &since)
{
    textSamples(2 * which).push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since.wall).count());
    textSamples(2 * which + 1).push_back(threadCpuMs() - since.cpu);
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
    const auto keystroke = [&] {
        const QString query = queries.at(step++ % queries.size());
        QList<quick_find::QuickFindRow> rows;
        rows.reserve(hits.size());
        for (const models::SearchResult &hit : hits) {
            if (hit.name.contains(query, Qt::CaseInsensitive))
                rows.append(quick_find::SearchResultRow{hit, std::nullopt, std::nullopt, {}, {}});
        }
        list.setRows(std::move(rows));
        list.setQuery(query);
        list.setHighlighted(0);
        target.fill(Qt::transparent);
        list.viewport()->render(&target);
    };
    keystroke(); // fonts and glyph caches load once, not per keystroke
    for (auto _ : state) {
        const TextSample start;
        keystroke();
        recordText(0, start);
    }
}
BENCHMARK(BM_QuickFindKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

// A reply as the assistant writes them: sections of prose and lists, a code block and a quote
// in each, and a table in every fifth section.
QString replyOf(int bytes)
{
    static const QString section = QStringLiteral(
        "## What I found\n\n"
        "Here is **what** I found in your *notes* from last week, with a [link](https://example.com/notes) to the "
        "source and a mention of `budget.xlsx`. The review is due on Friday, and two of the tasks it depends on are "
        "still open, so it may slip unless the invoice goes out first.\n\n"
        "- Send the invoice to the client, which unblocks the review\n"
        "- Book the venue for the offsite; the second option is cheaper but further away\n"
        "- Ask about parking\n- Move the dentist appointment\n\n"
        "The plan for the garden has not changed since March. You wrote that the beds should be ready before the "
        "first frost, and that the shed needs a new roof; neither has a date yet.\n\n"
        "```\nfor task in tasks:\n    if task.due < today:\n        print(task.title)\n```\n\n"
        "> Plans are nothing; planning is everything.\n\n"
        "That is all for this part. Ask me to turn any of these into tasks, or to move their dates.\n\n");
    static const QString table = QStringLiteral(
        "| Task | Due | Project |\n|---|---|---|\n| Invoice | Today | Work |\n| Venue | Friday | Offsite |\n"
        "| Parking | Friday | Offsite |\n\n");
    QString text;
    for (int i = 0; text.toUtf8().size() < bytes; ++i) {
        text += section;
        if (i % 5 == 2)
            text += table;
    }
    return text.left(bytes);
}

void BM_ReplyParseAndLayout(benchmark::State &state)
{
    const QString reply = replyOf(20 * 1024);
    const auto sheet = message_text::chatMarkdownStyleSheet(theme::AppColors::light());
    const auto parseAndLayOut = [&] {
        QTextDocument document;
        message_text::buildMarkdownDocument(document, reply, *sheet);
        document.setTextWidth(600);
        // Lays out every block, not just the first screen.
        benchmark::DoNotOptimize(document.documentLayout()->blockBoundingRect(document.lastBlock()));
        benchmark::DoNotOptimize(document.size());
    };
    parseAndLayOut();
    for (auto _ : state) {
        const TextSample start;
        parseAndLayOut();
        recordText(1, start);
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
    view.setStreamingMarkdown(full.left(length), sheet);
    benchmark::DoNotOptimize(view.heightForWidth(600));
    for (auto _ : state) {
        length = std::min(length + 20, full.size());
        const TextSample start;
        view.setStreamingMarkdown(full.left(length), sheet);
        benchmark::DoNotOptimize(view.heightForWidth(600));
        recordText(2, start);
    }
}
BENCHMARK(BM_StreamingGrowth)->Unit(benchmark::kMillisecond)->Iterations(100);

void printTextFigures()
{
    const struct {
        const char *what;
        double targetMs;
    } figures[] = {{"1,000 quick-find rows filtered and repainted per keystroke", 8},
                   {"20 KB reply parsed and laid out", 15},
                   {"5 KB streaming reply grown by 20 characters", 3}};
    for (int i = 0; i < 3; ++i) {
        if (textSamples(2 * i).empty())
            continue;
        bench_timings::printMedianAndWorst((std::string(figures[i].what) + " (wall)").c_str(), textSamples(2 * i),
                                           figures[i].targetMs);
        bench_timings::printMedianAndWorst((std::string(figures[i].what) + " (CPU)").c_str(), textSamples(2 * i + 1),
                                           figures[i].targetMs);
    }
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
    printDragFigure();
    printTextFigures();
    std::fflush(stdout);
    g_list.reset();
    return 0;
}
