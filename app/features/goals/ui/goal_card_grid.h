#pragma once
// The goals list as a grid of cards: one painted scroll area, never a widget per goal. Cells are
// at most 340 px wide (the width sets the columns) with a width to height ratio of 0.85; the
// "COMPLETED" header and the summary of the completed goals run across the whole width. Covers
// come through the window's image cache, decoded at most 600 px wide.

#include "app/features/goals/state/goals_screen_rules.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QColor>
#include <QImage>
#include <QPixmap>

#include <functional>
#include <optional>

class QPainter;

namespace dragdrop {
class DropIndicatorLine;
}

namespace theme {
struct AppColors;
}

namespace goals {

enum class GoalRowPart;

inline constexpr int kGoalCardMaxWidth = 340;
inline constexpr qreal kGoalCardRatio = 0.85;
inline constexpr int kGoalCoverMaxWidth = 600;

// A title on at most two lines, the second cut with an ellipsis.
void drawTwoLineTitle(QPainter &painter, const QRectF &box, const QString &text, const QFont &font);

// The "COMPLETED" label with its count badge.
void paintCompletedHeader(QPainter &painter, const QRect &rect, qsizetype count, const theme::AppColors &colors);

// This month, the average and the fastest days of the completed goals, on one card.
class CompletedGoalsSummaryCard final {
public:
    static constexpr int kHeight = 84;
    static void paint(QPainter &painter, const QRect &rect, const CompletedGoalsSummary &summary,
                      const theme::AppColors &colors);
};

class GoalCardGrid final : public QAbstractScrollArea {
public:
    enum class CoverState { none, loading, shown, failed };

    explicit GoalCardGrid(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~GoalCardGrid() override;

    // Rows as the list has them; nested sub-goal rows are not shown in the grid.
    void setRows(QList<GoalListRow> rows);
    [[nodiscard]] const QList<GoalListRow> &rows() const { return m_rows; }

    // A pressed part of the card of `row` (none: the card itself); a handle pressed at a point on
    // the screen.
    std::function<void(int row, GoalRowPart part)> onPart;
    std::function<void(int row, QPoint globalPos)> onHandlePressed;

    // The card the keyboard is on, and the button of it Tab has reached (none: the card itself).
    [[nodiscard]] int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    [[nodiscard]] GoalRowPart focusedPart() const { return m_focusedPart; }
    void setFocusedPart(GoalRowPart part);

    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] QSize cellSize() const { return m_cell; }
    // The row's card or band in viewport coordinates; empty for a row not placed.
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] int rowAt(QPoint viewportPos) const;
    [[nodiscard]] std::optional<int> dropSlot() const { return m_dropSlot; }
    [[nodiscard]] static QRect partRect(const GoalListRow &row, const QRect &card, GoalRowPart part);
    [[nodiscard]] static GoalRowPart partAt(const GoalListRow &row, const QRect &card, QPoint at);
    [[nodiscard]] CoverState coverState(const QString &url) const;
    // The line under a card's title: "Completed", else the progress text ("In progress" for a
    // binary goal).
    [[nodiscard]] static QString statusText(const models::Goal &goal, const toolkit::time::Timestamp &now);

    // The slot (the gap before an active card, or after the last) a drop at the point lands in.
    [[nodiscard]] int dropSlotAt(QPoint viewportPos) const;
    void setDropSlot(std::optional<int> slot);
    [[nodiscard]] QPixmap cardPicture(int row) const;

    // Paints one card as it shows, for the grid and its lifted copy.
    void paintCard(QPainter &painter, const QRect &card, const GoalListRow &row, bool hovered) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout();
    void requestCover(const QString &url);
    [[nodiscard]] const QPixmap &faceOf(int row, const theme::AppColors &colors) const;
    [[nodiscard]] int activeCount() const;
    [[nodiscard]] bool isCard(int row) const;
    // The card an arrow key leads to from the current one; -1 where there is none.
    [[nodiscard]] int cardTowards(int key) const;
    void paintFocus(QPainter &painter, const theme::AppColors &colors) const;
    void prepareAhead(const theme::AppColors &colors) const;

    struct Cover {
        CoverState state = CoverState::none;
        QImage image;
    };

    toolkit::state::Container &m_container;
    QList<GoalListRow> m_rows;
    QList<QRect> m_placed; // content coordinates, one per row (empty when not shown)
    int m_contentHeight = 0;
    int m_columns = 1;
    QSize m_cell;
    int m_hovered = -1;
    int m_pressed = -1;
    int m_current = -1;
    QString m_currentId; // keeps the current card over new rows
    GoalRowPart m_focusedPart{};
    std::optional<int> m_dropSlot;
    dragdrop::DropIndicatorLine *m_dropLine = nullptr;
    mutable QHash<QString, Cover> m_covers;
    mutable QHash<int, QPixmap> m_faces; // the cards at rest near the view, by row
    bool m_scrolledUp = false;
    mutable QColor m_facesSurface;
    mutable QColor m_facesText;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace goals
