// The calendar's hot paths, each against its target: 50 recurring series expanded over 365 days
// by the server (< 20 ms), stamping and sorting the events of 12 calendars of 200 (< 3 ms), the
// day map of 2,000 events over the 42 days of a month grid (< 2 ms), and a cache write among 32
// ranges of 5,000 events, as long as it holds the UI thread (< 2 ms; the encoding and the file
// go to the worker).
#include "bench/timings.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/calendar_repositories.h"
#include "app/features/calendar/state/event_cache.h"
#include "server/calendar/event_expansion.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using models::GoogleCalendarEvent;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

const Timestamp kMonday = Timestamp::utc(2026, 3, 2);

// Builds 50 iCalendar events whose rules have no end, so the series run on through the window that
// starts in March 2026. The month's number serves as the day as well: series 12 is daily from 4
// April 2025, 10:00 to 10:30 in Berlin, and its EXDATE takes out 4 April 2026.
std::vector<std::string> seriesTexts()
{
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i) {
        const char *rule = i % 3 == 0 ? "FREQ=DAILY" : i % 3 == 1 ? "FREQ=WEEKLY;BYDAY=MO,WE,FR" : "FREQ=WEEKLY";
        const int month = 1 + i % 9;
        const int hour = 8 + i % 10;
        // EXDATE repeats the zone and hour of DTSTART, since an exclusion drops an occurrence only
        // where the two name the same instant.
        texts.push_back(QString::asprintf("BEGIN:VEVENT\r\nUID:series-%d\r\nSUMMARY:Series %d\r\n"
                                          "DTSTART;TZID=Europe/Berlin:2025%02d%02dT%02d0000\r\n"
                                          "DTEND;TZID=Europe/Berlin:2025%02d%02dT%02d3000\r\nRRULE:%s\r\n"
                                          "EXDATE;TZID=Europe/Berlin:2026%02d%02dT%02d0000\r\nEND:VEVENT\r\n",
                                          i, i, month, month, hour, month, month, hour, rule, month, month, hour)
                            .toStdString());
    }
    return texts;
}

// Ids carry the calendar's number to stay distinct once calendars are merged. Start times do not
// depend on it, so the same index gives the same start in every calendar and a merged sort meets
// ties.
QList<GoogleCalendarEvent> eventsOf(int count, int calendar)
{
    QList<GoogleCalendarEvent> events;
    events.reserve(count);
    for (int i = 0; i < count; ++i) {
        GoogleCalendarEvent e;
        e.id = QStringLiteral("c%1-e%2").arg(calendar).arg(i);
        e.summary = QStringLiteral("Event %1").arg(i);
        // 7919 shares no factor with the 1,008 hours of 42 days, so starts repeat only after 1,008
        // events: 2,000 events put at most two on an hour. Event 1 starts 863 hours in, on day 36
        // at 23:00 UTC.
        const Timestamp start = kMonday.addSeconds(std::int64_t((i * 7919) % (42 * 24)) * 3600);
        models::GoogleEventDateTime from;
        from.dateTime = start.toIso8601();
        models::GoogleEventDateTime to;
        // Lengths run from 1 to 30 hours, so many events cross midnight; 30 hours from 23:00 touch
        // three days.
        to.dateTime = start.addSeconds(3600 * (1 + i % 30)).toIso8601();
        e.start = from;
        e.end = to;
        events.append(std::move(e));
    }
    return events;
}

// Calls fn three times more than asked and keeps the figures of the later calls: 20 rounds are 23
// calls. Whatever fn changes outside itself changes in the dropped calls as well.
template<typename Fn>
std::vector<double> timed(int rounds, Fn &&fn)
{
    std::vector<double> times;
    for (int round = 0; round < rounds + 3; ++round) {
        bench_timings::CpuTimer timer;
        timer.start();
        fn();
        if (round >= 3) // the first ones fault in fresh pages
            times.push_back(timer.ms());
    }
    return times;
}

