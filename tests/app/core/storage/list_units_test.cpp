/*
 * Checks how list units load, replace, refresh and seed their lists through a Container. A unit
 * reads the cache given to entityCacheProvider and asks the server through the call given to
 * listWiringProvider, so both are set before the first listen, which starts the load. Answers
 * stands in for the server and can fail GETs or hold a request open, which lets a test act between
 * a request and its reply. Listeners record what a unit passes through, and settle runs out
 * pending work before something is said not to have happened. The last fixture repeats two of the
 * paths over HTTP.
 */
#include "app/core/storage/list_units.h"
#include "tests/app/core/storage/cache_fixture.h"
#include "tests/app/core/storage/server_call.h"
#include "tests/support/server_fixture.h"

#include "toolkit/log/log.h"

#include <chrono>

using namespace std::chrono_literals;

namespace storage_test {
namespace {

using storage::ServerRequest;
using testing_support::waitUntil;
using toolkit::state::Container;

// The fixed times and project make two sections with the same id and name equal, which the
// comparisons of lists below rely on.
Json section(const char *id, const char *name)
{
    return Json{{"id", id},
                {"project_id", "p"},
                {"name", name},
                {"created_at", "2026-01-01T00:00:00Z"},
                {"updated_at", "2026-01-01T00:00:00Z"}};
}

Json filter(const char *id)
{
    return Json{{"id", id},
                {"name", id},
                {"criteria", Json::object()},
                {"created_at", "2026-01-01T00:00:00Z"},
                {"updated_at", "2026-01-01T00:00:00Z"}};
}

// Answers by method and path; a path can be held open until released.
struct Answers {
    // Keyed by method and path, such as "GET /sections". A request with no entry makes at() throw
    // inside the call.
    std::map<QString, Json> replies;
    std::vector<QString> asked;
    std::optional<storage::Completion> hold;
    QString held;
    bool failGets = false;

    storage::ServerCall call()
    {
        // The request is recorded before it waits, so a test can see through count() that a held
        // one is on its way. The failure is raised after the hold and only for GETs, so posts
        // still get their replies.
        return [this](ServerRequest r) -> QCoro::Task<storage::JsonText> {
            const QString key = r.method + " " + r.path;
            asked.push_back(key);
            if (hold && key == held)
                co_await *hold;
            if (failGets && r.method == "GET")
                throw std::runtime_error("server down");
            co_return storage::JsonText(toolkit::json::dumpBytes(replies.at(key)));
        };
    }
    [[nodiscard]] int count(const QString &key) const
    {
        return int(std::count(asked.begin(), asked.end(), key));
    }
};

class ListUnits : public CacheTest {
protected:
    void SetUp() override
    {
        m_cache = makeCache();
        m_cache->setScope("alice");
        wire(m_answers.call());
    }
    // The online check reads m_online each time it is asked, so a test goes offline by changing
    // the field, with no new wiring.
    void wire(storage::ServerCall call)
    {
        m_container.notifier(storage::entityCacheProvider).use(m_cache);
        m_container.notifier(storage::listWiringProvider).wire(std::move(call), [this] {
            return m_online;
        });
    }
    template<typename U>
    void waitForData(const U &unit)
    {
        ASSERT_TRUE(waitUntil([&] { return m_container.read(unit).isData(); }));
    }

    std::shared_ptr<EntityCache> m_cache;
    Answers m_answers;
    bool m_online = true;
    // Declared last and so destroyed first, while the cache and the answers its wiring points to
    // still exist.
    Container m_container;
};

TEST_F(ListUnits, ReplaceOnlyWhenTheListDiffers)
{
    m_answers.replies["GET /sections"] = Json::array({section("a", "A"), section("b", "B")});
    int changes = 0;
    auto sub = m_container.listen(storage::sectionsProvider,
                                  [&](const auto *, const auto &) { ++changes; });
    waitForData(storage::sectionsProvider);
    // Lets late deliveries of the first load arrive before the baseline is taken, or they would be
    // counted as replacements.
    settle();
    const int afterLoad = changes;
    auto &notifier = m_container.notifier(storage::sectionsProvider);

    struct Case {
        const char *name;
        QList<Json> rows;
        bool replaces;
    };
    // The cases build on each other: a list is compared with what the case before left. After
    // "another order" the unit holds b, a; "one field" changes only a's name; "shorter" drops a.
    // The count of changes thus stands 0, 1, 2 and 3 above the baseline.
    const Case cases[] = {
        {"equal copies", {section("a", "A"), section("b", "B")}, false},
        {"another order", {section("b", "B"), section("a", "A")}, true},
        {"one field", {section("b", "B"), section("a", "A2")}, true},
        {"shorter", {section("b", "B")}, true},
    };
    int expected = afterLoad;
    for (const Case &c : cases) {
        QList<models::Section> list;
        for (const Json &r : c.rows)
            list.push_back(models::fromJson<models::Section>(r));
        notifier.replaceIfChanged(list);
        expected += c.replaces ? 1 : 0;
        EXPECT_EQ(changes, expected) << c.name;
        EXPECT_EQ(m_container.read(storage::sectionsProvider).value(), list) << c.name;
    }
}

TEST_F(ListUnits, FailedFirstLoadTakesTheNextList)
{
    m_answers.failGets = true;
    auto sub = m_container.listen(storage::organizationsProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return m_container.read(storage::organizationsProvider).hasError(); }));
    // There is no list to compare with after the failure, so even an empty one must count as a
    // difference and turn the error into data.
    m_container.notifier(storage::organizationsProvider).replaceIfChanged({});
    EXPECT_TRUE(m_container.read(storage::organizationsProvider).isData());
}

