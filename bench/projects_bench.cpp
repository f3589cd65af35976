// The project screen, offscreen at 900 × 900: a project of 1,000 open tasks in 20 sections from
// its units' values to the first painted frame (target < 120 ms; the process's first, which loads
// fonts and glyphs that an application has long loaded by then, is printed apart); and a keystroke of the find
// over those tasks, the matches and marks recomputed (target < 2 ms), after the first letter that
// turns the list into its find layout (printed apart). Each prints median and worst of its runs.

#include "bench/project_bench_state.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/projects/state/in_screen_find.h"
#include "app/features/task_views/state/task_ordering.h"
#include "app/features/projects/ui/project_list_body.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/components/theme/ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Task;

constexpr int kTasks = 1000;
constexpr int kSections = 20;
using project_bench::kProject;

struct BenchState : project_bench::ProjectBenchState {
    BenchState() : ProjectBenchState(kTasks, kSections) {}
};

void printOpening()
{
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        BenchState state;
        QWidget window;
        theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window.resize(900, 900);
        window.show();
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *screen = new projects::ProjectScreen(state.c, kProject, &window);
        screen->resize(window.size());
        screen->show();
        screen->flushRebuild();
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        const double ms = timer.ms();
        if (round == 0)
            std::printf("the first of the process (fonts, glyphs and styles loaded cold): %.2f ms, printed apart\n", ms);
        else
            times.push_back(ms);
        if (round == 0 && screen->pageState() != QLatin1String("content"))
            std::printf("the project screen showed \"%s\", not its content\n", qPrintable(screen->pageState()));
        delete screen;
    }
    bench_timings::printMedianAndWorst("a project of 1,000 tasks in 20 sections, opened and painted",
                                       std::move(times), 120.0);
}

void printKeystroke()
{
    BenchState state;
    QWidget window;
    window.resize(900, 900);
    auto *screen = new projects::ProjectScreen(state.c, kProject, &window);
    screen->resize(window.size());
    window.show();
    screen->flushRebuild();
    QCoreApplication::processEvents();
    const QString key = task_views::projectViewKey(kProject);
    projects::InScreenFindNotifier &find = state.c.notifier(projects::inScreenFindProvider(key));
    screen->content()->find()->openFind();
    state.c.flush();
    // The first letter also turns the list into its find layout (no drop slots between rows): a
    // rebuild of the rows, printed on its own.
    {
        bench_timings::CpuTimer timer;
        timer.start();
        find.setQuery(QStringLiteral("t"));
        state.c.flush();
        std::printf("the first find keystroke, which lays the list out without its drop slots: %.2f ms\n",
                    timer.ms());
        QCoreApplication::processEvents();
    }
    const QStringList typed{QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("bud"), QStringLiteral("budg"),
                            QStringLiteral("budge"), QStringLiteral("budget"), QStringLiteral("review"),
                            QStringLiteral("page 9"), QStringLiteral("task number 1")};
    std::vector<double> times;
    for (int round = 0; round < 10; ++round)
        for (const QString &query : typed) {
            bench_timings::CpuTimer timer;
            timer.start();
            find.setQuery(query);
            state.c.flush();
            times.push_back(timer.ms());
            QCoreApplication::processEvents(); // the count after the frame, not timed
        }
    bench_timings::printMedianAndWorst("a find keystroke over 1,000 tasks, matches and marks", std::move(times), 2.0);
    delete screen;
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printOpening, printKeystroke});
}
