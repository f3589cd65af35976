// The navigation's numbers and views, offscreen. Counts: every badge count and project tally
// after one task edit among 10,000 tasks (target < 2 ms), and how often the badges and the
// progress map were published for edits that changed no number (target 0). The bottom bar: one
// edit-mode frame of five rotated slots (target < 2 ms). The drawer: 50 areas of 10 projects
// each, from opening to its first painted frame (target < 30 ms). Each prints median and worst.
#include "bench/widget_bench.h"
#include "bench/timings.h"
#include "app/components/theme/ui/theme.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/navigation/state/bottom_bar_config.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/navigation/ui/bottom_bar.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/task_views/state/derived_lists.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/today.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Task;
using D = models::NavDestinationId;

// The printed labels spell this number out, so they change together with it.
constexpr int kTasks = 10000;

// Stands in for the real auth state, so that list preferences resolve without a session. Both the
// watching and the reading side of the wiring point at it, so they can't disagree.
class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"), ts::Life::Kept);

// Has to run before any unit that needs the preferences is read. The wiring keeps a reference to
// the store, not a copy, so the store must outlive every use the container makes of it.
void wire(ts::Container &c, toolkit::prefs::PreferenceStore &store)
{
    task_views::ListPreferencesWiring wiring;
    wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
    wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
    // Hands over an empty pointer: there is no client in these runs.
    wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
    // The return type is written out because a lambda would otherwise deduce a plain value and try
    // to copy the store.
    wiring.store = [&store](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
    // No server: the project list and the server's counts stay empty.
    c.overrideValue(task_views::archivedProjectIdsProvider, {});
    // A coroutine lambda can't deduce its return type, so it is named here; the map it completes
    // with is empty.
    c.overrideBuild(tasks::allProjectCountsProvider,
                    [](ts::Ref) -> QCoro::Task<navigation::ProjectProgressMap> { co_return {}; });
}

// A window's units without a session, over a store of their own.
struct BenchState {
    // The body runs after the member initializers below, so the container and the store both exist
    // by the time they are wired. Members are destroyed in reverse order: the container first,
    // then the store it refers to, then the directory holding the store's file.
    BenchState() { wire(c, store); }
    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
};

// What the drawer's rows listen to; each publication counts.
std::vector<ts::Subscription> listenToRows(ts::Container &c, int &published)
{
    // Both callbacks add to the caller's one counter by reference. The caller must therefore
    // declare the counter before the subscriptions, so that they end first, and must hold the
    // returned vector for as long as it wants publications counted.
    std::vector<ts::Subscription> out;
    out.push_back(c.listen(navigation::navBadgesProvider,
                           [&published](const navigation::NavBadges *, const navigation::NavBadges &) {
                               ++published;
                           },
                           false));
    out.push_back(c.listen(tasks::projectTaskProgressProvider,
                           [&published](const navigation::ProjectProgressMap *,
                                        const navigation::ProjectProgressMap &) { ++published; },
                           false));
    return out;
}

// A fixed mix, the same on each call but for the dates. Ten projects, project-0 to project-36 in
// steps of 4, get 250 tasks each. A third of the tasks have a due date. Task 34 hangs under task
// 33; as two neighbours can't both be multiples of 17, nesting stays one level deep.
QList<Task> makeTasks()
{
    // Read once, so that all due dates count from the same day even if midnight passes while the
    // list is built.
    const toolkit::time::LocalDate today = toolkit::time::todayLocalDate();
    QList<Task> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        Task t;
        t.id = QStringLiteral("task-%1").arg(i);
        t.title = QStringLiteral("Task number %1").arg(i);
        // Multiples of 3 leave only seven remainders by 21, so the offsets are -10, -7, -4, -1, 2,
        // 5 and 8 days: some overdue, some upcoming. Task 24 gives 24 % 21 - 10 = -7.
        if (i % 3 == 0)
            t.dueDate = today.addDays((i % 21) - 10).toUtcMidnight();
        if (i % 4 == 0)
            t.projectId = QStringLiteral("project-%1").arg(i % 40);
        if (i % 17 == 0)
            t.parentId = QStringLiteral("task-%1").arg(i - 1);
        tasks.push_back(std::move(t));
    }
    return tasks;
}

// ---- counts ---------------------------------------------------------------------------------

