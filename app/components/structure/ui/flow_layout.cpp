/*
 * Lays items out in rows and starts a new row when the next item does not fit. heightForWidth()
 * and setGeometry() both run place(), once only measuring and once moving the items, so the height
 * reported and the rows laid out come from the same rules.
 */
#include "app/components/structure/ui/flow_layout.h"

#include <QWidget>

namespace structure {

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop. The layout owns its
    // items, but deleting them does not delete the widgets they hold.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Every item on one row.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing is added before each shown item but the first: three items 50 wide with a
        // spacing of 8 make 166.
        width += hint.width() + (shown++ > 0 ? m_hSpacing : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the area is cut to its width; the lower bound of 0 covers margins
        // larger than the rectangle.
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(area.width(), 0), QWIDGETSIZE_MAX));
        // The first item of a row never wraps, or an empty row would come before it. In an area
        // 100 wide with items of 40 and a spacing of 8, the second ends at 88, while the third
        // would end at 136 and moves down.
        if (x > 0 && x + hint.width() > area.width()) {
            x = 0;
            y += rowHeight + m_vSpacing;
            rowHeight = 0;
        }
        if (apply) {
            // QRect::right() is one less than the edge, hence the + 1: in an area from 0 to 100, a
            // first item 40 wide starts at 60.
            const int left = rtl ? area.right() + 1 - x - hint.width() : area.x() + x;
            item->setGeometry(QRect(QPoint(left, y), hint));
        }
        x += hint.width() + m_hSpacing;
        rowHeight = std::max(rowHeight, hint.height());
    }
    // Counted from the outer rectangle, so the top margin is included; with nothing shown, only
    // the margins remain.
    return y + rowHeight - rect.y() + m.bottom();
}

} // namespace structure
