/*
 * Builds the columns of a project's board from projectBoardData and keeps them in step with the
 * units it watches. A change leads through scheduleRebuild and a zero timer to rebuild, which
 * either refreshes the columns in place or hands the strip a new row of them. Columns are matched
 * by section id, with the empty string standing for the one without a section. The strip holds the
 * widgets while m_columns keeps guarded pointers to them, so readers check for null.
 */
#include "app/features/projects/ui/project_board_body.h"

#include "app/components/paging/ui/board_column_strip.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/ui/add_section_row.h"
#include "app/features/projects/ui/board_column.h"
#include "app/features/task_views/task_views_module.h"

#include <QTimer>
#include <QVBoxLayout>

namespace projects {

ProjectBoardBody::ProjectBoardBody(toolkit::state::Container &container, QString projectId, QWidget *parent)
    : ProjectBody(parent), m_container(container), m_projectId(std::move(projectId)),
      m_viewKey(task_views::projectViewKey(m_projectId)), m_watch(container)
{
    setObjectName(QStringLiteral("projectBoardBody"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_strip = new paging::BoardColumnStrip(container, {paging::BoardColumnFit::comfortable, 8, 16});
    layout->addWidget(m_strip);
    organize::VisibleTaskListsScope::provide(this, [this] { return shownLists(); });
    // The parameter is generic because each provider reports a different type; the value is
    // ignored, as rebuild reads everything afresh.
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(task_views::projectTasksProvider(m_projectId), again);
    m_watch.on(task_views::completedProjectTasksProvider(m_projectId), again);
    m_watch.on(organize::projectSectionsOrEmptyProvider(m_projectId), again);
    m_watch.on(task_views::showCompletedForListProvider(m_viewKey), again);
    m_watch.on(task_views::taskSortProvider(m_viewKey), again);
    m_watch.on(task_views::taskPriorityFilterProvider(m_viewKey), again);
    m_watch.on(task_views::listPreferencesProvider, again);
    // The first build is made directly, so the columns exist when the constructor returns.
    rebuild();
}

ProjectBoardBody::~ProjectBoardBody() = default;

BoardColumn *ProjectBoardBody::column(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns[index].data() : nullptr;
}

BoardColumn *ProjectBoardBody::columnOf(const std::optional<QString> &sectionId) const
{
    for (const QPointer<BoardColumn> &column : m_columns)
        if (column && column->sectionId() == sectionId)
            return column;
    return nullptr;
}

QStringList ProjectBoardBody::columnTitles() const
{
    QStringList titles;
    for (const QPointer<BoardColumn> &column : m_columns)
        if (column)
            titles.append(column->data().title);
    return titles;
}

// Joins a burst of changes into one rebuild: three notices before the event loop turns queue one
// timer. The timer has this as its context object, so it does not fire once the body is destroyed.
void ProjectBoardBody::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

// A direct call applies a waiting change at once. The timer that comes later then finds the flag
// cleared and does nothing.
void ProjectBoardBody::flushRebuild()
{
    if (m_rebuildPending)
        rebuild();
}

void ProjectBoardBody::rebuild()
{
    // Cleared before any reading, so a change reported during the rebuild can queue another one.
    m_rebuildPending = false;
    ProjectBoardData board = projectBoardData(m_container, m_projectId);
    // True when the same sections stand in the same order and every column is alive. Sections A, B
    // becoming B, A fail at place 0 and take the longer path. The m_addRow test forces that path
    // on the first build, when an empty board would otherwise match an empty m_columns.
    const bool sameColumns = [&] {
        if (board.columns.size() != m_columns.size() || !m_addRow)
            return false;
        for (int i = 0; i < board.columns.size(); ++i) {
            const std::optional<QString> id =
                board.columns[i].section ? std::optional(board.columns[i].section->id) : std::nullopt;
            if (!m_columns[i] || m_columns[i]->sectionId() != id)
                return false;
        }
        return true;
    }();
    m_board = board;
    if (sameColumns) {
        for (int i = 0; i < board.columns.size(); ++i)
            m_columns[i]->setData(board.columns[i]);
        m_strip->relayout();
        return;
    }
    // Columns whose section stays are kept with their scroll, rename and drag.
    QHash<QString, BoardColumn *> kept;
    for (const QPointer<BoardColumn> &column : std::as_const(m_columns))
        if (column)
            kept.insert(column->sectionId().value_or(QString()), column);
    QList<QWidget *> widgets;
    m_columns.clear();
    for (const BoardColumnData &data : std::as_const(board.columns)) {
        const QString key = data.section ? data.section->id : QString();
        // take removes the column from `kept`, so one widget cannot be placed twice. It gives null
        // for a new section, which then gets a column of its own.
        BoardColumn *column = kept.take(key);
        if (column) {
            column->setData(data);
        } else {
            column = new BoardColumn(m_container, m_projectId, data);
            // setFindMarks reaches only the columns that exist when it is called, so a new one is
            // given the stored marks here.
            column->setFindMarks(m_marks);
        }
        m_columns.append(column);
        widgets.append(column);
    }
    // The add-section column is made once and afterwards read back from the strip, so later
    // rebuilds pass the same widget on.
    QWidget *trailing = m_strip->trailing();
    if (!m_addRow) {
        m_addRow = new AddSectionRow(m_container, m_projectId);
        trailing = new AddSectionColumn(m_container, m_projectId, m_addRow);
    }
    m_strip->setColumns(widgets, trailing);
}

void ProjectBoardBody::setFindMarks(const FindMarks &marks)
{
    m_marks = marks;
    for (const QPointer<BoardColumn> &column : std::as_const(m_columns))
        if (column)
            column->setFindMarks(marks);
}

// A section without visible tasks still adds an empty list, so place 0 is the unsectioned list and
// place n belongs to the nth section.
QList<QList<models::Task>> ProjectBoardBody::shownLists() const
{
    // As the list body gives them: the unsectioned tasks, then every section's, as the view shows them.
    const models::TaskSortOption sort = m_container.read(task_views::taskSortProvider(m_viewKey));
    const models::TaskPriorityFilter filter = m_container.read(task_views::taskPriorityFilterProvider(m_viewKey));
    QList<QList<models::Task>> lists;
    lists.append(task_views::sortedFilteredTasks(m_container.read(task_views::unsectionedProjectTasksProvider(m_projectId)),
                                     sort, filter));
    for (const models::Section &section : m_container.read(organize::projectSectionsOrEmptyProvider(m_projectId)))
        lists.append(task_views::sortedFilteredTasks(
            m_container.read(task_views::sectionTasksProvider(m_projectId, section.id)), sort, filter));
    return lists;
}

void registerProjectBoard()
{
    // The body is created without a parent, so the maker's caller has to place or own it.
    setBoardBodyMaker([](toolkit::state::Container &container, const QString &projectId) -> ProjectBody * {
        return new ProjectBoardBody(container, projectId);
    });
}

} // namespace projects
