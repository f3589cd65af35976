#pragma once
// A signed-in window against a real varnoset-server with the goal list, its repository and its
// writes, and the list preferences the goal sort is kept in.

#include "app/core/api/api_error.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_repository.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/auth/state/auth_state.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/projects/projects_test_support.h"

namespace goals_test {

using namespace tasks_test;
using models::Goal;
using toolkit::json::Json;
using toolkit::state::Container;

inline models::CreateGoalRequest goalNamed(const QString &title,
                                           const QString &type = QStringLiteral("numeric"))
{
    models::CreateGoalRequest request;
    request.id = newId();
    request.title = title;
    request.goalType = type;
    request.status = QStringLiteral("active");
    request.targetValue = 10;
    return request;
}

class GoalsOnServer : public projects_test::ProjectsOnServer {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }
    std::shared_ptr<goals::GoalRepository> goalRepository()
    {
        return window().read(goals::goalRepositoryProvider);
    }
    goals::GoalMutations &goalMutations() { return window().notifier(goals::goalMutationsProvider); }
    QList<Goal> goalList()
    {
        (void)window().notifier(goals::goalsProvider);
        EXPECT_TRUE(waitUntil([&] { return window().read(goals::goalsProvider).isData(); }));
        return window().notifier(goals::goalsProvider).current();
    }
    // A goal made on the server past the client.
    Goal serverGoal(const QString &title, Json extra = Json::object())
    {
        Json body = models::toJson(goalNamed(title));
        body.update(extra);
        return models::fromJson<Goal>(send("POST", "/goals", body));
    }
    // The window's session signed in as the test's user, as the refresh of everything asks.
    void signInWindow()
    {
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        runTask(window().notifier(auth::authStateProvider).setSession(m_token, QStringLiteral("unused"),
                                                                        signedInState().user.value()));
    }
    std::optional<Json> cachedGoal(const QString &id)
    {
        return runTask(window().read(storage::entityCacheProvider)->readEntity(QStringLiteral("goal"), id));
    }
    // The next request of `method` on a path starting with `path` is answered with `status`
    // (and `reply`) without reaching its route. A 422 is not re-sent.
    void refuseNext(const char *method, const QString &path, int status = 422, Json reply = nullptr)
    {
        Json body{{"method", method}, {"path", text(path)}, {"status", status}};
        if (!reply.is_null())
            body["reply"] = reply;
        (void)send("POST", "/_test/refuse", body);
    }
    static const api::ApiRequestError *requestError(const std::exception_ptr &failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const api::ApiRequestError &error) {
            static thread_local std::optional<api::ApiRequestError> kept;
            kept = error;
            return &*kept;
        } catch (...) {
        }
        return nullptr;
    }
};

} // namespace goals_test
