#pragma once
// The frame of the offscreen widget benchmarks: the application with the icon fonts and the
// theme's style, Google Benchmark's own runs, then each hand-timed figure in turn.

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme_style.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>

namespace bench_widgets {

// `reducedMotion`: entrance motion and fades settle at once, so they are not what is measured.
inline int run(int argc, char **argv, bool reducedMotion, std::initializer_list<std::function<void()>> figures)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    if (reducedMotion)
        toolkit::motion::setReducedMotion(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const std::function<void()> &figure : figures)
        figure();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_widgets
