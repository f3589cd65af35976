/*
 * Turns the plain inputs of a project or area screen into the flat run of items that the painted
 * list shows, reading no state of its own. Each entry function makes one builder, appends items in
 * display order and ends with take(), which adds the closing space and moves the body out, so a
 * builder serves a single call. The rows and gaps of a group share one row list, and its address
 * is the key under which the group's drop target is stored.
 */
#include "app/features/projects/ui/project_list_content.h"

#include "app/features/task_views/task_views_module.h"

namespace projects {

using task_lists::HeaderInfo;
using task_lists::ListItem;
using task_lists::RowList;
using task_lists::RowOptions;

namespace {

constexpr int kEndSpace = 80;

class BodyBuilder {
public:
    // The selected ids are held by reference, so the caller's set must outlive the builder; the
    // other arguments are kept as copies.
    BodyBuilder(const QString &viewKey, bool selecting, const QSet<QString> &selected, ListFind find,
                task_lists::TaskListContext context)
        : m_viewKey(viewKey), m_selecting(selecting), m_selected(selected), m_find(find),
          m_context(std::move(context))
    {
    }

    // One group: slot 0 when it has tasks and the view is not selecting, then each row followed,
    // while find is off, by the slot after it. `offset` is the number of tasks above the group.
    void group(const QList<Task> &tasks, int offset, std::optional<std::optional<QString>> dropSection,
               bool reorderable)
    {
        // Filled first and then shared as const, so that the rows and gaps below point at the same
        // finished list.
        auto list = std::make_shared<RowList>();
        list->listKey = m_viewKey;
        for (const Task &t : tasks)
            list->ids << t.id;
        std::shared_ptr<const RowList> shared = list;
        // The outer optional says whether the group takes drops at all, the inner one names the
        // section, and an empty inner one stands for the unsectioned group. With tasks A and B at
        // offset 3 the items are gap 0, A at position 3, gap 1, B at position 4, gap 2. Find
        // leaves gap 0, A, B; selecting leaves only A and B.
        const bool withSlots = dropSection.has_value() && reorderable && !m_selecting;
        if (withSlots)
            m_body.gapSections.insert(shared.get(), *dropSection);
        if (withSlots && !tasks.isEmpty())
            m_body.items.append(ListItem::gap(shared, 0));
        int i = 0;
        for (const Task &t : tasks) {
            RowOptions options;
            options.reorderable = reorderable && !m_selecting && !m_find.active;
            options.draggable = !m_selecting && !m_find.active;
            options.selectionMode = m_selecting;
            options.selected = m_selected.contains(t.id);
            options.position = offset + i;
            options.context = m_context;
            options.list = shared;
            m_body.items.append(ListItem::taskRow(t, options));
            ++i;
            if (withSlots && !m_find.active)
                m_body.items.append(ListItem::gap(shared, i));
        }
    }

    // These rows get no gaps and no entry in gapSections, and their positions carry on from the
    // open tasks above.
    void completed(const QList<Task> &tasks, int offset)
    {
        HeaderInfo info;
        info.title = QStringLiteral("Completed");
        info.count = int(tasks.size());
        m_body.items.append(ListItem::headerItem(QStringLiteral("header:completed"), info));
        auto list = std::make_shared<RowList>();
        list->listKey = m_viewKey;
        for (const Task &t : tasks)
            list->ids << t.id;
        std::shared_ptr<const RowList> shared = list;
        int i = 0;
        for (const Task &t : tasks) {
            RowOptions options;
            options.completedRow = true;
            options.selectionMode = m_selecting;
            options.selected = m_selected.contains(t.id);
            options.position = offset + i++;
            options.context = m_context;
            options.list = shared;
            m_body.items.append(ListItem::taskRow(t, options));
        }
    }

