#pragma once
// What the task views read of the loaded lists, each as a unit of its own so that a view
// follows only what it shows (and a test can give a view its lists): whether the active or the
// completed list has loaded or failed, the lists themselves, the completed list's paging, the
// projects and areas the rows' location chips name, and the tags of each task.

#include "app/models/area.h"
#include "app/models/project.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"
#include "toolkit/time/timestamp.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <exception>
#include <optional>

namespace task_lists {

enum class SourceState { loading, error, data };

struct ListSource {
    SourceState state = SourceState::loading;
    std::exception_ptr error;
    friend bool operator==(const ListSource &a, const ListSource &b)
    {
        return a.state == b.state && a.error == b.error;
    }
};

struct CompletedPaging {
    qint64 loaded = 0;
    qint64 total = 0;
    bool hasMore = false;
    bool loadingMore = false;
    std::optional<toolkit::time::Timestamp> completedBefore;
    friend bool operator==(const CompletedPaging &, const CompletedPaging &) = default;
};

extern const toolkit::state::ComputedUnit<ListSource> activeListSourceProvider;
extern const toolkit::state::ComputedUnit<ListSource> completedListSourceProvider;
// The lists as loaded; empty while they have no value.
extern const toolkit::state::ComputedUnit<QList<models::Task>> activeTaskListProvider;
extern const toolkit::state::ComputedUnit<QList<models::Task>> completedTaskListProvider;
extern const toolkit::state::ComputedUnit<CompletedPaging> completedPagingProvider;
extern const toolkit::state::ComputedUnit<QList<models::Project>> knownProjectsProvider;
extern const toolkit::state::ComputedUnit<QList<models::AreaWithProjects>> knownAreasProvider;
// Task id -> the names of its tags in its order, from the tag cache; tasks without one are left out.
extern const toolkit::state::ComputedUnit<QHash<QString, QStringList>> knownTaskTagsProvider;
extern const toolkit::state::ComputedUnit<QHash<QString, QStringList>> knownNoteTagsProvider;

} // namespace task_lists
