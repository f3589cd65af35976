// The quick add's whole pipeline per typed phrase (parse, merge into a fresh bar's chips, task
// request), over a corpus in the quick-add tool's format: bench/data/quick_add_corpus.json, or
// the file named by VARNOSET_QUICK_ADD_CORPUS. Targets: 1.8 us per phrase; a 1,000-character
// title under 200 us.

#include "app/features/quick_add/core/capture_rules.h"
#include "app/features/quick_add/core/task_request_build.h"
#include "app/features/quick_add/core/title_parsing.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace quick_add;

struct Corpus {
    // The moment against which the phrases are parsed. It comes from the corpus, so words such as
    // "tomorrow" do not depend on the day of the run.
    LocalDateTime now;
    NaturalLanguageOptions options;
    QList<QString> phrases;
};

// Reads a time written as hours, a colon and minutes: "18:30" gives 18 and 30. A missing key or a
// value that is not a string gives the fallback, and a part that is absent or not a number becomes
// 0, so "18" gives 18 and 0.
TimeOfDay readTime(const nlohmann::json &options, const char *key, TimeOfDay fallback)
{
    if (!options.contains(key) || !options[key].is_string())
        return fallback;
    const QString t = QString::fromStdString(options[key].get<std::string>());
    return TimeOfDay{t.section(QLatin1Char(':'), 0, 0).toInt(), t.section(QLatin1Char(':'), 1, 1).toInt()};
}

const Corpus &corpus()
{
    // Loaded on the first call and kept for the whole process. Both benchmarks call corpus()
    // before their timed loop, so reading the file is not measured.
    static const Corpus loaded = [] {
        Corpus c;
        const char *path = std::getenv("VARNOSET_QUICK_ADD_CORPUS");
        QFile file(QString::fromLocal8Bit(path ? path : VARNOSET_QUICK_ADD_CORPUS_DEFAULT));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "quick_add_bench: cannot read %s\n", qPrintable(file.fileName()));
            std::exit(2);
        }
        const nlohmann::json json = nlohmann::json::parse(file.readAll().toStdString());
        c.now = *LocalDateTime::parse(QString::fromStdString(json["now"].get<std::string>()));
        if (json.contains("options")) {
            const nlohmann::json &o = json["options"];
            c.options.dayFirst = o.value("dayFirst", false);
            // The current value serves as the fallback, so an option that the corpus leaves out
            // keeps its default.
            c.options.morning = readTime(o, "morning", c.options.morning);
            c.options.afternoon = readTime(o, "afternoon", c.options.afternoon);
            c.options.evening = readTime(o, "evening", c.options.evening);
            c.options.night = readTime(o, "night", c.options.night);
            c.options.endOfDay = readTime(o, "endOfDay", c.options.endOfDay);
            c.options.weekEndsOn = o.value("weekEndsOn", 7);
        }
        for (const nlohmann::json &entry : json["cases"])
            c.phrases.append(QString::fromStdString(entry["input"].get<std::string>()));
        return c;
    }();
    return loaded;
}

// A fixed offset zone: the request build's conversion, without the zone database's own cost.
Timestamp zoned(const LocalDateTime &t)
{
    return Timestamp::utc(t.date.year(), t.date.month(), t.date.day(), t.hour, t.minute).addSeconds(-3600);
}

// Starts from empty chips on each call, so no phrase affects the next. The returned title length,
// 0 when no request is built, gives the callers a result to add up, which keeps the work from
// being optimized away.
std::size_t runPipeline(const QString &phrase, const Corpus &c)
{
    const ParsedTitle parse = parseTaskTitle(phrase, c.options, c.now);
    const ComposerChips chips = applyParsedTitle(parse, ComposerChips{}, {}, c.now);
    const std::optional<TaskRequests> built =
        buildTaskRequests(taskValuesOf(phrase, parse, chips), {}, &zoned);
    return built ? std::size_t(built->first.title.size()) : 0;
}

void BM_QuickAddPipelinePerPhrase(benchmark::State &state)
{
    const Corpus &c = corpus();
    std::size_t sink = 0;
    for (auto _ : state) {
        for (const QString &phrase : c.phrases)
            sink += runPipeline(phrase, c);
    }
    benchmark::DoNotOptimize(sink);
    const double phrases = double(state.iterations()) * double(c.phrases.size());
    state.counters["phrases"] = double(c.phrases.size());
    // The rate divides by the seconds measured and the inversion turns it over, leaving
    // microseconds per phrase. For 50,000 phrases in 0.09 s, 0.05 / 0.09 inverts to 1.8.
    state.counters["us_per_phrase"] =
        benchmark::Counter(phrases * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuickAddPipelinePerPhrase)->Unit(benchmark::kMillisecond);

void BM_QuickAddLongTitle(benchmark::State &state)
{
    const Corpus &c = corpus();
    QString title;
    // Strings phrases together, starting over when the corpus runs out, so it needs at least one
    // phrase. The added space makes the title grow even on an empty phrase, and the cut below
    // brings it to exactly 1,000 characters.
    for (int i = 0; title.size() < 1000; ++i)
        title += c.phrases[i % c.phrases.size()] + QLatin1Char(' ');
    title.truncate(1000);
    std::size_t sink = 0;
    for (auto _ : state)
        sink += runPipeline(title, c);
    benchmark::DoNotOptimize(sink);
    state.counters["us_per_title"] =
        benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuickAddLongTitle)->Unit(benchmark::kMicrosecond);

} // namespace

// No QApplication is created here, so whatever runPipeline calls has to work without one.
BENCHMARK_MAIN();
