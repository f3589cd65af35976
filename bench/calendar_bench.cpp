// The calendar screen's hot paths, each against its target: a 7-day time grid of 500 events and
// 100 timed tasks from the unit values to its first painted frame (< 20 ms), a full repaint of
// the hour area at 1280 x 800 (< 6 ms), layoutOverlaps of 1,000 slots (< 1 ms), a month switch
// of the painted month grid with its counts (< 5 ms), and the year's numbers over 10,000 open
// tasks (< 3 ms) with the year view's paint (< 5 ms).
#include "bench/timings.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/timeline_layout.h"
#include "app/features/calendar/state/year_heatmap.h"
#include "app/features/calendar/ui/month_view.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "app/features/calendar/ui/year_heatmap_view.h"
#include "app/features/task_views/state/derived_lists.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <random>

namespace {

using models::GoogleCalendarEvent;
using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

const LocalDate kMonday(2026, 3, 2);

QList<GoogleCalendarEvent> weekEvents(int count)
{
    QList<GoogleCalendarEvent> events;
    for (int i = 0; i < count; ++i) {
        GoogleCalendarEvent e;
        e.id = QStringLiteral("e%1").arg(i);
        e.summary = QStringLiteral("Meeting %1 about the roadmap").arg(i);
        // 7919 shares no factor with the week's 336 half hours, so the first 336 events take every
        // slot once and the other 164 fall on slots already in use. Event 1 lands on slot 191,
        // 95.5 hours after Monday's midnight.
        const Timestamp start = kMonday.toLocalMidnight().addSeconds(std::int64_t((i * 7919) % (7 * 48)) * 1800);
        e.start = models::GoogleEventDateTime{std::nullopt, start.toIso8601(), std::nullopt};
        // Lengths cycle through 30, 60, 90 and 120 minutes, so events in neighbouring slots
        // overlap and late ones run past midnight.
        e.end = models::GoogleEventDateTime{std::nullopt, start.addSeconds(1800 * (1 + i % 4)).toIso8601(), std::nullopt};
        events.append(std::move(e));
    }
    return events;
}

calendar::TasksByDayMap weekTasks(int count)
{
    calendar::TasksByDayMap byDay;
    for (int i = 0; i < count; ++i) {
        Task t;
        t.id = QStringLiteral("t%1").arg(i);
        t.title = QStringLiteral("Task %1").arg(i);
        // The map's key is the local day, taken before the due time goes to UTC; a key read off
        // the UTC value could be a day out.
        const LocalDate day = kMonday.addDays(i % 7);
        // Due times fall on quarter hours from 06:00 to 20:45. Task 1 comes 37 quarters after
        // 06:00, at 15:15.
        t.dueDate = day.toLocalMidnight().addSeconds(std::int64_t(6 * 3600 + (i * 37 % 60) * 900)).toUtc();
        t.hasDueTime = true;
        if (i % 2)
            t.durationMinutes = 45;
        byDay[day].append(t);
    }
    return byDay;
}

// Gives one figure per run with no warm-up dropped, so a first run's extra cost counts unless the
// caller has done the work before. What work destroys before it returns is timed too.
template<typename F>
std::vector<double> timed(int runs, F &&work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        bench_timings::CpuTimer timer;
        timer.start();
        work();
        times.push_back(timer.ms());
    }
    return times;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin as it is constructed.
    // With offscreen the bench needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application's start-up: its fonts and style, so the grid draws in its own type.
    icons::ensureFontsLoaded();
    theme::installThemeStyle();
    const QList<GoogleCalendarEvent> events = weekEvents(500);
    const calendar::TasksByDayMap tasks = weekTasks(100);

    // The view is made anew in each run, so construction, layout and teardown all count; the tasks
    // and events are built beforehand.
    bench_timings::printMedianAndWorst("7-day grid of 500 events and 100 tasks to its first frame", timed(20, [&] {
        calendar::TimeGridView grid(kMonday, 7, {});
        grid.resize(1280, 800);
        grid.setData(tasks, events);
        QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
        grid.render(&frame);
    }), 20);

    calendar::TimeGridView grid(kMonday, 7, {});
    grid.resize(1280, 800);
    grid.setData(tasks, events);
    QImage frame(1280, 800, QImage::Format_ARGB32_Premultiplied);
    // This first render lays the grid out before the timing starts, so the runs below measure
    // repaints and read the viewport's settled size.
    grid.render(&frame);
    QWidget *hours = grid.hours()->viewport();
    bench_timings::printMedianAndWorst("a full repaint of the hour area at 1280 x 800", timed(30, [&] {
        QImage area(hours->size(), QImage::Format_ARGB32_Premultiplied);
        hours->render(&area);
    }), 6);

    // The fixed seed gives the same slots each time the bench runs. A slot's first number lies in
    // 0 to 1439, its second in 15 to 134.
    std::mt19937 random(60);
    QList<calendar::LayoutSlot> spans;
    for (int i = 0; i < 1000; ++i)
        spans.append({int(random() % 1440), int(15 + random() % 120)});
    bench_timings::printMedianAndWorst("layoutOverlaps of 1,000 slots", timed(50, [&] {
        const QList<calendar::SlotColumn> columns = calendar::layoutOverlaps(spans);
        (void)columns;
    }), 1);

    calendar::MonthView month({}, {});
    month.resize(1000, 300);
    int step = 0;
    bench_timings::printMedianAndWorst("a month switch of the month grid", timed(30, [&] {
        // The 30 runs step from March 2026 to February 2027 and round again, so each run shows
        // another month than the one before.
        const LocalDate first = calendar::addMonths(kMonday, step++ % 12);
        std::map<LocalDate, calendar::MonthCellCounts> counts;
        const LocalDate start = task_views::monthGridStart(first);
        for (int i = 0; i < 42; ++i)
            counts[start.addDays(i)] = {{models::TaskPriority::high, models::TaskPriority::low}, i % 3};
        month.setMonth(first, first);
        month.setCounts(std::move(counts));
        QImage image(month.size(), QImage::Format_ARGB32_Premultiplied);
        month.render(&image);
    }), 5);

    QList<Task> open;
    for (int i = 0; i < 10000; ++i) {
        Task t;
        t.id = QStringLiteral("o%1").arg(i);
        // Due days spread over 700 days from 1 January 2026: 5,310 tasks fall in 2026 and 4,690 in
        // 2027, so not all belong to the year asked for.
        t.dueDate = Timestamp::utc(2026, 1, 1).addSeconds(std::int64_t(i % 700) * 86400);
        open.append(t);
    }
    calendar::DayCounts completions;
    // 300 days from 1 January end on 27 October, the same date that is passed to yearHeatmapOf
    // below.
    for (int i = 0; i < 300; ++i)
        completions.insert(LocalDate(2026, 1, 1).addDays(i).toKey(), 1 + i % 9);
    calendar::YearHeatmapData data;
    bench_timings::printMedianAndWorst("the year's numbers over 10,000 open tasks", timed(30, [&] {
        data = calendar::yearHeatmapOf(completions, open, 2026, LocalDate(2026, 10, 27));
    }), 3);
    calendar::YearHeatmapView year({}, {});
    year.resize(1000, year.heightForWidth(1000));
    year.setData(2026, data);
    bench_timings::printMedianAndWorst("the year view's paint", timed(30, [&] {
        QImage image(year.size(), QImage::Format_ARGB32_Premultiplied);
        year.render(&image);
    }), 5);
    return 0;
}
