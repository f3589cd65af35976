// The assistant's reply stream. A 200 KB reply in 40,000 deltas, as 16 KB network chunks: framed
// by the shared event stream framing, read into events and folded by the stream notifier, one
// event-loop turn per chunk (target < 60 ms, the first run included). And the local responder
// over an account of 5,000 tasks asked to summarise a 20 KB note: the time to its first event
// and to the first word of the summary (target < 20 ms), planning, the tool call and the summary
// included.

#include "bench/timings.h"

#include "app/core/sync/sse_parser.h"
#include "app/features/assistant/state/chat_repository.h"
#include "app/features/assistant/state/chat_stream.h"
#include "server/chat/chat_records.h"
#include "server/chat/chat_runner.h"
#include "server/server_context.h"
#include "server/store/database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

namespace ts = toolkit::state;
using assistant::ChatStreamEvent;
using toolkit::json::Json;

constexpr int kDeltas = 40000;
constexpr qsizetype kChunk = 16 * 1024;

// Each frame is 50 bytes and carries 5 characters, four digits and a space, so 40,000 of them make
// 2,000,000 bytes and a reply of 200,000 characters. Cut at 16,384 bytes that is 123 chunks, the
// last of 1,152 bytes.
QList<QByteArray> replyChunks()
{
    QByteArray stream;
    stream.reserve(kDeltas * 56);
    // Adding 10000 keeps the number at five digits, so its last four include the leading zeros:
    // delta 7 gives 10007 and then 0007.
    for (int i = 0; i < kDeltas; ++i)
        stream += "data: {\"type\":\"content_delta\",\"content\":\"" + QByteArray::number(10000 + i % 90000).right(4)
                  + " \"}\n\n";
    QList<QByteArray> chunks;
    // The cuts ignore frame borders: the first falls 34 bytes into frame 328, so the parser has to
    // carry an unfinished frame from one feed to the next.
    for (qsizetype at = 0; at < stream.size(); at += kChunk)
        chunks.push_back(stream.mid(at, kChunk));
    return chunks;
}

struct Folded {
    double ms = 0;
    qsizetype length = 0;
    int stateChanges = 0;
};

// Uses a new container and parser for each call, so no reply or half frame is left from an earlier
// one. The clock starts after the container and listener are set up, so ms covers framing,
// reading, folding and the event-loop turns.
Folded foldReply(const QList<QByteArray> &chunks)
{
    ts::Container container;
    auto &stream = container.notifier(assistant::chatStreamProvider);
    int changes = 0;
    // Kept in a named variable so that the subscription lasts through the fold. The listener
    // writes to changes by reference, which is declared earlier and so outlives it.
    const ts::Subscription counting = container.listen(
        assistant::chatStreamProvider, [&changes](const assistant::ChatStreamState *, const assistant::ChatStreamState &) {
            ++changes;
        });
    const QString session = QStringLiteral("bench");
    bench_timings::CpuTimer timer;
    timer.start();
    core::sync::SseParser parser;
    for (const QByteArray &chunk : chunks) {
        for (const QString &data : parser.feed(chunk))
            if (std::optional<ChatStreamEvent> event = assistant::chatEventFromData(data))
                (void)stream.handleEvent(*event, session);
        // The end of the turn: its pieces become one state change.
        QCoreApplication::processEvents();
    }
    Folded folded;
    folded.ms = timer.ms();
    folded.length = stream.state().content.size();
    folded.stateChanges = changes;
    return folded;
}

// The library times the whole call, container set-up and teardown included, so its figure is not
// quite the ms that foldReply reports. The chunks are made once, outside the loop.
void BM_FoldReply(benchmark::State &state)
{
    const QList<QByteArray> chunks = replyChunks();
    for (auto _ : state)
        benchmark::DoNotOptimize(foldReply(chunks).length);
}
BENCHMARK(BM_FoldReply)->Unit(benchmark::kMillisecond)->Iterations(5);

void printFold()
{
    const QList<QByteArray> chunks = replyChunks();
    qsizetype bytes = 0;
    for (const QByteArray &chunk : chunks)
        bytes += chunk.size();
    std::vector<double> ms;
    Folded last;
    for (int run = 0; run < 10; ++run) {
        last = foldReply(chunks);
        ms.push_back(last.ms);
        if (run == 0)
            std::printf("first fold: %.2f ms\n", last.ms);
    }
    // A length below 200,000 here means that deltas were lost on the way, and the times then stand
    // for less work.
    std::printf("reply of %lld characters from %lld bytes in %lld chunks, %d state changes\n",
                static_cast<long long>(last.length), static_cast<long long>(bytes),
                static_cast<long long>(chunks.size()), last.stateChanges);
    bench_timings::printMedianAndWorst("200 KB reply in 40,000 deltas framed, parsed and folded", ms, 60);
}

// ---- the responder -----------------------------------------------------------------------------

struct Account final {
    // Members are destroyed in reverse order, so the context with its database goes before the
    // folder that holds its files.
    QTemporaryDir dir;
    std::unique_ptr<server::ServerContext> context;
    std::string userId = "00000000-0000-4000-8000-00000000b001";
    std::string sessionId;