TEST_F(ListUnits, TheSectionsSilentRefreshNeverShowsLoadingAndKeepsTheListItCannotReplace)
{
    m_answers.replies["GET /sections"] = Json::array({section("a", "A")});
    QStringList states;
    auto sub = m_container.listen(storage::sectionsProvider, [&](const auto *, const auto &now) {
        // Loading is tested first, so a state that loads while holding an old error or list is
        // written down as loading and cannot go unseen.
        states << (now.isLoading() ? "loading" : now.hasError() ? "error" : "data");
    });
    waitForData(storage::sectionsProvider);
    settle();
    auto &unit = m_container.notifier(storage::sectionsProvider);
    toolkit::log::Capture log;

    struct Case {
        const char *name;
        QList<Json> served;
        bool failing;
        bool online;
        bool refreshed;
        QStringList shownNames;
        QStringList states; // what the unit went through
        const char *logged;
    };
    // The unit keeps its list from case to case: A and B from the second are still shown when the
    // server fails and when it is not asked. An equal list counts as refreshed but causes no
    // state, and the offline case serves C to show that it is not taken.
    const Case cases[] = {
        {"the same list", {section("a", "A")}, false, true, true, {"A"}, {}, nullptr},
        {"a changed list", {section("a", "A"), section("b", "B")}, false, true, true, {"A", "B"}, {"data"}, nullptr},
        {"the server fails", {}, true, true, false, {"A", "B"}, {}, "[SectionsNotifier] Silent refresh failed: server down"},
        {"no server to ask", {section("c", "C")}, false, false, false, {"A", "B"}, {},
         "[SectionsNotifier] Silent refresh skipped: not online"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json served = Json::array();
        for (const Json &row : c.served)
            served.push_back(row);
        m_answers.replies["GET /sections"] = served;
        m_answers.failGets = c.failing;
        m_online = c.online;
        states.clear();
        EXPECT_EQ(runTask(unit.refreshSilently()), c.refreshed);
        settle();
        QStringList names;
        for (const models::Section &shown : unit.current())
            names << shown.name;
        EXPECT_EQ(names, c.shownNames);
        EXPECT_EQ(states, c.states);
        if (c.logged)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged)));
    }

    // A failed reload holds the error; the silent refresh puts the list in its place.
    m_online = true;
    m_answers.failGets = true;
    // Unlike the silent refresh, reload lets the failure reach the unit's state, which gives the
    // next refresh an error to replace.
    runTask(unit.reload(m_container.read(storage::sectionRepositoryProvider)->source()));
    ASSERT_TRUE(m_container.read(storage::sectionsProvider).hasError());
    m_answers.failGets = false;
    m_answers.replies["GET /sections"] = Json::array({section("d", "D")});
    states.clear();
    EXPECT_TRUE(runTask(unit.refreshSilently()));
    settle();
    EXPECT_EQ(states, QStringList{"data"});
    EXPECT_EQ(unit.current().size(), 1);
}

TEST_F(ListUnits, CachedListFirstThenTheServersWhenOld)
{
    // Written before the clock moves, so the entry is 301 s old when the unit is built: still good
    // enough to show, but old enough to be fetched again.
    runTask(m_cache->writeEntry(m_cache->currentScope(), "section", {section("c", "Cached")}));
    m_time.advance(301s);
    m_answers.replies["GET /sections"] = Json::array({section("s", "Server")});
    auto sub = m_container.listen(storage::sectionsProvider, [](const auto *, const auto &) {});
    // In memory already, so the first build gives it without waiting.
    ASSERT_TRUE(m_container.read(storage::sectionsProvider).isData());
    EXPECT_EQ(m_container.read(storage::sectionsProvider).value()[0].name, "Cached");
    ASSERT_TRUE(waitUntil([&] {
        return m_container.read(storage::sectionsProvider).value()[0].name == "Server";
    }));
    EXPECT_EQ(m_answers.count("GET /sections"), 1);
}

