/*
 * Turns the live geometry of a scroll area and its row into a BoardMetrics and hands that to the
 * overload in column_snap.h, which does the arithmetic. Widgets are only read here, and a board
 * that is not shown or laid out gives an empty list instead of offsets from stale boxes.
 */
#include "app/components/paging/ui/board_snap_offsets.h"

#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/paging/state/column_snap.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QScrollBar>
#include <QWidget>

namespace paging {
namespace {

// Layout order comes first because children() follows creation and stacking, which need not match
// the order on screen. Spacer items have no widget and are skipped.
std::vector<const QWidget *> shownChildren(const QWidget *row)
{
    std::vector<const QWidget *> children;
    if (const QLayout *layout = row->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget *child = layout->itemAt(i)->widget();
            if (child && !child->isHidden())
                children.push_back(child);
        }
        return children;
    }
    for (const QObject *object : row->children()) {
        const auto *child = qobject_cast<const QWidget *>(object);
        if (child && !child->isHidden() && !child->isWindow())
            children.push_back(child);
    }
    return children;
}

} // namespace

std::vector<double> columnSnapOffsets(const QAbstractScrollArea *board, const QWidget *row, int columnCount)
{
    if (!board || !row || !board->isVisible() || !row->isVisible() || row->size().isEmpty())
        return {};
    // A layout still to run means the boxes are not where the next frame will show them.
    if (row->layout() && !row->layout()->geometry().isValid())
        return {};
    BoardMetrics metrics;
    metrics.columnCount = columnCount;
    metrics.viewportWidth = board->viewport()->width();
    metrics.minScroll = board->horizontalScrollBar()->minimum();
    metrics.maxScroll = board->horizontalScrollBar()->maximum();
    metrics.compact = overlay::isCompactWidth(board);
    // Positions are relative to the row, not the viewport, so they stay the same while the board
    // scrolls.
    for (const QWidget *child : shownChildren(row))
        metrics.children.push_back({double(child->x()), double(child->width())});
    return columnSnapOffsets(metrics);
}

} // namespace paging
