// Saved filters: six conditions over 10,000 tasks (target < 4 ms), the area expansion over 3,000
// projects nested three deep (< 1 ms), a filter's page of 1,000 tasks from building it to its
// first painted frame (< 35 ms), and the draft kept on one keystroke in the editor (< 0.2 ms).
// Each prints its median and worst; the first page run, which fills the caches, is not counted.
#include "bench/bench_list_preferences.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/filters/state/filter_evaluation.h"
#include "app/features/filters/state/filter_labels.h"
#include "app/features/filters/ui/filter_results_screen.h"
#include "app/features/notes/state/note_list_units.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/time/today.h"

#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {

namespace ts = toolkit::state;
using filters::FilterCriteria;

constexpr int kTasks = 10000;
// Also the divisor for the tasks' project ids, so a task from makeTasks names a project that
// makeProjects creates.
constexpr int kProjects = 3000;
// Shared by the evaluation and the results page, which leaves out its first run and so keeps 29
// figures.
constexpr int kRuns = 30;

QList<models::Project> makeProjects()
{
    // 30 areas; each project of an area has sub-projects, and they have their own.
    QList<models::Project> projects;
    // Projects come in chains of three, and only the first of a chain names its area: project-3
    // has area-3, project-4 has project-3 as its parent, and project-5 has project-4. The area of
    // the other two can be found only by following the parents.
    for (int i = 0; i < kProjects; ++i) {
        models::Project p;
        p.id = QStringLiteral("project-%1").arg(i);
        if (i % 3 == 0)
            p.areaId = QStringLiteral("area-%1").arg(i % 30);
        else
            p.parentProjectId = QStringLiteral("project-%1").arg(i - 1);
        projects.append(p);
    }
    return projects;
}

// Every field follows from the index, so apart from the dates two calls give equal lists. Task 7,
// for example, gets the priority with value 3, project-7, area-3, a due date seven days from today
// and sort order 7.
QList<models::Task> makeTasks(int count)
{
    // Read once for the whole list, so all the due dates count from the same day even if midnight
    // passes meanwhile.
    const filters::LocalDate today = toolkit::time::todayLocalDate();
    QList<models::Task> tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        models::Task t;
        // The index is padded with zeros to 12 digits, which keeps the ids unique and equally
        // long. The tag maps below are keyed by these ids.
        t.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        t.title = QStringLiteral("Task %1 about the quarterly plan").arg(i);
        t.priority = models::TaskPriority(i % 4);
        t.projectId = QStringLiteral("project-%1").arg(i % kProjects);
        // Every fourth task has no area of its own and can belong to one only through its project.
        if (i % 4)
            t.areaId = QStringLiteral("area-%1").arg(i % 4);
        // Odd tasks are due 1, 3, 5, 7 or 9 days from today; even ones have no due date.
        if (i % 2)
            t.dueDate = today.addDays(i % 10).toUtcMidnight();
        t.sortOrder = i;
        tasks.append(t);
    }
    return tasks;
}

// Sets five conditions and leaves the status at its default as the sixth. The word "plan" is in
// every title makeTasks writes, so that condition costs a search but turns no task away.
FilterCriteria sixConditions()
{
    FilterCriteria c;
    c.areaIds = {QStringLiteral("area-1"), QStringLiteral("area-2"), QStringLiteral("area-3")};
    c.tagIds = {QStringLiteral("tag-1"), QStringLiteral("tag-2")};
    c.priorities = {QStringLiteral("high"), QStringLiteral("medium")};
    c.dueDatePreset = models::DueDatePreset::thisWeek;
    c.titleContains = QStringLiteral("plan");
    return c; // and the status, active
}

// Times the area expansion and the filtering apart, in the same run, because the filter takes the
// expanded set as an input.
void evaluation()
{
    const QList<models::Task> tasks = makeTasks(kTasks);
    const QList<models::Project> projects = makeProjects();
    tags::EntityTagMap map;
    // Each task gets one tag, in turn tag-1, tag-2 and tag-3. The criteria ask for the first two,
    // so 3,333 of the 10,000 tasks fail on their tag.
    for (int i = 0; i < kTasks; ++i)
        map.insert(QStringLiteral("task:") + tasks[i].id, {QStringLiteral("tag-%1").arg(1 + i % 3)});
    const FilterCriteria criteria = sixConditions();
    std::vector<double> filtering;
    std::vector<double> expanding;
    qsizetype matched = 0;
    for (int run = 0; run < kRuns; ++run) {
        bench_timings::CpuTimer timer;
        timer.start();
        // Building the key from the area ids is part of the timed expansion.
        const QSet<QString> expanded = filters::projectIdsInAreas(projects, filters::areaExpansionKey(criteria.areaIds));
        expanding.push_back(timer.ms());
        filters::FilterContext context;
        context.today = toolkit::time::todayLocalDate();
        // The context holds plain pointers, so the map and the expanded set have to live until
        // filterTasks has returned.
        context.tags = &map;
        context.projectsInAreas = &expanded;
        timer.start();
        // Only the size is kept; the list of matches is freed at the end of this statement, within
        // the timing.
        matched = filters::filterTasks(criteria, tasks, context).size();
        filtering.push_back(timer.ms());
    }
    std::printf("(%lld of %d tasks matched)\n", qlonglong(matched), kTasks);
    bench_timings::printMedianAndWorst("Six conditions over 10,000 tasks", filtering, 4);
    bench_timings::printMedianAndWorst("Area expansion over 3,000 projects", expanding, 1);
}

