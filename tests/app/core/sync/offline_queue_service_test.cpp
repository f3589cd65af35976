/*
 * Checks the offline queue against a preference file in a temporary directory, under a clock that
 * moves only when a test advances it. Tests change a queue through one store and read the file
 * back through another, so a change has to reach the disk and not just memory. Others write the
 * stored text first and build the queue afterwards, because loading is where expired and damaged
 * entries are sorted out. What the queue drops is told to outcome and discard listeners, which may
 * be attached after the loss.
 */
#include "app/core/sync/offline_queue_service.h"

#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using core::sync::Json;
using core::sync::OfflineQueueService;
using core::sync::QueueDiscard;
using core::sync::QueuedOperation;
using core::sync::ReplayOutcome;
using toolkit::prefs::PreferenceStore;
using toolkit::time::FakeTime;
using toolkit::time::Timestamp;

// The preference key that holds the queue's list, used here to plant or read the stored value
// without going through a queue.
const QString kKey = QStringLiteral("offline_queue");

// Every test has its own directory and starts at noon UTC on 15 January 2026. Opening another
// store on the same path stands for a restart of the program.
class OfflineQueueServiceTest : public ::testing::Test {
protected:
    QString prefsPath() const { return m_dir.filePath(QStringLiteral("prefs.json")); }
    std::unique_ptr<PreferenceStore> openStore() { return PreferenceStore::open(prefsPath()); }

    // Builds an operation as if it had been queued that many days ago. With 8 days it is stamped
    // noon UTC on 7 January, which is past the 7-day limit.
    QueuedOperation operationAged(std::int64_t days, const QString &id)
    {
        QueuedOperation op;
        op.id = id;
        op.type = QStringLiteral("create_tasks");
        op.endpoint = QStringLiteral("/tasks");
        op.method = QStringLiteral("POST");
        op.data = Json{{"title", id}};
        // The age is taken off in seconds, so a day is 86,400 of them whatever the local time zone
        // does: 2 days are 172,800.
        op.createdAt = m_time.now().toLocal().addSeconds(-days * 24 * 3600);
        return op;
    }
    // Stores raw text, so a test can plant a damaged list. A queue reads the file when it is
    // built, so call this before building one.
    void storeQueue(const QByteArray &text)
    {
        openStore()->setString(kKey, QString::fromUtf8(text));
    }
    // A missing key gives an empty list. Otherwise the result is what the decoder kept at the
    // current fake time, not the raw content of the file.
    QList<QueuedOperation> storedQueue()
    {
        const auto text = openStore()->getString(kKey);
        if (!text)
            return {};
        return core::sync::decodeOfflineQueue(text->toUtf8(), m_time.now()).kept;
    }

    QTemporaryDir m_dir;
    // The queue is not handed a clock and still follows this one, so it has to exist before a
    // queue loads or stamps an operation.
    FakeTime m_time{Timestamp::utc(2026, 1, 15, 12)};
};

TEST_F(OfflineQueueServiceTest, EnqueueIsStoredBeforeItReturns)
{
    auto store = openStore();
    OfflineQueueService queue(*store);
    QList<QList<QueuedOperation>> published;
    // Listening starts after loading, so the single list expected below can only come from the
    // enqueue.
    auto sub = queue.changes().listen([&](const auto &list) { published.push_back(list); });
    toolkit::log::Capture log;

    // The lower-case method and the query are there on purpose: the stored entry must show POST
    // and /tasks.
    const QString id = queue.enqueueRequest(QStringLiteral("post"), QStringLiteral("/tasks?x=1"),
                                            Json{{"title", "Buy milk"}},
                                            QStringLiteral("abc123"));
    EXPECT_EQ(id, QStringLiteral("abc123"));
    const auto stored = storedQueue();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].endpoint, QStringLiteral("/tasks"));
    EXPECT_EQ(stored[0].method, QStringLiteral("POST"));
    EXPECT_EQ(stored[0].type, QStringLiteral("create_tasks"));
    EXPECT_EQ(stored[0].data, (Json{{"title", "Buy milk"}}));
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published[0], queue.operations());
    EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Queued POST /tasks (create_tasks)")));

    // Without a key the id is a fresh 32-digit one; a body that is not an object is not kept.
    const QString fresh = queue.enqueueRequest(QStringLiteral("DELETE"), QStringLiteral("/notes/2"),
                                               Json::array({1}), std::nullopt);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(fresh).hasMatch());
    EXPECT_TRUE(queue.operations().last().data.is_null());
    // Two entries in the file show that the second enqueue added to the stored list and did not
    // replace it.
    EXPECT_EQ(storedQueue().size(), 2);
}

