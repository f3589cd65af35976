#pragma once
// Views of the project and section lists and of one project's tasks and notes, derived in memory
// from the list units: they make no server call and follow what they watch.

#include "app/features/task_views/task_views_module.h"
#include "app/models/project.h"
#include "app/models/section.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <tuple>

namespace projects {

using models::Note;
using models::Project;
using models::Section;
using models::Task;
using toolkit::state::ComputedFamily;
using toolkit::state::ComputedUnit;

// The projects list as it stands; empty while it has none.
extern const ComputedUnit<QList<Project>> currentProjectsProvider;

// Not archived, by sort order; sub-projects that carry the area id included.
extern const ComputedFamily<QList<Project>, QString> projectsByAreaProvider;
// Most recently archived first.
extern const ComputedUnit<QList<Project>> archivedProjectsProvider;
// The project's view mode; "list" while it is not loaded.
extern const ComputedFamily<QString, QString> projectViewModeProvider;

// (project id, section id; empty for the "No Section" column): the column's completed tasks,
// empty unless the project's list shows completed tasks.
extern const ComputedFamily<QList<Task>, std::tuple<QString, QString>>
    boardColumnCompletedTasksProvider;
// The project's tasks in the order the list body shows them, and in the board's order.
extern const ComputedFamily<QList<Task>, QString> projectTasksInListOrderProvider;
extern const ComputedFamily<QList<Task>, QString> projectTasksInBoardOrderProvider;
// The project's notes in the view's note order.
extern const ComputedFamily<QList<Note>, QString> projectNotesInOrderProvider;

} // namespace projects
