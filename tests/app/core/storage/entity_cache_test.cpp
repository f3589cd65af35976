/*
 * Runs EntityCache against real files on virtual time: scopes made of a user and a server,
 * whole-list writes, single-record changes, and opening, warming, flushing and wiping. Most tests
 * set a scope, drive a task to its end with runTask(), then compare what memory gives, what the
 * file holds and whether the kind counts as stale. A record change reaches its file after one
 * second, or earlier through a flush or a scope change, so tests bring about one of these before
 * they read the disk. Writes name the scope they belong to and are dropped once it has ended.
 */
#include "tests/app/core/storage/cache_fixture.h"
#include "toolkit/async/detached.h"

#include "toolkit/log/log.h"

#include <QFileInfo>

#include <chrono>

using namespace std::chrono_literals;

namespace storage_test {
namespace {

using storage::CachedEntry;
using testing_support::waitUntil;

// No entry and an entry without rows both give an empty list, so a test that must tell them apart
// checks the optional itself. A row without an id shows up as "?".
QStringList idsOf(const std::optional<CachedEntry> &entry)
{
    QStringList ids;
    if (entry)
        for (const Json &r : entry->rows)
            ids << QString::fromStdString(r.value("id", std::string("?")));
    return ids;
}

// A collection's member names, in its order.
QStringList membersOf(const Json &collection)
{
    QStringList names;
    for (auto it = collection.begin(); it != collection.end(); ++it)
        names << QString::fromStdString(it.key());
    return names;
}

using EntityCacheScope = CacheTest;

TEST_F(EntityCacheScope, InvalidUserIdsLeaveNoScope)
{
    struct Case {
        QString id;
        bool accepted;
    };
    // The accepted ids use ASCII letters, digits, an underscore and a hyphen. The id becomes part
    // of a folder name, so a slash in it would add a level to the path.
    const Case cases[] = {{"", false},       {"a/b", false},    {"../x", false}, {"a b", false},
                          {"ü", false},      {"user_1-A", true}, {"42", true}};
    for (const Case &c : cases) {
        auto cache = makeCache();
        // Starts the count at setScope(), whatever opening the cache may have reported.
        m_scopeCalls.clear();
        cache->setScope(c.id);
        EXPECT_EQ(cache->userScope().has_value(), c.accepted) << c.id.toStdString();
        // No scope had been set, so an invalid id tells nobody.
        EXPECT_EQ(m_scopeCalls.size(), c.accepted ? 1u : 0u) << c.id.toStdString();
    }
}

TEST_F(EntityCacheScope, InvalidIdAfterAScopeClearsItAndTellsNone)
{
    auto cache = makeCache();
    cache->setScope("alice");
    cache->setScope("bad id");
    EXPECT_FALSE(cache->userScope());
    // The refused id ends alice's scope, and that is a change of its own: the callback gets
    // "alice" first and then nullopt.
    ASSERT_EQ(m_scopeCalls.size(), 2u);
    EXPECT_EQ(m_scopeCalls[0], QString("alice"));
    EXPECT_EQ(m_scopeCalls[1], std::nullopt);
}

TEST_F(EntityCacheScope, SameIdKeepsMemoryAndTellsNobody)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
    m_scopeCalls.clear();
    // Memory is kept, but a scope taken before this call no longer admits writes;
    // WritesNamingAnEndedScopeAreDroppedAndLogged covers that side with the same user signing in
    // again.
    cache->setScope("alice");
    EXPECT_TRUE(m_scopeCalls.empty());
    EXPECT_EQ(idsOf(cache->readEntrySync("task")), QStringList{"1"});
}

TEST_F(EntityCacheScope, UsersAndServersAreKeptApart)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("a1")}));
    cache->setScope("bob");
    EXPECT_FALSE(cache->readEntrySync("task"));
    // The first check covers memory only; this one may go to the disk, where alice's file exists,
    // and must still find nothing for bob.
    EXPECT_FALSE(runTask(cache->readEntry("task")));
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("b1")}));

    const QString firstServer = m_baseUrl;
    // No call tells the cache about the new server. It has to notice by itself, through the URL
    // callback, when it is next used.
    m_baseUrl = "http://127.0.0.1:9999";
    EXPECT_FALSE(runTask(cache->readEntry("task"))); // bob on another server has nothing

    m_baseUrl = firstServer;
    cache->setScope("alice");
    // Both the user and the server are back to the first pair, so alice's list must be found
    // again, untouched by what bob wrote under the same kind.
    EXPECT_EQ(idsOf(runTask(cache->readEntry("task"))), QStringList{"a1"});
    EXPECT_TRUE(QFileInfo::exists(fileOf("alice", "task")));
    EXPECT_TRUE(QFileInfo::exists(fileOf("bob", "task")));
}

