// The project board, offscreen at 1400 × 900: ten columns of 100 cards each from the units'
// values to the first painted frame (target < 120 ms; the process's first, which loads fonts and
// glyphs that an application has long loaded by then, is printed apart); and a dragged card moving from one slot
// of a column to the next, laid out again and repainted (target < 4 ms). Each prints median and
// worst of its runs.

#include "bench/project_bench_state.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/projects/ui/board_column.h"
#include "app/features/projects/ui/project_board_body.h"
#include "app/features/task_lists/ui/task_list_view.h"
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
constexpr int kSections = 10;
using project_bench::kProject;

// Fixes the counts, so both measurements run on the same board: 1000 tasks over 10 sections, 100
// to a column.
struct BenchState : project_bench::ProjectBenchState {
    BenchState() : ProjectBenchState(kTasks, kSections) {}
};

void printOpening()
{
    std::vector<double> times;
    // Round 0 is printed apart, which leaves 14 times for the median and the worst.
    for (int round = 0; round < 15; ++round) {
        BenchState state;
        QWidget window;
        theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window.resize(1400, 900);
        window.show();
        // The empty window is shown and its events handled before the timer starts, so the figure
        // holds only the board's construction, layout and painting.
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *board = new projects::ProjectBoardBody(state.c, kProject, &window);
        board->resize(window.size());
        board->show();
        QPainter painter(&frame);
        // Paints synchronously into the image, so the time doesn't depend on when the event loop
        // would deliver a paint.
        window.render(&painter);
        painter.end();
        const double ms = timer.ms();
        if (round == 0)
            std::printf("the first of the process (fonts, glyphs and styles loaded cold): %.2f ms, printed apart\n", ms);
        else
            times.push_back(ms);
        if (round == 0 && board->columnCount() != kSections)
            std::printf("the board showed %d columns, not %d\n", board->columnCount(), kSections);
        // Deleted while the state it was given still lives. Its destructor also takes it out of
        // the window's children, so the window doesn't delete it again.
        delete board;
    }
    bench_timings::printMedianAndWorst("a board of 10 columns of 100 cards, built and painted", std::move(times), 120.0);
}

void printSlotMove()
{
    BenchState state;
    QWidget window;
    theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    window.resize(1400, 900);
    auto *board = new projects::ProjectBoardBody(state.c, kProject, &window);
    board->resize(window.size());
    window.show();
    QCoreApplication::processEvents();
    const auto loaded = state.c.read(tasks::tasksProvider); // by value: keep it before taking its list
    // Without a loaded value the list is empty, and value(0) below then gives a default Task
    // instead of reading out of range.
    const QList<Task> tasks = loaded.valueOrNull() ? *loaded.valueOrNull() : QList<Task>();
    // The drag begins before the column is looked up, with a flush and a turn of the event loop
    // between, so the items read below are those the column holds during a drag.
    state.c.notifier(organize::dragSessionProvider).begin(dragdrop::Payload(organize::DragPayload::ofTask(tasks.value(0))));
    state.c.flush();
    QCoreApplication::processEvents();
    task_lists::TaskListView *list = board->column(1) ? board->column(1)->list() : nullptr;
    if (!list) {
        std::printf("no column to drag over\n");
        // The board is left to its parent here: the window, declared after the state, is destroyed
        // before it and takes the board along.
        return;
    }
    // Holds positions in items(), not a running number of slots: with gaps at items 0, 2 and 4 it
    // is {0, 2, 4}.
    std::vector<int> gaps;
    for (int i = 0; i < list->items().size(); ++i)
        if (list->items()[i].kind == task_lists::ItemKind::gap)
            gaps.push_back(i);
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    // Each round visits at most 40 gaps and leaves out the last one: 11 gaps give 10 moves a
    // round, 30 in all. Writing g + 1 < size, not g < size - 1, keeps the unsigned size from
    // wrapping when there are no gaps.
    for (int round = 0; round < 3; ++round)
        for (std::size_t g = 0; g + 1 < gaps.size() && g < 40; ++g) {
            bench_timings::CpuTimer timer;
            timer.start();
            // The action is the same on each call and only the gap index changes, so what is timed
            // is the move of the slot.
            list->hoverChanged(dragdrop::DropHit{gaps[g], dragdrop::Change(organize::DropAction{organize::DropAction::Reorder{0}})});
            QPainter painter(&frame);
            // Only the column's list is painted, not the whole window.
            list->render(&painter);
            painter.end();
            times.push_back(timer.ms());
        }
    bench_timings::printMedianAndWorst("a dragged card moved to the next slot, laid out and repainted", std::move(times),
                                       4.0);
    delete board;
}

} // namespace

int main(int argc, char **argv)
{
    // The opening is listed first because its round 0 is meant to meet fonts and glyphs cold;
    // after the slot move they would already be loaded.
    return bench_widgets::run(argc, argv, true, {printOpening, printSlotMove});
}
