#pragma once
// Board column paging on compact windows: the scroll offset that centres each column of the
// board's row, the offset nearest to a scroll position, and the page the dots show.

#include <optional>
#include <vector>

namespace paging {

// One child of the board's row of columns: its left edge in the row and its width.
struct BoardChild {
    double left = 0;
    double width = 0;
};

struct BoardMetrics {
    // The row's children in order: the columns, then maybe the add-column slot.
    std::vector<BoardChild> children;
    int columnCount = 0;
    double viewportWidth = 0;
    double minScroll = 0;
    double maxScroll = 0;
    bool compact = false;
};

inline constexpr double kColumnGap = 12;
inline constexpr double kCompactSidePadding = 12;
inline constexpr double kRegularSidePadding = 16;

// One offset per child, each centring that child with the gap after it, clamped to the range.
[[nodiscard]] std::vector<double> columnSnapOffsets(const BoardMetrics &board);

// Of equal distances the earlier offset wins, except among equal offsets, where the last one at
// or before `x` does. 0 for an empty list.
[[nodiscard]] int nearestSnapIndex(const std::vector<double> &offsets, double x);

// The page the dots show at scroll position `x`; none while the offsets are not known.
[[nodiscard]] std::optional<int> pageAt(const std::vector<double> &offsets, double x, int pageCount);

// Where a drag or fling that ends at `x` with velocity `v` (px/s, positive towards the end) comes
// to rest on a compact board: above the tolerance velocity the first offset past x + the
// tolerance distance (else the last), below minus the tolerance the last offset before
// x − the distance (else the first), otherwise the nearest. None when the board's own physics
// should finish the motion: at or past an end moving outwards, no offsets, or a target closer
// than the tolerance distance.
struct SnapTolerance {
    double velocity = 50;
    double distance = 0.01;
};
[[nodiscard]] std::optional<double> snapTarget(const std::vector<double> &offsets, double x, double v,
                                               double minScroll, double maxScroll, SnapTolerance tolerance = {});

} // namespace paging