TEST_F(EntityCacheScope, NothingIsReadOrWrittenWithoutAUser)
{
    auto cache = makeCache();
    // Without a user both changes end normally and are simply not carried out: no entry in memory,
    // no scheduled write, no folder on disk.
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
    runTask(cache->upsertEntity(cache->currentScope(), "task", "2", row("2")));
    EXPECT_FALSE(cache->readEntrySync("task"));
    EXPECT_FALSE(cache->hasPendingWrite("task"));
    EXPECT_TRUE(QDir(cacheRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(EntityCacheScope, ServerChangeSendsScheduledWritesToTheOldServer)
{
    auto cache = makeCache();
    cache->setScope("alice");
    // This only schedules a write, so the file does not exist yet when the URL changes.
    runTask(cache->upsertEntity(cache->currentScope(), "task", "1", row("1")));
    const QString oldServer = m_baseUrl;
    m_baseUrl = "http://example.test";
    EXPECT_FALSE(cache->readEntrySync("task")); // the memory copy went with the old server
    // Virtual time has not moved, so the write that lands in the old server's folder was brought
    // forward by the server change and not by its one-second timer.
    settle();
    EXPECT_EQ(readJson(fileOf("alice", "task", oldServer)).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(fileOf("alice", "task")));
}

using EntityCacheLists = CacheTest;

TEST_F(EntityCacheLists, WriteKeepsOrderAndStampsOnlyAfterTheWrite)
{
    auto cache = makeCache();
    cache->setScope("alice");
    // A kind that was never written has no stamp and counts as stale.
    EXPECT_TRUE(cache->isStale("task", 300s));
    runTask(cache->writeEntry(cache->currentScope(), "task",
                              {row("b"), row("a"), row("c"), row("a", "again")}));

    // A later row with the same id replaces the earlier one in its place.
    const Json onDisk = readJson(fileOf("alice", "task"));
    QStringList keys;
    for (auto it = onDisk.begin(); it != onDisk.end(); ++it)
        keys << QString::fromStdString(it.key());
    EXPECT_EQ(keys, (QStringList{"b", "a", "c"}));
    EXPECT_EQ(onDisk["a"]["title"], "again");
    EXPECT_EQ(idsOf(cache->readEntrySync("task")), (QStringList{"b", "a", "c"}));

    EXPECT_FALSE(cache->isStale("task", 300s));
    // The stamp already counts in memory, but its file is written apart from the list, so the
    // event loop has to run before _meta is read.
    settle();
    const Json meta = readJson(fileOf("alice", "_meta"));
    ASSERT_TRUE(meta.contains("task"));
    EXPECT_EQ(QString::fromStdString(meta["task"]),
              m_time.now().toLocal().toIso8601()); // local time, no zone
}

// The clock stands still unless advanced, so the age is exactly 300 s at the first check and
// 300.001 s at the second.
TEST_F(EntityCacheLists, StaleOnlyPastTheMaximumAge)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
    m_time.advance(300s);
    EXPECT_FALSE(cache->isStale("task", 300s)); // equal age is still fresh
    m_time.advance(1ms);
    EXPECT_TRUE(cache->isStale("task", 300s));
}

TEST_F(EntityCacheLists, NumericIdsAndRowsWithoutIdAreKept)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "graph_workspace",
                              {Json{{"nodes", 1}}, Json{{"nodes", 2}}, Json{{"id", 7}}}));
    const auto entry = cache->readEntrySync("graph_workspace");
    ASSERT_TRUE(entry);
    // Id-less rows must not collapse into one "null" member.
    ASSERT_EQ(entry->rows.size(), 3);
    EXPECT_EQ(entry->rows[0]["nodes"], 1);
    EXPECT_EQ(entry->rows[1]["nodes"], 2);
    // Member names are text, so the numeric id 7 is stored under "7".
    EXPECT_TRUE(readJson(fileOf("alice", "graph_workspace")).contains("7"));
}

