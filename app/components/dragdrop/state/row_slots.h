#pragma once
// The two drop slots of a list row: its upper half puts the item before the row (position
// `index`), its lower half after it (`index + 1`), so the lower half of row 3 and the upper half
// of row 4 mean the same place.

#include <QtGlobal>

namespace dragdrop {

struct RowSlot {
    qsizetype position = 0;
    bool upperHalf = true; // the line goes on the row's top edge, else on its bottom edge
    friend bool operator==(const RowSlot &, const RowSlot &) = default;
};

// `y` from the row's top; a row of no height has only its upper slot.
[[nodiscard]] inline RowSlot rowSlotAt(qsizetype index, qreal y, qreal rowHeight)
{
    const bool upper = rowHeight <= 0 || y < rowHeight / 2;
    return RowSlot{upper ? index : index + 1, upper};
}

} // namespace dragdrop
