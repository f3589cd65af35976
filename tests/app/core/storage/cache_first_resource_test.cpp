/*
 * Checks lists that are served from a per-user cache first and fetched from the server when there
 * is no cached list or it is too old. The first group of tests uses rows that decode to plain ids,
 * with flags that make the pretend server go offline, fail or hold its reply. The second group
 * reads real section records straight from cached or received text, and compares them with reading
 * the same rows one by one. Cache files belong to a scope, here a user, and the scope must be set
 * before anything is read or written. Results may be ready at once or arrive later, so the tests
 * check readiness as well as content.
 */
#include "app/core/storage/cache_first_resource.h"
#include "app/core/repositories/task_repository.h"
#include "app/core/storage/list_sources.h"
#include "tests/app/core/storage/cache_fixture.h"

#include "app/models/section.h"
#include "toolkit/log/log.h"

#include <QCoroTimer>

#include <chrono>

using namespace std::chrono_literals;

namespace storage_test {
namespace {

using storage::CacheFirstResource;
using storage::cachedFetch;
using testing_support::waitUntil;

// Rows decode to their ids; a row without a string id fails to decode.
QString decodeId(const Json &row)
{
    // Throwing is how a decoder rejects a row; the resource catches it, logs a line and skips that
    // row.
    if (!row.contains("id") || !row["id"].is_string())
        throw std::runtime_error("no id");
    return QString::fromStdString(row["id"].get<std::string>());
}

class CacheFirst : public CacheTest {
protected:
    // Some tests call this again inside a loop to get a new cache and source. It leaves the flags,
    // the request count and the recorded callbacks alone, so those tests reset what they need
    // themselves.
    void SetUp() override
    {
        m_cache = makeCache();
        m_cache->setScope("alice");
        // The callbacks read the fixture's flags when they run, so a test can change them after
        // the source is made. The last argument is the label that starts the log lines.
        m_source = CacheFirstResource<QString>::create(
            m_cache, [this] { return m_online; }, "task", decodeId,
            [this]() -> QCoro::Task<QList<Json>> {
                // Counted before the wait, so a count of 1 tells a test that a request is under
                // way although its reply is still held.
                ++m_requests;
                // Sleeps in short steps and leaves the event loop free, so the test can change the
                // scope or the flags while the request is pending.
                while (m_holdReply) {
                    QCoro::Task<> waiting = QCoro::sleepFor(5ms);
                    co_await std::move(waiting);
                }
                // Checked after the hold, so a held request can still end in a failure.
                if (m_fail)
                    throw std::runtime_error("server down");
                co_return m_serverRows;
            },
            "TaskRepository.activeTasks");
    }
    // A cached list as an earlier session left it, `age` ago.
    void seed(const QList<Json> &rows, std::chrono::seconds age)
    {
        runTask(m_cache->writeEntry(m_cache->currentScope(), "task", rows));
        // Moves the test clock forward after the write, which makes the entry old without any real
        // waiting.
        m_time.advance(age);
    }
    // Collects each fresh list passed to the callback. The vector staying empty is how tests show
    // that no such list was handed on.
    std::function<void(QList<QString>)> recorder()
    {
        return [this](QList<QString> list) { m_callbacks.push_back(list); };
    }

