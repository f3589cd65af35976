// The schedule picker under its three costs, offscreen: opening it (built with a date, a time and
// a weekly rule, laid out and painted once; target < 25 ms), one operation with its report and
// the card's update and repaint (target < 2 ms), and a month switch of the grid with its repaint
// (target < 3 ms). Each prints its median and worst.

#include "bench/widget_bench.h"
#include "bench/timings.h"

#include "app/components/schedule/ui/month_grid.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/theme/ui/theme.h"
#include "app/models/task_changes.h"

#include "toolkit/time/today.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLayout>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using schedule::LocalDate;

schedule::ScheduleInputs sampleInputs()
{
    const LocalDate day = toolkit::time::todayLocalDate().addDays(2);
    schedule::ScheduleInputs in;
    in.dueAt = toolkit::time::Timestamp::local(day.year(), day.month(), day.day(), 9, 30);
    in.hasTime = true;
    in.durationMinutes = 60;
    in.reminderOffsets = {15};
    models::SetRecurrenceRequest rule;
    rule.frequency = models::RecurrenceFrequency::weekly;
    rule.weekdays = QList<qint64>{day.weekday() - 1};
    in.recurrence = rule;
    in.isRecurring = true;
    return in;
}

std::shared_ptr<const theme::Theme> lightTheme()
{
    static const auto theme = std::make_shared<const theme::Theme>(theme::buildLightTheme());
    return theme;
}

struct Host {
    Host()
    {
        theme::applyTheme(&window, lightTheme());
        window.resize(320, 560);
    }
    QWidget window;
};

void paint(QWidget &widget, QImage &target)
{
    QPainter painter(&target);
    widget.render(&painter);
}

// Built, laid out at the popover's size and painted once.
void openPicker(Host &host, QImage &target, int &reports)
{
    auto *picker = new schedule::SchedulePicker(sampleInputs(), [&reports](const schedule::ScheduleChange &) { ++reports; },
                                                [] { return QList<qint64>{0}; }, &host.window);
    picker->resize(300, std::min(560, picker->sizeHint().height()));
    picker->ensurePolished();
    picker->layout()->activate();
    paint(*picker, target);
    delete picker;
}

void printOpening()
{
    Host host;
    QImage target(QSize(320, 560), QImage::Format_ARGB32_Premultiplied);
    int reports = 0;
    openPicker(host, target, reports); // fonts and glyph caches warm
    std::vector<double> times;
    for (int run = 0; run < 30; ++run) {
        target.fill(Qt::white);
        QElapsedTimer timer;
        timer.start();
        openPicker(host, target, reports);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("opening the schedule picker (build, layout, first paint)", std::move(times), 25.0);
}

// The card as the window shows it: an operation marks what changed, and the next turn of the
// event loop lays out and repaints those regions.
void printOperation()
{
    Host host;
    int reports = 0;
    auto *picker = new schedule::SchedulePicker(sampleInputs(), [&reports](const schedule::ScheduleChange &) { ++reports; },
                                                [] { return QList<qint64>{0}; }, &host.window);
    picker->resize(300, 560);
    host.window.show();
    QApplication::processEvents();
    const LocalDate first = toolkit::time::todayLocalDate();
    std::vector<double> times;
    for (int run = 0; run < 60; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Alternately a day and a reminder: each one report and one update of the card.
        if (run % 2 == 0)
            picker->state().setDate(first.addDays(run % 20));
        else
            picker->state().toggleReminderOffset(30);
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("one operation with its report and the card's update", std::move(times), 2.0);
    delete picker;
    host.window.hide();
}

void printMonthSwitch()
{
    Host host;
    auto *grid = new schedule::MonthGrid(toolkit::time::todayLocalDate(), {}, &host.window);
    grid->resize(276, grid->sizeHint().height());
    host.window.show();
    QApplication::processEvents();
    std::vector<double> times;
    for (int run = 0; run < 60; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (run % 2 == 0)
            grid->showNextMonth();
        else
            grid->showPreviousMonth();
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("a month switch of the grid", std::move(times), 3.0);
    delete grid;
    host.window.hide();
}

void BM_OpenPicker(benchmark::State &state)
{
    Host host;
    QImage target(QSize(320, 560), QImage::Format_ARGB32_Premultiplied);
    int reports = 0;
    for (auto _ : state) {
        openPicker(host, target, reports);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_OpenPicker)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printOpening, printOperation, printMonthSwitch});
}
