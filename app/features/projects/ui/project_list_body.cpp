/*
 * Builds a project's list view, with its tasks by section or its notes, from the project's units.
 * Changes come through watchUnits and are gathered by scheduleRebuild; rebuild then reads the
 * state, turns it into m_content, updates the slot widgets and hands the items to m_list. Actions
 * take the other way: the hooks set in wireHooks write to notifiers or apply drops, and the
 * watched units bring the result back. The selection lives in shared state under m_viewKey, while
 * m_content, m_findIndex, m_decor and m_notesTab are one snapshot replaced by each rebuild.
 */
#include "app/features/projects/ui/project_list_body.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/structure/ui/section_header.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/projects/ui/project_section_header.h"
#include "app/features/projects/ui/scroll_to_match.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace projects {

using task_lists::ListItem;
using task_lists::RowList;
using task_lists::TaskListView;

namespace {

constexpr int kListWidth = 720;

models::ContentTab tabOf(toolkit::state::Container &container, const QString &projectId, const QString &viewKey)
{
    // "tasks" stands when the project is not among the current ones, so contentTabProvider gets a
    // default even for an unknown id.
    QString defaultTab = QStringLiteral("tasks");
    for (const Project &project : container.read(currentProjectsProvider))
        if (project.id == projectId)
            defaultTab = project.defaultTab;
    return container.read(contentTabProvider(viewKey, defaultTab));
}

} // namespace

