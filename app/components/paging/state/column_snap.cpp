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

} // namespace paging