void expansion()
{
    const std::vector<std::string> texts = seriesTexts();
    server::calendar::ExpansionWindow window;
    window.fromMs = kMonday.millisecondsSinceEpoch();
    // The window ends on 2 March 2027 UTC and holds both of Berlin's clock changes, so a series
    // keeps its local hour across two UTC offsets.
    window.toMs = kMonday.addSeconds(365LL * 86400).millisecondsSinceEpoch();
    window.userZone = QTimeZone("Europe/Berlin");
    std::size_t count = 0;
    auto times = timed(20, [&] { count = server::calendar::countOccurrences(texts, window); });
    const std::string what = "50 series over 365 days expanded (" + std::to_string(count) + " occurrences)";
    bench_timings::printMedianAndWorst(what.c_str(), std::move(times), 20);
    // For scale: the same written as the route's reply.
    auto replies = timed(5, [&] { benchmark::DoNotOptimize(server::calendar::expandEvents(texts, window)); });
    bench_timings::printMedianAndWorst("  and written as the events route's JSON", std::move(replies), 1000);
}

void stampingAndSorting()
{
    std::vector<QList<GoogleCalendarEvent>> calendars;
    std::vector<models::GoogleCalendar> records;
    // The index c ties each event list to its calendar record, so both vectors must be filled in
    // the same order.
    for (int c = 0; c < 12; ++c) {
        calendars.push_back(eventsOf(200, c));
        models::GoogleCalendar calendar;
        calendar.id = QStringLiteral("cal-%1").arg(c);
        calendar.backgroundColor = QStringLiteral("#3E5766");
        records.push_back(calendar);
    }
    const QList<models::CalendarPreference> preferences{{QStringLiteral("a"), QStringLiteral("cal-3"), true, QStringLiteral("#7A8560")}};
    const QSet<QString> readOnly{QStringLiteral("a")};
    auto times = timed(50, [&] {
        // A fresh list per run, as it is moved into the sort; the source lists stay as they are
        // for the next run.
        QList<GoogleCalendarEvent> merged;
        for (int c = 0; c < 12; ++c)
            for (const GoogleCalendarEvent &e : calendars[std::size_t(c)])
                merged.append(models::decoratedCalendarEvent(e, QStringLiteral("a"), records[std::size_t(c)], preferences, readOnly));
        benchmark::DoNotOptimize(calendar::sortedByStart(std::move(merged)));
    });
    bench_timings::printMedianAndWorst("stamping and sorting 12 x 200 events", std::move(times), 3);
}

void dayMap()
{
    const QList<GoogleCalendarEvent> events = eventsOf(2000, 0);
    auto times = timed(50, [&] { benchmark::DoNotOptimize(calendar::eventsByDay(events)); });
    bench_timings::printMedianAndWorst("eventsByDay of 2,000 events over 42 days", std::move(times), 2);
}

void cacheWrite()
{
    // Declared before the cache so that it is destroyed after it: QTemporaryDir deletes the folder
    // in its destructor.
    QTemporaryDir folder;
    calendar::CalendarEventCache cache(folder.path(), QStringLiteral("bench"));
    const QList<GoogleCalendarEvent> events = eventsOf(5000, 0);
    for (int i = 0; i < 32; ++i)
        cache.write(kMonday.addSeconds(std::int64_t(i) * 86400), kMonday.addSeconds(std::int64_t(i + 1) * 86400), events);
    // A turn of the event loop hands the first writes to the worker, and only then is there
    // something to wait for. Without both steps their encoding could run on into the timed rounds.
    QCoreApplication::processEvents();
    calendar::CalendarEventCache::waitForWorker();
    int round = 0;
    auto times = timed(20, [&] {
        // Rounds 0 to 22, the three dropped ones included, write again to ranges filled above, so
        // the number of ranges stays at 32.
        const Timestamp start = kMonday.addSeconds(std::int64_t(round % 32) * 86400);
        cache.write(start, start.addSeconds(86400), events);
        QCoreApplication::processEvents(); // the coalesced flush hands its snapshot over
        ++round;
    });
    calendar::CalendarEventCache::waitForWorker();
    bench_timings::printMedianAndWorst("a cache write among 32 ranges of 5,000 events (UI thread)", std::move(times), 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
    // Takes the library's own flags out of argv, so that what is left in argv[1] can be read as a
    // part's name.
    benchmark::Initialize(&argc, argv);
    // A name runs only that part (for profiling one of them).
    const std::string only = argc > 1 ? argv[1] : "";
    const std::pair<const char *, void (*)()> parts[] = {
        {"expansion", expansion}, {"sorting", stampingAndSorting}, {"days", dayMap}, {"cache", cacheWrite}};
    // A name that matches no part runs nothing, and the program still returns 0.
    for (const auto &[name, run] : parts)
        if (only.empty() || only == name)
            run();
    benchmark::Shutdown();
    return 0;
}
