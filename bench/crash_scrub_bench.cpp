// The crash reporter's scrubbing: scrubUrl of a 200-character URL with two UUID segments
// (target < 1.5 µs), and an event with 100 breadcrumbs through all four hooks (target < 200 µs).
#include "app/core/api/api_error.h"
#include "app/crash/crash_hooks.h"
#include "app/crash/scrubbing.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace crash;

namespace {

// One id is in lower case and the other in upper case, so the URL takes scrubbing through both
// spellings of the hex digits.
const QString kFirstId = QStringLiteral("3f2b6c1e-8a4d-4e2f-9b7a-1c2d3e4f5a6b");
const QString kSecondId = QStringLiteral("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");

// The fixed part is 176 characters long, so the loop adds 24 sevens to the page number to reach
// 200. A longer fixed part would be returned as it is, above 200.
QString longUrl()
{
    QString url = QStringLiteral("https://api.varnoset.example.com/v1/areas/") + kFirstId
                  + QStringLiteral("/projects/") + kSecondId
                  + QStringLiteral("/tasks?include=subtasks,comments&sort=due_date&page=");
    while (url.size() < 200)
        url += QLatin1Char('7');
    return url;
}

// Cycles through four shapes, so 100 breadcrumbs hold 25 of each: a URL in data, a path inside
// message text, nested JSON with a label, and route names.
Breadcrumb breadcrumb(int i)
{
    Breadcrumb crumb;
    switch (i % 4) {
    case 0:
        crumb.type = QStringLiteral("http");
        crumb.category = QStringLiteral("http");
        crumb.data = Json{{"method", "GET"},
                          {"url", (QStringLiteral("https://api.example.com/tasks/") + kFirstId
                                   + QStringLiteral("?expand=1"))
                                      .toStdString()},
                          {"status_code", 200}};
        break;
    case 1:
        crumb.type = QStringLiteral("debug");
        crumb.category = QStringLiteral("log");
        crumb.message = QStringLiteral("[Sync] pulled 3 changes from /sync/changes?cursor=88 (continuing)");
        break;
    case 2:
        crumb.type = QStringLiteral("user");
        crumb.category = QStringLiteral("ui.click");
        crumb.message = QStringLiteral("Pay invoice 42");
        crumb.data = Json::parse(R"({"view.class": "QPushButton", "label": "Pay",
                                     "path": [{"element": "QPushButton"}, {"element": "TaskRow"}]})");
        break;
    // Takes the remainder 3. Its data holds paths without a host, one of them a route pattern.
    default:
        crumb.type = QStringLiteral("navigation");
        crumb.category = QStringLiteral("navigation");
        crumb.data = Json{{"state", "didPush"}, {"from", "/tasks/today"}, {"to", "/tasks/:id"}};
        break;
    }
    return crumb;
}

// Puts the long URL in four places: the exception text, the transaction name, the trace
// description and the trace data.
CrashEvent eventWithBreadcrumbs()
{
    api::ApiRequestError::Fields fields;
    fields.statusCode = 500;
    fields.message = QStringLiteral("Server error");
    CrashEvent event;
    // The API error sits inside a mechanism wrapper, so code that wants its status code has to
    // unwrap one level first.
    event.throwable = std::make_exception_ptr(
        ThrowableMechanism(QStringLiteral("uncaught"),
                           std::make_exception_ptr(api::ApiRequestError(std::move(fields)))));
    event.exception = ExceptionRecord{QStringLiteral("api::ApiRequestError"),
                                      QStringLiteral("failed on ") + longUrl(),
                                      QStringLiteral("uncaught"), false, {}};
    event.transaction = QStringLiteral("get ") + longUrl();
    event.trace = TraceContext{QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("http.client"),
                               QStringLiteral("GET ") + longUrl(),
                               Json{{"url", longUrl().toStdString()}}};
    for (int i = 0; i < 100; ++i)
        event.breadcrumbs.push_back(breadcrumb(i));
    return event;
}

// Here the URLs are only in the five spans, twice in each: after the method in the description and
// as a data value. The trace has no description and an empty data object.
CrashTransaction transaction()
{
    CrashTransaction t;
    t.transaction = QStringLiteral("/tasks/:id");
    t.trace = TraceContext{QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("navigation"),
                           std::nullopt, Json::object()};
    for (int i = 0; i < 5; ++i) {
        CrashSpan span;
        span.operation = QStringLiteral("http.client");
        span.description = QStringLiteral("GET ") + longUrl();
        span.data = Json{{"http.url", longUrl().toStdString()}, {"http.query", "x"}};
        t.spans.push_back(span);
    }
    return t;
}

