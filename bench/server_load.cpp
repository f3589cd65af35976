// Drives a varnoset-server of its own (a child process on a free loopback port with a temporary
// data folder) from this process, as a person's clients would:
// - GET /tasks/{id} and POST /tasks over 200 tasks: requests per second and the 99th-percentile
//   latency (targets 5,000 reads/s and 1,000 writes/s, p99 under 20 ms);
// - POST /tasks as the account grows: the create rate of the clients at 500, 2,000, 5,000,
//   10,000 and 50,000 existing tasks (target at least 1,000/s at every size, the last within
//   20 % of the first). Between the sizes the server is stopped, the account filled up in its
//   store and the search index rebuilt as a start-up would (target 50,000 under 10 s), then the
//   server started again and signed in to. Two loads: every create the same title, as the
//   figures before it were taken (each names the twenty suggestions a text makes at the most),
//   and titles of the account's own words;
// - GET /search at 50,000 tasks, one query after another (target p95 under 10 ms);
// - at 10,000 tasks, the active list's first page: its bytes and time, as it stands and
//   compressed.
//
//   build/bench/server_load [seconds per scenario, default 3] [client threads, default 8]
#include <QCoreApplication>
#include "bench/bench_words.h"
#include "bench/local_server.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"

#include <QElapsedTimer>
#include <QUrl>
#include <QUuid>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr const char *kEmail = "load@example.com";
constexpr const char *kPassword = "load-test-password";

struct Result {
    std::size_t requests = 0;
    std::size_t failures = 0;
    double seconds = 0;
    double p50ms = 0;
    double p95ms = 0;
    double p99ms = 0;
    [[nodiscard]] double rate() const { return double(requests) / seconds; }
};

std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

double percentile(std::vector<double> &sorted, double share)
{
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * share))];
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
            client.set_read_timeout(30);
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
    std::sort(all.begin(), all.end());
    r.p50ms = percentile(all, 0.5);
    r.p95ms = percentile(all, 0.95);
    r.p99ms = percentile(all, 0.99);
    return r;
}

void print(const char *name, const Result &r)
{
    std::printf("%-28s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms   %zu requests, %zu failed\n", name,
                r.rate(), r.p50ms, r.p99ms, r.requests, r.failures);
}

std::string createBody(const std::string &id, const std::string &title)
{
    return Json{{"id", id}, {"title", title}, {"description", nullptr},
                {"description_delta", nullptr}, {"due_date", nullptr}, {"has_due_time", false},
                {"duration_minutes", nullptr}, {"start_date", nullptr}, {"priority", "medium"},
                {"area_id", nullptr}, {"project_id", nullptr}, {"section_id", nullptr},
                {"reminder_offsets", Json::array()}, {"deadline", nullptr},
                {"parent_id", nullptr}, {"goal_id", nullptr}, {"recurrence", nullptr}}
        .dump();
}

// What a signed-in client holds.
struct Session {
    std::string userId;
    httplib::Headers auth;
};

std::optional<Session> signIn(int port, bool registering)
{
    httplib::Client client("127.0.0.1", port);
    const Json body = registering ? Json{{"email", kEmail}, {"password", kPassword}, {"display_name", "Load"}}
                                  : Json{{"email", kEmail}, {"password", kPassword}};
    auto reply = client.Post(registering ? "/auth/register" : "/auth/login", body.dump(), "application/json");
    if (!reply || reply->status >= 300)
        return std::nullopt;
    const Json answer = Json::parse(reply->body);
    return Session{answer["user"]["id"], {{"Authorization", "Bearer " + answer["access_token"].get<std::string>()}}};
}

