#pragma once
// The search units against a real varnoset-server: a signed-in user, a client whose requests a
// probe records, the search repository over it in a container of its own, and virtual time.

#include "app/core/api/api_error.h"
#include "app/features/search/state/search_units.h"
#include "tests/app/core/api/api_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <QUrlQuery>

namespace search_test {

using models::SearchResponse;
using models::SearchResult;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

// Signs every request in and keeps its path and query, and how each ended.
class RequestProbe final : public api::Interceptor {
public:
    QString token;
    QStringList sent;     // "/search?q=..&limit=20"
    QStringList failures; // the error kind's name of each failed request
    QString baseUrl;      // when set, where every request goes (a restarted server's port)

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        request.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
        if (!baseUrl.isEmpty())
            request.baseUrl = baseUrl;
        const QUrl uri = request.uri();
        sent.append(uri.path() + QLatin1Char('?') + uri.query(QUrl::FullyEncoded));
        co_return api::RequestStep::next(std::move(request));
    }
    QCoro::Task<api::ErrorStep> onError(api::HttpError error) override
    {
        failures.append(api::httpErrorKindName(error.kind()));
        co_return api::ErrorStep::next(std::move(error));
    }
};

class SearchOnServer : public tasks_test::TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        return options;
    }
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_probe->token = m_token;
        m_client = std::make_shared<api::HttpClient>(api::apiClientOptions(server().baseUrlText()),
                                                     std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
        m_repository = std::make_shared<search::SearchRepository>(m_client);
        m_time.emplace();
        m_units = std::make_unique<toolkit::state::Container>();
        m_units->overrideValue(search::searchRepositoryProvider, m_repository);
    }
    void TearDown() override
    {
        m_results = {};
        m_units.reset();
        m_time.reset();
        TasksOnServer::TearDown();
    }

    toolkit::state::Container &units() { return *m_units; }
    void type(const QString &query) { units().notifier(search::searchQueryProvider).set(query); }
    // Keeps the results watched, as the dialog does, and records every value they take.
    void watchResults()
    {
        m_results = units().listen(search::searchResultsProvider,
                                   [this](const auto *, const toolkit::state::AsyncValue<SearchResponse> &next) {
                                       if (const auto *error = next.error())
                                           m_errors.append(error->message);
                                   });
    }
    [[nodiscard]] toolkit::state::AsyncValue<SearchResponse> results()
    {
        return units().read(search::searchResultsProvider);
    }
    // Lets the wait pass and the request come back.
    bool settle()
    {
        units().flush(); // the rebuild, which starts the wait
        m_time->advance(search::kSearchWait);
        return waitUntil([&] { return !results().isLoading(); });
    }
    // "task:Pay rent, note:Rent", readable when a comparison fails.
    static std::string names(const QList<SearchResult> &found)
    {
        QStringList out;
        for (const SearchResult &result : found)
            out.append(result.entityType + QLatin1Char(':') + result.name);
        return out.join(QStringLiteral(", ")).toStdString();
    }
    // One request a line.
    std::string sent() const { return m_probe->sent.join(QLatin1Char('\n')).toStdString(); }
    // The next request of this method and path gets this reply (the client's readers meet it).
    void answerNext(const char *path, const Json &reply, int status = 200)
    {
        (void)send("POST", QStringLiteral("/_test/refuse"),
                   Json{{"method", "GET"}, {"path", path}, {"status", status}, {"reply", reply}});
    }

    std::shared_ptr<RequestProbe> m_probe = std::make_shared<RequestProbe>();
    std::shared_ptr<api::HttpClient> m_client;
    std::shared_ptr<search::SearchRepository> m_repository;
    std::optional<toolkit::time::FakeTime> m_time;
    std::unique_ptr<toolkit::state::Container> m_units;
    toolkit::state::Subscription m_results;
    QStringList m_errors;
};

} // namespace search_test