TEST_F(EntityCacheLists, FirstListWriteKeepsOtherKindsStamps)
{
    {
        // This cache is let go at the end of the block. The next one starts with empty memory and
        // must take in the stamps on disk before it adds its own, or writing "note" would wipe out
        // the stamp of "task".
        auto cache = makeCache();
        cache->setScope("alice");
        runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
        settle();
    }
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "note", {row("n")}));
    settle();
    const Json meta = readJson(fileOf("alice", "_meta"));
    EXPECT_TRUE(meta.contains("task"));
    EXPECT_TRUE(meta.contains("note"));
    // The kept stamp must also count in the second cache, which never wrote "task" itself.
    EXPECT_FALSE(cache->isStale("task", 300s));
}

TEST_F(EntityCacheLists, MetaMembersThatAreNotDatesAreIgnored)
{
    writeBytes(fileOf("alice", "_meta"),
               R"({"task":"2026-01-15T12:00:00.000","note":"yesterday","goal":5})");
    auto cache = makeCache();
    cache->setScope("alice");
    // Each member is judged alone: the word and the number leave their kinds without a stamp but
    // do not spoil the date beside them. This check holds only while the fake clock starts no more
    // than 300 s after that date.
    EXPECT_FALSE(cache->isStale("task", 300s));
    EXPECT_TRUE(cache->isStale("note", 300s));
    EXPECT_TRUE(cache->isStale("goal", 300s));
}

TEST_F(EntityCacheLists, CorruptOrWrongFilesReadAsNoneAndStay)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // One file stops in the middle of a member, one is valid JSON but not an object, one has bytes
    // that UTF-8 never uses, and one has no bytes at all.
    const Case cases[] = {
        {"torn", R"({"1":{"id":"1","title":"a"},"2":{"id")"},
        {"a list", R"([{"id":"1"}])"},
        {"not UTF-8", "{\"1\":{\"id\":\"\xff\xfe\"}}"},
        {"empty", ""},
    };
    for (const Case &c : cases) {
        writeBytes(fileOf("alice", "task"), c.bytes);
        // The stamp says fresh, as after a write that another program then damaged.
        writeBytes(fileOf("alice", "_meta"),
                   QByteArray("{\"task\":\"") + m_time.now().toLocal().toIso8601().toUtf8()
                       + "\"}");
        auto cache = makeCache();
        cache->setScope("alice");
        // Guards the setup: without a fresh stamp here, the stale check after the read would prove
        // nothing.
        ASSERT_FALSE(cache->isStale("task", 300s)) << c.name;
        toolkit::log::Capture log;
        EXPECT_FALSE(runTask(cache->readEntry("task"))) << c.name;
        EXPECT_TRUE(cache->isStale("task", 300s)) << c.name; // so the list is fetched again
        // Where readEntry() gives no entry, readList() gives an empty list, so its callers need no
        // check for a missing one.
        EXPECT_TRUE(runTask(cache->readList("task")).isEmpty()) << c.name;
        EXPECT_TRUE(log.contains("[EntityCache] Cache read failed for task: ")) << c.name;
        // Reading must not repair, replace or delete the bad file; only a later write may do that.
        EXPECT_EQ(readBytes(fileOf("alice", "task")), c.bytes) << c.name;
    }
}

TEST_F(EntityCacheLists, FailedWriteIsLoggedAndNotStamped)
{
    auto cache = makeCache();
    cache->setScope("alice");
    // A file where the user folder should be makes every write fail.
    writeBytes(cacheRoot() + "/s_" + storage::serverScopeKey(m_baseUrl) + "/u_alice", "x");
    toolkit::log::Capture log;
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
    EXPECT_TRUE(log.contains("[EntityCache] Cache write failed for task: "));
    // The stamp depends on the file having been written. Otherwise the kind would pass for fresh
    // after a restart although the disk holds nothing for it.
    EXPECT_TRUE(cache->isStale("task", 300s));
    EXPECT_EQ(idsOf(cache->readEntrySync("task")), QStringList{"1"}); // memory stays
}