void printCounts()
{
    BenchState state;
    ts::Container &c = state.c;
    QList<Task> tasks = makeTasks();
    auto &open = c.notifier(tasks::tasksProvider);
    open.replaceAll(tasks);
    int published = 0;
    const std::vector<ts::Subscription> rows = listenToRows(c, published);
    // Settles what the first fill set off, so that the first timed round measures one edit and not
    // the initial computation.
    c.flush();

    std::vector<double> times;
    // Steps of 37 rename sixty different tasks, from 0 to 59 * 37 = 2183.
    for (int round = 0; round < 60; ++round) {
        // A renamed task: a new list, no number changes.
        tasks[(round * 37) % kTasks].title = QStringLiteral("Renamed %1").arg(round);
        // Started after the rename: if the unit still shares the list's data, writing to an
        // element copies it, and that copy is the bench's cost and not the unit's.
        bench_timings::CpuTimer timer; // processor time: the machine is shared
        timer.start();
        open.replaceAll(tasks);
        c.flush();
        times.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("all counts after one task edit among 10,000 tasks", std::move(times), 2.0);
    std::printf("badge and progress publications after 60 edits that changed no number: %d (target 0): %s\n",
                published, published == 0 ? "met" : "NOT met");
    // And one that does change a number, to show that it goes through.
    const int before = published;
    // Task 5 had no project until now, as 5 % 4 is 1, and no rename above touched it. The new
    // project has no other task, so its tally appears from nothing.
    tasks[5].projectId = QStringLiteral("project-elsewhere");
    open.replaceAll(tasks);
    c.flush();
    std::printf("publications after 60 edits that changed no number: %d; after one that moved a task to "
                "another project: %d\n",
                before, published - before);
}

// ---- the bar --------------------------------------------------------------------------------

void printBarFrame()
{
    BenchState state;
    ts::Container &c = state.c;
    // The flag is global and the drawer's figures set it the other way, so each function sets what
    // it needs and doesn't rely on the order they run in. The slots have to swing here to be
    // painted rotated.
    toolkit::motion::setReducedMotion(false);
    QWidget window;
    theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    // The window owns the bar and is declared after the state, so both widgets are gone before the
    // container the bar was built on.
    auto *bar = new navigation::BottomBar(c, {}, &window);
    bar->setGeometry(0, 0, 420, navigation::BottomBar::kHeight);
    window.resize(420, navigation::BottomBar::kHeight);
    window.show();
    (void)c.notifier(navigation::bottomBarConfigProvider)
        .setSlots({D::today, D::inbox, D::notes, D::calendar, D::settings});
    c.flush();
    c.notifier(navigation::bottomBarEditingProvider).set(true);
    c.flush();
    QCoreApplication::processEvents();
    // Sized in device pixels and then tagged with the ratio, so that painting stays in logical
    // units: at a ratio of 2 the 420 wide bar gets 840 pixels. Allocated once, outside the timing.
    QImage frame(bar->size() * bar->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(bar->devicePixelRatioF());
    std::vector<double> times;
    for (int round = 0; round < 100; ++round) {
        // Runs before the timer starts, so the animation's own work is not counted, only the
        // painting of the angle it has reached.
        QCoreApplication::processEvents(); // the swing moves on
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&frame);
        bar->render(&painter);
        // Ended before the clock is read, so that the frame's painting is complete when it is
        // timed.
        painter.end();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("one edit-mode frame of five rotated bar slots", std::move(times), 2.0);
}

// ---- the drawer ------------------------------------------------------------------------------

QList<models::AreaWithProjects> makeAreas()
{
    QList<models::AreaWithProjects> areas;
    for (int a = 0; a < 50; ++a) {
        models::AreaWithProjects area;
        area.id = QStringLiteral("area-%1").arg(a);
        area.name = QStringLiteral("Area %1").arg(a);
        area.color = QStringLiteral("#3E7CB1");
        for (int p = 0; p < 10; ++p) {
            models::ProjectWithSubprojects project;
            // Numbers run from 0 to 499 without repeats: project 3 of area 2 is project-23. They
            // share their form with the ids in makeTasks, so project-0, project-4 and so on up to
            // project-36 have tasks to count.
            project.id = QStringLiteral("project-%1").arg(a * 10 + p);
            project.name = QStringLiteral("Project %1 of area %2").arg(p).arg(a);
            area.projects.append(project);
        }
        areas.append(area);
    }
    return areas;
}

void printDrawer()
{
    // Only one frame is painted after opening, with no event loop in between to move an animation
    // on.
    toolkit::motion::setReducedMotion(true);
    const QList<models::AreaWithProjects> areas = makeAreas();
    std::vector<double> times;
    for (int round = 0; round < 20; ++round) {
        // A new container and window for each round, so no opening profits from rows or counts an
        // earlier one built.
        BenchState state;
        ts::Container &c = state.c;
        c.notifier(tasks::tasksProvider).replaceAll(makeTasks().mid(0, 2000));
        auto &list = c.notifier(storage::areasWithProjectsProvider);
        list.setList(areas);
        c.flush();
        QWidget window;
        theme::applyTheme(&window, std::make_shared<const theme::Theme>(theme::buildLightTheme()));
        window.resize(420, 760);
        window.show();
        // Lets the bare window finish showing before the clock starts.
        QCoreApplication::processEvents();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        // The timed part covers building the drawer, giving it its location, opening it, flushing
        // the units and painting.
        auto *drawer = new sidebar::CompactDrawer(c, {}, &window);
        drawer->setLocation(QStringLiteral("/projects/project-3"));
        c.notifier(navigation::compactDrawerOpenProvider).set(true);
        c.flush();
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Deleted after its time is taken. Deleting a child also removes it from its parent, so
        // the window doesn't delete it again.
        delete drawer;
    }
    bench_timings::printMedianAndWorst("a drawer of 50 areas x 10 projects, open and painted",
                                       std::move(times), 30.0);
}

// The same edit as in printCounts, repeated for as long as the library asks. Here the rename is
// timed too, along with any copy of the list it causes.
void BM_CountsAfterOneEdit(benchmark::State &bench)
{
    BenchState state;
    ts::Container &c = state.c;
    QList<Task> tasks = makeTasks();
    auto &open = c.notifier(tasks::tasksProvider);
    open.replaceAll(tasks);
    int published = 0;
    const std::vector<ts::Subscription> rows = listenToRows(c, published);
    c.flush();
    int round = 0;
    for (auto _ : bench) {
        // The index wraps once the rounds pass the list's end; 37 and 10,000 share no factor, so
        // all tasks are renamed once before one comes round again. The right side is evaluated
        // first, so round 0 gives task 0 the title "Renamed 0".
        tasks[(round++ * 37) % kTasks].title = QStringLiteral("Renamed %1").arg(round);
        open.replaceAll(tasks);
        c.flush();
    }
}
BENCHMARK(BM_CountsAfterOneEdit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, false, {printCounts, printBarFrame, printDrawer});
}
