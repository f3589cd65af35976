// 50,000 rows of the other app's CSV export read and planned as the import's preview does: the
// text read into rows, their external ids, and the plan with its dates, reminders, repeat rules
// and subtasks. Prints the first run and the median and worst of the next in processor time
// (target < 500 ms). Then the whole plan sent to a varnoset-server on this machine as the import
// sends it, in batches of 200 with the boards switched, in wall time (target < 10 s), and a second
// run of the same plan, which finds everything imported.

#include "app/core/api/http_client.h"
#include "app/core/repositories/project_repository.h"
#include "app/core/sync/connectivity_service.h"
#include "app/features/data_import/state/import_engine.h"
#include "app/features/data_import/state/import_plan.h"
#include "app/features/data_import/state/ticktick_csv.h"
#include "bench/local_server.h"
#include "bench/timings.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/memory/allocator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <httplib.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 50000;

// An export as the app writes it: its preamble, folders of lists, kanban columns, checklists,
// notes, subtasks, dates with zones, reminders and repeat rules; quoted cells with line breaks.
QString exportText()
{
    // The third preamble cell runs over four lines inside one pair of quotes, so a reader that
    // split the text at line breaks would lose its place before reaching the header.
    QString text = QStringLiteral("\"Date: 2024-03-01+0000\"\n\"Version: 7.1\"\n\"Status: \n0 Normal\n1 Completed\n2 Archived\"\n");
    text += QStringLiteral("\"Folder Name\",\"List Name\",\"Title\",\"Kind\",\"Tags\",\"Content\",\"Is Check list\",\"Start Date\","
                           "\"Due Date\",\"Reminder\",\"Repeat\",\"Priority\",\"Status\",\"Created Time\",\"Completed Time\","
                           "\"Order\",\"Timezone\",\"Is All Day\",\"Is Floating\",\"Column Name\",\"Column Order\",\"View Mode\","
                           "\"taskId\",\"parentId\"\n");
    const QStringList kinds = {QStringLiteral("TEXT"), QStringLiteral("TEXT"), QStringLiteral("CHECKLIST"), QStringLiteral("NOTE")};
    // Indexed by the same remainder of four as the kinds: weekly rules fall on plain tasks and
    // monthly ones on checklists, while notes get none.
    const QStringList repeats = {QString(), QStringLiteral("FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE,FR"),
                                 QStringLiteral("FREQ=MONTHLY;BYDAY=-1FR"), QString()};
    // Row 10 as an example: a checklist in Folder 10 and List 10, all day, due on 11 March at
    // 08:30 with no start, priority 3, not completed, with no column, and a subtask of id7, so its
    // monthly rule is left out.
    for (int i = 0; i < kRows; ++i) {
        const QString kind = kinds[i % kinds.size()];
        const bool allDay = i % 5 == 0;
        // Days stop at 28 so that the February creation dates made from the same remainder exist
        // as well. Hours run from 08 to 17, with the start half an hour before the due time.
        const int day = 1 + i % 28;
        const QString due = QStringLiteral("2024-03-%1T%2:30:00+0000").arg(day, 2, 10, QChar(u'0')).arg(8 + i % 10, 2, 10, QChar(u'0'));
        const QString start = QStringLiteral("2024-03-%1T%2:00:00+0000").arg(day, 2, 10, QChar(u'0')).arg(8 + i % 10, 2, 10, QChar(u'0'));
        const QString content = kind == u"CHECKLIST" ? QStringLiteral("Buy\n▪milk\n▪eggs\n▪bread")
                                                     : QStringLiteral("Line one of %1\nline two").arg(i);
        // A subtask's parent is three rows back, at a multiple of 7. The parent therefore comes
        // earlier in the text, is never a subtask itself, and exists even for the first one, row
        // 3, which points at id0.
        const bool child = i % 7 == 3;
        // The cells must stay in the order of the 24 header names above. Lists repeat every 60
        // rows and folders every 12, and 60 is a multiple of 12, so a list keeps to one folder:
        // List 25 is found in Folder 1 alone.
        QStringList cells = {QStringLiteral("Folder %1").arg(i % 12),
                             QStringLiteral("List %1").arg(i % 60),
                             QStringLiteral("Task number %1 \U0001F4CB").arg(i),
                             kind,
                             i % 3 == 0 ? QStringLiteral("work, q%1").arg(i % 4) : QString(),
                             content,
                             kind == u"CHECKLIST" ? QStringLiteral("Y") : QStringLiteral("N"),
                             allDay ? QString() : start,
                             due,
                             i % 2 ? QStringLiteral("PT0S PT30M") : QStringLiteral("P1D"),
                             child ? QString() : repeats[i % repeats.size()],
                             QString::number(QList<int>{0, 1, 3, 5}[i % 4]),
                             QString::number(i % 9 == 0 ? 2 : 0),
                             QStringLiteral("2024-02-%1T10:00:00+0000").arg(1 + i % 28, 2, 10, QChar(u'0')),
                             i % 9 == 0 ? QStringLiteral("2024-03-02T10:00:00+0000") : QString(),
                             QString::number(i),
                             QStringLiteral("Europe/Berlin"),
                             allDay ? QStringLiteral("true") : QStringLiteral("false"),
                             QStringLiteral("false"),
                             i % 60 < 10 ? QStringLiteral("Column %1").arg(i % 4) : QString(),
                             QString::number(i % 4),
                             i % 60 < 10 ? QStringLiteral("kanban") : QStringLiteral("list"),
                             QStringLiteral("id%1").arg(i),
                             child ? QStringLiteral("id%1").arg(i - 3) : QString()};
        // Every cell is quoted, which keeps the comma in the tags and the line breaks in the
        // content inside their cells. Quotes are doubled before the outer pair is added;
        // afterwards the outer pair would be doubled too.
        for (QString &cell : cells)
            cell = u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"';
        text += cells.join(u',');
        text += u'\n';
    }
    return text;
}