TEST_F(EntityCacheLists, ReplacingAFileNeverLeavesItHalfWritten)
{
    auto cache = makeCache();
    cache->setScope("alice");
    QList<Json> rows;
    // The temporary byte array lives until push_back() returns, and Json copies the text, so no
    // row keeps a pointer into it.
    for (int i = 0; i < 600; ++i)
        rows.push_back(row(QByteArray::number(i).constData()));
    runTask(cache->writeEntry(cache->currentScope(), "task", rows));
    // Writes of one kind run in order: the small list started last is what stays.
    auto big = cache->writeEntry(cache->currentScope(), "task", rows);
    // A QCoro task starts running when it is called, so both writes are under way before either is
    // awaited. The order of the two awaits below does not decide which list stays.
    auto small = cache->writeEntry(cache->currentScope(), "task", {row("only")});
    runTask(std::move(big));
    runTask(std::move(small));
    runTask(cache->flush());
    EXPECT_EQ(readJson(fileOf("alice", "task")).size(), 1u);
    const QStringList leftovers =
        QFileInfo(fileOf("alice", "task")).dir().entryList(QDir::Files | QDir::Hidden);
    // QDir::Hidden is in the filter so that a temporary file whose name starts with a dot would be
    // listed too. The list comes sorted by name, which puts _meta.json first.
    EXPECT_EQ(leftovers, (QStringList{"_meta.json", "task.json"})); // no temporary files left
}

TEST_F(EntityCacheLists, AResultArrivingAfterAScopeChangeIsDropped)
{
    // Large enough that decoding cannot finish before the scope changes.
    QByteArray big = "{";
    for (int i = 0; i < 5000; ++i)
        big += (i ? ",\"" : "\"") + QByteArray::number(i) + "\":{\"id\":\"" + QByteArray::number(i)
            + "\",\"title\":\"a title long enough to take a while\"}";
    writeBytes(fileOf("alice", "task"), big + "}");
    auto cache = makeCache();
    cache->setScope("alice");
    // The outer optional tells whether the reader has finished, the inner one whether it got an
    // entry. One level alone could not tell a dropped result from one still on its way.
    std::optional<std::optional<CachedEntry>> result;
    // The cache and the result are passed as parameters because a coroutine keeps its parameters
    // in its frame. Captures would be gone with the lambda at the end of this statement, while the
    // coroutine is still waiting.
    auto reader = [](std::shared_ptr<EntityCache> c,
                     std::optional<std::optional<CachedEntry>> &out) -> QCoro::Task<> {
        QCoro::Task<std::optional<CachedEntry>> reading = c->readEntry(QStringLiteral("task"));
        out = co_await std::move(reading);
    }(cache, result);
    // The reader has started and is suspended; had it finished already, the scope change below
    // would come too late to test anything.
    ASSERT_FALSE(result.has_value());
    cache->setScope("bob"); // while the file is decoded on the worker
    ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    // The late rows belong to alice, so they must not turn up in memory under bob either.
    EXPECT_FALSE(cache->readEntrySync("task"));
}

using EntityCacheRecords = CacheTest;

TEST_F(EntityCacheRecords, UpsertsWithinASecondAreWrittenOnceAfterTheFirst)
{
    auto cache = makeCache();
    cache->setScope("alice");
    // Starts the timer at 0 ms. The later upserts come at 200 and 500 ms and leave it alone, so
    // there is no file at 999 ms, and at 1000 ms one write takes all three changes.
    runTask(cache->upsertEntity(cache->currentScope(), "task", "1", row("1")));
    m_time.advance(200ms);
    runTask(cache->upsertEntity(cache->currentScope(), "task", "2", row("2")));
    m_time.advance(300ms);
    // This row has no title, so the comparison on disk shows whether the old one was replaced or
    // merged into.
    runTask(cache->upsertEntity(cache->currentScope(), "task", "1",
                                Json{{"id", "1"}, {"other", true}}));
    m_time.advance(499ms);
    EXPECT_FALSE(QFileInfo::exists(fileOf("alice", "task")));
    m_time.advance(1ms); // one second after the first change, not after the last
    settle();
    const Json onDisk = readJson(fileOf("alice", "task"));
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk["1"], (Json{{"id", "1"}, {"other", true}})); // replaced whole
    // The later upserts joined the first timer; had they set their own, those would still be
    // waiting here.
    EXPECT_EQ(m_time.pendingTimers(), 0u);
    // Merging does not stamp the list: a kind only ever upserted counts as stale.
    EXPECT_TRUE(cache->isStale("task", 300s));
}

