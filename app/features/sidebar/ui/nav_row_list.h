#pragma once
// The painted list of navigation rows the drawer shows: one model and
// one delegate, never a widget per row, so a drawer of hundreds of projects costs what its
// visible rows cost. A click runs the row's choice; while the bottom bar is being edited, a row
// that is not in the bar can be held 180 ms and dragged onto it.

#include "app/features/navigation/navigation_module.h"
#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QListView>

#include <functional>
#include <optional>

namespace sidebar {

using navigation::NavRow;

class NavRowModel;
class NavRowDelegate;

class NavRowList final : public QListView {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 44;
    static constexpr int kHeadingHeight = 32;
    static constexpr int kDividerHeight = 9;
    static constexpr int kPlaceholderHeight = 3 * 36 + 2 * 8 + 8;
    static constexpr std::chrono::milliseconds kDragHold{180};
    static constexpr std::chrono::milliseconds kMenuHold{500};

    using Chosen = std::function<void(const NavRow &row)>;

    NavRowList(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~NavRowList() override;

    // Replaces the rows only where they differ.
    void setRows(const QList<NavRow> &rows);
    [[nodiscard]] const QList<NavRow> &rows() const;
    void setOnChosen(Chosen onChosen) { m_onChosen = std::move(onChosen); }
    // Runs when a row was lifted to be dragged onto the bottom bar.
    void setOnDragStarted(std::function<void()> started) { m_onDragStarted = std::move(started); }
    // A row with a menu held 500 ms without moving: the row and its rectangle on screen.
    void setOnHeld(std::function<void(const NavRow &, QRect)> held) { m_onHeld = std::move(held); }

    [[nodiscard]] int hoveredRow() const { return m_hovered; }
    [[nodiscard]] std::optional<int> draggedRow() const { return m_dragged; }
    [[nodiscard]] QRect rowRect(int row) const;
    // The first row with this label, or -1.
    [[nodiscard]] int rowLabelled(const QString &label) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(int row);
    void choose(int row);
    void liftRow(int row);
    [[nodiscard]] bool choosable(int row) const;

    toolkit::state::Container &m_container;
    NavRowModel *m_model;
    NavRowDelegate *m_delegate;
    Chosen m_onChosen;
    std::function<void()> m_onDragStarted;
    std::function<void(const NavRow &, QRect)> m_onHeld;
    bool m_held = false;
    int m_hovered = -1;
    int m_pressed = -1;
    QPoint m_pressPos;
    std::optional<int> m_dragged;
    toolkit::time::Timer m_hold;
    toolkit::state::Subscription m_dragEnd;
};

} // namespace sidebar
