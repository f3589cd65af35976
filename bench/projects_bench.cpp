// The project screen, offscreen at 900 × 900: a project of 1,000 open tasks in 20 sections from
// its units' values to the first painted frame (target < 120 ms); and a keystroke of the find
// over those tasks, the matches and marks recomputed (target < 2 ms). Each prints median and
// worst of its runs.

#include "bench/bench_services.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/projects/state/in_screen_find.h"
#include "app/features/projects/state/task_ordering.h"
#include "app/features/projects/ui/project_list_body.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/components/theme/ui/theme.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Task;

constexpr int kTasks = 1000;
constexpr int kSections = 20;
const QString kProject = QStringLiteral("00000000-0000-4000-8000-00000000beef");

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"), ts::Life::Kept);

QString sectionId(int s)
{
    return QStringLiteral("00000000-0000-4000-8000-0000000005%1").arg(s, 2, 10, QLatin1Char('0'));
}

// A window's units without a server: the project, its sections and its tasks as loaded lists.
struct BenchState {
    BenchState()
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        bench_services::useAlwaysOnline(c);

        models::Project project;
        project.id = kProject;
        project.name = QStringLiteral("Website relaunch");
        project.color = QStringLiteral("#6B9DAE");
        c.notifier(repositories::projectsProvider).setList({project});
        QList<models::Section> sections;
        for (int s = 0; s < kSections; ++s) {
            models::Section section;
            section.id = sectionId(s);
            section.projectId = kProject;
            section.name = QStringLiteral("Section %1").arg(s + 1);
            section.sortOrder = s * 1000;
            sections.append(section);
        }
        c.notifier(storage::sectionsProvider).setList(sections);
        QList<Task> tasks;
        for (int i = 0; i < kTasks; ++i) {
            Task t;
            t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            t.title = i % 7 == 0 ? QStringLiteral("Prepare the review of page %1 with the team before launch").arg(i)
                                 : QStringLiteral("Task number %1 of the relaunch").arg(i);
            if (i % 5 == 0)
                t.description = QStringLiteral("Notes about the budget for item %1").arg(i);
            t.projectId = kProject;
            t.sectionId = sectionId(i % kSections);
            t.sortOrder = i * 1000;
            t.priority = models::TaskPriority(i % 4);
            tasks.append(t);
        }
        c.notifier(tasks::tasksProvider).replaceAll(tasks);
        c.notifier(tasks::completedTasksProvider);
        c.flush();
    }

    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
};

void printOpening()
{
    std::vector<double> times;
    for (int round = 0; round < 15; ++round) {
        BenchState state;
        QWidget window;
        theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window.resize(900, 900);
        window.show();
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *screen = new projects::ProjectScreen(state.c, kProject, &window);
        screen->resize(window.size());
        screen->show();
        screen->flushRebuild();
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        times.push_back(timer.ms());
        if (round == 0 && screen->pageState() != QLatin1String("content"))
            std::printf("the project screen showed \"%s\", not its content\n", qPrintable(screen->pageState()));
        delete screen;
    }
    bench_timings::printMedianAndWorst("a project of 1,000 tasks in 20 sections, opened and painted",
                                       std::move(times), 120.0);
}

void printKeystroke()
{
    BenchState state;
    QWidget window;
    window.resize(900, 900);
    auto *screen = new projects::ProjectScreen(state.c, kProject, &window);
    screen->resize(window.size());
    window.show();
    screen->flushRebuild();
    QCoreApplication::processEvents();
    const QString key = projects::projectViewKey(kProject);
    projects::InScreenFindNotifier &find = state.c.notifier(projects::inScreenFindProvider(key));
    screen->content()->find()->openFind();
    state.c.flush();
    const QStringList typed{QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("bud"), QStringLiteral("budg"),
                            QStringLiteral("budge"), QStringLiteral("budget"), QStringLiteral("review"),
                            QStringLiteral("page 9"), QStringLiteral("task number 1")};
    std::vector<double> times;
    for (int round = 0; round < 10; ++round)
        for (const QString &query : typed) {
            bench_timings::CpuTimer timer;
            timer.start();
            find.setQuery(query);
            state.c.flush();
            times.push_back(timer.ms());
            QCoreApplication::processEvents(); // the count after the frame, not timed
        }
    bench_timings::printMedianAndWorst("a find keystroke over 1,000 tasks, matches and marks", std::move(times), 2.0);
    delete screen;
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {printOpening, printKeystroke});
}
