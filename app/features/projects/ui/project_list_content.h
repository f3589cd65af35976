#pragma once
// What the list body of a project (and the area screen) shows, as the painted list's items: the
// unsectioned group, then each section's header and (unless it is folded) its group, the
// completed block; or the notes with their header and "Add note". Rows enter 25 ms apart by their
// place among the tasks above them (collapsed sections count), at most 250 ms late. Pure: the
// screens feed it what their units hold.

#include "app/features/task_lists/task_lists_module.h"
#include "app/models/section.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace projects {

using models::Note;
using models::Section;
using models::Task;

// The slots the screen fills with its own widgets.
[[nodiscard]] QString sectionHeaderSlot(const QString &sectionId);
inline const QString kNotesHeaderSlot = QStringLiteral("slot:notesHeader");
inline const QString kAddNoteSlot = QStringLiteral("slot:addNote");
inline const QString kProjectsHeaderSlot = QStringLiteral("slot:projectsHeader");
inline const QString kAreaEmptyTasksSlot = QStringLiteral("slot:areaEmptyTasks");
[[nodiscard]] QString projectRowSlot(const QString &projectId);

struct ListFind {
    // The row-key map is given (the bar is open) and the trimmed query is not empty.
    bool active = false;
};

struct TaskGroup {
    std::optional<Section> section; // none: the unsectioned group
    QList<Task> shown;              // sorted and filtered
    qsizetype openCount = 0;        // before filtering: what the entrance offsets count
};

struct ProjectListInputs {
    QString projectId;
    QString viewKey;
    bool notesTab = false;
    QList<TaskGroup> groups; // the unsectioned group first, then every section in order
    bool showCompleted = false;
    QList<Task> completed; // newest first, neither sorted nor filtered
    QList<Note> notes;     // in the view's note order
    bool selecting = false;
    QSet<QString> selected;
    ListFind find;
};

struct ListBody {
    QList<task_lists::ListItem> items;
    // The drop target of each group's gaps, by the group's shared list: (project, section or none).
    QHash<const task_lists::RowList *, std::optional<QString>> gapSections;
};

[[nodiscard]] ListBody projectListContent(const ProjectListInputs &in);

// The area screen's body below its project rows (which the screen puts in slots).
struct AreaListInputs {
    QString areaId;
    QString viewKey;
    bool notesTab = false;
    QStringList projectIds; // the area's projects, in order
    QList<Task> shown;      // sorted and filtered open tasks
    bool showCompleted = false;
    QList<Task> completed;
    QList<Note> notes;
    bool selecting = false;
    QSet<QString> selected;
    ListFind find;
};

// The "Tasks" header's text when the area's shown list is empty.
[[nodiscard]] QString areaEmptyTasksText(bool hasProjects);
[[nodiscard]] ListBody areaListContent(const AreaListInputs &in);

} // namespace projects
