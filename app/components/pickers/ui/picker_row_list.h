#pragma once
// The row list every searchable picker shows: a QListView with uniform row heights over a model
// of the rows' labels and the highlighted row, and one delegate that hands each visible row to
// the picker's painter, so a thousand rows cost what the visible ones cost. The pointer's
// hover and a click (release on the pressed row) are the list's; the keyboard stays with the
// picker's field, which moves the highlight.

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace pickers {

class PickerRowModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { HighlightedRole = Qt::UserRole + 1, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    // One label per row (read by assistive tools and the best match); resets the model.
    void setRows(QStringList labels, QList<bool> selected = {});
    [[nodiscard]] const QStringList &labels() const { return m_labels; }
    // -1 or past the end: none drawn highlighted.
    void setHighlighted(int row);
    [[nodiscard]] int highlighted() const { return m_highlighted; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QStringList m_labels;
    QList<bool> m_selected;
    int m_highlighted = -1;
};

struct PickerRowState {
    int row = 0;
    bool highlighted = false;
    bool hovered = false;
};
// Paints one row in `rect` (the row's full extent in the viewport).
using PickerRowPainter = std::function<void(QPainter &, const QRectF &rect, const PickerRowState &)>;

class PickerRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    PickerRowDelegate(PickerRowPainter painter, QObject *parent = nullptr);

    void setPainter(PickerRowPainter painter) { m_painter = std::move(painter); }
    void setRowHeight(int height) { m_rowHeight = height; }
    void setHoveredRow(int row) { m_hovered = row; }
    [[nodiscard]] int hoveredRow() const { return m_hovered; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    PickerRowPainter m_painter;
    int m_rowHeight = 36;
    int m_hovered = -1;
};

class PickerRowList final : public QListView {
    Q_OBJECT
public:
    explicit PickerRowList(PickerRowPainter painter, QWidget *parent = nullptr);

    [[nodiscard]] PickerRowModel &rowModel() { return *m_model; }
    void setPainter(PickerRowPainter painter) { m_delegate->setPainter(std::move(painter)); }
    void setRows(QStringList labels, QList<bool> selected = {});
    void setHighlighted(int row);
    [[nodiscard]] int highlighted() const { return m_model->highlighted(); }
    [[nodiscard]] int rowCount() const { return m_model->rowCount(); }

    // Every row's extent; the centring arithmetic relies on it.
    void setRowHeight(int height);
    [[nodiscard]] int rowHeight() const { return m_rowHeight; }
    // Space above the first and below the last row, outside the scrolled rows.
    void setEndPadding(int top, int bottom);
    // What the rows and padding need, for a card that takes only the height it needs.
    [[nodiscard]] int contentHeight() const;

    void setOnTap(std::function<void(int row)> onTap) { m_onTap = std::move(onTap); }
    // A tap with where it landed in the row's rectangle (for rows with a control of their own).
    void setOnTapAt(std::function<void(int row, QPointF inRow)> onTap) { m_onTapAt = std::move(onTap); }

    // After the next frame, while `stillWanted` holds, jumps so that `row` sits in the middle
    // of the viewport (held to the scroll range). Nothing happens once the list is gone.
    void centreRowAfterFrame(int row, std::function<bool()> stillWanted);
    // The same jump, now.
    void centreRow(int row);

    [[nodiscard]] int hoveredRow() const { return m_delegate->hoveredRow(); }
    [[nodiscard]] QRect rowRect(int row) const { return visualRect(m_model->index(row)); }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void setHoveredRow(int row);

    PickerRowModel *m_model;
    PickerRowDelegate *m_delegate;
    std::function<void(int)> m_onTap;
    std::function<void(int, QPointF)> m_onTapAt;
    int m_rowHeight = 36;
    int m_topPadding = 0;
    int m_bottomPadding = 0;
    int m_pressedRow = -1;
};

} // namespace pickers