TEST_F(EntityCacheRecords, ListWriteCancelsTheScheduledWrite)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->upsertEntity(cache->currentScope(), "task", "old", row("old")));
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("new")}));
    EXPECT_FALSE(cache->hasPendingWrite("task"));
    // Well past the one-second delay, so a timer that the list write failed to cancel would have
    // fired by now.
    m_time.advance(2s);
    settle();
    const Json onDisk = readJson(fileOf("alice", "task"));
    EXPECT_EQ(onDisk.size(), 1u);
    EXPECT_TRUE(onDisk.contains("new"));
}

TEST_F(EntityCacheRecords, MergesKeepTheFileRecordsAndRemoveWorks)
{
    writeBytes(fileOf("alice", "task"), R"({"1":{"id":"1"},"2":{"id":"2"}})");
    auto cache = makeCache();
    cache->setScope("alice");
    // The collection is not in memory yet, so the change has to read the file first. Starting from
    // an empty collection would lose records 1 and 2 with the next write.
    runTask(cache->upsertEntity(cache->currentScope(), "task", "3", row("3")));
    runTask(cache->removeEntity(cache->currentScope(), "task", "1"));
    EXPECT_EQ(idsOf(cache->readEntrySync("task")), (QStringList{"2", "3"}));
    EXPECT_EQ(runTask(cache->readEntity("task", "2")), (Json{{"id", "2"}}));
    EXPECT_FALSE(runTask(cache->readEntity("task", "1")));
    // Writes the scheduled changes out now, so the test need not move the clock.
    runTask(cache->flush());
    const Json onDisk = readJson(fileOf("alice", "task"));
    EXPECT_FALSE(onDisk.contains("1"));
    EXPECT_TRUE(onDisk.contains("3"));
}

TEST_F(EntityCacheRecords, ScopeChangeWritesTheOldUsersChangesFirst)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->upsertEntity(cache->currentScope(), "note", "n", row("n")));
    // Alice's change is still waiting for its timer here. It must go out under her folder,
    // although bob is the current user by the time it is written.
    cache->setScope("bob");
    settle();
    EXPECT_EQ(readJson(fileOf("alice", "note")).size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(fileOf("bob", "note")));
}

TEST_F(EntityCacheRecords, WritesNamingAnEndedScopeAreDroppedAndLogged)
{
    // One way for a session to end. It gets the URL next to the cache because moving to another
    // server is an assignment and not a call on the cache.
    struct End {
        const char *name;
        std::function<void(EntityCache &cache, QString &baseUrl)> run;
    };
    const End ends[] = {
        {"another user signed in", [](EntityCache &c, QString &) { c.setScope("bob"); }},
        {"the same user signed in again", [](EntityCache &c, QString &) { c.setScope("alice"); }},
        {"signed out", [](EntityCache &c, QString &) { c.clearScope(); }},
        {"another server", [](EntityCache &, QString &url) { url = "http://127.0.0.1:9999"; }},
    };
    using Write = std::function<QCoro::Task<>(EntityCache &, session::SessionScope)>;
    const std::pair<const char *, Write> writes[] = {
        {"list", [](EntityCache &c, session::SessionScope scope) {
             return c.writeEntry(scope, "task", {row("stale")});
         }},
        {"patch", [](EntityCache &c, session::SessionScope scope) {
             return c.patchEntry(scope, "task", Json{{"stale", row("stale")}});
         }},
        {"upsert", [](EntityCache &c, session::SessionScope scope) {
             return c.upsertEntity(scope, "task", "stale", row("stale"));
         }},
        {"removal", [](EntityCache &c, session::SessionScope scope) {
             // Aims at the one record that exists: if this removal went through, the file would
             // lose "kept", whereas the other writes would show as an added "stale".
             return c.removeEntity(scope, "task", "kept");
         }},
    };
    const QString firstServer = m_baseUrl;
    for (const End &end : ends) {
        for (const auto &[writeName, write] : writes) {
            SCOPED_TRACE(std::string(end.name) + ", " + writeName);
            // Each of the 16 pairs starts over, since the pair before may have left another URL,
            // and its files would be loaded by the new cache.
            m_baseUrl = firstServer;
            QDir(cacheRoot()).removeRecursively();
            auto cache = makeCache();
            cache->setScope("alice");
            runTask(cache->writeEntry(cache->currentScope(), "task", {row("kept")}));
            // Taken while the session still lives, the way a request holds its scope until the
            // reply comes.
            const session::SessionScope fetchedUnder = cache->currentScope();
            end.run(*cache, m_baseUrl);

            toolkit::log::Capture log;
            runTask(write(*cache, fetchedUnder));
            EXPECT_TRUE(log.contains("[Session] cache write of an ended session dropped: task"));
            EXPECT_FALSE(cache->hasPendingWrite("task"));
            EXPECT_FALSE(idsOf(cache->readEntrySync("task")).contains("stale"));
            // A write that was kept after all could still leave through the flush, through its
            // timer or through the event loop. Each gets its chance before the file is compared.
            runTask(cache->flush());
            m_time.advance(2s);
            settle();
            // Read under the first server, because one of the endings has changed m_baseUrl.
            EXPECT_EQ(readJson(fileOf("alice", "task", firstServer)),
                      Json({{"kept", row("kept")}}));
        }
    }
}

