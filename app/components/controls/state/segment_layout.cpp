/*
 * Turns a value into a segment index, a position into an alignment and that into pixels.
 */
#include "app/components/controls/state/segment_layout.h"

namespace controls {

int currentSegmentIndex(const QList<QVariant> &values, const QVariant &current)
{
    const qsizetype found = values.indexOf(current);
    return found < 0 ? 0 : int(found);
}

double segmentAlignment(double position, int count)
{
    if (count <= 1)
        return -1;
    return 2.0 * position / (count - 1) - 1;
}

double alignedOffset(double alignment, double trackWidth, double thumbWidth)
{
    // Track 200, thumb 50, alignment 0: 0.5 × 150 = 75.
    return (alignment + 1) / 2 * (trackWidth - thumbWidth);
}

} // namespace controls
