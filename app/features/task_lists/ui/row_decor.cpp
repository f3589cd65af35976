#include "app/features/task_lists/ui/row_decor.h"

#include "app/features/task_lists/state/list_sources.h"

namespace task_lists {

DecorIndex DecorIndex::build(toolkit::state::Container &container)
{
    DecorIndex index;
    index.m_projects = container.read(knownProjectsProvider);
    index.m_areas = container.read(knownAreasProvider);
    for (const models::Task &t : container.read(activeTaskListProvider)) {
        index.m_titles.insert(t.id, t.title);
        if (t.parentId && !t.completedAt)
            index.m_open[*t.parentId] += 1;
    }
    for (const models::Task &t : container.read(completedTaskListProvider)) {
        if (!index.m_titles.contains(t.id))
            index.m_titles.insert(t.id, t.title);
        if (t.parentId)
            index.m_done[*t.parentId] += 1;
    }
    index.m_tags = container.read(knownTaskTagsProvider);
    return index;
}

RowDecor DecorIndex::decorFor(const ListItem &item) const
{
    RowDecor decor;
    if (!item.task)
        return decor;
    const models::Task &task = *item.task;
    if (task.parentId)
        if (const auto it = m_titles.find(*task.parentId); it != m_titles.end())
            decor.parentTitle = *it;
    const int open = m_open.value(task.id);
    const int done = m_done.value(task.id);
    decor.hasSubtasks = open + done > 0;
    decor.subtasksDone = done;
    decor.subtasksTotal = open + done;
    decor.tags = m_tags.value(task.id);
    std::optional<task_actions::PlaceScope> scope;
    if (item.row.context) {
        const TaskListContext &context = *item.row.context;
        scope = task_actions::PlaceScope{context.projectId, context.areaId, context.isInbox};
    }
    if (item.row.showLocation && !task_actions::isListsOwnPlace(task, scope))
        decor.place = task_actions::rowChipPlace(task.projectId, task.areaId, m_projects, m_areas);
    return decor;
}

} // namespace task_lists
