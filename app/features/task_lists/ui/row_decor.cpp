/*
 * Works out the extra facts shown on a row, such as parent title, subtask counts, tags and place,
 * from lists read once. DecorIndex::build goes through the active and completed tasks a single
 * time and fills lookup tables; decorFor then answers for one item from those tables without
 * reading the container. An index is thus a snapshot, and later changes show up only after another
 * build.
 */
#include "app/features/task_lists/ui/row_decor.h"

#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/state/note_card_text.h"

namespace task_lists {

DecorIndex DecorIndex::build(toolkit::state::Container &container)
{
    DecorIndex index;
    index.m_projects = container.read(knownProjectsProvider);
    index.m_areas = container.read(knownAreasProvider);
    // Active tasks go first so that their titles take precedence over the completed list.
    for (const models::Task &t : container.read(activeTaskListProvider)) {
        index.m_titles.insert(t.id, t.title);
        // Counts a child under its parent's id if it has no completion date, even though it comes
        // from the active list.
        if (t.parentId && !t.completedAt)
            index.m_open[*t.parentId] += 1;
    }
    for (const models::Task &t : container.read(completedTaskListProvider)) {
        // A task found in both lists keeps the title from the active one.
        if (!index.m_titles.contains(t.id))
            index.m_titles.insert(t.id, t.title);
        if (t.parentId)
            index.m_done[*t.parentId] += 1;
    }
    index.m_tags = container.read(knownTaskTagsProvider);
    index.m_noteTags = container.read(knownNoteTagsProvider);
    return index;
}

// Notes and tasks take separate paths; an item with neither gets an empty decor.
RowDecor DecorIndex::decorFor(const ListItem &item) const
{
    RowDecor decor;
    if (item.note) {
        const models::Note &note = *item.note;
        decor.tags = m_noteTags.value(note.id);
        const QString label = noteLocationLabel(note.areaId, m_areas, note.projectId, m_projects);
        // The Inbox is never named on a card; the colour falls back to the card's muted text.
        if (item.row.showLocation && label != QStringLiteral("Inbox"))
            decor.place = task_actions::TaskPlace{label, note.projectId ? task_actions::PlaceKind::project : task_actions::PlaceKind::area,
                                                  noteLocationColor(note.areaId, m_areas, QColor(), note.projectId, m_projects),
                                                  {}};
        // An invalid colour was passed as the fallback, so getting it back means no colour was
        // found; resetting leaves it unset.
        if (decor.place && !decor.place->color->isValid())
            decor.place->color.reset();
        return decor;
    }
    if (!item.task)
        return decor;
    const models::Task &task = *item.task;
    // A parent found in neither list leaves the title unset.
    if (task.parentId)
        if (const auto it = m_titles.find(*task.parentId); it != m_titles.end())
            decor.parentTitle = *it;
    const int open = m_open.value(task.id);
    const int done = m_done.value(task.id);
    // Missing ids count as 0. Three open and two done children give 2 of 5; none at all gives no
    // subtasks.
    decor.hasSubtasks = open + done > 0;
    decor.subtasksDone = done;
    decor.subtasksTotal = open + done;
    decor.tags = m_tags.value(task.id);
    std::optional<task_actions::PlaceScope> scope;
    if (item.row.context) {
        const TaskListContext &context = *item.row.context;
        scope = task_actions::PlaceScope{context.projectId, context.areaId, context.isInbox};
    }
    // The chip is left out when the task's place is the list's own. Without a context the scope
    // stays empty.
    if (item.row.showLocation && !task_actions::isListsOwnPlace(task, scope))
        decor.place = task_actions::rowChipPlace(task.projectId, task.areaId, m_projects, m_areas);
    return decor;
}

} // namespace task_lists