TEST_F(ListUnits, FreshCacheMakesNoRequest)
{
    runTask(m_cache->writeEntry(m_cache->currentScope(), "person",
                                {Json{{"id", "p1"}, {"name", "Ann"}}}));
    auto sub = m_container.listen(storage::peopleProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(m_container.read(storage::peopleProvider).isData());
    // Gives a background request time to start. No reply is set up here, and asked records a
    // request before it is answered, so a fetch of whatever path would show.
    settle();
    EXPECT_TRUE(m_answers.asked.empty());
}

TEST_F(ListUnits, EmptyFiltersSeedTheDefaultsOnce)
{
    m_answers.replies["GET /filters"] = Json{{"filters", Json::array()}};
    m_answers.replies["POST /filters/defaults"] = Json::array({filter("f1"), filter("f2")});
    m_answers.hold.emplace();
    m_answers.held = "POST /filters/defaults";
    auto sub = m_container.listen(storage::pinnedFiltersProvider, [](const auto *, const auto &) {});
    waitForData(storage::pinnedFiltersProvider);
    ASSERT_TRUE(waitUntil([&] { return m_answers.count("POST /filters/defaults") == 1; }));

    auto &notifier = m_container.notifier(storage::pinnedFiltersProvider);
    // A second empty list would start seeding again if the notifier did not know that one is
    // running; the count below stays at 1.
    notifier.onFreshList({}); // while the seeding is under way
    settle();
    EXPECT_EQ(m_answers.count("POST /filters/defaults"), 1);

    m_answers.hold->complete();
    ASSERT_TRUE(waitUntil([&] {
        return m_container.read(storage::pinnedFiltersProvider).value().size() == 2;
    }));
    EXPECT_FALSE(notifier.isSeeding());
}

TEST_F(ListUnits, FailedSeedingIsLoggedAndLeavesTheUnit)
{
    m_answers.replies["GET /filters"] = nullptr;
    m_answers.replies["POST /filters/defaults"] = Json{{"unexpected", true}};
    toolkit::log::Capture log;
    auto sub = m_container.listen(storage::pinnedFiltersProvider, [](const auto *, const auto &) {});
    // Seeding runs on after the load, so the test waits for its log line. The reply is refused as
    // a list of filters, and the error stays out of the unit, which keeps its empty list.
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("[PinnedFiltersNotifier] Default seeding failed: Invalid response "
                            "format: expected list of filters");
    }));
    EXPECT_TRUE(m_container.read(storage::pinnedFiltersProvider).value().isEmpty());
}

// Guards against a race: the unit takes the loaded list, a listener changes it at once, and the
// same loaded list then arrives a second time. That copy brings nothing new and must not overwrite
// the change, whether it comes from the first load or from a revalidation.
TEST_F(ListUnits, ALateCopyOfTheTakenListKeepsALocalChange)
{
    struct Case {
        const char *name;
        bool cached; // cached and old: the build takes the cache, then revalidates
    };
    const Case cases[] = {{"first load", false}, {"revalidation with nothing new", true}};
    for (const Case &c : cases) {
        Container container;
        auto cache = makeCache();
        cache->setScope(QString("u_") + (c.cached ? "cached" : "fresh"));
        Answers answers;
        answers.replies["GET /sections"] = Json::array({section("a", "A")});
        container.notifier(storage::entityCacheProvider).use(cache);
        container.notifier(storage::listWiringProvider).wire(answers.call(), [] { return true; });
        if (c.cached) {
            runTask(cache->writeEntry(cache->currentScope(), "section", {section("a", "A")}));
            m_time.advance(301s);
            // Holding the request puts the reply after the local change, which is the order under
            // test.
            answers.hold.emplace();
            answers.held = "GET /sections";
        }
        const QList<models::Section> local{models::fromJson<models::Section>(section("l", "L"))};
        // The local change lands the moment the loaded list does, before any later turn.
        bool changed = false;
        auto sub = container.listen(storage::sectionsProvider, [&](const auto *, const auto &next) {
            if (!changed && next.isData()) {
                // Set before replacing, because the replacement calls this same listener again and
                // that inner call must find the change already made.
                changed = true;
                container.notifier(storage::sectionsProvider).replaceIfChanged(local);
            }
        });
        // With a cached list the build can be done before listen returns, without a call to the
        // listener; the change is then made here instead.
        if (!changed && container.read(storage::sectionsProvider).isData()) {
            changed = true; // the build gave its list at once
            container.notifier(storage::sectionsProvider).replaceIfChanged(local);
        }
        ASSERT_TRUE(changed) << c.name;
        if (c.cached) {
            ASSERT_TRUE(waitUntil([&] { return answers.count("GET /sections") == 1; })) << c.name;
            answers.hold->complete();
        }
        settle();
        EXPECT_EQ(container.read(storage::sectionsProvider).value(), local) << c.name;
        // Runs out what is left while answers still exists, as the wired call points to it.
        settle();
    }
}

