#pragma once
// A signed-in window against a real varnoset-server with the organizations and people lists and
// their writes; records made on the server past the client, and the test routes that refuse or
// hold a request.

#include "app/core/api/api_error.h"
#include "app/core/storage/list_units.h"
#include "app/features/people/state/people_mutations.h"
#include "app/features/people/state/people_repository.h"
#include "app/features/people/state/people_units.h"
#include "app/features/auth/state/auth_state.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace people_test {

using namespace tasks_test;
using models::Organization;
using models::Person;
using models::PersonWithOrg;
using toolkit::json::Json;

class PeopleOnServer : public TasksOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }

    // The window's session signed in as the test's user: what a page asks before it saves on its
    // way out.
    void signInWindow()
    {
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        runTask(window().notifier(auth::authStateProvider).setSession(m_token, QStringLiteral("unused"),
                                                                        signedInState().user.value()));
    }

    storage::OrganizationsNotifier &organizations() { return window().notifier(storage::organizationsProvider); }
    storage::PeopleNotifier &people() { return window().notifier(storage::peopleProvider); }
    people::OrganizationMutations &organizationWrites()
    {
        return window().notifier(people::organizationMutationsProvider);
    }
    people::PersonMutations &personWrites() { return window().notifier(people::personMutationsProvider); }

    // The lists once loaded from the server.
    QList<Organization> organizationList()
    {
        (void)organizations();
        EXPECT_TRUE(waitUntil([&] { return window().read(storage::organizationsProvider).isData(); }));
        return organizations().current();
    }
    QList<PersonWithOrg> peopleList()
    {
        (void)people();
        EXPECT_TRUE(waitUntil([&] { return window().read(storage::peopleProvider).isData(); }));
        return people().current();
    }
    // The lists fetched again, as after a refresh, with what was made on the server meanwhile.
    QList<Organization> reloadedOrganizations()
    {
        (void)organizationList();
        runTask(organizations().reload(window().read(storage::organizationRepositoryProvider)->source()));
        return organizations().current();
    }
    QList<PersonWithOrg> reloadedPeople()
    {
        (void)peopleList();
        runTask(people().reload(window().read(storage::personRepositoryProvider)->source()));
        return people().current();
    }
    template<typename T>
    static std::optional<T> byId(const QList<T> &list, const QString &id)
    {
        for (const T &item : list)
            if (item.id == id)
                return item;
        return std::nullopt;
    }
    template<typename T>
    static QStringList idsOf(const QList<T> &list)
    {
        QStringList ids;
        for (const T &item : list)
            ids << item.id;
        return ids;
    }
    std::optional<Organization> listedOrganization(const QString &id) { return byId(organizations().current(), id); }
    std::optional<PersonWithOrg> listedPerson(const QString &id) { return byId(people().current(), id); }

    // Records made on the server past the client.
    Organization serverOrganization(const QString &name, Json extra = Json::object())
    {
        Json body{{"id", text(newId())}, {"name", text(name)}};
        body.update(extra);
        return models::fromJson<Organization>(send("POST", "/organizations", body));
    }
    Person serverPerson(const QString &name, Json extra = Json::object())
    {
        Json body{{"id", text(newId())}, {"name", text(name)}};
        body.update(extra);
        return models::fromJson<Person>(send("POST", "/people", body));
    }
    std::optional<Json> serverRecord(const QString &path)
    {
        try {
            return send("GET", path);
        } catch (const api::HttpError &) {
            return std::nullopt;
        }
    }

    // The next request of `method` on a path starting with `path` is answered with `status`
    // without reaching its route (a 422 is not sent again).
    void refuseNext(const char *method, const QString &path, int status = 422, Json reply = nullptr)
    {
        Json body{{"method", method}, {"path", text(path)}, {"status", status}};
        if (!reply.is_null())
            body["reply"] = reply;
        (void)send("POST", "/_test/refuse", body);
    }
    static std::optional<int> statusOf(const std::exception_ptr &failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const api::ApiRequestError &error) {
            return error.statusCode();
        } catch (...) {
        }
        return std::nullopt;
    }
};

} // namespace people_test
