/*
 * Builds a board as a plain value from a project's units and works out section orders for header
 * drags. The sort and filter are read once and applied to the open tasks of every column;
 * completed tasks are passed on as their unit gives them. Nothing here writes: a new section order
 * is returned for the caller to save.
 */
#include "app/features/projects/state/board_columns.h"

#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/task_views/task_views_module.h"

#include <algorithm>

namespace projects {

// With no sections and no tasks the last test still holds, so a board has at least one column.
bool showsNoSectionColumn(qsizetype openUnsectioned, qsizetype completedUnsectioned, qsizetype sectionCount)
{
    return openUnsectioned > 0 || completedUnsectioned > 0 || sectionCount == 0;
}

ProjectBoardData projectBoardData(toolkit::state::Container &container, const QString &projectId)
{
    const QString viewKey = task_views::projectViewKey(projectId);
    const models::TaskSortOption sort = container.read(task_views::taskSortProvider(viewKey));
    const models::TaskPriorityFilter filter = container.read(task_views::taskPriorityFilterProvider(viewKey));
    ProjectBoardData board;
    board.sections = container.read(organize::projectSectionsOrEmptyProvider(projectId));
    const QList<models::Task> unsectioned = container.read(task_views::unsectionedProjectTasksProvider(projectId));
    const QList<models::Task> completedNone =
        container.read(boardColumnCompletedTasksProvider(projectId, QString()));
    // Decided on the unfiltered tasks, so the column stays, with no open tasks in it, when the
    // priority filter hides them all.
    board.showNoSection = showsNoSectionColumn(unsectioned.size(), completedNone.size(), board.sections.size());
    if (board.showNoSection) {
        BoardColumnData none;
        none.title = QString::fromLatin1(kNoSectionTitle);
        none.openTasks = task_views::sortedFilteredTasks(unsectioned, sort, filter);
        none.completedTasks = completedNone;
        board.columns.append(std::move(none));
    }
    // Counts the sections alone: the first one gets 0 even when "No Section" stands before it.
    int position = 0;
    // The const view keeps the loop from detaching the implicitly shared list, which would copy
    // it.
    for (const models::Section &section : std::as_const(board.sections)) {
        BoardColumnData column;
        column.section = section;
        column.title = section.name;
        column.collapsed = section.isCollapsed;
        column.index = position++;
        column.openTasks = task_views::sortedFilteredTasks(
            container.read(task_views::sectionTasksProvider(projectId, section.id)), sort, filter);
        column.completedTasks = container.read(boardColumnCompletedTasksProvider(projectId, section.id));
        board.columns.append(std::move(column));
    }
    return board;
}

QString sectionOrderListKey(const QString &projectId)
{
    return QStringLiteral("project:") + projectId + QStringLiteral(".sections");
}

std::optional<QStringList> sectionOrderAfterDrop(const QStringList &ids, const QString &dragged, qsizetype slot)
{
    const qsizetype from = ids.indexOf(dragged);
    // The slots just before and just after the dragged section both leave it where it is.
    if (from < 0 || slot == from || slot == from + 1)
        return std::nullopt;
    QStringList order = ids;
    order.removeAt(from);
    // Slots are counted with the dragged section still in the list, so once it is taken out those
    // behind it move down by one. Dragging B of A, B, C, D to slot 3 leaves A, C, D and inserts at
    // 2, giving A, C, B, D. The clamp brings a slot outside the list to the nearest end.
    const qsizetype at = std::clamp<qsizetype>(from < slot ? slot - 1 : slot, 0, order.size());
    order.insert(at, dragged);
    return order;
}

} // namespace projects
