#pragma once
// A signed-in window with the list preferences on a real server, whose store can be made to
// refuse (a client with a token the server does not accept), for the notes filter and screen.

#include "app/features/notes/state/note_filter.h"
#include "tests/app/features/projects/projects_test_support.h"

namespace notes_test {

using projects_test::ProjectsOnServer;
using tasks_test::runTask;
using tasks_test::waitUntil;
using notes::NotesFilter;
using toolkit::json::Json;

class NoteFilterOnServer : public ProjectsOnServer {
protected:
    void SetUp() override
    {
        ProjectsOnServer::SetUp();
        if (HasFatalFailure())
            return;
        wireListPreferences();
    }

    // The store's client: the window's, or one whose token the server does not accept.
    void wireStore()
    {
        const models::AuthState auth = signedInState();
        api::BaseOptions options;
        options.baseUrl = server().baseUrlText();
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer not-a-token"));
        options.headers.set(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        auto refusing = std::make_shared<api::HttpClient>(options);
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.readAuth = [auth](const toolkit::state::Ref &) { return auth; };
        wiring.client = [this, refusing](const toolkit::state::Ref &ref) {
            return m_refuseStore ? refusing : ref.read(api::apiClientProvider);
        };
        toolkit::prefs::PreferenceStore *store = m_prefs.get();
        wiring.store = [store](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & { return *store; };
        window().notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        (void)window().notifier(task_views::listPreferencesProvider);
        ASSERT_TRUE(waitUntil([this] {
            return window().read(task_views::listPreferencesProvider).contains("task_sort_marker");
        }));
    }

    bool setFilter(NotesFilter filter)
    {
        return runTask(notes::setNoteFilter(window(), std::move(filter)));
    }
    NotesFilter shownFilter() { return window().read(notes::noteFilterProvider); }

    bool m_refuseStore = false;
};

} // namespace notes_test
