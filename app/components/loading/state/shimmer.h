#pragma once
// The shimmer's arithmetic: the highlight colour over the hover-filled blocks and where the
// sweeping band lies at a point of its 1200 ms period.

#include <QColor>
#include <QPointF>
#include <QRectF>

#include <chrono>

namespace loading {

inline constexpr std::chrono::milliseconds kSkeletonDelay{150};
inline constexpr std::chrono::milliseconds kShimmerPeriod{1200};

// The pressed colour with the alpha that, laid over the hover colour, reaches the pressed alpha:
// (pressed − hover) / (1 − hover).
[[nodiscard]] QColor shimmerHighlight(const QColor &hover, const QColor &pressed);

// The band's centre c = 2 e(t) − 1 for the controller value t in [0, 1], e the ease-in-out cubic.
[[nodiscard]] qreal shimmerCentre(qreal t);

// The mask gradient's ends in the box: from the alignment (c − 0.7, −0.35) to (c + 0.7, 0.35).
struct ShimmerLine {
    QPointF start;
    QPointF end;
};
[[nodiscard]] ShimmerLine shimmerLine(qreal t, const QRectF &box);

// The part of the box in which the mask is not fully transparent; outside it the highlight
// layer is hidden, so only this part needs the mask.
[[nodiscard]] QRectF shimmerBand(const ShimmerLine &line, const QRectF &box);

} // namespace loading

namespace loading {
// One turn of the endless spinner.
inline constexpr std::chrono::milliseconds kSpinnerTurn{1000};
} // namespace loading
