/*
 * Tests the realtime event service in three ways: its retry delay as a plain calculation, its
 * reaction to events handed in directly, and its connection to a running server. The direct tests
 * record what the service asks of its environment and move fake time by hand past the batching and
 * repeat windows. The server tests forward invalidations to a sync service, and must let real
 * network traffic proceed while virtual time drives delays and time-outs. The last test reads the
 * event stream through the API client without the service.
 */
#include "app/core/sync/realtime_stream.h"
#include "app/core/sync/sync_service.h"
#include "tests/app/core/sync/sync_server_support.h"

#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QElapsedTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace sync_test {
namespace {

using core::sync::RealtimeEnvironment;
using core::sync::RealtimeEvent;
using core::sync::RealtimeService;
using core::sync::ReminderEvent;
using core::sync::SyncInvalidateEvent;
using core::sync::UpdateAvailableEvent;
using toolkit::time::FakeTime;
using toolkit::time::Timestamp;

// The delay is 1000 ms doubled per attempt, capped at 30000, then multiplied by 0.8 + 0.4 r.
// Attempt 4 with r 0 gives 16000 * 0.8 = 12800. The cap comes before the jitter, so attempt 5 can
// reach 36000. A negative attempt counts as 0, and a large one such as 50 must stay at the cap and
// not overflow.
TEST(RealtimeBackoff, DoublesUpToThirtySecondsWithTwentyPercentJitter)
{
    struct Case {
        int attempt;
        double r;
        std::int64_t ms;
    };
    const Case cases[] = {
        {0, 0.5, 1000},   {1, 0.5, 2000},   {2, 0.5, 4000},  {3, 0.5, 8000},
        {4, 0.5, 16000},  {5, 0.5, 30000},  {6, 0.5, 30000}, {50, 0.5, 30000},
        {-3, 0.5, 1000},  {0, 0.0, 800},    {4, 0.0, 12800}, {5, 0.0, 24000},
        {5, 0.999999, 36000}, {1, 0.75, 2200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "attempt " << c.attempt << " r " << c.r);
        EXPECT_EQ(RealtimeService::backoffDelay(c.attempt, c.r).count(), c.ms);
    }
}

// A service with no connection: events are handed to dispatch() directly.
struct DispatchFixture {
    // The service is not handed this clock, yet its timers follow it, so the clock is declared
    // first to exist before the service and outlive it. The service comes last because its
    // callbacks use the members above.
    FakeTime time{Timestamp::utc(2026, 3, 1, 9)};
    std::vector<QSet<QString>> invalidations;
    QStringList shown;
    QSet<QString> pending;
    bool suppressed = false;
    int updateChecks = 0;
    toolkit::state::Container container;
    RealtimeService service{[this] {
        RealtimeEnvironment env;
        env.onInvalidation = [this](QSet<QString> keys) { invalidations.push_back(keys); };
        env.remindersSuppressed = [this] { return suppressed; };
        env.pendingReminderKeys = [this] { return pending; };
        env.showNotification = [this](QString title, std::optional<QString> body, QString payload,
                                      QString key) {
            shown << title + "|" + body.value_or("<none>") + "|" + payload + "|" + key;
        };
        env.checkForUpdates = [this] { ++updateChecks; };
        return env;
    }()};

