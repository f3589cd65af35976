#pragma once
// How wide one column of a board is, from the width the board is given, the number of columns
// and how the board fits them: every task board and the project board share this rule.

namespace paging {

// Values in this order.
enum class BoardColumnFit { comfortable, fill };

inline constexpr double kMinColumnWidth = 240;

// `visibleWidth`: the board's visible width, before its side padding. `compact`: the window is
// narrower than 600 px; then one column fills the page.
[[nodiscard]] double columnWidthFor(int columnCount, BoardColumnFit fit, bool compact, double visibleWidth);

// The side padding of the board's row.
[[nodiscard]] constexpr double boardSidePadding(bool compact)
{
    return compact ? 12 : 16;
}

} // namespace paging
