/*
 * Derives what the project screens show: the projects of an area, the archived ones, the view
 * mode, and the tasks and notes in order. The units read their sources through watch, so a change
 * in a list, sort or filter flows on without a call from outside. List order and board order share
 * tasksInOrder and differ in where completed tasks go: at the very end for the list, after the
 * open tasks of each column for the board.
 */
#include "app/features/projects/state/project_units.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/task_views/task_views_module.h"

#include <algorithm>

namespace projects {

using toolkit::state::Life;
using toolkit::state::Ref;

namespace {

QList<Project> sortedBySortOrder(QList<Project> projects)
{
    // Stable, so projects with equal sort orders keep the order of the source list.
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project &a, const Project &b) { return a.sortOrder < b.sortOrder; });
    return projects;
}

QList<Project> projectsOf(const Ref &ref)
{
    return ref.watch(currentProjectsProvider);
}

struct TaskViewChoice {
    models::TaskSortOption sort;
    models::TaskPriorityFilter filter;
    bool showCompleted;
};

TaskViewChoice viewChoiceOf(const Ref &ref, const QString &projectId)
{
    // Sort and filter are stored per project and not per section, so all groups of a project share
    // one choice.
    const QString key = task_views::projectViewKey(projectId);
    return {ref.watch(task_views::taskSortProvider(key)), ref.watch(task_views::taskPriorityFilterProvider(key)),
            ref.watch(task_views::showCompletedForListProvider(key))};
}

QList<Task> shownGroup(const QList<Task> &tasks, const TaskViewChoice &choice)
{
    return task_views::sortedFilteredTasks(tasks, choice.sort, choice.filter);
}

// The task groups of both find orders, with `afterGroup` adding what follows each group.
template<typename AfterGroup>
QList<Task> tasksInOrder(const Ref &ref, const QString &projectId, AfterGroup afterGroup)
{
    const TaskViewChoice choice = viewChoiceOf(ref, projectId);
    QList<Task> ordered =
        shownGroup(ref.watch(task_views::unsectionedProjectTasksProvider(projectId)), choice);
    // The empty id stands for the tasks outside any section, which come first. The call is made
    // even when that group is empty, as its column may still have completed tasks.
    afterGroup(ordered, QString());
    for (const Section &section : ref.watch(organize::projectSectionsOrEmptyProvider(projectId))) {
        // Skips the whole group, so in board order the completed tasks of a collapsed section are
        // left out with its open ones.
        if (section.isCollapsed)
            continue;
        ordered.append(
            shownGroup(ref.watch(task_views::sectionTasksProvider(projectId, section.id)), choice));
        afterGroup(ordered, section.id);
    }
    return ordered;
}

} // namespace

const ComputedUnit<QList<Project>> currentProjectsProvider(
    QStringLiteral("currentProjectsProvider"), Life::Dropped, [](Ref ref) {
        const auto projects = ref.watch(repositories::projectsProvider);
        // Without a value, as before the first load, the result is an empty list, so the units
        // built on it see no projects instead of a loading state.
        const QList<Project> *list = projects.valueOrNull();
        return list ? *list : QList<Project>();
    });

const ComputedFamily<QList<Project>, QString> projectsByAreaProvider(
    QStringLiteral("projectsByAreaProvider"), [](Ref ref, const QString &areaId) {
        QList<Project> kept;
        // Only area and archive are tested, so a sub-project that carries this area's id is kept
        // as well.
        for (const Project &project : projectsOf(ref))
            if (project.areaId == areaId && !project.archivedAt)
                kept.append(project);
        return sortedBySortOrder(std::move(kept));
    });

const ComputedUnit<QList<Project>> archivedProjectsProvider(
    QStringLiteral("archivedProjectsProvider"), Life::Dropped, [](Ref ref) {
        QList<Project> kept;
        for (const Project &project : projectsOf(ref))
            if (project.archivedAt)
                kept.append(project);
        // The latest archived comes first: a goes before b when b's time is the earlier one. Both
        // times can be dereferenced because the loop above kept only projects that have one.
        std::stable_sort(kept.begin(), kept.end(), [](const Project &a, const Project &b) {
            return b.archivedAt->isBefore(*a.archivedAt);
        });
        return kept;
    });

const ComputedFamily<QString, QString> projectViewModeProvider(
    QStringLiteral("projectViewModeProvider"), [](Ref ref, const QString &projectId) {
        for (const Project &project : projectsOf(ref))
            if (project.id == projectId)
                return project.viewMode;
        // Also the answer for a project that is not in the list, for instance while the projects
        // are loading.
        return QStringLiteral("list");
    });

const ComputedFamily<QList<Task>, std::tuple<QString, QString>> boardColumnCompletedTasksProvider(
    QStringLiteral("boardColumnCompletedTasksProvider"),
    [](Ref ref, const std::tuple<QString, QString> &column) {
        const QString &projectId = std::get<0>(column);
        const QString &sectionId = std::get<1>(column);
        // While completed tasks are hidden, the column ends here and watches neither the sections
        // nor the completed tasks.
        if (!ref.watch(task_views::showCompletedForListProvider(task_views::projectViewKey(projectId))))
            return QList<Task>();
        const task_views::ProjectSectionIds sections =
            ref.watch(task_views::projectSectionIdsProvider(projectId));
        // The flag can be a fixed true because the hidden case has returned above. An empty
        // section id turns into nullopt, the column of tasks without a section.
        return task_views::boardColumnCompletedTasks(
            ref.watch(task_views::completedProjectTasksProvider(projectId)), true,
            sectionId.isEmpty() ? std::nullopt : std::optional(sectionId), sections.ids);
    });

const ComputedFamily<QList<Task>, QString> projectTasksInListOrderProvider(
    QStringLiteral("projectTasksInListOrderProvider"), [](Ref ref, const QString &projectId) {
        QList<Task> ordered = tasksInOrder(ref, projectId, [](QList<Task> &, const QString &) {});
        // The completed tasks follow in one run for the whole project, without the sort, the
        // filter or the test for collapsed sections that the open ones pass through.
        if (ref.watch(task_views::showCompletedForListProvider(task_views::projectViewKey(projectId))))
            ordered.append(ref.watch(task_views::completedProjectTasksProvider(projectId)));
        return ordered;
    });

const ComputedFamily<QList<Task>, QString> projectTasksInBoardOrderProvider(
    QStringLiteral("projectTasksInBoardOrderProvider"), [](Ref ref, const QString &projectId) {
        // Capturing ref and projectId by reference works because tasksInOrder calls the lambda
        // only while it runs and does not keep it.
        return tasksInOrder(ref, projectId, [&ref, &projectId](QList<Task> &ordered,
                                                               const QString &sectionId) {
            ordered.append(ref.watch(boardColumnCompletedTasksProvider(projectId, sectionId)));
        });
    });

const ComputedFamily<QList<Note>, QString> projectNotesInOrderProvider(
    QStringLiteral("projectNotesInOrderProvider"), [](Ref ref, const QString &projectId) {
        // The note order is looked up under the same view key as the task sort and filter.
        return task_views::sortNotesBy(ref.watch(notes::projectNotesProvider(projectId)),
                           ref.watch(task_views::noteSortForViewProvider(task_views::projectViewKey(projectId))));
    });

} // namespace projects
