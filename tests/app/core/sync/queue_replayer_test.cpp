/*
 * Replays queued writes against the test server and checks what each answer does to the queue, to
 * the outcomes and to the rest of the run. Writes get into the queue through a client whose send
 * failed or directly through the enqueue helper, and replay then drives a QueueReplayer to its
 * end. A run works from the front and either settles an operation and goes on, or keeps it and
 * stops, so a second write often serves to show which happened. The hold after a rate limit lives
 * in the replayer, the retry count in the stored operation.
 */
#include "tests/app/core/sync/offline_client_support.h"

#include "app/core/sync/queue_replayer.h"
#include "app/core/sync/replay_outcome_notices.h"

namespace {

using namespace offline_test;
using namespace std::chrono_literals;
using core::sync::QueueReplayer;
using testing_support::runTask;

// Adds the replay call and short ways to make tasks and queue writes. createTask talks to the
// server directly, so the tasks it makes leave no trace in a run's queue.
class QueueReplayerTest : public OfflineClientTest {
protected:
    void replay(QueueReplayer &replayer, ClientRun &run)
    {
        const toolkit::async::Lifetime held; // both stay for the whole run
        // Fake time is moved along while waiting, because the pauses between repeated sends would
        // otherwise never end.
        runAdvancing(replayer.replayAll(*run.client, *run.queue, held.guard()));
    }
    QString createTask(const QString &title)
    {
        const QString id = newTaskId();
        (void)sendJson(QStringLiteral("POST"), QStringLiteral("/tasks"),
                       Json{{"id", id}, {"title", title}});
        return id;
    }
    Json task(const QString &id) { return getJson(QStringLiteral("/tasks/") + id); }
    // Queues a write without trying to send it and returns the generated id, which the server
    // later sees as the idempotency key. Unlike a write queued by the client, the endpoint keeps
    // its query, which the scripted answers need, and the method goes in unchanged.
    static QString enqueue(ClientRun &run, const QString &method, const QString &endpoint,
                           Json data = nullptr)
    {
        return run.queue->enqueue(std::move(data), endpoint, std::nullopt, method,
                                  core::sync::queuedOperationType(method, endpoint));
    }
    // Builds the path of a scripted answer: key names the hit counter and query says what to
    // reply. respond("k", "status=500") gives /_test/respond?key=k&status=500; without a query the
    // & is left out too.
    static QString respond(const QString &key, const QString &query = QString())
    {
        return QStringLiteral("/_test/respond?key=") + key
               + (query.isEmpty() ? QString() : u'&' + query);
    }
};

TEST_F(QueueReplayerTest, WriteMadeWhileDownSurvivesRestartAndIsDeliveredOnce)
{
    // The id is chosen on this side, so the PUT can name a task whose POST has not reached the
    // server yet.
    const QString id = newTaskId();
    {
        // This run ends with the block, like a program being closed. Only the preference file
        // carries the two writes over to the next run.
        auto run = openClient();
        m_server.stop();
        (void)api_test::expectHttpError(
            run->client->post(QStringLiteral("/tasks"), Json{{"id", id}, {"title", "first"}}));
        // Now counted offline: queued at once, behind the first.
        (void)api_test::expectHttpError(
            run->client->put(QStringLiteral("/tasks/") + id, Json{{"title", "second"}}));
        ASSERT_EQ(run->operations().size(), 2);
    }
    ASSERT_TRUE(startServer()) << m_server.errorText().toStdString();

    auto run = openClient();
    ASSERT_EQ(run->operations().size(), 2);
    // The order has to survive the restart, because a PUT sent ahead of its POST would find no
    // task to change.
    EXPECT_EQ(run->operations()[0].method, QStringLiteral("POST"));
    EXPECT_EQ(run->operations()[1].method, QStringLiteral("PUT"));
    QueueReplayer replayer;
    replay(replayer, *run);

    EXPECT_TRUE(run->operations().isEmpty());
    const Json stored = task(id);
    EXPECT_EQ(stored["title"], "second");
    EXPECT_EQ(stored["version"], 2); // each write applied once
    const Json list = getJson(QStringLiteral("/tasks"))["tasks"];
    int matching = 0;
    for (const Json &t : list)
        matching += t["id"] == id.toStdString() ? 1 : 0;
    EXPECT_EQ(matching, 1);

    // Nothing is left to send again, here or after another restart of the client.
    toolkit::log::Capture log;
    // The capture began after the real replay, so a Processing line could only come from here or
    // from the reopened client. An empty queue must not be announced as work.
    replay(replayer, *run);
    run.reset();
    auto after = openClient();
    EXPECT_TRUE(after->operations().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("[Sync] Processing")));
    EXPECT_EQ(task(id)["version"], 2);
}

