#pragma once
// The row of a board's columns that scrolls sideways. It sizes every column by columnWidthFor,
// pads the row, fades its edges on wide windows, and on compact windows turns into pages of one
// column each: a pan, fling or swipe comes to rest on a column, a wheel turn (with or without
// Shift) moves a column on, the end of any scroll snaps to the nearest one, and page dots show
// where the board stands and take a click to move there. Dragging empty space
// between the columns (or a column's header that asks for it) with the mouse pans the board.
// The columns are the caller's widgets; a collapsed column keeps its own width.

#include "app/components/paging/state/column_width.h"
#include "toolkit/state/container.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;
class QVariantAnimation;
class QWheelEvent;

namespace paging {

class ColumnPageDots;
class ScrollEdgeFades;

class BoardColumnStrip final : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        BoardColumnFit fit = BoardColumnFit::comfortable;
        int topPadding = 8;
        int bottomPadding = 16;
    };
    // Set on a column widget that keeps its own width (a collapsed column).
    static constexpr const char *kOwnWidthProperty = "boardColumnOwnWidth";

    BoardColumnStrip(toolkit::state::Container &container, Inputs inputs, QWidget *parent = nullptr);
    ~BoardColumnStrip() override;

    // The columns, then the trailing column (may be null), taken over; the old ones are deleted.
    void setColumns(const QList<QWidget *> &columns, QWidget *trailing);
    [[nodiscard]] int columnCount() const { return int(m_columns.size()); }
    [[nodiscard]] QWidget *column(int index) const;
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }
    [[nodiscard]] double columnWidth() const { return m_width; }
    [[nodiscard]] bool isCompact() const { return m_compact; }

    [[nodiscard]] QScrollArea *scrollArea() const { return m_area; }
    [[nodiscard]] QWidget *row() const { return m_row; }
    // Null unless compact with more than one page.
    [[nodiscard]] ColumnPageDots *pageDots() const { return m_dots; }
    // Null on compact windows.
    [[nodiscard]] ScrollEdgeFades *edgeFades() const { return m_fades; }
    [[nodiscard]] std::vector<double> snapOffsets() const;
    [[nodiscard]] bool isPanning() const { return m_panning; }
    [[nodiscard]] bool isSettling() const;

    // Lets mouse drags and swipes on `widget` pan the board (a column header).
    void addPanRegion(QWidget *widget);

    // The end of a drag or fling at the current offset with this velocity (px/s): on compact
    // windows a spring to the column it rests on, else the board decelerates.
    void release(double velocity);
    // A scroll of the board ended: on compact windows the offset jumps to the nearest column.
    void scrollEnded();
    // The column a compact board rests on (or is on its way to); 0 before it is laid out.
    [[nodiscard]] int currentPage() const;
    // Brings this column (the trailing one last) into the middle of a compact board.
    void goToPage(int page);
    // Sizes the columns again (a column folded or unfolded).
    void relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildChrome();
    // A wheel turn or swipe over a compact board; false when it is left to what lies under it.
    bool wheelPages(const QWheelEvent *event);
    void settleTo(double target, int duration);
    [[nodiscard]] int scrollValue() const;

    toolkit::state::Container &m_container;
    Inputs m_inputs;
    QScrollArea *m_area = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QWidget *m_autoScroll = nullptr;
    QList<QPointer<QWidget>> m_columns;
    QPointer<QWidget> m_trailing;
    ColumnPageDots *m_dots = nullptr;
    ScrollEdgeFades *m_fades = nullptr;
    QVariantAnimation *m_settle = nullptr;
    QTimer *m_wheelEnd = nullptr;
    double m_width = kMinColumnWidth;
    bool m_compact = false;
    std::optional<bool> m_chromeCompact;
    int m_chromePages = -1;
    // The mouse pan.
    bool m_pressed = false;
    bool m_panning = false;
    QPoint m_pressPos;
    int m_pressValue = 0;
    double m_velocity = 0;
    qint64 m_lastMoveMs = 0;
    int m_lastX = 0;
    int m_wheelPending = 0; // wheel units short of a whole column
};

} // namespace paging