TEST_F(EntityCacheRecords, PatchWaitingForItsFileIsDroppedWhenTheSameUserSignsInAgain)
{
    Json stored = Json::object();
    for (int i = 0; i < 2000; ++i)
        stored[std::to_string(i)] = row(std::to_string(i).c_str());
    // Its file is read on a worker, which may be done before the patch waits for it: then
    // that run shows nothing and the next one tries again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Written anew for each attempt, so an upsert that went through in an earlier run cannot
        // leave "new" in the file and spoil the check.
        writeBytes(fileOf("alice", "task"), toolkit::json::dumpBytes(stored));
        auto cache = makeCache();
        cache->setScope("alice");
        QCoro::Task<> patching =
            cache->upsertEntity(cache->currentScope(), "task", "new", row("new"));
        // Ready means the patch never had to wait, so ending the session now would prove nothing.
        if (patching.isReady())
            continue;
        cache->setScope("alice"); // the session ends while the patch waits
        runTask(std::move(patching));
        // The file must still load in full for the new session: dropping the patch must not cost
        // any of the 2000 records it was waiting for.
        const QStringList ids = idsOf(runTask(cache->readEntry("task")));
        EXPECT_EQ(ids.size(), 2000);
        EXPECT_FALSE(ids.contains("new"));
        EXPECT_FALSE(cache->hasPendingWrite("task"));
        // One attempt that caught the patch waiting is enough. Falling out of the loop means that
        // none did, and that fails the test instead of passing it unchecked.
        return;
    }
    FAIL() << "the file was never read while the patch waited";
}

using EntityCacheLifecycle = CacheTest;

TEST_F(EntityCacheLifecycle, WipeEmptiesTheFolderAndDropsScheduledWrites)
{
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->writeEntry(cache->currentScope(), "task", {row("1")}));
    // Left scheduled on purpose, so that the wipe has a pending write to drop besides the file of
    // "task".
    runTask(cache->upsertEntity(cache->currentScope(), "note", "n", row("n")));
    runTask(cache->wipeAll());
    // A scope change writes out what is scheduled, so a note that survived the wipe would come
    // back to the disk here, or when the clock passes its timer.
    cache->clearScope();
    m_time.advance(2s);
    settle();
    // The wipe empties the root but leaves the folder itself in place.
    EXPECT_TRUE(QDir(cacheRoot()).exists());
    EXPECT_TRUE(QDir(cacheRoot()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(EntityCacheLifecycle, OpeningSweepsEarlierLayoutsOnly)
{
    // In the current layout an s_ folder for the server stands between the root and u_. A user
    // folder or a collection file directly under the root is therefore an earlier layout.
    writeBytes(cacheRoot() + "/u_old/task.json", "{}");
    writeBytes(cacheRoot() + "/task.json", "{}");
    writeBytes(fileOf("alice", "task"), R"({"1":{"id":"1"}})");
    auto cache = makeCache();
    // The sweep need not be over when makeCache() returns, so the test waits for both leftovers to
    // go. Only then does it mean something that alice's file is still there.
    ASSERT_TRUE(waitUntil([&] { return !QFileInfo::exists(cacheRoot() + "/task.json"); }));
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(cacheRoot() + "/u_old"); }));
    EXPECT_TRUE(QFileInfo::exists(fileOf("alice", "task")));
}

