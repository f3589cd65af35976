// The knowledge graph's data over a seeded workspace of 5,000 items with about 10,000 edges, on a
// real varnoset-server. Targets on the development machine: GET "/graph/edges" answered under
// 150 ms; its reply read strictly and assembled under 25 ms; the nearby items view and the
// grouped view of it under 3 ms each; one search keystroke under 1 ms. Prints median and worst,
// the first run among them.
#include "app/features/graph/state/graph_assembly.h"
#include "app/features/graph/state/graph_views.h"
#include "app/models/link.h"
#include "app/models/record_text.h"
#include "bench/local_server.h"
#include "bench/timings.h"
#include "toolkit/memory/allocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
using bench_timings::CpuTimer;
using bench_timings::printMedianAndWorst;

constexpr int kRuns = 15;

template<typename Fn>
std::vector<double> timed(Fn &&fn)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        CpuTimer timer;
        timer.start();
        fn();
        ms.push_back(timer.ms());
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers(); // as the application's main does
    QCoreApplication app(argc, argv);
    bench::LocalServer server;
    if (!server.start({{QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("1000")},
                       {QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1")}})) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120);
    const auto registered = client.Post(
        "/auth/register",
        Json{{"email", "graph@example.com"}, {"password", "correct horse 1"}, {"display_name", "Graph"}}.dump(),
        "application/json");
    if (!registered || registered->status != 201) {
        std::fprintf(stderr, "sign-up failed\n");
        return 1;
    }
    const Json session = Json::parse(registered->body);
    const httplib::Headers auth = {{"Authorization", "Bearer " + session["access_token"].get<std::string>()}};

    // 20 areas, 180 projects, 3,500 tasks, 100 series (of three occurrences), 1,200 notes: 5,000
    // items, with about 3,500 filings and 6,500 manual links.
    QElapsedTimer seeding;
    seeding.start();
    const auto seeded = client.Post("/_test/graph/seed", auth,
                                    Json{{"seed", 42}, {"areas", 20}, {"projects", 180}, {"tasks", 3500}, {"series", 100},
                                         {"notes", 1200}, {"links", 6500}}
                                        .dump(),
                                    "application/json");
    if (!seeded || seeded->status != 201) {
        std::fprintf(stderr, "seeding failed: %s\n", seeded ? seeded->body.c_str() : "no reply");
        return 1;
    }
    std::printf("seeded in %lld ms\n", static_cast<long long>(seeding.elapsed()));

    std::string body;
    std::vector<double> answered;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto reply = client.Get("/graph/edges", auth);
        answered.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!reply || reply->status != 200) {
            std::fprintf(stderr, "GET /graph/edges failed\n");
            return 1;
        }
        body = reply->body;
    }
    printMedianAndWorst("GET /graph/edges (5,000 items, wall time)", answered, 150);

    // Read and assembled; the graph and the reply it came from go after the clock stops.
    graph::GraphData graph;
    std::vector<double> assembled;
    std::vector<double> readMs;
    std::vector<double> assembleMs;
    std::vector<double> releaseMs;
    for (int i = 0; i < kRuns; ++i) {
        CpuTimer timer;
        timer.start();
        auto reply = std::make_unique<models::WorkspaceGraph>(models::decode<models::WorkspaceGraph>(std::string_view(body)));
        readMs.push_back(timer.ms());
        graph::GraphData next = graph::assembleGraphData(*reply);
        assembled.push_back(timer.ms());
        assembleMs.push_back(assembled.back() - readMs.back());
        timer.start();
        graph = next;
        reply.reset();
        releaseMs.push_back(timer.ms());
    }
    const auto median = [](std::vector<double> ms) {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    };
    std::printf("  of it: reading %.2f ms, assembling %.2f ms; letting the last graph and its reply go %.2f ms "
                "(medians)\n",
                median(readMs), median(assembleMs), median(releaseMs));
    std::printf("graph: %zu nodes, %zu edges, %lld in all, %zu KB of reply\n", graph.nodes().size(),
                graph.edges().size(), static_cast<long long>(graph.total()), body.size() / 1024);
    printMedianAndWorst("reply read strictly and assembled", assembled, 25);

    // The most connected item as the anchor: the widest nearby view.
    const graph::GraphNode &hub = graph.nodes().back();
    const QSet<QString> kinds = {"task", "note", "person", "organization", "project", "area", "goal", "habit"};
    graph::GraphData nearby;
    const std::vector<double> filtered = timed(
        [&] { nearby = graph::filterGraphForView(graph, models::GraphDensity::nearby, kinds, hub.key(), true, false); });
    std::printf("nearby view of %s (degree %d): %zu nodes, %zu edges\n", qPrintable(hub.key()), hub.degree,
                nearby.nodes().size(), nearby.edges().size());
    printMedianAndWorst("nearby items view", filtered, 3);

    graph::GraphData grouped;
    const std::vector<double> grouping = timed([&] { grouped = graph::groupByProjectAndArea(graph, false); });
    std::printf("grouped view: %zu groups, %zu group edges\n", grouped.nodes().size(), grouped.edges().size());
    printMedianAndWorst("grouped view", grouping, 3);

    // The titles are read once per graph; each keystroke searches them.
    CpuTimer indexing;
    indexing.start();
    const graph::GraphSearchTitles titles = graph::graphSearchTitles(graph);
    std::printf("search titles of the graph made in %.2f ms\n", indexing.ms());
    QStringList found;
    const std::vector<double> searched = timed([&] { found = graph::graphSearchResults(titles, QStringLiteral("task 12")); });
    std::printf("search \"task 12\": %lld matches\n", static_cast<long long>(found.size()));
    printMedianAndWorst("search keystroke", searched, 1);
    return 0;
}
