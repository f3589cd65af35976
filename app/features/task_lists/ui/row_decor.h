#pragma once
// What rows show beyond their task, looked up once per build of a view: the names and colours
// of projects and areas for the location chip, the titles of parent tasks, the subtask counts
// (open ones from the active list, done ones from the completed list) and the tags' names.

#include "app/features/task_lists/ui/task_row_painter.h"

#include <QHash>

namespace toolkit::state {
class Container;
}

namespace task_lists {

class DecorIndex final {
public:
    [[nodiscard]] static DecorIndex build(toolkit::state::Container &container);
    [[nodiscard]] RowDecor decorFor(const ListItem &item) const;

private:
    QList<models::Project> m_projects;
    QList<models::AreaWithProjects> m_areas;
    QHash<QString, QString> m_titles;
    QHash<QString, int> m_open;
    QHash<QString, int> m_done;
    QHash<QString, QStringList> m_tags; // task id -> the names of its tags, in its order
    QHash<QString, QStringList> m_noteTags;
};

} // namespace task_lists
