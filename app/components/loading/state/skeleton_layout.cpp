/*
 * Builds placeholder layouts as plain rectangles, from single bars up to rows, lists, paragraphs
 * and card grids. Each builder works from its own origin at (0, 0) and reports a height; append
 * stacks such pieces vertically, wrap places them side by side, and padded shifts a finished
 * column inside its margins. Builders that pad therefore subtract the side margins from the width
 * first and pass only the inner width down. No state is shared between calls.
 */
#include "app/components/loading/state/skeleton_layout.h"

#include <algorithm>
#include <array>

namespace loading {

namespace {

constexpr qreal kLeadingGap = 14;
constexpr qreal kTitleHeight = 13;
constexpr qreal kSubtitleGap = 6;
constexpr qreal kSubtitleHeight = 12;
constexpr qreal kBarRadius = 3;
constexpr qreal kLineHeight = 12;
constexpr qreal kLineGap = 12;

// A negative width, as left over when the padding exceeds the available width, becomes an empty
// bar.
SkeletonBlock bar(qreal x, qreal y, qreal w, qreal h, qreal radius = kBarRadius)
{
    return {QRectF(x, y, std::max<qreal>(0, w), h), radius, SkeletonShape::rectangle};
}

SkeletonLayout padded(SkeletonLayout inner, const QMarginsF &padding)
{
    SkeletonLayout out;
    // Starting at the top margin makes append move the content down by it; the left margin is
    // added afterwards, and the bottom one only adds height.
    out.height = padding.top();
    out.append(inner);
    for (SkeletonBlock &b : out.blocks)
        b.rect.translate(padding.left(), 0);
    for (SkeletonCard &c : out.cards)
        c.rect.translate(padding.left(), 0);
    out.height += padding.bottom();
    return out;
}

} // namespace

void SkeletonLayout::append(const SkeletonLayout &other, qreal gap)
{
    const qreal top = (blocks.isEmpty() && cards.isEmpty() && height == 0) ? 0 : height + gap;
    for (SkeletonBlock b : other.blocks) {
        b.rect.translate(0, top);
        blocks.append(b);
    }
    for (SkeletonCard c : other.cards) {
        c.rect.translate(0, top);
        cards.append(c);
    }
    height = top + other.height;
}

SkeletonLayout skeletonRowLayout(const SkeletonRow &row, qreal width)
{
    SkeletonLayout out;
    const qreal inner = width - row.padding.left() - row.padding.right();
    const bool detail = row.subtitleWidth && row.detailWidth;
    // 13 for a title alone, 31 with a subtitle, 49 with a detail bar as well.
    const qreal textHeight = kTitleHeight + (row.subtitleWidth ? kSubtitleGap + kSubtitleHeight : 0)
                           + (detail ? kSubtitleGap + kSubtitleHeight : 0);
    const qreal leadingSize = row.leading == SkeletonLeading::none ? 0 : row.leadingSize;
    // The taller of text and leading shape sets the row's height and the other is centred in it:
    // beside a 32 px shape, 31 px of text starts half a pixel down.
    const qreal height = std::max(textHeight, leadingSize);
    qreal x = row.padding.left();
    const qreal top = row.padding.top();
    if (row.leading != SkeletonLeading::none) {
        const QRectF box(x, top + (height - leadingSize) / 2, leadingSize, leadingSize);
        out.blocks.append(row.leading == SkeletonLeading::circle
                              ? SkeletonBlock{box, leadingSize / 2, SkeletonShape::circle}
                              : SkeletonBlock{box, 8, SkeletonShape::rectangle});
        x += leadingSize + kLeadingGap;
    }
    // What remains to the right of the leading shape. For a width of 360, side padding of 16 and a
    // 32 px shape, x is 62 and the column 282; a row too narrow gets 0.
    const qreal column = std::max<qreal>(0, row.padding.left() + inner - x);
    const qreal textTop = top + (height - textHeight) / 2;
    out.blocks.append(bar(x, textTop, std::min(row.titleWidth, column), kTitleHeight));
    if (row.subtitleWidth)
        out.blocks.append(bar(x, textTop + kTitleHeight + kSubtitleGap,
                              std::min(*row.subtitleWidth, column), kSubtitleHeight));
    if (detail)
        out.blocks.append(bar(x, textTop + kTitleHeight + 2 * kSubtitleGap + kSubtitleHeight,
                              std::min(*row.detailWidth, column), kSubtitleHeight));
    out.height = row.padding.top() + height + row.padding.bottom();
    return out;
}

SkeletonLayout skeletonList(const SkeletonRow &row, int count, const QMarginsF &padding, qreal width)
{
    SkeletonLayout column;
    const qreal inner = width - padding.left() - padding.right();
    for (int i = 0; i < count; ++i)
        column.append(skeletonRowLayout(row, inner));
    // The rows were laid out at the inner width, so shifting them by the left margin keeps them
    // clear of the right one.
    return padded(column, padding);
}

SkeletonLayout skeletonLines(const QList<qreal> &widths, const QMarginsF &padding, qreal width)
{
    SkeletonLayout column;
    const qreal inner = width - padding.left() - padding.right();
    for (qreal w : widths) {
        SkeletonLayout line;
        line.blocks.append(bar(0, 0, std::min(w, inner), kLineHeight));
        line.height = kLineHeight;
        column.append(line, kLineGap);
    }
    return padded(column, padding);
}

QList<qreal> paragraphLineWidths(int lines, qreal available)
{
    static constexpr std::array<qreal, 6> kPattern{1.0, 1.0, 0.72, 1.0, 0.88, 0.45};
    QList<qreal> widths;
    // The pattern starts over after six lines: seven lines at 300 are 300, 300, 216, 300, 264, 135
    // and 300 wide.
    for (int i = 0; i < lines; ++i)
        widths.append(available * kPattern[std::size_t(i) % kPattern.size()]);
    return widths;
}

SkeletonLayout skeletonParagraph(int lines, qreal width)
{
    const QMarginsF padding(24, 20, 24, 20);
    const qreal inner = width - padding.left() - padding.right();
    SkeletonLayout column;
    SkeletonLayout heading;
    heading.blocks.append(bar(0, 0, std::min<qreal>(220, inner), 24, 4));
    heading.height = 24;
    column.append(heading);
    // The lines get empty margins because the padding is applied once, around heading and lines
    // together. Two lines make 24 + 20 + 36 = 80, or 120 with the padding.
    column.append(skeletonLines(paragraphLineWidths(lines, inner), QMarginsF(), inner), 20);
    return padded(column, padding);
}

qreal statCardHeight(int index)
{
    return index % 2 == 0 ? 96 : 112;
}

SkeletonLayout skeletonStatCard(qreal height, qreal width)
{
    constexpr qreal kPad = 16;
    SkeletonLayout out;
    out.cards.append({QRectF(0, 0, width, height), 12});
    out.blocks.append(bar(kPad, kPad, std::min<qreal>(90, width - 2 * kPad), 11));
    // Placed from the bottom edge, so it follows the card's height: its top is at 54 in a 96 px
    // card and at 70 in a 112 px one.
    out.blocks.append(bar(kPad, height - kPad - 26, std::min<qreal>(62, width - 2 * kPad), 26, 4));
    out.height = height;
    return out;
}

namespace {

// Items of the given sizes placed left to right, wrapping onto a new row when one does not fit;
// a row is as high as its highest item.
SkeletonLayout wrap(const QList<SkeletonLayout> &items, const QList<qreal> &widths, qreal gap,
                    qreal runGap, qreal left, qreal available)
{
    SkeletonLayout out;
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The first item of a row is placed even when it is wider than the room, since wrapping it
        // would only leave an empty row above.
        if (x > 0 && x + widths[i] > available) {
            y += rowHeight + runGap;
            x = 0;
            rowHeight = 0;
        }
        for (SkeletonBlock b : items[i].blocks) {
            b.rect.translate(left + x, y);
            out.blocks.append(b);
        }
        for (SkeletonCard c : items[i].cards) {
            c.rect.translate(left + x, y);
            out.cards.append(c);
        }
        rowHeight = std::max(rowHeight, items[i].height);
        // x already includes the gap to the next item, so the test above needs room for the item
        // alone. With 360 available, cards of 168 with gaps of 12 start at 0 and 180; a third at
        // 360 wraps.
        x += widths[i] + gap;
    }
    // Only finished rows are counted in y, so the last row's height is added here.
    out.height = items.isEmpty() ? 0 : y + rowHeight;
    return out;
}

} // namespace

