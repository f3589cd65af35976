// Drives a varnoset-server of its own (a child process on a free loopback port with a temporary
// data folder) from this process: requests per second and the 99th-percentile latency of
// GET /tasks/{id} and POST /tasks. Targets: 5,000 reads/s and 1,000 writes/s, p99 under 20 ms.
//
//   build/bench/server_load [seconds per scenario, default 3] [client threads, default 8]
#include <QCoreApplication>
#include "bench/local_server.h"

#include <QUuid>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

struct Result {
    std::size_t requests = 0;
    std::size_t failures = 0;
    double seconds = 0;
    double p99ms = 0;
};

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

template<typename Request>
Result run(const std::string &host, int port, int threads, double seconds, Request request)
{
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(threads));
    std::atomic<std::size_t> failures{0};
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            httplib::Client client(host, port);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // As the application's client does: one connection reused.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            std::size_t n = 0;
            while (Clock::now() < end) {
                const auto before = Clock::now();
                if (!request(client, t, n++))
                    ++failures;
                latencies[std::size_t(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            }
        });
    for (auto &w : workers)
        w.join();
    Result r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto &l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    r.requests = all.size();
    r.failures = failures;
    if (!all.empty()) {
        std::sort(all.begin(), all.end());
        r.p99ms = all[std::min(all.size() - 1, std::size_t(double(all.size()) * 0.99))];
    }
    return r;
}

void print(const char *name, const Result &r)
{
    std::printf("%-16s %9.0f req/s   p99 %6.2f ms   %zu requests, %zu failed\n", name,
                double(r.requests) / r.seconds, r.p99ms, r.requests, r.failures);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 8;

    bench::LocalServer server;
    if (!server.start()) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    const int port = server.port();
    const std::string host = "127.0.0.1";

    httplib::Client setup(host, port);
    const Json account = {{"email", "load@example.com"}, {"password", "load-test-password"},
                          {"display_name", "Load"}};
    auto registered = setup.Post("/auth/register", account.dump(), "application/json");
    if (!registered || registered->status >= 300) {
        std::fprintf(stderr, "register failed\n");
        return 1;
    }
    const std::string token = Json::parse(registered->body)["access_token"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + token}};

    const auto createBody = [](const std::string &id) {
        return Json{{"id", id}, {"title", "Load test task"}, {"description", nullptr},
                    {"description_delta", nullptr}, {"due_date", nullptr}, {"has_due_time", false},
                    {"duration_minutes", nullptr}, {"start_date", nullptr}, {"priority", "medium"},
                    {"area_id", nullptr}, {"project_id", nullptr}, {"section_id", nullptr},
                    {"reminder_offsets", Json::array()}, {"deadline", nullptr},
                    {"parent_id", nullptr}, {"goal_id", nullptr}, {"recurrence", nullptr}}
            .dump();
    };
    std::vector<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        ids.push_back(newId());
        auto created = setup.Post("/tasks", auth, createBody(ids.back()), "application/json");
        if (!created || created->status >= 300) {
            std::fprintf(stderr, "creating tasks failed (%d)\n", created ? created->status : -1);
            return 1;
        }
    }

    const Result reads = run(host, port, threads, seconds, [&](httplib::Client &c, int, std::size_t n) {
        auto reply = c.Get(("/tasks/" + ids[n % ids.size()]).c_str(), auth);
        return reply && reply->status == 200;
    });
    const Result writes = run(host, port, threads, seconds, [&](httplib::Client &c, int, std::size_t) {
        const std::string id = newId();
        httplib::Headers headers = auth;
        headers.emplace("Idempotency-Key", QUuid::createUuid().toString(QUuid::Id128).toStdString());
        auto reply = c.Post("/tasks", headers, createBody(id), "application/json");
        return reply && reply->status < 300;
    });
    std::printf("varnoset-server on 127.0.0.1:%d, %d client threads, %.1f s each\n", port, threads,
                seconds);
    print("GET /tasks/{id}", reads);
    print("POST /tasks", writes);

    return 0;
}
