// The painted task list, offscreen at 720 × 900. From the Today units' values (1,000 mixed tasks)
// to the first painted frame (target < 30 ms); a 120 px wheel step repainted (target: median
// < 3 ms, p99 < 6 ms); and every frame while a row completes in the middle of the view (target
// < 4 ms each), with no row measured again while it moves.
// Then through the units, over 10,000 active tasks (some 2,000 of them on Today): a completion,
// from the list with the task completed published to Today's frame painted, its day lists and
// every count derived again (target < 16 ms); and a switch from Today to Inbox, from its units
// to its first painted frame (target < 50 ms).

#include "bench/timings.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/features/task_lists/state/view_content.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/tasks/state/project_counts.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/today.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using models::Task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

constexpr int kTasks = 1000;
const LocalDate kToday(2026, 1, 15);

// Overdue and due today, timed and untimed, with deadlines, descriptions, priorities, repeat
// rules, reminders and long titles that wrap.
QList<Task> mixedTasks()
{
    QList<Task> tasks;
    for (int i = 0; i < kTasks; ++i) {
        Task t;
        t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        t.title = i % 7 == 0 ? QStringLiteral("Prepare the quarterly review with the finance team and send the "
                                              "draft to everyone before the meeting %1").arg(i)
                             : QStringLiteral("Task number %1 with a realistic title").arg(i);
        t.sortOrder = i * 1000;
        t.priority = models::TaskPriority(i % 4);
        const int day = -(i % 5);
        if (i % 3 == 0) {
            t.dueDate = Timestamp::utc(2026, 1, 15 + day, 9 + i % 8);
            t.hasDueTime = true;
        } else {
            t.dueDate = kToday.addDays(day).toUtcMidnight();
        }
        if (i % 11 == 0)
            t.deadline = kToday.addDays(i % 6).toUtcMidnight();
        if (i % 5 == 0)
            t.description = QStringLiteral("Some notes for the task, a sentence or two long.");
        if (i % 13 == 0) {
            t.isRecurring = true;
            t.recurrenceFrequency = models::RecurrenceFrequency::weekly;
            t.recurrenceWeekdays = QList<qint64>{0, 2, 4};
        }
        if (i % 9 == 0)
            t.reminderOffsets = {15};
        tasks.append(t);
    }
    return tasks;
}

task_lists::TodayInputs todayInputs(const QList<Task> &tasks)
{
    task_lists::TodayInputs in;
    in.anchor = kToday;
    in.today = tasks;
    for (const Task &t : tasks)
        if (task_views::isOverdue(t, kToday))
            in.overdue.append(t);
    return in;
}

struct Window {
    std::unique_ptr<QWidget> root;
    task_lists::TaskListView *list = nullptr;
};

Window makeWindow(toolkit::state::Container &container)
{
    Window w;
    w.root = std::make_unique<QWidget>();
    theme::applyTheme(w.root.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    w.list = new task_lists::TaskListView(container, w.root.get());
    w.list->setGeometry(0, 0, 720, 900);
    w.root->resize(720, 900);
    w.root->show();
    QApplication::processEvents();
    return w;
}

using bench_timings::CpuTimer;

// The figures count processor time: the machine they run on is shared.
double msSince(const CpuTimer &timer)
{
    return timer.ms();
}

void BM_FirstFrame(benchmark::State &state)
{
    toolkit::motion::ReducedMotionScope still(true);
    const QList<Task> tasks = mixedTasks();
    for (auto _ : state) {
        toolkit::state::Container container;
        Window w = makeWindow(container);
        const task_lists::ViewContent content = task_lists::todayContent(todayInputs(tasks));
        w.list->setItems(content.items);
        w.list->viewport()->repaint();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void printFigures()
{
    toolkit::motion::ReducedMotionScope still(true);
    const QList<Task> tasks = mixedTasks();
    const task_lists::TodayInputs in = todayInputs(tasks);

    // The first round in the process also loads the fonts, the zone and the locale, which a
    // window that has shown anything has done already: printed apart, not counted.
    std::vector<double> first;
    double cold = 0;
    for (int round = 0; round < 11; ++round) {
        toolkit::state::Container container;
        Window w = makeWindow(container);
        CpuTimer timer;
        timer.start();
        w.list->setItems(task_lists::todayContent(in).items);
        w.list->viewport()->repaint();
        if (round == 0)
            cold = msSince(timer);
        else
            first.push_back(msSince(timer));
    }
    std::printf("first round in the process (fonts, zone and locale loaded): %.2f ms\n", cold);
    bench_timings::printMedianAndWorst("Today of 1,000 tasks, values to first frame", first, 30);

    toolkit::state::Container container;
    Window w = makeWindow(container);
    w.list->setItems(task_lists::todayContent(in).items);
    w.list->viewport()->repaint();
    std::vector<double> wheel;
    QScrollBar *bar = w.list->verticalScrollBar();
    for (int step = 0; step < 200; ++step) {
        CpuTimer timer;
        timer.start();
        bar->setValue(step < 100 ? bar->value() + 120 : bar->value() - 120);
        w.list->viewport()->repaint();
        wheel.push_back(msSince(timer));
    }
    std::sort(wheel.begin(), wheel.end());
    std::printf("120 px wheel step: median %.2f ms, p99 %.2f ms (targets < 3 ms, < 6 ms): %s\n",
                wheel[wheel.size() / 2], wheel[wheel.size() * 99 / 100],
                wheel[wheel.size() / 2] < 3 && wheel[wheel.size() * 99 / 100] < 6 ? "met" : "NOT met");

    // A row in the middle of the view completes: strike, tint, burst, then the collapse.
    toolkit::motion::setReducedMotion(false);
    toolkit::time::FakeTime time;
    bar->setValue(2000);
    w.list->viewport()->repaint();
    const QStringList shown = w.list->visibleRowKeys();
    const QString key = shown[shown.size() / 2];
    w.list->resetMeasureCount();
    w.list->beginCompleting(key);
    w.list->startBurst(key);
    std::vector<double> frames;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame == 20)
            w.list->startExit(key);
        CpuTimer timer;
        timer.start();
        time.advance(task_lists::TaskListView::kFrame); // the frame's own step of the motion
        w.list->viewport()->repaint();
        frames.push_back(msSince(timer));
    }
    bench_timings::printMedianAndWorst("completion frames", frames, 4);
    std::printf("rows measured again while it moved: %d (target 0)\n", w.list->measureCount());
}


// ---- through the units, 10,000 tasks -------------------------------------------------------

namespace ts = toolkit::state;

class SignedOut final : public ts::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
const ts::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("taskListBenchSignedOut"), ts::Life::Kept);