TEST_F(OfflineQueueServiceTest, FailedStoreIsReportedNotKept)
{
    // A preference file whose folder is a plain file cannot be written, whoever runs the test.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Nothing can be loaded from this path either, so the queue starts empty and the trouble first
    // shows at the enqueue.
    PreferenceStore store(m_dir.filePath(QStringLiteral("blocker/prefs.json")));
    OfflineQueueService queue(store);
    QList<ReplayOutcome> outcomes;
    auto sub = queue.listenOutcomes([&](const auto &o) { outcomes.push_back(o); });
    toolkit::log::Capture log;

    // The failure is told in three ways: an exception for the caller, an outcome for the listener
    // and two log lines. The operation must not stay in memory, where it would look saved until
    // the next restart.
    EXPECT_ANY_THROW(queue.enqueueRequest(QStringLiteral("POST"), QStringLiteral("/tasks"),
                                          Json::object(), QStringLiteral("k")));
    EXPECT_TRUE(queue.isEmpty());
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].message, QStringLiteral("it couldn't be saved for offline sync"));
    // No server reply took part in this failure, so the outcome has no status.
    EXPECT_FALSE(outcomes[0].status);
    EXPECT_TRUE(log.contains(QStringLiteral("[OfflineQueue] Could not persist create_tasks: ")));
    EXPECT_TRUE(log.contains(QStringLiteral("[Offline] Could not queue POST /tasks: ")));
}

TEST_F(OfflineQueueServiceTest, LoadDropsExpiredAndHandsOutcomesToTheFirstListener)
{
    const auto old = operationAged(8, QStringLiteral("old"));
    const auto recent = operationAged(2, QStringLiteral("recent"));
    // One entry lies on each side of the 7-day limit. Both are stored before the queue exists, so
    // it is the constructor that drops the older one.
    storeQueue(core::sync::encodeOfflineQueue({old, recent}));

    auto store = openStore();
    OfflineQueueService queue(*store);
    ASSERT_EQ(queue.operations().size(), 1);
    EXPECT_EQ(queue.operations()[0].id, QStringLiteral("recent"));
    EXPECT_EQ(storedQueue(), queue.operations());

    QList<ReplayOutcome> first, second;
    // The outcome arose in the constructor, before anyone could listen, so the queue holds it and
    // delivers it during this call. The second listener gets nothing, which keeps one loss from
    // being reported twice.
    auto a = queue.listenOutcomes([&](const auto &o) { first.push_back(o); });
    auto b = queue.listenOutcomes([&](const auto &o) { second.push_back(o); });
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].operation.id, QStringLiteral("old"));
    EXPECT_EQ(first[0].message, QStringLiteral("expired: queued offline for over 7 days"));
    EXPECT_TRUE(second.isEmpty());
}

TEST_F(OfflineQueueServiceTest, UnreadableStoredQueueIsRemovedWithADiscard)
{
    struct Case {
        const char *name;
        std::function<void(PreferenceStore &)> write;
    };
    // Broken text, JSON of the wrong shape and a value of the wrong type fail at different points
    // of loading, yet must all end the same way.
    const Case cases[] = {
        {"not JSON", [](PreferenceStore &s) { s.setString(kKey, QStringLiteral("[{")); }},
        {"not a list", [](PreferenceStore &s) { s.setString(kKey, QStringLiteral("{}")); }},
        {"not a text", [](PreferenceStore &s) { s.setInt(kKey, 4); }},
    };
    for (const auto &c : cases) {
        c.write(*openStore());
        auto store = openStore();
        OfflineQueueService queue(*store);
        int discards = 0;
        // The discard also arose while loading and is handed over on listening, so the count is
        // already right on the next line.
        auto sub = queue.listenDiscards([&](const QueueDiscard &) { ++discards; });
        EXPECT_EQ(discards, 1) << c.name;
        EXPECT_TRUE(queue.isEmpty()) << c.name;
        // The key is removed, not just emptied. If the bad value stayed, the next start would run
        // into it again.
        EXPECT_FALSE(openStore()->contains(kKey)) << c.name;
    }
}

