// The per-list units over the list preferences and the task units: each list's order, filter
// and completed tasks, the content tab, the area's visible tasks and the
// project's find orders.

#include "app/features/projects/state/list_view_units.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"

#include <gtest/gtest.h>

namespace {

using models::Section;
using models::TaskPriority;
using models::TaskPriorityFilter;
using models::TaskSortOption;
using projects::Task;
using toolkit::state::Container;

// Checks the derived list units by overriding the providers beneath them in a bare container, so
// no server or window takes part. The small builders make tasks and sections from an id and a sort
// order, and results are reduced to ids, which turns each expectation into a plain list of names.
// The free-standing tests each make their own container. ProjectFindOrders loads one project with
// three sections before each of its tests and leaves the stored choices open; its tests fill those
// in through storeChoices before they read the list order and the board order.
Task listTask(const char *id, qint64 sortOrder, TaskPriority priority = TaskPriority::none)
{
    Task t;
    t.id = QString::fromLatin1(id);
    t.title = t.id;
    t.sortOrder = sortOrder;
    t.priority = priority;
    return t;
}

// Every section made here belongs to project "p", the id that the fixture's overrides are keyed
// by.
Section sectionAt(const char *id, qint64 sortOrder, bool collapsed = false)
{
    Section s;
    s.id = QString::fromLatin1(id);
    s.projectId = QStringLiteral("p");
    s.sortOrder = sortOrder;
    s.isCollapsed = collapsed;
    return s;
}

// Keeps the order and any duplicates of the input, so one comparison checks membership and order
// together.
QStringList shownIds(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &t : tasks)
        ids.append(t.id);
    return ids;
}

// The stored choices as the list preferences give them (unknown names already skipped there).
void storeChoices(Container &c, std::map<QString, TaskSortOption> sorts,
                  std::map<QString, TaskPriorityFilter> filters, std::map<QString, bool> shown)
{
    // Each map replaces the whole stored set. A key left out counts as a list without a choice,
    // and an empty map means that no list has one.
    c.overrideValue(task_views::taskSortsProvider, std::move(sorts));
    c.overrideValue(task_views::taskPriorityFiltersProvider, std::move(filters));
    c.overrideValue(task_views::showCompletedProvider, std::move(shown));
}

// Each row asks one list key for three values, of which some are stored and some are not. "today"
// has a stored filter but no stored sort, so it reads high from the map and priority from its
// default.
TEST(ListViewUnits, StoredChoicesElseTheListsDefaults)
{
    Container c;
    storeChoices(c, {{"area_a", TaskSortOption::dueDate}, {"inbox", TaskSortOption::manual}},
                 {{"today", TaskPriorityFilter::high}}, {{"project_p", true}, {"area_a", false}});
    struct Case {
        const char *key;
        TaskSortOption sort;
        TaskPriorityFilter filter;
        bool showCompleted;
    };
    const Case cases[] = {
        {"area_a", TaskSortOption::dueDate, TaskPriorityFilter::all, false},
        {"inbox", TaskSortOption::manual, TaskPriorityFilter::all, false},
        {"today", TaskSortOption::priority, TaskPriorityFilter::high, false},
        {"project_p", TaskSortOption::manual, TaskPriorityFilter::all, true},
        {"project_q", TaskSortOption::manual, TaskPriorityFilter::all, false},
        {"area_b", TaskSortOption::priority, TaskPriorityFilter::all, false},
    };
    // Note sorts live in a provider of their own that storeChoices does not touch. "project_p"
    // appears in both the task and the note maps, and the two choices must not mix.
    c.overrideValue(task_views::noteSortsProvider,
                    std::map<QString, models::NoteSortOption>{
                        {"project_p", models::NoteSortOption::alphabetical}});
    EXPECT_EQ(c.read(task_views::noteSortForViewProvider(QStringLiteral("project_p"))),
              models::NoteSortOption::alphabetical);
    // "area_a" has a stored task sort but no note sort, so the note default applies and the task's
    // due date order does not leak in.
    EXPECT_EQ(c.read(task_views::noteSortForViewProvider(QStringLiteral("area_a"))),
              models::NoteSortOption::dateModified);
    for (const Case &k : cases) {
        const QString key = QString::fromLatin1(k.key);
        // The key is streamed into each failure message, as the loop goes on after a failed row.
        EXPECT_EQ(c.read(task_views::taskSortProvider(key)), k.sort) << k.key;
        EXPECT_EQ(c.read(task_views::taskPriorityFilterProvider(key)), k.filter) << k.key;
        EXPECT_EQ(c.read(task_views::showCompletedForListProvider(key)), k.showCompleted) << k.key;
    }
}

TEST(ListViewUnits, AreaTasksSortedAndFilteredWithCompletedOnesAppendedAsTheyCome)
{
    Container c;
    // The stored true is needed for the last two ids: without an entry the area would hide its
    // completed tasks. No sort is stored, so the area's default order by priority applies.
    storeChoices(c, {}, {{"area_a", TaskPriorityFilter::high}}, {{"area_a", true}});
    c.overrideValue(task_views::areaTasksProvider(QStringLiteral("a")),
                    QList<Task>{listTask("low", 1, TaskPriority::low),
                                listTask("high2", 3, TaskPriority::high),
                                listTask("high1", 2, TaskPriority::high)});
    // Completed ones stay in their own order and pass the filter.
    c.overrideValue(task_views::completedAreaTasksProvider(QStringLiteral("a")),
                    QList<Task>{listTask("done-none", 9), listTask("done-low", 8, TaskPriority::low)});
    // "low" fails the high filter. The two high tasks tie on priority, and sort order 2 puts
    // "high1" before "high2". The completed pair stays as given, 9 before 8, although sorting
    // would swap it.
    EXPECT_EQ(shownIds(c.read(projects::areaVisibleTasksProvider(QStringLiteral("a")))),
              (QStringList{"high1", "high2", "done-none", "done-low"}));
}

