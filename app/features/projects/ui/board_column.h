#pragma once
// One column of a project's board: its header (fold, name with its inline rename, open-task
// count, menu), the painted cards of its open tasks and then its completed ones, and "Add task".
// While a task is dragged the cards get insertion slots; a task dropped on a slot lands there, one
// dropped elsewhere on the column moves into its section. The header drags the section to
// another place among the columns. A folded section is a 44 px strip with its name turned a
// quarter. The "No Section" column has no fold, menu, rename or drag.

#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/features/projects/state/board_columns.h"
#include "app/features/projects/ui/screen_find.h"
#include "toolkit/state/watch.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <memory>


class QGraphicsOpacityEffect;
class QTimer;

namespace controls {
class GlyphButton;
}

namespace task_lists {
class DecorIndex;
class TaskListView;
}

namespace theme {
class TextLabel;
}

namespace projects {

// What dropping a dragged section on a column edge asks for: the whole new order.
struct SectionOrderChange {
    QStringList order;
};

// The order a dragged section asks for when dropped at `slot` of the project's sections (read at
// that moment); none for anything but a section of this project, or a drop that changes nothing.
[[nodiscard]] std::optional<dragdrop::Change> resolveSectionDrop(toolkit::state::Container &container,
                                                                 const QString &projectId,
                                                                 const dragdrop::Payload &payload, qsizetype slot);
void applySectionDrop(toolkit::state::Container &container, const QString &projectId, const dragdrop::Change &change);

// The spoken label of a column: "Design column, 2 tasks", "Later column, collapsed, 1 task".
[[nodiscard]] QString boardColumnAccessibleName(const QString &title, qsizetype openCount, bool collapsed);

class BoardColumn final : public QWidget, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    static constexpr int kCollapsedWidth = 44;
    static constexpr int kMenuOffset = 32;

    BoardColumn(toolkit::state::Container &container, QString projectId, BoardColumnData data,
                QWidget *parent = nullptr);
    ~BoardColumn() override;

    void setData(BoardColumnData data);
    [[nodiscard]] const BoardColumnData &data() const { return m_data; }
    void setFindMarks(const FindMarks &marks);
    [[nodiscard]] std::optional<QString> sectionId() const;
    [[nodiscard]] bool isNoSection() const { return !m_data.section; }
    [[nodiscard]] bool isCollapsed() const { return m_data.collapsed && m_data.section; }

    [[nodiscard]] task_lists::TaskListView *list() const { return m_list; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] controls::GlyphButton *collapseButton() const { return m_collapse; }
    [[nodiscard]] controls::GlyphButton *menuButton() const { return m_menu; }
    [[nodiscard]] bool menuButtonShown() const;
    [[nodiscard]] QString countText() const;
    // The empty state's text ("No tasks yet", "Drop here"); empty while cards show.
    [[nodiscard]] QString placeholderText() const;
    [[nodiscard]] bool showsSlots() const { return m_slotsShown; }
    [[nodiscard]] bool isDropHighlighted() const { return m_highlight; }
    [[nodiscard]] bool isDraggingSection() const { return m_draggingSection; }
    [[nodiscard]] QLineEdit *renameField() const { return m_rename; }
    [[nodiscard]] QString titleTooltip() const;

    void startRename();
    void commitRename();
    void cancelRename();
    void toggleCollapsed();
    // The column menu's choice: "rename", "collapse" or "delete".
    void choose(const QString &value);
    void showMenu();

    // A task dropped on the column outside its slots: a move into its section; a section on its
    // edge: the new order of the sections.
    [[nodiscard]] std::optional<dragdrop::Change> resolveDrop(const dragdrop::Payload &payload);
    void applyDrop(const dragdrop::Payload &payload, const dragdrop::Change &change);

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildExpanded();
    void refresh();
    void rebuildCards();
    void setHighlight(bool on);
    void applyColours();
    void setSectionHover(bool on);
    void updateMenuButton();
    void startSectionDrag(QPoint globalPos);
    [[nodiscard]] qsizetype sectionSlot() const;
    [[nodiscard]] QList<models::Task> openTasks() const { return m_data.openTasks; }

    toolkit::state::Container &m_container;
    QString m_projectId;
    QString m_viewKey;
    BoardColumnData m_data;
    FindMarks m_marks;
    QWidget *m_expanded = nullptr;
    QWidget *m_header = nullptr;
    controls::GlyphButton *m_collapse = nullptr;
    theme::TextLabel *m_title = nullptr;
    theme::TextLabel *m_count = nullptr;
    controls::GlyphButton *m_menu = nullptr;
    QGraphicsOpacityEffect *m_menuFade = nullptr;
    QPointer<QLineEdit> m_rename;
    task_lists::TaskListView *m_list = nullptr;
    theme::TextLabel *m_placeholder = nullptr;
    QWidget *m_divider = nullptr;
    std::shared_ptr<task_lists::DecorIndex> m_decor;
    QGraphicsOpacityEffect *m_leftBehind = nullptr;
    QTimer *m_tooltipWait = nullptr;
    bool m_headerHovered = false;
    bool m_highlight = false;
    bool m_sectionHover = false;
    bool m_slotsShown = false;
    bool m_draggingSection = false;
    bool m_headerPressed = false;
    QPoint m_pressPos;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

// The trailing column: "Add section" at its top, and the drop edge after the last section.
class AddSectionColumn final : public QWidget, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    AddSectionColumn(toolkit::state::Container &container, QString projectId, QWidget *content,
                     QWidget *parent = nullptr);
    [[nodiscard]] bool isSectionHovered() const { return m_sectionHover; }

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    toolkit::state::Container &m_container;
    QString m_projectId;
    bool m_sectionHover = false;
};

} // namespace projects