TEST_F(OfflineQueueServiceTest, OneDamagedEntryDoesNotWipeTheOthers)
{
    const auto a = operationAged(1, QStringLiteral("a"));
    const auto b = operationAged(1, QStringLiteral("b"));
    // The middle entry has an id and nothing else, so it cannot be read as an operation. Its place
    // between two good ones shows that loading goes on past it and keeps their order.
    Json list = Json::array({a.toJson(), Json{{"id", "broken"}}, b.toJson()});
    storeQueue(toolkit::json::dumpBytes(list));

    auto store = openStore();
    OfflineQueueService queue(*store);
    ASSERT_EQ(queue.operations().size(), 2);
    EXPECT_EQ(queue.operations()[0].id, QStringLiteral("a"));
    EXPECT_EQ(queue.operations()[1].id, QStringLiteral("b"));
    EXPECT_EQ(storedQueue(), queue.operations());
    int discards = 0;
    auto sub = queue.listenDiscards([&](const QueueDiscard &) { ++discards; });
    EXPECT_EQ(discards, 1);
}

TEST_F(OfflineQueueServiceTest, ReplayOperationsPersistEachChange)
{
    auto store = openStore();
    OfflineQueueService queue(*store);
    QList<ReplayOutcome> outcomes;
    auto sub = queue.listenOutcomes([&](const auto &o) { outcomes.push_back(o); });
    queue.enqueue(Json{{"expected_version", 5}, {"title", "x"}}, QStringLiteral("/tasks/1"),
                  QStringLiteral("one"), QStringLiteral("PUT"), QStringLiteral("update_tasks"));
    queue.enqueue(nullptr, QStringLiteral("/tasks/2"), QStringLiteral("two"),
                  QStringLiteral("PATCH"), QStringLiteral("patch_tasks"));

    // Kept three times, dropped with its outcome the fourth.
    for (int expected = 1; expected <= 3; ++expected) {
        // True means the operation stays queued. The raised count has to be in the file each time,
        // or a restart would give the write a fresh set of tries.
        EXPECT_TRUE(queue.bumpRetry(QStringLiteral("one"), QStringLiteral("server error (500)"), 500));
        EXPECT_EQ(storedQueue()[0].retryCount, expected);
    }
    EXPECT_FALSE(queue.bumpRetry(QStringLiteral("one"), QStringLiteral("server error (500)"), 500));
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].status, 500);
    // The fourth call finds all 3 retries used and drops the operation as it stands, so the
    // outcome carries 3 and not 4.
    EXPECT_EQ(outcomes[0].operation.retryCount, 3);
    // An id that is not in the queue gives false and no outcome: the total is only 2 after the
    // drop further down.
    EXPECT_FALSE(queue.bumpRetry(QStringLiteral("unknown"), QString(), std::nullopt));

    // This operation was queued with a null body, so re-stamping has to create the object that
    // holds the version. The stored flag tells a later replay that the write has already had its
    // re-stamp.
    queue.restampVersion(QStringLiteral("two"), 8);
    auto stored = storedQueue();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].data, (Json{{"expected_version", 8}}));
    EXPECT_TRUE(stored[0].versionRestamped);

    queue.dropWithOutcome(QStringLiteral("two"), QStringLiteral("conflict (server-side version is newer)"), 409);
    EXPECT_TRUE(storedQueue().isEmpty());
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[1].status, 409);

    queue.enqueue(nullptr, QStringLiteral("/tasks/3"), QStringLiteral("three"),
                  QStringLiteral("DELETE"), QStringLiteral("delete_tasks"));
    queue.remove(QStringLiteral("three"));
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(storedQueue().isEmpty());
}

