#pragma once
// The snap offsets of a board laid out in widgets: its scroll area and the row of columns inside.

#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace paging {

// One offset per shown child of `row`, the row of columns inside the board's side padding, in
// its layout's order when it has one. Empty while the board or its row is not shown or the row
// has no size yet. The first `columnCount` children are columns, any after them the add-column
// slot.
[[nodiscard]] std::vector<double> columnSnapOffsets(const QAbstractScrollArea *board, const QWidget *row,
                                                    int columnCount);

} // namespace paging