// A fixed answer in place of the machine's network state: it reports a wired connection and drops
// the change callback, so no change is ever signalled during a run.
class Online final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("ethernet")}; }
    void onChange(OnChange) override {}
};

// Runs a coroutine to its end from ordinary code by turning an event loop until it finishes. The
// result is empty when the task threw a std::exception, whose text goes to stderr.
std::optional<data_import::ImportRunResult> runToEnd(QCoro::Task<data_import::ImportRunResult> task)
{
    std::optional<data_import::ImportRunResult> value;
    bool done = false;
    QEventLoop loop;
    // The lambda takes everything as parameters and captures nothing, because parameters are kept
    // in the coroutine's frame while captures would die with the temporary lambda at its first
    // suspension. The references stay good because this function does not return before the
    // coroutine is done with them.
    toolkit::async::runDetached(
        [](QCoro::Task<data_import::ImportRunResult> t, std::optional<data_import::ImportRunResult> &v, bool &d,
           QEventLoop &l) -> QCoro::Task<> {
            // The exception is caught here so that the lines after it still run; without the
            // quit() the loop below would wait for ever.
            try {
                v.emplace(co_await std::move(t));
            } catch (const std::exception &e) {
                std::fprintf(stderr, "import run failed: %s\n", e.what());
            }
            d = true;
            l.quit();
        }(std::move(task), value, done, loop),
        QStringLiteral("import bench"));
    // The task may have finished before runDetached returned. Its quit() then came before the loop
    // was running and had no effect, so entering the loop now would never end.
    if (!done)
        loop.exec();
    return value;
}

