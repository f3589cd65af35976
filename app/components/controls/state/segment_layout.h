#pragma once
// Where the thumb of a segmented view sits: the segment of the current value, and the text
// segments' horizontal alignment of that segment.

#include <QList>
#include <QVariant>

namespace controls {

// The first item equal to `current`; 0 when none is.
[[nodiscard]] int currentSegmentIndex(const QList<QVariant> &values, const QVariant &current);

// −1 at the left edge … +1 at the right edge, for a segment position (fractional while the
// thumb slides). A single segment fills the track, so it sits at the left edge rather than at 0/0.
[[nodiscard]] double segmentAlignment(double position, int count);

// The thumb's left edge within a track of `trackWidth` (padding excluded) for a thumb
// `thumbWidth` wide at `alignment`.
[[nodiscard]] double alignedOffset(double alignment, double trackWidth, double thumbWidth);

} // namespace controls