TEST_F(OfflineQueueServiceTest, ExpireOldDropsWhatPassedSevenDays)
{
    using namespace std::chrono_literals;
    auto store = openStore();
    OfflineQueueService queue(*store);
    queue.enqueue(nullptr, QStringLiteral("/tasks"), QStringLiteral("first"),
                  QStringLiteral("POST"), QStringLiteral("create_tasks"));
    m_time.advance(24h);
    queue.enqueue(nullptr, QStringLiteral("/tasks"), QStringLiteral("second"),
                  QStringLiteral("POST"), QStringLiteral("create_tasks"));
    // For the first operation this adds up to 24 hours plus 6 days less a microsecond, just short
    // of 7 days. The next microsecond makes it exactly 7 days, which already counts as expired,
    // while the second operation is then 6 days old and stays.
    m_time.advance(6 * 24h - 1us);
    queue.expireOld();
    EXPECT_EQ(queue.operations().size(), 2); // a microsecond short of 7 days is still kept
    m_time.advance(1us);
    queue.expireOld();
    ASSERT_EQ(queue.operations().size(), 1);
    EXPECT_EQ(queue.operations()[0].id, QStringLiteral("second"));
    EXPECT_EQ(storedQueue(), queue.operations());
    QList<ReplayOutcome> outcomes;
    // The listener is attached after the expiry and still gets the outcome, so waiting for a
    // listener is not limited to losses found while loading.
    auto sub = queue.listenOutcomes([&](const auto &o) { outcomes.push_back(o); });
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].operation.id, QStringLiteral("first"));
}

TEST_F(OfflineQueueServiceTest, ClearEmptiesTheStoredQueue)
{
    {
        // The inner block ends this queue and its store, so the pair built after it knows only
        // what the file says.
        auto store = openStore();
        OfflineQueueService queue(*store);
        queue.enqueue(nullptr, QStringLiteral("/tasks/3"), QStringLiteral("three"),
                      QStringLiteral("DELETE"), QStringLiteral("delete_tasks"));
        queue.clear();
        EXPECT_TRUE(queue.isEmpty());
    }
    auto store = openStore();
    OfflineQueueService reloaded(*store);
    EXPECT_TRUE(reloaded.isEmpty());
}

} // namespace

namespace {

// Two windows of one process writing through one store share one queue, so neither overwrites
// the other's writes with its own list.
TEST_F(OfflineQueueServiceTest, WindowsOfOneProcessShareTheQueueOfTheirStore)
{
    // Sharing goes by store: two calls with this one must give the same queue, while the other
    // store, with its own file, gets a separate one.
    auto store = openStore();
    auto other = PreferenceStore::open(m_dir.filePath(QStringLiteral("other.json")));
    std::shared_ptr<OfflineQueueService> first = core::sync::sharedOfflineQueue(*store);
    std::shared_ptr<OfflineQueueService> second = core::sync::sharedOfflineQueue(*store);
    EXPECT_EQ(first, second);
    EXPECT_NE(core::sync::sharedOfflineQueue(*other), first);

    first->enqueue(Json{{"title", "a"}}, QStringLiteral("/tasks"), std::nullopt,
                   QStringLiteral("POST"), QStringLiteral("create_tasks"));
    second->enqueue(Json{{"title", "b"}}, QStringLiteral("/tasks"), std::nullopt,
                    QStringLiteral("POST"), QStringLiteral("create_tasks"));
    EXPECT_EQ(storedQueue().size(), 2);

    // Once nobody holds it, the next window loads the stored queue afresh.
    const std::weak_ptr<OfflineQueueService> held = first;
    // Both holders have to let go. The expired weak pointer then shows that sharedOfflineQueue
    // keeps no owning reference, which would otherwise hold the queue in memory after its last
    // window.
    first.reset();
    second.reset();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(core::sync::sharedOfflineQueue(*store)->operations().size(), 2);
}

} // namespace