    static SyncInvalidateEvent invalidate(QSet<QString> keys) { return {std::move(keys)}; }
};

// With three events at 0, 100 and 200 ms, nothing has been delivered at 300 ms, and one call has
// been made by 500 ms. The window is therefore longer than 100 ms and at most 300 ms after the
// last event.
TEST(RealtimeDispatch, InvalidationsWithinTheBatchWindowBecomeOneCall)
{
    struct Case {
        const char *name;
        std::vector<QSet<QString>> events;
        QSet<QString> expected;
    };
    // An event without keys means that everything changed. It absorbs named keys, so the merged
    // result must stay empty and not shrink to "tasks".
    const Case cases[] = {
        {"keys are merged", {{"tasks"}, {"notes"}, {"tasks"}}, {"tasks", "notes"}},
        {"everything wins", {{}, {"tasks"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DispatchFixture f;
        for (const QSet<QString> &keys : c.events) {
            f.service.dispatch(DispatchFixture::invalidate(keys));
            f.time.advance(100ms);
        }
        EXPECT_TRUE(f.invalidations.empty()); // the window restarts with every event
        f.time.advance(200ms);
        ASSERT_EQ(f.invalidations.size(), 1u);
        EXPECT_EQ(f.invalidations[0], c.expected);
        // More silence must bring no second call: the batch is emptied on delivery and its timer
        // does not repeat.
        f.time.advance(1s);
        EXPECT_EQ(f.invalidations.size(), 1u);
    }
}

TEST(RealtimeDispatch, RemindersAreShownOncePerHourAndOnlyForTasks)
{
    DispatchFixture f;
    const Timestamp fireAt = Timestamp::utc(2026, 3, 1, 9, 30);
    const ReminderEvent task{"task", "t1", fireAt, "Call Ann", ""};
    const QString key = core::sync::reminderKey(task);

    f.service.dispatch(RealtimeEvent(task));
    ASSERT_EQ(f.shown.size(), 1);
    EXPECT_EQ(f.shown[0], "Call Ann|<none>|t1|" + key);

    f.time.advance(59min);
    f.service.dispatch(RealtimeEvent(task));
    EXPECT_EQ(f.shown.size(), 1);
    // The hour runs from the showing at 9:00, not from the repeat ignored at 9:59. If that repeat
    // had renewed it, the event at 10:01 would be dropped too.
    f.time.advance(2min); // more than an hour after it was shown
    f.service.dispatch(RealtimeEvent(task));
    EXPECT_EQ(f.shown.size(), 2);

    struct Ignored {
        const char *name;
        ReminderEvent event;
        // Left empty where the event alone is reason enough to ignore it. Calling an empty
        // std::function throws, hence the test before the call.
        std::function<void(DispatchFixture &)> setUp;
    };
    const Ignored ignored[] = {
        {"habit reminder", {"habit", "h1", fireAt, "Walk", "b"}, {}},
        {"suppressed", {"task", "t2", fireAt, "x", "b"}, [](DispatchFixture &d) { d.suppressed = true; }},
        {"scheduled locally",
         {"task", "t3", fireAt, "x", "b"},
         [&](DispatchFixture &d) {
             d.pending.insert(core::sync::reminderKey({"task", "t3", fireAt, "x", "b"}));
         }},
    };
    for (const Ignored &c : ignored) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps the flags, pending keys and remembered reminders of one
        // case out of the next.
        DispatchFixture g;
        if (c.setUp)
            c.setUp(g);
        g.service.dispatch(RealtimeEvent(c.event));
        EXPECT_TRUE(g.shown.isEmpty());
    }
}

TEST(RealtimeDispatch, UpdateNoticeChecksForUpdatesOnlyWhenStarted)
{
    DispatchFixture f;
    f.service.dispatch(RealtimeEvent(UpdateAvailableEvent{"windows"}));
    EXPECT_EQ(f.updateChecks, 0); // no container yet
    // Starting hands over the container. The notice sent before is not kept for later, so the
    // count after the next one is 1 and not 2.
    f.service.start(nullptr, &f.container);
    f.service.dispatch(RealtimeEvent(UpdateAvailableEvent{"linux"}));
    EXPECT_EQ(f.updateChecks, 1);
    f.service.stop();
}

TEST(RealtimeDispatch, PauseDiscardsThePendingBatch)
{
    DispatchFixture f;
    f.service.start(nullptr, &f.container);
    f.service.dispatch(DispatchFixture::invalidate({"tasks"}));
    f.service.pause();
    // Well past the batch window, so a timer that survived the pause would have delivered by now.
    f.time.advance(1s);
    EXPECT_TRUE(f.invalidations.empty());
    f.service.stop();
}

// ---- against the server -----------------------------------------------------------------

class RealtimeServer : public SyncServerTest {
protected:
    void SetUp() override
    {
        SyncServerTest::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the code below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        core::sync::SyncEnvironment syncEnv;
        syncEnv.isSignedIn = [this] { return m_signedIn; };
        syncEnv.prefs = m_prefs.get();
        m_sync = std::make_unique<core::sync::SyncService>(syncEnv);

        RealtimeEnvironment env;
        env.isSignedIn = [this] { return m_signedIn; };
        env.onInvalidation = [this](QSet<QString> keys) {
            m_invalidations.push_back(keys);
            // The callback cannot await the sync task, so the task runs detached.
            toolkit::async::runDetached(m_sync->onInvalidation(keys), "[test] invalidation");
        };
        env.onReconnected = [this](toolkit::state::Container &) { ++m_reconnects; };
        // 0.5 makes the jitter factor exactly 1, so the retry delays are the plain 1000, 2000,
        // 4000 ms and so on.
        env.random = [] { return 0.5; };
        m_realtime = std::make_unique<RealtimeService>(env);
        // The service sends a running number, so a reopened connection shows up as 2 and cannot be
        // mistaken for the first.
        m_connections = m_realtime->connections().listen([this](int n) { m_connectionCount = n; });
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so either service may be
        // null. The realtime service stops first because its invalidation callback uses the sync
        // service.
        if (m_realtime)
            m_realtime->stop();
        if (m_sync)
            m_sync->stop();
        SyncServerTest::TearDown();
    }
    // Turns the event loop, moving virtual time on a little each turn.
    bool runUntil(const std::function<bool()> &done, std::chrono::microseconds step = 100ms)
    {
        // Time stands still while a sync cycle is on the wire: the client's time-outs run on it.
        // It also moves at most one step per 20 ms of real time, so that a slow machine cannot
        // reach the stream's idle time-out before a chunk that is on its way arrives.
        QElapsedTimer sinceStep;
        sinceStep.start();
        return waitUntil([&] {
            // The goal is checked before each step, so time does not run on once it is met. With
            // the default step, virtual time gains at most 100 ms per 20 ms of real time.
            if (!done() && !m_sync->isSyncing() && sinceStep.elapsed() >= 20) {
                m_time.advance(step);
                sinceStep.restart();
            }
            return done();
        });
    }

    // Members are destroyed in reverse order: the subscription goes before the service it listens
    // to, and the realtime service before the sync service it calls.
    std::unique_ptr<core::sync::SyncService> m_sync;
    std::unique_ptr<RealtimeService> m_realtime;
    std::vector<QSet<QString>> m_invalidations;
    int m_reconnects = 0;
    int m_connectionCount = 0;
    toolkit::async::StreamSubscription m_connections;
};

TEST_F(RealtimeServer, InvalidationEventRefreshesTheNamedCollections)
{
    m_sync->start(m_client.get(), &m_container);
    runTask(m_sync->requestSync()); // caught up, the area list loaded and empty
    (void)m_container.read(storage::areasWithProjectsProvider);
    // The empty list must be loaded before the stream opens. Otherwise "Garden" could arrive with
    // the first load and prove nothing about the event.
    ASSERT_TRUE(waitUntil([&] { return m_container.read(storage::areasWithProjectsProvider).isData(); }));

    m_realtime->start(m_client.get(), &m_container);
    ASSERT_TRUE(waitUntil([&] { return m_connectionCount == 1; }));
    createArea("Garden");
    // The batch window runs on virtual time, so waiting without moving the clock would not deliver
    // the invalidation.
    ASSERT_TRUE(runUntil([&] { return areaNames() == QStringList{"Garden"}; }));
    ASSERT_EQ(m_invalidations.size(), 1u);
    EXPECT_EQ(m_invalidations[0], QSet<QString>{"areas"});
    EXPECT_TRUE(m_prefs->getString("sync_cursor").has_value());
}

TEST_F(RealtimeServer, SilentConnectionIsDroppedAndReopened)
{
    m_realtime->start(m_client.get(), &m_container);
    ASSERT_TRUE(waitUntil([&] { return m_connectionCount == 1; }));
    // Capturing has to begin before the time-out strikes, or the log line could be missed.
    toolkit::log::Capture capture;
    m_time.advance(RealtimeService::kIdleTimeout); // no chunk in virtual time
    ASSERT_TRUE(runUntil([&] { return m_connectionCount == 2; }, 200ms));
    EXPECT_TRUE(capture.contains("[Realtime] stream ended: "));
    // Two connections make one reconnection: the first opening does not count.
    EXPECT_EQ(m_reconnects, 1); // a reconnection reloads the link units
}

TEST_F(RealtimeServer, ReconnectsAfterTheServerRestarts)
{
    m_realtime->start(m_client.get(), &m_container);
    ASSERT_TRUE(waitUntil([&] { return m_connectionCount == 1; }));
    // Read before the stop and passed to the restart, so that the new server works on the same
    // data.
    const QString dataDir = s_server->dataDir();
    s_server->stop();
    ASSERT_TRUE(waitUntil([&] { return !m_realtime->isConnected(); }));

    ASSERT_TRUE(s_server->start(options(dataDir))) << qPrintable(s_server->errorText());
    // The restarted server listens elsewhere; the client follows the new address.
    auto client = makeClient();
    // Called again without a stop in between. The service goes over to the new client but keeps
    // its history, so the next connection is number 2 and counts as a reconnection.
    m_realtime->start(client.get(), &m_container);
    ASSERT_TRUE(runUntil([&] { return m_connectionCount == 2; }, 500ms));
    EXPECT_EQ(m_reconnects, 1);

    // The new connection carries events.
    m_sync->start(client.get(), &m_container);
    // This assignment lets go of the old client, so both services must have been started with the
    // new one before it. Moving the pointer leaves the client's address unchanged.
    m_client = std::move(client);
    recordChange("tags");
    ASSERT_TRUE(runUntil([&] { return !m_invalidations.empty(); }));
    EXPECT_EQ(m_invalidations.back(), QSet<QString>{"tags"});
    m_realtime->stop();
}

TEST_F(RealtimeServer, StopEndsTheConnectionAndTheLoop)
{
    m_realtime->start(m_client.get(), &m_container);
    ASSERT_TRUE(waitUntil([&] { return m_connectionCount == 1; }));
    m_realtime->stop();
    ASSERT_TRUE(waitUntil([&] { return !m_realtime->isConnected(); }));
    // Longer than the largest retry delay of 36 s, so a loop that was still alive would have tried
    // again by now.
    m_time.advance(60s);
    testing_support::processEvents();
    EXPECT_EQ(m_connectionCount, 1);
}

// Past the connect time-out before the request could go out, so the retry opens the stream.
TEST_F(RealtimeServer, AStreamReSentAfterAConnectTimeOutCarriesEventsAndEndsOnCancel)
{
    auto token = std::make_shared<api::CancelToken>();
    api::RequestOptions options;
    options.responseType = api::ResponseType::stream;
    options.noReceiveTimeout = true;
    options.cancelToken = token;
    QCoro::Task<api::ApiResponse> opening = m_client->get(QStringLiteral("/realtime/events"), options);
    // A QCoro task starts running when it is created, so the connect time-out is already counting.
    // The event loop does not turn between the call and this jump, so the first attempt cannot get
    // through.
    m_time.advance(9s);
    bool opened = false;
    api::ApiResponse reply;
    // The coroutine reaches the captured locals through this closure, so the closure has a name
    // and lives until the test ends. A temporary would be gone after the first suspension.
    auto open = [&]() -> QCoro::Task<> {
        reply = co_await std::move(opening);
        opened = true;
    };
    toolkit::async::runDetached(open(), QStringLiteral("[test] open"));
    ASSERT_TRUE(runUntil([&] { return opened; }));
    // Proves that the stream belongs to the second attempt. Without it the test could pass on a
    // connection that never timed out.
    ASSERT_EQ(reply.request.extras.value(api::flags::retryCount, 0).toInt(), 1)
        << "the first attempt did not time out";
    ASSERT_TRUE(reply.stream);

    QByteArray received;
    bool ended = false;
    // Stays empty when the stream simply ends, which lets the last check tell a cancellation from
    // a normal end.
    std::optional<api::HttpErrorKind> endedAs;
    auto read = [&]() -> QCoro::Task<> {
        try {
            while (true) {
                QCoro::Task<std::optional<QByteArray>> reading = reply.stream->next();
                const std::optional<QByteArray> chunk = co_await std::move(reading);
                if (!chunk)
                    break;
                received += *chunk;
            }
        } catch (const api::HttpError &error) {
            endedAs = error.kind();
        }
        ended = true;
    };
    toolkit::async::runDetached(read(), QStringLiteral("[test] read"));
    recordChange("tags");
    // Chunks may split the text anywhere, so the search covers everything received so far.
    ASSERT_TRUE(waitUntil([&] { return received.contains("sync_invalidate"); }))
        << "ended: " << ended;

    // The token was given with the original request and must still govern the one sent again.
    token->cancel(QStringLiteral("aborted"));
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(endedAs, api::HttpErrorKind::cancel);
}

} // namespace
} // namespace sync_test