// The plan sent twice to a server of this machine through the import's own engine.
void runAgainstServer(const data_import::ImportPlan &plan)
{
    bench::LocalServer server;
    // Without a server the bench says so and goes on to a normal exit; the planning figures have
    // been printed by then.
    if (!server.start({{QStringLiteral("VARNOSET_SERVER_PASSWORD_HASH"), QStringLiteral("minimum")}})) {
        std::printf("import run: no varnoset-server\n");
        return;
    }
    httplib::Client http("127.0.0.1", server.port());
    const toolkit::json::Json account{{"email", "bench@example.com"}, {"password", "correct horse 42"}, {"display_name", "Bench"}};
    const auto registered = http.Post("/auth/register", toolkit::json::dump(account), "application/json");
    // An empty result means that no response came, so it has to be tested before the status is
    // read.
    if (!registered || registered->status != 201) {
        std::printf("import run: could not register\n");
        return;
    }
    // An unreadable body becomes an empty object, so the one test for the token below covers both
    // a bad body and a missing token.
    const toolkit::json::Json session = toolkit::json::tryParse(registered->body).value_or(toolkit::json::Json::object());
    if (!session.contains("access_token")) {
        std::printf("import run: no session\n");
        return;
    }
    api::BaseOptions options;
    options.baseUrl = server.base();
    // Set in the options the client is built from, which the import API and the project repository
    // both go through.
    options.headers.set(QStringLiteral("Authorization"),
                        QStringLiteral("Bearer ") + QString::fromStdString(session["access_token"].get<std::string>()));
    options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    auto client = std::make_shared<api::HttpClient>(options);
    auto connectivity = std::make_shared<core::sync::ConnectivityService>(std::make_unique<Online>());
    connectivity->start();
    const data_import::ImportEngine engine(std::make_shared<data_import::ImportApi>(client),
                                           std::make_shared<repositories::ProjectRepository>(client, nullptr, connectivity),
                                           connectivity);
    const QString userId = QString::fromStdString(session["user"]["id"].get<std::string>());
    // Both runs use the same server, account and plan, so what the first one created is there for
    // the second to find. If the first gives no result the loop stops, as the second would then
    // have nothing to be compared with.
    for (const char *run : {"first", "second"}) {
        QElapsedTimer wall;
        wall.start();
        const std::optional<data_import::ImportRunResult> result = runToEnd(engine.run(plan, {}, userId));
        const double ms = double(wall.nsecsElapsed()) / 1e6;
        if (!result) {
            std::printf("import run (%s): failed\n", run);
            return;
        }
        // Items that failed are counted beside the time and do not change the verdict, which looks
        // at the time alone. Read the two together: a quick run with many failures still prints
        // "met".
        std::printf("import run (%s): %d created, %d skipped, %lld failed in %.0f ms (target < 10000 ms): %s\n", run,
                    result->createdTotal(), result->skipped, static_cast<long long>(result->failures.size()), ms,
                    ms < 10000 ? "met" : "NOT met");
        if (!result->failures.isEmpty())
            std::printf("  first failure: %s\n", qPrintable(result->failures.first().message));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Each figure as soon as it is known: the runs against the server take a while.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // As the program's main sets it up.
    toolkit::memory::keepLargeBuffers();
    // Built once, outside the timer, so all six runs read the same text and making it is not
    // counted.
    const QString text = exportText();
    // The zone is named, and is the one every row carries, so the plan does not depend on how the
    // machine is set.
    const QTimeZone machine(QByteArrayLiteral("Europe/Berlin"));
    std::vector<double> runs;
    int items = 0;
    qsizetype warnings = 0;
    // Outlives the loop, since the server runs need a plan after the timing. It is copied once the
    // timer has been read, so the copy is not counted.
    data_import::ImportPlan kept;
    for (int run = 0; run < 6; ++run) {
        // Processor time of this thread: the machine is shared.
        bench_timings::CpuTimer timer;
        timer.start();
        const QList<data_import::TickTickRow> rows = data_import::readTickTickCsv(text);
        const data_import::ImportPlan plan = data_import::buildImportPlan(rows, machine);
        // Read before the rows and the plan go out of scope, so freeing them is left out of the
        // figure.
        runs.push_back(timer.ms());
        items = plan.itemCount;
        warnings = plan.warnings.size();
        if (run == 0)
            kept = plan;
    }
    // A QString holds two bytes per UTF-16 unit, so this is the size in memory: 1,048,576 units
    // print as 2.0 MB.
    std::printf("%d rows (%.1f MB) read and planned into %d items, %lld warnings\n", kRows,
                double(text.size() * 2) / (1024 * 1024), items, static_cast<long long>(warnings));
    std::printf("read and planned, first run: %.2f ms (target < 500 ms): %s\n", runs.front(),
                runs.front() < 500 ? "met" : "NOT met");
    // The first run was printed by itself above, so the median and the worst come from the five
    // after it.
    bench_timings::printMedianAndWorst("read and planned", std::vector<double>(runs.begin() + 1, runs.end()), 500);
    runAgainstServer(kept);
    return 0;
}