// Fills the account up to `tasks` in the stopped server's store, as a long use would have, and
// rebuilds the search index as a start-up after an index change does; returns its seconds.
double fillStore(const QString &dataDir, const std::string &userId, int tasks, std::mt19937 &random)
{
    server::Database database(dataDir + QStringLiteral("/varnoset.db"));
    database.transaction([&] {
        server::Statement count(database, "SELECT COUNT(*) FROM tasks WHERE user_id = ?");
        count.bind(1, userId);
        count.step();
        const std::int64_t existing = count.int64(0);
        count.reset();
        for (std::int64_t i = existing; i < tasks; ++i) {
            server::Statement task(database, "INSERT INTO tasks (user_id, id, title, description, created_at, "
                                             "updated_at, completed_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
            task.bind(1, userId).bind(2, newId()).bind(3, bench::words(random, 2 + int(random() % 4), i % 10 != 0))
                .bind(4, i % 4 == 0 ? bench::words(random, 8) : std::string())
                .bind(5, i).bind(6, i)
                .bind(7, i % 7 == 0 ? std::optional<std::int64_t>(i) : std::nullopt)
                .run();
        }
    });
    QElapsedTimer timer;
    timer.start();
    (void)server::searchIndexer().rebuild(database);
    return double(timer.nsecsElapsed()) / 1e9;
}

// 200 queries: prefixes of 1 to 12 characters, misspellings and two-word ones.
std::vector<std::string> searchQueries()
{
    std::vector<std::string> queries;
    std::mt19937 random(7);
    const std::vector<std::string> &words = bench::kLatinWords;
    for (int i = 0; queries.size() < 120; ++i) {
        const std::string &word = words[std::size_t(i) % words.size()];
        queries.push_back(word.substr(0, 1 + std::size_t(i) % std::min<std::size_t>(12, word.size())));
    }
    while (queries.size() < 170) {
        std::string word = words[random() % words.size()];
        word[random() % word.size()] = char('a' + random() % 26);
        queries.push_back(word);
    }
    while (queries.size() < 200)
        queries.push_back(words[random() % words.size()] + " " + words[random() % words.size()].substr(0, 3));
    return queries;
}

// The active list's first page as the application asks for it, as it stands and compressed as
// each encoding a client may accept: its bytes and the median time of five.
void printFirstPage(const std::string &host, int port, const Session &as)
{
    std::printf("GET /tasks?status=active&limit=10000 at 10,000 tasks:\n");
    for (const char *encoding : {"identity", "gzip", "br"}) {
        httplib::Client client(host, port);
        client.set_read_timeout(60);
        client.set_decompress(false); // the bytes that travel
        httplib::Headers headers = as.auth;
        headers.emplace("Accept-Encoding", encoding);
        std::vector<double> ms;
        std::size_t bytes = 0;
        for (int round = 0; round < 5; ++round) {
            const auto before = Clock::now();
            auto reply = client.Get("/tasks?status=active&limit=10000", headers);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (!reply || reply->status != 200) {
                std::printf("  %-8s failed (%d)\n", encoding, reply ? reply->status : -1);
                return;
            }
            bytes = reply->body.size();
        }
        std::sort(ms.begin(), ms.end());
        std::printf("  %-8s %8.0f KB in %6.1f ms\n", encoding, double(bytes) / 1024.0, percentile(ms, 0.5));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 8;
    const std::string host = "127.0.0.1";

    bench::LocalServer server;
    if (!server.start()) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    std::optional<Session> session = signIn(server.port(), true);
    if (!session) {
        std::fprintf(stderr, "register failed\n");
        return 1;
    }
    std::mt19937 random(42);
    std::vector<std::string> ids;
    {
        httplib::Client setup(host, server.port());
        for (int i = 0; i < 200; ++i) {
            ids.push_back(newId());
            auto created = setup.Post("/tasks", session->auth, createBody(ids.back(), "Load test task"),
                                      "application/json");
            if (!created || created->status >= 300) {
                std::fprintf(stderr, "creating tasks failed (%d)\n", created ? created->status : -1);
                return 1;
            }
        }
    }

    // Every client posts the same title, as the figures before this bench grew did: each create
    // after the first twenty names twenty others, the most suggestions a text makes. The other
    // load posts titles of the account's own words, which name a few titles each.
    std::vector<std::string> titles;
    for (int i = 0; i < 200000; ++i)
        titles.push_back(bench::words(random, 2 + int(random() % 4)));
    std::atomic<std::size_t> nextTitle{0};
    const auto creates = [&](const Session &as, bool sameTitle) {
        return [&, sameTitle](httplib::Client &c, int, std::size_t) {
            httplib::Headers headers = as.auth;
            headers.emplace("Idempotency-Key", QUuid::createUuid().toString(QUuid::Id128).toStdString());
            const std::string &title = sameTitle ? std::string("Load test task") : titles[nextTitle++ % titles.size()];
            auto reply = c.Post("/tasks", headers, createBody(newId(), title), "application/json");
            return reply && reply->status < 300;
        };
    };

    const int port = server.port();
    const Result reads = run(host, port, threads, seconds, [&](httplib::Client &c, int, std::size_t n) {
        auto reply = c.Get(("/tasks/" + ids[n % ids.size()]).c_str(), session->auth);
        return reply && reply->status == 200;
    });
    const Result writes = run(host, port, threads, seconds, creates(*session, true));
    std::printf("varnoset-server, %d client threads, %.1f s each\n", threads, seconds);
    print("GET /tasks/{id}", reads);
    print("POST /tasks", writes);

    std::printf("\nPOST /tasks as the account grows (target >= 1000/s at each size, the last within 20 %% of "
                "the first), the same title / the account's words\n");
    const int sizes[] = {500, 2000, 5000, 10000, 50000};
    std::vector<double> rates[2];
    double rebuildAt50k = 0;
    for (const int size : sizes) {
        server.stop();
        const double rebuild = fillStore(server.dataDir(), session->userId, size, random);
        if (size == 50000)
            rebuildAt50k = rebuild;
        if (!server.start() || !(session = signIn(server.port(), false))) {
            std::fprintf(stderr, "varnoset-server did not start again\n");
            return 1;
        }
        // As a client after signing in: a list first, then the person reads it and starts typing.
        httplib::Client warm(host, server.port());
        (void)warm.Get("/tasks?limit=1", session->auth);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if (size == 10000)
            printFirstPage(host, server.port(), *session);
        for (const bool sameTitle : {true, false}) {
            const Result grown = run(host, server.port(), threads, seconds, creates(*session, sameTitle));
            rates[sameTitle ? 0 : 1].push_back(grown.rate());
            char name[48];
            std::snprintf(name, sizeof name, "at %d tasks, %s", size, sameTitle ? "same" : "words");
            print(name, grown);
        }
    }
    for (int load = 0; load < 2; ++load) {
        const std::vector<double> &r = rates[load];
        const bool fastEnough = std::all_of(r.begin(), r.end(), [](double rate) { return rate >= 1000; });
        const bool flat = r.back() >= 0.8 * r.front();
        std::printf("%s: every size >= 1000/s: %s; 50,000 within 20 %% of 500 (%.0f %%): %s\n",
                    load == 0 ? "same title" : "account's words", fastEnough ? "met" : "NOT met",
                    100.0 * r.back() / r.front(), flat ? "met" : "NOT met");
    }
    std::printf("search index rebuilt over 50,000 tasks in %.2f s (target < 10 s): %s\n", rebuildAt50k,
                rebuildAt50k < 10 ? "met" : "NOT met");

    // One person searching: one query after another, three rounds.
    std::vector<double> ms;
    {
        httplib::Client client(host, server.port());
        client.set_keep_alive(true);
        const std::vector<std::string> queries = searchQueries();
        for (int round = 0; round < 3; ++round)
            for (const std::string &query : queries) {
                const std::string path =
                    "/search?limit=20&q=" + QUrl::toPercentEncoding(QString::fromStdString(query)).toStdString();
                const auto before = Clock::now();
                auto reply = client.Get(path.c_str(), session->auth);
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (!reply || reply->status != 200) {
                    std::fprintf(stderr, "search failed (%d)\n", reply ? reply->status : -1);
                    return 1;
                }
            }
    }
    std::sort(ms.begin(), ms.end());
    const double p95 = percentile(ms, 0.95);
    std::printf("GET /search at 50,000+ tasks: p50 %.2f ms, p95 %.2f ms (target < 10 ms): %s\n",
                percentile(ms, 0.5), p95, p95 < 10 ? "met" : "NOT met");
    return 0;
}
