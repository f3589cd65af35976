#pragma once
// The coloured panels behind a pulled row, for the row widget and for painted lists that swipe
// their rows: one panel per action side by side, the start action's first (one fills the row);
// the icon above the label, at the panel's start or end edge, scaled as the row arms it.

#include "app/components/swipe/state/row_swipe_action.h"

#include <QRectF>

class QPainter;

namespace swipe {

void paintSwipePanels(QPainter &painter, const QRectF &row, const RowSwipeAction *start,
                      const RowSwipeAction *end, qreal startScale, qreal endScale,
                      qreal devicePixelRatio);

} // namespace swipe