TEST(ListViewUnits, ContentTab)
{
    Container c;
    // Reads the provider anew on each call, so the same question can be put before and after a
    // pick. The second argument is the name of the default tab as text.
    const auto tab = [&c](const char *key, const char *stored) {
        return c.read(projects::contentTabProvider(QString::fromLatin1(key), QString::fromLatin1(stored)));
    };
    EXPECT_EQ(tab("area_a", "notes"), models::ContentTab::notes);
    EXPECT_EQ(tab("area_a", "tasks"), models::ContentTab::tasks);
    // An unknown name falls back to the tasks tab instead of failing.
    EXPECT_EQ(tab("area_a", "anything"), models::ContentTab::tasks);
    // The pick is tasks while the default asked for afterwards is notes, so only a pick that
    // really wins can give the expected answer.
    c.notifier(projects::contentTabsProvider)
        .choose(QStringLiteral("area_a"), models::ContentTab::tasks);
    EXPECT_EQ(tab("area_a", "notes"), models::ContentTab::tasks) << "the pick wins over the default";
}

// One project for both find orders: two open sections with a collapsed one between them, two tasks
// without a section and two completed tasks. GoogleTest builds a new fixture for each test, so
// overrides do not carry over.
class ProjectFindOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString p = QStringLiteral("p");
        c.overrideValue(organize::projectSectionsOrEmptyProvider(p),
                        QList<Section>{sectionAt("s1", 0), sectionAt("shut", 1000, true),
                                       sectionAt("s2", 2000)});
        // The ids are a separate input from the section records above and have to name the same
        // three sections in the same order.
        c.overrideValue(task_views::projectSectionIdsProvider(p),
                        task_views::ProjectSectionIds{{"s1", "shut", "s2"}});
        // Given in reverse on purpose: manual order must turn them to "u1", "u2" by sort order 1
        // and 2, while priority order puts "u2" first because it is high.
        c.overrideValue(task_views::unsectionedProjectTasksProvider(p),
                        QList<Task>{listTask("u2", 2, TaskPriority::high), listTask("u1", 1)});
        c.overrideValue(task_views::sectionTasksProvider(p, QStringLiteral("s1")),
                        QList<Task>{listTask("a", 1)});
        // This task must turn up in neither order, as its section is collapsed.
        c.overrideValue(task_views::sectionTasksProvider(p, QStringLiteral("shut")),
                        QList<Task>{listTask("hidden", 1)});
        c.overrideValue(task_views::sectionTasksProvider(p, QStringLiteral("s2")),
                        QList<Task>{listTask("b", 1)});
        Task doneInS2 = listTask("done-s2", 1);
        doneInS2.sectionId = QStringLiteral("s2");
        // The id matches none of the three sections, which makes this a task whose section is
        // gone.
        Task doneGoneSection = listTask("done-gone", 2);
        doneGoneSection.sectionId = QStringLiteral("deleted");
        c.overrideValue(task_views::completedProjectTasksProvider(p),
                        QList<Task>{doneInS2, doneGoneSection});
    }
    QStringList listOrder()
    {
        return shownIds(c.read(projects::projectTasksInListOrderProvider(QStringLiteral("p"))));
    }
    QStringList boardOrder()
    {
        return shownIds(c.read(projects::projectTasksInBoardOrderProvider(QStringLiteral("p"))));
    }
    Container c;
};

TEST_F(ProjectFindOrders, CompletedHiddenLeavesOnlyOpenTasksOfOpenSections)
{
    // Empty maps leave the project on its defaults: manual order, no filter and completed tasks
    // hidden.
    storeChoices(c, {}, {}, {});
    EXPECT_EQ(listOrder(), (QStringList{"u1", "u2", "a", "b"}));
    EXPECT_EQ(boardOrder(), (QStringList{"u1", "u2", "a", "b"}));
    // "done-s2" does belong to this column; it is the hidden state that empties the column's
    // completed list.
    EXPECT_TRUE(c.read(projects::boardColumnCompletedTasksProvider(QStringLiteral("p"),
                                                                   QStringLiteral("s2")))
                    .isEmpty());
}

TEST_F(ProjectFindOrders, CompletedShownAtTheEndOfTheListAndUnderEachBoardColumn)
{
    storeChoices(c, {{"project_p", TaskSortOption::priority}}, {}, {{"project_p", true}});
    // Completed tasks follow all open ones in the order their provider gave them, whatever section
    // they name.
    EXPECT_EQ(listOrder(), (QStringList{"u2", "u1", "a", "b", "done-s2", "done-gone"}));
    // A task of a deleted section counts for the "No Section" column.
    EXPECT_EQ(boardOrder(), (QStringList{"u2", "u1", "done-gone", "a", "b", "done-s2"}));
}

} // namespace