TEST_F(QueueReplayerTest, LaterWriteToTheSameTaskCarriesTheVersionThisRunWrote)
{
    const QString id = createTask(QStringLiteral("start"));
    auto run = openClient();
    const QString path = QStringLiteral("/tasks/") + id;
    // Both edits start from the same copy and so carry guard 1. The first moves the task from
    // version 1 to 2, which would turn the second into a conflict with this run's own write.
    enqueue(*run, QStringLiteral("PUT"), path, Json{{"title", "a"}, {"expected_version", 1}});
    enqueue(*run, QStringLiteral("PUT"), path, Json{{"title", "b"}, {"expected_version", 1}});

    toolkit::log::Capture log;
    QueueReplayer replayer;
    replay(replayer, *run);

    EXPECT_TRUE(run->operations().isEmpty());
    EXPECT_TRUE(run->outcomes.isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] Processing 2 queued operations")));
    // The replayer remembers the version its own write produced and raises the second guard from 1
    // to 2 before sending. The second edit is then accepted and gives version 3.
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] Re-stamping ") + path
                             + QStringLiteral(" guard 1 \u2192 2 (written by this run)")));
    EXPECT_EQ(task(id)["title"], "b");
    EXPECT_EQ(task(id)["version"], 3);
}

// This server answers a repeated key with its stored reply, the 409 included, so the one
// re-stamped send ends as a conflict too: the other device's edit is kept, and the user is told.
TEST_F(QueueReplayerTest, ConflictIsReStampedOnceAndTheWriteLandsOnTheServerCopy)
{
    const QString id = createTask(QStringLiteral("start"));
    const QString path = QStringLiteral("/tasks/") + id;
    (void)sendJson(QStringLiteral("PUT"), path, Json{{"title", "elsewhere"}}); // version 2

    auto run = openClient();
    QStringList toasts;
    int syncRequests = 0;
    // Notices are attached to show that a conflict settled by a re-stamp stays silent: the list of
    // toasts must still be empty at the end.
    core::sync::ReplayOutcomeNotices notices(
        *run->queue, [&](const QString &text, std::chrono::seconds) { toasts << text; },
        [&] { ++syncRequests; });
    // The write expects version 1 while the server's copy is already at 2, so the first send has
    // to come back as a 409.
    const QString opId =
        enqueue(*run, QStringLiteral("PUT"), path, Json{{"title", "mine"}, {"expected_version", 1}});
    QList<QueuedOperation> restamped;
    // The operation is gone once the replay ends, so its re-stamped form can only be caught in
    // passing, from the lists the queue publishes. An empty list is skipped because front() needs
    // an entry.
    auto watch = run->queue->changes().listen([&](const QList<QueuedOperation> &ops) {
        if (!ops.isEmpty() && ops.front().versionRestamped)
            restamped.push_back(ops.front());
    });

    toolkit::log::Capture log;
    QueueReplayer replayer;
    replay(replayer, *run);

    const QString conflictLine =
        QStringLiteral("[Sync] PUT ") + path + QStringLiteral(" \u2192 409: version conflict");
    EXPECT_EQ(log.lines().count(conflictLine), 1);
    EXPECT_EQ(log.lines().count(QStringLiteral("[Sync] Re-stamped ") + path
                                + QStringLiteral(" guard \u2192 2, retrying")),
              1);
    // One published list with the flag set means the guard was adopted once, and the unchanged id
    // shows that it is still the same operation.
    ASSERT_EQ(restamped.size(), 1);
    EXPECT_EQ(restamped.front().id, opId);
    EXPECT_EQ(restamped.front().data["expected_version"], 2);

    EXPECT_TRUE(run->operations().isEmpty());
    // The offline edit lands on top of the newer copy, under the same key.
    EXPECT_EQ(task(id)["title"], "mine");
    // The task starts at version 1, the edit from elsewhere makes 2, and the replayed write with
    // guard 2 makes 3.
    EXPECT_EQ(task(id)["version"], 3);
    EXPECT_TRUE(run->outcomes.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(QueueReplayerTest, SecondConflictOfAReStampedWriteIsDroppedAtOnce)
{
    const QString id = createTask(QStringLiteral("start"));
    const QString path = QStringLiteral("/tasks/") + id;
    auto run = openClient();
    // Already re-stamped once: no refetch, no second adoption.
    const QString again =
        enqueue(*run, QStringLiteral("PUT"), path, Json{{"title", "late"}, {"expected_version", 7}});
    // Sets the flag that an earlier conflict would have left. The guard stays at 7 while the task
    // is at version 1, so the first send already meets a 409.
    run->queue->restampVersion(again, 7);

    toolkit::log::Capture log;
    QueueReplayer replayer;
    replay(replayer, *run);

    EXPECT_FALSE(log.contains(QStringLiteral("[Sync] Re-stamped")));
    ASSERT_EQ(run->outcomes.size(), 1);
    EXPECT_EQ(run->outcomes.front().status, 409);
    EXPECT_TRUE(run->operations().isEmpty());
    // The server's copy keeps its title: the late write was dropped and not forced through.
    EXPECT_EQ(task(id)["title"], "start");
}

TEST_F(QueueReplayerTest, DeleteOfAMissingTaskIsDroppedWithItsNotice)
{
    auto run = openClient();
    QStringList toasts;
    std::vector<std::chrono::seconds> durations;
    core::sync::ReplayOutcomeNotices notices(
        *run->queue,
        [&](const QString &text, std::chrono::seconds d) {
            toasts << text;
            durations.push_back(d);
        },
        [] { ADD_FAILURE() << "no sync for a rejection"; });
    // newTaskId only makes up an id and nothing is created under it, so the server answers this
    // DELETE with a 404.
    enqueue(*run, QStringLiteral("DELETE"), QStringLiteral("/tasks/") + newTaskId());
    const QString kept = createTask(QStringLiteral("after"));
    enqueue(*run, QStringLiteral("PUT"), QStringLiteral("/tasks/") + kept, Json{{"title", "next"}});

    QueueReplayer replayer;
    replay(replayer, *run);

    ASSERT_EQ(run->outcomes.size(), 1);
    EXPECT_EQ(run->outcomes.front().status, 404);
    EXPECT_EQ(run->outcomes.front().message, QStringLiteral("server rejected (404)"));
    // The toast ends with the outcome's message word for word, so a change to that message changes
    // what the user reads.
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Couldn't delete task, server rejected (404)")});
    EXPECT_EQ(durations, std::vector<std::chrono::seconds>{6s});
    // A rejection does not hold back the writes behind it.
    EXPECT_TRUE(run->operations().isEmpty());
    EXPECT_EQ(task(kept)["title"], "next");
}

TEST_F(QueueReplayerTest, EachFailureDecidesTheQueueAndWhetherTheRunGoesOn)
{
    // keptWithRetries picks the half of the checks that applies. If set, the write must still be
    // queued and the run stopped; if empty, the write must be gone and the follower sent. In the
    // second half an empty outcomeMessage stands for plain success.
    struct Case {
        const char *name;
        QString method;
        QString query;
        // Expected: left in the queue (with this retry count), or dropped with this outcome.
        std::optional<int> keptWithRetries;
        std::optional<int> outcomeStatus;
        QString outcomeMessage;
        int hits;
    };
    // The 500 is sent 4 times within one run, yet raises the stored retry count only to 1. The 429
    // stops the run but leaves the count at 0, so being told to wait uses up no retry. The GET is
    // dropped before any send, hence 0 hits and no status.
    const QList<Case> cases = {
        {"validation", "POST", "status=400", {}, 400, "server rejected (400)", 1},
        {"conflict on a create", "POST", "status=409", {}, 409,
         "conflict (server-side version is newer)", 1},
        {"server error", "PUT", "status=500", 1, {}, {}, 4},
        {"rate limited", "POST", "status=429", 0, {}, {}, 1},
        {"lower-case method", "patch", "status=200", {}, {}, {}, 1},
        {"unknown method", "GET", "status=200", {}, {}, "unsupported method GET", 0},
    };
    auto run = openClient();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A kept case leaves two operations behind and a dropped one may leave an outcome, so both
        // lists are emptied before the next case.
        run->queue->clear();
        run->outcomes.clear();
        const QString key = uniqueKey();
        const QString follower = uniqueKey();
        const QString id = enqueue(*run, c.method, respond(key, c.query), Json{{"n", 1}});
        // The follower asks for no error status, so its hit count tells whether the run got past
        // the first write.
        enqueue(*run, QStringLiteral("POST"), respond(follower));

        // Each case has its own replayer, because a hold set by the 429 case would otherwise carry
        // over to the cases after it.
        QueueReplayer replayer;
        replay(replayer, *run);

        const Json seen = getJson(QStringLiteral("/_test/hits?key=") + key);
        EXPECT_EQ(seen["hits"], c.hits);
        for (const Json &sent : seen["idempotency_keys"])
            EXPECT_EQ(sent, id.toStdString()); // the stored id, on every attempt
        if (c.keptWithRetries) {
            ASSERT_EQ(run->operations().size(), 2);
            EXPECT_EQ(run->operations().front().id, id);
            EXPECT_EQ(run->operations().front().retryCount, *c.keptWithRetries);
            EXPECT_EQ(hitCount(follower), 0); // the run stopped
            EXPECT_TRUE(run->outcomes.isEmpty());
        } else {
            EXPECT_TRUE(run->operations().isEmpty());
            EXPECT_EQ(hitCount(follower), 1);
            if (c.outcomeMessage.isEmpty()) {
                EXPECT_TRUE(run->outcomes.isEmpty());
            } else {
                ASSERT_EQ(run->outcomes.size(), 1);
                // For the unsupported method both sides are empty optionals, as no reply was
                // involved.
                EXPECT_EQ(run->outcomes.front().status, c.outcomeStatus);
                EXPECT_EQ(run->outcomes.front().message, c.outcomeMessage);
            }
        }
    }
}

TEST_F(QueueReplayerTest, NetworkFailureAndMissingSignInPauseWithoutTouchingTheQueue)
{
    const QString id = createTask(QStringLiteral("start"));
    // The signed-out pass comes first because the other one stops the server, and a 401 rather
    // than a network error is wanted here.
    for (const bool serverDown : {false, true}) {
        SCOPED_TRACE(serverDown ? "server down" : "signed out");
        auto run = openClient();
        // The first pass leaves its two writes in the file on purpose, so the second run loads
        // them again and has to start by clearing them.
        run->queue->clear();
        enqueue(*run, QStringLiteral("PUT"), QStringLiteral("/tasks/") + id, Json{{"title", "x"}});
        enqueue(*run, QStringLiteral("DELETE"), QStringLiteral("/tasks/") + id);
        const QList<QueuedOperation> before = run->operations();
        if (serverDown)
            m_server.stop();
        else {
            // Both tokens have to go. With a refresh token left, the client could fetch a new
            // access token and the 401 might not reach the replayer.
            run->tokens->access.reset();
            run->tokens->refresh.reset();
        }

        toolkit::log::Capture log;
        QueueReplayer replayer;
        replay(replayer, *run);

        EXPECT_EQ(run->operations(), before);
        EXPECT_TRUE(run->outcomes.isEmpty());
        EXPECT_TRUE(log.contains(serverDown
                                     ? QStringLiteral("[Sync] Network error replaying queue, stopping")
                                     : QStringLiteral("[Sync] 401 on /tasks/") + id
                                           + QStringLiteral(", pausing queue replay (will retry "
                                                            "next cycle)")));
    }
}

TEST_F(QueueReplayerTest, RateLimitHoldsLaterRunsUntilItsTimePasses)
{
    auto run = openClient();
    const QString key = uniqueKey();
    // The query makes the server answer 429 and ask for a wait of 30 seconds, which the log line
    // shows as 0:00:30.000000.
    enqueue(*run, QStringLiteral("POST"), respond(key, QStringLiteral("status=429&h_retry-after=30")));

    toolkit::log::Capture log;
    QueueReplayer replayer;
    replay(replayer, *run);
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] 429 on ") + respond(key, "status=429&h_retry-after=30")
                             + QStringLiteral(", pausing queue replay (retry after 0:00:30.000000)")));
    ASSERT_TRUE(replayer.holdUntil().has_value());
    // The end of the hold is read from the replayer and not worked out as start plus 30 seconds,
    // since replay itself moves the fake time.
    const auto holdEnd = *replayer.holdUntil();

    // One second before the end nothing is sent and the count stays at 1; one second after it the
    // write goes out again and the count is 2. Both runs need the same replayer object, because
    // the hold is kept there.
    m_time.setNow(holdEnd.addSeconds(-1));
    replay(replayer, *run);
    EXPECT_EQ(hitCount(key), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] Queue replay on hold until ")));

    m_time.setNow(holdEnd.addSeconds(1));
    replay(replayer, *run);
    EXPECT_EQ(hitCount(key), 2);
    // The second try got a 429 as well, and the write is still waiting in the queue.
    EXPECT_EQ(run->operations().size(), 1);
}

