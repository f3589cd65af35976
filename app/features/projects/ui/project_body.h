#pragma once
// The seam between a project's screen and what fills it below the header: the list body here,
// the board body from the board's own files. Either follows the project's units itself; the
// screen hands it the find's marks and asks it to bring a match into view.

#include "app/features/projects/ui/screen_find.h"
#include "toolkit/state/container.h"

#include <QWidget>

#include <functional>

namespace projects {

class ProjectBody : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void setFindMarks(const FindMarks &marks) = 0;
    // The match at this place of the searched list (the board does not scroll to matches).
    virtual void scrollToMatch(qsizetype position, const QString &id)
    {
        (void)position;
        (void)id;
    }
    // The task lists shown now, in order, as a drop asks for them.
    [[nodiscard]] virtual QList<QList<models::Task>> shownLists() const = 0;
};

// Makes the board body of a project; registered by the board once it exists. Until then a
// project in board mode shows its list and the view menu offers the list only.
using BoardBodyMaker = std::function<ProjectBody *(toolkit::state::Container &, const QString &projectId)>;
void setBoardBodyMaker(BoardBodyMaker maker);
[[nodiscard]] const BoardBodyMaker &boardBodyMaker();

} // namespace projects
