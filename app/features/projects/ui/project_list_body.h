#pragma once
// A project's body in list mode: one painted list of its tasks by section (unsectioned first,
// each section under its header, the completed block), or of its notes with "Add note", by the
// page's tab. Rows are painted, never one widget per row; only the section headers and the few
// slots are widgets. Drops between rows go through the drop coordinator; find marks the rows.

#include "app/features/projects/state/in_screen_find.h"
#include "app/features/projects/ui/project_body.h"
#include "app/features/projects/ui/project_list_content.h"
#include "toolkit/state/watch.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace task_lists {
class DecorIndex;
class TaskListView;
}

namespace projects {

class ProjectSectionHeader;

class ProjectListBody final : public ProjectBody {
    Q_OBJECT
public:
    ProjectListBody(toolkit::state::Container &container, QString projectId, QWidget *parent = nullptr);
    ~ProjectListBody() override;

    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] const ListBody &content() const { return m_content; }
    [[nodiscard]] bool notesTab() const { return m_notesTab; }
    [[nodiscard]] ProjectSectionHeader *sectionHeader(const QString &sectionId) const;
    // What the find searches: the notes on the Notes tab, else the tasks in the list's order.
    [[nodiscard]] const FindIndex &findIndex() const { return m_findIndex; }
    // The ids the selection's ranges and "Select all" go over.
    [[nodiscard]] QStringList orderedIds() const;

    void setFindMarks(const FindMarks &marks) override;
    void scrollToMatch(qsizetype position, const QString &id) override;
    [[nodiscard]] QList<QList<models::Task>> shownLists() const override;

    // A rebuild waits for the end of the turn that changed a unit; this runs it now.
    void flushRebuild();
    // Called after each rebuild (the screen searches the list again).
    void setOnRebuilt(std::function<void()> onRebuilt) { m_onRebuilt = std::move(onRebuilt); }

private:
    void watchUnits();
    void scheduleRebuild();
    void rebuild();
    void syncSlots(const QList<models::Section> &sections, const QHash<QString, int> &openCounts);
    void wireHooks();
    [[nodiscard]] QList<models::Task> tasksOfList(const task_lists::RowList &list) const;

    toolkit::state::Container &m_container;
    QString m_projectId;
    QString m_viewKey;
    task_lists::TaskListView *m_list = nullptr;
    ListBody m_content;
    bool m_notesTab = false;
    FindMarks m_marks;
    FindIndex m_findIndex;
    std::shared_ptr<task_lists::DecorIndex> m_decor;
    QHash<QString, QPointer<ProjectSectionHeader>> m_headers;
    bool m_rebuildPending = false;
    bool m_building = true;
    std::function<void()> m_onRebuilt;
    toolkit::state::Watch m_watch; // last
};

} // namespace projects
