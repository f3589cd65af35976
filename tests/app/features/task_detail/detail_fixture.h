#pragma once
// A signed-in window on a real server with a shown host widget for the detail's views.

#include "app/components/feedback/state/toast_notifier.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QTest>
#include <QWidget>

namespace task_detail_test {

using models::Task;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

class DetailOnServer : public tasks_test::TasksOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options;
        options.environment = {{"VARNOSET_SERVER_TEST_ROUTES", "1"}};
        return options;
    }

    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        m_host = std::make_unique<QWidget>();
        m_host->resize(420, 760);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
    }
    void TearDown() override
    {
        m_host.reset();
        TasksOnServer::TearDown();
    }

    // Lets events run while virtual time passes only when no request waits for the server.
    bool settleUntil(const std::function<bool()> &done)
    {
        return waitUntil([&] {
            if (api::requestsInFlight() == 0)
                m_time.advance(std::chrono::milliseconds(50));
            return done();
        });
    }
    // The task as the active list holds it, the list fetched again when it lacks it.
    Task shownTask(const QString &id)
    {
        if (!activeTask(id))
            (void)runTask(active().refreshSilently());
        const std::optional<Task> task = activeTask(id);
        EXPECT_TRUE(task) << id.toStdString();
        return task.value_or(Task{});
    }

    // A few turns of events and virtual time.
    void settle(int turns = 20)
    {
        for (int i = 0; i < turns; ++i) {
            if (api::requestsInFlight() == 0)
                m_time.advance(std::chrono::milliseconds(50));
            testing_support::processEvents();
        }
    }
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    void testRoute(const char *path, Json body) { send("POST", QString::fromLatin1(path), std::move(body)); }
    // The next request of this method on a path beginning with `path` is refused with `status`.
    void refuseNext(const char *method, const QString &path, int status = 500)
    {
        testRoute("/_test/refuse", Json{{"method", method}, {"path", text(path)}, {"status", status}});
    }

    std::unique_ptr<QWidget> m_host;
};

} // namespace task_detail_test
