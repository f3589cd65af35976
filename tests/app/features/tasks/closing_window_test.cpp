// The window closes (its container goes, and every unit and service in it) while work it
// started still waits for the server; when the answers arrive, that work must touch nothing
// of the closed window. Run under AddressSanitizer, a touch of freed memory fails the test.

#include "tests/app/features/tasks/task_test_support.h"

#include "app/features/tasks/state/task_organization.h"
#include "app/models/task_changes.h"

namespace tasks_test {
namespace {

using models::UpdateTaskRequest;

class ClosingTheWindow : public TasksOnServer {
protected:
    // The sync machinery of the window, signed in, as the root screen wires it.
    void wireSync()
    {
        core::sync::SyncWiring wiring;
        wiring.watchSignedIn = [](const toolkit::state::Ref &) { return true; };
        wiring.prefs = m_prefs.get();
        window().notifier(core::sync::syncWiringProvider).set(std::move(wiring));
    }
    // A sync cycle started on the window's service; only the window holds the service.
    QCoro::Task<> startSync()
    {
        wireSync();
        const std::shared_ptr<api::HttpClient> client = window().read(api::apiClientProvider);
        const std::shared_ptr<core::sync::SyncService> sync =
            window().read(core::sync::syncServiceProvider);
        sync->start(client.get(), &window());
        return sync->requestSync();
    }
    Task serverCopy(const QString &id)
    {
        const std::optional<Json> json = serverTask(id);
        EXPECT_TRUE(json) << id.toStdString();
        return json ? models::fromJson<Task>(*json) : Task{};
    }
};

TEST_F(ClosingTheWindow, WhileATaskWriteWaitsForTheServer)
{
    struct Case {
        const char *name;
        std::function<QCoro::Task<>(const Task &)> write;
        // What the server holds once the write landed.
        std::function<bool(const std::optional<Json> &)> landed;
    };
    const auto titled = [](const char *title) {
        UpdateTaskRequest request;
        request.title = QString::fromLatin1(title);
        return request;
    };
    const QString areaId = newId();
    (void)send("POST", "/areas", Json{{"id", text(areaId)}, {"name", "Home"}});
    const Case cases[] = {
        {"complete", [this](const Task &t) { return mutations().completeTask(t.id); },
         [](const std::optional<Json> &json) { return json && !(*json)["completed_at"].is_null(); }},
        {"rename",
         [this, titled](const Task &t) -> QCoro::Task<> {
             // Named first: GCC 12 mishandles temporaries inside co_await expressions.
             QCoro::Task<std::optional<Task>> updating =
                 mutations().updateTask(t.id, titled("Renamed"));
             (void)co_await std::move(updating);
         },
         [](const std::optional<Json> &json) { return json && (*json)["title"] == "Renamed"; }},
        {"delete", [this](const Task &t) { return mutations().deleteTask(t.id); },
         [](const std::optional<Json> &json) { return !json; }},
        {"move to an area",
         [this, areaId](const Task &t) {
             return window().notifier(tasks::taskOrganizationProvider).moveToArea(t, areaId);
         },
         [](const std::optional<Json> &json) { return json && !(*json)["area_id"].is_null(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_window)
            m_window = openWindow();
        const Task t = makeServerTask(c.name);
        (void)completedTasks();
        // Shown, so the write goes to the server at once instead of looking the task up first.
        (void)activeTasks();
        (void)runTask(active().refreshSilently());
        ASSERT_TRUE(activeTask(t.id));
        QCoro::Task<> writing = c.write(t);
        m_window.reset(); // the write waits for the server's answer
        // The window's session ended with it: the answer is dropped, and the write's caller
        // hears so, as after a sign-out.
        QString failure;
        try {
            runTask(std::move(writing));
        } catch (const api::ApiRequestError &error) {
            failure = error.message();
        }
        EXPECT_TRUE(failure.startsWith(QStringLiteral("Its session has ended: ")))
            << failure.toStdString();
        EXPECT_TRUE(c.landed(serverTask(t.id))) << "the write still reached the server";
    }
}

TEST_F(ClosingTheWindow, WhileASyncCyclePullsTheChangeFeed)
{
    QCoro::Task<> syncing = startSync();
    m_window.reset();
    runTask(std::move(syncing));
    EXPECT_FALSE(m_prefs->getString(QString::fromLatin1(core::sync::kSyncCursorKey)))
        << "a cycle of a closed window stores no cursor";
}

TEST_F(ClosingTheWindow, WhileTheOfflineQueueReplays)
{
    const Task t = makeServerTask("Mine");
    (void)activeTasks();
    goOffline();
    UpdateTaskRequest rename;
    rename.title = "Mine, offline";
    (void)runTask(mutations().updateTask(t.id, rename));
    ASSERT_EQ(m_queue->operations().size(), 1);
    goOnline();
    // Another device wrote first, so the replay meets a conflict and would fetch the task again
    // through the window's client.
    (void)send("PUT", "/tasks/" + t.id, Json{{"title", "Theirs"}, {"expected_version", t.version}});

    QCoro::Task<> syncing = startSync();
    m_window.reset(); // the replayed write waits for the server's answer
    runTask(std::move(syncing));
    EXPECT_EQ(m_queue->operations().size(), 1) << "left for the next window's replay";
    EXPECT_EQ(serverCopy(t.id).title, "Theirs");
}

TEST_F(ClosingTheWindow, WhileTheEventStreamReads)
{
    wireSync();
    std::shared_ptr<core::sync::RealtimeService> realtime =
        window().read(core::sync::realtimeServiceProvider);
    int connections = 0;
    toolkit::async::StreamSubscription counting =
        realtime->connections().listen([&connections](int n) { connections = n; });
    realtime->start(window().read(api::apiClientProvider).get(), &window());
    ASSERT_TRUE(waitUntil([&] { return connections == 1; }));
    counting.cancel();
    (void)makeServerTask("Pushed"); // an event on its way to the reading stream
    const std::weak_ptr<core::sync::RealtimeService> watched = realtime;
    realtime.reset();
    m_window.reset();
    EXPECT_TRUE(watched.expired()) << "the window held the service alone";
    for (int turn = 0; turn < 5; ++turn)
        testing_support::processEvents();
}

} // namespace
} // namespace tasks_test
