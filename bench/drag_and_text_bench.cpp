// Drag: one pointer move over a painted list of 1,000 rows with row slots (the layer's hit test,
// the slot's resolution, the hover change that moves the indicator line, and the repaint that
// follows), target < 0.5 ms for the median move. Prints the median, p99 and worst of its moves
// (the tail follows the machine's load).

#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/row_drop_slots.h"

#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QStringListModel>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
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
    std::fflush(stdout);
    g_list.reset();
    return 0;
}