    // The project's notes: a header the screen fills (with the sort menu) and "Add note" last;
    // the area's: "All Notes" with the count.
    void notes(const QList<Note> &notes, bool projectNotes)
    {
        // Note rows carry no task context, and their positions start at 0 whatever stands above
        // them.
        if (projectNotes) {
            m_body.items.append(ListItem::slot(kNotesHeaderSlot));
        } else {
            HeaderInfo info;
            info.title = QStringLiteral("All Notes");
            info.count = int(notes.size());
            header(QStringLiteral("header:notes"), info);
        }
        auto list = std::make_shared<RowList>();
        list->listKey = m_viewKey;
        for (const Note &n : notes)
            list->ids << n.id;
        std::shared_ptr<const RowList> shared = list;
        int i = 0;
        for (const Note &n : notes) {
            RowOptions options;
            options.selectionMode = m_selecting;
            options.selected = m_selected.contains(n.id);
            options.position = i++;
            options.list = shared;
            m_body.items.append(ListItem::noteRow(n, options));
        }
        if (projectNotes)
            m_body.items.append(ListItem::slot(kAddNoteSlot));
    }

    void slot(const QString &key) { m_body.items.append(ListItem::slot(key)); }
    void header(const QString &key, const HeaderInfo &info) { m_body.items.append(ListItem::headerItem(key, info)); }

    ListBody take()
    {
        // Added to every body, so even a project without groups yields one item.
        m_body.items.append(ListItem::space(QStringLiteral("space:end"), kEndSpace));
        return std::move(m_body);
    }

private:
    QString m_viewKey;
    bool m_selecting;
    const QSet<QString> &m_selected;
    ListFind m_find;
    task_lists::TaskListContext m_context;
    ListBody m_body;
};

} // namespace

QString sectionHeaderSlot(const QString &sectionId)
{
    return QStringLiteral("slot:section:") + sectionId;
}

QString projectRowSlot(const QString &projectId)
{
    return QStringLiteral("slot:project:") + projectId;
}

ListBody projectListContent(const ProjectListInputs &in)
{
    task_lists::TaskListContext context;
    context.projectId = in.projectId;
    BodyBuilder body(in.viewKey, in.selecting, in.selected, in.find, context);
    // The Notes tab ends here: no groups, section headers or completed block.
    if (in.notesTab) {
        body.notes(in.notes, true);
        return body.take();
    }
    int offset = 0;
    for (const TaskGroup &group : in.groups) {
        // An empty value here still reaches group() as an engaged outer optional, so the
        // unsectioned group keeps its gaps.
        const std::optional<QString> sectionId =
            group.section ? std::optional<QString>(group.section->id) : std::nullopt;
        if (group.section) {
            // The header slot stays for a folded or empty section. With open counts of 3 and then
            // 2 in a folded section, the next group starts at position 5.
            body.slot(sectionHeaderSlot(group.section->id));
            if (!group.section->isCollapsed)
                body.group(group.shown, offset, sectionId, true);
        } else {
            body.group(group.shown, offset, sectionId, true);
        }
        // Folded sections count too, so that the rows below keep their places.
        offset += int(group.openCount);
    }
    if (in.showCompleted && !in.completed.isEmpty())
        body.completed(in.completed, offset);
    return body.take();
}

QString areaEmptyTasksText(bool hasProjects)
{
    return hasProjects ? QStringLiteral("No tasks filed directly in this area. Check its projects above.")
                       : QStringLiteral("No tasks in this area yet.");
}

ListBody areaListContent(const AreaListInputs &in)
{
    task_lists::TaskListContext context;
    context.areaId = in.areaId;
    BodyBuilder body(in.viewKey, in.selecting, in.selected, in.find, context);
    // The project rows come before the tab check, so they head both the tasks and the notes.
    if (!in.projectIds.isEmpty()) {
        body.slot(kProjectsHeaderSlot);
        for (const QString &id : in.projectIds)
            body.slot(projectRowSlot(id));
    }
    if (in.notesTab) {
        body.notes(in.notes, false);
        return body.take();
    }
    HeaderInfo tasks;
    tasks.title = QStringLiteral("Tasks");
    tasks.count = int(in.shown.size());
    body.header(QStringLiteral("header:tasks"), tasks);
    if (in.shown.isEmpty())
        body.slot(kAreaEmptyTasksSlot);
    else
        body.group(in.shown, 0, std::nullopt, false);
    if (in.showCompleted && !in.completed.isEmpty())
        body.completed(in.completed, int(in.shown.size()));
    return body.take();
}

} // namespace projects