SkeletonLayout statisticsSkeleton(int cards, qreal width)
{
    constexpr qreal kCardWidth = 168;
    constexpr qreal kGap = 12;
    constexpr qreal kSide = 20;
    QList<SkeletonLayout> items;
    QList<qreal> widths;
    for (int i = 0; i < cards; ++i) {
        items.append(skeletonStatCard(statCardHeight(i), kCardWidth));
        widths.append(kCardWidth);
    }
    // Three cards in a width of 400 take two rows: the first is 112 high, the second starts at
    // 124, and the total is 220.
    return wrap(items, widths, kGap, kGap, kSide, width - 2 * kSide);
}

SkeletonLayout skeletonChips(qreal width)
{
    constexpr qreal kHeight = 26;
    QList<SkeletonLayout> items;
    QList<qreal> widths;
    for (qreal w : {62.0, 84.0}) {
        SkeletonLayout pill;
        pill.blocks.append(bar(0, 0, w, kHeight, kHeight / 2));
        pill.height = kHeight;
        items.append(pill);
        widths.append(w);
    }
    // Both pills need 62 + 8 + 84 = 154; in less width the second wraps and the height grows from
    // 26 to 60.
    return wrap(items, widths, 8, 8, 0, width);
}

SkeletonLayout skeletonBox(qreal height, std::optional<qreal> boxWidth, qreal width)
{
    SkeletonLayout out;
    out.blocks.append(bar(0, 0, boxWidth ? std::min(*boxWidth, width) : width, height, 8));
    out.height = height;
    return out;
}

qreal spinnerStrokeWidth(qreal size)
{
    return size > 16 ? 2.5 : 2.0;
}

} // namespace loading
