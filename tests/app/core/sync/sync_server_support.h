/*
 * Supplies the fixture that server-backed sync tests derive from. One server runs for a whole
 * suite and keeps its data between tests, while each test registers its own account and so starts
 * with an empty set of its own. SetUp() works in dependency order: the token comes first because
 * the client takes it at creation, then the cache is opened and scoped, and last the container's
 * list units are joined to the client. A test changes the server through recordChange() or
 * createArea() and sees the effect through areaNames().
 */
#pragma once
// A signed-in client against one varnoset-server with its test routes: the shared API client,
// a state container whose list units read through it, an entity cache and preferences in a
// temporary folder, and virtual time for every timer of the code under test.

#include "app/core/api/access_token_source.h"
#include "app/core/api/api_client.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/storage/list_units.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/server_fixture.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

namespace sync_test {

using toolkit::json::Json;
using testing_support::runTask;
using testing_support::waitUntil;

// The session as the bearer interceptor sees it: one token; a refresh fails for now.
inline std::shared_ptr<api_test::FixedTokens> fixedTokens(QString token)
{
    return std::make_shared<api_test::FixedTokens>(std::move(token),
                                                   models::RefreshOutcome::transient);
}

// A JSON string is taken as its bare text, because dump() would keep the quotes: "open" goes out
// as open, while 5 becomes 5 and true becomes true.
inline QString queryText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// The list sources' server call over the shared client.
inline storage::ServerCall clientCall(api::HttpClient *client)
{
    // The captured pointer is used before the co_await and not after it, so the coroutine does not
    // need the closure once it has suspended. The request is a by-value parameter and lives in the
    // coroutine frame.
    return [client](storage::ServerRequest request) -> QCoro::Task<storage::JsonText> {
        api::RequestOptions options;
        for (auto it = request.query.begin(); it != request.query.end(); ++it)
            options.queryParameters.append({QString::fromStdString(it.key()), queryText(it.value())});
        QCoro::Task<api::ApiResponse> sending =
            client->send(client->makeRequest(request.method, request.path, request.body, options));
        const api::ApiResponse reply = co_await std::move(sending);
        co_return reply.data;
    };
}

class SyncServerTest : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_server = new testing_support::TestServer();
        // qFatal ends the whole process, since no test of the suite could do anything useful
        // without the server.
        if (!s_server->start(options()))
            qFatal("server did not start: %s", qPrintable(s_server->errorText()));
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        // The pointer is one static shared by every suite derived from this fixture, so it is
        // cleared for the next suite's SetUpTestSuite().
        s_server = nullptr;
    }
    static testing_support::TestServer::Options options(const QString &dataDir = QString())
    {
        testing_support::TestServer::Options o;
        o.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        // Every SetUp() sends a register and a login request to the same server, so the limit is
        // set far above what a suite needs.
        o.environment.insert(QStringLiteral("VARNOSET_SERVER_AUTH_RATE_LIMIT"),
                             QStringLiteral("100000"));
        o.dataDir = dataDir;
        return o;
    }

    void SetUp() override
    {
        // Takes no object, so it acts on state outside the fixture. It runs before and after a
        // test to keep that state from passing into the next one.
        api::resetRequestGates();
        m_token = registerAndLogin();
        m_client = makeClient();
        m_prefs = std::make_unique<toolkit::prefs::PreferenceStore>(m_dir.path() + "/prefs.json");
        storage::EntityCache::Options cacheOptions;
        cacheOptions.appSupportFolder = m_dir.path();
        // Reads the static server pointer when called, so it may be called only while the suite's
        // server exists.
        cacheOptions.baseUrlReader = [] { return s_server->baseUrlText(); };
        m_cache = std::make_shared<storage::EntityCache>(std::move(cacheOptions));
        runTask(m_cache->ensureOpen());
        m_cache->setScope(QStringLiteral("tester"));
        m_container.notifier(storage::entityCacheProvider).use(m_cache);
        wire(clientCall(m_client.get()));
    }
    void TearDown() override { api::resetRequestGates(); }

    // The online check reads m_online at the moment it is asked, so a test can flip the flag
    // without wiring again. Tests also call this to put a failing server call in place and later
    // to restore the real one.
    void wire(storage::ServerCall call)
    {
        m_container.notifier(storage::listWiringProvider).wire(std::move(call), [this] {
            return m_online;
        });
    }

    // The token is copied here, so m_token must be set first; a later change to it does not reach
    // a client already made.
    [[nodiscard]] std::unique_ptr<api::HttpClient> makeClient() const
    {
        api::ApiClientDependencies dependencies;
        dependencies.baseUrl = s_server->baseUrlText();
        dependencies.tokens = fixedTokens(m_token);
        return api::createApiClient(std::move(dependencies));
    }

    static QString registerAndLogin()
    {
        // A client without a token source, because the token is what these two requests are meant
        // to produce.
        api::HttpClient bare(api::apiClientOptions(s_server->baseUrlText()));
        // The address is "s", twelve hex digits of a new UUID and the domain. The server outlives
        // a single test, so a fixed address would already be taken in the second one.
        const std::string email = (QStringLiteral("s") + QUuid::createUuid().toString(QUuid::Id128).left(12)
                                   + QStringLiteral("@example.com"))
                                      .toStdString();
        runTask(bare.post(QStringLiteral("/auth/register"),
                          Json{{"email", email}, {"password", "correct horse battery"},
                               {"display_name", "Tester"}}));
        const api::ApiResponse login = runTask(bare.post(
            QStringLiteral("/auth/login"), Json{{"email", email}, {"password", "correct horse battery"}}));
        return QString::fromStdString(login.body()["access_token"].get<std::string>());
    }

    // A change recorded by the server's test route; it also wakes the event stream.
    void recordChange(const char *key, const QString &id = QString())
    {
        runTask(m_client->post(QStringLiteral("/_test/change"),
                               Json{{"key", key},
                                    {"id", (id.isEmpty() ? newId() : id).toStdString()},
                                    {"deleted", false}}));
    }
    // An area made through the real write route (which records its own change).
    QString createArea(const char *name)
    {
        const QString id = newId();
        runTask(m_client->post(QStringLiteral("/areas"),
                               Json{{"id", id.toStdString()}, {"name", name}}));
        return id;
    }
    static QString newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

    // The area names the list unit holds now (empty while it has no data).
    QStringList areaNames()
    {
        const auto state = m_container.read(storage::areasWithProjectsProvider);
        QStringList names;
        if (state.hasValue())
            for (const auto &area : state.value())
                names << area.name;
        return names;
    }

    static inline testing_support::TestServer *s_server = nullptr;
    // Members are destroyed in reverse order: the container, whose wiring holds a raw client
    // pointer, goes before the client, and the preferences and the cache go before the folder with
    // their files. The virtual clock goes last of these.
    toolkit::time::FakeTime m_time;
    QTemporaryDir m_dir;
    QString m_token;
    std::unique_ptr<api::HttpClient> m_client;
    std::unique_ptr<toolkit::prefs::PreferenceStore> m_prefs;
    std::shared_ptr<storage::EntityCache> m_cache;
    toolkit::state::Container m_container;
    bool m_online = true;
    // Not read by this class: a derived fixture hands it to the service as its signed-in check.
    bool m_signedIn = true;
};

} // namespace sync_test