// Builds everything anew for each run: folder, preferences, container and window. They are
// destroyed in reverse order, so the window and the screen it owns go before the container the
// screen was given.
void resultsPage()
{
    std::vector<double> page;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir dir;
        toolkit::prefs::PreferenceStore store(dir.filePath(QStringLiteral("prefs.json")));
        ts::Container c;
        bench_services::useSignedOutListPreferences(c, store);
        models::PinnedFilter filter;
        filter.id = QStringLiteral("f1");
        filter.name = QStringLiteral("Everything open");
        filter.criteria.entityTypes = {filters::kTaskType};
        c.notifier(storage::pinnedFiltersProvider).setList({filter});
        c.notifier(repositories::projectsProvider).setList({});
        c.notifier(notes::notesProvider).setList({});
        c.notifier(tasks::tasksProvider).replaceIfChanged(makeTasks(1000));
        // Handles the events the new lists may have posted, so they are not charged to the page.
        QCoreApplication::processEvents();

        QWidget window;
        window.resize(1000, 800);
        bench_timings::CpuTimer timer;
        timer.start();
        auto *screen = new filters::FilterResultsScreen(c, filter.id, &window);
        // The window has no layout, so the screen must be given its size by hand.
        screen->resize(window.size());
        window.show();
        QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
        // Draws at once into the image, so the time ends with a finished frame and does not depend
        // on when the event loop would paint.
        window.render(&frame);
        if (run > 0)
            page.push_back(timer.ms());
        // A page showing something other than its results would give a figure for the wrong thing.
        // The line makes that visible, but the figure still counts.
        if (screen->shown() != QStringLiteral("results"))
            std::printf("the page shows %s\n", qPrintable(screen->shown()));
    }
    bench_timings::printMedianAndWorst("A filter's page of 1,000 tasks to its first paint", page, 35);
}

// Five runs over 40 characters give 200 figures. The name is not cleared between the runs, so it
// grows to 200 characters and the later drafts are longer than the early ones.
void draftPerKeystroke()
{
    ts::Container c;
    filters::FilterDrafts &drafts = c.notifier(filters::filterDraftsProvider);
    const models::PinnedFilterDraft initial = filters::initialDraftOf(std::nullopt);
    filters::FilterFields fields;
    fields.priorities = {QStringLiteral("high")};
    fields.areaIds = {QStringLiteral("area-1"), QStringLiteral("area-2")};
    std::vector<double> keystrokes;
    const QString typed = QStringLiteral("High priority work tasks for the quarter");
    for (int run = 0; run < 5; ++run)
        for (const QChar ch : typed) {
            // The letter is added before the timer starts; building the draft from the fields is
            // timed along with keeping it. The key stays the same throughout, as it does for one
            // open editor.
            fields.name += ch;
            bench_timings::CpuTimer timer;
            timer.start();
            filters::syncDraftEntry(drafts, filters::kNewFilterKey, fields.draft(), initial);
            keystrokes.push_back(timer.ms());
        }
    bench_timings::printMedianAndWorst("A draft kept per keystroke", keystrokes, 0.2);
}

// The filtering of evaluation() once more, under the benchmark library, which chooses the number
// of iterations. Tasks, tags and the expanded set are made ahead of the loop, so filterTasks alone
// is measured.
void BM_SixConditions(benchmark::State &state)
{
    const QList<models::Task> tasks = makeTasks(kTasks);
    const QSet<QString> expanded = filters::projectIdsInAreas(makeProjects(), QStringLiteral("area-1,area-2,area-3"));
    tags::EntityTagMap map;
    for (int i = 0; i < kTasks; ++i)
        map.insert(QStringLiteral("task:") + tasks[i].id, {QStringLiteral("tag-%1").arg(1 + i % 3)});
    filters::FilterContext context;
    context.today = toolkit::time::todayLocalDate();
    context.tags = &map;
    context.projectsInAreas = &expanded;
    const FilterCriteria criteria = sixConditions();
    for (auto _ : state)
        benchmark::DoNotOptimize(filters::filterTasks(criteria, tasks, context));
}
BENCHMARK(BM_SixConditions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {evaluation, resultsPage, draftPerKeystroke});
}