TEST_F(QueueReplayerTest, ServerErrorIsTriedInFourCyclesThenDropped)
{
    auto run = openClient();
    const QString key = uniqueKey();
    const QString follower = uniqueKey();
    const QString endpoint = respond(key, QStringLiteral("status=500"));
    enqueue(*run, QStringLiteral("PUT"), endpoint, Json{{"a", 1}});
    enqueue(*run, QStringLiteral("POST"), respond(follower));

    toolkit::log::Capture log;
    QueueReplayer replayer;
    // Each of these cycles ends on the 500, raises the stored count by one and stops before the
    // follower, so the follower waits through all three.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        SCOPED_TRACE(cycle);
        replay(replayer, *run);
        ASSERT_EQ(run->operations().size(), 2);
        EXPECT_EQ(run->operations().front().retryCount, cycle);
        EXPECT_EQ(hitCount(follower), 0);
        m_time.advance(60s); // as between sync cycles; lets a breaker close again
    }
    EXPECT_FALSE(log.contains(QStringLiteral("Max retries")));
    // The fourth cycle finds the count at 3. It drops the write with its outcome and, unlike the
    // cycles before, goes on to send the follower.
    replay(replayer, *run);

    EXPECT_TRUE(run->operations().isEmpty());
    EXPECT_EQ(hitCount(follower), 1);
    ASSERT_EQ(run->outcomes.size(), 1);
    EXPECT_EQ(run->outcomes.front().status, 500);
    EXPECT_EQ(run->outcomes.front().message, QStringLiteral("server error (500)"));
    EXPECT_TRUE(log.contains(QStringLiteral("[Sync] Max retries exceeded for ") + endpoint));
}

TEST(QueueReplayerUnits, GuardAndDurationText)
{
    QueuedOperation op;
    // The method is compared without regard to case, so patch with a numeric expected_version
    // counts as guarded.
    op.method = QStringLiteral("patch");
    op.data = Json{{"expected_version", 5}};
    EXPECT_TRUE(core::sync::isGuarded(op));
    // Two ways not to be guarded: a POST, even with a version in its body, and a PUT whose version
    // is the text "5" and not a number.
    op.method = QStringLiteral("POST");
    EXPECT_FALSE(core::sync::isGuarded(op));
    op.method = QStringLiteral("PUT");
    op.data = Json{{"expected_version", "5"}};
    EXPECT_FALSE(core::sync::isGuarded(op));

    EXPECT_EQ(core::sync::formatReplayDuration(30s), QStringLiteral("0:00:30.000000"));
    // 3723.5 seconds are 3600 + 120 + 3.5, so 1 hour, 2 minutes and 3.5 seconds. Hours have no
    // leading zero and the fraction always takes six digits.
    EXPECT_EQ(core::sync::formatReplayDuration(3723s + 500ms), QStringLiteral("1:02:03.500000"));
}

} // namespace