// Each attribute is an object with a type and a value, so the URL lies one level deeper than in a
// CrashSpan's data.
StreamedSpan streamedSpan()
{
    StreamedSpan span;
    span.name = QStringLiteral("PATCH ") + longUrl();
    span.attributes = Json{{"url.full", Json{{"type", "string"}, {"value", longUrl().toStdString()}}},
                           {"url.query", Json{{"type", "string"}, {"value", "x"}}}};
    return span;
}

// What the reporter does for one event: each breadcrumb as it arrives, the event with them,
// and beside it a transaction and a streamed span.
void throughAllHooks(const std::vector<Breadcrumb> &crumbs, const CrashEvent &event,
                     const CrashTransaction &trans, const StreamedSpan &span)
{
    // One default hint serves all the calls. The inputs are const, so every round starts from the
    // same unscrubbed data.
    const CrashHint hint;
    for (const Breadcrumb &crumb : crumbs)
        benchmark::DoNotOptimize(scrubBreadcrumbHook(crumb, hint));
    benchmark::DoNotOptimize(filterAndScrubEvent(event, hint));
    benchmark::DoNotOptimize(scrubTransaction(trans, hint));
    benchmark::DoNotOptimize(scrubCrashEvent(span, hint));
}

void BM_ScrubUrl(benchmark::State &state)
{
    const QString url = longUrl();
    for (auto _ : state)
        benchmark::DoNotOptimize(scrubUrl(url));
}
BENCHMARK(BM_ScrubUrl)->Unit(benchmark::kNanosecond);

// One iteration makes 103 hook calls: 100 breadcrumbs, then the event, the transaction and the
// span. The fixtures are built before the loop and are not timed.
void BM_EventThroughAllHooks(benchmark::State &state)
{
    const CrashEvent event = eventWithBreadcrumbs();
    const CrashTransaction trans = transaction();
    const StreamedSpan span = streamedSpan();
    for (auto _ : state)
        throughAllHooks(event.breadcrumbs, event, trans, span);
}
BENCHMARK(BM_EventThroughAllHooks)->Unit(benchmark::kMicrosecond);

// Returns the 99th percentile in microseconds, not the maximum. With 1000 rounds it reads index
// 990 of the sorted times, leaving the nine slowest above it. rounds must be at least 1, since an
// empty list has no element to read.
double worstMicros(const std::function<void()> &work, int rounds)
{
    work(); // warm-up
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // The elapsed time is read before push_back stores it, so growth of the vector is not in
        // the sample.
        times.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    std::sort(times.begin(), times.end());
    // The 99th percentile: a single scheduler hiccup is not the code's.
    return times[std::size_t(double(times.size()) * 0.99)];
}

void printFigures()
{
    const QString url = longUrl();
    // A single call is short beside the cost of reading the timer, so each sample times 100 calls
    // and the result is divided by 100: a round of 120 µs gives 1.2 µs per call. A slow single
    // call is therefore averaged over its round.
    const double url100 = worstMicros(
        [&] {
            for (int i = 0; i < 100; ++i)
                benchmark::DoNotOptimize(scrubUrl(url));
        },
        1000) / 100;
    const CrashEvent event = eventWithBreadcrumbs();
    const CrashTransaction trans = transaction();
    const StreamedSpan span = streamedSpan();
    // One full pass is long enough to time by itself, so this figure is not divided.
    const double hooks = worstMicros([&] { throughAllHooks(event.breadcrumbs, event, trans, span); }, 1000);
    std::printf("scrubUrl of a %d-character URL with two UUIDs: %.3f µs (p99 of 100-call rounds, "
                "target < 1.5 µs): %s\n",
                int(url.size()), url100, url100 < 1.5 ? "met" : "NOT met");
    std::printf("event with 100 breadcrumbs through all hooks: %.1f µs (p99, target < 200 µs): %s\n",
                hooks, hooks < 200 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argc and argv, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // These figures do not go through the benchmark library, so they are printed whatever
    // benchmark filter is given. A missed target shows only in the text; the exit code stays 0.
    printFigures();
    benchmark::Shutdown();
    return 0;
}