    Account()
    {
        server::ServerOptions options;
        options.dataDir = dir.path();
        options.chatTokenMs = 0;
        context = std::make_unique<server::ServerContext>(options);
        server::Database &database = context->database;
        // One transaction for the whole account: user, tasks, note and session are committed
        // together or not at all. The user goes first, as the rows after it carry its id.
        database.transaction([&] {
            server::Statement user(database, "INSERT INTO users (id, email, display_name, created_at, updated_at) "
                                             "VALUES (?, 'bench@example.com', 'Bench', 1, 1)");
            user.bind(1, userId).run();
            for (int i = 0; i < 5000; ++i) {
                server::Statement task(database, "INSERT INTO tasks (user_id, id, title, due_date, created_at, "
                                                 "updated_at) VALUES (?, ?, ?, ?, ?, ?)");
                task.bind(1, userId).bind(2, "task-" + std::to_string(i))
                    .bind(3, "Task " + std::to_string(i) + " about the quarterly planning of area " + std::to_string(i % 40))
                    .bind(4, std::int64_t(1767225600000) + std::int64_t(i % 30) * 86400000).bind(5, i).bind(6, i).run();
            }
            std::string content;
            const char *sentences[] = {"The harbour project needs a new budget before the spring. ",
                                       "Ada will call the suppliers about the timber prices. ",
                                       "We agreed that the budget review happens every Monday. ",
                                       "Lisbon is still the best place for the team offsite. ",
                                       "The suppliers want the timber order confirmed in writing.\n"};
            // Whole sentences are added until the text has reached 20,480 bytes, so it ends less
            // than one sentence above that. Every fifth one closes with a line break.
            for (int i = 0; content.size() < 20 * 1024; ++i)
                content += sentences[i % 5];
            // The prompt in summarise() names this title in lower case, so the title and the
            // prompt have to change together.
            server::Statement note(database, "INSERT INTO notes (user_id, id, title, content, created_at, updated_at) "
                                             "VALUES (?, 'note-harbour', 'Harbour project', ?, 1, 1)");
            note.bind(1, userId).bind(2, content).run();
            sessionId = server::createChatSession(database, userId, std::nullopt, 1).id;
        });
    }
};

// A negative time means that no such event has come yet. The callback in summarise() relies on
// this to record the first one and leave later ones alone.
struct Timed final {
    double firstEventMs = -1;
    double firstWordMs = -1;
    double wholeMs = 0;
};

// Stores the user's message before the clock starts, so that insert is not timed. Runs on one
// account share a session, which gains at least this message with each run.
Timed summarise(Account &account)
{
    const std::string content = "Summarise the note harbour project";
    const std::string messageId = account.context->database.transaction([&] {
        return server::insertChatMessage(account.context->database, account.userId, account.sessionId,
                                         {"user", content}, server::nowMilliseconds());
    });
    Timed timed;
    QElapsedTimer clock;
    clock.start();
    const auto elapsed = [&] { return double(clock.nsecsElapsed()) / 1e6; };
    // The callback refers to locals of this function, so it may be called only until
    // replyToMessage returns. The first event can be of any type; the first word is the first
    // content_delta, and one event can set both.
    const server::ReplyEnvironment reply{*account.context, account.userId, account.sessionId, [&](const Json &event) {
                                             if (timed.firstEventMs < 0)
                                                 timed.firstEventMs = elapsed();
                                             if (timed.firstWordMs < 0 && event.value("type", std::string()) == "content_delta")
                                                 timed.firstWordMs = elapsed();
                                             return true;
                                         }};
    server::replyToMessage(reply, messageId, content, {});
    timed.wholeMs = elapsed();
    return timed;
}

void BM_SummaryFirstWord(benchmark::State &state)
{
    // Static, because the library may call this function more than once and the 5,000 inserts
    // would then be repeated.
    static Account account;
    for (auto _ : state)
        benchmark::DoNotOptimize(summarise(account).firstWordMs);
}
BENCHMARK(BM_SummaryFirstWord)->Unit(benchmark::kMillisecond)->Iterations(10);

void printSummary()
{
    // A separate account from the library benchmark's, so the first run here meets a session
    // without earlier messages.
    Account account;
    std::vector<double> firstEvents;
    std::vector<double> firstWords;
    for (int run = 0; run < 10; ++run) {
        const Timed timed = summarise(account);
        if (run == 0)
            std::printf("first summary: first event %.2f ms, first word %.2f ms, whole reply %.2f ms\n",
                        timed.firstEventMs, timed.firstWordMs, timed.wholeMs);
        firstEvents.push_back(timed.firstEventMs);
        firstWords.push_back(timed.firstWordMs);
    }
    bench_timings::printMedianAndWorst("note summary's first event (20 KB note, 5,000 tasks)", firstEvents, 20);
    bench_timings::printMedianAndWorst("note summary's first word (20 KB note, 5,000 tasks)", firstWords, 20);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // These two go before the library's benchmarks, so the runs printed as first are the first of
    // their kind in the process.
    printFold();
    printSummary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
