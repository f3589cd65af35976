/*
 * Sets up the import fixture on top of the tasks fixture: SetUp signs the window in, then
 * overrides the engine and the file picker that the controller reads. A test either calls run()
 * with a plan, which goes straight to the engine, or goes through preview() and the controller,
 * which parses an export text first. Both ways send their batches through one client, where the
 * log notes keys and sizes and can call back once a reply arrives. The log, the waits and the
 * progress steps pile up over a test, so a test that compares two runs has to clear them in
 * between.
 */
#pragma once
// The import against a real server: a signed-in window whose engine goes through a client the
// test sees (its waits recorded and passed at once), and the file picker answered by the test.

#include "app/core/api/api_client_units.h"
#include "app/core/repositories/repository_units.h"
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/data_import/data_import_module.h"
#include "app/features/data_import/state/import_controller.h"
#include "tests/app/features/auth/auth_test_support.h"
#include "tests/app/features/tasks/task_test_support.h"

#include <gtest/gtest.h>

namespace import_test {

using namespace tasks_test;
using namespace data_import;
using models::ImportPhase;

using namespace tasks_test;
using namespace data_import;
using models::ImportPhase;

// The import's requests as they reach the chain, past nothing: it only looks.
class BatchLog final : public api::Interceptor {
public:
    QStringList keys;
    QList<int> sizes;
    int externalIdReads = 0;
    // Called for each reply to a batch, before the reply is passed on. The engine is still waiting
    // at that moment, so whatever a test does here happens in the middle of the run.
    std::function<void()> afterBatch;

    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        if (request.pathWithoutQuery() == QLatin1String("/imports/external-ids"))
            ++externalIdReads;
        if (request.pathWithoutQuery() == QLatin1String("/imports/batch") && request.body) {
            // A missing key is noted as an empty text, so keys and sizes stay the same length and
            // an index means the same batch in both.
            keys.append(request.headers.value(QStringLiteral("Idempotency-Key")).value_or(QString()));
            sizes.append(int((*request.body)["items"].size()));
        }
        co_return api::RequestStep::next(request);
    }
    QCoro::Task<api::ReplyStep> onResponse(api::ApiResponse response) override
    {
        if (response.request.pathWithoutQuery() == QLatin1String("/imports/batch") && afterBatch)
            afterBatch();
        co_return api::ReplyStep::next(response);
    }
};

// The external ids depend on the position alone, so a larger plan contains a smaller one: after
// tasksPlan(3), tasksPlan(5) adds t3 and t4 and repeats t0 to t2.
inline ImportPlan tasksPlan(int count)
{
    ImportPlan plan;
    for (int i = 0; i < count; ++i) {
        ImportTaskItem task;
        task.title = QStringLiteral("Task %1").arg(i);
        task.externalId = QStringLiteral("t%1").arg(i);
        plan.tasks.append(task);
    }
    // Set by hand, because the plan does not count its own lists.
    plan.itemCount = count;
    return plan;
}

class ImportOnServer : public TasksOnServer {
protected:
    // The test routes have to be switched on for refuseNextBatch(), which posts to one of them.
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }

    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is asked for
        // here before a server that may not have started is used.
        if (HasFatalFailure())
            return;
        data_import::registerModule();
        auth::AuthEnvironment env;
        env.secureStore = std::make_shared<auth_testing::MemorySecureStore>();
        // The address is copied when this line runs, so a server started again later has to take
        // the same port.
        env.baseUrl = [base = server().baseUrlText()] { return base; };
        window().notifier(auth::authEnvironmentProvider).set(std::move(env));
        // The start's restore ends before the session is set, so nothing of it outlives the test.
        runTask(window().notifier(auth::authStateProvider).restoreResult());
        runTask(window().notifier(auth::authStateProvider)
                    .setSession(m_token, QStringLiteral("unused"), signedInState().user.value()));
        useEngine();
        // Looks up m_picker at the time of the call, so a test can change the picker after SetUp
        // without overriding the provider again.
        window().overrideValue(importFilePickerProvider, ImportFilePicker([this] { return m_picker(); }));
    }

    // The engine over a client that the log sees, its waits recorded and passed at once.
    void useEngine()
    {
        api::BaseOptions options;
        options.baseUrl = server().baseUrlText();
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_token);
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        // The log is the client's sole interceptor, so the token and the content type are set as
        // default headers above.
        auto client = std::make_shared<api::HttpClient>(options, std::vector<std::shared_ptr<api::Interceptor>>{m_log});
        auto engine = std::make_shared<const ImportEngine>(
            std::make_shared<ImportApi>(client), window().read(repositories::projectRepositoryProvider), m_connectivity,
            [this](std::chrono::milliseconds wait) -> QCoro::Task<> {
                // Returning at once makes three waits of 2 s cost no time, while the list still
                // shows how long each would have been.
                m_waits.append(wait);
                co_return;
            });
        window().overrideValue(importEngineProvider, std::shared_ptr<const ImportEngine>(engine));
    }

    ImportRunResult run(const ImportPlan &plan)
    {
        const std::shared_ptr<const ImportEngine> engine = window().read(importEngineProvider);
        // Blocks until the run is over. The progress steps are added to those of earlier runs in
        // the same test.
        return runTask(engine->run(plan, [this](const ImportProgress &p) { m_progress.append(p); }, m_userId));
    }

    // The limit of 1000 is well above the 450 tasks of the largest plan here; more tasks than that
    // would need a higher one.
    int serverTaskCount() { return int(send("GET", QStringLiteral("/tasks?limit=1000"))["tasks"].size()); }

    void refuseNextBatch(int status, Json extra = Json::object())
    {
        Json body{{"method", "POST"}, {"path", "/imports/batch"}, {"status", status}};
        // The extra fields are merged last, so they add to the request, such as retry_after or a
        // whole reply, and would replace a field of the same name.
        body.update(extra);
        (void)send("POST", QStringLiteral("/_test/refuse"), body);
    }

    ImportController &controller() { return window().notifier(importControllerProvider); }
    const ImportState &state() { return controller().state(); }

    // The controller's preview of an export of `rows` tasks in the inbox, as a pick leaves it.
    void preview(int rows = 1)
    {
        // This header has no Priority column.
        QString text = QStringLiteral("Folder Name,List Name,Title,Kind,Status,Created Time\n");
        for (int i = 0; i < rows; ++i)
            text += QStringLiteral(",Inbox,Row %1,TEXT,0,2024-01-01T00:00:00+0000\n").arg(i);
        m_picker = [text]() -> QCoro::Task<std::optional<PickedExport>> { co_return PickedExport{text, QStringLiteral("x.csv")}; };
        runTask(controller().pickAndRead());
        // Stops this helper alone on failure; the calling test goes on, with the error text in the
        // output.
        ASSERT_EQ(state().phase, ImportPhase::preview) << state().error.value_or(QString()).toStdString();
    }

    // Shared with the HTTP client, which therefore writes to the same log that the tests read.
    std::shared_ptr<BatchLog> m_log = std::make_shared<BatchLog>();
    // Empty at first: preview() or the test has to fill it before anything is picked.
    ImportFilePicker m_picker;
    QList<std::chrono::milliseconds> m_waits;
    QList<ImportProgress> m_progress;
};

} // namespace import_test
