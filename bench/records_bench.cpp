// Decoding and encoding a reply of 10,000 tasks with every field set, in MB/s of JSON text.
// Printed side by side: decodeTasks (the entry callers use: the on-demand reader),
// decodeTasksForCache (a list fetch's read: the records and the cache's collection text), the tree
// reader's decode, the bare tree parse and the on-demand reader's own parse of the same text.
// Target: at least 300 MB/s for decodeTasks; encodeTasks no slower than before (about 100 MB/s).
#include "app/models/record_text.h"
#include "app/models/task.h"

#include <benchmark/benchmark.h>

using namespace models;

namespace {

Task fullTask(int i)
{
    Task t;
    t.id = QStringLiteral("0b7e6a52-8f4e-4a8e-9c61-%1").arg(i, 12, 10, QLatin1Char('0'));
    t.title = QStringLiteral("Write the quarterly report, part %1").arg(i);
    t.description = QStringLiteral("Numbers from finance, the three charts, and a summary.");
    t.descriptionDelta = QStringLiteral(R"([{"insert":"Numbers from finance\n"}])");
    t.dueDate = Timestamp::utc(2026, 3, 14, 9, 30);
    t.hasDueTime = true;
    t.durationMinutes = 45;
    t.startDate = Timestamp::utc(2026, 3, 10);
    t.priority = TaskPriority::high;
    t.areaId = QStringLiteral("3d1f0c3e-1111-4e2a-9a55-0000000000a1");
    t.projectId = QStringLiteral("3d1f0c3e-2222-4e2a-9a55-0000000000b2");
    t.sectionId = QStringLiteral("3d1f0c3e-3333-4e2a-9a55-0000000000c3");
    t.sortOrder = i;
    t.createdAt = Timestamp::utc(2026, 1, 2, 10, 0, 0, 123, 456);
    t.updatedAt = Timestamp::utc(2026, 1, 3, 11, 0, 0, 654, 321);
    t.completedAt = Timestamp::utc(2026, 1, 4, 12);
    t.reminderOffsets = {0, 15, 60};
    t.isRecurring = true;
    t.recurrenceFrequency = RecurrenceFrequency::weekly;
    t.recurrenceInterval = 2;
    t.recurrenceScheduleType = RecurrenceScheduleType::fixed;
    t.recurrenceWeekdays = QList<qint64>{0, 2, 4};
    t.recurrenceMonthDay = 14;
    t.recurrenceMonthWeek = -1;
    t.recurrenceEndDate = Timestamp::utc(2026, 12, 31);
    t.recurrenceEndCount = 20;
    t.recurrenceCompletedCount = 3;
    t.recurrenceSkippedCount = 1;
    t.originalDueDate = Timestamp::utc(2026, 3, 7);
    t.recurringParentId = QStringLiteral("3d1f0c3e-4444-4e2a-9a55-0000000000d4");
    t.deadline = Timestamp::utc(2026, 3, 20);
    t.parentId = QStringLiteral("3d1f0c3e-5555-4e2a-9a55-0000000000e5");
    t.goalId = QStringLiteral("3d1f0c3e-6666-4e2a-9a55-0000000000f6");
    t.version = 7;
    return t;
}

const QList<Task> &tasks()
{
    static const QList<Task> list = [] {
        QList<Task> l;
        for (int i = 0; i < 10000; ++i)
            l.push_back(fullTask(i));
        return l;
    }();
    return list;
}

std::string replyText()
{
    Json reply = Json::object();
    Json array = Json::array();
    for (const Task &t : tasks())
        array.push_back(toJson(t));
    reply["tasks"] = std::move(array);
    return reply.dump();
}

void decodeTasks(benchmark::State &state)
{
    const std::string text = replyText();
    for (auto _ : state) {
        QList<Task> decoded = decodeList<Task>(text, "tasks");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
    state.counters["reply_MB"] = double(text.size()) / 1e6;
}
BENCHMARK(decodeTasks)->Unit(benchmark::kMillisecond);

// What a list fetch does with the reply: its records, and the collection text the cache keeps,
// read in one pass.
void decodeTasksForCache(benchmark::State &state)
{
    const std::string text = replyText();
    for (auto _ : state) {
        auto read = readers::onDemandListCollection<Task>(text, "tasks");
        if (!read)
            state.SkipWithError("the reply did not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(decodeTasksForCache)->Unit(benchmark::kMillisecond);

// The tree reader alone: the ordered tree parsed, then each row read through fromJson.
void decodeTasksTree(benchmark::State &state)
{
    const std::string text = replyText();
    for (auto _ : state) {
        QList<Task> decoded = readers::treeList<Task>(text, "tasks");
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(decodeTasksTree)->Unit(benchmark::kMillisecond);

// The bare ordered tree parse, nothing read from it.
void parseOnly(benchmark::State &state)
{
    const std::string text = replyText();
    for (auto _ : state) {
        const Json reply = Json::parse(text);
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);

// simdjson's on-demand parse of the same text, every value visited and nothing kept.
void parseOnlyOnDemand(benchmark::State &state)
{
    const std::string text = replyText();
    for (auto _ : state) {
        bool ok = readers::parseOnly(text);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(parseOnlyOnDemand)->Unit(benchmark::kMillisecond);

void encodeTasks(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        Json array = Json::array();
        for (const Task &t : tasks())
            array.push_back(toJson(t));
        const std::string text = array.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(encodeTasks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
