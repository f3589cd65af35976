/*
 * Turns the geometry of a board's row into one scroll offset per child, then answers questions
 * about a scroll position against that list. The dots' page and the resting place after a slow
 * release both rest on nearestSnapIndex, while a fling searches the list in its own direction. The
 * searches expect the offsets in ascending order.
 */
#include "app/components/paging/state/column_snap.h"

#include <algorithm>
#include <cmath>

namespace paging {

std::vector<double> columnSnapOffsets(const BoardMetrics &board)
{
    std::vector<double> offsets;
    offsets.reserve(board.children.size());
    const double padding = board.compact ? kCompactSidePadding : kRegularSidePadding;
    // A range the other way round (no room to scroll) pins every offset to its start.
    const double maxScroll = std::max(board.minScroll, board.maxScroll);
    for (std::size_t i = 0; i < board.children.size(); ++i) {
        const BoardChild &child = board.children[i];
        const double gap = int(i) < board.columnCount ? kColumnGap : 0;
        // In a compact 360 px viewport with 320 px columns, the second column starts at 332: 332 +
        // 12 + 166 − 180 = 330. The first comes to −2 and is clamped to the start of the range.
        const double centred = child.left + padding + (child.width + gap) / 2 - board.viewportWidth / 2;
        offsets.push_back(std::clamp(centred, board.minScroll, maxScroll));
    }
    return offsets;
}

int nearestSnapIndex(const std::vector<double> &offsets, double x)
{
    int best = 0;
    for (int j = 1; j < int(offsets.size()); ++j) {
        const double distance = std::abs(offsets[std::size_t(j)] - x);
        const double bestDistance = std::abs(offsets[std::size_t(best)] - x);
        // With offsets 0 and 100, x = 50 stays at index 0, since 100 lies past x.
        if (distance < bestDistance || (distance == bestDistance && offsets[std::size_t(j)] <= x))
            best = j;
    }
    return best;
}

std::optional<int> pageAt(const std::vector<double> &offsets, double x, int pageCount)
{
    if (offsets.empty() || pageCount <= 0)
        return std::nullopt;
    return std::clamp(nearestSnapIndex(offsets, x), 0, pageCount - 1);
}

std::optional<double> snapTarget(const std::vector<double> &offsets, double x, double v, double minScroll,
                                 double maxScroll, SnapTolerance tolerance)
{
    if ((x <= minScroll && v <= 0) || (x >= maxScroll && v >= 0) || offsets.empty())
        return std::nullopt;
    double target = 0;
    // With offsets 0, 330 and 662, a fast fling forwards from 340 goes to 662 although 330 is
    // nearer. The distance tolerance keeps an offset the board already stands on from being chosen
    // again.
    if (v > tolerance.velocity) {
        const auto next = std::find_if(offsets.begin(), offsets.end(),
                                       [&](double o) { return o > x + tolerance.distance; });
        target = next == offsets.end() ? offsets.back() : *next;
    } else if (v >= -tolerance.velocity) {
        target = offsets[std::size_t(nearestSnapIndex(offsets, x))];
    } else {
        const auto previous = std::find_if(offsets.rbegin(), offsets.rend(),
                                           [&](double o) { return o < x - tolerance.distance; });
        target = previous == offsets.rend() ? offsets.front() : *previous;
    }
    if (std::abs(target - x) < tolerance.distance)
        return std::nullopt;
    return target;
}

} // namespace paging
