// Shared components under load. A page of 1,000 mixed small components built, laid out and
// painted at 1280 × 720 (target < 40 ms), and one shimmer frame over a window-sized skeleton list:
// what every frame of the sweep costs while a screen waits for its data (target < 2 ms).

#include "bench/widget_bench.h"
#include "bench/timings.h"

#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/controls/ui/choice_chip.h"
#include "app/components/controls/ui/choice_tiles.h"
#include "app/components/structure/ui/key_cap.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/theme.h"


#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr QSize kWindow(1280, 720);
constexpr int kComponents = 1000;

// Rows of five kinds in turn: a section header, a row of chips, a row of key caps, a row of
// tiles, a skeleton row. Small rows of several components, as screens hold them.
std::unique_ptr<QWidget> mixedPage()
{
    auto page = std::make_unique<QWidget>();
    theme::applyTheme(page.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    auto *column = new QVBoxLayout(page.get());
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(4);
    const loading::SkeletonRow skeleton{loading::SkeletonLeading::circle, 32, 220, 140, QMarginsF(0, 8, 0, 8)};
    int made = 0;
    for (int row = 0; made < kComponents; ++row) {
        switch (row % 5) {
        case 0: {
            structure::SectionHeader::Inputs inputs;
            inputs.title = QStringLiteral("Section %1").arg(row);
            inputs.count = row;
            inputs.collapsible = true;
            inputs.onToggle = [] {};
            column->addWidget(new structure::SectionHeader(std::move(inputs)));
            ++made;
            break;
        }
        case 1: {
            auto *line = new QHBoxLayout;
            for (const char *label : {"Today", "Tomorrow", "Next week", "No date"}) {
                line->addWidget(new controls::ChoiceChip(QString::fromLatin1(label), made % 3 == 0, [] {}));
                ++made;
            }
            line->addStretch(1);
            column->addLayout(line);
            break;
        }
        case 2: {
            auto *line = new QHBoxLayout;
            for (const char *key : {"Ctrl", "Shift", "K"}) {
                line->addWidget(new structure::KeyCap(QString::fromLatin1(key)));
                ++made;
            }
            line->addStretch(1);
            column->addLayout(line);
            break;
        }
        case 3: {
            auto *line = new QHBoxLayout;
            for (const char32_t glyph : {char32_t(0xE153), char32_t(0xE2C7), char32_t(0xE8B8), char32_t(0xE54E)}) {
                line->addWidget(new controls::IconChoiceTile(glyph, made % 4 == 0, QColor(0xE2, 0x72, 0x5B),
                                                             std::nullopt, [] {}));
                ++made;
            }
            line->addStretch(1);
            column->addLayout(line);
            break;
        }
        default:
            column->addWidget(loading::skeletonRowView(skeleton));
            ++made;
            break;
        }
    }
    column->addStretch(1);
    return page;
}

// Built, laid out at the window's size (the page is taller; its first screen is painted) and
// painted once.
void buildLayOutAndPaint(QImage &target)
{
    auto page = mixedPage();
    page->resize(kWindow.width(), page->sizeHint().height());
    page->ensurePolished();
    page->layout()->activate();
    QPainter painter(&target);
    page->render(&painter, QPoint(), QRegion(QRect(QPoint(), kWindow)));
}

void BM_MixedPage(benchmark::State &state)
{
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::white);
        buildLayOutAndPaint(target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_MixedPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void printMixedPage()
{
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    buildLayOutAndPaint(target); // fonts and glyph caches warm
    std::vector<double> times;
    for (int run = 0; run < 20; ++run) {
        target.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        buildLayOutAndPaint(target);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("1,000 mixed components built, laid out and painted at 1280 x 720",
                                       std::move(times), 40.0);
}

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
    return bench_widgets::run(argc, argv, true, {printMixedPage, printShimmerFrame});
}
