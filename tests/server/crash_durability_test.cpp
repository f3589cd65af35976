// A server killed with SIGKILL in the middle of a burst of writes keeps every write it had
// acknowledged, and its store passes the integrity check when it starts again.
#include "server/store/database.h"
#include "tests/server/account_client.h"
#include "tests/support/server_fixture.h"

#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

using namespace server_tests;

namespace {

// Everything but the id is fixed, so after the restart a task can be matched to its write by id
// alone.
Json taskBody(const std::string &id)
{
    return Json{{"id", id}, {"title", "Burst"}, {"description", nullptr},
                {"description_delta", nullptr}, {"due_date", nullptr}, {"has_due_time", false},
                {"duration_minutes", nullptr}, {"start_date", nullptr}, {"priority", "none"},
                {"area_id", nullptr}, {"project_id", nullptr}, {"section_id", nullptr},
                {"reminder_offsets", Json::array()}, {"deadline", nullptr}, {"parent_id", nullptr},
                {"goal_id", nullptr}, {"recurrence", nullptr}};
}

TEST(CrashDurability, AcknowledgedWritesSurviveAKillDuringABurst)
{
    testing_support::TestServer server;
    ASSERT_TRUE(server.start()) << server.errorText().toStdString();
    httplib::Client setup("127.0.0.1", server.port());
    const Account account = signUp(setup, "burst@example.com");

    // The mutex guards acknowledged, which the four writers fill while the main thread polls its
    // size. The running flag is atomic because the writers read it without the lock.
    std::mutex mutex;
    std::vector<std::string> acknowledged;
    std::atomic<bool> running{true};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&] {
            // One client per thread, so up to four requests can be in flight when the kill comes.
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(5);
            // Four writers with at most 2000 tasks each make 8000 at most, well over the 200
            // acknowledgements the main thread waits for.
            for (int i = 0; i < 2000 && running; ++i) {
                const std::string id =
                    QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
                const Reply reply = sendJson(client, "POST", "/tasks", taskBody(id), account.auth());
                // An id is recorded only after its success reply has arrived. A write that was
                // stored but whose reply was lost in the kill is not recorded, so nothing is
                // demanded of it.
                if (reply.status == 200 || reply.status == 201) {
                    const std::lock_guard lock(mutex);
                    acknowledged.push_back(id);
                }
            }
        });
    // Let the burst run, then kill the server in the middle of it.
    while (true) {
        {
            const std::lock_guard lock(mutex);
            if (acknowledged.size() >= 200)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_t(server.processId()), SIGKILL);
    // Cleared only after the kill: clearing it before would let the writers run dry and the signal
    // would hit an idle server.
    running = false;
    for (auto &w : writers)
        w.join();
    ASSERT_TRUE(server.waitForExit(std::chrono::seconds(5)));

    std::vector<std::string> expected;
    {
        const std::lock_guard lock(mutex);
        expected = acknowledged;
    }

    testing_support::TestServer::Options again;
    // The same data directory makes the second start open what the killed process left behind.
    again.dataDir = server.dataDir();
    ASSERT_TRUE(server.start(again)) << server.errorText().toStdString();
    httplib::Client client("127.0.0.1", server.port());
    const Account back = logIn(client, "burst@example.com");
    // The limit is above the 8000 tasks the burst can create, so a missing id means a lost task
    // and not a cut list.
    const Reply list = send(client, "GET", "/tasks?status=active&limit=100000", {}, back.auth());
    ASSERT_EQ(list.status, 200);
    std::set<std::string> stored;
    for (const Json &task : list.body["tasks"])
        stored.insert(task["id"].get<std::string>());
    // The check goes one way: stored may hold more ids than expected, never fewer.
    for (const std::string &id : expected)
        EXPECT_TRUE(stored.count(id)) << "acknowledged task " << id << " was lost";
    server.stop();

    server::Database database(server.dataDir() + QStringLiteral("/varnoset.db"));
    const std::string check = database.transaction([&] {
        server::Statement query(database, "PRAGMA integrity_check");
        query.step();
        return query.text(0);
    });
    EXPECT_EQ(check, "ok");
}

} // namespace
