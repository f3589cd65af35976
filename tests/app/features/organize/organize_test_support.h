#pragma once
// The signed-in window of the task tests with the list preferences wired to the same user, the
// window's client and the fixture's preference store.

#include "app/features/auth/state/auth_state.h"
#include "app/features/organize/state/drop_coordinator.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace organize_test {

using tasks_test::newId;
using toolkit::json::Json;
using tasks_test::text;
using testing_support::runTask;
using testing_support::waitUntil;

class OrganizeOnServer : public tasks_test::TasksOnServer {
protected:
    void SetUp() override
    {
        TasksOnServer::SetUp();
        if (HasFatalFailure())
            return;
        const models::AuthState auth = signedInState();
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.readAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.client = [](const toolkit::state::Ref &ref) { return ref.read(api::apiClientProvider); };
        toolkit::prefs::PreferenceStore *store = m_prefs.get();
        wiring.store = [store](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & {
            return *store;
        };
        window().notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        // The preferences' first server read replaces the whole map when it lands, so it must
        // have landed before a test writes: a marker on the server tells when it has.
        send("PUT", "/users/me/preferences",
             Json{{"sidebar_config", Json{{"list_task_sort_marker", "dueDate"}}}});
        (void)window().notifier(task_views::listPreferencesProvider);
        ASSERT_TRUE(waitUntil([this] {
            return window().read(task_views::listPreferencesProvider).contains("task_sort_marker");
        }));
    }

    organize::DropCoordinator &coordinator()
    {
        return window().notifier(organize::dropCoordinatorProvider);
    }
    models::Task shown(const QString &id)
    {
        const std::optional<models::Task> t = activeTask(id);
        EXPECT_TRUE(t) << id.toStdString();
        return t.value_or(models::Task{});
    }
    QList<models::Task> shownList(const QStringList &ids)
    {
        QList<models::Task> out;
        for (const QString &id : ids)
            out.push_back(shown(id));
        return out;
    }
    models::Task serverCopy(const QString &id)
    {
        return models::fromJson<models::Task>(send("GET", "/tasks/" + id));
    }
    // The ids ordered by the server's sort orders.
    QStringList byServerOrder(const QStringList &ids)
    {
        QList<models::Task> copies;
        for (const QString &id : ids)
            copies.push_back(serverCopy(id));
        std::stable_sort(copies.begin(), copies.end(),
                         [](const auto &a, const auto &b) { return a.sortOrder < b.sortOrder; });
        QStringList out;
        for (const auto &t : copies)
            out.push_back(t.id);
        return out;
    }
    std::optional<models::TaskSortOption> storedSort(const QString &view)
    {
        const auto sorts = window().read(task_views::taskSortsProvider);
        const auto it = sorts.find(view);
        if (it == sorts.end())
            return std::nullopt;
        return it->second;
    }
    Json serverPreferences() { return send("GET", "/users/me/preferences"); }
};

} // namespace organize_test
