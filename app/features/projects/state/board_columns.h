#pragma once
// Which columns a project's board shows and in which order, what each is given, and the section
// order that dropping a dragged column header between two columns asks for.

#include "app/models/section.h"
#include "app/models/task.h"
#include "toolkit/state/container.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace projects {

// One column of the board: "No Section" (no section) or one section's column.
struct BoardColumnData {
    std::optional<models::Section> section; // none: "No Section"
    QString title;
    QList<models::Task> openTasks;      // sorted and filtered as the view shows them
    QList<models::Task> completedTasks; // empty unless the list shows completed tasks
    int index = 0;                      // the column's place on the board
    bool collapsed = false;
    friend bool operator==(const BoardColumnData &, const BoardColumnData &) = default;
};

struct ProjectBoardData {
    QList<models::Section> sections;
    bool showNoSection = false;
    QList<BoardColumnData> columns;
    [[nodiscard]] int columnCount() const { return int(columns.size()); }
    friend bool operator==(const ProjectBoardData &, const ProjectBoardData &) = default;
};

inline constexpr auto kNoSectionTitle = "No Section";

// "No Section" shows while the project has open tasks outside any section (before the priority
// filter), completed ones outside any section in view, or no sections at all.
[[nodiscard]] bool showsNoSectionColumn(qsizetype openUnsectioned, qsizetype completedUnsectioned,
                                        qsizetype sectionCount);

// The board of a project from its units, with the view's sort and priority filter.
[[nodiscard]] ProjectBoardData projectBoardData(toolkit::state::Container &container, const QString &projectId);

// "project:<id>.sections": the list a section drag reorders.
[[nodiscard]] QString sectionOrderListKey(const QString &projectId);

// The section order after dropping `dragged` at `slot` of `ids` (0 = before the first section,
// ids.size() = after the last); none when the drop changes nothing or the section is not there.
[[nodiscard]] std::optional<QStringList> sectionOrderAfterDrop(const QStringList &ids, const QString &dragged,
                                                               qsizetype slot);

} // namespace projects
