// Shared components under load. One shimmer frame over a window-sized (1280 × 720) skeleton
// list: what every frame of the sweep costs while a screen waits for its data (target < 2 ms).

#include "bench/timings.h"

#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/skeleton_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr QSize kWindow(1280, 720);

std::unique_ptr<loading::SkeletonView> windowSizedList()
{
    const loading::SkeletonRow row{loading::SkeletonLeading::circle, 32, 220, 140, QMarginsF(0, 8, 0, 8)};
    auto view = std::make_unique<loading::SkeletonView>(
        [row](qreal width) { return loading::skeletonList(row, 15, QMarginsF(24, 0, 24, 0), width); });
    view->resize(kWindow);
    return view;
}

// One frame as the window's backing store gets it: the view paints itself at the next phase.
void shimmerFrame(loading::SkeletonView &view, QImage &target, qreal t)
{
    view.setShimmerPhase(t);
    QPainter painter(&target);
    view.render(&painter);
}

void BM_ShimmerFrame(benchmark::State &state)
{
    auto view = windowSizedList();
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    shimmerFrame(*view, target, 0); // the cached layers are made once, not per frame
    int frame = 0;
    for (auto _ : state) {
        shimmerFrame(*view, target, (frame++ % 72) / 72.0);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_ShimmerFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The plain figure: one sweep of 72 frames (1200 ms at 60 frames a second).
void printShimmerFrame()
{
    auto view = windowSizedList();
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    shimmerFrame(*view, target, 0);
    std::vector<double> times;
    for (int frame = 0; frame < 72; ++frame) {
        QElapsedTimer timer;
        timer.start();
        shimmerFrame(*view, target, frame / 72.0);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("one shimmer frame over a 1280 x 720 skeleton list", std::move(times), 2.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printShimmerFrame();
    benchmark::Shutdown();
    return 0;
}
