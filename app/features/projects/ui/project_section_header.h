#pragma once
// The header of a section in a project's list: the chevron (a quarter turn while the section is
// open), the name or its inline rename, a line, the open-task count while folded, and "Section
// actions" while hovered or focused. A click folds or unfolds the section; a double click, F2 or
// the menu's "Rename" renames it; a right click opens its menu. A task from elsewhere dropped on
// it moves into the section.

#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/models/section.h"
#include "toolkit/state/container.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QTimer;
class QVariantAnimation;

namespace controls {
class GlyphButton;
}

namespace projects {

class ProjectSectionHeader final : public QWidget, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    ProjectSectionHeader(toolkit::state::Container &container, models::Section section, int openCount,
                         QWidget *parent = nullptr);
    ~ProjectSectionHeader() override;

    // A new record or count: the chevron turns when the fold changed; the name follows unless a
    // rename is in progress.
    void setSection(models::Section section, int openCount);
    [[nodiscard]] const models::Section &section() const { return m_section; }

    [[nodiscard]] qreal chevronTurn() const { return m_turn; }
    [[nodiscard]] bool showsCount() const;
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool isEditing() const { return m_editor != nullptr; }
    [[nodiscard]] QLineEdit *editor() const { return m_editor; }
    [[nodiscard]] controls::GlyphButton *actionsButton() const { return m_actions; }
    [[nodiscard]] bool actionsShown() const;
    [[nodiscard]] bool isDropHovered() const { return m_dropHovered; }

    void toggleCollapsed();
    void startRename();
    // Enter or focus leaving the field.
    void commitRename();
    // Escape.
    void cancelRename();
    // The menu at a global point: "Rename", "Delete".
    void showMenu(QPoint globalPos);

    // The drop receiver: a task that the section does not hold yet.
    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateActions();
    void placeChildren();
    [[nodiscard]] QRectF nameRect() const;

    toolkit::state::Container &m_container;
    models::Section m_section;
    int m_openCount = 0;
    qreal m_turn = 0;
    bool m_hovered = false;
    bool m_dropHovered = false;
    // A click waits for the double-click time, so that a double click renames without folding.
    QTimer *m_clickWait = nullptr;
    QVariantAnimation *m_chevron = nullptr;
    controls::GlyphButton *m_actions = nullptr;
    QGraphicsOpacityEffect *m_actionsFade = nullptr;
    QPointer<QLineEdit> m_editor;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace projects
