#pragma once
// A project's body in board mode: "No Section" when it is needed, a column per section and the
// add-section column, in one strip that scrolls sideways. It follows the project's units itself
// and keeps each column while its section stays.

#include "app/features/projects/state/board_columns.h"
#include "app/features/projects/ui/project_body.h"
#include "toolkit/state/watch.h"

#include <QHash>
#include <QPointer>

namespace paging {
class BoardColumnStrip;
}

namespace projects {

class AddSectionRow;
class BoardColumn;

class ProjectBoardBody final : public ProjectBody {
    Q_OBJECT
public:
    ProjectBoardBody(toolkit::state::Container &container, QString projectId, QWidget *parent = nullptr);
    ~ProjectBoardBody() override;

    [[nodiscard]] paging::BoardColumnStrip *strip() const { return m_strip; }
    [[nodiscard]] const ProjectBoardData &board() const { return m_board; }
    [[nodiscard]] int columnCount() const { return int(m_columns.size()); }
    [[nodiscard]] BoardColumn *column(int index) const;
    // The column of a section; "No Section" for none.
    [[nodiscard]] BoardColumn *columnOf(const std::optional<QString> &sectionId) const;
    [[nodiscard]] QStringList columnTitles() const;
    [[nodiscard]] AddSectionRow *addSectionRow() const { return m_addRow; }

    void setFindMarks(const FindMarks &marks) override;
    [[nodiscard]] QList<QList<models::Task>> shownLists() const override;

    void flushRebuild();

private:
    void scheduleRebuild();
    void rebuild();

    toolkit::state::Container &m_container;
    QString m_projectId;
    QString m_viewKey;
    paging::BoardColumnStrip *m_strip = nullptr;
    AddSectionRow *m_addRow = nullptr;
    QList<QPointer<BoardColumn>> m_columns;
    ProjectBoardData m_board;
    FindMarks m_marks;
    bool m_rebuildPending = false;
    toolkit::state::Watch m_watch; // last
};

// Registers the board as the project screen's board body.
void registerProjectBoard();

} // namespace projects