    std::shared_ptr<EntityCache> m_cache;
    std::shared_ptr<CacheFirstResource<QString>> m_source;
    bool m_online = true;
    bool m_fail = false;
    // The reply stays on its way while this is set.
    bool m_holdReply = false;
    int m_requests = 0;
    // These ids differ from the seeded "c1", so a result shows whether it came from the server or
    // from the cache.
    QList<Json> m_serverRows = {row("s1"), row("s2")};
    std::vector<QList<QString>> m_callbacks;
};

TEST_F(CacheFirst, NothingCachedAndOfflineGivesEmptyWithoutARequest)
{
    m_online = false;
    auto result = cachedFetch<QString>(m_source, recorder());
    EXPECT_TRUE(runTask(std::move(result).toTask()).isEmpty());
    // Gives a callback that was wrongly queued the chance to run before the check.
    QCoreApplication::processEvents();
    // A list made without the server is no fresh list: nothing (a seeding, say) may start from it.
    EXPECT_TRUE(m_callbacks.empty());
    EXPECT_EQ(m_requests, 0);
}

TEST_F(CacheFirst, NothingCachedFetchesStoresAndTellsTheCallbackLater)
{
    auto result = cachedFetch<QString>(m_source, recorder());
    EXPECT_EQ(runTask(std::move(result).toTask()), (QList<QString>{"s1", "s2"}));
    EXPECT_TRUE(m_callbacks.empty()); // never inside the caller's turn
    ASSERT_TRUE(waitUntil([&] { return !m_callbacks.empty(); }));
    EXPECT_EQ(m_callbacks[0], (QList<QString>{"s1", "s2"}));
    settle();
    // The fetched list has also been written to alice's file, one entry for each row.
    EXPECT_EQ(readJson(fileOf("alice", "task")).size(), 2u);
    // Fetching stamps the entry, so it counts as fresh and the next read would not ask the server
    // again.
    EXPECT_FALSE(m_cache->isStale("task", 300s));
}

TEST_F(CacheFirst, NothingCachedAndFailingFetchIsTheCallersError)
{
    // There is no cached list to fall back on here, so the exception has to reach whoever asked.
    // With a cached list it would only be logged.
    m_fail = true;
    auto result = cachedFetch<QString>(m_source, recorder());
    EXPECT_THROW(runTask(std::move(result).toTask()), std::runtime_error);
}

TEST_F(CacheFirst, CachedListIsServedAtOnceAndRevalidatedOnlyWhenOld)
{
    struct Case {
        std::chrono::seconds age;
        int requests;
    };
    // The two ages sit on either side of the limit of 300 seconds: at 299 the cached list stands,
    // at 301 one request goes out.
    for (const Case c : {Case{299s, 0}, Case{301s, 1}}) {
        SetUp();
        m_callbacks.clear();
        m_requests = 0;
        seed({row("c1")}, c.age);
        auto result = cachedFetch<QString>(m_source, recorder());
        ASSERT_TRUE(result.isReady()) << c.age.count(); // same frame
        // Even the old list is served first; the server's rows come afterwards, through the
        // callback only.
        EXPECT_EQ(result.value(), QList<QString>{"c1"});
        settle();
        EXPECT_EQ(m_requests, c.requests) << c.age.count();
        if (c.requests) {
            ASSERT_TRUE(waitUntil([&] { return !m_callbacks.empty(); }));
            EXPECT_EQ(m_callbacks[0], (QList<QString>{"s1", "s2"}));
        } else {
            EXPECT_TRUE(m_callbacks.empty());
        }
    }
}

TEST_F(CacheFirst, FailedRevalidationKeepsTheCachedListAndIsLogged)
{
    // Old enough to start a revalidation, which then fails. The caller already has its list, so
    // the failure shows up only in the log.
    seed({row("c1")}, 301s);
    m_fail = true;
    toolkit::log::Capture log;
    auto result = cachedFetch<QString>(m_source, recorder());
    EXPECT_EQ(result.value(), QList<QString>{"c1"});
    ASSERT_TRUE(waitUntil([&] { return log.contains("[cacheFirst] Revalidation failed: "); }));
    EXPECT_TRUE(m_callbacks.empty());
}

TEST_F(CacheFirst, FileOnlyCacheIsReadLaterAndCorruptFileGivesEmpty)
{
    // Writes the file behind the cache's back, so the new cache has nothing in memory and must
    // read it from disk.
    writeBytes(fileOf("alice", "task"), R"({"f1":{"id":"f1"}})");
    {
        auto cold = makeCache();
        cold->setScope("alice");
        auto source = CacheFirstResource<QString>::create(
            cold, [] { return false; }, "task", decodeId,
            []() -> QCoro::Task<QList<Json>> { co_return QList<Json>(); }, "L");
        auto cached = source->readCached();
        // Two separate answers: the optional says that there is something to read, and the result
        // inside is not ready because the file has not been read yet.
        ASSERT_TRUE(cached);
        EXPECT_FALSE(cached->isReady());
        EXPECT_EQ(runTask(std::move(*cached).toTask()), QList<QString>{"f1"});
    }
    // The file is cut off in the middle. It still exists, so readCached returns a result, and only
    // reading it shows that there are no rows.
    writeBytes(fileOf("alice", "task"), R"({"f1":{"id")");
    auto cold = makeCache();
    cold->setScope("alice");
    auto source = CacheFirstResource<QString>::create(
        cold, [] { return false; }, "task", decodeId,
        []() -> QCoro::Task<QList<Json>> { co_return QList<Json>(); }, "L");
    auto cached = source->readCached();
    ASSERT_TRUE(cached);
    EXPECT_TRUE(runTask(std::move(*cached).toTask()).isEmpty());
    EXPECT_TRUE(source->isStale(300s)); // no stamp for it, so it is revalidated
}

TEST_F(CacheFirst, UndecodableRowsAreSkippedWithOneLineEach)
{
    toolkit::log::Capture log;
    // The bad row stands between two good ones, so this also shows that decoding goes on after a
    // failure and keeps the order.
    auto decoded = m_source->decode({row("a"), Json{{"title", "no id"}}, row("b")});
    ASSERT_TRUE(decoded.isReady());
    EXPECT_EQ(decoded.value(), (QList<QString>{"a", "b"}));
    EXPECT_EQ(log.lines().filter("[TaskRepository.activeTasks] Skipping undecodable row: ").size(),
              1);
}

// Small lists decode at once, as in the test above; 500 rows are enough to move the work off the
// calling thread, so the result is not ready straight away.
TEST_F(CacheFirst, LargeListsDecodeOnAWorkerInOrder)
{
    QList<Json> rows;
    for (int i = 0; i < 500; ++i)
        rows.push_back(row(QByteArray::number(i).constData()));
    // Row 10 is dropped, which leaves 499. Index 9 is still "9", while index 10 now holds "11", so
    // the rows around the gap kept their order.
    rows[10] = Json{{"bad", true}};
    toolkit::log::Capture log;
    auto decoded = m_source->decode(rows);
    EXPECT_FALSE(decoded.isReady());
    const QList<QString> list = runTask(std::move(decoded).toTask());
    ASSERT_EQ(list.size(), 499);
    EXPECT_EQ(list[9], "9");
    EXPECT_EQ(list[10], "11");
    EXPECT_EQ(log.lines().filter("Skipping undecodable row").size(), 1);
}

// Unlike cachedFetch, load asks the server first although a fresh cached list exists, and uses the
// cache only when the fetch fails or the device is offline.
TEST_F(CacheFirst, LoadPrefersTheServerAndFallsBackToTheCache)
{
    seed({row("c1")}, 0s);
    EXPECT_EQ(runTask(m_source->load()), (QList<QString>{"s1", "s2"}));

    // Seeded again so that the fallback finds "c1" whatever the first load left in the cache.
    seed({row("c1")}, 0s);
    m_fail = true;
    toolkit::log::Capture log;
    EXPECT_EQ(runTask(m_source->load()), QList<QString>{"c1"});
    EXPECT_TRUE(log.contains("[TaskRepository.activeTasks] Fetch failed, falling back to cache: "
                             "server down"));

    m_online = false;
    // Being offline must skip the request altogether, not send one and let it fail.
    const int before = m_requests;
    EXPECT_EQ(runTask(m_source->load()), QList<QString>{"c1"});
    EXPECT_EQ(m_requests, before);
}

TEST_F(CacheFirst, ListOfAnEndedSessionIsNeitherStoredNorHandedOn)
{
    struct Case {
        const char *name;
        bool cached; // a cached list is revalidated; without one the first load fetches
        bool failing;
    };
    const Case cases[] = {
        {"first load", false, false},
        {"revalidation", true, false},
        {"first load that failed", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the case before, so that a first load really finds nothing cached.
        QDir(cacheRoot()).removeRecursively();
        SetUp();
        m_requests = 0;
        m_callbacks.clear();
        if (c.cached)
            seed({row("c1")}, 301s);
        // Keeps the reply back so that the user can change while the request is on its way.
        m_holdReply = true;
        m_fail = c.failing;
        toolkit::log::Capture log;
        auto loading = cachedFetch<QString>(m_source, recorder());
        // The scope may change only once the request has started under alice; a change before that
        // would make it bob's own request.
        ASSERT_TRUE(waitUntil([&] { return m_requests == 1; }));
        m_cache->setScope("bob");
        m_holdReply = false;

        QCoro::Task<QList<QString>> built = std::move(loading).toTask();
        // The cached list was handed out while alice was still signed in, so it stays valid. A
        // first load has nothing to give and ends with SessionEnded, even when the fetch itself
        // failed with another error.
        if (c.cached) {
            EXPECT_EQ(runTask(std::move(built)), QList<QString>{"c1"});
        } else {
            EXPECT_THROW(runTask(std::move(built)), session::SessionEnded);
        }
        // A failed fetch brings no list, so there is none to drop and no such line to wait for.
        if (!c.failing) {
            ASSERT_TRUE(waitUntil(
                [&] { return log.contains("[Session] list of an ended session dropped: task"); }));
        }
        settle();
        EXPECT_TRUE(m_callbacks.empty());
        // Alice's rows must not turn up under bob, neither in memory nor on disk.
        EXPECT_FALSE(m_cache->readEntrySync("task"));
        EXPECT_FALSE(QFileInfo::exists(fileOf("bob", "task")));
    }
}

TEST_F(CacheFirst, ScopeChangeHidesTheOldUsersList)
{
    seed({row("c1")}, 0s);
    m_cache->clearScope();
    // With no scope set there is nobody whose list could be read, so not even an empty result is
    // returned.
    EXPECT_FALSE(m_source->readCached());
}

// A record list's source reads a warmed file's text straight into records: the same records, in
// the same order, and the same skipped rows as reading the file's rows one by one.
Json sectionRow(int i)
{
    return Json{{"id", "s" + std::to_string(i)}, {"project_id", "p"},
                {"name", "Section " + std::to_string(i)}, {"sort_order", i},
                {"created_at", "2026-01-01T08:00:00.000Z"}, {"updated_at", "2026-01-02T09:30:00.000Z"}};
}

// An offline source of sections over the cache.
std::shared_ptr<CacheFirstResource<models::Section>> sectionSource(std::shared_ptr<EntityCache> cache)
{
    // Always offline and with an empty fetch, so any record it returns must have come from the
    // cache. No decoder is passed, since the record type itself says how a row is read.
    return CacheFirstResource<models::Section>::create(
        std::move(cache), [] { return false; }, "section",
        []() -> QCoro::Task<QList<Json>> { co_return QList<Json>(); }, "Sections");
}

class RecordSource : public CacheTest {
protected:
    // A cache of alice's, warmed up as at the start of a session.
    std::shared_ptr<EntityCache> warmCache()
    {
        auto cache = makeCache();
        cache->setScope("alice");
        // Waits for the warm-up, so that afterwards the texts are in memory and a small one can be
        // read in the same frame.
        runTask(cache->warmUp());
        return cache;
    }
};

TEST_F(RecordSource, ReadsAWarmedTextLikeItsRows)
{
    struct Case {
        const char *name;
        int rows;
        bool ready; // small texts are read in the same frame
    };
    // The sizes lie on either side of the point where reading moves off the calling frame, so both
    // ways must give the same records.
    const Case cases[] = {{"small", 20, true}, {"large", 3000, false}};
    for (const Case &c : cases) {
        QList<Json> rows;
        for (int i = 0; i < c.rows; ++i)
            rows.push_back(sectionRow(i));
        rows[3].erase("name");     // a required field missing
        rows[5]["sort_order"] = "x"; // a value of the wrong type
        {
            // A separate cache writes the file, is flushed and goes away, so the source under test
            // can only know the rows from disk.
            auto writer = makeCache();
            writer->setScope("alice");
            runTask(writer->writeEntry(writer->currentScope(), "section", rows));
            runTask(writer->flush());
        }
        QList<models::Section> expected;
        QStringList errors;
        // Reads each row alone to get the reference, both the records and the error texts. The two
        // damaged rows drop out, leaving 18 of 20 or 2998 of 3000.
        for (const Json &r : rows) {
            try {
                expected.push_back(models::fromJson<models::Section>(r));
            } catch (const std::exception &e) {
                errors << QString::fromUtf8(e.what());
            }
        }
        ASSERT_EQ(expected.size(), c.rows - 2) << c.name << ": " << errors.join("; ").toStdString();

        auto source = sectionSource(warmCache());
        toolkit::log::Capture log;
        auto cached = source->readCached();
        ASSERT_TRUE(cached) << c.name;
        EXPECT_EQ(cached->isReady(), c.ready) << c.name;
        EXPECT_EQ(runTask(std::move(*cached).toTask()), expected) << c.name;
        QStringList skipped = log.lines().filter("[Sections] Skipping undecodable row: ");
        // Cuts each line down to the text after "row: ", which is five characters long, so it can
        // be compared with the exception's own message.
        for (QString &line : skipped)
            line = line.mid(line.indexOf("row: ") + 5);
        EXPECT_EQ(skipped, errors) << c.name;
        // The text stays as it was read: a second reader gets the same.
        auto again = source->readCached();
        ASSERT_TRUE(again) << c.name;
        EXPECT_EQ(runTask(std::move(*again).toTask()), expected) << c.name;
    }
}

// Offline, a record source that finds only the file reads its text into records too.
TEST_F(RecordSource, ReadsAColdFileAndGivesEmptyForABrokenOne)
{
    // The file is an object keyed by id, so the one row is wrapped by hand in that form. The cache
    // below is not warmed up, which leaves load to read the file itself.
    writeBytes(fileOf("alice", "section"),
               QByteArray("{\"s1\":") + QByteArray::fromStdString(sectionRow(1).dump()) + "}");
    auto cache = makeCache();
    cache->setScope("alice");
    auto source = sectionSource(cache);
    const QList<models::Section> read = runTask(source->load());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].id, "s1");

