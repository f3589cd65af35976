#pragma once
// The placeholder layouts as data: grey blocks (and the cards some of them sit on) placed for a
// given width, so one painted view draws any of them and the sizes can be checked without
// widgets.

#include <QList>
#include <QMarginsF>
#include <QRectF>

#include <optional>

namespace loading {

enum class SkeletonLeading { circle, square, none };
enum class SkeletonShape { rectangle, circle };

struct SkeletonBlock {
    QRectF rect;
    qreal radius = 0;
    SkeletonShape shape = SkeletonShape::rectangle;

    friend bool operator==(const SkeletonBlock &, const SkeletonBlock &) = default;
};

// A surface card with a 1 px outline that blocks sit on; it is not part of the shimmer.
struct SkeletonCard {
    QRectF rect;
    qreal radius = 12;

    friend bool operator==(const SkeletonCard &, const SkeletonCard &) = default;
};

struct SkeletonLayout {
    QList<SkeletonCard> cards;
    QList<SkeletonBlock> blocks;
    qreal height = 0;

    // The blocks and cards of `other` moved down by this layout's height, which grows by its.
    void append(const SkeletonLayout &other, qreal gap = 0);
};

struct SkeletonRow {
    SkeletonLeading leading = SkeletonLeading::none;
    qreal leadingSize = 32;
    qreal titleWidth = 160;
    std::optional<qreal> subtitleWidth;
    QMarginsF padding;
    // A third bar under the subtitle, as high and as far below it (only with a subtitle).
    std::optional<qreal> detailWidth;
};

// The leading shape, 14 px, then a 13 px title bar and, 6 px below, a 12 px subtitle bar (and
// the detail bar under it); all inside the padding. Widths are cut to the row's.
[[nodiscard]] SkeletonLayout skeletonRowLayout(const SkeletonRow &row, qreal width);
// `count` rows one under another inside the padding.
[[nodiscard]] SkeletonLayout skeletonList(const SkeletonRow &row, int count, const QMarginsF &padding,
                                          qreal width);
// Bars of the given widths, 12 px high, 12 px apart.
[[nodiscard]] SkeletonLayout skeletonLines(const QList<qreal> &widths, const QMarginsF &padding, qreal width);
// A 220 × 24 heading bar, then lines of full, full, 72 %, full, 88 %, 45 % of the width
// (repeating), inside 24 px sides and 20 px above and below.
[[nodiscard]] SkeletonLayout skeletonParagraph(int lines, qreal width);
[[nodiscard]] QList<qreal> paragraphLineWidths(int lines, qreal available);
// A card of the given height holding a 90 × 11 bar at the top and a 62 × 26 bar at the bottom.
[[nodiscard]] SkeletonLayout skeletonStatCard(qreal height, qreal width);
// Cards 168 px wide wrapping in rows 12 px apart, 20 px from the sides; 96 px high at even
// positions and 112 px at odd ones.
[[nodiscard]] SkeletonLayout statisticsSkeleton(int cards, qreal width);
[[nodiscard]] qreal statCardHeight(int index);
// Two fully rounded pills 26 px high, 62 and 84 px wide, 8 px apart (wrapping).
[[nodiscard]] SkeletonLayout skeletonChips(qreal width);
// One block with 8 px corners: the whole width unless a width is given.
[[nodiscard]] SkeletonLayout skeletonBox(qreal height, std::optional<qreal> boxWidth, qreal width);

// The spinner's stroke: 2.5 px above 16 px of size, else 2.
[[nodiscard]] qreal spinnerStrokeWidth(qreal size);

} // namespace loading