TEST_F(EntityCacheLifecycle, WarmUpLoadsTheScopesCollections)
{
    writeBytes(fileOf("alice", "task"), R"({"1":{"id":"1"}})");
    writeBytes(fileOf("alice", "section"), R"({"s":{"id":"s"}})");
    writeBytes(fileOf("alice", "project"), "broken");
    writeBytes(fileOf("bob", "goal"), R"({"g":{"id":"g"}})");
    auto cache = makeCache();
    runTask(cache->warmUp()); // no scope: nothing
    EXPECT_FALSE(cache->readEntrySync("task"));
    cache->setScope("alice");
    toolkit::log::Capture log;
    runTask(cache->warmUp());
    EXPECT_EQ(idsOf(cache->readEntrySync("task")), QStringList{"1"});
    EXPECT_EQ(idsOf(cache->readEntrySync("section")), QStringList{"s"});
    EXPECT_FALSE(cache->readEntrySync("project"));
    // "goal" exists only in bob's folder, so finding it here would mean that the warm-up had
    // crossed users.
    EXPECT_FALSE(cache->readEntrySync("goal"));
    EXPECT_TRUE(log.lines().isEmpty()); // a broken file is skipped silently
}

TEST_F(EntityCacheLifecycle, SlowWarmUpReturnsOnTimeAndStillFillsMemory)
{
    writeBytes(fileOf("alice", "task"), R"({"1":{"id":"1"}})");
    auto cache = makeCache();
    cache->setScope("alice");
    // Set only after warmUp() has returned to its caller, so it tells the end of the wait apart
    // from the arrival of the data.
    bool returned = false;
    auto warming = [](std::shared_ptr<EntityCache> c, bool &done) -> QCoro::Task<> {
        QCoro::Task<> warming = c->warmUp();
        co_await std::move(warming);
        done = true;
    }(cache, returned);
    // The worker's result has not been delivered yet; the budget runs out first.
    m_time.advance(400ms);
    // Neither settle() nor waitUntil() has run since the call, so the return is owed to the 400 ms
    // of virtual time and not to a finished load.
    EXPECT_TRUE(returned);
    // Running out of time ends only the wait. The load goes on, and its result still reaches
    // memory once the event loop delivers it.
    EXPECT_TRUE(waitUntil([&] { return cache->readEntrySync("task").has_value(); }));
}

// A warm-up keeps the file's text unparsed; every other read and change must still see the
// file's records, as if the warm-up had parsed them.
TEST_F(EntityCacheLifecycle, WarmedTextServesEveryReadAndChange)
{
    const QByteArray file = R"({"1":{"id":"1","title":"a"},"2":{"id":"2","title":"b"}})";
    struct Case {
        const char *name;
        std::function<void(EntityCache &)> change;
        QStringList ids; // after the change
    };
    const Case cases[] = {
        {"read", [](EntityCache &) {}, {"1", "2"}},
        {"upsert",
         [](EntityCache &c) { runTask(c.upsertEntity(c.currentScope(), "task", "3", row("3"))); },
         {"1", "2", "3"}},
        {"patch over a member",
         [](EntityCache &c) {
             // Replaces record 1 where it stands, so the order stays 1, 2; a patch that removed
             // and appended would give 2, 1.
             runTask(c.patchEntry(c.currentScope(), "task", Json{{"1", row("1", "new")}}));
         },
         {"1", "2"}},
        {"remove", [](EntityCache &c) { runTask(c.removeEntity(c.currentScope(), "task", "1")); },
         {"2"}},
        {"list write",
         [](EntityCache &c) { runTask(c.writeEntry(c.currentScope(), "task", {row("9")})); },
         {"9"}},
    };
    for (const Case &c : cases) {
        writeBytes(fileOf("alice", "task"), file);
        auto cache = makeCache();
        cache->setScope("alice");
        runTask(cache->warmUp());
        // A stored entry comes in the form memory holds it in, as text or as rows. It has to be
        // the text here, or the case would not cover the step from text to records.
        const std::optional<storage::StoredEntry> held = cache->readStoredSync("task");
        ASSERT_TRUE(held && held->text) << c.name;
        EXPECT_EQ(*held->text, file) << c.name;
        c.change(*cache);
        // This read turns held text into rows, so even the case that changes nothing ends without
        // text below.
        EXPECT_EQ(idsOf(cache->readEntrySync("task")), c.ids) << c.name;
        // Once parsed, the rows are what a reader of the stored entry gets.
        const std::optional<storage::StoredEntry> after = cache->readStoredSync("task");
        ASSERT_TRUE(after) << c.name;
        EXPECT_FALSE(after->text) << c.name;
        EXPECT_EQ(idsOf(CachedEntry{after->rows}), c.ids) << c.name;
        runTask(cache->flush());
        // Checks names and order on disk. After a plain read there is nothing to write, and the
        // file still has its own two members.
        EXPECT_EQ(membersOf(readJson(fileOf("alice", "task"))), c.ids) << c.name;
    }
    writeBytes(fileOf("alice", "task"), file);
    auto cache = makeCache();
    cache->setScope("alice");
    runTask(cache->warmUp());
    // A single record must be found too when the collection is held as text and no list read has
    // come before.
    const std::optional<Json> second = runTask(cache->readEntity("task", "2"));
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["title"], "b");
}