ProjectListBody::ProjectListBody(toolkit::state::Container &container, QString projectId, QWidget *parent)
    : ProjectBody(parent), m_container(container), m_projectId(std::move(projectId)),
      m_viewKey(task_views::projectViewKey(m_projectId)), m_watch(container)
{
    setObjectName(QStringLiteral("projectListBody"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new TaskListView(container);
    m_list->setObjectName(QStringLiteral("projectTaskList"));
    m_list->setMaxContentWidth(kListWidth);
    m_list->setTopPadding(4);
    layout->addWidget(m_list);
    organize::VisibleTaskListsScope::provide(this, [this] { return shownLists(); });
    // The scope is worked out when asked for, so its ids follow the latest m_content rather than
    // the one at construction.
    task_actions::setSelectionScope(m_list, [this] { return tasks::SelectionScope{m_viewKey, orderedIds()}; });
    wireHooks();
    watchUnits();
    // scheduleRebuild drops notices while m_building is set. It is cleared after the hooks and
    // watches are in place and just before the first build, which reads the current state anyway.
    m_building = false;
    rebuild();
}

ProjectListBody::~ProjectListBody() = default;

// Gives null for a section that has no header.
ProjectSectionHeader *ProjectListBody::sectionHeader(const QString &sectionId) const
{
    return m_headers.value(sectionId);
}

void ProjectListBody::watchUnits()
{
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(task_views::projectTasksProvider(m_projectId), again);
    m_watch.on(task_views::completedProjectTasksProvider(m_projectId), again);
    m_watch.on(organize::projectSectionsOrEmptyProvider(m_projectId), again);
    m_watch.on(notes::projectNotesProvider(m_projectId), again);
    m_watch.on(task_views::listPreferencesProvider, again);
    m_watch.on(tasks::listSelectionProvider, again);
    m_watch.on(contentTabsProvider, again);
    m_watch.on(currentProjectsProvider, again);
    m_watch.on(task_lists::knownAreasProvider, again);
}

// Several units often change together, so the first notice queues a zero timer and those that
// follow before it fires are covered by the same rebuild.
void ProjectListBody::scheduleRebuild()
{
    if (m_building || m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

// A rebuild made directly, as setFindMarks does, clears the flag, so a timer still in the queue
// does not repeat the work.
void ProjectListBody::flushRebuild()
{
    if (!m_rebuildPending)
        return;
    rebuild();
}

void ProjectListBody::rebuild()
{
    // Cleared first, so that a change reported while the body is being rebuilt is queued instead
    // of lost.
    m_rebuildPending = false;
    const models::TaskSortOption sort = m_container.read(task_views::taskSortProvider(m_viewKey));
    const models::TaskPriorityFilter filter = m_container.read(task_views::taskPriorityFilterProvider(m_viewKey));
    // The local copy keeps the iterator below valid for the whole rebuild, whatever happens to the
    // shared state.
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_viewKey);

    ProjectListInputs in;
    in.projectId = m_projectId;
    in.viewKey = m_viewKey;
    in.notesTab = tabOf(m_container, m_projectId, m_viewKey) == models::ContentTab::notes;
    // Selecting depends on the entry's presence, not on its ids, so a selection with no rows left
    // in it still counts as one.
    in.selecting = selection != selections.end();
    if (in.selecting)
        in.selected = selection->second.ids;
    in.find.active = m_marks.active;

    const QList<Task> unsectioned = m_container.read(task_views::unsectionedProjectTasksProvider(m_projectId));
    // The first group has no section. Each group carries its sorted and filtered rows beside the
    // unfiltered count: with 5 open tasks of which the filter passes 2, it holds 2 rows and the
    // number 5.
    in.groups.append({std::nullopt, task_views::sortedFilteredTasks(unsectioned, sort, filter), unsectioned.size()});
    const QList<Section> sections = m_container.read(organize::projectSectionsOrEmptyProvider(m_projectId));
    QHash<QString, int> openCounts;
    for (const Section &section : sections) {
        // Read, not watched: the project's open tasks are, and a folded section's own list adds nothing.
        const QList<Task> tasks = m_container.read(task_views::sectionTasksProvider(m_projectId, section.id));
        // The header also gets the count before filtering, so it does not change with the priority
        // filter.
        openCounts.insert(section.id, int(tasks.size()));
        in.groups.append({section, task_views::sortedFilteredTasks(tasks, sort, filter), tasks.size()});
    }
    in.showCompleted = m_container.read(task_views::showCompletedForListProvider(m_viewKey));
    in.completed = m_container.read(task_views::completedProjectTasksProvider(m_projectId));
    in.notes = task_views::sortNotesBy(m_container.read(notes::projectNotesProvider(m_projectId)),
                           m_container.read(task_views::noteSortForViewProvider(m_viewKey)));
    m_notesTab = in.notesTab;

    m_content = projectListContent(in);
    // The index covers the notes on the notes tab and otherwise the project's tasks in list order.
    // It has to be ready before syncSlots, which takes the note count from it.
    m_findIndex = m_notesTab ? FindIndex::ofNotes(in.notes)
                             : FindIndex::ofTasks(m_container.read(projectTasksInListOrderProvider(m_projectId)));
    m_decor = std::make_shared<task_lists::DecorIndex>(task_lists::DecorIndex::build(m_container));
    // The slot widgets are set before the items, so an item that names a slot finds its widget
    // already there.
    syncSlots(sections, openCounts);
    m_list->setItems(m_content.items);
    // Called last, so the listener sees the new content, index and items together.
    if (m_onRebuilt)
        m_onRebuilt();
}

// Brings the slot widgets in line with the sections and the tab. A header is reused as long as its
// section id stays, so a renamed or moved section keeps its widget and only gets new data.
void ProjectListBody::syncSlots(const QList<Section> &sections, const QHash<QString, int> &openCounts)
{
    QSet<QString> kept;
    for (const Section &section : sections) {
        kept.insert(section.id);
        const int open = openCounts.value(section.id);
        if (ProjectSectionHeader *header = m_headers.value(section.id)) {
            header->setSection(section, open);
            continue;
        }
        auto *header = new ProjectSectionHeader(m_container, section, open);
        m_headers.insert(section.id, header);
        m_list->setSlotWidget(sectionHeaderSlot(section.id), header);
    }
    // A section that has gone frees its slot before its entry is dropped. erase already returns
    // the next entry, so the loop advances by hand in the other branch and has no step of its own.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (kept.contains(it.key())) {
            ++it;
            continue;
        }
        m_list->setSlotWidget(sectionHeaderSlot(it.key()), nullptr);
        it = m_headers.erase(it);
    }

    // The notes' header with its count and (when there are notes) the sort menu, then "Add note".
    if (!m_notesTab) {
        // On the tasks tab both note slots are emptied; coming back to the notes finds them empty
        // and creates the widgets again.
        m_list->setSlotWidget(kNotesHeaderSlot, nullptr);
        m_list->setSlotWidget(kAddNoteSlot, nullptr);
        return;
    }
    const int noteCount = int(m_findIndex.ids().size());
    structure::SectionHeader::Inputs header;
    header.title = QStringLiteral("Notes");
    header.count = noteCount;
    header.padding = QMargins(20, 14, 20, 6);
    if (noteCount > 0) {
        // The menu's callback runs after this method has returned, so it holds a container pointer
        // and a copy of the key instead of references to locals.
        toolkit::state::Container *container = &m_container;
        const QString key = QStringLiteral("note_sort_") + m_viewKey;
        header.trailing = menus::makeNoteSortMenu(m_container.read(task_views::noteSortForViewProvider(m_viewKey)),
                                                  [container, key](models::NoteSortOption option) {
                                                      // The name is a string_view, which need not end in a
                                                      // null character, so its length is passed on
                                                      // explicitly. The write runs detached, and a change
                                                      // of listPreferencesProvider leads back to a
                                                      // rebuild.
                                                      const std::string_view name = models::enumName(option);
                                                      toolkit::async::runDetached(
                                                          container->notifier(task_views::listPreferencesProvider)
                                                              .set(key, QString::fromLatin1(name.data(), qsizetype(name.size()))),
                                                          QStringLiteral("[Projects] Note sort"));
                                                  });
    }
    // An existing header takes the new inputs in place. The cast gives null for an empty slot, and
    // then a header is created.
    auto *notesHeader = qobject_cast<structure::SectionHeader *>(m_list->slotWidget(kNotesHeaderSlot));
    if (notesHeader)
        notesHeader->setInputs(header);
    else
        m_list->setSlotWidget(kNotesHeaderSlot, new structure::SectionHeader(header));
    // The button depends only on the project, so once it is in its slot there is nothing to
    // refresh.
    if (!m_list->slotWidget(kAddNoteSlot))
        m_list->setSlotWidget(kAddNoteSlot, new add_buttons::AddNoteButton(m_container, m_projectId));
}

// The ids in the order of the rows, for range selection and "select all". The kind of the running
// selection decides, not the tab: a note selection gives the notes, anything else the open tasks.
// Rows of open A, completed B and open C give A, C.
QStringList ProjectListBody::orderedIds() const
{
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_viewKey);
    QStringList ids;
    if (selection != selections.end() && selection->second.kind == QLatin1String("note")) {
        for (const ListItem &item : m_content.items)
            if (item.kind == task_lists::ItemKind::note)
                ids.append(item.note->id);
        return ids;
    }
    for (const ListItem &item : m_content.items)
        if (item.kind == task_lists::ItemKind::task && !item.row.completedRow)
            ids.append(item.task->id);
    return ids;
}

