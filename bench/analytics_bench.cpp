// The statistics' server work without HTTP, over three users in Europe/Berlin, each with 24,000
// tasks (20,000 completed over the last year), 40 projects, 6 areas and 800 notes, and a fourth
// with 100,000 completions over five years. Targets on the development machine: the ledger and
// all six range=year replies under 20 ms median; a reply from a built ledger under 1 ms; five
// years of 100,000 completions (ledger and the 1,826-day history) under 80 ms. The first run is
// among the figures.
#include "bench/timings.h"
#include "server/analytics/analytics_routes.h"
#include "server/analytics/analytics_seed.h"
#include "server/context/server_context.h"
#include "server/store/change_log.h"
#include "server/store/database.h"
#include "server/store/migrations.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench_timings::CpuTimer;
using bench_timings::printMedianAndWorst;

// Each of the three measuring loops in main runs this often; in the first, which takes turns among
// three users, every user is measured five times, user 0 in runs 0, 3, 6, 9 and 12.
constexpr int kRuns = 15;

std::string addUser(server::Database &database, int n, std::int64_t now)
{
    // The text before the digit is 35 characters long, so a one-digit n completes an id of 36, the
    // length of a UUID. From n = 10 on the id would be a character too long; main uses 0 to 3. The
    // same n keeps the e-mail addresses apart.
    const std::string id = "00000000-0000-4000-8000-00000000000" + std::to_string(n);
    server::Statement insert(database, "INSERT INTO users (id, email, display_name, timezone, created_at, updated_at) "
                                       "VALUES (?, ?, ?, 'Europe/Berlin', ?, ?)");
    insert.bind(1, id).bind(2, "user" + std::to_string(n) + "@example.com").bind(3, "User").bind(4, now).bind(5, now).run();
    return id;
}

// Records a change to the user's tasks, which the loops in main use to have the next reply build
// its ledger again instead of reading a built one.
void invalidate(server::Database &database, const std::string &userId)
{
    database.transaction([&] {
        server::recordChange(database, userId, "tasks", "bench", false, server::nowMilliseconds());
        // The transaction passes on what its callable returns, as pageLoad uses it to; here there
        // is no result, and the 0 is dropped.
        return 0;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Declared after the folder, so it is destroyed before it: the database is closed by the time
    // the temporary folder is removed.
    server::Database database(dir.filePath(QStringLiteral("bench.db")));
    server::applyMigrations(database);
    // One reading of the clock serves all users and all seeds, so the four histories are laid out
    // from the same moment.
    const std::int64_t now = server::nowMilliseconds();
    std::vector<std::string> users;
    database.transaction([&] {
        for (int n = 0; n < 3; ++n) {
            users.push_back(addUser(database, n, now));
            server::HistorySeed seed;
            seed.days = 365;
            seed.completions = 20000;
            // With the 20,000 completed ones this makes the 24,000 tasks that the first printed
            // figure names.
            seed.open = 4000;
            seed.notes = 800;
            seed.projects = 40;
            seed.areas = 6;
            seed.seed = std::uint32_t(n + 1);
            (void)server::seedHistory(database, users.back(), seed, now);
        }
        // The long history goes last, at index 3, where the i % 3 of the first loop never reaches
        // it.
        users.push_back(addUser(database, 3, now));
        server::HistorySeed fiveYears;
        // Five years of 365 days and one leap day: 5 * 365 + 1 = 1826. The history reply below
        // asks for the same number of days, so the two change together.
        fiveYears.days = 1826;
        fiveYears.completions = 100000;
        fiveYears.projects = 40;
        fiveYears.areas = 6;
        (void)server::seedHistory(database, users.back(), fiveYears, now);
        return 0;
    });

    // Makes the six replies one after another in a single transaction, so that after an invalidate
    // the ledger's building is paid for within this one call. Adding up the dumped sizes makes
    // each reply's JSON text part of the work.
    const auto pageLoad = [&](const std::string &userId) {
        return database.transaction([&] {
            std::size_t size = 0;
            for (const char *route : {"stats", "streaks", "history", "time-patterns", "projects", "areas"})
                size += server::analyticsReply(database, userId, route, "year", 365).dump().size();
            return size;
        });
    };

    std::vector<double> cold, warm, longRun;
    for (int i = 0; i < kRuns; ++i) {
        const std::string &userId = users[std::size_t(i) % 3];
        // Done before the timer starts, so that writing the change is not part of the figure.
        invalidate(database, userId);
        CpuTimer timer;
        timer.start();
        (void)pageLoad(userId);
        cold.push_back(timer.ms());
    }
    // No invalidate here: the loop relies on the ledger that the last cold run of user 0, run 12,
    // left behind. A change recorded for that user in between would put a rebuild into the first
    // figure.
    for (int i = 0; i < kRuns; ++i) {
        CpuTimer timer;
        timer.start();
        (void)database.transaction([&] {
            return server::analyticsReply(database, users[0], "projects", "year").dump().size();
        });
        warm.push_back(timer.ms());
    }
    for (int i = 0; i < kRuns; ++i) {
        invalidate(database, users[3]);
        CpuTimer timer;
        timer.start();
        (void)database.transaction([&] {
            return server::analyticsReply(database, users[3], "history", "all", 1826).dump().size();
        });
        longRun.push_back(timer.ms());
    }
    // The last argument of each call is the target in milliseconds.
    printMedianAndWorst("ledger and the six range=year replies (24,000 tasks)", cold, 20);
    printMedianAndWorst("one reply from a built ledger", warm, 1);
    printMedianAndWorst("five years of 100,000 completions, ledger and 1,826-day history", longRun, 80);
    return 0;
}
