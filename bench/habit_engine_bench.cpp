// The habit routes of a real varnoset-server over a user with 300 habits of every shape and
// three years of check-ins on nine days in ten (about 300,000 records, written straight into
// the store). Targets on the development machine: GET "/habits" (every habit with its today,
// period and streaks) under 20 ms; one check-in's reply under 2 ms. Prints median and worst.
#include "bench/local_server.h"
#include "bench/timings.h"
#include "server/store/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QUuid>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// With kDays this sets the volume: 300 habits times 1,095 days is 328,500 habit days, and nine in
// ten get a row, so about 296,000 inserts.
constexpr int kHabits = 300;
constexpr int kDays = 3 * 365;

// Used for habit ids sent over HTTP and for check-in ids inserted directly; ids therefore differ
// from run to run even though the history's rolls do not.
std::string newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The shape follows from remainders of i alone. Kind turns on 3 and schedule on 5, so any 15
// neighbouring habits pair both kinds with all five schedules. Habit 7 is measurable,
// times_per_period by week, target 5, at_least; habit 22 differs in being by month and at_most.
Json habitBody(int i)
{
    static const char *const schedules[] = {"daily", "weekdays", "times_per_period", "interval_fixed",
                                            "interval_after_completion"};
    // The check-in loop in main counts on this remainder to pick measurable habits by index;
    // change both together.
    const bool measurable = i % 3 == 1;
    Json body = {{"id", newId()},
                 {"title", "Habit " + std::to_string(i)},
                 {"habit_kind", measurable ? "measurable" : "boolean"},
                 {"schedule_type", schedules[i % 5]},
                 {"period", i % 5 == 2 ? (i % 2 ? "week" : "month") : "day"},
                 {"period_target", measurable ? 5.0 : (i % 5 == 2 ? 3.0 : 1.0)},
                 {"goal_direction", i % 11 == 0 ? "at_most" : "at_least"},
                 {"allow_multiple_per_day", measurable}};
    // Remainder 1 is the "weekdays" entry of schedules, so reordering that array means changing
    // these tests too.
    if (i % 5 == 1)
        body["scheduled_weekdays"] = Json::array({1, 3, 5});
    // Remainders 3 and 4 are the two interval schedules. The interval runs from 2 to 4: habit 8
    // gets 2 + 2 = 4.
    if (i % 5 >= 3)
        body["schedule_interval"] = 2 + i % 3;
    return body;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::LocalServer server;
    if (!server.start({{QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"), QStringLiteral("1000")}})) {
        std::fprintf(stderr, "varnoset-server did not start\n");
        return 1;
    }
    httplib::Client client("127.0.0.1", server.port());
    const auto registered = client.Post("/auth/register",
                                        Json{{"email", "habits@example.com"},
                                             {"password", "correct horse 1"},
                                             {"display_name", "Habits"}}
                                            .dump(),
                                        "application/json");
    if (!registered || registered->status != 201) {
        std::fprintf(stderr, "sign-up failed\n");
        return 1;
    }
    const Json session = Json::parse(registered->body);
    // The history is inserted without going through the routes, so its rows need the user's id
    // spelled out.
    const std::string userId = session["user"]["id"];
    const httplib::Headers auth = {{"Authorization", "Bearer " + session["access_token"].get<std::string>()}};

    // ids and measurable run in parallel: position h in both belongs to the habit that
    // habitBody(h) made.
    std::vector<std::string> ids;
    std::vector<bool> measurable;
    for (int i = 0; i < kHabits; ++i) {
        const Json body = habitBody(i);
        const auto made = client.Post("/habits", auth, body.dump(), "application/json");
        if (!made || made->status != 201) {
            std::fprintf(stderr, "create failed\n");
            return 1;
        }
        // The id was chosen here, so the reply need not be parsed.
        ids.push_back(body["id"]);
        measurable.push_back(body["habit_kind"] == "measurable");
    }

    // Three years of history, written beside the running server (the store is in WAL mode).
    const QDate today = QDate::currentDate();
    {
        // The block closes this second connection before any request is timed.
        server::Database database(server.dataDir() + QStringLiteral("/varnoset.db"));
        // One transaction for all the rows spares a commit per insert, and the server sees the
        // whole history at once or none of it.
        database.transaction([&] {
            // A fixed seed, with plain remainders instead of a library distribution, gives the
            // same gaps and values on each run.
            std::mt19937 random(7);
            // Creation moves back to the date of the oldest possible check-in, kDays ago, so no
            // row predates its habit.
            server::Statement created(database, "UPDATE habits SET created_local_date = ?, "
                                                "checkins_version = 1 WHERE user_id = ?");
            created.bind(1, today.addDays(-kDays).toString(Qt::ISODate).toStdString()).bind(2, userId).run();
            server::Statement insert(database,
                                     "INSERT INTO habit_checkins (user_id, id, habit_id, value, skipped, "
                                     "local_date, checked_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
            // Days go from the oldest to yesterday; today stays empty until the timed check-ins
            // below.
            for (std::size_t h = 0; h < ids.size(); ++h)
                for (int day = kDays; day >= 1; --day) {
                    // Of 20 rolls, 0 and 1 leave the day without a row, 2 writes a skipped one,
                    // and the other 17 write a plain check-in.
                    const unsigned roll = random() % 20;
                    if (roll < 2)
                        continue;
                    // The statement is prepared once and used for every row; SQLite refuses new
                    // bindings on a statement that has run until it is reset.
                    insert.reset();
                    insert.bind(1, userId)
                        .bind(2, newId())
                        .bind(3, ids[h])
                        .bind(4, measurable[h] ? double(1 + random() % 6) : 1.0)
                        .bind(5, roll == 2)
                        .bind(6, today.addDays(-day).toString(Qt::ISODate).toStdString())
                        .bind(7, std::int64_t(0))
                        .run();
                }
            return 0;
        });
    }

    // The first list reads every habit's history; later ones take it from the memo.
    QElapsedTimer cold;
    cold.start();
    // The limit lies far above 300, so one reply carries the whole list. This request is timed
    // apart to keep it out of the median below.
    if (const auto first = client.Get("/habits?include_archived=true&limit=10000", auth); !first || first->status != 200)
        return 1;
    std::printf("GET /habits, first after the history was written: %.2f ms\n", double(cold.nsecsElapsed()) / 1e6);

    std::vector<double> listMs;
    std::size_t listed = 0;
    for (int run = 0; run < 21; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto reply = client.Get("/habits?include_archived=true&limit=10000", auth);
        // The clock is read before the status check and the parse, so neither counts.
        listMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!reply || reply->status != 200) {
            std::fprintf(stderr, "GET /habits failed\n");
            return 1;
        }
        listed = Json::parse(reply->body)["habits"].size();
    }
    std::printf("%zu habits, %d days of check-ins each\n", listed, kDays);
    bench_timings::printMedianAndWorst("GET /habits", listMs, 20);

    std::vector<double> checkinMs;
    for (int run = 0; run < 50; ++run) {
        // Runs 0 to 49 take habits 1, 4, 7 up to 148, a different one each time, so no habit is
        // checked in twice here. Even the largest index the remainder allows, 1 + 3 * 99 = 298,
        // stays within the 300.
        const std::string &id = ids[std::size_t(1 + 3 * (run % 100))]; // measurable: every check-in counts
        const std::string body = Json{{"value", 1.5}, {"note", nullptr}}.dump();
        QElapsedTimer timer;
        timer.start();
        const auto reply = client.Post(("/habits/" + id + "/checkin").c_str(), auth, body, "application/json");
        checkinMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!reply || reply->status != 201) {
            std::fprintf(stderr, "check-in failed\n");
            return 1;
        }
    }
    bench_timings::printMedianAndWorst("POST /habits/{id}/checkin", checkinMs, 2);
    return 0;
}