// Lists are compared by value and not by address, so rows match even when their list is a separate
// but equal object. Rows come from m_list, in the order it holds them.
QList<Task> ProjectListBody::tasksOfList(const RowList &list) const
{
    QList<Task> out;
    for (const ListItem &item : m_list->items())
        if (item.kind == task_lists::ItemKind::task && item.row.list && *item.row.list == list)
            out.append(*item.task);
    return out;
}

// Place 0 is the unsectioned list and place n the nth section's; a section with nothing to show
// keeps its place with an empty list.
QList<QList<Task>> ProjectListBody::shownLists() const
{
    // Every section's tasks as the list orders them, folded sections included.
    const models::TaskSortOption sort = m_container.read(task_views::taskSortProvider(m_viewKey));
    const models::TaskPriorityFilter filter = m_container.read(task_views::taskPriorityFilterProvider(m_viewKey));
    QList<QList<Task>> lists;
    lists.append(task_views::sortedFilteredTasks(m_container.read(task_views::unsectionedProjectTasksProvider(m_projectId)),
                                     sort, filter));
    for (const Section &section : m_container.read(organize::projectSectionsOrEmptyProvider(m_projectId)))
        lists.append(task_views::sortedFilteredTasks(
            m_container.read(task_views::sectionTasksProvider(m_projectId, section.id)), sort, filter));
    return lists;
}

void ProjectListBody::setFindMarks(const FindMarks &marks)
{
    // Compared before m_marks is overwritten, as the old value would be lost afterwards.
    const bool activeChanged = marks.active != m_marks.active;
    m_marks = marks;
    if (activeChanged) {
        // Rows stop (or start) dragging and the slots between them go (or come back).
        rebuild();
        return;
    }
    // With the find still on or still off, the rows stay the same and only their marks can differ,
    // so the items are not built again.
    m_list->refreshDecor();
}

void ProjectListBody::scrollToMatch(qsizetype position, const QString &id)
{
    // The prefix follows the tab that was last built, so the key fits the rows now in the list
    // even when a tab change is still waiting for its rebuild. Task "42" gives "task:42".
    const QString key = (m_notesTab ? QStringLiteral("note:") : QStringLiteral("task:")) + id;
    scrollRowIntoView(m_list, key, position, kFindRowEstimate);
}

