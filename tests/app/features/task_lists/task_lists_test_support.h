/*
 * Fills a state container with hand-given lists, so that task views can run with no server behind
 * them. giveLists first calls signedOutPreferences, then fixes the sources to plain values and
 * replaces the derived view units with builders. Those builders hold their own copy of the active
 * or the completed list and watch the day anchor, so a new day recomputes them while the tasks
 * stay as given.
 */
#pragma once
// A window's state for the task views without a server: the lists given by hand, the view
// units deriving from them as the real ones do (following the day anchor), no projects.

#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/state/state.h"

namespace task_lists_testing {

using models::Task;
using toolkit::time::LocalDate;

// Signed out for good: the list preferences hold what the test sets, in memory.
inline void signedOutPreferences(toolkit::state::Container &c)
{
    task_views::ListPreferencesWiring wiring;
    // One function serves both watching and reading, so the two can't disagree about the sign-in
    // state.
    const auto signedOut = [](const toolkit::state::Ref &) {
        models::AuthState state;
        state.status = models::AuthStatus::unauthenticated;
        return state;
    };
    wiring.watchAuth = signedOut;
    wiring.readAuth = signedOut;
    wiring.client = [](const toolkit::state::Ref &) { return std::shared_ptr<api::HttpClient>(); };
    // The function has to return a reference, so there is no empty value to hand back. Throwing
    // makes a test that reaches the store fail instead of using real preferences.
    wiring.store = [](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & {
        throw std::runtime_error("no store in this test");
    };
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
}

inline void giveLists(toolkit::state::Container &c, QList<Task> active, QList<Task> completed = {},
                      QList<models::Note> notes = {}, QList<models::Project> projects = {},
                      task_lists::CompletedPaging paging = {})
{
    signedOutPreferences(c);
    // Both sources report the data state, so a screen treats its lists as loaded, even when they
    // are empty.
    c.overrideValue(task_lists::activeListSourceProvider, task_lists::ListSource{task_lists::SourceState::data, {}});
    c.overrideValue(task_lists::completedListSourceProvider, task_lists::ListSource{task_lists::SourceState::data, {}});
    c.overrideValue(task_lists::activeTaskListProvider, active);
    c.overrideValue(task_lists::completedTaskListProvider, completed);
    c.overrideValue(task_lists::knownProjectsProvider, projects);
    c.overrideValue(task_lists::knownAreasProvider, {});
    c.overrideValue(task_lists::knownTaskTagsProvider, {});
    c.overrideValue(task_lists::knownNoteTagsProvider, {});
    c.overrideValue(task_lists::completedPagingProvider, paging);
    c.overrideValue(notes::activeNotesProvider, notes);
    // Turns a selector over the active list and the day into a build function. The list is
    // captured by value because the builder outlives this call, and watching the anchor is what
    // makes the unit rebuild at midnight.
    const auto at = [active](auto select) {
        return [active, select](toolkit::state::Ref ref) { return select(active, ref.watch(services::todayAnchorProvider)); };
    };
    // The same adapter over the completed list.
    const auto done = [completed](auto select) {
        return [completed, select](toolkit::state::Ref ref) {
            return select(completed, ref.watch(services::todayAnchorProvider));
        };
    };
    using L = const QList<Task> &;
    c.overrideBuild(task_views::todayTasksProvider, at([](L l, LocalDate d) { return task_views::todayTasks(l, d, {}); }));
    c.overrideBuild(task_views::overdueTasksProvider, at([](L l, LocalDate d) { return task_views::overdueTasks(l, d, {}); }));
    // The day is ignored here, but the adapter still watches the anchor, so a new day rebuilds
    // this unit to the same result.
    c.overrideBuild(task_views::inboxTasksProvider, at([](L l, LocalDate) { return task_views::inboxTasks(l); }));
    c.overrideBuild(task_views::tomorrowTasksProvider, at([](L l, LocalDate d) { return task_views::tomorrowTasks(l, d, {}); }));
    c.overrideBuild(task_views::somedayTasksProvider, at([](L l, LocalDate) { return task_views::somedayTasks(l, {}); }));
    c.overrideBuild(task_views::next7DaysTasksByDateProvider,
                    at([](L l, LocalDate d) { return task_views::next7DaysTasksByDate(l, d, {}); }));
    // A completion is a moment, not a date, so the selector also needs the conversion to local
    // time to tell on which day it falls.
    c.overrideBuild(task_views::completedTodayTasksProvider, done([](L l, LocalDate d) {
                        return task_views::completedTodayTasks(l, d, {}, services::toLocalTime);
                    }));
    c.overrideBuild(task_views::completedInboxTasksProvider,
                    done([](L l, LocalDate) { return task_views::completedInboxTasks(l); }));
    c.overrideBuild(task_views::completedTomorrowTasksProvider,
                    done([](L l, LocalDate d) { return task_views::completedTomorrowTasks(l, d, {}); }));
    c.overrideBuild(task_views::completedNext7DaysTasksProvider,
                    done([](L l, LocalDate d) { return task_views::completedNext7DaysTasks(l, d, {}); }));
    // A fixed value, unlike the units above: it stays the whole completed list whatever the day.
    c.overrideValue(task_views::filteredCompletedTasksProvider, completed);
}

} // namespace task_lists_testing