// A window's units without a session, over a store of their own.
struct Units {
    Units()
    {
        task_views::ListPreferencesWiring wiring;
        wiring.watchAuth = [](const ts::Ref &ref) { return ref.watch(signedOutProvider); };
        wiring.readAuth = [](const ts::Ref &ref) { return ref.read(signedOutProvider); };
        wiring.client = [](const ts::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        wiring.store = [this](const ts::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
        c.overrideValue(task_views::archivedProjectIdsProvider, {});
        c.overrideBuild(tasks::allProjectCountsProvider,
                        [](ts::Ref) -> QCoro::Task<repositories::ProjectProgressMap> { co_return {}; });
    }
    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
};

// Today's screen's share of a change: its lists and counts read from the units, its content
// built and painted.
void showToday(Units &u, task_lists::TaskListView &list)
{
    task_lists::TodayInputs in;
    in.anchor = toolkit::time::todayLocalDate();
    in.today = u.c.read(task_views::todayTasksProvider);
    in.overdue = u.c.read(task_views::overdueTasksProvider);
    benchmark::DoNotOptimize(u.c.read(task_views::dayListCountsProvider));
    benchmark::DoNotOptimize(u.c.read(navigation::navBadgesProvider));
    list.setItems(task_lists::todayContent(in).items);
    list.viewport()->repaint();
}

QList<Task> tenThousandTasks()
{
    const LocalDate today = toolkit::time::todayLocalDate();
    QList<Task> tasks;
    tasks.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        Task t;
        t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        t.title = QStringLiteral("Task number %1 with a realistic title").arg(i);
        t.sortOrder = i * 1000;
        t.priority = models::TaskPriority(i % 4);
        switch (i % 10) {
        case 0: t.dueDate = today.addDays(-1 - i % 5).toUtcMidnight(); break;
        case 1: t.dueDate = today.toUtcMidnight(); break;
        case 2: case 3: case 4: t.dueDate = today.addDays(1 + i % 6).toUtcMidnight(); break;
        case 5: case 6: t.dueDate = today.addDays(10 + i % 50).toUtcMidnight(); break;
        default: break;
        }
        if (i % 3 == 0)
            t.projectId = QStringLiteral("project-%1").arg(i % 40);
        if (i % 5 == 0)
            t.description = QStringLiteral("Some notes for the task, a sentence or two long.");
        tasks.append(t);
    }
    return tasks;
}

void printTenThousand()
{
    toolkit::motion::ReducedMotionScope still(true);
    Units u;
    QList<Task> tasks = tenThousandTasks();
    auto &open = u.c.notifier(tasks::tasksProvider);
    open.replaceAll(tasks);
    u.c.flush();
    Window w = makeWindow(u.c);
    showToday(u, *w.list);
    const int rows = int(u.c.read(task_views::todayTasksProvider).size());

    std::vector<double> completions;
    for (int round = 0; round < 30; ++round) {
        // One of Today's tasks completed, as the optimistic change publishes it.
        Task &done = tasks[(round * 10 + 1) % tasks.size()];
        done.completedAt = Timestamp::utc(2026, 1, 15, 12);
        CpuTimer timer;
        timer.start();
        open.replaceAll(tasks);
        u.c.flush();
        showToday(u, *w.list);
        completions.push_back(msSince(timer));
    }
    const std::string what = "a completion among 10,000 tasks (" + std::to_string(rows)
                             + " on Today): units, counts and Today's frame";
    bench_timings::printMedianAndWorst(what.c_str(), completions, 16);

    std::vector<double> switches;
    for (int round = 0; round < 10; ++round) {
        Window inbox = makeWindow(u.c);
        CpuTimer timer;
        timer.start();
        task_lists::InboxInputs in;
        in.tasks = u.c.read(task_views::inboxTasksProvider);
        inbox.list->setItems(task_lists::inboxContent(in).items);
        inbox.list->viewport()->repaint();
        switches.push_back(msSince(timer));
        // The Inbox of the next round is built anew, as a route's page is.
        u.c.invalidate(task_views::inboxTasksProvider);
    }
    bench_timings::printMedianAndWorst("Today to Inbox among 10,000 tasks: units to its first frame",
                                       switches, 50);
}

} // namespace

int main(int argc, char **argv)
{
    // The allocator as the program sets it up.
    toolkit::memory::keepLargeBuffers();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    QApplication::setStyle(new theme::ThemeStyle);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printFigures();
    printTenThousand();
    benchmark::Shutdown();
    return 0;
}