// Uses a cache over a temporary folder and a call that counts its requests in m_requests, so that
// tests can tell a list that came from the cache from one that was fetched.
class ListUnitsOnServer : public testing_support::ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_call = httpCall(m_nam, server().baseUrl(), m_token, m_requests);
        const Json session = runTask(m_call(ServerRequest{
            "POST", "/auth/register", Json::object(),
            Json{{"email", "units@example.com"}, {"password", "correct-horse-9"},
                 {"display_name", "Units"}}})).tree();
        *m_token = QString::fromStdString(session["access_token"].get<std::string>());
        EntityCache::Options options;
        options.appSupportFolder = m_dir.path();
        options.baseUrlReader = [url = server().baseUrlText()] { return url; };
        m_cache = std::make_shared<EntityCache>(options);
        m_cache->setScope(QString::fromStdString(session["user"]["id"].get<std::string>()));
    }

    QTemporaryDir m_dir;
    std::shared_ptr<QNetworkAccessManager> m_nam = std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<QString> m_token = std::make_shared<QString>();
    std::shared_ptr<int> m_requests = std::make_shared<int>(0);
    storage::ServerCall m_call;
    std::shared_ptr<EntityCache> m_cache;
};

TEST_F(ListUnitsOnServer, SectionsLoadFromTheServerAndComeBackFromTheCache)
{
    const QString projectId = newId();
    runTask(m_call(ServerRequest{"POST", "/projects", Json::object(),
                                 Json{{"id", projectId.toStdString()}, {"name", "P"}}}));
    runTask(m_call(ServerRequest{"POST", "/sections", Json::object(),
                                 Json{{"id", newId().toStdString()},
                                      {"name", "S"},
                                      {"project_id", projectId.toStdString()}}}));
    const int before = *m_requests;
    {
        Container container;
        container.notifier(storage::entityCacheProvider).use(m_cache);
        container.notifier(storage::listWiringProvider).wire(m_call, [] { return true; });
        auto sub = container.listen(storage::sectionsProvider, [](const auto *, const auto &) {});
        ASSERT_TRUE(waitUntil([&] { return container.read(storage::sectionsProvider).isData(); }));
        ASSERT_EQ(container.read(storage::sectionsProvider).value().size(), 1);
        EXPECT_EQ(container.read(storage::sectionsProvider).value()[0].name, "S");
    }
    EXPECT_EQ(*m_requests, before + 1);
    // Finishes the pending writes, since the second cache sees only what is in the folder.
    runTask(m_cache->flush());

    // A new window: its own cache over the same folder, warmed, serves without a request.
    EntityCache::Options options;
    options.appSupportFolder = m_dir.path();
    options.baseUrlReader = [url = server().baseUrlText()] { return url; };
    auto second = std::make_shared<EntityCache>(options);
    // Entries are kept per scope, so the new cache needs the same one to find the section.
    second->setScope(*m_cache->userScope());
    // Brings the entries into memory, so that the unit has data in its first build, with no wait
    // before the read below.
    runTask(second->warmUp());
    Container container;
    container.notifier(storage::entityCacheProvider).use(second);
    container.notifier(storage::listWiringProvider).wire(m_call, [] { return true; });
    auto sub = container.listen(storage::sectionsProvider, [](const auto *, const auto &) {});
    ASSERT_TRUE(container.read(storage::sectionsProvider).isData());
    EXPECT_EQ(container.read(storage::sectionsProvider).value()[0].name, "S");
    testing_support::processEvents();
    EXPECT_EQ(*m_requests, before + 1);
}

// The HTTP form of the race above: the test creates no section on the server, so the local one can
// only come from the listener and would be lost if the loaded list were delivered again.
TEST_F(ListUnitsOnServer, ALocalChangeRightAfterTheFirstLoadStays)
{
    Container container;
    container.notifier(storage::entityCacheProvider).use(m_cache);
    container.notifier(storage::listWiringProvider).wire(m_call, [] { return true; });
    const QList<models::Section> local{models::fromJson<models::Section>(section("l", "Local"))};
    bool changed = false;
    auto sub = container.listen(storage::sectionsProvider, [&](const auto *, const auto &next) {
        if (!changed && next.isData()) {
            changed = true;
            container.notifier(storage::sectionsProvider).replaceIfChanged(local);
        }
    });
    ASSERT_TRUE(waitUntil([&] { return changed; }));
    for (int i = 0; i < 5; ++i)
        testing_support::processEvents();
    EXPECT_EQ(container.read(storage::sectionsProvider).value(), local);
}

} // namespace
} // namespace storage_test