    // Torn, and whole braces round a fault only the reader finds.
    for (const QByteArray &broken :
         {QByteArray(R"({"s1":{"id")"), QByteArray(R"({"s1":{"id":}})")}) {
        // Overwrites the file before a new cache warms up, so each round starts from its own
        // broken text.
        writeBytes(fileOf("alice", "section"), broken);
        auto cold = warmCache();
        auto brokenSource = sectionSource(cold);
        // Starts after the warm-up, so the expected line must come from reading the text and not
        // from loading the file.
        toolkit::log::Capture log;
        auto cached = brokenSource->readCached();
        ASSERT_TRUE(cached) << broken.constData();
        EXPECT_TRUE(runTask(std::move(*cached).toTask()).isEmpty()) << broken.constData();
        EXPECT_TRUE(log.contains("[EntityCache] Cache read failed for section: "))
            << broken.constData();
        // Forgotten, so that a second read does not read it again.
        EXPECT_FALSE(cold->readStoredSync("section")) << broken.constData();
    }
}

// Online, a record source reads the reply's text straight into records and keeps that text as
// its cache; a reply its text reader does not vouch for is read through its rows as before.
TEST_F(RecordSource, ReadsAReplysTextAndCachesItAsItCame)
{
    struct Case {
        const char *name;
        int rows;
        int bad = -1; // a row that does not read
    };
    const Case cases[] = {{"small", 20}, {"large", 3000}, {"a bad row", 20, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json reply = Json::array();
        for (int i = 0; i < c.rows; ++i)
            reply.push_back(sectionRow(i));
        // Removes a required field, so this row cannot become a record, while its id still lets it
        // be stored.
        if (c.bad >= 0)
            reply[std::size_t(c.bad)].erase("name");
        const QByteArray text = toolkit::json::dumpBytes(reply);
        QList<models::Section> expected;
        for (const Json &r : reply)
            if (r.contains("name"))
                expected.push_back(models::fromJson<models::Section>(r));

        auto cache = makeCache();
        cache->setScope("alice");
        // Returns the same text whatever is asked, so the outcome depends only on how the reply is
        // read and stored.
        storage::ServerCall call = [text](storage::ServerRequest) -> QCoro::Task<storage::JsonText> {
            co_return storage::JsonText(text);
        };
        auto source = storage::makeListSource<models::Section>("section", cache, [] { return true; },
                                                               std::move(call));
        toolkit::log::Capture log;
        EXPECT_EQ(runTask(source->load()), expected);
        EXPECT_EQ(log.contains("[SectionRepository.sections] Skipping undecodable row: "), c.bad >= 0);
        // Makes sure the file is written before it is compared below.
        runTask(cache->flush());
        const std::optional<storage::StoredEntry> stored = cache->readStoredSync("section");
        ASSERT_TRUE(stored);
        // The text is held only where the reply's text was read; either way a fresh cache reads
        // the file back to every row of the reply, the bad one included.
        EXPECT_EQ(stored->text.has_value(), c.bad < 0);
        // The reply is a list while the file is an object keyed by id, so the reply is turned into
        // that form first. The bad row is kept, since the file must hold it as well.
        Json collection = Json::object();
        for (const Json &r : reply)
            collection[r["id"].get<std::string>()] = r;
        EXPECT_EQ(Json::parse(readBytes(fileOf("alice", "section")).toStdString()), collection);
        // Reads the file back through a new cache and without the server. In the bad row case it
        // holds 20 rows but yields 19 records, the same as the online load did.
        auto offline = sectionSource(warmCache());
        EXPECT_EQ(runTask(offline->load()), expected);
    }
}

} // namespace
} // namespace storage_test
