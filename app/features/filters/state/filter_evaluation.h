#pragma once
// A saved filter's conditions evaluated over the lists this client has loaded: the matching
// tasks in the task list's order, the matching notes newest first, the areas' projects and
// sub-projects, and why a criteria can match no note. Nothing is asked of the server.

#include "app/features/tags/tags_module.h"
#include "app/models/note.h"
#include "app/models/pinned_filter.h"
#include "app/models/project.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"
#include "toolkit/time/local_date.h"

#include <QSet>

#include <optional>

namespace filters {

using models::FilterCriteria;
using models::Note;
using models::Task;
using toolkit::time::LocalDate;

// The key of the area expansion: the ids sorted and joined with ",", so that the order the
// criteria lists them in does not matter.
[[nodiscard]] QString areaExpansionKey(const QList<QString> &areaIds);
// The projects of the key's areas and every sub-project below them, at any depth (whatever area
// the sub-project names itself).
[[nodiscard]] QSet<QString> projectIdsInAreas(const QList<models::Project> &projects, const QString &key);

// The first that applies: priorities, a date condition, the completed status; none otherwise.
[[nodiscard]] std::optional<QString> notesExcludedReason(const FilterCriteria &criteria);

// What the tests read besides the items; the pointers outlive the call.
struct FilterContext {
    LocalDate today;
    const tags::EntityTagMap *tags = nullptr; // null: no item carries a tag
    const QSet<QString> *projectsInAreas = nullptr;
    const QSet<QString> *archivedProjects = nullptr; // notes only
};

// The open tasks, then the loaded completed ones the open list lacks.
[[nodiscard]] QList<Task> taskCandidates(const QList<Task> &open, const QList<Task> &completed);
// The tests are built once, then every candidate runs them in their order; the order is kept.
[[nodiscard]] QList<Task> filterTasks(const FilterCriteria &criteria, const QList<Task> &candidates,
                                      const FilterContext &context);
// Never archived notes, daily notes, the scratch pad or notes of archived projects; newest first.
[[nodiscard]] QList<Note> filterNotes(const FilterCriteria &criteria, const QList<Note> &candidates,
                                      const FilterContext &context);

// Keyed by areaExpansionKey; the empty key gives the empty set.
extern const toolkit::state::ComputedFamily<QSet<QString>, QString> projectIdsInAreasProvider;
// The tag map is watched only by criteria with tags; the completed list only by criteria whose
// status takes completed tasks.
extern const toolkit::state::ComputedFamily<QList<Task>, FilterCriteria> filterResultsTasksProvider;
extern const toolkit::state::ComputedFamily<QList<Note>, FilterCriteria> filterResultsNotesProvider;

} // namespace filters
