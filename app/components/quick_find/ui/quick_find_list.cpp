/*
 * Shows the quick-find rows in a list view that takes no focus and keeps no selection, and turns
 * mouse events into the callbacks stored in the rows. Moving the mouse marks the hovered row in
 * the delegate and calls its onHover. A left press is remembered in m_pressedRow, and a release on
 * the same row runs its onTap. The highlighted row is separate from the hovered one and is set
 * from outside through the model.
 */
#include "app/components/quick_find/ui/quick_find_list.h"

#include "app/components/quick_find/ui/quick_find_row_delegate.h"

#include <QMouseEvent>

namespace quick_find {
namespace {

// Points into the row itself, so the result is valid only while that row exists. Null means a row
// that is neither a command nor a hit, and such a row takes no hover.
const std::function<void(QPoint)> *hoverOf(const QuickFindRow &row)
{
    if (const auto *command = std::get_if<CommandRow>(&row))
        return &command->onHover;
    if (const auto *hit = std::get_if<SearchResultRow>(&row))
        return &hit->onHover;
    return nullptr;
}

const std::function<void()> *tapOf(const QuickFindRow &row)
{
    if (const auto *command = std::get_if<CommandRow>(&row))
        return &command->onTap;
    if (const auto *hit = std::get_if<SearchResultRow>(&row))
        return &hit->onTap;
    return nullptr;
}

} // namespace

QuickFindList::QuickFindList(QWidget *parent)
    : QListView(parent), m_model(new QuickFindRowModel(this)), m_delegate(new QuickFindRowDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Lets the view measure one row and use its size for the others, so the rows must all have the
    // same height.
    setUniformItemSizes(true);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // After a reset the old row number may mean another row or none, so the hover is cleared until
    // the mouse moves again.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { setHoveredRow(-1); });
}

void QuickFindList::setHighlighted(int row)
{
    m_model->setHighlighted(row);
    // Assistive tools read the highlighted row as the selected one.
    if (m_model->highlighted() >= 0)
        setCurrentIndex(m_model->index(m_model->highlighted()));
}

int QuickFindList::hoveredRow() const
{
    return m_delegate->hoveredRow();
}

QRect QuickFindList::rowRect(int row) const
{
    return visualRect(m_model->index(row));
}

void QuickFindList::setHoveredRow(int row)
{
    const int previous = m_delegate->hoveredRow();
    if (row == previous)
        return;
    m_delegate->setHoveredRow(row);
    // Both the row left and the row entered need a repaint. Going from 2 to -1 repaints row 2
    // alone, as -1 stands for no row.
    for (const int changed : {previous, row}) {
        if (changed >= 0)
            viewport()->update(rowRect(changed));
    }
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QuickFindList::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const QuickFindRow *row = index.isValid() ? m_model->rowAt(index.row()) : nullptr;
    setHoveredRow(row && hoverOf(*row) ? index.row() : -1);
    if (row && hoverOf(*row)) {
        // Copied: the dialog may replace the rows from inside the call.
        const std::function<void(QPoint)> onHover = *hoverOf(*row);
        if (onHover)
            onHover(event->globalPosition().toPoint());
    }
}

void QuickFindList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressedRow = event->button() == Qt::LeftButton && index.isValid() ? index.row() : -1;
    event->accept();
}

void QuickFindList::mouseReleaseEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Any release clears the remembered press, so it cannot pair with a later one. Pressing row 3
    // and releasing on row 4 runs nothing.
    const int pressed = std::exchange(m_pressedRow, -1);
    if (event->button() == Qt::LeftButton && index.isValid() && index.row() == pressed)
        runTap(pressed);
    event->accept();
}

void QuickFindList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A second click is a second tap, not an edit.
    mousePressEvent(event);
}

void QuickFindList::leaveEvent(QEvent *event)
{
    setHoveredRow(-1);
    QListView::leaveEvent(event);
}

bool QuickFindList::viewportEvent(QEvent *event)
{
    // The mouse moves over the viewport, a child widget whose own leave event arrives here and not
    // in leaveEvent.
    if (event->type() == QEvent::Leave)
        setHoveredRow(-1);
    return QListView::viewportEvent(event);
}

void QuickFindList::runTap(int row)
{
    const QuickFindRow *found = m_model->rowAt(row);
    if (!found)
        return;
    const std::function<void()> *tap = tapOf(*found);
    // Copied like the hover callback, so the function stays alive if the tap replaces the rows
    // while it runs.
    const std::function<void()> onTap = tap ? *tap : std::function<void()>();
    if (onTap)
        onTap();
}

} // namespace quick_find
