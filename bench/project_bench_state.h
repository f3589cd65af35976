/*
 * Fills a state container in one constructor, with the numbers of tasks and sections chosen by the
 * caller. The preference wiring goes in first, with a signed-out account, an empty client pointer
 * and a store in a temporary folder; the lists follow, and a flush ends the setup before a bench
 * starts its timer. Ids and texts come from the loop indices, so equal counts give equal data.
 */
#pragma once
// A window's units without a server for the project benches: one project, its sections and its
// open tasks as loaded lists, the tasks spread over the sections in turn.

#include "bench/bench_services.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"

#include <QTemporaryDir>

#include <memory>

namespace project_bench {

namespace ts = toolkit::state;
using models::Task;

inline const QString kProject = QStringLiteral("00000000-0000-4000-8000-00000000beef");

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
inline const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"), ts::Life::Kept);

// Pads the number to two digits: 7 ends the id in 0507 and 12 in 0512. Numbers from 0 to 99 keep
// the usual length of a UUID.
inline QString sectionId(int s)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000005%1").arg(s, 2, 10, QLatin1Char('0'));
}

struct ProjectBenchState {
    ProjectBenchState(int taskCount, int sectionCount)
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        // The wiring keeps a pointer to this object, so the object must stay at its address for as
        // long as the container is in use.
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);

        models::Project project;
        project.id = kProject;
        project.name = QStringLiteral("Website relaunch");
        project.color = QStringLiteral("#6B9DAE");
        c.notifier(repositories::projectsProvider).setList({project});
        QList<models::Section> sections;
        for (int s = 0; s < sectionCount; ++s) {
            models::Section section;
            section.id = sectionId(s);
            section.projectId = kProject;
            section.name = QStringLiteral("Section %1").arg(s + 1);
            section.sortOrder = s * 1000;
            sections.append(section);
        }
        c.notifier(storage::sectionsProvider).setList(sections);
        QList<Task> tasks;
        for (int i = 0; i < taskCount; ++i) {
            Task t;
            t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            // With 1,000 tasks, 143 titles contain "review" and 200 descriptions contain "budget",
            // two of the words that the find bench types.
            t.title = i % 7 == 0 ? QStringLiteral("Prepare the review of page %1 with the team before launch").arg(i)
                                 : QStringLiteral("Task number %1 of the relaunch").arg(i);
            if (i % 5 == 0)
                t.description = QStringLiteral("Notes about the budget for item %1").arg(i);
            t.projectId = kProject;
            // Needs at least one section when there are tasks. With 20 sections, task 23 goes to
            // section 3, and 1,000 tasks make 50 a section.
            t.sectionId = sectionId(i % sectionCount);
            t.sortOrder = i * 1000;
            t.priority = models::TaskPriority(i % 4);
            tasks.append(t);
        }
        c.notifier(tasks::tasksProvider).replaceAll(tasks);
        (void)c.notifier(tasks::completedTasksProvider);
        c.flush();
    }

    // The order of these three members matters: the store takes its path from the folder, and
    // destruction runs backwards, so the container goes first and the folder last.
    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
};

} // namespace project_bench
