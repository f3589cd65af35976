// The server's search index in process, over a temporary data folder: 50,000 items for each of
// two users (generated task titles and note texts, a tenth of them not in Latin script), then
// 200 fixed queries of 1 to 12 characters (prefixes, typos, Han bigrams) through the keyword,
// hybrid and mention replies. Targets on the development machine: each search's median under
// 2 ms and p95 under 5 ms, indexing one changed item under 0.5 ms, rebuilding 100,000 items
// under 10 s.
#include "bench/bench_words.h"
#include "server/search/search_engine.h"
#include "server/search/search_indexer.h"
#include "server/store/database.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using server::Database;
using server::Statement;

// Even item numbers become tasks and odd ones notes, so each user gets 25,000 of each and the
// rebuild covers 100,000 items.
constexpr int kItemsPerUser = 50'000;
// The first 24 characters of each id, up to and including the fourth dash, prefix that user's item
// ids. They differ in the second group, so the two users' items never share an id.
const char *const kUsers[] = {"0f5c3a1e-1111-4000-8000-00000000000a", "0f5c3a1e-2222-4000-8000-00000000000b"};

using bench::kLatinWords;
using bench::words;

// 200 queries: prefixes of 1 to 12 characters, misspellings, multi-word, Han bigrams, other
// scripts.
std::vector<std::string> fixedQueries()
{
    std::vector<std::string> queries;
    // A fixed seed gives all three search benchmarks the same queries, so their figures can be
    // compared.
    std::mt19937 random(7);
    for (int i = 0; queries.size() < 120; ++i) {
        const std::string &word = kLatinWords[std::size_t(i) % kLatinWords.size()];
        // The length cycles from 1 to the word's size, capped at 12. For i = 5 and a four-letter
        // word it is 1 + 5 % 4 = 2. An empty word would make the divisor zero, so the word list
        // must hold none.
        const std::size_t length = 1 + std::size_t(i) % std::min<std::size_t>(12, word.size());
        queries.push_back(word.substr(0, length));
    }
    for (int i = 0; queries.size() < 160; ++i) {
        std::string word = kLatinWords[random() % kLatinWords.size()];
        // One position gets a random letter. It can be the letter already there, so a few of these
        // queries may still be spelled correctly.
        word[random() % word.size()] = char('a' + random() % 26);
        queries.push_back(word);
    }
    for (int i = 0; queries.size() < 180; ++i)
        queries.push_back(kLatinWords[random() % kLatinWords.size()] + " " + kLatinWords[random() % kLatinWords.size()].substr(0, 3));
    // Exactly twenty entries, which bring the 180 above to the 200 the header promises.
    const std::vector<std::string> other = {"議室", "会議", "予算", "報告", "встр", "бюдж", "σύσκ",
                                            "ประชุม", "회의", "cafe", "елка", "打ち", "отчет",
                                            "προϋ", "งบ", "예산", "会", "ё", "е", "книга"};
    for (const std::string &query : other)
        queries.push_back(query);
    return queries;
}

// Both users' data and the index built over it, made in the constructor and kept for the whole
// process.
struct Fixture final {
    // Declared before the database so that it is destroyed after it: the folder is removed only
    // once the Database object is gone.
    QTemporaryDir dir;
    std::unique_ptr<Database> database;
    double rebuildSeconds = 0;
    // Ids of the first user's tasks only, the rows BM_IndexOneChangedItem updates under that same
    // user.
    std::vector<std::string> taskIds;