// A change made just before a close, still waiting for its collection's text to be parsed: the
// close's flush waits for it, so the file holds it.
TEST_F(EntityCacheLifecycle, AFlushWaitsForChangesStillReadingTheirCollection)
{
    const QByteArray file = R"({"1":{"id":"1","title":"a"},"2":{"id":"2","title":"b"}})";
    struct Case {
        const char *name;
        // Returns the task instead of running it to its end, so that the flush can start while the
        // change is still under way.
        std::function<QCoro::Task<>(EntityCache &)> change;
        QStringList ids; // on disk after the flush
    };
    const Case cases[] = {
        {"upsert", [](EntityCache &c) { return c.upsertEntity(c.currentScope(), "task", "3", row("3")); },
         {"1", "2", "3"}},
        {"remove", [](EntityCache &c) { return c.removeEntity(c.currentScope(), "task", "1"); }, {"2"}},
        {"list text",
         [](EntityCache &c) {
             // Hands over the whole list as text. It replaces the collection, so 7 is the only
             // record left, while the other two changes build on the file's records.
             return c.writeEntryText(c.currentScope(), "task", R"({"7":{"id":"7"}})");
         },
         {"7"}},
    };
    for (const Case &c : cases) {
        writeBytes(fileOf("alice", "task"), file);
        auto cache = makeCache();
        cache->setScope("alice");
        runTask(cache->warmUp());
        ASSERT_TRUE(cache->readStoredSync("task")->text) << c.name;
        // Starts the change without waiting for it, and the flush follows with no turn of the
        // event loop between them. A flush that looked only at writes already scheduled could miss
        // this one.
        toolkit::async::runDetached(c.change(*cache), QStringLiteral("[Test] change"));
        runTask(cache->flush());
        EXPECT_EQ(membersOf(readJson(fileOf("alice", "task"))), c.ids) << c.name;
    }
}

// A file not yet in memory is read as its text by a reader that wants it so.
TEST_F(EntityCacheLists, StoredReadKeepsTheTextOfAGoodFileOnly)
{
    writeBytes(fileOf("alice", "task"), R"({"1":{"id":"1"}})");
    writeBytes(fileOf("alice", "note"), R"({"1":{"id")");
    auto cache = makeCache();
    cache->setScope("alice");
    const std::optional<storage::StoredEntry> task = runTask(cache->readStored("task"));
    ASSERT_TRUE(task && task->text);
    EXPECT_EQ(*task->text, QByteArray(R"({"1":{"id":"1"}})"));
    toolkit::log::Capture log;
    // The broken file gives no entry and a log line, so a reader is not handed text that does not
    // parse.
    EXPECT_FALSE(runTask(cache->readStored("note")));
    EXPECT_TRUE(log.contains("[EntityCache] Cache read failed for note: "));
    // A kind without a file gives no entry either.
    EXPECT_FALSE(runTask(cache->readStored("goal")));
}

} // namespace
} // namespace storage_test
