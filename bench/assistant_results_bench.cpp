// The assistant's words and result views. The step rows and tool cards' summaries of a reply of
// 200 calls of every kind of tool (target < 1 ms), and the result view of a 50-item task list
// built, laid out and painted at a panel's width (target < 8 ms), the first run included.

#include "bench/widget_bench.h"
#include "bench/timings.h"

#include "app/features/assistant/state/tool_words.h"
#include "app/features/assistant/ui/result_views.h"
#include "app/components/theme/ui/theme.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using models::ToolCallState;
using toolkit::json::Json;

Json taskList(int count)
{
    Json tasks = Json::array();
    for (int i = 0; i < count; ++i)
        tasks.push_back(Json{{"id", "6f1c2a9e-4b7d-4e21-9c3a-" + std::to_string(100000000000LL + i)},
                             {"title", "Task number " + std::to_string(i) + " with a title of some length"},
                             {"priority", i % 3 == 0 ? "high" : "none"},
                             {"due_date", "2026-01-1" + std::to_string(i % 9) + "T00:00:00Z"},
                             {"created_at", "2026-01-10T09:00:00Z"},
                             {"updated_at", "2026-01-10T09:00:00Z"}});
    return Json{{"success", true}, {"result_type", "task_list"}, {"tasks", tasks}, {"count", count}};
}

// A long reply: reads, writes, failures, refusals and running calls of every tool in turn.
QList<ToolCallState> replyCalls()
{
    const QStringList tools = assistant::knownToolNames();
    const Json list = Json{{"success", true}, {"result_type", "note_list"}, {"notes", Json::array()}, {"count", 3}};
    const Json created = Json{{"success", true}, {"result_type", "task_created"}, {"message", "Added the task"}};
    QList<ToolCallState> calls;
    for (int i = 0; i < 200; ++i) {
        ToolCallState call;
        call.id = QString::number(i);
        call.name = tools.at(i % tools.size());
        call.isComplete = i % 13 != 12;
        switch (i % 5) {
        case 0: call.result = models::JsonObject(list); break;
        case 1: call.result = models::JsonObject(created); break;
        case 2: call.error = QStringLiteral("quota_exceeded"); break;
        case 3: call.error = QStringLiteral("permission_denied"); break;
        default: break;
        }
        calls.append(std::move(call));
    }
    return calls;
}

qsizetype rowsAndSummaries(const QList<ToolCallState> &calls)
{
    qsizetype size = assistant::buildToolStepRows(calls).size();
    for (const ToolCallState &call : calls)
        size += assistant::toolCardSubtitle(call).size() + assistant::toolCardTitle(call).size();
    return size;
}

void BM_StepRowsAndSummaries(benchmark::State &state)
{
    const QList<ToolCallState> calls = replyCalls();
    for (auto _ : state)
        benchmark::DoNotOptimize(rowsAndSummaries(calls));
}
BENCHMARK(BM_StepRowsAndSummaries)->Unit(benchmark::kMicrosecond);

void printStepRows()
{
    const QList<ToolCallState> calls = replyCalls();
    std::vector<double> times;
    for (int run = 0; run < 50; ++run) { // the first run counts too
        bench_timings::CpuTimer timer;
        timer.start();
        benchmark::DoNotOptimize(rowsAndSummaries(calls));
        times.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("step rows, titles and summaries of 200 calls", std::move(times), 1.0);
}

constexpr QSize kPanel(400, 900);

// Built into a themed column at the panel's width, laid out and painted once (without the paint
// when no target is given).
void buildLayOutAndPaint(const Json &result, QImage *target)
{
    auto host = std::make_unique<QWidget>();
    theme::applyTheme(host.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    auto *column = new QVBoxLayout(host.get());
    column->addWidget(new assistant::ChatResultView(&result, {}));
    column->addStretch(1);
    host->resize(kPanel);
    host->ensurePolished();
    host->layout()->activate();
    if (!target)
        return;
    QPainter painter(target);
    host->render(&painter);
}

void BM_ResultViewOfFiftyTasks(benchmark::State &state)
{
    const Json result = taskList(50);
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::white);
        buildLayOutAndPaint(result, &target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ResultViewOfFiftyTasks)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void printResultView()
{
    const Json result = taskList(50);
    QImage target(kPanel, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> built;
    std::vector<double> painted;
    for (int run = 0; run < 20; ++run) { // the first run with cold glyph caches counts too
        bench_timings::CpuTimer timer;
        timer.start();
        buildLayOutAndPaint(result, nullptr);
        built.push_back(timer.ms());
        target.fill(Qt::white);
        timer.start();
        buildLayOutAndPaint(result, &target);
        painted.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("the result view of a 50-task list built and laid out", std::move(built), 8.0);
    bench_timings::printMedianAndWorst("the same, painted too", std::move(painted), 16.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    toolkit::motion::setReducedMotion(true);
    // The figures first: Google Benchmark's runs would warm every cache the first run pays for.
    printStepRows();
    printResultView();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
