/*
 * Shows rows through a model, a delegate and a list view, with highlight and hover kept apart. The
 * highlight lives in the model, which signals the rows that changed; the hover lives in the
 * delegate, so the list has to request those repaints itself. While painting, the delegate joins
 * both into one PickerRowState and passes it to the painter callback. Mouse handlers turn
 * positions into rows, and a tap counts when press and release land on the same row.
 */
#include "app/components/pickers/ui/picker_row_list.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/pickers/state/picker_navigation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace pickers {

// ---- model ------------------------------------------------------------------------------

void PickerRowModel::setRows(QStringList labels, QList<bool> selected)
{
    // A full reset, as the new rows may differ in number. m_highlighted is left alone, so the same
    // row number stays highlighted among the new rows, or none if it is now past the end.
    beginResetModel();
    m_labels = std::move(labels);
    m_selected = std::move(selected);
    endResetModel();
}

void PickerRowModel::setHighlighted(int row)
{
    if (row == m_highlighted)
        return;
    // The new value is stored before the signals go out, so a view that reads HighlightedRole in
    // response sees the new state. Going from 2 to 5 repaints just rows 2 and 5; going from -1 to
    // 0 skips the -1.
    const int previous = std::exchange(m_highlighted, row);
    for (const int changed : {previous, row})
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed), index(changed), {HighlightedRole});
}

int PickerRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_labels.size());
}

QVariant PickerRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_labels.at(index.row());
    case HighlightedRole:
        return index.row() == m_highlighted;
    // The flags may be fewer than the labels, as with the default empty list; rows without a flag
    // read as not selected.
    case SelectedRole:
        return index.row() < m_selected.size() && m_selected.at(index.row());
    default:
        return {};
    }
}

// ---- delegate ---------------------------------------------------------------------------

PickerRowDelegate::PickerRowDelegate(PickerRowPainter painter, QObject *parent)
    : QStyledItemDelegate(parent), m_painter(std::move(painter))
{
}

void PickerRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    if (!m_painter)
        return;
    // The painter is shared by the rows of one paint pass, so whatever the callback changes is
    // undone before the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    m_painter(*painter, QRectF(option.rect),
              PickerRowState{index.row(), index.data(PickerRowModel::HighlightedRole).toBool(),
                             index.row() == m_hovered});
    painter->restore();
}

QSize PickerRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), m_rowHeight);
}

// ---- list -------------------------------------------------------------------------------

PickerRowList::PickerRowList(PickerRowPainter painter, QWidget *parent)
    : QListView(parent), m_model(new PickerRowModel(this)),
      m_delegate(new PickerRowDelegate(std::move(painter), this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The picker's field keeps the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // After a reset the hovered number may stand for another row, so the hover is dropped until
    // the pointer moves again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setHoveredRow(-1); });
}

void PickerRowList::setRows(QStringList labels, QList<bool> selected)
{
    m_model->setRows(std::move(labels), std::move(selected));
}

void PickerRowList::setHighlighted(int row)
{
    m_model->setHighlighted(row);
}

void PickerRowList::setRowHeight(int height)
{
    // The list and its delegate both start at 36 and change together here, so the early return
    // cannot leave them apart.
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    m_delegate->setRowHeight(height);
    // Uniform sizes cache the first row's height.
    scheduleDelayedItemsLayout();
}

void PickerRowList::setEndPadding(int top, int bottom)
{
    m_topPadding = top;
    m_bottomPadding = bottom;
    setViewportMargins(0, top, 0, bottom);
}

int PickerRowList::contentHeight() const
{
    // With paddings of 8 and 8 and three rows of 48 px this gives 8 + 144 + 8 = 160. An empty list
    // still counts its padding.
    return m_topPadding + m_model->rowCount() * m_rowHeight + m_bottomPadding;
}

void PickerRowList::centreRow(int row)
{
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(centredScrollOffset(row, m_rowHeight, viewport()->height(), bar->maximum()));
}

void PickerRowList::centreRowAfterFrame(int row, std::function<bool()> stillWanted)
{
    lifecycle::afterFrame(this, [this, row, stillWanted = std::move(stillWanted)] {
        if (stillWanted && !stillWanted())
            return;
        // Laid out rows first: the scroll range must be the current one.
        doItemsLayout();
        centreRow(row);
    });
}

void PickerRowList::setHoveredRow(int row)
{
    // Read before the delegate is changed, because the row that loses the hover needs a repaint as
    // well as the one that gains it.
    const int previous = m_delegate->hoveredRow();
    if (row == previous)
        return;
    m_delegate->setHoveredRow(row);
    for (const int changed : {previous, row})
        if (changed >= 0)
            viewport()->update(rowRect(changed));
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PickerRowList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHoveredRow(index.isValid() ? index.row() : -1);
}

void PickerRowList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press with another button or beside the rows stores -1, which no valid release row can
    // equal, so it cannot become a tap.
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    event->accept();
}

void PickerRowList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Cleared before the callbacks run, so each press gives at most one tap, even when the release
    // misses its row.
    const int pressed = std::exchange(m_pressedRow, -1);
    event->accept();
    if (event->button() != Qt::LeftButton || !index.isValid() || index.row() != pressed)
        return;
    // Copied: the picker may replace its rows (and this callback) from inside the call.
    if (m_onTapAt) {
        const std::function<void(int, QPointF)> onTap = m_onTapAt;
        // The event position is in viewport coordinates, as is the row's rectangle: a release at y
        // 110 in a row whose top is 96 reports y 14.
        onTap(pressed, event->position() - QPointF(rowRect(pressed).topLeft()));
    } else if (m_onTap) {
        const std::function<void(int)> onTap = m_onTap;
        onTap(pressed);
    }
}

void PickerRowList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click is a second tap.
    mousePressEvent(event);
}

bool PickerRowList::viewportEvent(QEvent *event)
{
    // No mouse move arrives once the pointer is outside, so the leave event has to clear the
    // hover.
    if (event->type() == QEvent::Leave)
        setHoveredRow(-1);
    return QListView::viewportEvent(event);
}

} // namespace pickers
