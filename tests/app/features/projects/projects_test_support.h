/*
 * Builds the state that the list and mutation tests start from, on top of the signed-in task
 * fixture. The make helpers post straight to the server, so the window's lists learn of such
 * records only by a later load or reload. The mutation accessors return the window's own
 * notifiers, whose writes the tests then look up in those lists. A typical test makes records,
 * calls loadAll, runs a mutation, and compares the lists with the server's answers.
 */
#pragma once
// A signed-in window against a real varnoset-server with the area, project, section and note
// lists and their mutation units; records made on the server past the client.

#include "app/core/storage/list_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/projects/state/area_mutations.h"
#include "app/features/projects/state/project_mutations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/state/section_mutations.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace projects_test {

using models::AreaWithProjects;
using models::Note;
using models::Project;
using models::Section;
using tasks_test::newId;
using tasks_test::runTask;
using tasks_test::text;
using tasks_test::waitUntil;
using toolkit::json::Json;

class ProjectsOnServer : public tasks_test::TasksOnServer {
protected:
    // The list preferences of the signed-in user, read from the server before the test writes
    // (their first read replaces the whole map when it lands).
    void wireListPreferences()
    {
        // Captured by value in both lambdas below, because the wiring outlives this call.
        const models::AuthState auth = signedInState();
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.readAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.client = [](const toolkit::state::Ref &ref) { return ref.read(api::apiClientProvider); };
        // A plain pointer goes into the wiring while m_prefs keeps ownership, so m_prefs must stay
        // alive as long as the window can read preferences.
        toolkit::prefs::PreferenceStore *store = m_prefs.get();
        wiring.store = [store](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        window().notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        // This write has to come before the notifier is first touched, so that the first fetch
        // already carries the marker. It is sent as "list_task_sort_marker" and awaited as
        // "task_sort_marker"; once that key shows up, the server's map has landed and can no
        // longer replace what a test sets.
        send("PUT", "/users/me/preferences", Json{{"sidebar_config", Json{{"list_task_sort_marker", "dueDate"}}}});
        (void)window().notifier(task_views::listPreferencesProvider);
        ASSERT_TRUE(waitUntil([this] {
            return window().read(task_views::listPreferencesProvider).contains("task_sort_marker");
        }));
    }
    // Call after wireListPreferences, or the landing first read could replace the value. The write
    // has finished when this returns.
    void setListPreference(const QString &key, task_views::PreferenceValue value)
    {
        runTask(window().notifier(task_views::listPreferencesProvider).set(key, value));
    }

    projects::AreaMutations &areaMutations()
    {
        return window().notifier(projects::areaMutationsProvider);
    }
    projects::ProjectMutations &projectMutations()
    {
        return window().notifier(projects::projectMutationsProvider);
    }
    projects::SectionMutations &sectionMutations()
    {
        return window().notifier(projects::sectionMutationsProvider);
    }

    // Asking for the notifier creates the unit, then this waits until it holds a value. A unit
    // that already holds one passes at once, so this returns the held list and does not fetch
    // again. A timeout is recorded as a non-fatal failure, and the test goes on.
    template<typename Unit>
    auto loaded(const Unit &unit)
    {
        (void)window().notifier(unit);
        EXPECT_TRUE(waitUntil([&] { return window().read(unit).hasValue(); }));
        return window().notifier(unit).current();
    }
    QList<AreaWithProjects> areas() { return loaded(storage::areasWithProjectsProvider); }
    QList<Project> projectList() { return loaded(repositories::projectsProvider); }
    QList<Section> sections() { return loaded(storage::sectionsProvider); }
    QList<Note> noteList() { return loaded(notes::notesProvider); }
    // Every list loaded, as a screen would have them before a write.
    void loadAll()
    {
        (void)areas();
        (void)projectList();
        (void)sections();
        (void)activeTasks();
        (void)noteList();
    }

    // Returns a copy of the first match, so it stays valid when the list changes, but a second
    // entry with the same id goes unnoticed.
    template<typename T>
    static std::optional<T> byId(const QList<T> &list, const QString &id)
    {
        for (const T &item : list)
            if (item.id == id)
                return item;
        return std::nullopt;
    }
    // Keeps the list's order, so comparing two results checks position as well as membership.
    template<typename T>
    static QStringList idsOf(const QList<T> &list)
    {
        QStringList ids;
        for (const T &item : list)
            ids.append(item.id);
        return ids;
    }

    QString makeArea(const QString &name)
    {
        // The id is chosen here and sent along, so the caller can use it without reading the
        // reply.
        const QString id = newId();
        send("POST", "/areas", Json{{"id", text(id)}, {"name", text(name)}});
        return id;
    }
    QString makeProject(const QString &name, std::optional<QString> areaId = std::nullopt,
                        std::optional<QString> parentId = std::nullopt)
    {
        const QString id = newId();
        Json body = Json{{"id", text(id)}, {"name", text(name)}};
        // An absent area or parent is sent as an explicit null, not left out of the body.
        body["area_id"] = areaId ? Json(text(*areaId)) : Json();
        body["parent_project_id"] = parentId ? Json(text(*parentId)) : Json();
        send("POST", "/projects", body);
        return id;
    }
    QString makeSection(const QString &projectId, const QString &name)
    {
        const QString id = newId();
        send("POST", "/sections",
             Json{{"id", text(id)}, {"name", text(name)}, {"project_id", text(projectId)}});
        return id;
    }
    Note makeServerNote(const QString &title, Json extra = Json::object())
    {
        Json body = Json{{"id", text(newId())}, {"title", text(title)}};
        // Merged last, so a key in extra replaces the generated id or the title.
        body.update(extra);
        return models::fromJson<Note>(send("POST", "/notes", body));
    }
    // The server's copy of a note, from its list of the notes that are not archived.
    std::optional<Note> serverNote(const QString &id)
    {
        const Json page = send("GET", "/notes?limit=10000");
        for (const Json &row : page["notes"])
            if (row["id"] == text(id))
                return models::fromJson<Note>(row);
        return std::nullopt;
    }
    Json serverProject(const QString &id) { return send("GET", "/projects/" + id); }
    std::optional<int> statusOf(const std::exception_ptr &failure)
    {
        // Rethrowing is how the stored exception's type is found. Anything other than an
        // ApiRequestError gives nullopt, so a comparison with 404 fails instead of throwing. The
        // pointer must not be null: assert the failure first.
        try {
            std::rethrow_exception(failure);
        } catch (const api::ApiRequestError &error) {
            return error.statusCode();
        } catch (...) {
        }
        return std::nullopt;
    }
};

} // namespace projects_test