    Fixture()
    {
        database = std::make_unique<Database>(dir.filePath(QStringLiteral("varnoset.db")));
        std::mt19937 random(42);
        // All rows go in under one transaction, so the setup doesn't pay for a commit per row. The
        // indexer isn't called here; the rebuild below reads what was inserted.
        database->transaction([&] {
            for (const char *user : kUsers) {
                Statement insert(*database, "INSERT INTO users (id, email, display_name, created_at, "
                                            "updated_at) VALUES (?, ?, 'Bench', 1, 1)");
                insert.bind(1, user).bind(2, std::string(user) + "@example.com").run();
                for (int i = 0; i < kItemsPerUser; ++i) {
                    // False for 0, 10, 20 and so on. Those numbers are all even, so the non-Latin
                    // texts all land in tasks: 5,000 per user, one task in five.
                    const bool latin = i % 10 != 0;
                    // The number runs from 100000 to 149999, always six digits, so every id is 30
                    // characters long.
                    const std::string id = std::string(user).substr(0, 24) + std::to_string(100000 + i);
                    if (i % 2 == 0) {
                        Statement task(*database,
                                       "INSERT INTO tasks (user_id, id, title, description, created_at, "
                                       "updated_at, completed_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
                        // Titles have 2 to 5 words. Every second task has a description, and one
                        // task in seven (i = 0, 14, 28...) has a completion time.
                        task.bind(1, user).bind(2, id).bind(3, words(random, 2 + int(random() % 4), latin))
                            .bind(4, i % 4 == 0 ? words(random, 8, latin) : std::string())
                            .bind(5, i).bind(6, i)
                            .bind(7, i % 7 == 0 ? std::optional<std::int64_t>(i) : std::nullopt)
                            .run();
                        // Compares pointers, not text. That works because the loop variable is
                        // copied from this very array.
                        if (user == kUsers[0])
                            taskIds.push_back(id);
                    } else {
                        Statement note(*database,
                                       "INSERT INTO notes (user_id, id, title, content, created_at, "
                                       "updated_at) VALUES (?, ?, ?, ?, ?, ?)");
                        note.bind(1, user).bind(2, id).bind(3, words(random, 3, latin))
                            .bind(4, words(random, 10 + int(random() % 30), latin)).bind(5, i).bind(6, i)
                            .run();
                    }
                }
            }
        });
        // Started after the inserts, so the figure covers the rebuild alone.
        QElapsedTimer timer;
        timer.start();
        const std::int64_t count = server::searchIndexer().rebuild(*database);
        rebuildSeconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("rebuilt %lld items in %.2f s (target < 10 s): %s\n", static_cast<long long>(count),
                    rebuildSeconds, rebuildSeconds < 10 ? "met" : "NOT met");
    }
};

// Built on the first call and shared by every benchmark, so changes one of them makes to the rows
// stay for those that run later.
Fixture &fixture()
{
    static Fixture made;
    return made;
}

enum class Route { keyword, hybrid, mentions };

// Each iteration sends all 200 queries, so the library's own time is per 200. The per-query
// figures come from the samples collected here: three iterations give 600.
void runQueries(benchmark::State &state, Route route)
{
    // Fetched before the timed loop, so a first call that has to build the data isn't counted as
    // search time.
    Fixture &f = fixture();
    const std::vector<std::string> queries = fixedQueries();
    server::SearchScope scope;
    scope.userId = kUsers[0];
    scope.limit = route == Route::mentions ? 8 : 20;
    scope.includeDone = route != Route::mentions;
    std::vector<double> ms;
    std::vector<std::pair<double, std::string>> slowest;
    std::size_t degraded = 0;
    for (auto _ : state) {
        for (const std::string &query : queries) {
            const auto started = std::chrono::steady_clock::now();
            const server::Json reply = f.database->transaction([&] {
                switch (route) {
                case Route::keyword: return server::keywordReply(*f.database, scope, query);
                case Route::hybrid: return server::hybridReply(*f.database, scope, query, false);
                case Route::mentions: return server::mentionReply(*f.database, scope, query);
                }
                // Reached only for a value outside the enum. It has the same type as the other
                // returns, as the lambda's deduced return type requires.
                return server::Json();
            });
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            slowest.emplace_back(ms.back(), query);
            // A reply without the key counts as not degraded. The sum is reported for the hybrid
            // route alone.
            degraded += reply.value("degraded", false) ? 1 : 0;
            benchmark::DoNotOptimize(reply);
        }
    }
    std::sort(ms.begin(), ms.end());
    // Sorting through reverse iterators puts the largest time first. A query can be listed more
    // than once, since each iteration adds its own sample.
    std::sort(slowest.rbegin(), slowest.rend());
    std::printf("slowest:");
    for (std::size_t i = 0; i < 6 && i < slowest.size(); ++i)
        std::printf(" \"%s\" %.1f ms", slowest[i].second.c_str(), slowest[i].first);
    std::printf("\n");
    const double median = ms[ms.size() / 2];
    // With 600 samples this is index 570, and the median above is index 300.
    const double p95 = ms[ms.size() * 95 / 100];
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["max_ms"] = ms.back();
    if (route == Route::hybrid)
        state.counters["degraded_share"] = double(degraded) / double(ms.size());
    state.SetLabel(median < 2 && p95 < 5 ? "targets met" : "targets NOT met");
}

void BM_KeywordSearch(benchmark::State &state) { runQueries(state, Route::keyword); }
void BM_HybridSearch(benchmark::State &state) { runQueries(state, Route::hybrid); }
void BM_MentionSearch(benchmark::State &state) { runQueries(state, Route::mentions); }

// One changed item: the row, the index upkeep and the commit of a write.
void BM_IndexOneChangedItem(benchmark::State &state)
{
    Fixture &f = fixture();
    std::size_t next = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        // Walks the ids in insertion order and wraps at the end. The registered 2,000 iterations
        // stay within the 25,000 ids, so each update meets a different task.
        const std::string &id = f.taskIds[next++ % f.taskIds.size()];
        const auto started = std::chrono::steady_clock::now();
        f.database->transaction([&] {
            Statement update(*f.database, "UPDATE tasks SET title = title || ' x', updated_at = updated_at + 1 "
                                          "WHERE user_id = ? AND id = ?");
            update.bind(1, kUsers[0]).bind(2, id).run();
            // Called inside the same transaction as the update, so the row and its index entry are
            // committed together and the sample includes both.
            server::searchIndexer().changed(*f.database, kUsers[0], "tasks", id);
        });
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.SetLabel(ms[ms.size() / 2] < 0.5 ? "target met" : "target NOT met");
}

// Reports the time the fixture measured while it was built and rebuilds nothing itself. Read the
// "seconds" counter: the library's own time also includes the inserts if this is the first use of
// the fixture.
void BM_Rebuild(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().rebuildSeconds);
    state.counters["seconds"] = fixture().rebuildSeconds;
    state.SetLabel(fixture().rebuildSeconds < 10 ? "target met" : "target NOT met");
}

// Benchmarks run in the order registered here. The one that changes titles comes last, so the
// searches before it see the data as generated.
BENCHMARK(BM_Rebuild)->Iterations(1);
BENCHMARK(BM_KeywordSearch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HybridSearch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MentionSearch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOneChangedItem)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
