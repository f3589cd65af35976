/*
 * Turns an item id into the title of a loaded item by asking the task, note and project lists in
 * turn and then the sources kept in one process-wide list. An answer of nullopt means the next one
 * is asked.
 */
#include "app/features/assistant/state/loaded_titles.h"

#include "app/core/repositories/repository_units.h"
#include "app/features/notes/notes_module.h"
#include "app/features/tasks/tasks_module.h"
#include "app/models/note.h"
#include "app/models/task.h"

#include <vector>

namespace assistant {
namespace {

std::vector<LoadedTitleSource> &registeredSources()
{
    // Built on the first call, so a source can register during start-up without depending on the
    // order in which files initialise their statics.
    static std::vector<LoadedTitleSource> sources;
    return sources;
}

} // namespace

void addLoadedTitleSource(LoadedTitleSource source)
{
    registeredSources().push_back(std::move(source));
}

std::optional<QString> loadedItemTitle(toolkit::state::Container &container, const QString &id)
{
    // An engaged optional ends the search even when the title in it is empty, so a later list is
    // not asked for an id found here.
    if (auto title = loadedTitleIn(container, tasks::tasksProvider, id, [](const models::Task &task) { return task.title; }))
        return title;
    if (auto title = loadedTitleIn(container, notes::notesProvider, id,
                                   [](const models::Note &note) { return models::noteDisplayTitle(note); }))
        return title;
    if (auto title = loadedTitleIn(container, repositories::projectsProvider, id,
                                   [](const models::Project &project) { return project.name; }))
        return title;
    for (const LoadedTitleSource &source : registeredSources())
        if (auto title = source(container, id))
            return title;
    return std::nullopt;
}

} // namespace assistant