// Starts from the shared task hooks and sets those that need this body's content or selection. The
// finished set is moved into m_list at the end, so every change to `hooks` has to come before
// that.
void ProjectListBody::wireHooks()
{
    toolkit::state::Container *container = &m_container;
    const QString viewKey = m_viewKey;
    task_lists::TaskListHooks hooks = task_lists::taskActionHooks(m_container, m_list);
    hooks.selectionClick = [this, container](const ListItem &item, Qt::KeyboardModifiers held) {
        // An item without a task is taken to be a note and dereferenced as one, so this hook may
        // only be called for task and note rows.
        const QString id = item.task ? item.task->id : item.note->id;
        const QString kind = item.task ? QStringLiteral("task") : QStringLiteral("note");
        tasks::selectionClick(container->notifier(tasks::listSelectionProvider), m_viewKey, kind, id,
                              held & Qt::ShiftModifier, task_actions::selectionScopeOf(m_list));
    };
    hooks.selectAll = [this, container] {
        const QStringList ids = orderedIds();
        tasks::ListSelectionNotifier &selection = container->notifier(tasks::listSelectionProvider);
        // Without a selection, one is first started on the first id, which also fixes its kind. An
        // empty list starts none, as first() needs at least one element.
        if (!selection.isSelecting(m_viewKey) && !ids.isEmpty())
            selection.startSelection(m_viewKey, m_notesTab ? QStringLiteral("note") : QStringLiteral("task"),
                                     ids.first());
        selection.selectAll(m_viewKey, ids);
    };
    hooks.escape = [container, viewKey] { container->notifier(tasks::listSelectionProvider).clearSelection(viewKey); };
    hooks.resolveGap = [this](const organize::DragPayload &payload, const ListItem &gap) {
        // gapSections is keyed by the address of the row list, so a gap is found only while it
        // belongs to the current m_content. An unknown gap gives no action.
        const auto section = m_content.gapSections.constFind(gap.row.list.get());
        if (section == m_content.gapSections.constEnd())
            return std::optional<organize::DropAction>();
        const models::DropTarget target = models::DropTarget::Section{m_projectId, *section};
        return organize::DropCoordinator::resolveTaskDrop(
            payload, organize::TargetSite{target, gap.gapIndex, gap.row.list->listKey, gap.row.list->ids});
    };
    task_lists::addNoteCardHooks(hooks, *container, m_list, m_viewKey);
    hooks.moveBy = [this, container](const ListItem &item, int delta) {
        if (item.note) {
            task_lists::moveNoteBy(m_list, *container, item, delta);
            return;
        }
        if (!item.task || !item.row.list)
            return;
        const RowList &list = *item.row.list;
        const qsizetype at = list.ids.indexOf(item.task->id);
        // A task that is not in its list, or a step past either end, is ignored: in a list of 3,
        // moving place 2 down would give 3 and stops here.
        if (at < 0 || at + delta < 0 || at + delta >= list.ids.size())
            return;
        // The index is a gap counted with the moved row still in the list. From place 1, up gives
        // 0, before the upper neighbour; down gives 3, past the neighbour at 2, since gap 2 would
        // leave the row where it is.
        const qsizetype index = delta < 0 ? at - 1 : at + 2;
        const organize::DropSite site = organize::PositionSite{list.listKey, index, list.ids};
        if (const auto action =
                organize::DropCoordinator::resolveTaskDrop(organize::DragPayload::ofTask(*item.task), site))
            organize::applyProjectTaskDrop(this, *container, *action, *item.task, list.listKey, tasksOfList(list));
    };
    hooks.drop = [this, container](const Task &task, const std::any &change, const RowList &list) {
        // The pointer form of any_cast gives null for another type instead of throwing, so a
        // change that is not a DropAction is ignored.
        if (const auto *action = std::any_cast<organize::DropAction>(&change))
            organize::applyProjectTaskDrop(this, *container, *action, task, list.listKey, tasksOfList(list));
    };
    hooks.decor = [this](const ListItem &item) {
        // m_decor is the snapshot from the last rebuild; before the first one a plain decor is
        // used.
        task_lists::RowDecor decor = m_decor ? m_decor->decorFor(item) : task_lists::RowDecor();
        if (!m_marks.active)
            return decor;
        const QString id = item.task ? item.task->id : item.note ? item.note->id : QString();
        // Only notes get the query as a highlight, without its outer spaces: " plan " marks
        // "plan".
        if (item.note)
            decor.highlight = m_marks.query.trimmed();
        // The current match is tested first, so a row that is also among the matching ones gets
        // the stronger mark.
        if (m_marks.current == id)
            decor.findMark = task_lists::RowDecor::FindMark::current;
        else if (m_marks.matching.contains(id))
            decor.findMark = task_lists::RowDecor::FindMark::match;
        return decor;
    };
    m_list->setHooks(std::move(hooks));
}

} // namespace projects
